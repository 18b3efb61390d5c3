#pragma once
// The program's embedded resources: one entry per data file under resources/, generated at
// build time (see resources/README.md). Names follow the rule of resources/README.md; the
// entries are sorted by their names in ASCII lower case, so a lookup can bisect.
#include <cstddef>
#include <span>

namespace orbel::resources {

struct ResourceEntry {
  const char* name;            // as spelt by the file, e.g. "Lang_de"
  const char* lowerName;       // the same in ASCII lower case: the sort and lookup key
  const unsigned char* begin;  // the bytes, read in place
  const unsigned char* end;
  std::size_t size() const { return static_cast<std::size_t>(end - begin); }
};

// Every embedded resource, sorted by lowerName.
std::span<const ResourceEntry> ResourceTable();

}  // namespace orbel::resources
