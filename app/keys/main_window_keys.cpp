/*
 * Keeps the window's lookup of soft keys, pages and menu items, and changes their checks, captions
 * and enabled states by name. A name known to FindKey or FindPage is stored and looked up by its
 * id in a fixed array; other names go to maps, and both ways of adding and finding make the same
 * choice. The lookup holds plain pointers to controls it does not own. Setters addressed to a name
 * that is not registered do nothing.
 */
#include "app/keys/main_window_keys.h"

#include <algorithm>

#include "app/keys/page_table.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/localisation/translate_hook.h"

namespace orbel {
namespace {

template <class T, std::size_t N, class Id>
T* Slot(const std::array<T*, N>& slots, Id id) {
  // A negative id becomes a very large index here, so the single comparison turns away both ends
  // of the range.
  const auto i = static_cast<std::size_t>(id);
  return i < N ? slots[i] : nullptr;
}

template <class T>
T* Find(const std::map<std::string, T*, std::less<>>& map, std::string_view name) {
  // The map's std::less<> comparator lets a string_view be searched for without building a
  // std::string.
  const auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}

}  // namespace

std::string OnOffText(bool on) { return TranslateText(on ? "ON" : "OFF"); }

void TMainWindowKeys::AddKey(std::string name, TKivSpeedButton& key) {
  if (const auto id = FindKey(name)) return AddKey(*id, key);
  // A second key under the same name replaces the first.
  keys_[std::move(name)] = &key;
  ++generation_;
}

void TMainWindowKeys::WatchFront(TKivButtonBar& page) {
  ++generation_;
  // The handler captures this, so it must be taken off a page before the lookup goes away; Clear
  // and the replacing of a page do so. OnPageFront is read when the event comes, so it may be set
  // after the pages are added.
  page.OnFront = [this](TControl& sender) {
    if (OnPageFront) OnPageFront(static_cast<TKivButtonBar&>(sender));
  };
}

void TMainWindowKeys::AddPage(std::string name, TKivButtonBar& page) {
  if (const auto id = FindPage(name)) return AddPage(*id, page);
  WatchFront(page);
  auto [it, added] = pageByName_.try_emplace(std::move(name), &page);
  if (!added) {
    // The replaced page must stop reporting to this lookup, but adding the same page again must
    // not remove the handler WatchFront has just set.
    if (it->second != &page) it->second->OnFront = nullptr;
    // The new page takes the old one's place in pages_, so the order is kept. The map entry still
    // holds the old pointer at this point and may be overwritten only afterwards.
    std::replace(pages_.begin(), pages_.end(), it->second, &page);
    it->second = &page;
    return;
  }
  pages_.push_back(&page);
}

void TMainWindowKeys::AddKey(KeyId id, TKivSpeedButton& key) {
  // at() throws std::out_of_range for an id beyond the table, whereas a lookup with such an id
  // gives null.
  keyById_.at(static_cast<std::size_t>(id)) = &key;
  ++generation_;
}

void TMainWindowKeys::AddPage(PageId id, TKivButtonBar& page) {
  TKivButtonBar*& slot = pageById_.at(static_cast<std::size_t>(id));
  WatchFront(page);
  if (slot) {
    if (slot != &page) slot->OnFront = nullptr;
    std::replace(pages_.begin(), pages_.end(), slot, &page);
  } else {
    pages_.push_back(&page);
  }
  slot = &page;
}

void TMainWindowKeys::AddMenuItem(std::string name, TMainMenuItem& item) { menuItems_[std::move(name)] = &item; }

void TMainWindowKeys::Clear() {
  ++generation_;
  // Writes to every registered page, so the pages must still exist when Clear is called. It has to
  // come before pages_ is emptied.
  for (TKivButtonBar* page : pages_) page->OnFront = nullptr;
  keys_.clear();
  pageByName_.clear();
  menuItems_.clear();
  pages_.clear();
  keyById_.fill(nullptr);
  pageById_.fill(nullptr);
}

TKivSpeedButton* TMainWindowKeys::Key(KeyId id) const { return Slot(keyById_, id); }
TKivButtonBar* TMainWindowKeys::Page(PageId id) const { return Slot(pageById_, id); }

TKivSpeedButton* TMainWindowKeys::Key(std::string_view name) const {
  // A known name is answered from the id table alone; when that slot is empty the result is null
  // and keys_ is not tried.
  if (const auto id = FindKey(name)) return Key(*id);
  return Find(keys_, name);
}

TKivButtonBar* TMainWindowKeys::Page(std::string_view name) const {
  if (const auto id = FindPage(name)) return Page(*id);
  return Find(pageByName_, name);
}
TMainMenuItem* TMainWindowKeys::MenuItem(std::string_view name) const { return Find(menuItems_, name); }

void TMainWindowKeys::SetChecked(std::string_view key, bool on) const {
  if (TKivSpeedButton* k = Key(key)) k->SetChecked(on);
}

void TMainWindowKeys::SetSubCaption(std::string_view key, const std::string& text) const {
  if (TKivSpeedButton* k = Key(key)) k->SetSubCaption(text);
}

void TMainWindowKeys::SetEnabled(std::string_view key, bool on) const {
  if (TKivSpeedButton* k = Key(key)) k->SetEnabled(on);
}

void TMainWindowKeys::SetKeysEnabled(std::initializer_list<const char*> keys, bool on) const {
  for (const char* key : keys) SetEnabled(key, on);
}

// A linked key decides alone. SetMenuChecked still stores its flag on such an item, but the flag
// does not show.
bool TMainMenuItem::Checked() const { return key ? key->Checked() : checked; }

void TMainWindowKeys::SetMenuChecked(std::string_view item, bool on) const {
  if (TMainMenuItem* m = MenuItem(item)) m->checked = on;
}

void TMainWindowKeys::SetMenuEnabled(std::string_view item, bool on) const {
  if (TMainMenuItem* m = MenuItem(item)) m->enabled = on;
}

void TMainWindowKeys::SetMenuItemsEnabled(std::initializer_list<const char*> items, bool on) const {
  for (const char* item : items) SetMenuEnabled(item, on);
}

namespace {

// The others first, so that a radio key checked last is not unchecked again.
void CheckOnly(const TKivButtonBar& bar, TKivSpeedButton* chosen) {
  // With no chosen key, all keys of the bar end up unchecked.
  for (int i = 0; i < bar.ButtonCount(); ++i)
    if (TKivSpeedButton* key = bar.GetButton(i); key != chosen) key->SetChecked(false);
  if (chosen) chosen->SetChecked(true);
}

}  // namespace

void TMainWindowKeys::CheckPageKey(std::string_view page, int index) const {
  if (const TKivButtonBar* bar = Page(page)) CheckOnly(*bar, bar->GetButton(index));
}

void TMainWindowKeys::CheckPageKeyByTag(std::string_view page, int tag) const {
  if (const TKivButtonBar* bar = Page(page)) CheckOnly(*bar, bar->GetButtonByTag(tag));
}

}  // namespace orbel
