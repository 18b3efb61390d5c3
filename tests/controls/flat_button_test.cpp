// The flat coloured button: presets, styles, group behaviour, picture choice and layout.
#include "controls/flat_button.h"

#include "controls/recording_canvas.h"
#include "support/controls/canvas_printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbel {
namespace {

// A strip of four 2 x 2 pictures whose pixels are 10, 20, 30, 40 (red); bottom-left of each
// picture is its transparent colour, so each picture is a single colour.
TPicture Strip(int pictures) {
  std::vector<TColor> px;
  // Pixels run along a whole row of the strip before the next row starts, so the pictures
  // alternate within a row: two pictures give 10, 10, 20, 20 twice.
  for (int y = 0; y < 2; ++y)
    for (int p = 0; p < pictures; ++p)
      for (int x = 0; x < 2; ++x) px.push_back(RGB(10 * (p + 1), 0, 0));
  return TPicture(2 * pictures, 2, std::move(px));
}

// Paints on a new canvas at each call, so the result holds the operations of one painting only and
// shows the button's state at that moment.
std::vector<TCanvasOp> PaintOps(TLbSpeedButton& b, TCanvasOpKind kind) {
  TRecordingCanvas canvas;
  b.Paint(canvas);
  return canvas.OpsOf(kind);
}

TEST(FlatButtonTest, ColourPresetsSetColoursFlatAndStyle) {
  TLbSpeedButton b;
  b.SetColorStyle(lcsGold);
  EXPECT_EQ(b.Color(), RGB(192, 192, 0));
  EXPECT_EQ(b.LightColor(), RGB(255, 255, 0));
  EXPECT_EQ(b.ShadowColor(), RGB(128, 128, 0));
  EXPECT_EQ(b.ColorWhenDown(), clNone);
  EXPECT_EQ(b.HotTrackColor(), RGB(223, 223, 0));
  EXPECT_FALSE(b.Flat());
  EXPECT_EQ(b.Style(), TLbButtonStyle::bsModern);
  // A preset is applied once and not remembered: the colours, the flat flag and the style change,
  // but the setting reads back as custom, so later changes to single colours contradict nothing.
  EXPECT_EQ(b.ColorStyle(), lcsCustom);

  b.SetColorStyle(lcsUltraFlat2);
  EXPECT_EQ(b.Color(), clBtnFace);
  EXPECT_EQ(b.ColorWhenDown(), RGB(188, 218, 36));
  EXPECT_TRUE(b.Flat());
  EXPECT_EQ(b.Style(), TLbButtonStyle::bsNormal);

  b.SetColorStyle(lcsCustom);
  // A value outside the enumeration must leave the colours of the preset before it in place.
  b.SetColorStyle(static_cast<TLbColorStyle>(99));
  EXPECT_EQ(b.Color(), clBtnFace) << "custom and unknown presets change nothing";
}

TEST(FlatButtonTest, AnEightBitDisplayKeepsTheNormalStyleExceptThroughAPreset) {
  TLbSpeedButton b;
  // The depth comes from a replaceable function, which lets a low-colour display be imitated.
  b.ScreenDepth = [] { return 8; };
  b.SetStyle(TLbButtonStyle::bsModern);
  EXPECT_EQ(b.Style(), TLbButtonStyle::bsNormal);
  // The preset sets the style without asking for the depth, so the same bsModern that SetStyle has
  // just turned down is now accepted.
  b.SetColorStyle(lcsAqua);
  EXPECT_EQ(b.Style(), TLbButtonStyle::bsModern);
  b.ScreenDepth = [] { return 16; };
  b.SetStyle(TLbButtonStyle::bsEncarta);
  EXPECT_EQ(b.Style(), TLbButtonStyle::bsEncarta);
}

TEST(FlatButtonTest, GroupsKeepOneButtonDown) {
  // Buttons find the others of their group through the common parent. It is declared before them
  // and so outlives them.
  TControlContainer parent;
  TLbSpeedButton a, b, other;
  for (TLbSpeedButton* x : {&a, &b, &other}) x->SetParent(&parent);
  a.SetGroupIndex(1);
  b.SetGroupIndex(1);
  other.SetGroupIndex(2);
  other.SetDown(true);

  a.PlatformMouseDown(TMouseButton::Left, {}, 5, 5);
  a.PlatformMouseUp(TMouseButton::Left, {}, 5, 5);
  EXPECT_TRUE(a.Down());
  b.PlatformMouseDown(TMouseButton::Left, {}, 5, 5);
  b.PlatformMouseUp(TMouseButton::Left, {}, 5, 5);
  EXPECT_TRUE(b.Down());
  EXPECT_FALSE(a.Down()) << "pressing the second releases the first";
  EXPECT_TRUE(other.Down()) << "another group";

  b.PlatformMouseDown(TMouseButton::Left, {}, 5, 5);
  EXPECT_TRUE(b.Down()) << "the down button stays down without AllowAllUp";
  b.SetAllowAllUp(true);
  // The state changes on the press itself, so the button is up before any release arrives. With
  // AllowAllUp a group may end with no button down.
  b.PlatformMouseDown(TMouseButton::Left, {}, 5, 5);
  EXPECT_FALSE(b.Down());
}

TEST(FlatButtonTest, WithoutAGroupTheButtonIsDownWhileHeldAndClicksOnRelease) {
  TLbSpeedButton b;
  int clicks = 0;
  std::vector<TPoint> popups;
  b.OnClick = [&](TControl&) { ++clicks; };
  b.PlatformMouseDown(TMouseButton::Left, {}, 3, 3);
  EXPECT_TRUE(b.Down());
  b.PlatformMouseUp(TMouseButton::Left, {}, 3, 3);
  EXPECT_FALSE(b.Down());
  EXPECT_EQ(clicks, 1);
  b.PlatformMouseDown(TMouseButton::Left, {}, 3, 3);
  // x = 300 lies beyond the button's width of 100, so the release ends the press without a click.
  b.PlatformMouseUp(TMouseButton::Left, {}, 300, 3);
  EXPECT_EQ(clicks, 1) << "released elsewhere";

  b.PopupMenu = [&](TPoint p) { popups.push_back(p); };
  b.Click();
  // The menu opens at the lower left corner, (0, height), with the default height of 23.
  EXPECT_EQ(popups, (std::vector<TPoint>{{0, 23}}));
  // No glyph was set, so the single picture is the arrow drawn because a menu is attached.
  const auto pictures = PaintOps(b, TCanvasOpKind::Picture);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].picture.Name(), "LBARROW");
  EXPECT_EQ(pictures[0].points[0], (TPoint{89, 10}));
}

TEST(FlatButtonTest, PictureChoiceByStateAndCount) {
  struct Case {
    int numGlyphs;
    bool enabled, down, hot;
    int redShown;  // 0: no picture
  };
  // The strip holds the normal, disabled, down and hot pictures in that order, so red 10 to 40
  // names the one chosen. Disabled goes before down, and down before hot. If the chosen picture
  // lies beyond the count, the first is shown: with three pictures a hot button wants the fourth
  // and shows 10.
  const Case cases[] = {
      {4, true, false, false, 10}, {4, true, false, true, 40}, {4, true, true, false, 30},
      {4, true, true, true, 30},   {3, true, false, true, 10}, {2, true, true, false, 10},
      {2, false, false, false, 20}, {4, false, true, true, 20},
      {1, false, false, false, 10},  // picture 1 lies outside: the glyph itself shows
      {0, true, false, false, 0},
  };
  for (const Case& c : cases) {
    TLbSpeedButton b;
    // The strip has at least one picture even for a count of 0, so that case shows that the count
    // alone suppresses the picture, not an empty glyph.
    b.SetGlyph(Strip(c.numGlyphs > 0 ? c.numGlyphs : 1));
    b.SetNumGlyphs(c.numGlyphs);
    b.SetEnabled(c.enabled);
    b.SetDown(c.down);
    if (c.hot) b.PlatformMouseEnter();
    const auto pictures = PaintOps(b, TCanvasOpKind::Picture);
    if (c.redShown == 0) {
      EXPECT_TRUE(pictures.empty()) << c.numGlyphs;
      continue;
    }
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].picture.Width(), 2);
    EXPECT_EQ(RedOf(pictures[0].picture.Pixel(0, 0)), c.redShown)
        << c.numGlyphs << " enabled " << c.enabled << " down " << c.down << " hot " << c.hot;
  }
}

TEST(FlatButtonTest, TheSpinButtonDrawsItsGlyphCentred) {
  TLbSpeedButton spin;
  spin.SetBounds(0, 0, 17, 20);
  spin.SetSpacing(0);
  spin.SetGlyph(TPicture::FromResource("UpDownTriangles2"));  // 7 x 11
  spin.SetNumGlyphs(1);
  for (int d = 0; d <= 1; ++d) {
    spin.SetDown(d == 1);
    const auto pictures = PaintOps(spin, TCanvasOpKind::Picture);
    ASSERT_EQ(pictures.size(), 1u);
    // Centred with (17 - 7) / 2 = 5 and (20 - 11) / 2 = 4, rounded down. A pressed button moves
    // its glyph by one pixel both ways.
    EXPECT_EQ(pictures[0].points[0], (TPoint{5 + d, 4 + d}));
  }
  EXPECT_TRUE(PaintOps(spin, TCanvasOpKind::Text).empty()) << "no caption";
}

TEST(FlatButtonTest, FlatNormalButtonsShowEdgesOnlyWhenHotOrDown) {
  TLbSpeedButton b;
  b.SetFlat(true);
  // The mouse is not over the button yet, so not even one edge may be drawn.
  EXPECT_TRUE(PaintOps(b, TCanvasOpKind::Polyline).empty());
  b.PlatformMouseEnter();
  auto edges = PaintOps(b, TCanvasOpKind::Polyline);
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[0].pen.color, clWhite);
  EXPECT_EQ(edges[1].pen.color, clBlack);
  // Leaving first makes sure that the edges below come from the down state and not from the hot
  // one.
  b.PlatformMouseLeave();
  b.SetDown(true);
  edges = PaintOps(b, TCanvasOpKind::Polyline);
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[0].pen.color, clBlack) << "down: the shadow on top";
}

TEST(FlatButtonTest, FaceColourByStateAndModernEdges) {
  TLbSpeedButton b;
  b.SetColor(RGB(100, 100, 100));
  b.SetHotTrackColor(RGB(0, 200, 0));
  b.SetColorWhenDown(RGB(0, 0, 200));
  // The second fill carries the face colour. A change in the number or order of fills while
  // painting has to be followed here.
  const auto face = [&] { return PaintOps(b, TCanvasOpKind::FillRect)[1].brush.color; };
  EXPECT_EQ(face(), RGB(100, 100, 100));
  b.PlatformMouseEnter();
  EXPECT_EQ(face(), RGB(0, 200, 0));
  // The mouse has not left, so the button is hot and down at once, which is what puts the order of
  // the two to the test.
  b.SetDown(true);
  EXPECT_EQ(face(), RGB(0, 0, 200)) << "down wins";

  TLbSpeedButton m;
  m.SetStyle(TLbButtonStyle::bsModern);
  m.SetColor(RGB(100, 60, 20));
  m.SetShadowColor(RGB(0, 20, 40));
  const auto lines = PaintOps(m, TCanvasOpKind::Polyline);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].pen.color, clWhite);
  // Taken per channel: (0 + 100) / 2 = 50, (20 + 60) / 2 = 40 and (40 + 20) / 2 = 30.
  EXPECT_EQ(lines[1].pen.color, RGB(50, 40, 30)) << "the mean of shadow and face";
  EXPECT_EQ(lines[0].points, (std::vector<TPoint>{{1, 21}, {1, 1}, {98, 1}}));
  const auto outline = PaintOps(m, TCanvasOpKind::RoundRect);
  ASSERT_EQ(outline.size(), 1u);
  EXPECT_EQ(outline[0].pen.color, RGB(0, 20, 40));
}

TEST(FlatButtonTest, CaptionLayoutsPlaceTextAndGlyph) {
  struct Case {
    TLbButtonLayout layout;
    TLbAlignment align;
    TRect text;
    TPoint glyph;
  };
  // 100 x 30, caption "Go" (14 pixels, 13 high), one 2 x 2 picture, spacing 1, margin 2.
  const Case cases[] = {
      {TLbButtonLayout::blGlyphLeft, TLbAlignment::Center, {5, 8, 98, 21}, {41, 14}},
      {TLbButtonLayout::blGlyphLeft, TLbAlignment::Left, {5, 8, 98, 21}, {2, 14}},
      {TLbButtonLayout::blGlyphLeft, TLbAlignment::Right, {5, 8, 98, 21}, {81, 14}},
      {TLbButtonLayout::blGlyphRight, TLbAlignment::Center, {4, 8, 90, 21}, {60, 14}},
      {TLbButtonLayout::blGlyphTop, TLbAlignment::Center, {4, 7, 96, 20}, {49, 5}},
      {TLbButtonLayout::blGlyphBottom, TLbAlignment::Center, {4, 5, 96, 18}, {49, 18}},
  };
  for (const Case& c : cases) {
    TLbSpeedButton b;
    b.SetBounds(0, 0, 100, 30);
    b.SetCaption("&Go");
    b.SetGlyph(Strip(1));
    b.SetNumGlyphs(1);
    b.SetLayout(c.layout);
    b.SetAlignment(c.align);
    TRecordingCanvas canvas;
    b.Paint(canvas);
    const auto texts = canvas.OpsOf(TCanvasOpKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rect, c.text) << static_cast<int>(c.layout) << static_cast<int>(c.align);
    // The ampersand only marks the accelerator and is taken out before drawing.
    EXPECT_EQ(texts[0].lines, (std::vector<std::string>{"Go"}));
    EXPECT_EQ(canvas.OpsOf(TCanvasOpKind::Picture)[0].points[0], c.glyph)
        << static_cast<int>(c.layout) << static_cast<int>(c.align);
  }
}

TEST(FlatButtonTest, AcceleratorCharacterClicksAnEnabledShownButton) {
  TControlContainer parent;
  TLbSpeedButton b;
  b.SetParent(&parent);
  b.SetCaption("&Apply");
  int clicks = 0;
  bool downDuringClick = false;
  // Down is sampled inside the handler, because the button is released again before DoDialogChar
  // returns.
  b.OnClick = [&](TControl&) {
    ++clicks;
    downDuringClick = b.Down();
  };
  // Case does not matter: 'a' matches the marked 'A'. The result tells whether the button took the
  // character.
  EXPECT_TRUE(b.DoDialogChar('a', true));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(downDuringClick);
  EXPECT_FALSE(b.Down());
  // 'p' occurs in the caption but does not follow the ampersand, so it is no accelerator.
  EXPECT_FALSE(b.DoDialogChar('p', true));
  EXPECT_FALSE(b.DoDialogChar('a', false)) << "parent not showing";
  b.SetEnabled(false);
  EXPECT_FALSE(b.DoDialogChar('a', true));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace orbel
