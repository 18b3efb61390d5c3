// The titled string grid: titles filling the cells, composite headers and merged columns,
// alignment and wrap rules, check boxes, row numbers and colours, scrolling, keys and events.
#include "controls/titled_string_grid.h"

#include "controls/key_codes.h"
#include "controls/recording_canvas.h"
#include "support/controls/canvas_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orbel {
namespace {

// A grid of 4 columns, 2 header rows and 3 body rows, each cell 40 x 20.
struct Grid {
  TEmiStringGrid grid;
  Grid() {
    grid.SetColCount(4);
    grid.SetRowCount(5);
    grid.SetFixedRows(2);
    for (int c = 0; c < 4; ++c) grid.SetColWidth(c, 40);
    for (int r = 0; r < 5; ++r) grid.SetRowHeight(r, 20);
    grid.SetBounds(0, 0, 200, 120);
  }
  // What DrawCell drew for one cell.
  TRecordingCanvas Draw(int col, int row, TGridDrawState state = {}) {
    TRecordingCanvas canvas;
    state.fixed = state.fixed || col < grid.FixedCols() || row < grid.FixedRows();
    grid.DrawCell(canvas, col, row, grid.CellRect(col, row), state);
    return canvas;
  }
};

TEST(TitledStringGridTest, TitlesFillTheHeaderRowsThenTheColumnsBelow) {
  Grid g;
  g.grid.SetCell(2, 3, "typed by an editor");
  g.grid.SetColTitles({"", "Standard", "Standard", "Standard", "", "N", "Type", "Label"});
  EXPECT_EQ(g.grid.Cell(2, 3), "") << "titles erase the other contents";
  EXPECT_EQ(g.grid.Cell(0, 0), " ") << "an empty title fills its cell with a space";
  EXPECT_EQ(g.grid.Cell(3, 0), "Standard");
  EXPECT_EQ(g.grid.Cell(0, 1), " ");
  EXPECT_EQ(g.grid.Cell(3, 1), "Label");

  g.grid.SetRowTitles({"a", "b", "c", "d"});
  // Column 0 gets the first three below its (filled) header cells, column 1 the next one.
  EXPECT_EQ(g.grid.Cell(0, 2), "a");
  EXPECT_EQ(g.grid.Cell(0, 4), "c");
  EXPECT_EQ(g.grid.Cell(1, 2), "d");
  EXPECT_EQ(g.grid.Cell(1, 3), "");
  EXPECT_EQ(g.grid.Cell(3, 1), "Label") << "the column titles are written again";
}

TEST(TitledStringGridTest, CompositeHeadersMergeEqualNeighbours) {
  Grid g;
  g.grid.SetColTitles({"", "Standard", "Standard", "Standard", "", "N", "Type", "Label"});
  g.grid.SetCompositeHeader(true);
  EXPECT_FALSE(g.grid.Ctl3D());
  struct Case {
    int col, row;
    TRect drawn;
  };
  const Case cases[] = {
      {1, 0, {41, 0, 163, 20}},   // the three "Standard" cells as one, from any of them
      {3, 0, {41, 0, 163, 20}},
      {2, 1, {82, 21, 122, 41}},  // "Type" stands alone
      {0, 0, {0, 0, 40, 41}},     // the two blanks of column 0 are equal: one cell two rows high
      {2, 3, {82, 63, 122, 83}},  // body cells never merge
  };
  for (const Case& c : cases) EXPECT_EQ(g.grid.DrawnRect(c.col, c.row), c.drawn) << c.col << "," << c.row;
  // A title equal in both header rows draws as one cell two rows high.
  g.grid.SetCell(1, 0, "Terminal Impedance");
  g.grid.SetCell(1, 1, "Terminal Impedance");
  const Case tallCases[] = {{1, 1, {41, 0, 81, 41}}, {1, 0, {41, 0, 81, 41}}, {2, 0, {82, 0, 163, 20}}};
  for (const Case& c : tallCases) EXPECT_EQ(g.grid.DrawnRect(c.col, c.row), c.drawn) << c.col << "," << c.row;

  // A header two rows high wraps its text when it is wider than the cell.
  TRecordingCanvas tall = g.Draw(1, 1);
  auto texts = tall.OpsOf(TCanvasOpKind::Text);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts[0].format.wordBreak);
  EXPECT_GT(texts[0].lines.size(), 1u);
  const auto frame = tall.OpsOf(TCanvasOpKind::Polyline);
  ASSERT_EQ(frame.size(), 2u);  // the raised frame round the grown cell, nothing else
  EXPECT_EQ(frame[0].points, (std::vector<TPoint>{{41, 40}, {80, 40}, {80, 0}}));
  EXPECT_EQ(frame[0].pen.color, clGray);
  EXPECT_EQ(frame[1].points, (std::vector<TPoint>{{41, 40}, {41, 0}, {80, 0}}));
  EXPECT_EQ(frame[1].pen.color, clWhite);
  // A one-row header does not wrap.
  texts = g.Draw(3, 0).OpsOf(TCanvasOpKind::Text);
  EXPECT_FALSE(texts.at(0).format.wordBreak);
}

TEST(TitledStringGridTest, MergedFixedColumnGrowsOverAllRows) {
  Grid g;
  g.grid.SetFixedColStyle(TFixedColStyle::fcsMerge);
  for (int r = 1; r < 5; ++r) g.grid.SetCell(0, r, r < 4 ? "Port 1" : "Port 2");
  EXPECT_EQ(g.grid.DrawnRect(0, 2), (TRect{0, 21, 40, 83})) << "rows 1 to 3, not the blank above";
  EXPECT_EQ(g.grid.DrawnRect(0, 4), (TRect{0, 84, 40, 104}));
  EXPECT_EQ(g.grid.DrawnRect(1, 2), g.grid.CellRect(1, 2)) << "only fixed columns merge";
  // Header cells outside the merged column get the raised frame.
  EXPECT_EQ(g.Draw(2, 0).OpsOf(TCanvasOpKind::Polyline).size(), 2u);
}

TEST(TitledStringGridTest, AlignmentAndWrapKeepEachOtherConsistent) {
  TEmiStringGrid grid;
  grid.SetDefaultCellsAlignment(TCellAlignment::caBottomRight);
  grid.SetDefaultMultiLineCells(true);
  EXPECT_EQ(grid.DefaultCellsAlignment(), TCellAlignment::caTopRight);
  grid.SetDefaultCellsAlignment(TCellAlignment::caCenter);
  EXPECT_FALSE(grid.DefaultMultiLineCells());
  struct Case {
    TCellAlignment in, top;
  };
  const Case moves[] = {
      {TCellAlignment::caCenter, TCellAlignment::caTopCenter},
      {TCellAlignment::caBottomCenter, TCellAlignment::caTopCenter},
      {TCellAlignment::caMiddleRight, TCellAlignment::caTopRight},
      {TCellAlignment::caMiddleLeft, TCellAlignment::caTopLeft},
      {TCellAlignment::caBottomLeft, TCellAlignment::caTopLeft},
      {TCellAlignment::caTopCenter, TCellAlignment::caTopCenter},
  };
  for (const Case& c : moves) EXPECT_EQ(TopAlignmentOf(c.in), c.top) << static_cast<int>(c.in);
  grid.SetDefaultCellsAlignment(TCellAlignment::caTopCenter);
  grid.SetDefaultMultiLineCells(true);
  grid.SetDefaultCellsAlignment(TCellAlignment::caTopLeft);
  EXPECT_TRUE(grid.DefaultMultiLineCells()) << "a top alignment keeps the wrap";
}

TEST(TitledStringGridTest, CellTextPlacement) {
  Grid g;
  g.grid.SetCell(1, 3, "A text far wider than its cell");
  g.grid.SetCell(2, 3, "ab&c");
  g.grid.SetDefaultCellsAlignment(TCellAlignment::caCenter);
  auto wide = g.Draw(1, 3).OpsOf(TCanvasOpKind::Text).at(0);
  EXPECT_EQ(wide.format.align, THorzAlign::Left) << "a wide centred text falls back to the left";
  EXPECT_EQ(wide.format.vertical, TVertAlign::Center);
  EXPECT_FALSE(wide.format.wordBreak);
  EXPECT_EQ(wide.rect, (TRect{44, 64, 80, 82})) << "left text starts 2 pixels into the shrunk cell";
  auto narrow = g.Draw(2, 3).OpsOf(TCanvasOpKind::Text).at(0);
  EXPECT_EQ(narrow.format.align, THorzAlign::Center);
  EXPECT_TRUE(narrow.format.noPrefix) << "ampersands show as they are";
  EXPECT_EQ(narrow.lines, (std::vector<std::string>{"ab&c"}));

  g.grid.SetDefaultCellsAlignment(TCellAlignment::caBottomRight);
  EXPECT_EQ(g.Draw(2, 3).OpsOf(TCanvasOpKind::Text).at(0).rect, (TRect{83, 64, 119, 82}));
  g.grid.SetDefaultMultiLineCells(true);
  wide = g.Draw(1, 3).OpsOf(TCanvasOpKind::Text).at(0);
  EXPECT_TRUE(wide.format.wordBreak);
  EXPECT_EQ(wide.format.align, THorzAlign::Right);
}

TEST(TitledStringGridTest, CheckBoxesNumbersAndPointer) {
  Grid g;
  g.grid.SetCell(2, 3, "Checked");
  g.grid.SetCell(3, 3, "Unchecked");
  g.grid.SetCell(2, 0, "Checked");

  TRecordingCanvas checked = g.Draw(2, 3);
  const auto box = checked.OpsOf(TCanvasOpKind::Rectangle);
  ASSERT_EQ(box.size(), 1u);
  EXPECT_EQ(box[0].rect, (TRect{96, 67, 107, 78})) << "11 x 11, centred";
  EXPECT_EQ(box[0].pen.color, clSilver);
  EXPECT_EQ(box[0].brush.color, clWhite);
  const auto ticks = checked.OpsOf(TCanvasOpKind::Polyline);
  ASSERT_GE(ticks.size(), 3u);
  for (int dy = 0; dy < 3; ++dy)
    EXPECT_EQ(ticks[static_cast<std::size_t>(dy)].points,
              (std::vector<TPoint>{{98, 71 + dy}, {100, 73 + dy}, {105, 68 + dy}}));
  EXPECT_TRUE(checked.OpsOf(TCanvasOpKind::Text).empty());

  TRecordingCanvas unchecked = g.Draw(3, 3);
  EXPECT_EQ(unchecked.OpsOf(TCanvasOpKind::Rectangle).size(), 1u);
  // Only the closing line of the last column, no tick.
  EXPECT_EQ(unchecked.OpsOf(TCanvasOpKind::Polyline).size(), 1u);

  const auto fixedText = g.Draw(2, 0).OpsOf(TCanvasOpKind::Text);
  ASSERT_EQ(fixedText.size(), 1u) << "a fixed cell shows the word";
  EXPECT_EQ(fixedText[0].text, "Checked");

  g.grid.SetFixedColStyle(TFixedColStyle::fcsNumeric);
  EXPECT_EQ(g.Draw(0, 2).OpsOf(TCanvasOpKind::Text).at(0).text, "1") << "the first body row is 1";
  EXPECT_EQ(g.Draw(0, 4).OpsOf(TCanvasOpKind::Text).at(0).text, "3");

  g.grid.SetFixedColStyle(TFixedColStyle::fcsPointer);
  g.grid.MoveTo(1, 3);
  const auto pointer = g.Draw(0, 3).OpsOf(TCanvasOpKind::Polyline);
  ASSERT_GE(pointer.size(), 3u);
  // Inner (1, 64, 39, 82): x0 = 1 + (38 - 6) / 2 = 17, y0 = 64 + (18 - 11) / 2 = 67.
  EXPECT_EQ(pointer[0].points, (std::vector<TPoint>{{17, 67}, {17, 78}}));
  EXPECT_EQ(pointer[2].points, (std::vector<TPoint>{{18, 77}, {24, 71}}));
  EXPECT_EQ(pointer[2].pen.color, clWhite);
  EXPECT_TRUE(g.Draw(0, 2).OpsOf(TCanvasOpKind::Polyline).empty()) << "only the current row points";
}

TEST(TitledStringGridTest, RowColoursAndTheOwnersEvent) {
  Grid g;
  g.grid.SetCellsColor(RGB(9, 9, 9));
  g.grid.MoveTo(2, 3);
  auto background = [&](int col, int row, bool selected) {
    return g.Draw(col, row, {selected, false, false}).OpsOf(TCanvasOpKind::FillRect).at(0).brush.color;
  };
  EXPECT_EQ(background(2, 3, true), kSelectedCellColor);
  EXPECT_EQ(background(1, 3, false), kCurrentRowColor);
  EXPECT_EQ(background(1, 4, false), RGB(9, 9, 9));
  EXPECT_EQ(g.Draw(2, 0).OpsOf(TCanvasOpKind::FillRect).at(0).brush.color, ColorToRGB(clBtnFace));

  g.grid.SetCell(1, 4, "x");
  g.grid.OnGetCellColor = [](TEmiStringGrid&, int row, int col, TGridDrawState, TCellAlignment& a, TColor& cell,
                             TColor& text) {
    if (row == 4 && col == 1) {
      a = TCellAlignment::caMiddleRight;
      cell = RGB(0, 200, 0);
      text = RGB(200, 0, 0);
    }
  };
  TRecordingCanvas canvas = g.Draw(1, 4);
  EXPECT_EQ(canvas.OpsOf(TCanvasOpKind::FillRect).at(0).brush.color, RGB(0, 200, 0));
  const auto text = canvas.OpsOf(TCanvasOpKind::Text).at(0);
  EXPECT_EQ(text.font.color, RGB(200, 0, 0));
  EXPECT_EQ(text.format.align, THorzAlign::Right);
  // The closing line under the last row.
  const auto lines = canvas.OpsOf(TCanvasOpKind::Polyline);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].points, (std::vector<TPoint>{{41, 104}, {82, 104}}));
}

TEST(TitledStringGridTest, APressOnABodyCellMakesItCurrent) {
  Grid g;
  struct Case {
    int x, y;
    int col, row;  // current afterwards
  };
  const Case cases[] = {
      {90, 70, 2, 3},   // inside column 2, row 3
      {10, 90, 2, 3},   // a fixed cell: no move
      {81, 90, 2, 3},   // the grid line between columns 1 and 2
      {160, 100, 3, 4},
      {190, 100, 3, 4}, // right of the last column
  };
  for (const Case& c : cases) {
    g.grid.PlatformMouseDown(TMouseButton::Left, {}, c.x, c.y);
    g.grid.PlatformMouseUp(TMouseButton::Left, {}, c.x, c.y);
    EXPECT_EQ(g.grid.Col(), c.col) << c.x << "," << c.y;
    EXPECT_EQ(g.grid.Row(), c.row) << c.x << "," << c.y;
  }
}

TEST(TitledStringGridTest, CountsPastTheCellLimitChangeNothingAndPaintingStopsAtTheEdge) {
  TEmiStringGrid grid;
  grid.SetColCount(3);
  grid.SetRowCount(2000);
  grid.SetCell(2, 1999, "last");
  grid.SetColCount(2'000'000);  // 4e9 cells: refused
  EXPECT_EQ(grid.ColCount(), 3);
  grid.SetRowCount(-5);
  EXPECT_EQ(grid.RowCount(), 1);
  grid.SetRowCount(2000);
  EXPECT_EQ(grid.Cell(2, 1999), "") << "a row given up and made again is empty";
  grid.SetBounds(0, 0, 100, 51);  // columns of 64 and rows of 24, one grid line apart
  TRecordingCanvas canvas;
  grid.Paint(canvas);
  EXPECT_EQ(canvas.OpsOf(TCanvasOpKind::FillRect).size(), 1u + 2 * 3) << "the background and 2 x 3 cells";
}

// A grid of 10 columns of 40 wide and 20001 rows of 20 high (one fixed row and column) in a
// 200 x 126 control: 5 body rows and 3 body columns wholly in view below and right of the
// fixed ones.
struct LongGrid {
  TEmiStringGrid grid;
  LongGrid() {
    grid.SetColCount(10);
    grid.SetRowCount(20001);
    grid.SetDefaultColWidth(40);
    grid.SetDefaultRowHeight(20);
    grid.SetBounds(0, 0, 200, 126);
    for (int r = 0; r < grid.RowCount(); ++r) grid.SetCell(1, r, "r" + std::to_string(r));
  }
};

TEST(TitledStringGridTest, ALongGridPaintsOnlyTheCellsInView) {
  LongGrid g;
  g.grid.MoveTo(9, 10000);
  EXPECT_EQ(g.grid.TopRow(), 10000 - 5 + 1) << "the current row is the last one in view";
  EXPECT_EQ(g.grid.LeftCol(), 9 - 3 + 1);
  TRecordingCanvas canvas;
  g.grid.Paint(canvas);
  // The background, then 6 rows (the fixed one and 5) x 4 columns (the fixed one and 7 to 9).
  EXPECT_EQ(canvas.OpsOf(TCanvasOpKind::FillRect).size(), 1u + 6 * 4);
  const auto textsOf = [](const TRecordingCanvas& c) {
    std::vector<std::string> texts;
    for (const TCanvasOp& op : c.OpsOf(TCanvasOpKind::Text))
      if (!op.text.empty()) texts.push_back(op.text);
    return texts;
  };
  EXPECT_TRUE(textsOf(canvas).empty()) << "column 1 is scrolled out";
  g.grid.MoveTo(1, 10000);
  TRecordingCanvas again;
  g.grid.Paint(again);
  EXPECT_EQ(textsOf(again), (std::vector<std::string>{"r0", "r9996", "r9997", "r9998", "r9999", "r10000"}));
  // Rectangles and hits follow the scroll; a cell scrolled out has none.
  EXPECT_EQ(g.grid.CellRect(1, 10000), (TRect{41, 105, 81, 125}));
  EXPECT_EQ(g.grid.CellRect(1, 5), (TRect{}));
  EXPECT_EQ(g.grid.CellRect(0, 0), (TRect{0, 0, 40, 20}));
  int col = 0, row = 0;
  ASSERT_TRUE(g.grid.CellAt(50, 30, col, row));
  EXPECT_EQ(col, 1);
  EXPECT_EQ(row, 9996);
}

TEST(TitledStringGridTest, KeysMoveTheCurrentCellAndKeepItInView) {
  LongGrid g;
  int clicks = 0;
  g.grid.OnClick = [&](TControl&) { ++clicks; };
  struct Case {
    int key;
    bool ctrl;
    int col, row, top;  // afterwards
  };
  const Case cases[] = {
      {kKeyUp, false, 1, 1, 1},          // at the first body row already
      {kKeyDown, false, 1, 2, 1},
      {kKeyPageDown, false, 1, 7, 6},    // a page of 5 rows, the view with it
      {kKeyPageDown, false, 1, 12, 11},
      {kKeyPageUp, false, 1, 7, 6},
      {kKeyRight, false, 2, 7, 6},
      {kKeyEnd, false, 9, 7, 6},
      {kKeyHome, false, 1, 7, 6},
      {kKeyEnd, true, 9, 20000, 19996},  // the last page fills the view
      {kKeyPageDown, false, 9, 20000, 19996},
      {kKeyDown, false, 9, 20000, 19996},
      {kKeyUp, false, 9, 19999, 19996},
      {kKeyHome, true, 1, 1, 1},
  };
  int moves = 0;
  for (const Case& c : cases) {
    const int before = g.grid.Col() * 100000 + g.grid.Row();
    TShiftState shift;
    shift.ctrl = c.ctrl;
    EXPECT_TRUE(g.grid.KeyDown(c.key, shift));
    EXPECT_EQ(g.grid.Col(), c.col) << c.key;
    EXPECT_EQ(g.grid.Row(), c.row) << c.key;
    EXPECT_EQ(g.grid.TopRow(), c.top) << c.key;
    if (g.grid.Col() * 100000 + g.grid.Row() != before) ++moves;
  }
  EXPECT_EQ(clicks, moves) << "each move is a click; a key that moves nothing is none";
  EXPECT_FALSE(g.grid.KeyDown(kKeyF1, {}));
  // A shorter table keeps the view inside it.
  g.grid.MoveTo(1, 20000);
  g.grid.SetRowCount(4);
  EXPECT_EQ(g.grid.TopRow(), 1);
  EXPECT_EQ(g.grid.Row(), 3);
}

TEST(TitledStringGridTest, ClicksKeysFocusAndTheOwnersSayOnMoves) {
  LongGrid g;
  std::vector<std::string> events;
  g.grid.OnClick = [&](TControl&) { events.push_back("click"); };
  g.grid.OnDblClick = [&](TControl&) { events.push_back("double"); };
  g.grid.OnKeyPress = [&](TEmiStringGrid&, char32_t c) { events.push_back(std::string("key ") + char(c)); };
  g.grid.OnEnter = [&](TControl&) { events.push_back("enter"); };
  g.grid.OnExit = [&](TControl&) { events.push_back("exit"); };
  g.grid.OnSelectCell = [&](TEmiStringGrid&, int col, int) { return col != 3; };
  g.grid.PlatformMouseDown(TMouseButton::Left, {}, 100, 50);  // column 2, row 2
  g.grid.PlatformMouseUp(TMouseButton::Left, {}, 100, 50);
  g.grid.PlatformMouseDown(TMouseButton::Left, {}, 130, 50);  // column 3: refused, still a click
  g.grid.DblClick();
  g.grid.KeyPress(U'5');
  g.grid.DoFocusChanged(true);
  g.grid.DoFocusChanged(true);
  g.grid.DoFocusChanged(false);
  EXPECT_EQ(events, (std::vector<std::string>{"click", "click", "double", "key 5", "enter", "exit"}));
  EXPECT_EQ(g.grid.Col(), 2);
  EXPECT_EQ(g.grid.Row(), 2);
  EXPECT_TRUE(g.grid.KeyDown(kKeyRight, {}));
  EXPECT_EQ(g.grid.Col(), 2) << "the owner refuses column 3";
}

}  // namespace
}  // namespace orbel
