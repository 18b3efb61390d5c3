#include "model/model_limits.h"

#include "link/device.h"

namespace orbel {

ModelLimits CurrentModelLimits() {
  if (!TDevice::Installed())  // the PXI module's row, for tools without a device module
    return ModelLimits{300e3, 9e9, -50, 15, 0, 1, 1e6, 10e3, 200001, 1, 0.05, 100e-9, 100, 41, false};
  const TDevice& d = TDevice::Instance();
  return ModelLimits{d.MinFrequency, d.MaxFrequency, d.MinPower, d.MaxPower, d.DefaultPower,
                     d.MinIfBandwidth, d.MaxIfBandwidth, d.DefaultIfBandwidth, d.MaxPoints,
                     d.FrequencyStep, d.PowerStep, d.DelayStep, d.MaxPointDelay, d.ModelType, d.HasPulseMeas};
}

}  // namespace orbel
