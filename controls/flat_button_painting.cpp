/*
 * Draws a button from a TLbFace alone, keeping no state of its own apart from the cached arrow
 * picture. LbPaintButton works from back to front: face, edge, caption, glyph, popup arrow. Before
 * the last three it picks the glyph's picture for the current state and computes both positions
 * from the layout, cutting the caption where needed. GetPreDefinedColors serves the button's
 * colour presets and is independent of the painting.
 */
#include "controls/flat_button_painting.h"

#include "controls/soft_keys/soft_key_painting.h"
#include "controls/text_layout.h"

#include <algorithm>
#include <array>
#include <vector>

namespace orbel {

namespace {

struct Preset {
  TLbColorStyle style;
  TLbColors colors;
};

// Entries are positional and must follow the member order of TLbColors. The array size is fixed,
// so a new preset needs it raised.
const std::array<Preset, 10> kPresets{{
    {lcsAlpha, {RGB(184, 180, 170), RGB(237, 233, 220), RGB(86, 84, 80), clNone, RGB(216, 212, 200), false, true}},
    {lcsAlphaFlat1, {RGB(184, 180, 170), RGB(255, 255, 255), RGB(86, 84, 80), clNone, RGB(216, 212, 200), true, false}},
    {lcsAlphaFlat2, {RGB(184, 180, 170), RGB(184, 180, 170), RGB(184, 180, 170), RGB(237, 233, 220), RGB(237, 233, 220), true, false}},
    {lcsGold, {RGB(192, 192, 0), RGB(255, 255, 0), RGB(128, 128, 0), clNone, RGB(223, 223, 0), false, true}},
    {lcsChrome, {RGB(192, 192, 192), RGB(255, 255, 255), RGB(128, 128, 128), clNone, clNone, false, true}},
    {lcsBlue, {RGB(0, 128, 255), RGB(0, 255, 255), RGB(0, 0, 255), clNone, clNone, false, true}},
    {lcsRed, {RGB(255, 0, 0), RGB(255, 192, 192), RGB(192, 0, 0), clNone, clNone, false, true}},
    {lcsUltraFlat1, {clBtnFace, RGB(132, 146, 181), RGB(132, 146, 181), RGB(132, 146, 181), RGB(214, 211, 222), true, false}},
    {lcsUltraFlat2, {clBtnFace, RGB(0, 0, 0), RGB(0, 0, 0), RGB(188, 218, 36), RGB(228, 246, 140), true, false}},
    {lcsAqua, {RGB(148, 206, 236), RGB(212, 230, 252), RGB(0, 0, 0), clNone, clNone, false, true}},
}};

}  // namespace

bool GetPreDefinedColors(TLbColorStyle preset, TLbColors& colors) {
  for (const Preset& p : kPresets)
    if (p.style == preset) {
      colors = p.colors;
      return true;
    }
  return false;
}

TPicture GlyphPicture(const TPicture& glyph, int index, int width, int height) {
  if (glyph.Empty() || width <= 0 || height <= 0) return {};
  std::vector<TColor> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height);
  const int offset = index * width;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Where the requested picture lies outside the strip, the first one is used: for a single
      // picture 16 wide, index 1 gives offset 16, so each pixel comes from the unshifted place.
      const bool shifted = x + offset < glyph.Width() && y < glyph.Height();
      pixels.push_back(shifted ? glyph.Pixel(x + offset, y) : glyph.Pixel(x, y));
    }
  return TPicture(width, height, std::move(pixels), std::string(glyph.Name()));
}

const TPicture& PopupArrowPicture() {
  // Immutable after the first call: the decoded form of an embedded resource.
  static const TPicture arrow = TPicture::FromResource("LBARROW");
  return arrow;
}

void LbPaintButton(TCanvas& canvas, const TLbFace& f) {
  const int W = f.width, H = f.height;
  const bool down = f.down && f.enabled;
  // d shifts the content by one pixel to show the press; bsEncarta uses bold text for that
  // instead.
  const int d = down && f.style != TLbButtonStyle::bsEncarta ? 1 : 0;

  // This uses the brush the canvas arrives with; under skipFace it is the only fill of the face.
  canvas.FillRect({0, 0, W, H});

  TColor face = ColorToRGB(f.faceColor);
  // clNone means no special colour. The pressed colour is applied last and so wins over the hot
  // one.
  if (f.hot && f.hotTrackColor != clNone) face = ColorToRGB(f.hotTrackColor);
  if (down && f.colorWhenDown != clNone) face = ColorToRGB(f.colorWhenDown);
  const TColor light = ColorToRGB(f.lightColor);
  const TColor shadow = ColorToRGB(f.shadowColor);

  if (!f.skipFace) {
    if (f.style == TLbButtonStyle::bsModern) {
      FillGradientBand(canvas, 2, W - 2, 2, H / 4 + d + 1, light, face);
      // With H = 23 this band starts at 5, one before the end given for the band above, and a
      // press moves both down by one.
      FillGradientBand(canvas, 2, W - 2, H / 4 + d, H - 1, face, light);
    } else {
      canvas.SetBrush({face});
      canvas.FillRect({0, 0, W, H});
    }
  }

  if (f.style == TLbButtonStyle::bsModern) {
    const TColor mid = RGB((RedOf(shadow) + RedOf(face)) / 2, (GreenOf(shadow) + GreenOf(face)) / 2,
                           (BlueOf(shadow) + BlueOf(face)) / 2);
    DrawBevel(canvas, W, H, 1, down ? mid : light, down ? light : mid);
    canvas.SetPen({shadow});
    canvas.SetBrush({clNone, TBrushStyle::Clear});
    canvas.RoundRect({0, 0, W, H}, 6, 6);
  } else if (!f.flat || f.hot || down) {
    DrawBevel(canvas, W, H, 0, down ? shadow : light, down ? light : shadow);
  }

  TFont font = f.font;
  if (down && f.style == TLbButtonStyle::bsEncarta) font.bold = true;
  if (!f.enabled) font.color = clGray;
  canvas.SetFont(font);
  TTextFormat format;
  format.wordBreak = true;
  format.align = f.alignment == TLbAlignment::Left    ? THorzAlign::Left
                 : f.alignment == TLbAlignment::Right ? THorzAlign::Right
                                                      : THorzAlign::Center;

  const int n = f.numGlyphs;
  // With no pictures gw is 0, so the side layouts reserve no room and no glyph is drawn.
  const int gw = n > 0 ? f.glyph.Width() / n : 0;
  const int gh = f.glyph.Height();
  int picture = 0;
  // The disabled picture is chosen without checking n, because GlyphPicture falls back to the
  // first one when the strip is too short.
  if (!f.enabled)
    picture = 1;
  else if (down && n > 2)
    picture = 2;
  else if (f.hot && n > 3)
    picture = 3;

  const int S = f.spacing, M = f.margin;
  std::string caption = f.caption;
  const auto cutToFit = [&](int tw) {
    if (f.wordWrap) return;
    // The width is measured without the accelerator marks, and the loop ends at the latest with an
    // empty caption.
    while (!caption.empty() && canvas.TextWidth(StripPrefix(caption, format)) > tw)
      DropLastCharacter(caption);
  };
  int tw = 0, tx = 0, ty = 0, gx = 0, gy = 0, th = 0;
  const auto textWidth = [&] { return canvas.TextWidth(StripPrefix(caption, format)); };
  switch (f.layout) {
    case TLbButtonLayout::blGlyphLeft: {
      tw = std::max(0, W - 2 * M - (gw > 0 ? S + gw : 0));
      cutToFit(tw);
      th = canvas.MeasureText(caption, tw, format).y;
      ty = (H - th) / 2 + d;
      tx = M + d + (gw > 0 ? S + gw : 0);
      gy = (H - gh) / 2 + d;
      const int textW = textWidth();
      if (f.wordWrap || f.alignment == TLbAlignment::Left)
        gx = M + d;
      else if (f.alignment == TLbAlignment::Right)
        gx = W - gw - textW - S - M + d;
      else
        gx = (W - textW - S - gw) / 2 + d;
      break;
    }
    case TLbButtonLayout::blGlyphRight: {
      // This layout uses fixed gaps of 4 pixels instead of spacing and margin.
      tw = std::max(0, W - 8 - (gw > 0 ? gw + 4 : 0));
      cutToFit(tw);
      th = canvas.MeasureText(caption, tw, format).y;
      ty = (H - th) / 2 + d;
      tx = d + 4;
      gy = (H - gh) / 2 + d;
      const int textW = textWidth();
      if (f.wordWrap || f.alignment == TLbAlignment::Right)
        gx = W - gw - 4 + d;
      else if (f.alignment == TLbAlignment::Left)
        gx = textW + d + 8;
      else
        gx = (textW + W - gw) / 2 + d + 4;
      break;
    }
    case TLbButtonLayout::blGlyphTop:
    case TLbButtonLayout::blGlyphBottom: {
      // Below 8 pixels of width the bottom layout's text width would be negative; it draws
      // no text then.
      tw = std::max(0, W - 8);
      th = canvas.MeasureText(caption, tw, format).y;
      // With H = 50, gh = 16, th = 13 and d = 0, tot is 33 and the pair starts at 8: glyph at 8
      // and text at 24, or text at 8 and glyph at 21.
      const int tot = th + (gh > 0 ? gh + 4 : 0);
      tx = d + 4;
      if (f.layout == TLbButtonLayout::blGlyphTop) {
        ty = (H - tot) / 2 + gh + d;
        gy = (H - tot) / 2 + d;
      } else {
        ty = (H - tot) / 2 + d;
        gy = (H - tot) / 2 + th + d;
      }
      gx = f.alignment == TLbAlignment::Left    ? d + 4
           : f.alignment == TLbAlignment::Right ? W - gw - 4 + d
                                                : (W - gw) / 2 + d;
      break;
    }
  }

  if (!caption.empty()) canvas.DrawText({tx, ty, tx + tw, ty + th}, caption, format);

  if (gw > 0 && gh > 0) canvas.DrawPicture(gx, gy, GlyphPicture(f.glyph, picture, gw, gh));

  // The arrow goes on last, at a fixed place over the content; the layouts reserve no room for it,
  // and it does not move with a press.
  if (f.popupArrow) canvas.DrawPicture(W - 11, H / 2 - 1, PopupArrowPicture());
}

}  // namespace orbel
