// The text helpers the table generators share: rows of columns separated by one character.
#pragma once
#include <sstream>
#include <string>
#include <vector>

namespace orbel::zelna::tools {

inline std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// The trimmed parts between the separators (an empty last part when s ends with one).
inline std::vector<std::string> split(const std::string& s, char c) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, c)) parts.push_back(trim(part));
  if (!s.empty() && s.back() == c) parts.push_back({});
  return parts;
}

}  // namespace orbel::zelna::tools
