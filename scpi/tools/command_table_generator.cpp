// Build-time tool: turns scpi/commands.txt into the command table's C++ source.
//   command_table_generator <commands.txt> <out header> <out source>
// The header holds the command ids and the family list, the source the patterns and the
// parameter descriptions. Any malformed row stops the build with its line number.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
  std::string pattern;
  std::vector<std::string> params;
  bool noEffect = false;
  std::string family;
  int line = 0;
};

[[noreturn]] void Fail(int line, const std::string& what) {
  std::cerr << "commands.txt:" << line << ": " << what << "\n";
  std::exit(1);
}

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The id of a pattern: its nodes in long form, each capitalised, "#" and brackets dropped,
// "Query" appended for a query; common commands start with "Common".
std::string IdOf(const std::string& pattern) {
  bool query = !pattern.empty() && pattern.back() == '?';
  std::string body = query ? pattern.substr(0, pattern.size() - 1) : pattern;
  std::string id;
  if (!body.empty() && body[0] == '*') {
    id = "Common";
    body = body.substr(1);
  }
  bool startNode = true;
  for (char c : body) {
    if (c == ':' || c == '[' || c == ']') {
      startNode = true;
      continue;
    }
    if (c == '#') continue;
    id += startNode ? Upper(c) : Lower(c);
    startNode = false;
  }
  return query ? id + "Query" : id;
}

std::string FamilyEnumName(const std::string& family) {
  std::string out;
  bool up = true;
  for (char c : family) {
    if (c == '_') {
      up = true;
      continue;
    }
    out += up ? Upper(c) : c;
    up = false;
  }
  return out;
}

const std::map<std::string, int>& UnitKinds() {
  static const std::map<std::string, int> kinds = {
      {"V", 1},   {"A", 2},  {"OHM", 3}, {"W", 4},   {"DBW", 5},  {"DBM", 6},  {"J", 7},
      {"F", 8},   {"H", 9},  {"HZ", 10}, {"S", 11},  {"K", 12},   {"CEL", 13}, {"FAR", 14},
      {"DB", 15}, {"U", 16}, {"DEG", 17}, {"M", 18}, {"FT", 19}};
  return kinds;
}

// "N", "N:HZ", "N:DBM+W+DBW", "N:+DB+DEG" -> "{default, mask}"
std::string NumericInit(const std::string& entry, int line) {
  int defaultUnit = 0;
  unsigned mask = 0;
  if (entry.size() > 1) {
    if (entry[1] != ':') Fail(line, "bad numeric entry " + entry);
    auto units = Split(entry.substr(2), '+');
    for (std::size_t i = 0; i < units.size(); ++i) {
      if (units[i].empty()) {
        if (i == 0) continue;
        Fail(line, "empty unit in " + entry);
      }
      auto it = UnitKinds().find(units[i]);
      if (it == UnitKinds().end()) Fail(line, "unknown unit " + units[i]);
      if (i == 0)
        defaultUnit = it->second;
      else
        mask |= 1u << it->second;
    }
  }
  return "{" + std::to_string(defaultUnit) + ", " + std::to_string(mask) + "u, 0}";
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// One ParameterEntry initializer.
std::string EntryInit(std::string entry, int line) {
  bool optional = false;
  if (!entry.empty() && entry[0] == '?') {
    optional = true;
    entry = entry.substr(1);
  }
  if (entry.empty()) Fail(line, "empty parameter entry");
  std::string opt = optional ? "true" : "false";
  switch (entry[0]) {
    case 'N':
      return "{" + opt + ", ParamKind::Numeric, " + NumericInit(entry, line) +
             ", nullptr, kNoDefaultItem, ParamKind::None, {}}";
    case 'B':
      return "{" + opt + ", ParamKind::Boolean, {}, nullptr, kNoDefaultItem, ParamKind::None, {}}";
    case 'S':
      return "{" + opt + ", ParamKind::String, {}, nullptr, kNoDefaultItem, ParamKind::None, {}}";
    case 'T':
      return "{" + opt + ", ParamKind::Text, {}, nullptr, kNoDefaultItem, ParamKind::None, {}}";
    case 'L':
      return "{" + opt + ", ParamKind::List, {}, nullptr, kNoDefaultItem, ParamKind::None, {}}";
    case 'C': {
      if (entry.size() < 3 || entry[1] != ':') Fail(line, "bad character-data entry " + entry);
      std::string rest = entry.substr(2);
      std::string items = rest, alt;
      auto gt = rest.find('>');
      if (gt != std::string::npos) {
        items = rest.substr(0, gt);
        alt = rest.substr(gt + 1);
      }
      for (const auto& item : Split(items, '|'))
        if (item.empty()) Fail(line, "empty item in " + entry);
      std::string altKind = "ParamKind::None", altNum = "{}";
      if (!alt.empty()) {
        if (alt[0] == 'N') {
          altKind = "ParamKind::Numeric";
          altNum = NumericInit(alt, line);
        } else if (alt == "B") {
          altKind = "ParamKind::Boolean";
        } else if (alt == "S") {
          altKind = "ParamKind::String";
        } else if (alt == "L") {
          altKind = "ParamKind::List";
        } else if (alt == "T") {
          altKind = "ParamKind::Text";
        } else {
          Fail(line, "bad alternative " + alt);
        }
      }
      return "{" + opt + ", ParamKind::CharData, {}, " + Quote(items) + ", kNoDefaultItem, " +
             altKind + ", " + altNum + "}";
    }
    default:
      Fail(line, "unknown parameter kind " + entry);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: command_table_generator <commands.txt> <header> <source>\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<Row> rows;
  std::vector<std::string> families;
  std::set<std::string> ids;
  std::string text;
  int line = 0;
  while (std::getline(in, text)) {
    ++line;
    if (text.empty() || text[0] == '#') continue;
    auto cols = Split(text, '\t');
    if (cols.size() != 4) Fail(line, "expected 4 tab-separated columns");
    Row row;
    row.line = line;
    row.pattern = cols[0];
    if (row.pattern.empty()) Fail(line, "empty pattern");
    if (cols[1] != "-") row.params = Split(cols[1], ';');
    if (row.params.size() > 4) Fail(line, "more than four parameters");
    if (cols[2] == "noop")
      row.noEffect = true;
    else if (cols[2] != "-")
      Fail(line, "unknown flag " + cols[2]);
    row.family = cols[3];
    bool known = false;
    for (const auto& f : families) known = known || f == row.family;
    if (!known) families.push_back(row.family);
    if (!ids.insert(IdOf(row.pattern)).second) Fail(line, "duplicate id " + IdOf(row.pattern));
    rows.push_back(row);
  }

  std::ostringstream h;
  h << "#pragma once\n// Generated from scpi/commands.txt by command_table_generator; do not edit.\n"
    << "#include <cstddef>\n#include <cstdint>\n\nnamespace orbel {\n\n"
    << "inline constexpr std::size_t kCommandCount = " << rows.size() << ";\n\n"
    << "// Command ids: the index of the pattern in the command table.\n"
    << "enum class CommandId : std::uint16_t {\n";
  for (std::size_t i = 0; i < rows.size(); ++i)
    h << "  " << IdOf(rows[i].pattern) << " = " << i << ",  // " << rows[i].pattern << "\n";
  h << "};\n\n// The families that implement the commands.\nenum class CommandFamily : std::uint8_t {\n";
  for (std::size_t i = 0; i < families.size(); ++i) h << "  " << FamilyEnumName(families[i]) << ",\n";
  h << "};\ninline constexpr std::size_t kCommandFamilyCount = " << families.size() << ";\n\n}  // namespace orbel\n";

  std::ostringstream s;
  s << "// Generated from scpi/commands.txt by command_table_generator; do not edit.\n"
    << "#include \"scpi/parser/command_table.h\"\n\nnamespace orbel {\n\n"
    << "const std::array<CommandRow, kCommandCount> kCommandRows = {{\n";
  for (const auto& row : rows) {
    s << "  {" << Quote(row.pattern) << ", " << (row.noEffect ? "true" : "false")
      << ", CommandFamily::" << FamilyEnumName(row.family) << ", {{{";
    for (std::size_t i = 0; i < row.params.size(); ++i)
      s << (i ? ", " : "") << EntryInit(row.params[i], row.line);
    s << "}}}},\n";
  }
  s << "}};\n\nconst std::array<const char*, kCommandFamilyCount> kCommandFamilyNames = {{\n";
  for (const auto& f : families) s << "  " << Quote(f) << ",\n";
  s << "}};\n\n}  // namespace orbel\n";

  // Rewrite only when the text changed, so an edit elsewhere rebuilds nothing.
  auto writeIfChanged = [](const char* path, const std::string& content) {
    std::ifstream old(path, std::ios::binary);
    std::string before((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    if (old && before == content) return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
  };
  if (!writeIfChanged(argv[2], h.str()) || !writeIfChanged(argv[3], s.str())) {
    std::cerr << "cannot write the generated files\n";
    return 1;
  }
  return 0;
}
