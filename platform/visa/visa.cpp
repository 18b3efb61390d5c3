#include "platform/visa/visa.h"

#include "platform/library_switch.h"

namespace orbel::platform::visa {

std::string VisaLibraryPath() { return LibraryFromSwitch(kVisaLibraryEnv, kVendorVisaLibrary); }

}  // namespace orbel::platform::visa
