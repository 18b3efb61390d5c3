// What power sensors answer, through the meter's readers: each line is one reply, its first word
// naming the reader. "idn <kind> <reply>" splits an "*IDN?" reply into its fields as the
// formatted query does (up to 100 characters before each comma) and asks whether the model fits
// the kind; "sp <reply>" takes the NRVS's sensor model; "read <text>" a reading; "type <text>"
// a kind's specifier; "lb <code>" a LadyBug model code; "adapter <f g f g ...> <f>" an adapter
// table's gain. Every answer is within what the callers rely on: a model cut at " /", a reading
// that is a finite number and no SCPI non-number code, watts that are finite and not negative,
// a gain that is finite and positive.
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/numerics/numeric.h"
#include "foundation/text/number_text.h"
#include "fuzz_support.h"
#include "link/power_meter/power_meter_replies.h"

namespace power_meter_replies_fuzzer {

using namespace orbel;

// The fields of a reply as "%100[^,],%100[^,],%100[^,]" reads them: none after an empty one.
std::vector<std::string> IdnFields(std::string_view reply) {
  std::vector<std::string> fields;
  while (fields.size() < 3) {
    const std::size_t comma = reply.find(',');
    const std::string_view field = reply.substr(0, comma);
    if (field.empty() || field.size() > 100) break;
    fields.emplace_back(field);
    if (comma == std::string_view::npos) break;
    reply.remove_prefix(comma + 1);
  }
  return fields;
}

void CheckReading(std::string_view text) {
  const std::optional<double> value = ParseSensorReadingText(text);
  if (!value) return;
  fuzz::Check(IsSensorNumber(*value) && std::isfinite(*value), "a reading is a finite sensor number");
  const double watts = DbmToWatts(*value);
  fuzz::Check(std::isfinite(watts) && watts >= 0, "watts from dBm are finite and not negative");
  const double dbm = WattsToDbm(watts);
  fuzz::Check(std::isfinite(dbm) && dbm >= -3000, "dBm from watts are finite, -3000 at the least");
}

void CheckAdapter(std::string_view text) {
  std::vector<double> numbers;
  std::istringstream in{std::string(text)};
  std::string word;
  while (in >> word && numbers.size() < 64) {
    const auto scanned = ScanNumber(word);
    numbers.push_back(scanned ? scanned->value : std::nan(""));
  }
  if (numbers.empty()) return;
  const double at = numbers.back();
  numbers.pop_back();
  std::vector<double> f, g;
  for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
    f.push_back(numbers[i]);
    g.push_back(numbers[i + 1]);
  }
  if (!AdapterTableUsable(f, g)) return;  // the meter refuses such a file ("None")
  const std::optional<double> gain = AdapterGainAt(f, g, at);
  fuzz::Check(!gain || (std::isfinite(*gain) && *gain > 0), "an adapter gain is finite and positive");
}

void CheckLine(std::string_view line) {
  const std::size_t blank = line.find(' ');
  const std::string_view word = line.substr(0, blank);
  const std::string_view rest = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  if (word == "idn") {
    const int kind = rest.empty() ? -1 : (rest.front() - '0');
    const std::vector<std::string> fields = IdnFields(rest.empty() ? rest : rest.substr(1));
    const std::string model = fields.size() >= 2 ? fields[1] : std::string();
    if (UsbModelFitsKind(kind, model))
      fuzz::Check(!model.empty() && kind >= 0 && kind < PowerMeterKind::Count, "a fitting model names a kind");
  } else if (word == "sp") {
    const std::string model = NrvsSensorModel(rest);
    fuzz::Check(model.find(" /") == std::string::npos, "the model ends before the first \" /\"");
    fuzz::Check(model.empty() || rest.substr(0, model.size() + 2) == model + " /", "the model is the reply's start");
  } else if (word == "read") {
    CheckReading(rest);
  } else if (word == "type") {
    if (const std::optional<int> kind = PowerMeterKindOfText(rest)) {
      fuzz::Check(*kind >= 0 && *kind < PowerMeterKind::Count, "a specifier names a kind");
      fuzz::Check(!PowerMeterTypeText(*kind).empty() && !PowerMeterTypeName(*kind).empty(), "the kind has texts");
    }
  } else if (word == "lb") {
    const auto scanned = ScanNumber(rest);
    const auto c = TruncSaturated<std::int32_t>(scanned ? scanned->value : -1.0);
    const TLadyBugModel m = LadyBugModelOfCode(c);
    fuzz::Check(m.averages == 64 || m.averages == 256, "a LadyBug model averages 64 or 256 times");
    fuzz::Check(m.name.empty() == (c < 0 || c > 8), "known codes only have names");
  } else if (word == "adapter") {
    CheckAdapter(rest);
  }
}

ORBEL_FUZZ_TARGET(power_meter_replies, data, size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    CheckLine(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

}  // namespace power_meter_replies_fuzzer
