#pragma once
// The main window's soft keys, soft-key pages and menu items by name, as its hooks write them
// (the display settings, the power trip, the print options). The soft-key pages and the main
// menu register their controls here when they make them; a name that is not registered finds
// nothing, and the row that would write it does nothing. The lookup does not own what it finds:
// a control is registered for as long as it lives (Clear before the controls go). The pages
// and keys of the page table register by id; a name of the table finds them through the
// table's name index, other names through the names registered.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/keys/page_ids.h"

namespace orbel {

class TKivSpeedButton;
class TKivButtonBar;

// A main-menu item as the hooks set it; the main menu shows it. An item that stands for a soft
// key shows that key's check: whatever checks the key marks the item.
struct TMainMenuItem {
  bool checked = false;
  bool enabled = true;
  const TKivSpeedButton* key = nullptr;
  bool Checked() const;
};

// The translated "ON" or "OFF" of a switch, the second line of many keys.
std::string OnOffText(bool on);

class TMainWindowKeys {
public:
  // A second registration of a name replaces the first.
  void AddKey(std::string name, TKivSpeedButton& key);
  void AddPage(std::string name, TKivButtonBar& page);
  void AddKey(KeyId id, TKivSpeedButton& key);
  void AddPage(PageId id, TKivButtonBar& page);
  void AddMenuItem(std::string name, TMainMenuItem& item);
  void Clear();

  TKivSpeedButton* Key(std::string_view name) const;
  TKivButtonBar* Page(std::string_view name) const;
  // None for an id outside the table.
  TKivSpeedButton* Key(KeyId id) const;
  TKivButtonBar* Page(PageId id) const;
  TMainMenuItem* MenuItem(std::string_view name) const;
  // Counts every change of what is registered, so that an index over it knows when to rebuild.
  std::uint64_t Generation() const { return generation_; }
  // A registered page comes to the front (before its own OnShow).
  std::function<void(TKivButtonBar&)> OnPageFront;
  // Every page of the soft-key bar, in the order registered.
  const std::vector<TKivButtonBar*>& Pages() const { return pages_; }

  // The rows: each does nothing for a name that finds nothing.
  void SetChecked(std::string_view key, bool on) const;
  void SetSubCaption(std::string_view key, const std::string& text) const;
  void SetEnabled(std::string_view key, bool on) const;
  void SetKeysEnabled(std::initializer_list<const char*> keys, bool on) const;
  void SetMenuChecked(std::string_view item, bool on) const;
  void SetMenuEnabled(std::string_view item, bool on) const;
  void SetMenuItemsEnabled(std::initializer_list<const char*> items, bool on) const;
  // Of a page's keys the one at `index` checked and the others not; an index outside the page
  // checks none, so a model value that names no key of the page leaves no stale choice on the
  // page's title or its parent key.
  void CheckPageKey(std::string_view page, int index) const;
  // The same for the key whose Tag is `tag`; a tag that no key carries checks none.
  void CheckPageKeyByTag(std::string_view page, int tag) const;

private:
  // A page registered: its coming to the front is reported through OnPageFront.
  void WatchFront(TKivButtonBar& page);

  std::map<std::string, TKivSpeedButton*, std::less<>> keys_;
  std::map<std::string, TKivButtonBar*, std::less<>> pageByName_;
  std::map<std::string, TMainMenuItem*, std::less<>> menuItems_;
  std::vector<TKivButtonBar*> pages_;
  std::array<TKivSpeedButton*, kKeyCount> keyById_{};
  std::array<TKivButtonBar*, kPageCount> pageById_{};
  std::uint64_t generation_ = 0;
};

}  // namespace orbel
