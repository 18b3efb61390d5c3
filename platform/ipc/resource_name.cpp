/*
 * Judges a name by its length and bytes alone, before it reaches file and lock names.
 */
#include "platform/ipc/resource_name.h"

#include <algorithm>

namespace orbel::platform {

bool IsAcceptableResourceName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  // "a.b" passes, "a..b" does not.
  if (name.find("..") != std::string_view::npos) return false;
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return c >= 0x20 && c < 0x7F && c != '/' && c != '\\';
  });
}

}  // namespace orbel::platform
