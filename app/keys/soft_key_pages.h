#pragma once
// The soft-key pages of the main window, built from the page table: one TKivButtonBar per page
// row with its keys, every text translated (the table keeps the original), every key's and
// page's events bound to the key actions through the dispatcher, every bar a child of one
// container (the soft-key panel's core side) and registered in the window's key lookup.
#include <array>
#include <memory>
#include <vector>

#include "app/keys/key_actions.h"
#include "app/keys/page_table.h"
#include "controls/control.h"

namespace orbel {

class TMain;
class TMainWindowKeys;
class TKivButtonBar;
class TKivSpeedButton;

class TSoftKeyPages {
public:
  // Builds every page and registers it and its keys in `keys`; the handlers come from
  // `actions` (the program's table unless a test gives its own).
  TSoftKeyPages(TMain& main, TMainWindowKeys& keys, const KeyActionTable& actions = KeyActions());
  ~TSoftKeyPages();
  TSoftKeyPages(const TSoftKeyPages&) = delete;
  TSoftKeyPages& operator=(const TSoftKeyPages&) = delete;

  // The parent of every page: the soft-key panel shows the one in front.
  TControlContainer& Container() { return container_; }
  // An id outside the table throws std::out_of_range.
  TKivButtonBar& Page(PageId id) const { return *pages_.at(static_cast<std::size_t>(id)); }
  TKivSpeedButton& Key(KeyId id) const { return *keys_.at(static_cast<std::size_t>(id)); }

  // The start-up's trim: the keys at the ends of the system, measurement, set-up and service
  // pages that this system never shows are removed, and the keys it never offers disabled.
  void TrimPages();
  // The language key leads to a choice only when more than one language is offered.
  void EnableLanguageKey(std::size_t languagesOffered);
  // The root page to the front, its title key focused.
  void ShowMainPage();

private:
  void Bind(const KeyRow& row, TKivSpeedButton& key);
  void BindPage(const PageRow& row, TKivButtonBar& bar);

  KeyContext ctx_;
  const KeyActionTable& actions_;
  TControlContainer container_;
  std::vector<std::unique_ptr<TKivButtonBar>> pages_;
  std::array<TKivSpeedButton*, kKeyCount> keys_{};
};

}  // namespace orbel
