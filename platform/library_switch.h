#pragma once
// Which file a vendor library loaded at run time comes from: the switch (an environment
// variable naming a path, used for the emulated libraries) when set and not empty, else the
// vendor's Linux file name, which the dynamic loader looks up in its own paths only.
#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace orbel::platform {

inline std::string LibraryFromSwitch(const char* switchName, const char* vendorName) {
  const char* value = std::getenv(switchName);
  return (value && *value) ? std::string(value) : std::string(vendorName);
}

// Opens the library with every symbol bound at once; null with the loader's reason in error.
inline void* OpenVendorLibrary(const std::string& path, std::string& error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = why ? why : ("cannot load " + path);
  }
  return handle;
}

}  // namespace orbel::platform
