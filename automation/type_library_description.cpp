/*
 * Turns the text description of a type library into a Library value, line by line: a line is split
 * into words, the first word picks a handler, and the handler checks the line and stores what it
 * holds. A handler that refuses a line leaves its reason in fault_ and returns false, and the
 * parse stops there with the line number put in front. Member lines attach to the interface opened
 * last. References from members to interfaces are checked only after the whole text is read, so a
 * member can name an interface declared further down.
 */
#include "automation/type_library_description.h"

#include <charconv>
#include <set>

namespace orbel::automation::typelib {
namespace {

// The words of one line: blank-separated, a quoted text is one word (quotes removed).
struct Word {
  std::string text;
  // Set even for an empty quoted text. Option arguments must have it, while line kinds and option
  // names are compared by text alone.
  bool quoted = false;
};

// Gives nullopt only for a quote that is not closed on its line. A blank or comment-only line
// gives an empty list, which Run skips.
std::optional<std::vector<Word>> SplitLine(std::string_view line) {
  std::vector<Word> words;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // The carriage return counts as a blank, so lines ending in CR LF split like lines ending in
    // LF.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // A comment starts only where a word could start: a#b stays one word, and a # inside quotes
      // is kept.
      break;
    } else if (c == '"') {
      // There is no escape, so a text cannot itself contain a quote.
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) return std::nullopt;
      words.push_back({std::string(line.substr(i + 1, end - i - 1)), true});
      i = end + 1;
    } else {
      // An unquoted word ends only at a blank, so a quote in its middle is an ordinary character:
      // x"y z" gives the words x"y and z".
      std::size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
      words.push_back({std::string(line.substr(i, end - i)), false});
      i = end;
    }
  }
  return words;
}

// The whole text must be one int. Empty text, 12x, +5 and values out of range give nullopt; -4 is
// accepted.
std::optional<int> ToInt(const std::string& text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Case-sensitive. None and Interface have no spelling here; the member handlers set Interface
// themselves.
std::optional<ValueType> ToType(const std::string& text) {
  if (text == "I4") return ValueType::I4;
  if (text == "R8") return ValueType::R8;
  if (text == "BOOL") return ValueType::Bool;
  if (text == "BSTR") return ValueType::Bstr;
  if (text == "VARIANT") return ValueType::Variant;
  return std::nullopt;
}

// Serves one Run: the library is moved out at the end, and text_ is only a view, so the caller's
// text must outlive the parser.
class Parser {
public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::variant<Library, std::string> Run() {
    std::size_t pos = 0;
    // The <= lets a text without a final newline, and even an empty text, finish normally. For a
    // two-character text "a" plus newline, pos goes 0, 2, 3: the empty second line is counted and
    // skipped, then the loop ends.
    while (pos <= text_.size()) {
      const std::size_t end = std::min(text_.find('\n', pos), text_.size());
      ++line_;
      const auto words = SplitLine(text_.substr(pos, end - pos));
      if (!words) return Fault("unterminated text");
      if (!words->empty() && !Line(*words)) return Fault(fault_);
      pos = end + 1;
    }
    // Faults found after the loop carry the number of the last line.
    if (current_) return Fault("interface without end");
    if (library_.name.empty()) return Fault("no library line");
    return std::move(library_);
  }

private:
  std::string Fault(const std::string& what) const { return "line " + std::to_string(line_) + ": " + what; }
  bool Fail(std::string what) {
    fault_ = std::move(what);
    return false;
  }

  // Needs at least one word, which Run ensures by skipping empty lines.
  bool Line(const std::vector<Word>& w) {
    const std::string& head = w[0].text;
    if (head == "library") return LibraryLine(w);
    if (head == "interface") return InterfaceLine(w);
    if (head == "end") {
      if (!current_) return Fail("end outside an interface");
      current_ = false;
      return true;
    }
    // Every line kind below adds to the open interface, so this test is what lets Add use back()
    // of the list.
    if (!current_) return Fail("member outside an interface");
    if (head == "node") return NodeLine(w);
    if (head == "get" || head == "put" || head == "prop" || head == "method") return MemberLine(w);
    return Fail("unknown line kind " + head);
  }

  bool LibraryLine(const std::vector<Word>& w) {
    if (w.size() != 5 || !library_.name.empty()) return Fail("library NAME {LIBID} MAJOR.MINOR \"help\", once");
    const auto libid = com::GuidFromBracedText(w[2].text);
    // The first dot splits the version: 1.2 gives 1 and 2, while 1.2.3 fails because ToInt refuses
    // 2.3.
    const std::size_t dot = w[3].text.find('.');
    if (!libid || dot == std::string::npos) return Fail("bad library identifier or version");
    const auto major = ToInt(w[3].text.substr(0, dot));
    const auto minor = ToInt(w[3].text.substr(dot + 1));
    if (!major || !minor) return Fail("bad version");
    // Stored only after all checks. The name also marks that a library line was read, both for the
    // once rule and for the final test in Run.
    library_.name = w[1].text;
    library_.libid = *libid;
    library_.major = *major;
    library_.minor = *minor;
    library_.help = w[4].text;
    return true;
  }

  bool InterfaceLine(const std::vector<Word>& w) {
    if (current_) return Fail("interface inside an interface");
    if (w.size() < 5 || w[3].text != "coclass") return Fail("interface INAME {IID} coclass CNAME {CLSID} ...");
    Interface item;
    item.name = w[1].text;
    const auto iid = com::GuidFromBracedText(w[2].text);
    item.coclass = w[4].text;
    // The size test above allows a line that stops before the CLSID; it is then reported as a bad
    // identifier.
    const auto clsid = w.size() > 5 ? com::GuidFromBracedText(w[5].text) : std::nullopt;
    if (!iid || !clsid) return Fail("bad identifier of " + item.name);
    item.iid = *iid;
    item.clsid = *clsid;
    for (std::size_t i = 6; i < w.size(); ++i) {
      // Without a quoted argument the word falls through to the unknown option fault; with one,
      // ++i steps over the argument.
      if (w[i].text == "built" && i + 1 < w.size() && w[i + 1].quoted) {
        item.builtHeader = w[++i].text;
      } else if (w[i].text == "progid" && i + 1 < w.size() && w[i + 1].quoted) {
        item.progId = w[++i].text;
      } else if (w[i].text == "creatable") {
        item.creatable = true;
      } else if (w[i].text == "declared") {
        item.declaredOnly = true;
      } else {
        return Fail("unknown interface option " + w[i].text);
      }
    }
    // Interface and coclass names share one set, so a coclass cannot reuse any interface name, its
    // own included.
    if (!names_.insert(item.name).second || !names_.insert(item.coclass).second) return Fail("name twice: " + item.name);
    library_.interfaces.push_back(std::move(item));
    current_ = true;
    return true;
  }

  // "param NAME TYPE [optional [DEFAULT]]" at w[i]; advances i past it.
  bool ParamAt(const std::vector<Word>& w, std::size_t& i, Parameter& p, bool typed) {
    // The keyword at w[i] was matched by the caller: param for members, index for nodes.
    if (i + 1 >= w.size()) return Fail("param without a name");
    p.name = w[i + 1].text;
    i += 2;
    // A node's index has no type word and keeps the default I4.
    if (typed) {
      const auto type = i < w.size() ? ToType(w[i].text) : std::nullopt;
      if (!type) return Fail("param " + p.name + " without a type");
      p.type = *type;
      ++i;
    }
    if (i < w.size() && w[i].text == "optional") {
      p.optional = true;
      p.defaultValue = 1;
      ++i;
      if (i < w.size()) {
        // The next word is taken as the default only if it reads as an integer; otherwise it is
        // left for the caller. "optional 3 BOOL" gives 3, "optional BOOL" gives 1, and both leave
        // BOOL as the member's type.
        if (const auto value = ToInt(w[i].text)) {
          p.defaultValue = *value;
          ++i;
        }
      }
    }
    return true;
  }

  bool MemberLine(const std::vector<Word>& w) {
    const std::string& head = w[0].text;
    Member m;
    if (w.size() < 3) return Fail("member NAME DISPID ...");
    m.name = w[1].text;
    const auto dispid = ToInt(w[2].text);
    if (!dispid) return Fail("bad DISPID of " + m.name);
    m.dispid = *dispid;
    std::size_t i = 3;
    while (i < w.size() && w[i].text == "param") {
      Parameter p;
      if (!ParamAt(w, i, p, true)) return false;
      m.params.push_back(std::move(p));
    }
    if (i < w.size()) {
      // Types are tried before interface names, so I4 is never taken for an interface.
      if (const auto type = ToType(w[i].text)) {
        m.value = *type;
      } else if (head == "get" && w[i].text.size() > 1 && w[i].text[0] == 'I') {
        // An interface pointer that is not a child node (an application object's SCPI root
        // or the object itself): the library must hold the interface.
        m.value = ValueType::Interface;
        m.child = w[i].text;
      } else {
        return Fail("bad value type of " + m.name);
      }
      ++i;
    }
    if (i != w.size()) return Fail("words after the member " + m.name);
    if (head != "method" && m.value == ValueType::None) return Fail("property " + m.name + " without a type");
    // A prop adds the same member twice, get first and then put, and that order is the slot order.
    if (head == "method" || head == "get" || head == "prop") {
      m.kind = head == "method" ? MemberKind::Method : MemberKind::Get;
      Add(m);
    }
    if (head == "put" || head == "prop") {
      m.kind = MemberKind::Put;
      Add(m);
    }
    return true;
  }

  bool NodeLine(const std::vector<Word>& w) {
    if (w.size() < 6 || w[4].text != "copy") return Fail("node NAME DISPID CHILD copy K ...");
    Member m;
    m.kind = MemberKind::Get;
    m.node = true;
    m.value = ValueType::Interface;
    m.name = w[1].text;
    m.child = w[3].text;
    const auto dispid = ToInt(w[2].text);
    const auto copy = ToInt(w[5].text);
    if (!dispid || !copy || *copy < 0 || *copy > 2) return Fail("bad DISPID or copy count of " + m.name);
    m.dispid = *dispid;
    m.copy = *copy;
    std::size_t i = 6;
    if (i < w.size() && w[i].text == "index") {
      Parameter p;
      if (!ParamAt(w, i, p, false)) return false;
      m.params.push_back(std::move(p));
      m.indexed = true;
    }
    if (i < w.size() && w[i].text == "check") {
      // With check at i, the message sits at i + 4, so five words must be present.
      if (i + 4 >= w.size() || !w[i + 4].quoted) return Fail("check LO HI NUMBER \"message\"");
      const auto low = ToInt(w[i + 1].text);
      const auto high = ToInt(w[i + 2].text);
      const auto number = ToInt(w[i + 3].text);
      if (!low || !high || !number || !m.indexed) return Fail("bad check of " + m.name);
      m.check = IndexCheck{*low, *high, *number, w[i + 4].text};
      i += 5;
    }
    if (i != w.size() || m.copy + (m.indexed ? 1 : 0) > 3) return Fail("bad node " + m.name);
    Add(m);
    return true;
  }

  // Copies the member, which lets MemberLine change the kind and add it again.
  void Add(const Member& m) { library_.interfaces.back().members.push_back(m); }

  std::string_view text_;
  Library library_;
  std::set<std::string> names_;
  bool current_ = false;
  // Raised before each line is read, so the first line is 1.
  int line_ = 0;
  std::string fault_;
};

}  // namespace

// Returns the first match in declaration order, or null. The pointer refers into interfaces and
// can dangle once that list grows.
const Interface* Library::Find(const com::Guid& iid) const {
  for (const auto& i : interfaces) {
    if (i.iid == iid) return &i;
  }
  return nullptr;
}

const Interface* Library::FindByName(std::string_view name) const {
  for (const auto& i : interfaces) {
    if (i.name == name) return &i;
  }
  return nullptr;
}

std::variant<Library, std::string> ParseDescription(std::string_view text) {
  auto result = Parser(text).Run();
  if (auto* library = std::get_if<Library>(&result)) {
    // Every node names an interface of the library.
    for (const auto& i : library->interfaces) {
      for (const auto& m : i.members) {
        // Covers nodes and interface-typed gets alike. Members keep no line number, so this fault
        // names the interface and member instead.
        if (m.value == ValueType::Interface && !library->FindByName(m.child)) {
          return "member " + i.name + "." + m.name + " names no interface " + m.child;
        }
      }
    }
  }
  return result;
}

// A coclass Trace gives TTraceImpl.
std::string ClassNameOf(const Interface& interface) { return "T" + interface.coclass + "Impl"; }

}  // namespace orbel::automation::typelib
