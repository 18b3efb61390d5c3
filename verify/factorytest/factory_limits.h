#pragma once
// The factory acceptance test's limit set by hardware family (family 1 and family 2 differ
// from all others in some entries), its frequencies clamped into the model's range, and the
// texts the protocol and the page grids show of them.
#include <array>
#include <string>

namespace orbel {

struct FactoryLimits {
  std::array<double, 4> IsolationBands{};     // Hz: edges of the three isolation bands (page 10)
  std::array<double, 3> IsolationLimits{};    // dB, minimum per band
  std::array<double, 4> PowerFrequencies{};   // Hz: test frequencies of page 11-15
  std::array<double, 2> FlatnessLimits{};     // dB: receivers, S11/S22 (page 3)
  std::array<double, 8> NoiseLimits{};        // dB per noise group (page 4)
  double ReflTempLimit = 0;                   // dB per degree (page 5)
  double SettleLimit = 0;                     // µs (page 6)
  double TransTempLimit = 0;                  // dB per degree (page 8)
  double MaxAttStepLimit = 0;                 // dB (item 11)
  double MinPowerLimit = 0;                   // dBm (item 15)
  std::array<double, 4> TransientLimits{};    // dB: port, frequency, attenuator ramp, DAC (page 16)
  double PowerTestLevel = 10;                 // dBm
  int DacProbeOffset = 500;                   // DAC codes
};

// The family's limits with IsolationBands and PowerFrequencies clamped into
// minFrequency..maxFrequency (a model that cannot reach a frequency is tested at its edge).
FactoryLimits FactoryLimitsOf(int family, double minFrequency, double maxFrequency);

// Page 6's delays (µs, rows 0 to 11) and page 11-15's attenuator steps (rows 0 to 10) of family 2.
inline constexpr std::array<double, 12> kSettleDelaysFamily2{70, 65, 60, 55, 50, 45, 40, 35, 30, 25, 20, 15};
inline constexpr std::array<double, 11> kAttStepsFamily2{3, 4, 5, 6, 7, 8, 10, 12, 15, 17, 21};
inline constexpr int kSettleFamily = 2;

// Unit kinds of the language file.
inline constexpr int kUnitHz = 0, kUnitDb = 1, kUnitDbm = 2, kUnitSecond = 3, kUnitCelsius = 9;

// Str_Mult of the frequency and the Hz symbol ("2.5 ГГц").
std::string FactoryFrequencyText(double hz);
// Band k (0..2) of IsolationBands: "<from> - <to>".
std::string FactoryBandText(const FactoryLimits& limits, int k);

}  // namespace orbel
