#pragma once
// Which file a vendor library loaded at run time comes from: the switch (an environment
// variable naming a path, used for the emulated libraries) when set and not empty, else the
// vendor's Linux file name, which the dynamic loader looks up in its own paths only.
#include <cstdlib>
#include <string>

namespace orbel::platform {

inline std::string LibraryFromSwitch(const char* switchName, const char* vendorName) {
  const char* value = std::getenv(switchName);
  return (value && *value) ? std::string(value) : std::string(vendorName);
}

}  // namespace orbel::platform
