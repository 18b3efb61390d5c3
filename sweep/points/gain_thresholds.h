#pragma once
// The four switching levels of the receivers' automatic gain ranges (control 0xFFEF), as
// fractions of full scale: the two thresholds in dB scaled by the factory receiver factors,
// taking the smallest over the model's band and both ports.
#include <array>
#include <cstdint>

namespace orbel {

class TPowerModule;

// W1..W4 from GainThreshold2 and GainThreshold1 (dB) over fmin..fmax.
std::array<std::uint32_t, 4> ComputeGainThresholdWords(double gainThreshold2, double gainThreshold1,
                                                       const TPowerModule& power, double fmin, double fmax);

}  // namespace orbel
