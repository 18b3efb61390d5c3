/*
 * Paints the faces of soft keys and title buttons, deriving nearly every shade as a percentage of
 * one face colour. KivPaintButton works from back to front: background, face, caption and second
 * line, glyph, marks, then the bevel on the two outer pixels the face fill leaves free. Text
 * placement depends on the font currently set on the canvas, so measuring, fitting and drawing
 * must keep their order. The canvas comes back with its pen, brush and font changed; EmbTriangle
 * alone puts back the pen and brush it found.
 */
#include "controls/soft_keys/soft_key_painting.h"

#include "controls/text_layout.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace orbel {

namespace {

// The product is formed in 64 bits so a large percent cannot overflow, then truncated and clamped:
// 200 at 130 percent gives 260 and ends as 255, 50 at 75 percent gives 37.
int ScaleChannel(int channel, int percent) {
  const std::int64_t v = static_cast<std::int64_t>(channel) * percent / 100;
  return static_cast<int>(std::clamp<std::int64_t>(v, 0, 255));
}

// Step 0 gives exactly a and step 31 exactly b; values between lose their fraction.
int Blend(int a, int b, int i) {
  return static_cast<int>(a + i * (b - a) / 31.0);
}

}  // namespace

void DrawBevel(TCanvas& canvas, int w, int h, int inset, TColor topLeft, TColor bottomRight) {
  const int r = w - 1 - inset, b = h - 1 - inset;
  const std::array<TPoint, 3> tl{{{inset, b}, {inset, inset}, {r, inset}}};
  const std::array<TPoint, 3> br{{{r, inset}, {r, b}, {inset, b}}};
  canvas.SetPen({topLeft});
  canvas.Polyline(tl);
  canvas.SetPen({bottomRight});
  canvas.Polyline(br);
}

TColor ColorProcent(TColor color, int percent) {
  const TColor c = ColorToRGB(color);
  return RGB(ScaleChannel(RedOf(c), percent), ScaleChannel(GreenOf(c), percent),
             ScaleChannel(BlueOf(c), percent));
}

// The outline gets one shade, then the vertical base edge is drawn over it in the opposite one
// (130 against 70 percent), which gives the embossed look. Pointing left swaps the two shades.
void EmbTriangle(TCanvas& canvas, bool pointRight, int x, int y, int size, TColor color) {
  const TPen pen = canvas.Pen();
  const TBrush brush = canvas.Brush();
  const int base = pointRight ? x - size : x + size;
  const std::array<TPoint, 3> points{{{x, y}, {base, y - size}, {base, y + size}}};
  canvas.SetPen({ColorProcent(color, pointRight ? 130 : 70)});
  canvas.SetBrush({ColorProcent(color, 108)});
  canvas.Polygon(points);
  if (pointRight) {
    canvas.SetPen({ColorProcent(color, 70)});
    canvas.Line(base, y - size, base, y + size + 1);
  } else {
    canvas.SetPen({ColorProcent(color, 130)});
    canvas.Line(base, y - size + 1, base, y + size);
  }
  canvas.SetPen(pen);
  canvas.SetBrush(brush);
}

void FillGradientBand(TCanvas& canvas, int left, int right, int top, int bottom, TColor a,
                      TColor b) {
  const int h = bottom - top;
  if (h <= 0) return;
  for (int i = 0; i < 32; ++i) {
    const int y = top + i * h / 31;
    // Integer division makes the strip starts uneven, so each strip runs one row further than h /
    // 31 and the next one paints over the excess. With h = 40 the strips for i = 3 and 4 start at
    // rows 3 and 5, and the height of 2 leaves no gap. The minimum keeps the last strips inside
    // the band.
    const int y2 = std::min(y + h / 31 + 1, bottom);
    if (y2 <= y) continue;
    canvas.SetBrush({RGB(Blend(RedOf(a), RedOf(b), i), Blend(GreenOf(a), GreenOf(b), i),
                         Blend(BlueOf(a), BlueOf(b), i))});
    canvas.FillRect({left, y, right, y2});
  }
}

const TKeyMarkPictures& KeyMarkPictures() {
  // Immutable after the first call: the decoded forms of four embedded resources.
  static const TKeyMarkPictures pictures{
      TPicture::FromResource("MARKDARK"), TPicture::FromResource("MARKBRIGHT"),
      TPicture::FromResource("BULLETDARK"), TPicture::FromResource("BULLETBRIGHT")};
  return pictures;
}

TFont FitKeyFont(TCanvas& canvas, const TFont& font, std::string_view text, int width) {
  TFont fitted = font;
  canvas.SetFont(fitted);
  while (fitted.size > kLeastKeyFontSize && canvas.TextWidth(text) > width) {
    --fitted.size;
    canvas.SetFont(fitted);
  }
  return fitted;
}

TRect KivPaintButton(TCanvas& canvas, const TKivFace& f) {
  const int W = f.width, H = f.height;
  const int d = f.down ? 1 : 0;
  const TColor c = ColorToRGB(f.color);
  const auto CP = [c](int p) { return ColorProcent(c, p); };

  // Uses the brush the caller left on the canvas, so it must run before the first SetBrush here.
  canvas.FillRect({0, 0, W, H});

  if (f.style == bsModern) {
    FillGradientBand(canvas, 2, W - 2, d + 1, H / 3 + d, CP(111), CP(90));
    FillGradientBand(canvas, 2, W - 2, H / 3 + d, H - 2 + d, CP(90), CP(111));
  } else {
    canvas.SetBrush({c});
    canvas.FillRect({2, 2, W - 2, H - 2});
  }

  // The mean channel value picks dark or bright text and marks: 0x787F82 has a mean of 125, so it
  // counts as dark and gets white text.
  const bool light = (RedOf(c) + GreenOf(c) + BlueOf(c)) / 3 > 150;
  TFont font = f.font;
  font.color = f.enabled ? (light ? clBlack : clWhite) : (light ? clGray : clSilver);
  canvas.SetFont(font);

  // With margin and spacing 2 the indent is 14, which clears a link or back mark reaching 11
  // pixels in from the edge. Without marks or word wrap it drops to 10, so a key 100 wide has 80
  // pixels for its caption instead of 72.
  int indent = 2 + f.margin + 8 + f.spacing;
  if (!f.checked && !f.radioItem && !f.linkMark && !f.backMark && !f.wordWrap) indent -= 4;
  const int tw = std::max(0, W - 2 * indent);

  // A caption wider than the key is drawn in a smaller font; only what even the least size
  // cannot hold is cut.
  std::string caption = f.caption;
  const TFont captionFont = f.wordWrap ? font : FitKeyFont(canvas, font, caption, tw);
  // Above the least size the fitted caption fits.
  if (!f.wordWrap && captionFont.size <= kLeastKeyFontSize)
    while (!caption.empty() && canvas.TextWidth(caption) > tw) DropLastCharacter(caption);

  TTextFormat wrapped;
  wrapped.align = THorzAlign::Center;
  wrapped.wordBreak = true;
  wrapped.noPrefix = true;
  const int h1 = canvas.MeasureText(caption, tw, wrapped).y;

  TRect result;
  TRect captionRect;
  if (!f.subCaption.empty()) {
    // The box is as high as a line of the key's font, whatever size its text fits in.
    canvas.SetFont(font);
    const int h2 = canvas.LineHeight() + 2;
    std::string sub = f.subCaption;
    if (FitKeyFont(canvas, font, sub, tw).size <= kLeastKeyFontSize)
      while (!sub.empty() && canvas.TextWidth(sub) > tw) DropLastCharacter(sub);
    // Centres caption, a one-pixel gap and box as one block. With H = 60, h1 = 14 and h2 = 16 the
    // caption starts at 14 and the box at 29.
    const int top = (H - h1 - 1 - h2) / 2 + d;
    captionRect = {indent + d, top, indent + d + tw, top + h1};
    result = {indent + d, captionRect.bottom + 1, indent + d + tw, captionRect.bottom + 1 + h2};
    canvas.SetPen({CP(75)});
    canvas.SetBrush({CP(110)});
    canvas.Rectangle(result);
    canvas.SetPen({CP(130)});
    const std::array<TPoint, 3> sunken{{{result.left, result.bottom - 1},
                                        {result.right - 1, result.bottom - 1},
                                        {result.right - 1, result.top}}};
    canvas.Polyline(sunken);
    canvas.DrawText(result.Offset(1, 1), sub, wrapped);
    // Fitting the second line left its own font on the canvas; the caption must be drawn in the
    // font it was measured with.
    canvas.SetFont(captionFont);
  } else {
    const int top = (H - h1 - 1) / 2 + d;
    captionRect = {indent + d, top, indent + d + tw, top + h1};
  }
  canvas.DrawText(captionRect.Offset(1, 0), caption, wrapped);

  if (f.numGlyphs == 1 && !f.glyph.Empty())
    canvas.DrawPicture((W - f.glyph.Width()) / 2 + d, (H - f.glyph.Height()) / 2 + d, f.glyph);

  if (f.checked) {
    const TKeyMarkPictures& marks = KeyMarkPictures();
    const TPicture& mark = f.radioItem ? (light ? marks.bulletDark : marks.bulletBright)
                                       : (light ? marks.markDark : marks.markBright);
    canvas.DrawPicture(2 + f.margin + d, (H - mark.Height()) / 2 + d, mark);
  }

  if (f.linkMark) EmbTriangle(canvas, true, W - f.margin - 3 + d, H / 2 + d, 6, c);
  if (f.backMark) EmbTriangle(canvas, false, f.margin + 3 + d, H / 2 + d, 6, c);

  // A pressed key swaps the light and dark percentages, so its bevel looks sunken.
  const auto L = [&](int up, int down) { return CP(f.down ? down : up); };
  switch (f.style) {
    case bsNormal:
      DrawBevel(canvas, W, H, 0, L(150, 30), L(30, 150));
      DrawBevel(canvas, W, H, 1, L(110, 75), L(75, 110));
      break;
    case bsEncarta:
      DrawBevel(canvas, W, H, 0, L(100, 30), L(30, 100));
      DrawBevel(canvas, W, H, 1, L(150, 80), L(80, 150));
      break;
    case bsModern:
      DrawBevel(canvas, W, H, 1, L(125, 70), L(70, 125));
      canvas.SetPen({CP(40)});
      // The clear brush keeps the rounded outline from filling over the finished face.
      canvas.SetBrush({clNone, TBrushStyle::Clear});
      canvas.RoundRect({0, 0, W, H}, 6, 6);
      break;
  }
  return result;
}

}  // namespace orbel
