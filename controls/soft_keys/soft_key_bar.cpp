/*
 * Lays out a title button and a window of equally high keys below it, with navigation keys when
 * the list does not fit, and moves between bars through links. scrollTop and scrollFit of window_
 * describe the visible stretch; methods that scroll change scrollTop and call Resize, which
 * recomputes the window and places everything. The title button holds the keyboard focus for the
 * whole bar and its link leads to the parent bar. Key events come back here: a selection scrolls
 * the key into view, and a changed radio key sends its choice to the title and up the links.
 */
#include "controls/soft_keys/soft_key_bar.h"

#include "controls/key_codes.h"

#include <algorithm>
#include <unordered_set>

namespace orbel {

namespace {

constexpr TColor kNavigationColor = 0xC0D4C0;

std::unique_ptr<TKivSpeedButton> MakeNavigationKey(const char* picture) {
  auto key = std::make_unique<TKivSpeedButton>();
  key->SetColor(kNavigationColor);
  key->SetGlyph(TPicture::FromResource(picture));
  key->SetNumGlyphs(1);
  // Pressing a navigation key therefore leaves the selection among the bar's own keys.
  key->SetSelectable(false);
  key->SetStyle(bsModern);
  // Until a layout shows them (a bar without keys pages nothing).
  key->Hide();
  return key;
}

}  // namespace

TKivButtonBar::TKivButtonBar()
    : topButton_(std::make_unique<TKivButton>()),
      upNavigation_(MakeNavigationKey("UPTRIANGLE")),
      downNavigation_(MakeNavigationKey("DOWNTRIANGLE")) {
  topButton_->SetName("TopButton");
  topButton_->SetStyle(bsModern);
  topButton_->SetParent(this);
  topButton_->OnKeyDown = [this](TControl& s, int key, TShiftState shift) {
    TopButtonKeyDown(s, key, shift);
  };
  upNavigation_->SetParent(this);
  upNavigation_->OnClick = [this](TControl& s) { UpNavigationClick(s); };
  downNavigation_->SetParent(this);
  downNavigation_->OnClick = [this](TControl& s) { DownNavigationClick(s); };
}

TKivButtonBar::~TKivButtonBar() {
  // The keys' handlers point at this bar; the keys go first.
  buttons_.clear();
  ownedKeys_.clear();
}

void TKivButtonBar::Loaded() {
  if (buttons_.empty()) BuildButtonsArray();
  Resize();
}

// Rebuilds the list from the children, without the two navigation keys, which are children too. It
// takes over OnChange and OnSelect of each key, replacing handlers set before.
void TKivButtonBar::BuildButtonsArray() {
  buttons_.clear();
  for (TControl* child : Children()) {
    auto* key = dynamic_cast<TKivSpeedButton*>(child);
    if (!key || key == upNavigation_.get() || key == downNavigation_.get()) continue;
    buttons_.push_back(key);
    key->OnChange = [this](TControl& s) { ButtonChange(s); };
    key->OnSelect = [this](TControl& s) { ButtonSelect(s); };
  }
  // Exchange sort by Top: keys of equal Top are never exchanged with each other directly.
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    for (std::size_t j = i + 1; j < buttons_.size(); ++j)
      if (buttons_[j]->Top() < buttons_[i]->Top()) std::swap(buttons_[i], buttons_[j]);
}

void TKivButtonBar::SetWindow(const TBarWindow& w) {
  window_ = w;
  upNavigation_->SetVisible(w.upVisible);
  downNavigation_->SetVisible(w.downVisible);
}

void TKivButtonBar::Resize() {
  // The title's height is the row height for all keys and both navigation keys.
  const int k = topButton_->Height();
  topButton_->SetBounds(0, 0, Width(), k);
  const int n = ButtonCount();
  if (n == 0) return;
  const TBarWindow w = LayOutBarWindow(n, k, Height(), window_.scrollTop);
  // Sets the visibility of the navigation keys first, since the placing below reads it to find the
  // first free row.
  SetWindow(w);
  if (!w.upVisible && !w.downVisible) {
    PlaceButtons();
  } else {
    upNavigation_->SetHeight(k);
    downNavigation_->SetHeight(k);
    PlaceNavButton(k, *upNavigation_);
    // The window may have moved off the selected key. The key chosen instead lies inside the
    // window, so selecting it does not scroll again.
    AdjustSelection();
    const int y = PlaceButtons();
    PlaceNavButton(y, *downNavigation_);
  }
  HideBreakLines();
}

// Stacks the window's keys from the top and hides the rest; returns the y below the last one,
// where the down key goes. With rows of 20, the up key shown, scrollTop 3, scrollFit 4 and 10
// keys, keys 3 to 6 go to y 40, 60, 80 and 100, and the result is 120.
int TKivButtonBar::PlaceButtons() {
  const int k = topButton_->Height();
  const int n = ButtonCount();
  const int last = std::min(window_.scrollTop + window_.scrollFit - 1, n - 1);
  int y = k + (upNavigation_->Visible() ? upNavigation_->Height() : 0);
  for (int i = 0; i < n; ++i) {
    TKivSpeedButton& key = *buttons_[i];
    if (i < window_.scrollTop || i > last) {
      key.Hide();
      continue;
    }
    key.SetBounds(0, y, Width(), k);
    key.Show();
    y += k;
  }
  return y;
}

int TKivButtonBar::PlaceNavButton(int y, TKivSpeedButton& nav) {
  if (!nav.Visible()) return y;
  nav.SetBounds(0, y, Width(), nav.Height());
  nav.Show();
  return y + nav.Height();
}

// Suppresses the break lines at the window's outer edges, where no neighbouring key is shown. With
// scrollTop 3 and scrollFit 4, key 3 loses its top line and key 6 its bottom line; a window of one
// key loses both.
void TKivButtonBar::HideBreakLines() {
  const int first = window_.scrollTop, last = window_.scrollTop + window_.scrollFit - 1;
  for (int i = 0; i < ButtonCount(); ++i) {
    TBreakType hide = btNone;
    if (i == first && i == last)
      hide = btBoth;
    else if (i == first)
      hide = btTop;
    else if (i == last)
      hide = btBottom;
    buttons_[i]->SetBreakHide(hide);
  }
}

// Moves a selection that scrolled out to the nearest visible key: with keys 3 to 6 shown, a
// selected key 8 gives way to 6 and a selected key 1 to 3. A bar without a selection stays without
// one.
void TKivButtonBar::AdjustSelection() {
  const int selected = GetSelectedNumber();
  if (window_.scrollFit <= 0 || selected < 0) return;
  const int n = ButtonCount();
  const int last = std::min(window_.scrollTop + window_.scrollFit - 1, n - 1);
  if (selected > last)
    buttons_[last]->SetSelected(true);
  else if (selected < window_.scrollTop && window_.scrollTop < n)
    buttons_[window_.scrollTop]->SetSelected(true);
}

void TKivButtonBar::ScrollInView(TKivSpeedButton& key) {
  if (window_.scrollFit <= 0) return;
  const auto it = std::find(buttons_.rbegin(), buttons_.rend(), &key);
  if (it == buttons_.rend()) return;
  // Turns the reverse iterator into a forward index: a match on the last of 5 keys is 5 steps from
  // rend, so index 4.
  const int i = static_cast<int>(buttons_.rend() - it) - 1;
  // To reach key 9 with scrollFit 5 and the up key shown, scrollTop becomes 5 and keys 5 to 9
  // show. From the top of the list, key 5 gives scrollTop 2: the up key now takes a row, and the 4
  // left hold keys 2 to 5.
  if (i > window_.scrollTop + window_.scrollFit - 1) {
    // With the up key hidden, showing it takes one place of the window.
    window_.scrollTop = i - window_.scrollFit + (upNavigation_->Visible() ? 1 : 2);
    Resize();
  } else if (i < window_.scrollTop) {
    // Starting at 1 would spend a row on the up key just to stand for key 0, so the list goes to
    // its start instead.
    window_.scrollTop = i == 1 ? 0 : i;
    Resize();
  }
}

void TKivButtonBar::FocusTitle() {
  if (!topButton_->Focused()) topButton_->SetFocus();
}

// Bringing a bar to the front drops the flag of its sibling bars, whose OnHide runs before this
// bar's OnFront and OnShow. Losing the front merely clears the flag and fires OnHide; the bar is
// not hidden here.
void TKivButtonBar::SetTopmost(bool v) {
  if (v == topmost_) return;
  // Stored before any handler runs, so a call that comes back with the same value returns at once.
  topmost_ = v;
  if (v) {
    if (BeforeFront) BeforeFront(*this);
    BringToFront();
    topButton_->SetFocus();
    if (TControlContainer* parent = Parent()) {
      // A copy, so the loop holds even if a sibling's OnHide handler changes the order of the
      // parent's children.
      const std::vector<TControl*> siblings = parent->Children();
      for (TControl* c : siblings)
        if (auto* bar = dynamic_cast<TKivButtonBar*>(c); bar && bar != this) bar->SetTopmost(false);
    }
  }
  if (v && OnFront) OnFront(*this);
  if (v && OnShow) OnShow(*this);
  if (!v && OnHide) OnHide(*this);
}

void TKivButtonBar::Return() {
  if (TKivButtonBar* link = topButton_->Link()) link->SetTopmost(true);
}

// Follows the title links to the last bar, which is this one when its title has no link. A cycle
// ends at the last bar not yet seen: with A linked to B and B to A, the home of A is B.
TKivButtonBar* TKivButtonBar::HomeBar() {
  std::unordered_set<const TKivButtonBar*> seen{this};
  TKivButtonBar* bar = this;
  while (TKivButtonBar* next = bar->topButton_->Link()) {
    if (!seen.insert(next).second) break;
    bar = next;
  }
  return bar;
}

// True when the chain of title links starting at `from` contains this bar, `from` itself included.
// The set ends the walk in a cycle that does not pass through here.
bool TKivButtonBar::LinksReachThis(const TKivButtonBar* from) const {
  std::unordered_set<const TKivButtonBar*> seen;
  for (const TKivButtonBar* bar = from; bar && seen.insert(bar).second; bar = bar->topButton_->Link())
    if (bar == this) return true;
  return false;
}

void TKivButtonBar::GoHome() { HomeBar()->SetTopmost(true); }

void TKivButtonBar::Click() {
  TControl::Click();
  topButton_->SetFocus();
}

void TKivButtonBar::TopButtonKeyDown(TControl&, int key, TShiftState) {
  // Null when no key is selected, as the index is then -1; the cases below test for it.
  TKivSpeedButton* selected = GetButton(GetSelectedNumber());
  switch (key) {
    case kKeyUp: SelectNextButton(-1); break;
    case kKeyDown: SelectNextButton(1); break;
    case kKeyPageUp: SelectNextButton(-window_.scrollFit); break;
    case kKeyPageDown: SelectNextButton(window_.scrollFit); break;
    case kKeyTab:
    case kKeyHome: GoHome(); break;
    case kKeyEscape:
    case kKeyLeft: Return(); break;
    case kKeySpace:
    case kKeyReturn:
      if (selected && selected->Enabled()) selected->Click();
      break;
    case kKeyRight:
      // Opens the sub-menu without a click, so neither OnAction nor OnClick of the key runs.
      if (selected && selected->Enabled() && selected->Link()) selected->Link()->SetTopmost(true);
      break;
    default: break;
  }
}

void TKivButtonBar::SelectNextButton(int step) {
  const int n = ButtonCount();
  if (n == 0) return;
  // Without a selection the start is -1, so one step down reaches key 0. The result is clamped to
  // the list: from key 8 of 10, a page of 4 gives 12 and ends at key 9. The wider type keeps the
  // sum from overflowing.
  const long long target = static_cast<long long>(GetSelectedNumber()) + step;
  buttons_[static_cast<std::size_t>(std::clamp<long long>(target, 0, n - 1))]->SetSelected(true);
}

int TKivButtonBar::GetSelectedNumber() const {
  for (int i = ButtonCount() - 1; i >= 0; --i)
    if (buttons_[i]->Selected()) return i;
  return -1;
}

void TKivButtonBar::UpNavigationClick(TControl&) {
  if (window_.scrollTop <= 0) {
    if (TKivSpeedButton* first = GetButton(window_.scrollTop)) first->SetSelected(true);
  } else {
    // Goes back one page. If the down key is hidden, it will reappear and take a row, so the page
    // is one key shorter: from scrollTop 6 with scrollFit 4 the new top is 3, and keys 3 to 5 lead
    // up to the old top.
    int top = window_.scrollTop - window_.scrollFit + (downNavigation_->Visible() ? 0 : 1);
    // A top of 1 becomes 0 for the same reason as in ScrollInView, and a negative one is cut to
    // the start.
    window_.scrollTop = top < 2 ? 0 : top;
    Resize();
  }
  FocusTitle();
}

void TKivButtonBar::DownNavigationClick(TControl&) {
  const int n = ButtonCount();
  const int last = window_.scrollTop + window_.scrollFit - 1;
  if (n - 1 > last) {
    // The new top is the key just after the old window, which the test above proves to exist: with
    // 10 keys and 3 to 6 shown, it is 7.
    window_.scrollTop += window_.scrollFit;
    Resize();
  } else if (TKivSpeedButton* key = GetButton(std::min(last, n - 1))) {
    key->SetSelected(true);
  }
  FocusTitle();
}

void TKivButtonBar::ButtonChange(TControl& sender) {
  auto* key = dynamic_cast<TKivSpeedButton*>(&sender);
  if (!key || !key->RadioItem()) return;
  // Stays empty for an unchecked key, which clears the title's second line. For a checked key
  // "Mode" the choice is "Mode" without a second line; with the second line "Fast" it is the short
  // text if there is one, else "Mode Fast".
  std::string choice;
  if (key->Checked()) {
    if (key->SubCaption().empty())
      choice = key->Caption();
    else if (!key->ShortSubCaption().empty())
      choice = key->ShortSubCaption();
    else
      choice = key->Caption() + " " + key->SubCaption();
  }
  const bool exported = key->ExportSubCaption();
  if (exported) topButton_->SetSubCaption(choice);
  TKivButtonBar* parent = topButton_->Link();
  // A cycle of title links would pass the choice round for ever, growing at every turn.
  if (!parent || LinksReachThis(parent)) return;
  // Copied before the loop, because the setters below fire events whose handlers could change the
  // key.
  const std::string shortText = key->ShortSubCaption();
  const bool checked = key->Checked();
  for (int i = 0; i < parent->ButtonCount(); ++i) {
    TKivSpeedButton* opener = parent->GetButton(i);
    if (!opener || opener->Link() != this) continue;
    if (exported) {
      // When the opener is a radio key, this fires its OnChange and the parent bar's ButtonChange
      // passes the choice one bar further up. Setting the short text next fires it again, so the
      // upper titles end with the short form.
      opener->SetSubCaption(choice);
      opener->SetShortSubCaption(shortText);
    }
    // An unchecked key leaves its opener checked. Unchecking the opener would clear this bar's
    // radio keys through its link, in the middle of a switch from one key to another.
    if (checked && opener->RadioItem()) opener->SetChecked(true);
  }
}

void TKivButtonBar::ButtonSelect(TControl& sender) {
  // Runs for a key selected again too, since OnSelect fires then as well.
  if (auto* key = dynamic_cast<TKivSpeedButton*>(&sender)) ScrollInView(*key);
  FocusTitle();
}

TKivSpeedButton* TKivButtonBar::GetButton(int index) const {
  if (index < 0 || index >= ButtonCount()) return nullptr;
  return buttons_[static_cast<std::size_t>(index)];
}

// Searched from the end, so of several keys with the same tag the last one is returned.
TKivSpeedButton* TKivButtonBar::GetButtonByTag(int tag) const {
  for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it)
    if ((*it)->Tag() == tag) return *it;
  return nullptr;
}

// Counts rows from the title, row 0, which gives null. With both navigation keys shown, scrollTop
// 3 and scrollFit 4, row 1 is the up key, rows 2 to 5 are keys 3 to 6, and row 6 is the down key.
TKivSpeedButton* TKivButtonBar::GetButtonAtPos(int pos) const {
  if (pos == 0) return nullptr;
  if (upNavigation_->Visible()) {
    if (pos == 1) return upNavigation_.get();
    // From here on, row 1 is the first key of the window whether or not the up key is shown.
    --pos;
  }
  if (downNavigation_->Visible() && pos == window_.scrollFit + 1) return downNavigation_.get();
  if (pos >= 1 && pos <= window_.scrollFit) return GetButton(window_.scrollTop + pos - 1);
  return nullptr;
}

void TKivButtonBar::RemoveLastButton() {
  if (buttons_.empty()) return;
  // Hidden before it leaves the list, because Resize places and hides only listed keys. It is not
  // removed from the children here.
  buttons_.back()->Hide();
  buttons_.pop_back();
  Resize();
}

}  // namespace orbel
