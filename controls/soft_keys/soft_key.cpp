/*
 * Holds the state of one key, paints it and turns presses into selection and clicks. Selection and
 * radio checks are exclusive within a bar, and the key itself enforces this by walking its parent
 * bar's list. The bar listens through OnSelect and OnChange, so the order in which a setter stores
 * its value, tells the other keys and fires its event matters. Painting also records where the
 * second line landed, which edit keys use to place their editor.
 */
#include "controls/soft_keys/soft_key.h"

#include "controls/soft_keys/soft_key_bar.h"

#include <algorithm>

namespace orbel {

namespace {

constexpr TColor kKeyColor = 0xC8D4D8;

bool HasTop(TBreakType b) { return b == btTop || b == btBoth; }
bool HasBottom(TBreakType b) { return b == btBottom || b == btBoth; }

}  // namespace

TKivSpeedButton::TKivSpeedButton() : selectColor_(ColorProcent(kKeyColor, 60)) {
  SetBounds(0, 0, 100, 23);
  SetColor(kKeyColor);
}

void TKivSpeedButton::Changed() {
  if (OnChange) OnChange(*this);
}

void TKivSpeedButton::SetText(std::string& field, const std::string& v) {
  // Equal text ends here, so writing the same caption again does not make the bar pass a choice
  // on.
  if (v == field) return;
  field = v;
  Changed();
  Invalidate();
}

void TKivSpeedButton::SetCaption(const std::string& v) { SetText(caption_, v); }
void TKivSpeedButton::SetSubCaption(const std::string& v) { SetText(subCaption_, v); }
void TKivSpeedButton::SetShortSubCaption(const std::string& v) { SetText(shortSubCaption_, v); }

void TKivSpeedButton::SetExportSubCaption(bool v) { Store(exportSubCaption_, v); }
void TKivSpeedButton::SetSelectColor(TColor v) { Store(selectColor_, v); }
void TKivSpeedButton::SetRadioItem(bool v) { Store(radioItem_, v); }
void TKivSpeedButton::SetLink(TKivButtonBar* v) { Store(link_, v); }
void TKivSpeedButton::SetBreak(TBreakType v) { Store(break_, v); }
void TKivSpeedButton::SetBreakHide(TBreakType v) { Store(breakHide_, v); }
void TKivSpeedButton::SetBreakColor(TColor v) { Store(breakColor_, v); }
void TKivSpeedButton::SetStyle(TKivButtonStyle v) { Store(style_, v); }
void TKivSpeedButton::SetNumGlyphs(int v) { Store(numGlyphs_, v); }
void TKivSpeedButton::SetMargin(int v) { Store(margin_, v); }
void TKivSpeedButton::SetSpacing(int v) { Store(spacing_, v); }
void TKivSpeedButton::SetWordWrap(bool v) { Store(wordWrap_, v); }

void TKivSpeedButton::SetGlyph(const TPicture& v) {
  glyph_ = v;
  if (v.Empty()) numGlyphs_ = 0;
  Invalidate();
}

void TKivSpeedButton::SetSelectable(bool v) {
  if (v == selectable_) return;
  selectable_ = v;
  // Cleared directly, because SetSelected ignores a key that is not selectable. No other key
  // becomes selected in its place.
  if (!v) selected_ = false;
  Invalidate();
}

void TKivSpeedButton::SetSelected(bool v) {
  if (!selectable_) return;
  // Fires even for a key already selected, so that re-selecting scrolls it into view again.
  if (v && OnSelect) OnSelect(*this);
  // Compared only after OnSelect, whose handler may itself change the selection: the bar can
  // scroll and select a key at the edge of its window. The loop below then clears such a key, and
  // this one ends up selected.
  if (v == selected_) return;
  selected_ = v;
  if (v)
    if (TKivButtonBar* bar = ParentBar())
      for (int i = 0; i < bar->ButtonCount(); ++i)
        if (TKivSpeedButton* other = bar->GetButton(i); other != this) other->SetSelected(false);
  Invalidate();
}

// Checking a radio key unchecks the other radio keys of its bar. Unchecking one unchecks the radio
// keys of the bar it links to, and those do the same for their own links, so a whole branch of
// sub-menus is cleared.
void TKivSpeedButton::SetChecked(bool v) {
  if (v == checked_) return;
  // Stored before the other keys are told: if links lead back here, the comparison above ends the
  // recursion.
  checked_ = v;
  if (radioItem_) {
    if (v) {
      if (TKivButtonBar* bar = ParentBar())
        for (int i = 0; i < bar->ButtonCount(); ++i)
          if (TKivSpeedButton* other = bar->GetButton(i); other != this && other->RadioItem())
            other->SetChecked(false);
    } else if (link_) {
      for (int i = 0; i < link_->ButtonCount(); ++i)
        if (TKivSpeedButton* key = link_->GetButton(i); key->RadioItem()) key->SetChecked(false);
    }
  }
  // Fired after the other keys changed. When B replaces A, A's change first empties the choice
  // shown in the bar's title, then B's change writes its own. In the other order the title would
  // end up empty.
  Changed();
  Invalidate();
}

TKivButtonBar* TKivSpeedButton::ParentBar() const {
  return dynamic_cast<TKivButtonBar*>(Parent());
}

// The first key also answers 0, so the result alone does not tell it from a key without a bar.
int TKivSpeedButton::Ordinal() const {
  const TKivButtonBar* bar = ParentBar();
  if (!bar) return 0;
  for (int i = 0; i < bar->ButtonCount(); ++i)
    if (bar->GetButton(i) == this) return i;
  return 0;
}

// The bar comes forward before the key is selected. A disabled key is still selected, but not
// clicked.
void TKivSpeedButton::Execute() {
  if (TKivButtonBar* bar = ParentBar()) bar->SetTopmost(true);
  SetSelected(true);
  if (Enabled()) Click();
}

void TKivSpeedButton::Click() {
  if (OnAction && !OnAction(*this)) return;
  TControl::Click();
  // Read after the click handlers have run, so a link they set or clear takes effect on this same
  // click.
  if (link_) link_->SetTopmost(true);
}

void TKivSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Must come before SetSelected: selecting moves the focus to the bar's title, which can close an
  // edit key's editor, and that editor's removal asks IsDown to decide whether the coming click is
  // to be ignored.
  if (button == TMouseButton::Left) down_ = true;
  // A press with any button selects the key, though only the left one marks it as down.
  SetSelected(true);
  Invalidate();
  TControl::MouseDown(button, shift, x, y);
}

void TKivSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TControl::MouseUp(button, shift, x, y);
  // Cleared after the base handling, so IsDown is still true for whatever that runs. The release
  // of any button clears it.
  down_ = false;
  Invalidate();
}

void TKivSpeedButton::DoMouseEnter() {
  TControl::DoMouseEnter();
  Invalidate();
}

void TKivSpeedButton::DoMouseLeave() {
  TControl::DoMouseLeave();
  Invalidate();
}

TKivFace TKivSpeedButton::Face(int faceHeight) const {
  TKivFace f;
  f.width = Width();
  f.height = faceHeight;
  f.numGlyphs = numGlyphs_;
  f.glyph = glyph_;
  f.down = down_;
  f.enabled = Enabled();
  f.wordWrap = wordWrap_;
  f.linkMark = link_ != nullptr;
  f.style = style_;
  // The selection shows through the face colour alone; the painter is not told of it otherwise.
  f.color = selected_ ? selectColor_ : Color();
  f.font = Font();
  f.caption = caption_;
  f.subCaption = subCaption_;
  f.margin = margin_;
  f.spacing = spacing_;
  f.checked = checked_;
  f.radioItem = radioItem_;
  return f;
}

void TKivSpeedButton::Paint(TCanvas& canvas) {
  if (!Visible()) return;
  // A line shows when asked for and not hidden by the bar: btBoth with btTop hidden leaves the
  // bottom line.
  const bool top = HasTop(break_) && !HasTop(breakHide_);
  const bool bottom = HasBottom(break_) && !HasBottom(breakHide_);
  const int faceTop = top ? 2 : 0;
  // Each shown line takes 2 pixels from the face: a key 23 high with both lines has its face from
  // 2 to 21, 19 high.
  const int faceHeight = Height() - (top ? 2 : 0) - (bottom ? 2 : 0);

  canvas.Save();
  // The clip is set before the translation, so it is in key coordinates.
  canvas.IntersectClipRect({0, faceTop, Width(), faceTop + faceHeight});
  canvas.Translate(0, faceTop);
  // The painter works in the moved coordinates; the offset brings the box back to those of the
  // key, as SubCaptRect promises.
  subCaptRect_ = KivPaintButton(canvas, Face(faceHeight)).Offset(0, faceTop);
  canvas.Restore();

  // Each break line is a 2-pixel slice of a 4-pixel button in the break colour.
  const auto breakLine = [&](int y) {
    TKivFace f;
    f.width = Width();
    f.height = 4;
    f.color = breakColor_;
    f.style = style_;
    f.font = Font();
    f.glyph = glyph_;
    canvas.Save();
    // Clipped to the key as well, which cuts the 4-pixel button in half. The top one spans -2 to 2
    // and shows rows 0 and 1; the bottom one on a key 23 high spans 21 to 25 and shows rows 21 and
    // 22.
    canvas.IntersectClipRect(IntersectRect({0, 0, Width(), Height()}, {0, y, Width(), y + 4}));
    canvas.Translate(0, y);
    KivPaintButton(canvas, f);
    canvas.Restore();
  };
  if (top) breakLine(-2);
  if (bottom) breakLine(Height() - 2);
}

}  // namespace orbel
