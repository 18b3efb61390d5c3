// Build-time tool: turns app/keys/pages.txt into the soft-key page table's C++ source.
//   page_table_generator <pages.txt> <out header> <out source>
// The header holds the page, key, action and feature ids; the source the page, key and action
// rows and the name indexes. A table that names a missing page, repeats a name, puts a key on
// two pages or gives an action no feature or two stops the build, naming the line.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string gFile = "pages.txt";

[[noreturn]] void Fail(int line, const std::string& what) {
  std::cerr << gFile << ":" << line << ": " << what << "\n";
  std::exit(1);
}

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == sep)
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// The features handlers are grouped by, in the order of the action table's feature ids.
const std::vector<std::string>& Features() {
  static const std::vector<std::string> features = {
      "measurement", "stimulus", "calibration", "stepping", "trigger",  "marker",
      "time_domain", "display",  "analysis",    "meter",    "offset_power", "plugins",
      "kit",         "service",  "remote"};
  return features;
}

bool IsIdentifier(const std::string& s) {
  if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

struct Events {
  std::string show, hide, enter, click, titleClick, titleEnter;
};

struct Page {
  std::string name, parent, title, subtitle;
  Events events;
  int line = 0;
  int firstKey = 0, keyCount = 0;
};

struct Key {
  std::string name, kind, caption, subCaption, shortSub, link, brk, glyph, action, mouseDown;
  int page = 0, position = 0, tag = 0, line = 0;
  unsigned flags = 0;
};

struct Action {
  std::string feature;
  int line = 0;
};

class Table {
public:
  void Read(std::istream& in) {
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
      ++line;
      if (line == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a UTF-8 mark
      if (!text.empty() && text.back() == '\r') text.pop_back();
      if (text.empty() || text[0] == '#') continue;
      const auto cols = Split(text, '\t');
      if (cols[0] == "page")
        ReadPage(cols, line);
      else if (cols[0] == "key")
        ReadKey(cols, line);
      else
        Fail(line, "the line is neither a page nor a key");
    }
    CheckLinks();
  }

  std::string Header() const;
  std::string Source() const;

private:
  static std::string Cell(const std::string& c) { return c == "-" ? std::string() : c; }

  void Name(const std::string& name, const char* prefix, int line) {
    if (!IsIdentifier(name)) Fail(line, "the name \"" + name + "\" is no identifier");
    if (name.rfind(prefix, 0) != 0) Fail(line, "the name " + name + " does not begin with " + prefix);
  }

  // "handler@feature" or "-"; the handler's name with one feature everywhere.
  std::string ActionRef(const std::string& ref, int line) {
    if (ref == "-") return {};
    const auto at = ref.find('@');
    if (at == std::string::npos) Fail(line, "the action " + ref + " names no feature");
    const std::string name = ref.substr(0, at), feature = ref.substr(at + 1);
    if (!IsIdentifier(name) || name == "None") Fail(line, "the action name \"" + name + "\" is no identifier");
    if (std::find(Features().begin(), Features().end(), feature) == Features().end())
      Fail(line, "the action " + name + " names the unknown feature \"" + feature + "\"");
    auto [it, added] = actions_.try_emplace(name, Action{feature, line});
    if (!added && it->second.feature != feature)
      Fail(line, "the action " + name + " has the feature " + feature + " here and " + it->second.feature +
                     " on line " + std::to_string(it->second.line));
    if (added) actionOrder_.push_back(name);
    return name;
  }

  void ReadPage(const std::vector<std::string>& c, int line) {
    if (c.size() != 6) Fail(line, "a page line has 6 columns, not " + std::to_string(c.size()));
    Page p;
    p.line = line;
    p.name = c[1];
    Name(p.name, "bb", line);
    if (auto it = pageIndex_.find(p.name); it != pageIndex_.end())
      Fail(line, "the page " + p.name + " appears twice (also line " + std::to_string(pages_[it->second].line) + ")");
    p.parent = Cell(c[2]);
    p.title = Cell(c[3]);
    p.subtitle = Cell(c[4]);
    if (c[5] != "-")
      for (const auto& e : Split(c[5], ';')) {
        const auto eq = e.find('=');
        if (eq == std::string::npos) Fail(line, "the page event \"" + e + "\" has no action");
        const std::string kind = e.substr(0, eq);
        std::string* slot = kind == "show"         ? &p.events.show
                            : kind == "hide"       ? &p.events.hide
                            : kind == "enter"      ? &p.events.enter
                            : kind == "click"      ? &p.events.click
                            : kind == "titleclick" ? &p.events.titleClick
                            : kind == "titleenter" ? &p.events.titleEnter
                                                   : nullptr;
        if (!slot) Fail(line, "unknown page event \"" + kind + "\"");
        if (!slot->empty()) Fail(line, "the page event " + kind + " is given twice");
        *slot = ActionRef(e.substr(eq + 1), line);
        if (slot->empty()) Fail(line, "the page event " + kind + " has no action");
      }
    p.firstKey = static_cast<int>(keys_.size());
    pageIndex_[p.name] = static_cast<int>(pages_.size());
    pages_.push_back(p);
  }

  void ReadKey(const std::vector<std::string>& c, int line) {
    if (c.size() != 12) Fail(line, "a key line has 12 columns, not " + std::to_string(c.size()));
    if (pages_.empty()) Fail(line, "a key before any page");
    Key k;
    k.line = line;
    k.name = c[1];
    // A few keys of the window carry page-style names (bbSlidePosition1, bbPEMeasShortAll):
    // keys and pages have their own id spaces, so a key needs only an identifier.
    Name(k.name, "", line);
    if (auto it = keyIndex_.find(k.name); it != keyIndex_.end()) {
      const Key& first = keys_[it->second];
      const int page = static_cast<int>(pages_.size()) - 1;
      if (first.page != page)
        Fail(line, "the key " + k.name + " stands on two pages: " + pages_[page].name + " and " +
                       pages_[first.page].name + " (line " + std::to_string(first.line) + ")");
      Fail(line, "the key " + k.name + " appears twice (also line " + std::to_string(first.line) + ")");
    }
    k.kind = c[2];
    if (k.kind != "click" && k.kind != "value" && k.kind != "text") Fail(line, "unknown key kind \"" + k.kind + "\"");
    k.caption = Cell(c[3]);
    k.subCaption = Cell(c[4]);
    k.shortSub = Cell(c[5]);
    {
      const std::string& t = c[6];
      char* end = nullptr;
      const long v = std::strtol(t.c_str(), &end, 10);
      if (t.empty() || *end != '\0' || v < -2147483647L || v > 2147483647L)
        Fail(line, "the tag \"" + t + "\" is no integer");
      k.tag = static_cast<int>(v);
    }
    k.link = Cell(c[7]);
    k.brk = c[8];
    if (k.brk != "-" && k.brk != "top" && k.brk != "bottom" && k.brk != "both")
      Fail(line, "unknown break \"" + k.brk + "\"");
    if (c[9] != "-")
      for (const auto& f : Split(c[9], ',')) {
        static const std::map<std::string, unsigned> bits = {{"radio", 1},     {"checked", 2}, {"disabled", 4},
                                                             {"noexport", 8},  {"nosi", 16},   {"big", 32},
                                                             {"delayed", 64}};
        if (f.rfind("glyph=", 0) == 0) {
          k.glyph = f.substr(6);
          if (k.glyph.empty()) Fail(line, "a glyph without a name");
          continue;
        }
        const auto it = bits.find(f);
        if (it == bits.end()) Fail(line, "unknown flag \"" + f + "\"");
        if (it->second >= 16 && k.kind != "value") Fail(line, "the flag " + f + " on a " + k.kind + " key");
        k.flags |= it->second;
      }
    k.action = ActionRef(c[10], line);
    k.mouseDown = ActionRef(c[11], line);
    if (!k.mouseDown.empty() && k.kind != "value") Fail(line, "a mouse-down action on a " + k.kind + " key");
    Page& page = pages_.back();
    k.page = static_cast<int>(pages_.size()) - 1;
    k.position = page.keyCount++;
    keyIndex_[k.name] = static_cast<int>(keys_.size());
    keys_.push_back(k);
  }

  void CheckLinks() const {
    for (const Page& p : pages_)
      if (!p.parent.empty() && !pageIndex_.count(p.parent))
        Fail(p.line, "the title link of " + p.name + " names no page: " + p.parent);
    for (const Key& k : keys_)
      if (!k.link.empty() && !pageIndex_.count(k.link))
        Fail(k.line, "the link of " + k.name + " names no page: " + k.link);
    // Title links end at a page without one: a cycle would leave Home and Escape nowhere to go.
    for (const Page& p : pages_) {
      std::set<std::string> seen{p.name};
      for (const Page* at = &p; !at->parent.empty();) {
        at = &pages_[pageIndex_.at(at->parent)];
        if (!seen.insert(at->name).second) Fail(p.line, "the title links of " + p.name + " run in a cycle");
      }
    }
  }

  std::vector<Page> pages_;
  std::vector<Key> keys_;
  std::map<std::string, int> pageIndex_, keyIndex_;
  std::map<std::string, Action> actions_;
  std::vector<std::string> actionOrder_;
};

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string ActionId(const std::string& a) { return "KeyAction::" + (a.empty() ? std::string("None") : a); }
std::string PageRef(const std::string& p) { return p.empty() ? "std::nullopt" : "PageId::" + p; }

std::string Table::Header() const {
  std::ostringstream h;
  h << "#pragma once\n// Generated from app/keys/pages.txt by page_table_generator; do not edit.\n"
    << "#include <cstddef>\n#include <cstdint>\n\nnamespace orbel {\n\n"
    << "inline constexpr std::size_t kPageCount = " << pages_.size() << ";\n"
    << "inline constexpr std::size_t kKeyCount = " << keys_.size() << ";\n"
    << "inline constexpr std::size_t kKeyActionCount = " << actionOrder_.size() + 1 << ";\n"
    << "inline constexpr std::size_t kKeyFeatureCount = " << Features().size() << ";\n\n"
    << "// The soft-key pages in the order of the table.\nenum class PageId : std::uint16_t {\n";
  for (const Page& p : pages_) h << "  " << p.name << ",\n";
  h << "};\n\n// Every key of every page, page by page, top to bottom.\nenum class KeyId : std::uint16_t {\n";
  for (const Key& k : keys_) h << "  " << k.name << ",\n";
  h << "};\n\n// The handlers the keys and pages name; None for a key that only opens its link.\n"
    << "enum class KeyAction : std::uint16_t {\n  None,\n";
  for (const auto& a : actionOrder_) h << "  " << a << ",\n";
  h << "};\n\n// The groups of handlers, one registration function each.\nenum class KeyFeature : std::uint8_t {\n";
  for (const auto& f : Features()) h << "  " << f << ",\n";
  h << "};\n\n}  // namespace orbel\n";
  return h.str();
}

std::string Table::Source() const {
  std::ostringstream s;
  s << "// Generated from app/keys/pages.txt by page_table_generator; do not edit.\n"
    << "#include \"app/keys/page_table.h\"\n\nnamespace orbel {\n\n"
    << "const std::array<PageRow, kPageCount> kPageRows = {{\n";
  for (const Page& p : pages_) {
    const Events& e = p.events;
    s << "  {" << Quote(p.name) << ", " << PageRef(p.parent) << ", " << Quote(p.title) << ", " << Quote(p.subtitle)
      << ", {" << ActionId(e.show) << ", " << ActionId(e.hide) << ", " << ActionId(e.enter) << ", "
      << ActionId(e.click) << ", " << ActionId(e.titleClick) << ", " << ActionId(e.titleEnter) << "}, "
      << p.firstKey << ", " << p.keyCount << "},\n";
  }
  s << "}};\n\nconst std::array<KeyRow, kKeyCount> kKeyRows = {{\n";
  for (const Key& k : keys_) {
    const char* kind = k.kind == "click" ? "KeyKind::Click" : k.kind == "value" ? "KeyKind::Value" : "KeyKind::Text";
    const char* brk = k.brk == "top" ? "KeyBreak::Top" : k.brk == "bottom" ? "KeyBreak::Bottom"
                      : k.brk == "both" ? "KeyBreak::Both" : "KeyBreak::None";
    s << "  {" << Quote(k.name) << ", PageId::" << pages_[k.page].name << ", " << k.position << ", " << kind << ", "
      << Quote(k.caption) << ", " << Quote(k.subCaption) << ", " << Quote(k.shortSub) << ", " << k.tag << ", "
      << PageRef(k.link) << ", " << brk << ", " << k.flags << "u, " << Quote(k.glyph) << ", " << ActionId(k.action)
      << ", " << ActionId(k.mouseDown) << "},\n";
  }
  s << "}};\n\nconst std::array<KeyActionRow, kKeyActionCount> kKeyActionRows = {{\n  {\"None\", KeyFeature::"
    << Features()[0] << "},\n";
  for (const auto& a : actionOrder_) s << "  {" << Quote(a) << ", KeyFeature::" << actions_.at(a).feature << "},\n";
  s << "}};\n\nconst std::array<const char*, kKeyFeatureCount> kKeyFeatureNames = {{\n";
  for (const auto& f : Features()) s << "  " << Quote(f) << ",\n";
  // std::map iterates in byte order, the order the lookups' binary search expects.
  s << "}};\n\nconst std::array<PageNameEntry, kPageCount> kPageNameIndex = {{\n";
  for (const auto& [name, i] : pageIndex_) s << "  {" << Quote(name) << ", PageId::" << name << "},\n";
  s << "}};\n\nconst std::array<KeyNameEntry, kKeyCount> kKeyNameIndex = {{\n";
  for (const auto& [name, i] : keyIndex_) s << "  {" << Quote(name) << ", KeyId::" << name << "},\n";
  s << "}};\n\n}  // namespace orbel\n";
  return s.str();
}

// Rewrite only when the text changed, so an edit elsewhere rebuilds nothing.
bool WriteIfChanged(const char* path, const std::string& content) {
  std::ifstream old(path, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
  if (old && before == content) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: page_table_generator <pages.txt> <header> <source>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string path = argv[1];
  gFile = path.substr(path.find_last_of("/\\") + 1);
  Table table;
  table.Read(in);
  if (!WriteIfChanged(argv[2], table.Header()) || !WriteIfChanged(argv[3], table.Source())) {
    std::cerr << "cannot write the generated files\n";
    return 1;
  }
  return 0;
}
