/*
 * Keeps the state of a push button and turns input into changes of it. The setters store a value,
 * the mouse handlers and the accelerator move the pressed and hot flags, and SetDown also releases
 * the other buttons of the same group under the same parent. Paint draws nothing itself: it copies
 * the state into a TLbFace and hands that to LbPaintButton.
 */
#include "controls/flat_button.h"

#include <cctype>

namespace orbel {

namespace {

// The accelerator character of a caption: the one after a single "&".
char Accelerator(const std::string& caption) {
  // A doubled ampersand is a literal one, so both are skipped: "R&&D &Save" gives S. A lone & at
  // the end has no character after it and is ignored.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return caption[i + 1];
  }
  return 0;
}

}  // namespace

TLbSpeedButton::TLbSpeedButton() { SetBounds(0, 0, 100, 23); }

void TLbSpeedButton::SetCaption(const std::string& v) { Store(caption_, v); }
void TLbSpeedButton::SetAlignment(TLbAlignment v) { Store(alignment_, v); }
void TLbSpeedButton::SetLayout(TLbButtonLayout v) { Store(layout_, v); }
void TLbSpeedButton::SetLightColor(TColor v) { Store(lightColor_, v); }
void TLbSpeedButton::SetShadowColor(TColor v) { Store(shadowColor_, v); }
void TLbSpeedButton::SetColorWhenDown(TColor v) { Store(colorWhenDown_, v); }
void TLbSpeedButton::SetGroupIndex(int v) { Store(groupIndex_, v); }
void TLbSpeedButton::SetAllowAllUp(bool v) { Store(allowAllUp_, v); }
void TLbSpeedButton::SetFlat(bool v) { Store(flat_, v); }
void TLbSpeedButton::SetTransparent(bool v) { Store(transparent_, v); }
void TLbSpeedButton::SetWordWrap(bool v) { Store(wordWrap_, v); }
void TLbSpeedButton::SetNumGlyphs(int v) { Store(numGlyphs_, v); }
void TLbSpeedButton::SetSpacing(int v) { Store(spacing_, v); }
void TLbSpeedButton::SetMargin(int v) { Store(margin_, v); }

void TLbSpeedButton::SetStyle(TLbButtonStyle v) {
  const int depth = ScreenDepth ? ScreenDepth() : 32;
  if (v != TLbButtonStyle::bsNormal && depth <= 8) v = TLbButtonStyle::bsNormal;
  Store(style_, v);
}

void TLbSpeedButton::SetColorStyle(TLbColorStyle v) {
  TLbColors colors;
  // A style without a table entry, lcsCustom included, changes nothing.
  if (!GetPreDefinedColors(v, colors)) return;
  // The members are written directly so that the one Invalidate at the end covers the whole
  // preset.
  SetColorQuiet(colors.face);
  lightColor_ = colors.light;
  shadowColor_ = colors.shadow;
  colorWhenDown_ = colors.whenDown;
  hotTrackColor_ = colors.hotTrack;
  flat_ = colors.flat;
  style_ = colors.modern ? TLbButtonStyle::bsModern : TLbButtonStyle::bsNormal;
  Invalidate();
}

void TLbSpeedButton::SetGlyph(const TPicture& v) {
  glyph_ = v;
  if (v.Empty()) numGlyphs_ = 0;
  Invalidate();
}

void TLbSpeedButton::SetDown(bool v) {
  if (v == down_) return;
  down_ = v;
  // Only going down reaches the siblings; their SetDown(false) skips this loop, so the recursion
  // is one level deep.
  if (v && groupIndex_ != 0)
    if (TControlContainer* parent = Parent())
      for (TControl* c : parent->Children())
        if (auto* other = dynamic_cast<TLbSpeedButton*>(c);
            other && other != this && other->groupIndex_ == groupIndex_)
          other->SetDown(false);
  Invalidate();
}

void TLbSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TControl::MouseDown(button, shift, x, y);
  // Without a group the button is down only until the mouse is released. In a group a press
  // latches it, and a second press frees it only when allowAllUp_ is set.
  if (groupIndex_ == 0 || !down_)
    SetDown(true);
  else if (allowAllUp_)
    SetDown(false);
}

void TLbSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TControl::MouseUp(button, shift, x, y);
  if (groupIndex_ == 0) SetDown(false);
}

void TLbSpeedButton::Click() {
  // The menu opens at the button's lower left corner, before the click is passed on.
  if (PopupMenu) PopupMenu({0, Height()});
  TControl::Click();
}

void TLbSpeedButton::MouseOverChanged(bool over) {
  cursorOnButton_ = over;
  if (transparent_ && OnRepaintLater)
    OnRepaintLater(*this);
  else
    Invalidate();
}

void TLbSpeedButton::DoMouseEnter() {
  MouseOverChanged(true);
  TControl::DoMouseEnter();
}

void TLbSpeedButton::DoMouseLeave() {
  MouseOverChanged(false);
  TControl::DoMouseLeave();
}

bool TLbSpeedButton::DoDialogChar(char ch, bool parentShowing) {
  const char accel = Accelerator(caption_);
  // toupper is undefined for negative values other than EOF, so the characters are made unsigned
  // first.
  if (accel == 0 || std::toupper(static_cast<unsigned char>(accel)) !=
                        std::toupper(static_cast<unsigned char>(ch)))
    return false;
  if (!Enabled() || !Visible() || !Parent() || !parentShowing) return false;
  const bool wasDown = down_;
  // down_ is set directly rather than through SetDown, so this brief press releases no other
  // button of the group.
  down_ = true;
  Invalidate();
  Click();
  down_ = wasDown;
  Invalidate();
  return true;
}

void TLbSpeedButton::Paint(TCanvas& canvas) {
  if (!Visible()) return;
  TLbFace f;
  f.width = Width();
  f.height = Height();
  f.numGlyphs = numGlyphs_;
  f.glyph = glyph_;
  f.down = down_;
  f.hot = cursorOnButton_;
  f.enabled = Enabled();
  f.flat = flat_;
  f.wordWrap = wordWrap_;
  f.popupArrow = static_cast<bool>(PopupMenu);
  f.style = style_;
  f.faceColor = Color();
  f.colorWhenDown = colorWhenDown_;
  f.hotTrackColor = hotTrackColor_;
  f.lightColor = lightColor_;
  f.shadowColor = shadowColor_;
  f.font = Font();
  f.layout = layout_;
  f.caption = caption_;
  f.alignment = alignment_;
  f.spacing = spacing_;
  f.margin = margin_;
  LbPaintButton(canvas, f);
}

}  // namespace orbel
