// Turns ividriver/attributes.txt into the ZELNA_ATTR_ definitions (included by zelna.h) and the
// library's attribute rows in matching order. A row set the matching would misread is refused:
// a group whose rows do not stand together, a keyword that both ends a row and opens a group,
// a second row of an identifier or a name. The SCPI columns are checked against each other: a
// scope whose numbers the header's places do not match, a trace form with no "CALCulate%d:",
// words without a word set or text reply, access that contradicts the set or reply column, a
// handler the engine does not know or that no row names.
// Usage: attribute_table_generator attributes.txt definitions.h rows.h
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "table_text.h"

namespace {

using orbel::zelna::tools::split;
using orbel::zelna::tools::trim;

bool fail(const std::string& why, int line) {
  std::cerr << "attributes.txt:" << line << ": " << why << "\n";
  return false;
}

bool isNameText(const std::string& s) {
  for (const char c : s)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return !s.empty();
}

struct Word {
  long value = 0;
  std::string word;
};

struct Scpi {
  std::string scope, header, set, reply, access, handler;
  std::string setForm = "None", replyForm = "None";
  int replyWidth = 0;
  std::vector<Word> words;
  bool checked = false;
  long low = 0, high = 0;
  std::string status, description;
};

struct Row {
  std::vector<std::string> keywords;
  long identifier = 0;
  std::string type;  // "Int32", "Real64", "String", "Boolean"
  std::string name;
  Scpi scpi;
  int line = 0;
};

// The handlers attribute_engine.cpp holds (AttributeHandler in tables/attributes.h).
const std::vector<std::string> kHandlers = {"ClassSpecMajor", "ClassSpecMinor", "TriggerMode",   "ActiveTrace",
                                            "ActiveChannel",  "TraceType",      "OrientationPort", "SelectedMarker",
                                            "TransformType",  "WindowShape",    "Timeout",       "PxiLocation",
                                            "NumberFlag",     "PortImpedance",  "ModuleTemperature", "DriverIdentity",
                                            "DriverSetup",    "LogicalName",    "OptionFlag",    "ReadWriteLock"};

// Each scope's enumerator and the numbers its header places take (an optional trace not counted).
const std::map<std::string, std::pair<std::string, int>> kScopes = {
    {"-", {"None", 0}},        {"Ch", {"Channel", 1}},         {"Ch[Tr]", {"ChannelTraceOptional", 1}},
    {"Ch Tr", {"ChannelTrace", 2}}, {"Tr", {"Trace", 1}},      {"Ch Mk[Tr]", {"ChannelMarker", 2}},
    {"Std", {"Standard", 1}},  {"Pt", {"Port", 1}},            {"Ch Pt", {"ChannelPort", 2}},
    {"[Pt]", {"PortOptional", 0}}};

int places(const std::string& header) {
  int n = 0;
  for (std::size_t at = header.find('%'); at != std::string::npos; at = header.find('%', at + 1)) ++n;
  return n;
}

bool readLong(const std::string& text, long& out, int base = 10) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtol(text.c_str(), &end, base);
  return *end == 0;
}

// The set argument's form for a row of the type.
bool readSetForm(const std::string& type, const std::string& set, std::string& form) {
  static const std::map<std::string, std::map<std::string, std::string>> forms = {
      {"Int32", {{"%d", "Integer"}, {"%ld", "Integer"}, {"word", "Word"}, {"%d,%d,%d", "Colour"}, {"-", "None"}}},
      {"Real64", {{"%.16le", "Real"}, {"-", "None"}}},
      {"String", {{"\"%s\"", "Quoted"}, {"%s", "Bare"}, {"-", "None"}}},
      {"Boolean", {{"%hd", "Integer"}, {"word", "Word"}, {"-", "None"}}}};
  const auto& known = forms.at(type);
  const auto it = known.find(set);
  if (it == known.end()) return false;
  form = it->second;
  return true;
}

// The reply format's form for a row of the type; width: the characters a text or line reply
// takes, the fields an identity reply reads.
bool readReplyForm(const std::string& type, const std::string& reply, std::string& form, int& width) {
  // "%N[^\n]": at most N characters up to the line end.
  const std::string line = "[^\\n]";
  long n = 0;
  if (reply.size() > line.size() + 1 && reply[0] == '%' && reply.ends_with(line) &&
      readLong(reply.substr(1, reply.size() - line.size() - 1), n)) {
    width = static_cast<int>(n);
    if (type == "String") return form = "Line", n >= 1 && n <= 255;
    if (type == "Int32" || type == "Boolean") return form = "Text", n >= 1 && n <= 15;
    return false;
  }
  if (type == "String") {
    std::vector<std::pair<std::string, int>> identity;  // the formats of one to four fields
    std::string fields;
    for (int f = 1; f <= 4; ++f) identity.emplace_back(fields += (f > 1 ? ", " : "") + std::string(f == 4 ? "%16[^\\n]" : "%16[^,]"), f);
    width = 0;
    if (reply == "\"%256[^\"]") form = "Quoted", width = 256;
    else if (reply == "%d,%d,%d") form = "Date";
    else if (reply == "-") form = "None";
    for (const auto& [format, count] : identity)
      if (reply == format) form = "Identity", width = count;
    return reply == "-" || width > 0 || form == "Date";
  }
  static const std::map<std::string, std::map<std::string, std::string>> forms = {
      {"Int32", {{"%d", "Integer"}, {"%ld", "Integer"}, {"%le", "Real"}, {"%d,%d,%d", "Colour"}, {"-", "None"}}},
      {"Real64", {{"%le", "Real"}}},
      {"Boolean", {{"%hd", "Integer"}, {"-", "None"}}}};
  const auto& known = forms.at(type);
  const auto it = known.find(reply);
  if (it == known.end()) return false;
  form = it->second;
  return true;
}

bool readScpi(const std::vector<std::string>& columns, int number, const std::string& type, Scpi& c) {
  if (columns.size() != 12) return fail("scope | header | set | reply | words | check | access | handler are needed", number);
  c.scope = columns[4], c.header = columns[5], c.set = columns[6], c.reply = columns[7];
  c.access = columns[10], c.handler = columns[11];
  const auto scope = kScopes.find(c.scope);
  if (scope == kScopes.end()) return fail("an unknown scope: " + c.scope, number);
  if (!c.handler.empty() && std::find(kHandlers.begin(), kHandlers.end(), c.handler) == kHandlers.end())
    return fail("an unknown handler: " + c.handler, number);
  if (c.header.empty() && c.handler.empty()) return fail("a header or a handler is needed", number);
  if (!c.header.empty() && c.handler.empty()) {
    if (places(c.header) != scope->second.second) return fail("the header's places do not fit scope " + c.scope, number);
    if ((c.scope == "Ch[Tr]" || c.scope == "Ch Mk[Tr]") && c.header.rfind("CALCulate%d:", 0) != 0)
      return fail("a trace form needs a header that begins with CALCulate%d:", number);
  }
  if (!(c.set.empty() && !c.handler.empty()) && !readSetForm(type, c.set, c.setForm))
    return fail("an unknown set argument for a " + type + " row: " + c.set, number);
  if (!(c.reply.empty() && !c.handler.empty()) && !readReplyForm(type, c.reply, c.replyForm, c.replyWidth))
    return fail("an unknown reply format for a " + type + " row: " + c.reply, number);
  if (c.replyForm == "Identity" && c.header != "*IDN") return fail("an identity reply answers *IDN", number);
  if (c.access != "rw" && c.access != "r" && c.access != "w") return fail("access rw, r or w: " + c.access, number);
  if ((c.access == "r") != (c.set == "-") && !(c.set.empty() && c.access == "r"))
    return fail("access " + c.access + " contradicts the set argument " + c.set, number);
  if ((c.access == "w") != (c.reply == "-")) return fail("access " + c.access + " contradicts the reply " + c.reply, number);
  if (!columns[8].empty()) {
    for (const auto& item : split(columns[8], ',')) {
      const auto blank = item.find(' ');
      Word w;
      if (blank == std::string::npos || !readLong(item.substr(0, blank), w.value)) return fail("a word needs its value: " + item, number);
      w.word = trim(item.substr(blank + 1));
      if (w.word.empty() || w.word.find_first_of(" \"\\") != std::string::npos) return fail("a word: " + w.word, number);
      c.words.push_back(w);
    }
    if (c.set != "word" && c.replyForm != "Text" && c.handler.empty()) return fail("words without a word set or a text reply", number);
  } else if ((c.set == "word" || c.replyForm == "Text") && c.handler.empty()) {
    return fail("a word set or a text reply needs its words", number);
  }
  if (!columns[9].empty()) {
    // "low..high status description"
    const auto parts = split(columns[9], ' ');
    const auto dots = parts.empty() ? std::string::npos : parts[0].find("..");
    if (parts.size() < 3 || dots == std::string::npos || !readLong(parts[0].substr(0, dots), c.low) ||
        !readLong(parts[0].substr(dots + 2), c.high) || parts[1].rfind("0x", 0) != 0)
      return fail("a check low..high 0xSTATUS description: " + columns[9], number);
    c.checked = true;
    c.status = parts[1];
    c.description = trim(columns[9].substr(columns[9].find(parts[1]) + parts[1].size()));
  }
  return true;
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
  if (!readScpi(columns, number, r.type, r.scpi)) return false;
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
  for (const auto& h : kHandlers)
    if (std::none_of(out.begin(), out.end(), [&](const Row& r) { return r.scpi.handler == h; }))
      return fail("handler " + h + " serves no row", number);
  return checkPaths(out);
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string scpiRow(const Row& r, std::size_t index) {
  const Scpi& c = r.scpi;
  const std::string access = c.access == "rw" ? "ReadWrite" : c.access == "r" ? "ReadOnly" : "WriteOnly";
  std::string check = "{}";
  if (c.checked)
    check = "{true, " + std::to_string(c.low) + ", " + std::to_string(c.high) + ", " + c.status + "u, " +
            quoted(c.description) + "}";
  return "{Scope::" + kScopes.at(c.scope).first + ", " + quoted(c.header) + ", SetForm::" + c.setForm +
         ", ReplyForm::" + c.replyForm + ", " + std::to_string(c.replyWidth) + ", " +
         (c.words.empty() ? std::string("{}") : "kWords" + std::to_string(index)) + ", " + check +
         ", Access::" + access + ", AttributeHandler::" + (c.handler.empty() ? std::string("None") : c.handler) + "}";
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
           ;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].scpi.words.empty()) continue;
    table << "inline constexpr AttributeWord kWords" << i << "[] = {";
    for (const auto& w : rows[i].scpi.words) table << "{" << w.value << ", " << quoted(w.word) << "}, ";
    table << "};\n";
  }
  table << "\ninline constexpr AttributeRow kAttributeRows[] = {\n";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    table << "    {{";
    for (std::size_t i = 0; i < 3; ++i)
      table << (i ? ", " : "") << (i < r.keywords.size() ? "\"" + r.keywords[i] + "\"" : std::string("nullptr"));
    table << "}, " << r.identifier << ", AttributeType::" << r.type << ", \"" << r.name << "\", " << scpiRow(r, i)
          << "},\n";
  }
  table << "};\n\n}  // namespace orbel::zelna\n";
  return definitions && table ? 0 : 1;
}
