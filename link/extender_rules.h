#pragma once
// The frequency extender's fixed data as the device data module uses it when it loads a model
// row and the hardware settings: the default drive settings of a kind and the limits a kind
// puts on the model. TFreqExtenderRules (link/freq_extender.h) is the device's rules; this
// base, which knows no kinds, is what a test installs to see a model row unchanged.
namespace orbel {

class TDevice;

struct TExtenderDrive {
  double LOPower = 0;
  double RFPower = 0;
  double LOSlope = 0;
  double RFSlope = 0;
};

class TExtenderRules {
public:
  virtual ~TExtenderRules() = default;
  // Default drive settings of an extender kind.
  virtual TExtenderDrive DefaultDrive(int /*kind*/) const { return {}; }
  // Applies the configured kind to a freshly loaded model row (only for extender-capable models).
  virtual void ApplyKind(TDevice& /*device*/) const {}
};

}  // namespace orbel
