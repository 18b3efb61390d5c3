// Lamps: the fixed size, the picture cell by state, the one shared picture, the label's layout.
#include "controls/lamp.h"

#include "controls/recording_canvas.h"
#include "support/controls/canvas_printers.h"

#include <gtest/gtest.h>

#include <string>

namespace orbel {
namespace {

TEST(LampTest, ALampKeepsItsSizeAndShowsTheCellOfItsState) {
  TLED lamp;
  lamp.SetBounds(3, 4, 20, 20);
  // Only the position is taken over. The size stays 12 x 13, which gives 3 + 12 = 15 and 4 + 13 =
  // 17.
  EXPECT_EQ(lamp.BoundsRect(), (TRect{3, 4, 15, 17}));
  struct Case {
    bool lit, enabled;
    TLEDColor color;
    TPoint cell;
  };
  // The column is 1 for a lit lamp and the row follows the colour: red 0, green 1, yellow 2. A
  // disabled lamp shows cell (0, 3) whatever its colour and whether or not it is lit.
  const Case cases[] = {
      {false, true, TLEDColor::lcRed, {0, 0}},    {true, true, TLEDColor::lcRed, {1, 0}},
      {true, true, TLEDColor::lcGreen, {1, 1}},   {false, true, TLEDColor::lcYellow, {0, 2}},
      {true, false, TLEDColor::lcYellow, {0, 3}}, {false, false, TLEDColor::lcGreen, {0, 3}},
  };
  for (const Case& c : cases) {
    lamp.SetLit(c.lit);
    lamp.SetLampColor(c.color);
    lamp.SetEnabled(c.enabled);
    EXPECT_EQ(lamp.PictureCell(), c.cell) << c.lit << c.enabled << static_cast<int>(c.color);
  }
}

TEST(LampTest, TheLampPictureIsTheCellWithTheParentColourBehindIt) {
  TLED lamp;
  lamp.SetLit(true);
  lamp.SetLampColor(TLEDColor::lcGreen);
  TRecordingCanvas canvas;
  // The canvas brush stands for the parent's colour, which has to show wherever the cell is
  // transparent.
  canvas.SetBrush({RGB(1, 2, 3), TBrushStyle::Solid});
  lamp.Paint(canvas);
  const auto pictures = canvas.OpsOf(TCanvasOpKind::Picture);
  ASSERT_EQ(pictures.size(), 1u);
  const TPicture& shown = pictures[0].picture;
  ASSERT_EQ(shown.Width(), kLedWidth);
  ASSERT_EQ(shown.Height(), kLedHeight);
  // The reference holds only as long as some lamp exists; here the one above keeps the picture
  // loaded.
  const TLEDBitmap& bitmap = *TLEDBitmap::Current();
  const TPicture& all = bitmap.LED_Pics();
  ASSERT_EQ(all.Width(), 24);
  ASSERT_EQ(all.Height(), 52);
  int face = 0;
  for (int y = 0; y < kLedHeight; ++y)
    for (int x = 0; x < kLedWidth; ++x) {
      // A lit green lamp is cell (1, 1), which starts at pixel (12, 13) of the 24 x 52 picture
      // with its 2 x 4 cells.
      const TColor source = all.Pixel(12 + x, 13 + y);
      EXPECT_EQ(shown.Pixel(x, y), source == bitmap.Trans_Color() ? RGB(1, 2, 3) : source) << x << "," << y;
      // Counts the pixels that are not transparent, since a cell without any would pass the
      // comparison above.
      face += source != bitmap.Trans_Color();
    }
  EXPECT_GT(face, 40) << "the lamp itself shows";
  EXPECT_EQ(canvas.OpsOf(TCanvasOpKind::FillRect).at(0).brush.color, RGB(1, 2, 3));
}

TEST(LampTest, AllLampsShareOnePictureFreedWithTheLast) {
  // Holds only if no lamp from elsewhere is still alive, so lamps must not be kept in static
  // objects.
  EXPECT_EQ(TLEDBitmap::Current(), nullptr);
  auto first = std::make_unique<TLED>();
  TLEDBitmap* shared = TLEDBitmap::Current();
  ASSERT_NE(shared, nullptr);
  {
    // A label counts as a lamp too and joins the same list of users.
    TLEDLabel second;
    EXPECT_EQ(TLEDBitmap::Current(), shared);
    EXPECT_EQ(shared->LED_List().size(), 2u);
    // The lamp that loaded the picture goes first, which shows that the picture belongs to the
    // list of users and not to its first one.
    first.reset();
    EXPECT_EQ(TLEDBitmap::Current(), shared) << "the second lamp still holds it";
    EXPECT_EQ(shared->LED_List().size(), 1u);
  }
  EXPECT_EQ(TLEDBitmap::Current(), nullptr);
  TLED again;  // a new lamp loads it anew
  EXPECT_FALSE(TLEDBitmap::Current()->LED_Pics().Empty());
}

TEST(LampTest, StateChangesFireOnlyWhenTheyChangeSomething) {
  TLED lamp;
  int fired = 0;
  lamp.OnChangeState = [&](TControl&) { ++fired; };
  lamp.SetLit(false);
  lamp.SetLampColor(TLEDColor::lcRed);
  EXPECT_EQ(fired, 0);
  lamp.SetLit(true);
  EXPECT_EQ(fired, 1);
  // Returns the new state: the lamp was lit and is now off. This is the second event, and the
  // three colour changes below, which wrap from yellow to red, bring the count to 5.
  EXPECT_FALSE(lamp.ChangeState());
  EXPECT_EQ(lamp.ChangeColor(), TLEDColor::lcGreen);
  EXPECT_EQ(lamp.ChangeColor(), TLEDColor::lcYellow);
  EXPECT_EQ(lamp.ChangeColor(), TLEDColor::lcRed);
  EXPECT_EQ(fired, 5);
  lamp.SetEnabled(false);
  EXPECT_EQ(fired, 6);
  lamp.SetDesigning(true);  // at design time only a repaint
  lamp.SetLit(true);
  EXPECT_EQ(fired, 6);
}

TEST(LampTest, LabelPlacesLampAndCaptionByAlignment) {
  TLEDLabel label;
  label.SetBounds(0, 0, 100, 40);
  struct Case {
    TCaptionAlignment alignment;
    TRect led, text;
  };
  // The lamp is 12 x 13 and 3 pixels separate it from the caption. With the caption on the left,
  // the lamp starts at 100 - 12 = 88 and the text ends at 85; across, it is centred at (40 - 13) /
  // 2 = 13, rounded down.
  const Case cases[] = {
      {TCaptionAlignment::caLeft, {88, 13, 100, 26}, {0, 0, 85, 40}},
      {TCaptionAlignment::caRight, {0, 13, 12, 26}, {15, 0, 100, 40}},
      {TCaptionAlignment::caTop, {44, 27, 56, 40}, {0, 0, 100, 24}},
      {TCaptionAlignment::caBottom, {44, 0, 56, 13}, {0, 16, 100, 40}},
  };
  for (const Case& c : cases) {
    label.SetAlignment(c.alignment);
    EXPECT_EQ(label.LEDRect(), c.led) << static_cast<int>(c.alignment);
    EXPECT_EQ(label.TextRect(), c.text) << static_cast<int>(c.alignment);
  }
  label.SetBounds(0, 0, 97, 17);  // re-laid out with its bounds, not held at lamp size
  EXPECT_EQ(label.Width(), 97);
  // The alignment is still caBottom from the last case, so the text starts at 13 + 3 = 16 and one
  // row is left for it.
  EXPECT_EQ(label.TextRect(), (TRect{0, 16, 97, 17}));
}

TEST(LampTest, LabelDrawsAtMost255CharactersAndEngravesWhenDisabled) {
  TLEDLabel label;
  label.SetCaption(std::string(300, 'x') + "tail");
  TRecordingCanvas canvas;
  label.Paint(canvas);
  auto texts = canvas.OpsOf(TCanvasOpKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, std::string(255, 'x'));
  EXPECT_EQ(texts[0].rect, (TRect{15, 0, 97, 17}));

  // The caption has 256 characters in 258 bytes. Counting characters keeps the first 255, which
  // are 256 bytes, and drops only the last one; counting bytes would lose a 'y' as well.
  label.SetCaption("\xC3\xA4" + std::string(254, 'y') + "\xC3\xA4");  // characters are not cut in half
  label.SetEnabled(false);
  canvas.Clear();
  label.Paint(canvas);
  texts = canvas.OpsOf(TCanvasOpKind::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].text, "\xC3\xA4" + std::string(254, 'y'));
  // The light copy is drawn first, one pixel to the right and down, so that the darker text lies
  // over it.
  EXPECT_EQ(texts[0].rect, (TRect{16, 1, 98, 18}));
  EXPECT_EQ(texts[0].font.color, ColorToRGB(clBtnHighlight));
  EXPECT_EQ(texts[1].font.color, ColorToRGB(clBtnShadow));

  label.SetTransparent(true);
  canvas.Clear();
  label.Paint(canvas);
  EXPECT_TRUE(canvas.OpsOf(TCanvasOpKind::FillRect).empty());
}

}  // namespace
}  // namespace orbel
