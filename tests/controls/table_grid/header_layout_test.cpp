/*
 * Checks how column titles become header cells and how merged ranges behave in the grid. Titles
 * are split into lines at backslashes or line breaks, and equal neighbouring texts join into one
 * cell. The first test calls the layout function directly; the others go through a grid, where
 * changes to titles, visibility or line count must show in the header at once. Ranges count
 * columns and rows from zero and include both ends.
 */
#include "controls/recording_canvas.h"
#include "controls/table_grid/header_layout.h"
#include "foundation/abort.h"
#include "grid_fixture.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

using test::GridFixture;

TEST(HeaderLayout, TitlesJoinIntoHeaderCells) {
  struct Case {
    const char* name;
    std::vector<THeaderTitle> titles;
    int lines;
    std::vector<THeaderInfo> cells;
  };
  // Cells come out column by column and from top to bottom within a column, ordered by their upper
  // left corner. A joined cell is listed once, at its first column. Equal texts that do not touch
  // stay apart, like the two "R" cells with "S" between them.
  const Case cases[] = {
      {"port and frequency groups",
       {{"P"}, {"Q\\R"}, {"Q\\S"}, {"T\\R"}},
       2,
       {{"P", {0, 0, 0, 1}}, {"Q", {1, 0, 2, 0}}, {"R", {1, 1, 1, 1}}, {"S", {2, 1, 2, 1}}, {"T", {3, 0, 3, 0}},
        {"R", {3, 1, 3, 1}}}},
      {"last text repeats downwards", {{"A\\B"}}, 3, {{"A", {0, 0, 0, 0}}, {"B", {0, 1, 0, 2}}}},
      {"a title over three lines", {{"X"}, {"Y\\Z"}}, 3,
       {{"X", {0, 0, 0, 2}}, {"Y", {1, 0, 1, 0}}, {"Z", {1, 1, 1, 2}}}},
      {"an invisible column splits a title", {{"G"}, {"G", false}, {"G"}}, 1,
       {{"G", {0, 0, 0, 0}}, {"G", {2, 0, 2, 0}}}},
      {"neighbours with one text join both ways", {{"G"}, {"G"}}, 2, {{"G", {0, 0, 1, 1}}}},
      {"texts beyond the lines are dropped", {{"A\\B\\C"}}, 2, {{"A", {0, 0, 0, 0}}, {"B", {0, 1, 0, 1}}}},
      {"line breaks separate lines too", {{"A\r\nB"}, {"A\nC"}}, 2,
       {{"A", {0, 0, 1, 0}}, {"B", {0, 1, 0, 1}}, {"C", {1, 1, 1, 1}}}},
      {"empty titles", {{""}, {""}}, 2, {{"", {0, 0, 1, 1}}}},
      {"no header lines", {{"A"}}, 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildHeaderInfos(c.titles, c.lines), c.cells) << c.name;
}

TEST(HeaderLayout, GridRebuildsItsHeaderOnEveryTitleOrVisibilityChange) {
  GridFixture f(3, 2);
  f.grid.SetHeaderLine(2);
  f.grid.Column(0).SetTitle("Port 1\\1 GHz");
  f.grid.Column(1).SetTitle("Port 1\\2 GHz");
  f.grid.Column(2).SetTitle("Limit;dB");
  EXPECT_EQ(f.grid.HeaderCellsCount(), 4);
  EXPECT_EQ(f.grid.HeaderCells(0), (THeaderInfo{"Port 1", {0, 0, 1, 0}}));
  // The semicolon does not split a title, so this one text fills both lines. It has index 3
  // because "Port 1", "1 GHz" and "2 GHz" belong to earlier columns.
  EXPECT_EQ(f.grid.HeaderCells(3), (THeaderInfo{"Limit;dB", {2, 0, 2, 1}}));
  f.grid.Column(1).SetVisible(false);
  EXPECT_EQ(f.grid.HeaderCellsCount(), 3);  // the hidden column takes none
  EXPECT_EQ(f.grid.Layout().FixedHeight, 36);
  EXPECT_THROW((void)f.grid.HeaderCells(3), EAbort);
  // A negative line count acts as zero and leaves no header cells.
  f.grid.SetHeaderLine(-3);
  EXPECT_EQ(f.grid.HeaderCellsCount(), 0);
}

TEST(MergedCells, RangesCoverTheirCellsInsideTheGrid) {
  GridFixture f(4, 3, true);
  // The corners are given in reverse order and must be sorted into {1, 0, 3, 1}.
  TMergeCell& m = f.grid.MergeCells(3, 1, 1, 0, "joined");
  EXPECT_EQ(m.Rc, (TCellRange{1, 0, 3, 1}));
  EXPECT_EQ(m.HorzAlign, THorzAlign::Center);
  EXPECT_EQ(m.VertAlign, TVertAlign::Center);
  for (int c = 1; c <= 3; ++c) {
    for (int r = 0; r <= 1; ++r) {
      EXPECT_EQ(f.grid.GetCell(c, r), "");
      EXPECT_EQ(f.grid.GetObject(c, r), kMergedCellObject);
    }
  }
  EXPECT_EQ(f.grid.GetCell(0, 0), "c0r0");
  EXPECT_EQ(f.grid.GetCell(1, 2), "c1r2");
  // Far beyond the grid: only the cells inside are marked, nothing is padded past it.
  f.grid.MergeCells(INT32_MIN, 2, INT32_MAX, INT32_MAX, "huge");
  TRecordingCanvas canvas;
  f.grid.Paint(canvas);
  EXPECT_EQ(f.grid.GetObject(3, 2), kMergedCellObject);
  for (int c = 0; c < 4; ++c) EXPECT_LE(f.grid.Columns()[c].Strings().size(), 3u);
  // Cell (0, 0) lies in neither range, yet clearing the merges also drops the object set here.
  f.grid.SetObject(0, 0, 9);
  f.grid.ClearMergeCells();
  EXPECT_TRUE(f.grid.GetMergedCellsData().empty());
  EXPECT_EQ(f.grid.GetObject(0, 0), kNoCellObject);
  EXPECT_EQ(f.grid.GetCell(2, 1), "");  // emptied texts stay empty
}

// While an update is open the covered texts stay readable; they are emptied when the update ends.
TEST(MergedCells, RangeAddedInsideTheBracketTakesEffectAtItsEnd) {
  GridFixture f(2, 2, true);
  f.grid.BeginUpdate();
  f.grid.MergeCells(0, 0, 1, 0, "m");
  EXPECT_EQ(f.grid.GetCell(1, 0), "c1r0");
  f.grid.EndUpdate();
  EXPECT_EQ(f.grid.GetCell(1, 0), "");
}

}  // namespace
}  // namespace orbel
