#pragma once
// Names from outside (resource names, mutex and table names) as they may stand in a file name
// or a shared-memory name.
#include <string>

namespace orbel::platform {

// Letters, digits, "-" and "_" stay; every other byte becomes %XX, so "/" and ".." never
// leave their folder. Over 200 bytes the name keeps a prefix, "~" (which never appears in an
// encoded name) and a hash of the whole name.
std::string EncodedName(const std::string& name);

// The 64-bit FNV-1a hash of the bytes as 16 upper-case hexadecimal digits.
std::string NameHash(const std::string& text);

}  // namespace orbel::platform
