#pragma once
// The analyzer model's values that the service procedures size and write their tables by:
// fixed when the service object is made, from the model type (and the VXT3267 extender where
// the model takes one).
#include <span>

namespace orbel {

class TDevice;

struct ServiceModelValues {
  double MaxFrequency = 0;  // Hz; the open end of every factory segment table
  double MaxPower = 0, MinPower = 0;  // dBm
  int PowerCalPoints = 0;   // power levels of the source power table
  std::span<const int> AttenuatorSteps;  // the step attenuator's settings, dB
  int FactorySweepTable = 0, FactorySweepTable2 = 0;  // 1..52, 0: none
  // The source power DAC's start code and full scale, and the longest point delay (s): the
  // reset value and the clamps of the manual power and delay settings.
  int MinDacCode = 0, DacFullScale = 0;
  // The fixed DAC code the third point of the DAC slope tables is measured at: the DAC's low
  // limit, where the engine's DAC curve places that point.
  int DacRefCode = 0;
  double MaxPointDelay = 0;
  // The power DAC's type (12 for the extender heads' module) and the test level search's first
  // estimate of its slope, DAC codes per dB: steep on the families with slope data.
  int PowerDacType = 0;
  double DacSlopeEstimate = -500;
};

// The installed model's values; a null device gives zeros.
ServiceModelValues ServiceModelValuesOf(const TDevice* device);

// The model type's first (second == false) or second factory table; 0 for models without one.
int FactorySweepTableOfModel(int modelType, bool second);

}  // namespace orbel
