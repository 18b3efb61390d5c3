#pragma once
// The framed status cell (TBorder): a panel with a shaded frame, raised or sunken, that can
// switch to warning colours. The main window's status cells, the channel windows' frames and
// footer tags and the table editors' frames are all of this kind.
#include "controls/control.h"

namespace orbel {

enum class TBorderDirection { bdUp = 0, bdDown = 1 };

// The colour's red, green and blue each raised (Lighter) or lowered (Darker) by `amount`,
// limited to 0..255; system colours are resolved first.
TColor Lighter(TColor color, int amount);
TColor Darker(TColor color, int amount);

// The warning background most status cells use.
inline constexpr TColor kStatusWarningColor = 0x686FB0;

class TBorder : public TControl {
public:
  TBorder();

  TColor WarningColor() const { return warningColor_; }
  void SetWarningColor(TColor c) { Store(warningColor_, c); }
  TColor WarningFontColor() const { return warningFontColor_; }
  void SetWarningFontColor(TColor c) { Store(warningFontColor_, c); }
  TColor FontColor() const { return fontColor_; }
  void SetFontColor(TColor c) { Store(fontColor_, c); }
  // Frame depth: BorderWidthNew + 1 lines per side; 0 or less draws no frame.
  int BorderWidthNew() const { return borderWidthNew_; }
  void SetBorderwidthNew(int width) { Store(borderWidthNew_, width); }
  // A black one-pixel outline around everything.
  bool ShowFrame() const { return showFrame_; }
  void SetShowFrame(bool on) { Store(showFrame_, on); }
  bool Warning() const { return warning_; }
  // A change also gives the font the warning or the plain font colour.
  void SetWarning(bool on);
  int BorderLight() const { return borderLight_; }
  void SetBorderLight(int step) { Store(borderLight_, step); }
  int BorderDark() const { return borderDark_; }
  void SetBorderDark(int step) { Store(borderDark_, step); }
  TBorderDirection BorderDirection() const { return direction_; }
  void SetBorderDirection(TBorderDirection d) { Store(direction_, d); }
  // The margin between the panel's edge and the children aligned inside it.
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int margin) { Store(borderWidth_, margin); }
  // The rectangle left to the children aligned to the client area.
  TRect ClientArea() const;

  // Background, frame lines and outline in (0, 0, Width, Height); no caption.
  void Paint(TCanvas& canvas) const;
  // The same for a panel whose children cover `inside` (its own coordinates) whole: the
  // background goes only where neither they nor the frame lines paint, so that a repaint
  // writes each pixel once.
  void Paint(TCanvas& canvas, const TRect& inside) const;

private:
  TColor warningColor_ = clBtnFace;
  TColor warningFontColor_ = clWhite;
  TColor fontColor_ = clWindowText;
  int borderWidthNew_ = 1;
  bool showFrame_ = false;
  bool warning_ = false;
  int borderLight_ = 25;
  int borderDark_ = 50;
  TBorderDirection direction_ = TBorderDirection::bdUp;
  int borderWidth_ = 2;
};

}  // namespace orbel
