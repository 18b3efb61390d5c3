#pragma once
// The resource name of the PXI module that this instance drives. Start-up sets it from the
// command line or the module selection; it stays empty when no module was chosen. The data
// folders read it on every call, so files follow the module chosen.
#include <string>

namespace orbel {

std::string PxiResourceName();
void SetPxiResourceName(std::string name);

}  // namespace orbel
