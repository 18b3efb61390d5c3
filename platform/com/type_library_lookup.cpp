#include "platform/com/type_library_lookup.h"

#include <map>
#include <tuple>

namespace orbel::com {
namespace {

using LibraryKey = std::tuple<std::array<std::uint8_t, 16>, std::uint16_t, std::uint16_t>;

std::map<LibraryKey, std::string>& Registered() {
  static std::map<LibraryKey, std::string> libraries;
  return libraries;
}

std::uint64_t& Generation() {
  static std::uint64_t generation = 0;
  return generation;
}

LibraryKey KeyOf(const Guid& libid, std::uint16_t major, std::uint16_t minor) {
  return {GuidBytes(libid), major, minor};
}

}  // namespace

void RegisterTypeLibrary(const Guid& libid, std::uint16_t major, std::uint16_t minor, std::string path) {
  Registered()[KeyOf(libid, major, minor)] = std::move(path);
  ++Generation();
}

void UnregisterTypeLibrary(const Guid& libid, std::uint16_t major, std::uint16_t minor) {
  Registered().erase(KeyOf(libid, major, minor));
  ++Generation();
}

std::optional<std::string> RegisteredTypeLibraryPath(const Guid& libid, std::uint16_t major, std::uint16_t minor) {
  const auto it = Registered().find(KeyOf(libid, major, minor));
  if (it == Registered().end()) return std::nullopt;
  return it->second;
}

std::uint64_t TypeLibraryRegistrationGeneration() { return Generation(); }

}  // namespace orbel::com
