/*
 * Turns a tab-separated table into the rows of the main menu and runs the action behind a clicked
 * item. ReadMainMenuTable checks the table line by line and resolves key, page and setter names
 * while reading, so a bad table throws before a menu is built from it. The TMainMenu constructor
 * then gives each row a state and registers the named ones in the window's lookup; radio items
 * find their keys there, so the keys have to be registered first. A click goes through Find or an
 * index to the state's enabled flag and on to Run, which works on the soft keys and pages or hands
 * a setter to DispatchKeyAction.
 */
#include "app/keys/main_menu.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "app/keys/key_actions.h"
#include "app/keys/key_context.h"
#include "app/keys/page_table.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/channel_window.h"
#include "display/display_properties.h"
#include "foundation/localisation/lang.h"
#include "model/scan_range.h"
#include "sweep/scanner/scanner.h"
#include "trace/trace.h"

namespace orbel {
namespace {

struct MenuSetterName {
  std::string_view name;
  MenuSetter setter;
  // The pages of radio keys the setter's values stand for, each key by its tag; none where no
  // key shows the value as a check.
  std::array<PageId, 3> pages;
  // How many entries of pages count. The array has three slots whatever is listed, and the unused
  // ones hold PageId's zero value, which must not be searched as if it had been named.
  int pageCount;
};

constexpr std::array<MenuSetterName, 15> kMenuSetterNames{{
    {"ChannelLayout", MenuSetter::ChannelLayout, {PageId::bbChanLayout}, 1},
    {"TraceCount", MenuSetter::TraceCount, {PageId::bbNumTraces}, 1},
    {"TraceLayout", MenuSetter::TraceLayout, {PageId::bbTraceLayout}, 1},
    {"SweepType", MenuSetter::SweepType, {PageId::bbSweepType}, 1},
    {"Format", MenuSetter::Format, {PageId::bbFormat, PageId::bbSmith, PageId::bbPolar}, 3},
    {"DataMath", MenuSetter::DataMath, {PageId::bbTraceMath}, 1},
    {"TraceDisplay", MenuSetter::TraceDisplay, {PageId::bbTraceDisplay}, 1},
    {"SoftKeyBar", MenuSetter::SoftKeyBar, {}, 0},
    {"SaveType", MenuSetter::SaveType, {PageId::bbSaveType}, 1},
    {"TouchstoneType", MenuSetter::TouchstoneType, {PageId::bbTouchType}, 1},
    {"TouchstoneFormat", MenuSetter::TouchstoneFormat, {PageId::bbS2PFormat}, 1},
    {"TouchstoneSeparator", MenuSetter::TouchstoneSeparator, {PageId::bbS2PSeparator}, 1},
    {"S1PPort", MenuSetter::S1PPort, {}, 0},
    {"OutTrigPolarity", MenuSetter::OutTrigPolarity, {}, 0},
    {"TriggerScope", MenuSetter::TriggerScope, {}, 0},
}};

// The radio key a setter's value stands for, when one of its pages has it.
std::optional<KeyId> MenuSetterKey(MenuSetter setter, int value) {
  // Pages are searched in their listed order and the first radio key with a matching tag wins, so
  // Format tries bbFormat before bbSmith and bbPolar. A setter without pages, or a value that no
  // key carries, gives nullopt.
  for (const MenuSetterName& s : kMenuSetterNames) {
    if (s.setter != setter) continue;
    for (int p = 0; p < s.pageCount; ++p)
      for (const KeyRow& key : PageKeys(s.pages[static_cast<std::size_t>(p)]))
        if (key.Has(kKeyRadio) && key.tag == value) return KeyIdOf(key);
  }
  return std::nullopt;
}

std::vector<std::string_view> MenuSplitTabs(std::string_view line) {
  std::vector<std::string_view> cells;
  // Empty cells are kept so that the caller's column count is exact: two tabs in a row give an
  // empty cell between them, and a line with four tabs gives five cells even when the last is
  // blank.
  for (;;) {
    const std::size_t tab = line.find('\t');
    cells.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return cells;
    line.remove_prefix(tab + 1);
  }
}

// Being noreturn lets callers go on as if the check had passed, and lets the lookup helpers below
// end without a return value.
[[noreturn]] void MenuTableError(int line, const std::string& what) {
  throw std::invalid_argument("main menu table, line " + std::to_string(line) + ": " + what);
}

void MenuReadFlags(std::string_view flags, MainMenuRow& row, int line) {
  if (flags == "-") return;
  // Flags are separated by commas without spaces, since each piece is compared whole:
  // "radio,break" sets both, while "radio, break" fails on " break".
  for (std::string_view rest = flags; !rest.empty();) {
    const std::size_t comma = rest.find(',');
    const std::string_view flag = rest.substr(0, comma);
    if (flag == "radio") row.radio = true;
    else if (flag == "break") row.columnBreak = true;
    else MenuTableError(line, "unknown flag \"" + std::string(flag) + "\"");
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
  }
}

KeyId MenuKeyNamed(std::string_view name, int line) {
  if (const auto id = FindKey(name)) return *id;
  MenuTableError(line, "no key \"" + std::string(name) + "\"");
}

PageId MenuPageNamed(std::string_view name, int line) {
  if (const auto id = FindPage(name)) return *id;
  MenuTableError(line, "no page \"" + std::string(name) + "\"");
}

void MenuReadSetter(std::string_view text, MainMenuRow& row, int line) {
  const std::size_t plus = text.find('+');
  const std::string_view name = text.substr(0, plus);
  bool found = false;
  for (const MenuSetterName& s : kMenuSetterNames)
    if (s.name == name) row.setter = s.setter, found = true;
  if (!found) MenuTableError(line, "no setter \"" + std::string(name) + "\"");
  // Without a plus sign the offset keeps its default of 0, so the value is the item's place
  // itself.
  if (plus == std::string_view::npos) return;
  const std::string_view number = text.substr(plus + 1);
  // from_chars stops at the first character that is not part of the number, so the end is compared
  // too and "1x" is refused. It accepts a minus sign: "+-1" gives an offset of -1.
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), row.offset);
  if (ec != std::errc{} || end != number.data() + number.size() || number.empty())
    MenuTableError(line, "bad setter offset \"" + std::string(number) + "\"");
}

void MenuReadAction(std::string_view action, MainMenuRow& row, int line) {
  if (action == "-") return;
  const std::size_t colon = action.find(':');
  if (colon == std::string_view::npos) MenuTableError(line, "bad action \"" + std::string(action) + "\"");
  const std::string_view kind = action.substr(0, colon), name = action.substr(colon + 1);
  if (kind == "edit") {
    row.kind = MenuActionKind::Edit, row.key = MenuKeyNamed(name, line);
    // An edit action needs a key of the Value kind, so any other key is refused here rather than
    // when the item is clicked.
    if (KeyRowOf(row.key).kind != KeyKind::Value) MenuTableError(line, "\"" + std::string(name) + "\" is no value key");
  } else if (kind == "key") {
    row.kind = MenuActionKind::Key, row.key = MenuKeyNamed(name, line);
  } else if (kind == "keyat") {
    // Takes the key at the item's own place, so row.position must be set before the action is
    // read. The third item of a sub-menu has position 2 and gets keys[2]. The result is stored as
    // a plain Key action, and Run needs no case for it.
    const PageId page = MenuPageNamed(name, line);
    const auto keys = PageKeys(page);
    if (static_cast<std::size_t>(row.position) >= keys.size())
      MenuTableError(line, "page \"" + std::string(name) + "\" has no key at place " + std::to_string(row.position));
    row.kind = MenuActionKind::Key, row.key = KeyIdOf(keys[static_cast<std::size_t>(row.position)]);
  } else if (kind == "link") {
    row.kind = MenuActionKind::Link, row.key = MenuKeyNamed(name, line);
  } else if (kind == "page") {
    row.kind = MenuActionKind::Page, row.page = MenuPageNamed(name, line);
  } else if (kind == "show") {
    row.kind = MenuActionKind::Show, row.page = MenuPageNamed(name, line);
  } else if (kind == "set") {
    row.kind = MenuActionKind::Setter;
    MenuReadSetter(name, row, line);
  } else {
    MenuTableError(line, "unknown action \"" + std::string(kind) + "\"");
  }
}

// The setters run through the key dispatcher, so their failures show as a key's do.
void RunMenuSetter(TMain& main, MenuSetter setter, int value) {
  DispatchKeyAction(KeyAction::None, [&] {
    // Built inside the lambda, so that a failure while making the context also happens under the
    // dispatcher.
    const KeyContext ctx(main);
    switch (setter) {
      case MenuSetter::ChannelLayout: return main.Controllers().ChannelWindows().ChangeChannelLayout(value);
      case MenuSetter::TraceCount: return ctx.ActiveChannel().SetTraceCount(value);
      case MenuSetter::TraceLayout: return ctx.ActiveWindow().SetTraceLayout(value);
      case MenuSetter::SweepType: return ctx.Range().Plan().SetSweepType(value);
      case MenuSetter::Format: return ctx.ActiveTrace().Scales().SetFormat(value);
      case MenuSetter::DataMath: return ctx.ActiveTrace().Memories().SetDataMath(value);
      case MenuSetter::TraceDisplay: return ctx.ActiveTrace().SetTraceDisplay(value);
      // A toggle: the value is ignored, and nothing happens when there is no display module.
      case MenuSetter::SoftKeyBar:
        if (TDisplayProperties* d = main.Modules().display) d->SetSoftKeysVisible(!d->SoftKeysVisible());
        return;
      case MenuSetter::SaveType: return main.Analyzer().SetSaveType(value);
      case MenuSetter::TouchstoneType: return main.Analyzer().SetTouchstoneType(value);
      case MenuSetter::TouchstoneFormat: return main.Analyzer().SetTouchstoneFormat(value);
      case MenuSetter::TouchstoneSeparator: return main.Analyzer().SetTouchstoneSeparator(value);
      case MenuSetter::S1PPort: return main.Analyzer().SetS1PPort(value);
      case MenuSetter::OutTrigPolarity: return ctx.RequiredEngine().SetOutTrigPolarity(value);
      case MenuSetter::TriggerScope: return ctx.RequiredEngine().SetTriggerScope(value);
    }
  });
}

}  // namespace

std::vector<MainMenuRow> ReadMainMenuTable(std::string_view text) {
  std::vector<MainMenuRow> rows;
  // Runs parallel to rows: entry i counts the items placed so far under row i. Both must grow
  // together, because a parent's index is used in either one.
  std::vector<int> childCount;
  int line = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view l = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Counted before blank lines and "#" lines are skipped, so the number in an error matches the
    // line in the table's text.
    ++line;
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    if (l.empty() || l.front() == '#') continue;
    const auto cells = MenuSplitTabs(l);
    if (cells.size() != 5) MenuTableError(line, "5 columns expected, " + std::to_string(cells.size()) + " found");
    MainMenuRow row;
    row.name = std::string(cells[0]);
    row.caption = std::string(cells[2]);
    if (row.name.empty() || row.caption.empty()) MenuTableError(line, "empty name or caption");
    // Name and caption must be "-" together or not at all. Separator() looks at the caption alone
    // while other code goes by the name, so a mismatch would be treated differently in different
    // places.
    if (row.Separator() != (row.name == "-")) MenuTableError(line, "a separator is named \"-\", and only a separator");
    if (!row.Separator())
      for (const MainMenuRow& r : rows)
        if (r.name == row.name) MenuTableError(line, "\"" + row.name + "\" given twice");
    if (cells[1] != "-") {
      // Only rows already read can be parents, so a parent's index is always lower than its
      // child's and the tree cannot contain a loop.
      for (std::size_t i = rows.size(); i-- > 0;)
        if (!rows[i].Separator() && rows[i].name == cells[1]) {
          row.parent = i;
          break;
        }
      if (!row.parent) MenuTableError(line, "no sub-menu \"" + std::string(cells[1]) + "\" above");
      if (rows[*row.parent].kind != MenuActionKind::None && rows[*row.parent].kind != MenuActionKind::Show)
        MenuTableError(line, "\"" + std::string(cells[1]) + "\" has an action and cannot hold items");
      // Separators take a place as well. With items A, "-", B the positions are 0, 1, 2, so adding
      // a separator above a setter or keyat item shifts the value it sets or the key it gets.
      row.position = childCount[*row.parent]++;
    } else if (row.Separator()) {
      MenuTableError(line, "a separator belongs to a sub-menu");
    }
    MenuReadFlags(cells[3], row, line);
    MenuReadAction(cells[4], row, line);
    if (row.Separator() && row.kind != MenuActionKind::None) MenuTableError(line, "a separator has no action");
    rows.push_back(std::move(row));
    childCount.push_back(0);
  }
  return rows;
}

// The built-in table never changes: it is read once per process, each menu takes a copy.
TMainMenu::TMainMenu(TMain& main, TMainWindowKeys& keys)
    : TMainMenu(main, keys, [] {
        // If reading throws, the static stays uninitialised and the next construction tries again.
        static const std::vector<MainMenuRow> builtIn = ReadMainMenuTable(MainMenuTableText());
        return builtIn;
      }()) {}

// states_ is sized from rows_, not from the parameter, which has been moved from by then. This
// relies on rows_ being declared before states_.
TMainMenu::TMainMenu(TMain& main, TMainWindowKeys& keys, std::vector<MainMenuRow> rows)
    : main_(main), rows_(std::move(rows)), states_(rows_.size()) {
  Register(keys);
}

// A radio item shows the check of the key it stands for, so the rules and hooks that check the
// keys mark the menu as well.
void TMainMenu::Register(TMainWindowKeys& keys) {
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const MainMenuRow& row = rows_[i];
    if (row.Separator()) continue;
    if (row.radio) {
      std::optional<KeyId> key;
      if (row.kind == MenuActionKind::Key) key = row.key;
      else if (row.kind == MenuActionKind::Setter) key = MenuSetterKey(row.setter, row.position + row.offset);
      // The pointer is taken once, here. If the lookup has no such key it stays null, and the item
      // shows its own checked flag instead.
      if (key) states_[i].key = keys.Key(*key);
    }
    // The lookup stores the address of this state, so states_ must not be rebuilt or shrunk after
    // registration.
    keys.AddMenuItem(row.name, states_[i]);
  }
}

std::string TMainMenu::Caption(std::size_t item) const {
  const std::string& original = Row(item).caption;
  if (Row(item).Separator() || !HasLang()) return original;
  return Lang().Translate(original);
}

std::optional<std::size_t> TMainMenu::Find(std::string_view name) const {
  // Separators all share this name, so it identifies no single item.
  if (name == "-") return std::nullopt;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].name == name) return i;
  return std::nullopt;
}

std::vector<std::size_t> TMainMenu::Items(std::optional<std::size_t> parent) const {
  std::vector<std::size_t> items;
  // Optionals compare equal when both are empty, so passing nullopt collects exactly the top-level
  // rows.
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].parent == parent) items.push_back(i);
  return items;
}

bool TMainMenu::HasItems(std::size_t item) const {
  // An empty parent never equals an index, so top-level rows are not taken for children of item 0.
  for (const MainMenuRow& r : rows_)
    if (r.parent == item) return true;
  return false;
}

void TMainMenu::Click(std::size_t item) {
  if (item >= rows_.size() || rows_[item].Separator()) return;
  // Comes before the enabled check, so a disabled top-level menu still moves the focus.
  if (!rows_[item].parent) main_.Controllers().SoftKeys().Focus();
  if (!states_[item].enabled) return;
  Run(rows_[item]);
}

// The result tells whether the name exists, not whether anything ran: a disabled item also gives
// true.
bool TMainMenu::Click(std::string_view name) {
  const auto item = Find(name);
  if (item) Click(*item);
  return item.has_value();
}

void TMainMenu::Run(const MainMenuRow& row) {
  TSoftKeyPages& pages = main_.Controllers().SoftKeys().Pages();
  switch (row.kind) {
    case MenuActionKind::None: return;
    case MenuActionKind::Edit: return pages.Key(row.key).Execute();
    case MenuActionKind::Key: {
      // The key's own action, bound by the pages to the dispatcher; an action whose handler has
      // not been built does nothing, as the key does.
      TKivSpeedButton& key = pages.Key(row.key);
      if (key.OnAction) key.OnAction(key);
      return;
    }
    case MenuActionKind::Link:
      // The link is asked for at each click, so the item follows whatever page the key leads to
      // then. A key without a link does nothing.
      if (TKivButtonBar* page = pages.Key(row.key).Link()) page->SetTopmost(true);
      return;
    case MenuActionKind::Page: return pages.Page(row.page).SetTopmost(true);
    case MenuActionKind::Show: {
      TKivButtonBar& page = pages.Page(row.page);
      // Calls the handler directly and does not itself bring the page to the front, unlike Page
      // above.
      if (page.OnShow) page.OnShow(page);
      return;
    }
    // For example, the item at position 2 with offset 1 passes 3 to its setter.
    case MenuActionKind::Setter: return RunMenuSetter(main_, row.setter, row.position + row.offset);
  }
}

}  // namespace orbel
