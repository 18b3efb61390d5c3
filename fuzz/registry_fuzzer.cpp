// The registry's file as the programs and the driver library read it: a damaged file is
// refused with its line, and a file that reads saves to a text that reads to the same text.
#include <string_view>
#include <variant>

#include "fuzz_support.h"
#include "platform/ipc/registry.h"

ORBEL_FUZZ_TARGET(registry, data, size) {
  using namespace orbel::platform;
  const auto tree = RegistryTree::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  if (tree.index() != 0) return;
  const std::string text = std::get<0>(tree).Text();
  const auto again = RegistryTree::Parse(text);
  orbel::fuzz::Check(again.index() == 0, "a saved registry reads");
  if (again.index() == 0) orbel::fuzz::CheckSameText(text, std::get<0>(again).Text(), "a saved registry saves the same");
  for (const auto& key : std::get<0>(tree).Keys())
    orbel::fuzz::Check(IsValidRegistryPath(key.path), "every key read has a valid path");
}
