#pragma once
// The analyzer model's parameters that the sweep plan rounds and clamps to. Read from the
// device module at every use, never cached, so a model change applies at once.
namespace orbel {

struct ModelLimits {
  double minFrequency, maxFrequency;          // Hz
  double minPower, maxPower, defaultPower;    // dBm
  double minIFBW, maxIFBW, defaultIFBW;       // Hz
  int maxPoints;
  double frequencyStep, powerStep, delayStep;  // Hz, dB, s
  double maxPointDelay;                        // s
  int modelType;
  bool pulseOption;
};

ModelLimits CurrentModelLimits();

}  // namespace orbel
