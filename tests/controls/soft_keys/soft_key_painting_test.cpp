// Key faces on the recording canvas: settings in, drawn operations out. The recording canvas
// measures an 8-point character as 7 pixels and a line as 13.
#include "controls/soft_keys/soft_key_painting.h"

#include "controls/recording_canvas.h"
#include "controls/soft_keys/soft_key.h"
#include "support/controls/canvas_printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbel {
namespace {

// The three channels differ, so a swapped or unscaled one shows up in a comparison. At 130 percent
// red clamps from 260 to 255, but green and blue become 130 and 65, so shades above 100 percent
// stay distinct.
constexpr TColor kKey = RGB(200, 100, 50);

// Returns a fresh face by value, so a test can change the fields it studies without touching
// another case. At 8 points "Start" takes 5 x 7 = 35 pixels, well inside the 80 pixels of text
// width on the default 100-pixel key.
TKivFace Face(int w = 100, int h = 40) {
  TKivFace f;
  f.width = w;
  f.height = h;
  f.color = kKey;
  f.caption = "Start";
  return f;
}

// Keeps the canvas together with the rectangle that the painter returned, so both can be checked
// after painting. Caption() takes the last text operation and therefore needs at least one; an
// empty caption still records one.
struct Painted {
  TRecordingCanvas canvas;
  TRect result;
  std::vector<TCanvasOp> Of(TCanvasOpKind k) const { return canvas.OpsOf(k); }
  // The caption's text operation (the last one drawn).
  TCanvasOp Caption() const { return Of(TCanvasOpKind::Text).back(); }
};

// The brush is set before painting because the background is filled with whatever brush the canvas
// already holds. Its odd colour tells that fill apart from the shades derived from the key colour.
Painted Paint(const TKivFace& f) {
  Painted p;
  p.canvas.SetBrush({RGB(1, 2, 3)});
  p.result = KivPaintButton(p.canvas, f);
  return p;
}

TEST(ColorProcentTest, ScalesEachChannelAndClamps) {
  // 255 x 111 / 100 is 283, which must clamp to 255 instead of spilling into the next channel.
  EXPECT_EQ(ColorProcent(clWhite, 111), clWhite);
  EXPECT_EQ(ColorProcent(RGB(200, 100, 50), 90), RGB(180, 90, 45));
  EXPECT_EQ(ColorProcent(RGB(200, 100, 50), 0), clBlack);
  EXPECT_EQ(ColorProcent(RGB(200, 100, 50), -5), clBlack);
  // Fractions are cut off, not rounded: 216 x 60 / 100 = 129.6 gives 129, and 212 gives 127 from
  // 127.2.
  EXPECT_EQ(ColorProcent(RGB(216, 212, 200), 60), RGB(129, 127, 120));
  EXPECT_EQ(ColorProcent(clBtnFace, 50), RGB(120, 120, 120)) << "system colours resolve first";
  EXPECT_EQ(ColorProcent(RGB(1, 1, 1), 2000000000), clWhite) << "no overflow";
}

// Greys one step apart pin the boundary: 151 counts as light and gets dark text, 150 counts as
// dark and gets light text. Disabling the key softens black to grey and white to silver but leaves
// the boundary where it is.
TEST(KivPaintButtonTest, TextColourFollowsTheLightDarkThresholdAndEnabledState) {
  struct Case {
    TColor key;
    bool enabled;
    TColor text;
  };
  const Case cases[] = {
      {RGB(151, 151, 151), true, clBlack},   {RGB(150, 150, 150), true, clWhite},
      {RGB(151, 151, 151), false, clGray},   {RGB(150, 150, 150), false, clSilver},
  };
  for (const Case& c : cases) {
    TKivFace f = Face();
    f.color = c.key;
    f.enabled = c.enabled;
    EXPECT_EQ(Paint(f).Caption().font.color, c.text) << std::hex << c.key << " " << c.enabled;
  }
}

TEST(KivPaintButtonTest, CaptionPlacementIndentCutAndWrap) {
  struct Case {
    const char* what;
    TKivFace face;
    TRect rect;              // where the caption is drawn
    std::string text;        // the text passed
    std::vector<std::string> lines;
    int size = 8;            // the font it is drawn in
  };
  TKivFace plain = Face();
  TKivFace checked = Face();
  checked.checked = true;
  TKivFace linked = Face();
  linked.linkMark = true;
  TKivFace shrunk = Face(80);
  shrunk.caption = "Frequency";
  TKivFace cut = Face(60);
  cut.caption = "Frequency";
  // "Start" alone needs 35 pixels and the wrapped width is 32, yet the font stays at 8 points and
  // no letter is lost. Wrapping replaces the shrinking and cutting that the two faces above go
  // through.
  TKivFace wrap = Face(60);
  wrap.caption = "Start Stop";
  wrap.wordWrap = true;
  // A pressed key moves its caption one pixel right and one down, from {11, 13, 91, 26} to {12,
  // 14, 92, 27}, without changing its size.
  TKivFace down = Face();
  down.down = true;
  // The indents take 20 pixels of a 10-pixel key, so the width would be -10. It has to end as
  // zero, with left and right both at 11, and the zero height gives top = (40 - 0 - 1) / 2 = 19.
  TKivFace tiny = Face(10);
  const Case cases[] = {
      // I = 2 + M + 8 + S - 4 = 10, TW = 80, top = (40 - 13 - 1) / 2 = 13, drawn 1 px right.
      {"no marks", plain, {11, 13, 91, 26}, "Start", {"Start"}},
      {"checked", checked, {15, 13, 87, 26}, "Start", {"Start"}},
      {"link mark", linked, {15, 13, 87, 26}, "Start", {"Start"}},
      // TW = 60: nine characters of 7 pixels do not fit, of 5 pixels at 7 points they do;
      // a 7-point line is 11 pixels high, top = (40 - 11 - 1) / 2 = 14.
      {"shrunk to fit", shrunk, {11, 14, 71, 25}, "Frequency", {"Frequency"}, 7},
      // TW = 40 holds eight characters of 5 pixels at the least size, 6 points (lines of 10).
      {"cut at the least size", cut, {11, 14, 51, 24}, "Frequenc", {"Frequenc"}, kLeastKeyFontSize},
      // I = 14, TW = 32: two lines, never cut; top = (40 - 26 - 1) / 2 = 6.
      {"word wrap", wrap, {15, 6, 47, 32}, "Start Stop", {"Start", "Stop"}},
      {"pressed", down, {12, 14, 92, 27}, "Start", {"Start"}},
      // Empty: no height; shrunk to the least size before it was cut.
      {"narrower than the indents", tiny, {11, 19, 11, 19}, "", {""}, kLeastKeyFontSize},
  };
  for (const Case& c : cases) {
    const Painted p = Paint(c.face);
    const TCanvasOp text = p.Caption();
    EXPECT_EQ(text.rect, c.rect) << c.what;
    EXPECT_EQ(text.text, c.text) << c.what;
    EXPECT_EQ(text.lines, c.lines) << c.what;
    EXPECT_EQ(text.font.size, c.size) << c.what;
    // Word breaking is set even for one-line captions, so a caption has to be fitted to its width
    // before it is drawn, or it would break into lines. With noPrefix an ampersand is drawn as it
    // stands.
    EXPECT_TRUE(text.format.noPrefix && text.format.wordBreak) << c.what;
    EXPECT_EQ(text.format.align, THorzAlign::Center) << c.what;
    EXPECT_EQ(p.result, TRect{}) << c.what << ": no second line, empty result";
  }
}

// The returned box spans the text width, 10 to 90, and is 15 pixels high: a 13-pixel line and 2
// more. It lies one pixel below the caption. Its text is offset by one pixel right and down, as
// the caption is offset to the right.
TEST(KivPaintButtonTest, SecondLineBoxIsTheResultAndLooksSunken) {
  TKivFace f = Face();
  f.subCaption = "1.5 GHz";
  Painted p = Paint(f);
  // h1 13, h2 15, top (40 - 13 - 1 - 15) / 2 = 5: caption 5 ... 18, box 19 ... 34.
  EXPECT_EQ(p.result, (TRect{10, 19, 90, 34}));
  const auto boxes = p.Of(TCanvasOpKind::Rectangle);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rect, p.result);
  EXPECT_EQ(boxes[0].pen.color, ColorProcent(kKey, 75));
  EXPECT_EQ(boxes[0].brush.color, ColorProcent(kKey, 110));
  const auto texts = p.Of(TCanvasOpKind::Text);
  ASSERT_EQ(texts.size(), 2u);
  // The second line is drawn before the caption, which is why Caption() can rely on the last text
  // operation.
  EXPECT_EQ(texts[0].text, "1.5 GHz");
  EXPECT_EQ(texts[0].rect, (TRect{11, 20, 91, 35}));
  EXPECT_EQ(texts[1].rect, (TRect{11, 5, 91, 18}));
  const auto lines = p.Of(TCanvasOpKind::Polyline);
  ASSERT_FALSE(lines.empty());
  // The light edge runs along the bottom and right of the box, on its last pixels 33 and 89, since
  // the rectangle's bottom 34 and right 90 are exclusive. Light on these two sides is what makes
  // the box look sunken.
  EXPECT_EQ(lines[0].points, (std::vector<TPoint>{{10, 33}, {89, 33}, {89, 19}}));
  EXPECT_EQ(lines[0].pen.color, ColorProcent(kKey, 130));

  // A longer second line shrinks in its box, which keeps its height; the caption keeps its font.
  struct Line {
    const char* sub;
    const char* shown;
    int size;
  };
  const Line longer[] = {
      {"123456789012345", "123456789012345", 7},                     // 105 pixels; 75 at 7 points
      {"12345678901234567890", "1234567890123456", kLeastKeyFontSize},  // 100 at 6: cut to TW 80
  };
  for (const Line& l : longer) {
    f.subCaption = l.sub;
    const Painted q = Paint(f);
    const auto drawn = q.Of(TCanvasOpKind::Text);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, l.shown);
    EXPECT_EQ(drawn[0].font.size, l.size) << l.sub;
    // The box must not change when its text shrinks, so its height follows from the font before
    // fitting. Otherwise the caption above it would move with the length of the second line.
    EXPECT_EQ(q.result, p.result) << l.sub;
    EXPECT_EQ(drawn[1].text, "Start");
    EXPECT_EQ(drawn[1].font.size, 8) << l.sub;
  }
}

// A width that is matched exactly counts as fitting: 11 x 10 = 110 passes at 13 points. The search
// goes downwards only, so a font that starts below the least size comes back unchanged, even when
// its text is too wide.
TEST(FitKeyFontTest, TheLargestSizeThatFitsDownToTheLeast) {
  struct Case {
    int size;
    const char* text;
    int width;
    int fitted;
  };
  const Case cases[] = {
      {8, "Start", 35, 8},               // 5 x 7 pixels fit as they are
      {8, "Start", 34, 7},               // one pixel short: 5 x 5 at 7 points
      {16, "Measurement", 110, 13},      // 11 x 10 at 13 points (17 pixels high)
      {8, "Start", 10, kLeastKeyFontSize},  // nothing fits: the least size
      {5, "Start", 10, 5},               // already below the least: never enlarged
      {8, "", 0, 8},                     // nothing to fit
  };
  for (const Case& c : cases) {
    TRecordingCanvas canvas;
    TFont font;
    font.size = c.size;
    font.color = kKey;
    const TFont fitted = FitKeyFont(canvas, font, c.text, c.width);
    EXPECT_EQ(fitted.size, c.fitted) << c.size << " " << c.text << " " << c.width;
    EXPECT_EQ(fitted.color, kKey) << "only the size changes";
    // Code that draws right after fitting can rely on this and need not set the font again.
    EXPECT_EQ(canvas.Font(), fitted) << "the canvas is left with the fitted font";
  }
}

// Pressing a key swaps the two pens within a ring, not the rings themselves: 150, 30 becomes 30,
// 150 and 110, 75 becomes 75, 110. The points stay the same, so the light appears to come from the
// opposite corner.
TEST(KivPaintButtonTest, BevelPensOfEachStyleSwapWhenDown) {
  struct Case {
    TKivButtonStyle style;
    bool down;
    std::vector<int> percents;  // outer top-left, outer bottom-right, inner ..., or inner only
  };
  const Case cases[] = {
      {bsNormal, false, {150, 30, 110, 75}}, {bsNormal, true, {30, 150, 75, 110}},
      {bsEncarta, false, {100, 30, 150, 80}}, {bsEncarta, true, {30, 100, 80, 150}},
      {bsModern, false, {125, 70}},           {bsModern, true, {70, 125}},
  };
  for (const Case& c : cases) {
    TKivFace f = Face();
    f.style = c.style;
    f.down = c.down;
    const Painted p = Paint(f);
    const auto lines = p.Of(TCanvasOpKind::Polyline);
    ASSERT_EQ(lines.size(), c.percents.size()) << c.style;
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].pen.color, ColorProcent(kKey, c.percents[i])) << c.style << " " << i;
    // The modern style has no outer ring, so its inner pair starts at index 0; in the other styles
    // two outer lines come first. The inner ring lies one pixel in, at 1 to 98 by 1 to 38 on a 100
    // x 40 key.
    const int inner = c.style == bsModern ? 0 : 2;
    EXPECT_EQ(lines[inner].points, (std::vector<TPoint>{{1, 38}, {1, 1}, {98, 1}}));
    EXPECT_EQ(lines[inner + 1].points, (std::vector<TPoint>{{98, 1}, {98, 38}, {1, 38}}));
    if (c.style != bsModern) {
      EXPECT_EQ(lines[0].points, (std::vector<TPoint>{{0, 39}, {0, 0}, {99, 0}}));
    }
    // The modern style has a rounded outline in place of the outer ring. Its brush must be clear,
    // or the outline would paint over the gradient inside it.
    const auto round = p.Of(TCanvasOpKind::RoundRect);
    ASSERT_EQ(round.size(), c.style == bsModern ? 1u : 0u);
    if (!round.empty()) {
      EXPECT_EQ(round[0].rect, (TRect{0, 0, 100, 40}));
      EXPECT_EQ(round[0].ellipse, (TPoint{6, 6}));
      EXPECT_EQ(round[0].pen.color, ColorProcent(kKey, 40));
      EXPECT_EQ(round[0].brush.style, TBrushStyle::Clear);
    }
  }
}

// The flat face is inset by 2 pixels on each side, which leaves room for both bevel rings. In the
// modern style strips replace this single fill, and pressing the key shifts them down by one row.
TEST(KivPaintButtonTest, BackgroundFaceAndModernGradientShiftWhenDown) {
  TKivFace f = Face();
  Painted normal = Paint(f);
  const auto fills = normal.Of(TCanvasOpKind::FillRect);
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].rect, (TRect{0, 0, 100, 40}));
  EXPECT_EQ(fills[0].brush.color, RGB(1, 2, 3)) << "the preset brush";
  EXPECT_EQ(fills[1].rect, (TRect{2, 2, 98, 38}));
  EXPECT_EQ(fills[1].brush.color, kKey);

  f.style = bsModern;
  // Here d serves both as the pressed state and as the expected shift in pixels.
  for (int d = 0; d <= 1; ++d) {
    f.down = d == 1;
    const auto strips = Paint(f).Of(TCanvasOpKind::FillRect);
    // Background, then 32 strips over rows d + 1 ... 13 + d (h 12: strips of 1 row), then 32
    // over 13 + d ... 38 + d (h 25).
    ASSERT_GE(strips.size(), 3u);
    EXPECT_EQ(strips[1].rect, (TRect{2, 1 + d, 98, 2 + d}));
    EXPECT_EQ(strips[1].brush.color, ColorProcent(kKey, 111));
    // The last strip starts at the band's end and is cut away; the one before ends there.
    EXPECT_EQ(strips.back().rect.bottom, 38 + d);
  }
}

// A glyph is drawn only when the face counts exactly one picture; 0 and 2 draw none, though the
// picture is set. It is centred: (100 - 6) / 2 = 47 and (40 - 4) / 2 = 18.
TEST(KivPaintButtonTest, GlyphCheckMarksAndTriangles) {
  const TPicture glyph(6, 4, std::vector<TColor>(24, clBlack));
  struct Case {
    const char* what;
    int numGlyphs;
    bool checked, radio, light, link, back;
    std::vector<std::string> pictures;
    std::vector<TPoint> at;
  };
  const Case cases[] = {
      {"glyph of one picture", 1, false, false, true, false, false, {""}, {{47, 18}}},
      {"glyph of no pictures", 0, false, false, true, false, false, {}, {}},
      {"glyph of two pictures", 2, false, false, true, false, false, {}, {}},
      {"check on light", 0, true, false, true, false, false, {"MARKDARK"}, {{4, 13}}},
      {"check on dark", 0, true, false, false, false, false, {"MARKBRIGHT"}, {{4, 13}}},
      {"bullet on light", 0, true, true, true, false, false, {"BULLETDARK"}, {{4, 16}}},
      {"bullet on dark", 0, true, true, false, false, false, {"BULLETBRIGHT"}, {{4, 16}}},
  };
  for (const Case& c : cases) {
    TKivFace f = Face();
    f.glyph = glyph;
    f.numGlyphs = c.numGlyphs;
    f.checked = c.checked;
    f.radioItem = c.radio;
    // 200 and 20 lie on either side of the light-dark boundary at 150, which also picks the dark
    // or bright version of a mark.
    f.color = c.light ? RGB(200, 200, 200) : RGB(20, 20, 20);
    const auto pictures = Paint(f).Of(TCanvasOpKind::Picture);
    ASSERT_EQ(pictures.size(), c.pictures.size()) << c.what;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      EXPECT_EQ(pictures[i].picture.Name(), c.pictures[i]) << c.what;
      EXPECT_EQ(pictures[i].points[0], c.at[i]) << c.what;
    }
  }

  TKivFace f = Face();
  f.linkMark = true;
  f.backMark = true;
  const Painted p = Paint(f);
  const auto polygons = p.Of(TCanvasOpKind::Polygon);
  ASSERT_EQ(polygons.size(), 2u);
  // The tip lies 5 pixels from the key's edge at half its height, and the base 6 pixels behind it,
  // reaching 6 up and 6 down. The back mark mirrors this, from 95 and 89 to 5 and 11.
  EXPECT_EQ(polygons[0].points, (std::vector<TPoint>{{95, 20}, {89, 14}, {89, 26}}));
  EXPECT_EQ(polygons[0].pen.color, ColorProcent(kKey, 130));
  EXPECT_EQ(polygons[0].brush.color, ColorProcent(kKey, 108));
  EXPECT_EQ(polygons[1].points, (std::vector<TPoint>{{5, 20}, {11, 14}, {11, 26}}));
  EXPECT_EQ(polygons[1].pen.color, ColorProcent(kKey, 70));
}

// The outline is drawn in one shade and the base is then redrawn in the other. Pointing right, the
// base is the left side and dark; pointing left, it is the right side and light. Both triangles
// thus look lit from the same direction.
TEST(EmbTriangleTest, RedrawsTheBaseAndKeepsPenAndBrush) {
  TRecordingCanvas canvas;
  canvas.SetPen({RGB(9, 9, 9), 3});
  canvas.SetBrush({RGB(8, 8, 8)});
  EmbTriangle(canvas, true, 50, 20, 6, kKey);
  EmbTriangle(canvas, false, 10, 20, 6, kKey);
  const auto lines = canvas.OpsOf(TCanvasOpKind::Polyline);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].points, (std::vector<TPoint>{{44, 14}, {44, 27}}));
  EXPECT_EQ(lines[0].pen.color, ColorProcent(kKey, 70));
  EXPECT_EQ(lines[1].points, (std::vector<TPoint>{{16, 15}, {16, 26}}));
  EXPECT_EQ(lines[1].pen.color, ColorProcent(kKey, 130));
  // The triangle sets its own pen and brush, so it has to put the caller's back; a pen width of 3
  // shows that more than the colour returns.
  EXPECT_EQ(canvas.Pen(), (TPen{RGB(9, 9, 9), 3}));
  EXPECT_EQ(canvas.Brush().color, RGB(8, 8, 8));
}

// A break line takes 2 rows from the 23-pixel key on its side, and hiding that side gives them
// back to the face. Hiding a side that has no break line changes nothing, as in the last case.
TEST(SoftKeyPaintTest, BreakLinesAndBreakHideShapeTheFace) {
  struct Case {
    TBreakType brk, hide;
    TRect face;                 // the face's clip
    std::vector<TRect> slices;  // the clips of the break lines drawn
  };
  const Case cases[] = {
      {btNone, btNone, {0, 0, 100, 23}, {}},
      {btTop, btNone, {0, 2, 100, 23}, {{0, 0, 100, 2}}},
      {btBottom, btNone, {0, 0, 100, 21}, {{0, 21, 100, 23}}},
      {btBoth, btNone, {0, 2, 100, 21}, {{0, 0, 100, 2}, {0, 21, 100, 23}}},
      {btBoth, btTop, {0, 0, 100, 21}, {{0, 21, 100, 23}}},
      {btBoth, btBoth, {0, 0, 100, 23}, {}},
      {btTop, btBottom, {0, 2, 100, 23}, {{0, 0, 100, 2}}},
  };
  for (const Case& c : cases) {
    TKivSpeedButton key;
    key.SetCaption("Span");
    key.SetSubCaption("10 MHz");
    key.SetBreak(c.brk);
    key.SetBreakHide(c.hide);
    TRecordingCanvas canvas;
    key.Paint(canvas);
    // Successive fills under one clip count once, so the list holds the face first and then a clip
    // for each break line, top before bottom.
    std::vector<TRect> clips;
    for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::FillRect))
      if (op.clip && (clips.empty() || clips.back() != *op.clip)) clips.push_back(*op.clip);
    ASSERT_FALSE(clips.empty());
    EXPECT_EQ(clips[0], c.face) << c.brk << "/" << c.hide;
    EXPECT_EQ(std::vector<TRect>(clips.begin() + 1, clips.end()), c.slices) << c.brk << "/" << c.hide;
    // The second line's box is kept in key coordinates.
    const int faceTop = c.face.top;
    const int faceHeight = c.face.Height();
    // The text is taller than the key, so this goes negative: (23 - 29) / 2 = -3 without break
    // lines, which puts the box at 11 to 26. With a top line it is (21 - 29) / 2 + 2 = -2, and the
    // box is at 12 to 27.
    const int top = (faceHeight - 13 - 1 - 15) / 2 + faceTop;
    EXPECT_EQ(key.SubCaptRect(), (TRect{10, top + 14, 90, top + 29})) << c.brk << "/" << c.hide;
  }
}

TEST(SoftKeyPaintTest, BreakLinesAreSlicesOfATinyButtonInTheBreakColour) {
  TKivSpeedButton key;
  key.SetBreak(btTop);
  TRecordingCanvas canvas;
  key.Paint(canvas);
  const auto fills = canvas.OpsOf(TCanvasOpKind::FillRect);
  // The tiny button: background (0, -2, 100, 2), face (2, 0, 98, 0) in the break colour.
  ASSERT_GE(fills.size(), 2u);
  // The tiny button is 4 rows high and half of it lies above the key. The clip {0, 0, 100, 2} lets
  // through its lower two rows, and these form the visible break line. It is painted after the
  // face, hence the last two fills.
  EXPECT_EQ(fills[fills.size() - 2].rect, (TRect{0, -2, 100, 2}));
  EXPECT_EQ(fills.back().brush.color, ColorToRGB(0xC08070));
  EXPECT_TRUE(canvas.OpsOf(TCanvasOpKind::Text).size() >= 1);
}

}  // namespace
}  // namespace orbel
