/*
 * Checks the grid's geometry: where columns and rows lie in pixels, which cell or part a point
 * meets, and how far the view may scroll. Each test builds its own GridFixture, changes the view
 * or the columns, and compares the grid's answers with coordinates worked out by hand. Those
 * numbers rest on the fixture's 80-pixel columns, 18-pixel rows and 18-pixel header. The view's
 * width and height are plain assignments, so a Recalculate or a grid setter has to follow before
 * the layout is read.
 */
#include "grid_fixture.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

using test::GridFixture;

TEST(TableGridLayout, InvisibleColumnsTakeNoWidth) {
  GridFixture f(3, 5);
  f.grid.Column(1).SetVisible(false);
  EXPECT_EQ(f.grid.GetColCoord(0), 1);
  EXPECT_EQ(f.grid.GetColCoord(1), 81);
  // Invisible column 1 still has a coordinate but adds nothing to it, so columns 1 and 2 both
  // start at 81.
  EXPECT_EQ(f.grid.GetColCoord(2), 81);
  EXPECT_EQ(f.grid.GetColCoord(3), 161);
  EXPECT_EQ(f.grid.GetColFromX(100), 2);
  EXPECT_EQ(f.grid.GetColFromX(50), 0);
  // A rectangle includes the border pixel shared with the next cell, hence 80 + 1 wide and 18 + 1
  // high. The header is not counted, so row 1 starts at 18.
  EXPECT_EQ(f.grid.GetCellRect(0, 1), (TRect{0, 18, 81, 37}));
  EXPECT_EQ(f.grid.GetCellRect(-1, 1), (TRect{}));
  EXPECT_EQ(f.grid.GetNextVisible(0), 2);
  EXPECT_EQ(f.grid.GetPrevVisible(2), 0);
  // With no visible column further on, the search returns the column it started from rather than
  // -1.
  EXPECT_EQ(f.grid.GetNextVisible(2), 2);
  EXPECT_EQ(f.grid.GetPrevVisible(0), 0);
}

TEST(TableGridLayout, PointsMapToCells) {
  GridFixture f(2, 5);  // header 18 pixels, rows of 18
  int c = -1;
  int r = -1;
  f.grid.GetCellAtPos(10, 5, c, r);  // on the header: row 0
  EXPECT_EQ(r, 0);
  f.grid.GetCellAtPos(500, 290, c, r);  // beyond the last row and column
  EXPECT_EQ(c, 1);
  EXPECT_EQ(r, 4);
  // GetCellAtPos clamps into the grid, but GetRowFromY answers -1 on the header and below the last
  // row. For y 40 it gives (40 - 18) / 18 = 1.
  EXPECT_EQ(f.grid.GetRowFromY(5), -1);
  EXPECT_EQ(f.grid.GetRowFromY(290), -1);
  EXPECT_EQ(f.grid.GetRowFromY(40), 1);
  EXPECT_EQ(f.grid.GetColFromX(500), 1);  // the scan ends at the last column
  EXPECT_EQ(f.grid.GetColFromX(3), 0);
}

TEST(TableGridLayout, MaxVerticalScrollIsWholeRows) {
  struct Case {
    int clientHeight;
    bool footer;
    int maxV;
  };
  // Rows and header take 49 * 20 + 3 * 20 = 1040 pixels. A height of 500 leaves 540; 505 leaves
  // 535, rounded up to the next whole row, 540. The footer adds 20, and a view taller than the
  // table gives 0.
  const Case cases[] = {{500, false, 540}, {505, false, 540}, {500, true, 560}, {2000, false, 0}};
  for (const Case& c : cases) {
    GridFixture f(2, 49);
    f.view.height = c.clientHeight;
    f.grid.SetDefRowHeight(20);
    f.grid.SetHeaderLine(3);
    f.grid.SetShowFooter(c.footer);
    EXPECT_EQ(f.grid.Layout().MaxVScroll, c.maxV) << c.clientHeight;
  }
}

TEST(TableGridLayout, FitToWidthSpreadsPixelsFromTheLeft) {
  struct Case {
    int clientWidth;
    std::vector<bool> resizable;
    std::vector<int> widths;
  };
  // The difference is shared among resizable columns, and the leftmost take the remainder: 245 -
  // 240 = 5 gives 1 each plus 1 for the first two, and -5 takes pixels away in the same pattern.
  const Case cases[] = {
      {245, {true, true, true}, {82, 82, 81}},
      {235, {true, true, true}, {78, 78, 79}},
      {245, {false, false, false}, {80, 80, 80}},
      {100, {false, true, false}, {80, 0, 80}},  // never below zero
  };
  for (const Case& c : cases) {
    GridFixture f(3, 2);
    f.view.width = c.clientWidth;
    for (int i = 0; i < 3; ++i) f.grid.Column(i).SetCanResize(c.resizable[static_cast<std::size_t>(i)]);
    f.grid.SetFitToWidth(true);
    std::vector<int> widths;
    for (int i = 0; i < 3; ++i) widths.push_back(f.grid.GetColWidths(i));
    EXPECT_EQ(widths, c.widths) << c.clientWidth;
  }
}

TEST(TableGridLayout, EnsureVisibleScrollsRowsAndColumnsIntoView) {
  // Client 200 x 200, header 18: rows 0 to 9 show fully (a span of 9 below the first).
  GridFixture f(5, 40);
  f.view.width = 200;
  f.view.height = 200;
  f.grid.Recalculate();
  f.grid.EnsureVisible(0, 10);
  EXPECT_EQ(f.grid.VertOffset(), 18);  // row 10 becomes the last fully shown
  f.grid.EnsureVisible(0, 0);
  EXPECT_EQ(f.grid.VertOffset(), 0);
  f.grid.EnsureVisible(3, 1);
  // Column 3 ends at 1 + 4 * 80 = 321, so the offset is 122.
  EXPECT_EQ(f.grid.HorzOffset(), 321 - 200 + 1);
  f.grid.EnsureVisible(0, 1);
  EXPECT_EQ(f.grid.HorzOffset(), 1);  // column 0's left border pixel stays under the edge
  f.grid.SetShowFooter(true);
  f.grid.EnsureVisible(0, 10);
  EXPECT_EQ(f.grid.VertOffset(), 2 * 18);  // one row stays free for the footer
  // An invalid column cancels the whole call, even though row 30 is out of view.
  f.grid.EnsureVisible(-1, 30);
  EXPECT_EQ(f.grid.VertOffset(), 2 * 18);
  // A table that fits never scrolls.
  GridFixture small(1, 2);
  small.grid.EnsureVisible(0, 1);
  EXPECT_EQ(small.grid.VertOffset(), 0);
}

TEST(TableGridLayout, ScrollingClampsAndAlignsToRows) {
  GridFixture f(3, 40);
  f.view.width = 200;
  f.view.height = 200;
  f.grid.Recalculate();
  // The first argument picks the bar: 1 vertical, 0 horizontal. Position 50 is cut down to 2 * 18
  // = 36.
  f.grid.ScrollMessage(1, TTableGrid::TScrollCode::ThumbTrack, 50);
  EXPECT_EQ(f.grid.VertOffset(), 36);
  f.grid.MouseWheel(-7);
  EXPECT_EQ(f.grid.VertOffset(), 43);  // the wheel is not aligned to rows
  f.grid.ScrollMessage(1, TTableGrid::TScrollCode::PageDown, 0);
  // Paging from the unaligned 43 lands on a row boundary again, 7 * 18.
  EXPECT_EQ(f.grid.VertOffset(), 126);
  f.grid.SetVertOffset(1 << 30);
  EXPECT_EQ(f.grid.VertOffset(), f.grid.Layout().MaxVScroll);
  f.grid.ScrollMessage(0, TTableGrid::TScrollCode::LineDown, 0);
  EXPECT_EQ(f.grid.HorzOffset(), 18);
  f.grid.SetHorzOffset(-5);
  EXPECT_EQ(f.grid.HorzOffset(), 0);
}

TEST(TableGridLayout, AutomaticWidthsAndZeroWidths) {
  GridFixture f(3, 2);
  f.grid.SetCell(1, 0, std::string(30, 'x'));  // 180 pixels of text
  f.grid.Column(2).SetWidth(0);
  f.grid.SetAutoColWidth(true);
  EXPECT_EQ(f.grid.GetColWidths(0), 80);
  EXPECT_EQ(f.grid.GetColWidths(1), 217);  // 30 characters of 7 pixels, + 7
  f.grid.SetAutoColWidth(false);
  f.grid.Column(1).SetWidth(0);
  f.grid.Column(2).SetWidth(-4);
  EXPECT_EQ(f.grid.GetColWidths(2), 0);
  EXPECT_EQ(f.grid.Layout().BodyWidth, 80);
  int c = -1;
  int r = -1;
  // Only 80 pixels of columns are left, so x 300 lies past them all; the zero-width columns must
  // not push the result out of range.
  f.grid.GetCellAtPos(300, 30, c, r);
  EXPECT_GE(c, 0);
  EXPECT_LT(c, 3);
  // Zero row height is refused: one pixel is the least.
  f.grid.SetDefRowHeight(0);
  EXPECT_EQ(f.grid.DefRowHeight(), 1);
}

TEST(TableGridLayout, HitTestFindsEveryPart) {
  GridFixture f(3, 4);
  f.grid.SetGutterKind(TGutterKind::gkNumber);  // gutter 20, header 18
  f.grid.Column(0).SetCanResize(true);
  struct Case {
    int x;
    int y;
    TGridHittest hit;
  };
  // Column 0 ends at 20 + 80 = 100, so x 101 still catches its border. The columns end near 260
  // and the rows near 18 + 4 * 18 = 90, which leaves x 300 and y 150 outside.
  const Case cases[] = {
      {5, 5, TGridHittest::gtLeftTop},  {5, 40, TGridHittest::gtLeft},   {50, 5, TGridHittest::gtTop},
      {50, 40, TGridHittest::gtCell},   {101, 40, TGridHittest::gtColSizing},
      {181, 40, TGridHittest::gtCell},  // column 1's border is not resizable
      {300, 40, TGridHittest::gtNone},  {50, 150, TGridHittest::gtNone},
  };
  for (const Case& c : cases) EXPECT_EQ(f.grid.GetHitTestInfo(c.x, c.y), c.hit) << c.x << "," << c.y;
  // Automatic widths override CanResize, so the same point is now an ordinary cell.
  f.grid.SetAutoColWidth(true);
  EXPECT_EQ(f.grid.GetHitTestInfo(101, 40), TGridHittest::gtCell);
}

}  // namespace
}  // namespace orbel
