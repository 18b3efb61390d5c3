#pragma once
// Painting of the flat coloured button (LbPaintButton) and its colour presets
// (GetPreDefinedColors).
#include "controls/canvas.h"

#include <string>

namespace orbel {

// A fixed underlying type: a stored or remote code outside the list stays a value the
// preset lookup refuses, not undefined behaviour.
enum TLbColorStyle : int {
  lcsCustom,
  lcsAlpha,
  lcsAlphaFlat1,
  lcsAlphaFlat2,
  lcsGold,
  lcsChrome,
  lcsBlue,
  lcsRed,
  lcsUltraFlat1,
  lcsUltraFlat2,
  lcsAqua,
};

// The same members as the soft keys' styles, in the same order.
enum class TLbButtonStyle { bsNormal, bsEncarta, bsModern };
enum class TLbButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum class TLbAlignment { Left, Right, Center };

struct TLbColors {
  TColor face = clBtnFace;
  TColor light = clWhite;
  TColor shadow = clBlack;
  TColor whenDown = clNone;
  TColor hotTrack = clNone;
  bool flat = false;
  bool modern = false;
};

// Fills the colours of a preset; lcsCustom and values outside the presets change nothing and
// return false.
bool GetPreDefinedColors(TLbColorStyle preset, TLbColors& colors);

// The arguments of LbPaintButton after the canvas, in their order.
struct TLbFace {
  int width = 0;
  int height = 0;
  int numGlyphs = 0;
  TPicture glyph;  // up to four pictures side by side: normal, disabled, down, hot
  bool down = false;
  bool hot = false;
  bool skipFace = false;
  bool enabled = true;
  bool flat = false;
  bool wordWrap = false;
  bool popupArrow = false;
  TLbButtonStyle style = TLbButtonStyle::bsNormal;
  TColor faceColor = clBtnFace;
  TColor colorWhenDown = clNone;
  TColor hotTrackColor = clNone;
  TColor lightColor = clWhite;
  TColor shadowColor = clBlack;
  TFont font;
  TLbButtonLayout layout = TLbButtonLayout::blGlyphLeft;
  std::string caption;
  TLbAlignment alignment = TLbAlignment::Center;
  int spacing = 1;
  int margin = 2;
};

// Paints the button into (0, 0, width, height) of the canvas, whose brush is the background.
void LbPaintButton(TCanvas& canvas, const TLbFace& face);

// Picture `index` (0 based, `width` wide) of a glyph strip as a width x height picture: the
// strip's top-left corner with the strip drawn over it shifted left by index x width, so an
// index past the strip shows the first picture's pixels.
TPicture GlyphPicture(const TPicture& glyph, int index, int width, int height);

// The popup arrow, loaded once from the resources.
const TPicture& PopupArrowPicture();

}  // namespace orbel
