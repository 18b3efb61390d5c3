#pragma once
// The main menu: a second way into the soft-key tree. Its items are data (app/keys/main_menu.txt,
// read when the main window is made): each names the key, page or setter it stands for, so an
// item runs what its key runs, through the same dispatcher, and the menu holds no state of its
// own. Check marks and enabled states live in each named item's TMainMenuItem, registered in
// the window's lookup, where the soft-key refresh and the module hooks write them.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/keys/page_ids.h"
#include "app/keys/main_window_keys.h"

namespace orbel {

class TMain;

enum class MenuActionKind {
  None,   // a sub-menu head, or an item without an action of its own
  Edit,   // the value key's in-place editor
  Page,   // the soft-key page to the front
  Key,    // the key's action (KeyAt: the key at the item's place on a page, resolved when read)
  Link,   // the page the key opens at that time
  Show,   // the page's show event
  Setter  // one of the setters below with the item's place (plus an offset)
};

// What the menu sets where its keys would be a page of radio keys (or a toggle).
enum class MenuSetter {
  ChannelLayout,        // TMain::ChangeChannelLayout
  TraceCount,           // TChannel::SetTraceCount of the active channel
  TraceLayout,          // TView::SetTraceLayout of the active channel window
  SweepType,            // the active scan range's sweep type
  Format,               // the active trace's format
  DataMath,             // the active trace's data math
  TraceDisplay,         // the active trace's display
  SoftKeyBar,           // the soft-key bar shown or hidden: the opposite of the present setting
  SaveType,             // TMain::SetSaveType
  TouchstoneType,       // TMain::SetTouchstoneType
  TouchstoneFormat,     // TMain::SetTouchstoneFormat
  TouchstoneSeparator,  // TMain::SetTouchstoneSeparator
  S1PPort,              // TMain::SetS1PPort
  OutTrigPolarity,      // the engine's output-trigger polarity
  TriggerScope,         // the engine's trigger scope
};

struct MainMenuRow {
  std::string name;     // "-" for a separator
  std::string caption;  // untranslated; "&" marks the access key
  std::optional<std::size_t> parent;  // none for a top-level menu
  int position = 0;  // among its parent's items, separators counted, from 0
  bool radio = false;
  bool columnBreak = false;
  MenuActionKind kind = MenuActionKind::None;
  KeyId key{};
  PageId page{};
  MenuSetter setter{};
  int offset = 0;
  bool Separator() const { return caption == "-"; }
};

// The rows of a menu table (the format is in app/keys/main_menu.txt's head). A line that names no
// known key, page, setter or parent, repeats a name, or is malformed throws
// std::invalid_argument naming the line.
std::vector<MainMenuRow> ReadMainMenuTable(std::string_view text);
// The program's table, built in.
std::string_view MainMenuTableText();

class TMainMenu {
public:
  // Reads the program's table (or the given rows) and registers every named item in `keys`.
  TMainMenu(TMain& main, TMainWindowKeys& keys);
  TMainMenu(TMain& main, TMainWindowKeys& keys, std::vector<MainMenuRow> rows);
  TMainMenu(const TMainMenu&) = delete;
  TMainMenu& operator=(const TMainMenu&) = delete;

  std::size_t Count() const { return rows_.size(); }
  const MainMenuRow& Row(std::size_t item) const { return rows_.at(item); }
  const TMainMenuItem& State(std::size_t item) const { return states_.at(item); }
  // The item's caption in the user's language.
  std::string Caption(std::size_t item) const;
  std::optional<std::size_t> Find(std::string_view name) const;
  // The items of a sub-menu, or the top-level menus for none, in their order.
  std::vector<std::size_t> Items(std::optional<std::size_t> parent) const;
  bool HasItems(std::size_t item) const;

  // A click on an item, as the menu bar reports it: a top-level menu first gives the focus to
  // the soft keys; then the item's action runs unless the item is disabled. An item outside
  // the menu does nothing.
  void Click(std::size_t item);
  // The same by name; false when no item has it.
  bool Click(std::string_view name);

private:
  void Register(TMainWindowKeys& keys);
  void Run(const MainMenuRow& row);

  TMain& main_;
  std::vector<MainMenuRow> rows_;
  std::deque<TMainMenuItem> states_;  // stable addresses for the lookup
};

}  // namespace orbel
