#include "link/freq_extender.h"

#include "foundation/text/ascii_case.h"
#include "link/device.h"

#include <array>

namespace orbel {

namespace {

constexpr std::array<std::string_view, kExtenderKindCount> kNames = {"NONE",  "EXU15",   "EXU12",
                                                                     "EXU10", "VXT3267", "CUST"};

struct TKindRange {
  double Start, Stop;
  int RfHarmonic, LoHarmonic;
};
constexpr std::array<TKindRange, 3> kExu = {{{50e9, 75e9, 8, 12}, {60e9, 90e9, 12, 12}, {75e9, 110e9, 12, 16}}};

}  // namespace

std::string FreqExtTypeName(int kind) {
  return kind >= 0 && kind < kExtenderKindCount ? std::string(kNames[static_cast<std::size_t>(kind)]) : "NONE";
}

std::optional<int> FreqExtTypeOfName(std::string_view text) {
  for (int k = 0; k < kExtenderKindCount; ++k) {
    const std::string_view n = kNames[static_cast<std::size_t>(k)];
    if (text.size() >= n.size() && SameTextAscii(text.substr(0, n.size()), n)) return k;
  }
  return std::nullopt;
}

bool ShareDriveSettings(int oldKind, int newKind) {
  const auto exu = [](int k) { return k >= 1 && k <= 3; };
  return newKind == 0 || oldKind == 0 || (exu(oldKind) && exu(newKind)) || oldKind == newKind;
}

TExtenderDrive TFreqExtenderRules::DefaultDrive(int kind) const {
  if (kind >= 1 && kind <= 3) return {-4, 1, 0.2, 0.2};
  if (kind == 4) return {-3.3, -1.4, 0.2, 0.2};
  return {};
}

void TFreqExtenderRules::ApplyKind(TDevice& d) const {
  const int kind = d.FreqExtType;
  if (kind >= 1 && kind <= 3) {
    const TKindRange& r = kExu[static_cast<std::size_t>(kind - 1)];
    d.MinFrequency = r.Start;
    d.MaxFrequency = r.Stop;
    d.CurrentRFHarmonic = r.RfHarmonic;
    d.CurrentLOHarmonic = r.LoHarmonic;
  } else if (kind == 4) {
    d.MinFrequency = 18e9;
    d.MaxFrequency = 54e9;
    d.MinPower = d.VXT3267Version == 0 ? -20 : -30;
    d.MaxPower = 3;
    d.DefaultPower = -10;
  } else if (kind == 5) {
    d.MinFrequency = d.CustomFreqExtStart;
    d.MaxFrequency = d.CustomFreqExtStop;
    d.CurrentRFHarmonic = d.CustomFreqExtRF_N;
    d.CurrentLOHarmonic = d.CustomFreqExtLO_N;
  }
}

}  // namespace orbel
