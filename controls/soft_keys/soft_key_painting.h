#pragma once
// Painting of soft-key and title-button faces: KivPaintButton paints one whole face (face and
// bevel of three styles, caption, boxed second line, glyph, check mark or radio bullet, link
// or back mark); ColorProcent derives every shade from the key colour; EmbTriangle draws the
// embossed link and back marks.
#include "controls/canvas.h"

#include <string>
#include <string_view>

namespace orbel {

enum TKivButtonStyle { bsNormal, bsEncarta, bsModern };
enum TBreakType { btNone, btTop, btBottom, btBoth };

// Each of red, green and blue (system colours resolved) times percent, div 100, clamped to
// 0 ... 255.
TColor ColorProcent(TColor color, int percent);

// A triangle with its tip at (x, y) and its vertical base size pixels to the left (pointing
// right) or right (pointing left), outlined and filled in shades of colour; pen and brush are
// kept.
void EmbTriangle(TCanvas& canvas, bool pointRight, int x, int y, int size, TColor color);

// The arguments of KivPaintButton after the canvas, in their order.
struct TKivFace {
  int width = 0;
  int height = 0;
  int numGlyphs = 0;  // only 1 draws the glyph
  TPicture glyph;
  bool down = false;
  bool enabled = true;
  bool wordWrap = false;
  bool linkMark = false;
  bool backMark = false;
  TKivButtonStyle style = bsNormal;
  TColor color = clBtnFace;
  TFont font;
  std::string caption;
  std::string subCaption;
  int margin = 2;
  int spacing = 2;
  bool checked = false;
  bool radioItem = false;
};

// The least size (points) a key's caption or second line shrinks to before it is cut.
inline constexpr int kLeastKeyFontSize = 6;

// The font in which one line of `text` fits `width` on the canvas: `font` itself when it fits,
// else the largest size below it, down to kLeastKeyFontSize, that fits (the least size when
// none does). The canvas is left with the returned font set.
TFont FitKeyFont(TCanvas& canvas, const TFont& font, std::string_view text, int width);

// Paints the face into (0, 0, width, height) of the canvas, whose brush is the background,
// and returns the second line's box (all zero when there is none).
TRect KivPaintButton(TCanvas& canvas, const TKivFace& face);

// A vertical gradient of 32 strips from colour a to b over rows top ... bottom - 1 and
// columns left ... right - 1, without outline.
void FillGradientBand(TCanvas& canvas, int left, int right, int top, int bottom, TColor a,
                      TColor b);

// The two halves of a bevel `inset` pixels inside (0, 0, w, h): the top-left polyline
// (inset, h - 1 - inset) -> (inset, inset) -> (w - 1 - inset, inset) with one pen, then on to
// the bottom-left corner along the right and bottom edges with the other.
void DrawBevel(TCanvas& canvas, int w, int h, int inset, TColor topLeft, TColor bottomRight);

// The pictures of the check marks and radio bullets, loaded once from the resources.
struct TKeyMarkPictures {
  TPicture markDark, markBright, bulletDark, bulletBright;
};
const TKeyMarkPictures& KeyMarkPictures();

}  // namespace orbel
