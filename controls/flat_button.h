#pragma once
// The flat coloured button (TLbSpeedButton): a windowless push button with a glyph, an
// optional caption, free colours for face, highlight, shadow, pressed and hot states, three
// face styles, four glyph layouts, group behaviour and an optional popup menu. The in-place
// value editor uses one as its spin button.
#include "controls/control.h"
#include "controls/flat_button_painting.h"

#include <functional>
#include <string>

namespace orbel {

class TLbSpeedButton : public TControl {
public:
  TLbSpeedButton();

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  TLbAlignment Alignment() const { return alignment_; }
  void SetAlignment(TLbAlignment v);
  TLbButtonLayout Layout() const { return layout_; }
  void SetLayout(TLbButtonLayout v);
  TLbButtonStyle Style() const { return style_; }
  // On a display of 8 bits per pixel or fewer every style is stored as bsNormal.
  void SetStyle(TLbButtonStyle v);
  // Writing applies a preset; reading always gives lcsCustom.
  TLbColorStyle ColorStyle() const { return lcsCustom; }
  void SetColorStyle(TLbColorStyle v);
  TColor LightColor() const { return lightColor_; }
  void SetLightColor(TColor v);
  TColor ShadowColor() const { return shadowColor_; }
  void SetShadowColor(TColor v);
  TColor ColorWhenDown() const { return colorWhenDown_; }
  void SetColorWhenDown(TColor v);
  TColor HotTrackColor() const { return hotTrackColor_; }
  void SetHotTrackColor(TColor v) { hotTrackColor_ = v; }  // no repaint
  bool Down() const { return down_; }
  void SetDown(bool v);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v);
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool v);
  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  const TPicture& Glyph() const { return glyph_; }
  // An empty picture also sets NumGlyphs to 0.
  void SetGlyph(const TPicture& v);
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int v);
  int Spacing() const { return spacing_; }
  void SetSpacing(int v);
  int Margin() const { return margin_; }
  void SetMargin(int v);
  // The popup menu, shown at a point in button coordinates; none when empty.
  std::function<void(TPoint)> PopupMenu;

  // The display's bits per pixel, asked by SetStyle (32 unless the widget installs a query).
  std::function<int()> ScreenDepth;

  bool CursorOnButton() const { return cursorOnButton_; }

  void Paint(TCanvas& canvas);

  void Click() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DoMouseEnter() override;
  void DoMouseLeave() override;
  // The dialog character of an accelerator ("&x" in the caption, letters ignoring case);
  // true when the button took it. `parentShowing` is whether the parent is on screen.
  bool DoDialogChar(char ch, bool parentShowing);

  // Asked for a later repaint instead of an immediate one (Transparent buttons on mouse-over);
  // the widget decides when. Without a peer both are the same.
  TNotifyEvent OnRepaintLater;

private:
  void MouseOverChanged(bool over);

  std::string caption_;
  TLbAlignment alignment_ = TLbAlignment::Center;
  TLbButtonLayout layout_ = TLbButtonLayout::blGlyphLeft;
  TLbButtonStyle style_ = TLbButtonStyle::bsNormal;
  TColor lightColor_ = clWhite;
  TColor shadowColor_ = clBlack;
  TColor colorWhenDown_ = clNone;
  TColor hotTrackColor_ = clNone;
  bool down_ = false;
  int groupIndex_ = 0;
  bool allowAllUp_ = false;
  bool flat_ = false;
  bool transparent_ = false;
  bool wordWrap_ = false;
  TPicture glyph_;
  int numGlyphs_ = 0;
  int spacing_ = 1;
  int margin_ = 2;
  bool cursorOnButton_ = false;
};

}  // namespace orbel
