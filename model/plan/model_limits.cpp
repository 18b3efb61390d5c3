#include "model/plan/model_limits.h"

#include "link/device.h"
#include "link/model_table.h"

namespace orbel {

namespace {
// Tools without a device module plan sweeps for the PXI module, the model a device starts as.
constexpr int kFallbackModelType = 41;
}  // namespace

ModelLimits CurrentModelLimits() {
  if (!TDevice::Installed()) {
    const TModelRow& r = ModelRow(kFallbackModelType);
    return ModelLimits{r.MinFrequency,  r.MaxFrequency,   r.MinPower,          r.MaxPower,
                       r.DefaultPower,  r.MinIfBandwidth, r.MaxIfBandwidth,    r.DefaultIfBandwidth,
                       r.MaxPoints,     r.FrequencyStep,  r.PowerStep,         r.DelayStep,
                       r.MaxPointDelay, kFallbackModelType, false};
  }
  const TDevice& d = TDevice::Instance();
  return ModelLimits{d.MinFrequency, d.MaxFrequency, d.MinPower, d.MaxPower, d.DefaultPower,
                     d.MinIfBandwidth, d.MaxIfBandwidth, d.DefaultIfBandwidth, d.MaxPoints,
                     d.FrequencyStep, d.PowerStep, d.DelayStep, d.MaxPointDelay, d.ModelType, d.HasPulseMeas};
}

}  // namespace orbel
