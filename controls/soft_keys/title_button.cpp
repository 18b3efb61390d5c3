/*
 * Keeps the title button's state and turns mouse, focus and key input into clicks and events.
 * Setters store a value and invalidate; Paint later copies the state into a TKivFace for
 * KivPaintButton. A release over the button leads to Click, which raises the linked bar, while
 * gaining the focus may notify the owning bar before the button's own handler.
 */
#include "controls/soft_keys/title_button.h"

#include "controls/soft_keys/soft_key_bar.h"

namespace orbel {

TKivButton::TKivButton() {
  SetBounds(0, 0, 100, 23);
  SetColor(0x787F82);
}

// The refresh writes the titles on every run: an unchanged text repaints nothing.
void TKivButton::SetCaption(const std::string& v) {
  if (v == caption_) return;
  caption_ = v;
  Invalidate();
}

void TKivButton::SetSubCaption(const std::string& v) {
  if (v == subCaption_) return;
  subCaption_ = v;
  Invalidate();
}

void TKivButton::SetFocusColor(TColor v) {
  focusColor_ = v;
  Invalidate();
}

void TKivButton::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  Invalidate();
}

void TKivButton::SetEnabled(bool v) {
  TControl::SetEnabled(v);
  Invalidate();
}

// Click calls through this pointer, so the bar must outlive the link or the link must be reset to
// null first.
void TKivButton::SetLink(TKivButtonBar* v) {
  link_ = v;
  Invalidate();
}

void TKivButton::SetGlyph(const TPicture& v) {
  glyph_ = v;
  // Assumes square glyphs side by side: 48 x 16 gives 3, 16 x 16 gives 1. The height test prevents
  // a division by zero. A count set by SetNumGlyphs is overwritten here, so call that afterwards.
  numGlyphs_ = v.Empty() || v.Height() == 0 ? 0 : v.Width() / v.Height();
  Invalidate();
}

void TKivButton::SetNumGlyphs(int v) {
  numGlyphs_ = v;
  Invalidate();
}

void TKivButton::SetSpacing(int v) {
  if (v == spacing_) return;
  spacing_ = v;
  Invalidate();
}

void TKivButton::SetStyle(TKivButtonStyle v) {
  style_ = v;
  Invalidate();
}

void TKivButton::SetWordWrap(bool v) {
  wordWrap_ = v;
  Invalidate();
}

void TKivButton::Click() {
  if (!Visible() || !Enabled()) return;
  TControl::Click();
  // Released before the linked bar is raised, so a repaint during that call does not show the
  // button pressed.
  down_ = false;
  if (link_) link_->SetTopmost(true);
}

void TKivButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TControl::MouseDown(button, shift, x, y);
  if (!Enabled()) return;
  if (button == TMouseButton::Left) down_ = true;
  SetFocus();
  Invalidate();
}

void TKivButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TControl::MouseUp(button, shift, x, y);
  if (!Enabled()) return;
  // The control under the cursor: the release point lies on this button.
  if (x >= 0 && y >= 0 && x < Width() && y < Height()) Click();
  // Also needed when the release lies outside the button, where Click did not run.
  down_ = false;
  Invalidate();
}

void TKivButton::DoMouseEnter() {
  cursorOnButton_ = true;
  TControl::DoMouseEnter();
}

void TKivButton::DoMouseLeave() {
  cursorOnButton_ = false;
  TControl::DoMouseLeave();
}

namespace {

// Starts at the control's parent and climbs; a null control counts as outside.
bool IsWithin(const TControl* control, const TControlContainer& container) {
  if (!control) return false;
  // A parent chain is a tree; the bound only guards against a container made its own parent.
  int depth = 0;
  for (const TControlContainer* c = control->Parent(); c && depth < 1000; c = c->ParentContainer(), ++depth)
    if (c == &container) return true;
  return false;
}

}  // namespace

void TKivButton::DoFocusChanged(bool focused) {
  // Read before the base call, while Focused() can still give the old state; a repeated focus
  // notice is then not taken for an entry.
  const bool entered = focused && !Focused();
  // Where the focus was before: the last control that held it, also when none holds it now.
  const TControl* before = entered && Parent() ? Parent()->Root().LastFocusedControl() : nullptr;
  TControl::DoFocusChanged(focused);
  Invalidate();
  if (!entered) return;
  if (auto* bar = dynamic_cast<TKivButtonBar*>(Parent()); bar && bar->OnEnter && !IsWithin(before, *bar))
    bar->OnEnter(*bar);
  if (OnEnter) OnEnter(*this);
}

void TKivButton::KeyDown(int key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(*this, key, shift);
}

void TKivButton::Paint(TCanvas& canvas) {
  if (!Visible()) return;
  TKivFace f;
  f.width = Width();
  f.height = Height();
  f.numGlyphs = numGlyphs_;
  f.glyph = glyph_;
  f.down = down_;
  f.enabled = Enabled();
  f.wordWrap = wordWrap_;
  f.backMark = link_ != nullptr;
  f.style = style_;
  // Every shade of the face follows from this colour, so focus recolours the bevel and back mark
  // too.
  f.color = Focused() ? focusColor_ : Color();
  f.font = Font();
  f.caption = caption_;
  f.subCaption = subCaption_;
  // With margin 0 and spacing 2 the text indent is 12 with a back mark and 8 with no mark or word
  // wrap.
  f.margin = 0;
  f.spacing = spacing_;
  f.checked = checked_;
  KivPaintButton(canvas, f);
}

}  // namespace orbel
