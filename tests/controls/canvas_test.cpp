// The canvas helpers that every painting routine relies on: colours, the recording canvas's
// fixed text metrics, line breaking and the pictures.
#include "controls/recording_canvas.h"
#include "controls/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbel {
namespace {

TEST(ColorsTest, SystemColoursResolveThroughTheTableAndPlainOnesLoseTheirTopByte) {
  EXPECT_EQ(ColorToRGB(clBtnFace), RGB(240, 240, 240));
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
  EXPECT_EQ(ColorToRGB(0xFF0000FE), clBlack) << "an index the table lacks";
  EXPECT_EQ(ColorToRGB(0x00C0D4C0), 0xC0D4C0u);
  EXPECT_EQ(ColorToRGB(0x12345678), 0x345678u);
  EXPECT_EQ(RedOf(0xC0D4C0), 192);
  EXPECT_EQ(GreenOf(0xC0D4C0), 212);
  EXPECT_EQ(BlueOf(0xC0D4C0), 192);
  EXPECT_EQ(RGB(216, 212, 200), 0xC8D4D8u);
}

TEST(RecordingCanvasTest, TextMetricsFollowTheFixedRule) {
  TRecordingCanvas canvas;
  EXPECT_EQ(FontPixelHeight(canvas.Font()), 11);  // 8 points
  EXPECT_EQ(canvas.TextWidth("Start"), 35);
  EXPECT_EQ(canvas.TextWidth("µs"), 14) << "characters, not bytes";
  EXPECT_EQ(canvas.LineHeight(), 13);
  TFont big;
  big.size = 12;  // 16 pixels
  canvas.SetFont(big);
  EXPECT_EQ(canvas.TextWidth("ab"), 20);
  EXPECT_EQ(canvas.LineHeight(), 19);
}

TEST(RecordingCanvasTest, RecordsEachOperationWithThePenBrushAndClipInUse) {
  TRecordingCanvas canvas;
  canvas.SetPen({RGB(1, 2, 3), 2, TPenStyle::Dot});
  canvas.SetBrush({RGB(4, 5, 6), TBrushStyle::Solid});
  canvas.Line(0, 0, 5, 0);
  canvas.SetClipRect({1, 1, 9, 9});
  canvas.FillRect({0, 0, 10, 10});
  canvas.ResetClip();
  canvas.RoundRect({0, 0, 20, 10}, 6, 6);
  ASSERT_EQ(canvas.Ops().size(), 3u);
  const TCanvasOp& line = canvas.Ops()[0];
  EXPECT_EQ(line.kind, TCanvasOpKind::Polyline);
  EXPECT_EQ(line.points, (std::vector<TPoint>{{0, 0}, {5, 0}}));
  EXPECT_EQ(line.pen, (TPen{RGB(1, 2, 3), 2, TPenStyle::Dot}));
  EXPECT_FALSE(line.clip);
  EXPECT_EQ(canvas.Ops()[1].clip, (TRect{1, 1, 9, 9}));
  EXPECT_EQ(canvas.Ops()[1].brush.color, RGB(4, 5, 6));
  EXPECT_EQ(canvas.Ops()[2].ellipse, (TPoint{6, 6}));
  EXPECT_FALSE(canvas.Ops()[2].clip);
}

TEST(RecordingCanvasTest, OriginAndClipApplyUntilRestored) {
  TRecordingCanvas canvas;
  canvas.Save();
  canvas.Translate(0, 2);
  canvas.IntersectClipRect({0, 0, 50, 10});
  canvas.Translate(5, 0);
  canvas.IntersectClipRect({0, 0, 100, 4});
  canvas.FillRect({0, 0, 10, 10});
  canvas.DrawPicture(1, 1, TPicture());
  canvas.Restore();
  canvas.FillRect({0, 0, 10, 10});
  canvas.Restore();  // unmatched: nothing
  ASSERT_EQ(canvas.Ops().size(), 3u);
  EXPECT_EQ(canvas.Ops()[0].rect, (TRect{5, 2, 15, 12}));
  EXPECT_EQ(canvas.Ops()[0].clip, (TRect{5, 2, 50, 6}));
  EXPECT_EQ(canvas.Ops()[1].points[0], (TPoint{6, 3}));
  EXPECT_EQ(canvas.Ops()[2].rect, (TRect{0, 0, 10, 10}));
  EXPECT_FALSE(canvas.Ops()[2].clip);
  EXPECT_EQ(canvas.MeasureText("&", 100, {}), (TPoint{0, 0})) << "nothing shown, no height";
}

TEST(TextLayoutTest, LinesOfATextForAWidth) {
  const auto width = [](std::string_view s) { return static_cast<int>(s.size()) * 10; };
  struct Case {
    const char* text;
    int width;
    TTextFormat format;
    std::vector<std::string> lines;
  };
  TTextFormat wrap;
  wrap.wordBreak = true;
  TTextFormat single;
  single.singleLine = true;
  TTextFormat raw;
  raw.noPrefix = true;
  const Case cases[] = {
      {"Start Freq", 100, {}, {"Start Freq"}},
      {"Start Freq", 60, {}, {"Start Freq"}},  // no wrapping without wordBreak
      {"Start Freq", 60, wrap, {"Start", "Freq"}},
      {"a b c d", 30, wrap, {"a b", "c d"}},
      {"Averaging   Factor", 100, wrap, {"Averaging", "Factor"}},
      {"Supercalifragilistic x", 50, wrap, {"Supercalifragilistic", "x"}},
      {"one\r\ntwo\nthree\rfour", 1000, {}, {"one", "two", "three", "four"}},
      {"one\ntwo", 1000, single, {"onetwo"}},
      {"", 10, wrap, {""}},
      {"&File && &Edit", 1000, {}, {"File & Edit"}},
      {"&File", 1000, raw, {"&File"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LayoutTextLines(c.text, c.width, c.format, width), c.lines) << c.text << " " << c.width;
}

TEST(TextLayoutTest, DroppingTheLastCharacterKeepsUtf8Whole) {
  std::string text = "5 µ";
  DropLastCharacter(text);
  EXPECT_EQ(text, "5 ");
  EXPECT_EQ(CharacterCount("5 µs"), 4);
  std::string empty;
  DropLastCharacter(empty);
  EXPECT_EQ(empty, "");
}

TEST(RecordingCanvasTest, MeasuresWrappedTextAndRecordsItsLines) {
  TRecordingCanvas canvas;
  TTextFormat wrap;
  wrap.wordBreak = true;
  EXPECT_EQ(canvas.MeasureText("Sweep Setup", 50, wrap), (TPoint{35, 26}));
  EXPECT_EQ(canvas.MeasureText("Sweep Setup", 200, wrap), (TPoint{77, 13}));
  canvas.DrawText({0, 0, 50, 30}, "Sweep Setup", wrap);
  EXPECT_EQ(canvas.Ops().back().lines, (std::vector<std::string>{"Sweep", "Setup"}));
}

}  // namespace
}  // namespace orbel
