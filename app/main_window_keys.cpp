/*
 * Finds soft keys, key pages and menu items by name and changes their state through those names.
 * The maps hold plain pointers and own nothing, so widgets must outlive their registration. An
 * unknown name gives null from the lookups, and the setters then do nothing. Registered pages
 * report coming to the front through the shared OnPageFront.
 */
#include "app/main_window_keys.h"

#include <algorithm>

#include "controls/soft_key.h"
#include "controls/soft_key_bar.h"
#include "foundation/translate_hook.h"

namespace orbel {
namespace {

template <class T>
T* Find(const std::map<std::string, T*, std::less<>>& map, std::string_view name) {
  const auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}

}  // namespace

std::string OnOffText(bool on) { return TranslateText(on ? "ON" : "OFF"); }

void TMainWindowKeys::AddKey(std::string name, TKivSpeedButton& key) {
  keys_[std::move(name)] = &key;
  ++generation_;
}

void TMainWindowKeys::AddPage(std::string name, TKivButtonBar& page) {
  ++generation_;
  // The handler captures this object, so it must not move while pages are hooked. OnPageFront is
  // read when the event fires and may be set later.
  page.OnFront = [this](TControl& sender) {
    if (OnPageFront) OnPageFront(static_cast<TKivButtonBar&>(sender));
  };
  auto [it, added] = pageByName_.try_emplace(std::move(name), &page);
  if (!added) {
    // Registering the same page again must not clear the handler just set above.
    if (it->second != &page) it->second->OnFront = nullptr;
    // The new page takes the old one's position in the list.
    std::replace(pages_.begin(), pages_.end(), it->second, &page);
    it->second = &page;
    return;
  }
  pages_.push_back(&page);
}

void TMainWindowKeys::AddMenuItem(std::string name, TMainMenuItem& item) { menuItems_[std::move(name)] = &item; }

void TMainWindowKeys::Clear() {
  ++generation_;
  // Unhooks while the list still names the pages; they must still exist here.
  for (TKivButtonBar* page : pages_) page->OnFront = nullptr;
  keys_.clear();
  pageByName_.clear();
  menuItems_.clear();
  pages_.clear();
}

TKivSpeedButton* TMainWindowKeys::Key(std::string_view name) const { return Find(keys_, name); }
TKivButtonBar* TMainWindowKeys::Page(std::string_view name) const { return Find(pageByName_, name); }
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

void TMainWindowKeys::SetMenuChecked(std::string_view item, bool on) const {
  if (TMainMenuItem* m = MenuItem(item)) m->checked = on;
}

void TMainWindowKeys::CheckPageKey(std::string_view page, int index) const {
  const TKivButtonBar* bar = Page(page);
  if (!bar) return;
  // The others first, so that a radio key checked last is not unchecked again.
  for (int i = 0; i < bar->ButtonCount(); ++i)
    if (i != index) bar->GetButton(i)->SetChecked(false);
  // With index 1 of three keys, 0 and 2 are unchecked first, then 1 is checked.
  if (TKivSpeedButton* key = bar->GetButton(index)) key->SetChecked(true);
}

}  // namespace orbel
