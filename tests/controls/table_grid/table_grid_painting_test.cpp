/*
 * Checks what the grid draws, by letting it paint on a TRecordingCanvas and comparing the recorded
 * operations with expected rectangles, lines, colours and texts. Some tests call a single step
 * such as DrawCell, RenderHeader or DrawSelection, others run the whole Paint and pick out the
 * operations they care about. Rectangles exclude their right and bottom edge, and neighbouring
 * cells share one border pixel, which explains most of the odd numbers. A canvas keeps its
 * operations until Clear, so tests that reuse one clear it between steps. The last test checks the
 * cursor pictures instead of the grid.
 */
#include "controls/picture.h"
#include "controls/recording_canvas.h"
#include "controls/table_grid/grid_cursors.h"
#include "controls/table_grid/grid_text.h"
#include "grid_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orbel {
namespace {

using test::GridFixture;

// Keeps only the points of the polylines, in drawing order; pens are dropped, so a test that cares
// about colour reads the operations itself.
std::vector<std::vector<TPoint>> Lines(const TRecordingCanvas& canvas) {
  std::vector<std::vector<TPoint>> lines;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Polyline)) lines.push_back(op.points);
  return lines;
}

std::vector<std::string> Texts(const TRecordingCanvas& canvas) {
  std::vector<std::string> texts;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text)) texts.push_back(op.text);
  return texts;
}

TEST(TableGridPainting, MarksChooseTheHorizontalLines) {
  // Cell (0, 1): client rectangle (0, 36) to (81, 55).
  using L = std::vector<std::vector<TPoint>>;
  // Both vertical lines belong to each mark except "=". The right one is at x 80, the last pixel
  // inside a rectangle that ends at 81.
  const L sides{{{0, 36}, {0, 55}}, {{80, 36}, {80, 55}}};
  struct Case {
    const char* mark;
    L lines;
    bool frame;
  };
  // "-" adds the top line at y 36 and "_" the bottom line at y 54, the last pixel row before 55.
  // The two together draw neither, and "=" replaces the separate lines with one rectangle.
  const Case cases[] = {
      {"", sides, false},
      {" ", sides, false},
      {"-", {sides[0], sides[1], {{0, 36}, {80, 36}}}, false},
      {"_", {sides[0], sides[1], {{0, 54}, {81, 54}}}, false},
      {"-_", sides, false},
      {"=", {}, true},
  };
  for (const Case& c : cases) {
    GridFixture f(1, 3);
    // The format list has one entry per row, so the mark under test is the second entry, for row
    // 1.
    f.grid.Columns()[0].MutableFormat() = {"", c.mark};
    TRecordingCanvas canvas;
    f.grid.DrawCell(canvas, 0, 1);
    EXPECT_EQ(Lines(canvas), c.lines) << '"' << c.mark << '"';
    const auto frames = canvas.OpsOf(TCanvasOpKind::Rectangle);
    ASSERT_EQ(frames.size(), c.frame ? 1u : 0u) << c.mark;
    if (c.frame) {
      EXPECT_EQ(frames[0].rect, (TRect{0, 36, 81, 55}));
    }
    const auto fills = canvas.OpsOf(TCanvasOpKind::FillRect);
    ASSERT_EQ(fills.size(), 1u);
    // The fill stays one pixel inside the cell on all sides, so it cannot paint over the lines.
    EXPECT_EQ(fills[0].rect, (TRect{1, 37, 80, 54}));
  }
}

TEST(TableGridPainting, WithoutGridLinesNothingIsFramed) {
  GridFixture f(2, 3);
  f.grid.SetSetFormat(TSetFormat::sfGridAll);
  f.grid.MergeCells(0, 1, 1, 2, "m");
  f.grid.SetShowGrid(false);
  // Without an active cell no selection frame is drawn; it is a Rectangle too and would disturb
  // the count below.
  f.grid.SetCol(-1);
  TRecordingCanvas canvas;
  f.grid.Paint(canvas);
  const auto frames = canvas.OpsOf(TCanvasOpKind::Rectangle);
  // Only the fixed cells are framed: the header cell (the empty titles join) and the corner.
  EXPECT_EQ(frames.size(), 2u);
  bool mergedFilled = false;
  // Without grid lines the merged block is filled one pixel higher, from 35 to 72 where its cells
  // span 36 to 73.
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::FillRect)) mergedFilled |= op.rect == TRect{0, 35, 161, 72};
  EXPECT_TRUE(mergedFilled);
  const std::vector<std::string> texts = Texts(canvas);
  // Four cells are merged, yet the text must come out once.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "m"), 1);
}

TEST(TableGridPainting, CellColoursAlternateAndTintTheSelection) {
  GridFixture f(4, 4);
  f.grid.SetAlternateColor(0x00EEEEEE);
  f.grid.Column(3).SetColor(0x00112233);
  f.grid.SetCol(0);
  f.grid.SetRow(0);
  f.grid.SetSelectArea({0, 0, 2, 1});
  const TColor normal = clWindow;
  const TColor alt = 0x00EEEEEE;
  const TColor sel = kGridSelectionColor;
  // The active cell (0, 0) keeps its normal colour inside the selection. Row 1 is an alternate
  // row, but the selection tint wins there; in column 3 the column's own colour wins over the
  // alternate one.
  const TColor expected[4][4] = {
      {normal, sel, sel, 0x00112233},
      {sel, sel, sel, 0x00112233},
      {normal, normal, normal, 0x00112233},
      {alt, alt, alt, 0x00112233},
  };
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(f.grid.GetCellColor(c, r), expected[r][c]) << c << "," << r;
  }
  // Disabling the grid removes the tint although the selected area is still set.
  f.grid.SetEnabled(false);
  EXPECT_EQ(f.grid.GetCellColor(1, 0), normal);
}

TEST(TableGridPainting, SelectionFrameAndHandleFollowTheFocus) {
  GridFixture f(4, 4);
  f.grid.SetGridColor(0x00404040);
  f.grid.SetCol(1);
  f.grid.SetRow(1);
  f.grid.SetSelectArea({1, 1, 3, 2});
  for (bool focused : {true, false}) {
    f.view.focused = focused;
    TRecordingCanvas canvas;
    f.grid.DrawSelection(canvas);
    const auto frames = canvas.OpsOf(TCanvasOpKind::Rectangle);
    ASSERT_EQ(frames.size(), 2u);
    const TColor ink = focused ? clBlack : 0x00404040;
    // The frame runs from column 1's left edge, 80, to 4 * 80 + 1 = 321, and from 18 + 18 = 36 to
    // 18 + 3 * 18 + 1 = 73.
    EXPECT_EQ(frames[0].rect, (TRect{80, 36, 321, 73}));
    EXPECT_EQ(frames[0].pen.width, 3);
    EXPECT_EQ(frames[0].pen.color, ink);
    // The clear brush keeps the frame from covering the texts of the cells it surrounds.
    EXPECT_EQ(frames[0].brush.style, TBrushStyle::Clear);
    EXPECT_EQ(frames[1].rect, (TRect{318, 70, 324, 76}));  // 6 x 6 at the bottom-right corner
    EXPECT_EQ(frames[1].brush.color, ink);
    EXPECT_EQ(frames[1].pen.color, clWhite);
    // SmallBox has to match the drawn handle exactly, since the mouse code finds the handle
    // through it.
    EXPECT_EQ(f.grid.SmallBox(), frames[1].rect);
  }
  // No active cell, or a disabled grid: nothing of the selection.
  f.grid.SetRow(-1);
  f.grid.SetCol(-1);
  TRecordingCanvas none;
  f.grid.Paint(none);
  for (const TCanvasOp& op : none.OpsOf(TCanvasOpKind::Rectangle)) EXPECT_NE(op.pen.width, 3);
}

TEST(TableGridPainting, DisabledGridDrawsTextsInTheGridColour) {
  GridFixture f(2, 2, true);
  f.grid.SetGridColor(0x000000FF);
  f.grid.SetEnabled(false);
  TRecordingCanvas canvas;
  f.grid.Paint(canvas);
  int bodyTexts = 0;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text)) {
    // A match at position 0 means the text starts with "c", as the fixture's body texts do.
    if (op.text.rfind("c", 0) == 0) {
      ++bodyTexts;
      EXPECT_EQ(op.font.color, 0x000000FFu);
    }
  }
  EXPECT_EQ(bodyTexts, 4);
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Rectangle)) EXPECT_NE(op.pen.width, 3);
}

TEST(TableGridPainting, HeaderGutterAndFooterCells) {
  GridFixture f(2, 3);
  f.grid.SetHeaderLine(2);
  // The backslash parts header levels and ";" parts lines within one cell. Equal top parts in
  // neighbouring columns join into one cell, while "S11" and "S21" stay separate.
  f.grid.Column(0).SetTitle("Port;1\\S11");
  f.grid.Column(1).SetTitle("Port;1\\S21");
  f.grid.Column(1).SetFooter("sum");
  f.grid.SetGutterKind(TGutterKind::gkString);
  f.grid.SetGutterStrings({"a", "b"});
  f.grid.SetShowFooter(true);
  TRecordingCanvas canvas;
  f.grid.RenderHeader(canvas);
  const auto frames = canvas.OpsOf(TCanvasOpKind::Rectangle);
  ASSERT_EQ(frames.size(), 4u);                         // the joined top cell, two below, the corner
  EXPECT_EQ(frames[0].rect, (TRect{20, 0, 181, 19}));  // over both columns
  EXPECT_EQ(frames[3].rect, (TRect{0, 0, 21, 37}));
  // "Port;1": two lines centred in the cell, one line height apart.
  const auto texts = canvas.OpsOf(TCanvasOpKind::Text);
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Port");
  EXPECT_EQ(texts[1].text, "1");
  const TRect inner{22, 2, 178, 16};
  // The inner width is 178 - 22 = 156 and "Port" takes 28, so the text starts at 22 + 64 = 86.
  EXPECT_EQ(texts[0].rect.left, inner.left + (inner.Width() - 4 * 7) / 2);
  // Two lines need 26 pixels and the cell offers 14, so only the clip keeps them inside it.
  EXPECT_EQ(texts[0].clip, inner);
  EXPECT_EQ(texts[1].rect.top - texts[0].rect.top, 13);
  canvas.Clear();
  f.grid.RenderGutter(canvas);
  EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"a", "b"}));  // the third row's cell is empty
  canvas.Clear();
  f.grid.SetGutterKind(TGutterKind::gkNumber);
  f.grid.RenderGutter(canvas);
  EXPECT_EQ(Texts(canvas), (std::vector<std::string>{"1", "2", "3"}));
  canvas.Clear();
  f.grid.RenderFooter(canvas);
  EXPECT_EQ(Texts(canvas), std::vector<std::string>{"sum"});
  // The header is 2 * 18 high and three rows follow, 36 + 54 = 90. Column 0 has no footer text but
  // still gets its cell.
  EXPECT_EQ(canvas.OpsOf(TCanvasOpKind::Rectangle)[0].rect, (TRect{20, 90, 101, 109}));  // below row 2
}

TEST(TableGridPainting, PointerGutterMarksTheActiveRow) {
  GridFixture f(1, 3);
  f.grid.SetGutterKind(TGutterKind::gkPointer);
  f.grid.SetRow(1);
  TRecordingCanvas canvas;
  f.grid.RenderGutter(canvas);
  // Row 1's gutter cell: top 36, bottom 55.
  const std::vector<std::vector<TPoint>> expected{
      {{6, 50}, {6, 41}}, {{6, 41}, {14, 45}}, {{14, 45}, {6, 50}}};
  EXPECT_EQ(Lines(canvas), expected);
  EXPECT_EQ(canvas.OpsOf(TCanvasOpKind::Polyline)[2].pen.color, clSilver);
}

TEST(TableGridPainting, DrawStringPlacesClipsAndFits) {
  TRecordingCanvas canvas;  // 8 points: characters 7 wide, lines 13 high
  struct Case {
    THorzAlign ha;
    TVertAlign va;
    bool fit;
    const char* text;
    THorzAlign placed;  // as the canvas is asked to place it within the rectangle
    TPoint caret;
  };
  const TRect rc{10, 20, 60, 50};  // 50 x 30
  // The caret stands one pixel right of the text and one above it: "abc" is 21 wide, so 10 + 21 +
  // 1 = 32 and 20 - 1 = 19. Centred, the text starts at 10 + 29 / 2 = 24 and the caret at 46. It
  // is held at the right edge, 60, for text that reaches it. Fitting changes the alignment only
  // when the text is too wide, as 70 pixels are in 50.
  const Case cases[] = {
      {THorzAlign::Left, TVertAlign::Top, false, "abc", THorzAlign::Left, {32, 19}},
      {THorzAlign::Center, TVertAlign::Center, false, "abc", THorzAlign::Center, {46, 27}},
      {THorzAlign::Right, TVertAlign::Bottom, false, "abc", THorzAlign::Right, {60, 36}},
      {THorzAlign::Left, TVertAlign::Top, false, "abcdefghij", THorzAlign::Left, {60, 19}},
      {THorzAlign::Left, TVertAlign::Top, true, "abcdefghij", THorzAlign::Right, {60, 19}},  // its end shows
      {THorzAlign::Left, TVertAlign::Top, true, "abc", THorzAlign::Left, {32, 19}},
  };
  for (const Case& c : cases) {
    canvas.Clear();
    EXPECT_EQ(DrawString(canvas, c.text, rc, c.ha, c.va, c.fit), c.caret) << c.text;
    const auto texts = canvas.OpsOf(TCanvasOpKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rect, rc) << c.text;  // the canvas clips to it
    EXPECT_EQ(texts[0].format.align, c.placed) << c.text;
    EXPECT_EQ(texts[0].format.vertical, c.va) << c.text;
    EXPECT_EQ(texts[0].lines, std::vector<std::string>{c.text});
  }
  canvas.Clear();
  DrawStringMulti(canvas, "A;BB;", rc, THorzAlign::Right, TVertAlign::Bottom);
  const auto lines = canvas.OpsOf(TCanvasOpKind::Text);
  ASSERT_EQ(lines.size(), 2u);  // a trailing ";" adds no line
  // Two lines take 26 pixels, so the block starts at 50 - 26 = 24. Each line is aligned by its own
  // width: 60 - 7 = 53 and 60 - 14 = 46.
  EXPECT_EQ((TPoint{lines[0].rect.left, lines[0].rect.top}), (TPoint{53, 24}));
  EXPECT_EQ((TPoint{lines[1].rect.left, lines[1].rect.top}), (TPoint{46, 37}));
  EXPECT_EQ(lines[1].clip, rc);
  // The clip set for the lines must be gone afterwards, or it would cut off later drawing.
  EXPECT_FALSE(canvas.DeviceClip().has_value());
}

TEST(TableGridPainting, OwnerDrawnCellsAreLeftToTheirHandler) {
  GridFixture f(2, 2, true);
  f.grid.OnDrawCell = [](TTableGrid&, TCanvas& canvas, int c, int r, const TRect& rc, bool& handled) {
    // The handler draws nothing itself, so an empty record shows that the grid left the whole cell
    // to it, background and lines included.
    handled = c == 1 && r == 1;
  };
  TRecordingCanvas canvas;
  f.grid.DrawCell(canvas, 1, 1);
  EXPECT_TRUE(canvas.Ops().empty());
  f.grid.DrawCell(canvas, 0, 1);
  EXPECT_FALSE(canvas.Ops().empty());
}

TEST(TableGridPainting, FastDrawCellRedrawsTheInsideAndPlacesTheCaret) {
  GridFixture f(2, 40);
  f.view.height = 100;
  f.grid.Recalculate();
  f.grid.SetCell(1, 2, "12");
  // Dropping what was drawn so far leaves only FastDrawCell's own work in the record.
  f.view.immediate.Clear();
  // Inside (84, 56) to (157, 71); "12" is 14 pixels wide, centred vertically at 57.
  EXPECT_EQ(f.grid.FastDrawCell(1, 2, true), (TPoint{84 + 14 + 1, 57 - 1}));
  EXPECT_TRUE(f.view.immediate.OpsOf(TCanvasOpKind::Polyline).empty());  // the lines stay
  const auto fills = f.view.immediate.OpsOf(TCanvasOpKind::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].rect, (TRect{84, 56, 157, 71}));
  // Rows that are scrolled out of sight and columns that do not exist both give -1, -1, so callers
  // can tell there is no place for a caret.
  EXPECT_EQ(f.grid.FastDrawCell(1, 30, true), (TPoint{-1, -1}));  // out of view
  EXPECT_EQ(f.grid.FastDrawCell(5, 2, true), (TPoint{-1, -1}));
}

TEST(TableGridPainting, HugeTablesPaintOnlyWhatShows) {
  GridFixture f(3, 2);
  f.grid.SetRowCount(kMaxGridRows);
  // The merged block starts far above the scrolled view, and its text still has to be drawn, once.
  f.grid.MergeCells(0, 5, 2, 2000000000, "long");
  f.grid.SetVertOffset(1 << 30);
  TRecordingCanvas canvas;
  f.grid.Paint(canvas);
  // The bound holds only if painting depends on the rows in view; a loop over the table or the
  // merged block would exceed it by far.
  EXPECT_LT(canvas.Ops().size(), 200u);
  const std::vector<std::string> texts = Texts(canvas);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "long"), 1);
}

TEST(TableGridPainting, PartialRepaintDrawsOnlyTheCellsItMeets) {
  GridFixture f(5, 6, true);
  TRecordingCanvas canvas;
  canvas.SetClipRect(f.grid.ClientCellRect(2, 3));
  f.grid.Paint(canvas);
  std::vector<std::string> bodyTexts;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Text)) {
    if (op.text.rfind("c", 0) == 0) bodyTexts.push_back(op.text);
  }
  // The cell and its eight neighbours, which share its border pixels.
  EXPECT_EQ(bodyTexts, (std::vector<std::string>{"c1r2", "c1r3", "c1r4", "c2r2", "c2r3", "c2r4", "c3r2", "c3r3",
                                                 "c3r4"}));
}

TEST(TableGridPainting, CursorPicturesHaveTheirHotSpotsOnTheShape) {
  for (const TGridCursorImage& image : kGridCursorImages) {
    const TPicture picture = TPicture::FromResource(image.resource);
    ASSERT_EQ(picture.Width(), 32) << image.resource;
    ASSERT_EQ(picture.Height(), 32) << image.resource;
    // A hot spot on a transparent pixel would make clicks land beside the visible shape.
    EXPECT_NE(picture.Pixel(image.hotX, image.hotY), picture.TransparentColor()) << image.resource;
  }
  EXPECT_FALSE(GridCursorImage(TGridCursor::Default).has_value());
}

}  // namespace
}  // namespace orbel
