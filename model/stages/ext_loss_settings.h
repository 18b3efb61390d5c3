#pragma once
// The loss of one port's extension as stored: up to two loss points and the loss at DC
// (network_math.h computes with it).
namespace orbel {

struct ExtLossSettings {
  bool loss1Enabled = false;
  double loss1 = 0.0;   // dB at freq1
  double freq1 = 1e9;   // Hz
  bool loss2Enabled = false;
  double loss2 = 0.0;   // dB at freq2
  double freq2 = 1e9;   // Hz
  double lossAtDC = 0.0;  // dB
};

}  // namespace orbel
