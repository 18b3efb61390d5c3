#pragma once
// The performance test's limits and frequency, power and air-line tables by hardware family.
// Family 2 has its own; every other family (the PXI module's included) takes family 1's, whose
// 300 kHz to 3.2 GHz and -45 to +10 dBm lie inside every model's range.
#include <array>

namespace orbel {

struct PerfTestLimits {
  double rfLevel = 0;      // dB
  double sourceMatch = 0;  // dB
  double loadMatch = 0;    // dB
  double directivity = 0;  // dB
  double harmonics = 0;    // dBc
  double noiseFloor = 0;   // dBm
  std::array<double, 2> frequencyAccuracyFrequencies{};  // Hz
  std::array<double, 5> rfLevelPowers{};                 // dBm; the first is the 0 dBm level
  std::array<double, 10> rfLevelFrequencies{};           // Hz
  std::array<double, 10> harmonicFrequencies{};          // Hz
  std::array<double, 3> transmissionTestFrequencies{};   // Hz
  std::array<double, 3> airlinePhase{};                  // the phase test's own values
};

const PerfTestLimits& PerfTestLimitsOf(int hardwareFamily);

}  // namespace orbel
