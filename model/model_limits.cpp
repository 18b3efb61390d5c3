#include "model/model_limits.h"

namespace orbel {

// Until the device module is linked in, the PXI module's row.
ModelLimits CurrentModelLimits() {
  return ModelLimits{300e3, 9e9, -50, 15, 0, 1, 1e6, 10e3, 200001, 1, 0.05, 100e-9, 100, 41, false};
}

}  // namespace orbel
