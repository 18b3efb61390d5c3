// Turns ividriver/attributes.txt into the ZELNA_ATTR_ definitions (included by zelna.h) and the
// library's attribute rows in matching order. A row set the matching would misread is refused:
// a group whose rows do not stand together, a keyword that both ends a row and opens a group,
// a second row of an identifier or a name.
// Usage: attribute_table_generator attributes.txt definitions.h rows.h
#include <algorithm>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "table_text.h"

namespace {

using orbel::zelna::tools::split;
using orbel::zelna::tools::trim;

struct Row {
  std::vector<std::string> keywords;
  long identifier = 0;
  std::string type;  // "Int32", "Real64", "String", "Boolean"
  std::string name;
  int line = 0;
};

bool fail(const std::string& why, int line) {
  std::cerr << "attributes.txt:" << line << ": " << why << "\n";
  return false;
}

bool isNameText(const std::string& s) {
  for (const char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return !s.empty();
}

bool readRow(const std::string& line, int number, Row& r) {
  const auto columns = split(line, '|');
  if (columns.size() < 4) return fail("keywords | identifier | type | name are needed", number);
  r.line = number;
  r.keywords = split(columns[0], '/');
  if (r.keywords.empty() || r.keywords.size() > 3) return fail("one to three keywords", number);
  for (const auto& k : r.keywords)
    if (!isNameText(k)) return fail("a keyword of upper-case letters, digits and _: " + k, number);
  std::size_t used = 0;
  try {
    r.identifier = std::stol(columns[1], &used);
  } catch (...) {
    used = 0;
  }
  if (used == 0 || used != columns[1].size() || r.identifier <= 0 || r.identifier > 0x7FFFFFFF)
    return fail("a positive identifier: " + columns[1], number);
  const std::string types[] = {"ViInt32", "ViReal64", "ViString", "ViBoolean"};
  bool known = false;
  for (const auto& t : types) known = known || columns[2] == t;
  if (!known) return fail("type ViInt32, ViReal64, ViString or ViBoolean: " + columns[2], number);
  r.type = columns[2].substr(2);
  r.name = columns[3];
  if (r.name.rfind("ZELNA_ATTR_", 0) != 0 || !isNameText(r.name)) return fail("a name ZELNA_ATTR_ and upper-case words", number);
  return true;
}

// Each path prefix (a group, or a row's whole path) occupies one run of rows, and no row's
// whole path is also the prefix of another row.
bool checkPaths(const std::vector<Row>& rows) {
  std::set<std::vector<std::string>> closed, whole, groups;
  std::vector<std::vector<std::string>> open;  // the prefixes of the previous row
  for (const auto& r : rows) {
    std::vector<std::vector<std::string>> prefixes;
    for (std::size_t n = 1; n <= r.keywords.size(); ++n)
      prefixes.emplace_back(r.keywords.begin(), r.keywords.begin() + static_cast<long>(n));
    for (const auto& p : open)
      if (std::find(prefixes.begin(), prefixes.end(), p) == prefixes.end()) closed.insert(p);
    if (whole.count(prefixes.back())) return fail("a second row with the same keywords", r.line);
    for (const auto& p : prefixes) {
      if (closed.count(p)) return fail("the rows of group " + p.back() + " do not stand together", r.line);
      if (whole.count(p) || (&p == &prefixes.back() && groups.count(p)))
        return fail("keyword " + p.back() + " both ends a row and opens a group", r.line);
    }
    groups.insert(prefixes.begin(), prefixes.end() - 1);
    whole.insert(prefixes.back());
    open = prefixes;
  }
  return true;
}

bool read(const char* path, std::vector<Row>& out) {
  std::ifstream in(path);
  if (!in) return fail("cannot be read", 0);
  std::string line;
  int number = 0;
  std::set<long> identifiers;
  std::set<std::string> names;
  while (std::getline(in, line)) {
    ++number;
    if (trim(line).empty() || trim(line)[0] == '#') continue;
    Row r;
    if (!readRow(line, number, r)) return false;
    if (!identifiers.insert(r.identifier).second) return fail("a second row of identifier " + std::to_string(r.identifier), number);
    if (!names.insert(r.name).second) return fail("a second row of " + r.name, number);
    out.push_back(r);
  }
  return checkPaths(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: attribute_table_generator attributes.txt definitions.h rows.h\n";
    return 2;
  }
  std::vector<Row> rows;
  if (!read(argv[1], rows)) return 1;

  std::ofstream definitions(argv[2]);
  definitions << "/* Generated from ividriver/attributes.txt: the attribute identifiers. */\n";
  for (const auto& r : rows) definitions << "#define " << r.name << " " << r.identifier << "\n";

  std::ofstream table(argv[3]);
  table << "// Generated from ividriver/attributes.txt: the attribute rows in matching order.\n#pragma once\n"
           "#include \"ividriver/tables/attributes.h\"\n\nnamespace orbel::zelna {\n\n"
           "inline constexpr AttributeRow kAttributeRows[] = {\n";
  for (const auto& r : rows) {
    table << "    {{";
    for (std::size_t i = 0; i < 3; ++i)
      table << (i ? ", " : "") << (i < r.keywords.size() ? "\"" + r.keywords[i] + "\"" : std::string("nullptr"));
    table << "}, " << r.identifier << ", AttributeType::" << r.type << ", \"" << r.name << "\"},\n";
  }
  table << "};\n\n}  // namespace orbel::zelna\n";
  return definitions && table ? 0 : 1;
}
