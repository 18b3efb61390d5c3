#include "platform/syscfg/ni_syscfg_library.h"

#include "platform/syscfg/module_enumeration.h"

#include <dlfcn.h>

#include <cstdlib>

namespace orbel::platform {

namespace {

template <typename Fn>
bool bind(void* handle, const char* name, Fn& slot) {
  slot = reinterpret_cast<Fn>(dlsym(handle, name));
  return slot != nullptr;
}

}  // namespace

TNiSysCfgDll::~TNiSysCfgDll() {
  if (handle_) dlclose(handle_);
}

bool TNiSysCfgDll::Load() {
  if (loaded_) return true;
  if (!handle_) {
    const char* env = std::getenv(kNiSysCfgLibraryEnv);
    handle_ = dlopen(env && *env ? env : kVendorNiSysCfgLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return false;
  }
  loaded_ = bind(handle_, "NISysCfgInitializeSession", InitializeSession) &&
            bind(handle_, "NISysCfgCreateFilter", CreateFilter) &&
            bind(handle_, "NISysCfgSetFilterProperty", SetFilterProperty) &&
            bind(handle_, "NISysCfgFindHardware", FindHardware) &&
            bind(handle_, "NISysCfgNextResource", NextResource) &&
            bind(handle_, "NISysCfgGetResourceIndexedProperty", GetResourceIndexedProperty) &&
            bind(handle_, "NISysCfgGetResourceProperty", GetResourceProperty) &&
            bind(handle_, "NISysCfgCloseHandle", CloseHandle) &&
            bind(handle_, "NISysCfgGetStatusDescription", GetStatusDescription) &&
            bind(handle_, "NISysCfgFreeDetailedString", FreeDetailedString);
  return loaded_;
}

}  // namespace orbel::platform
