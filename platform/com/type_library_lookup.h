#pragma once
// Where the registered copy of a type library lies, by its identifier and version. The server's
// registration fills it; while a library is not in it, late binding to its interfaces fails
// with TYPE_E_LIBNOTREGISTERED.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/com/guid.h"

namespace orbel::com {

void RegisterTypeLibrary(const Guid& libid, std::uint16_t major, std::uint16_t minor, std::string path);
void UnregisterTypeLibrary(const Guid& libid, std::uint16_t major, std::uint16_t minor);
// The file of the registered copy; nothing while it is not registered.
std::optional<std::string> RegisteredTypeLibraryPath(const Guid& libid, std::uint16_t major, std::uint16_t minor);
// Changes with every registration and unregistration, so that readers may keep what they found.
std::uint64_t TypeLibraryRegistrationGeneration();

}  // namespace orbel::com
