#pragma once
// A state section as lines, and a store holding one section of given lines: what the
// settings tests write and read.
#include <string>
#include <vector>

#include "foundation/settings/fast_ini.h"

namespace orbel::test {

inline std::vector<std::string> SectionLines(const TFastIni& store, const std::string& section) {
  std::vector<std::string> lines;
  store.ReadSectionValues(section, lines);
  return lines;
}

inline TFastIni StoreOfSection(const std::string& section, const std::vector<std::string>& lines) {
  TFastIni store;
  std::vector<std::string> text{"[" + section + "]"};
  text.insert(text.end(), lines.begin(), lines.end());
  store.Parse(text);
  return store;
}

}  // namespace orbel::test
