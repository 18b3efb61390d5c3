/*
 * Translates between power meter kinds and their texts, judges and converts sensor readings and
 * computes adapter gains, keeping no state between calls. Reading text goes through
 * ParseSensorReadingText, which drops what IsSensorNumber rejects, and a dBm result then goes on
 * to DbmToWatts; readings that drivers deliver as doubles meet IsSensorNumber directly.
 * AdapterGainAt divides by the distance between neighbouring frequencies, which AdapterTableUsable
 * ensures is above zero.
 */
#include "link/power_meter/power_meter_replies.h"

#include "foundation/text/ascii_case.h"
#include "foundation/text/number_text.h"

#include <array>
#include <charconv>
#include <algorithm>
#include <cmath>

namespace orbel {

namespace {

struct KindTexts {
  const char* name;
  const char* text;
};
// Indexed by the PowerMeterKind value, so the rows must keep the order of those constants. A new
// kind needs its row here too: a missing one would hold null pointers, from which no std::string
// may be built.
constexpr std::array<KindTexts, PowerMeterKind::Count> kKinds{{
    {"R&S NRP-Z", "NRPZ"},
    {"R&S NRVS", "NRVS"},
    {"Keysight U848x", "U848x"},
    {"R&S NRPxT", "NRPxT"},
    {"Keysight U20xx", "U20xx"},
    {"LadyBug LB59xx", "LB59xx"},
    {"NI USB-568x", "NI568x"},
    {"LadyBug LBxxx", "LBxxx"},
}};

// Several specifiers may lead to one kind. A narrow one must stand before a wider one: "LB5918"
// fits both LB59xx and LBxxx, and only the order makes it Lb59xx.
struct Specifier {
  const char* text;
  int kind;
};
// Tried in this order, each as the beginning of the text.
constexpr std::array<Specifier, 9> kSpecifiers{{{"NRPZ", PowerMeterKind::Nrpz},
                                                 {"NRVS", PowerMeterKind::Nrvs},
                                                 {"NRPxT", PowerMeterKind::Nrpxt},
                                                 {"U848x", PowerMeterKind::U848x},
                                                 {"U200x", PowerMeterKind::U20xx},
                                                 {"U20xx", PowerMeterKind::U20xx},
                                                 {"LB59xx", PowerMeterKind::Lb59xx},
                                                 {"NI568x", PowerMeterKind::Ni568x},
                                                 {"LBxxx", PowerMeterKind::Lbxxx}}};

// A lower-case "x" of a specifier stands for any character: "u2004" is a U200x.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (prefix[i] != 'x' && !SameTextAscii(text.substr(i, 1), prefix.substr(i, 1))) return false;
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNrpxtSuffix(char c) { return c == 'A' || c == 'S' || c == 'T'; }

// The SCPI codes a sensor answers for an invalid measurement: 9.91E37 (not a number) and
// +-9.9E37 (infinities). Anything this large is no power reading.
constexpr double kScpiNonNumberFloor = 9.9e37;

}  // namespace

std::string PowerMeterTypeName(int kind) {
  return kind >= 0 && kind < PowerMeterKind::Count ? kKinds[static_cast<std::size_t>(kind)].name : "";
}

std::string PowerMeterTypeText(int kind) {
  return kind >= 0 && kind < PowerMeterKind::Count ? kKinds[static_cast<std::size_t>(kind)].text : "";
}

std::optional<int> PowerMeterKindOfText(std::string_view text) {
  for (const Specifier& s : kSpecifiers)
    if (StartsWithNoCase(text, s.text)) return s.kind;
  return std::nullopt;
}

// Compares with case, unlike PowerMeterKindOfText. Kinds 0, 1, 6 and 7 fall to the default and fit
// no model.
bool UsbModelFitsKind(int kind, std::string_view m) {
  switch (kind) {
    case PowerMeterKind::U848x: return m.starts_with("U848");
    case PowerMeterKind::U20xx: return m.starts_with("U20");
    case PowerMeterKind::Lb59xx: return m.starts_with("LB59");
    case PowerMeterKind::Nrpxt:
      if (!m.starts_with("NRP")) return false;
      // Three digits and a suffix, as in "NRP110T"; the six-character form has two digits, as in
      // "NRP18T". The length is tested first, so the fixed indexes stay inside the text.
      if (m.size() == 7) return IsDigit(m[3]) && IsDigit(m[4]) && IsDigit(m[5]) && IsNrpxtSuffix(m[6]);
      if (m.size() == 6) return IsDigit(m[3]) && IsDigit(m[4]) && IsNrpxtSuffix(m[5]);
      return false;
    default: return false;
  }
}

std::string NrvsSensorModel(std::string_view reply) {
  const std::size_t cut = reply.find(" /");
  return cut == std::string_view::npos ? std::string() : std::string(reply.substr(0, cut));
}

bool IsSensorNumber(double value) { return std::isfinite(value) && std::fabs(value) < kScpiNonNumberFloor; }

std::optional<double> ParseSensorReadingText(std::string_view text) {
  const auto scanned = ScanNumber(text);
  if (!scanned || !IsSensorNumber(scanned->value)) return std::nullopt;
  return scanned->value;
}

double DbmToWatts(double dbm) {
  // The power of ten in milliwatts: 30 dBm gives x = 3, so 1000 mW and 1 W. The clamps below keep
  // std::pow within the range of a double.
  const double x = dbm / 10.0;
  if (x < -308.0) return 0.0;
  if (x >= 308.0) return 1e308 * 0.001;
  return std::pow(10.0, x) * 0.001;
}

double WattsToDbm(double watts) {
  // A negative number has no logarithm, hence the magnitude: -0.001 W becomes 1 mW and 0 dBm. The
  // floor in the next line catches zero.
  const double mw = std::fabs(watts) * 1000.0;
  return mw <= 1e-300 ? -3000.0 : 10.0 * std::log10(mw);
}

TLadyBugModel LadyBugModelOfCode(std::int32_t code) {
  static constexpr std::array<const char*, 9> kNames{"LB4xxA", "LB478A", "LB479A", "LB480A", "LB559A",
                                                     "LB579A", "LB589A", "LB679A", "LB680A"};
  // An unknown code still gets a usable average count, so a caller can go on with an empty name.
  if (code < 0 || code > 8) return {"", 256};
  return {kNames[static_cast<std::size_t>(code)], code <= 3 ? 64 : 256};
}

bool AdapterTableUsable(const std::vector<double>& f, const std::vector<double>& g) {
  // Two empty tables pass; AdapterGainAt then answers none.
  if (f.size() != g.size()) return false;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (!std::isfinite(f[i]) || !std::isfinite(g[i])) return false;
    if (i > 0 && !(f[i] > f[i - 1])) return false;
  }
  return true;
}

std::optional<double> AdapterGainAt(const std::vector<double>& f, const std::vector<double>& g, double frequency) {
  const std::size_t n = std::min(f.size(), g.size());
  if (n == 0) return std::nullopt;
  double gain = g[0];
  if (n >= 2) {
    // Picks the segment that ends at point i, stopping at the last one, so frequencies outside the
    // table extend an end segment. With points (1e9, 0.5) and (2e9, 0.7), 3e9 gives 0.5 + 0.2 * 2
    // = 0.9. Extending a steep segment can reach zero or less, which the check below turns into
    // none.
    std::size_t i = 1;
    while (i < n - 1 && frequency >= f[i]) ++i;
    gain = g[i - 1] + (g[i] - g[i - 1]) * (frequency - f[i - 1]) / (f[i] - f[i - 1]);
  }
  if (!std::isfinite(gain) || !(gain > 0.0)) return std::nullopt;
  return gain;
}

std::string NrvsFrequencyCommand(double frequency) {
  std::array<char, 64> digits{};
  // std::to_chars ignores the locale and writes no terminator, so r.ptr marks the end. Six
  // decimals keep seven significant digits: 1234567890 is sent as 1.234568e+09.
  const auto r = std::to_chars(digits.data(), digits.data() + digits.size(), frequency, std::chars_format::scientific, 6);
  return "DF " + std::string(digits.data(), r.ptr) + "\n";
}

}  // namespace orbel
