// The report grids' cells: kept under "Cell[c][r]" (empty cells without a key), loaded back
// with missing keys as empty; the maximum over cells with its completeness status.
#include "verify/report/report_cells.h"

#include <gtest/gtest.h>

#include <vector>

#include "controls/table_grid/table_grid.h"
#include "foundation/settings/fast_ini.h"
#include "verify/report/grid_number_text.h"

namespace orbel::test {
namespace {

// The outer list holds columns, as in the "Cell[c][r]" keys, so {{"a", ""}, {"", "1,5"}} puts
// "1,5" in column 1, row 1. The row count comes from the first column, so there must be at least
// one and all must be equally long.
void Fill(TTableGrid& grid, const std::vector<std::vector<const char*>>& columns) {
  grid.SetColCount(static_cast<int>(columns.size()));
  grid.SetRowCount(static_cast<int>(columns[0].size()));
  for (std::size_t c = 0; c < columns.size(); ++c)
    for (std::size_t r = 0; r < columns[c].size(); ++r)
      grid.SetCell(static_cast<int>(c), static_cast<int>(r), columns[c][r]);
}

// Text is stored as it stands, decimal comma included. SaveCells returns whether it wrote
// anything, so a grid of empty cells gives false.
TEST(ReportCells, SavedUnderColumnFirstKeysAndLoadedBackWithMissingKeysEmpty) {
  TTableGrid grid;
  Fill(grid, {{"a", ""}, {"", "1,5"}});
  TFastIni store;
  EXPECT_TRUE(SaveCells(store, "7.5.1", grid, 0, 0, 1, 1));
  EXPECT_EQ(store.ReadString("7.5.1", "Cell[0][0]", "?"), "a");
  EXPECT_EQ(store.ReadString("7.5.1", "Cell[1][1]", "?"), "1,5");
  EXPECT_FALSE(store.ValueExists("7.5.1", "Cell[0][1]"));
  EXPECT_FALSE(store.ValueExists("7.5.1", "Cell[1][0]"));
  TTableGrid empty;
  Fill(empty, {{"", ""}, {"", ""}});
  EXPECT_FALSE(SaveCells(store, "other", empty, 0, 0, 1, 1)) << "nothing to write";

  TTableGrid back;
  // Filled with "x" first, so an empty cell after loading shows that the missing key cleared it
  // and was not just passed over.
  Fill(back, {{"x", "x"}, {"x", "x"}});
  LoadCells(store, "7.5.1", back, 0, 0, 1, 1);
  EXPECT_EQ(back.GetCell(0, 0), "a");
  EXPECT_EQ(back.GetCell(0, 1), "");
  EXPECT_EQ(back.GetCell(1, 1), "1,5");
  ClearCells(back, 0, 0, 1, 1);
  EXPECT_EQ(back.GetCell(0, 0), "");
}

// The status is 3 when every cell is a number, 1 when some are and 0 when none is. Values that are
// infinite, not a number or too large for a double count as no number. By magnitude, -3 beats 2
// and keeps its sign.
TEST(ReportCells, MaxOfCellsGivesStatusAndTheSignedValueOfLargestMagnitude) {
  const struct {
    const char* name;
    std::vector<const char*> cells;
    bool byMagnitude;
    int status;
    double max;
  } cases[] = {
      {"all numbers, by value", {"1", "-3", "2"}, false, 3, 2},
      {"all numbers, by magnitude", {"1", "-3", "2"}, true, 3, -3},
      {"tie: the earlier wins", {"-2", "2"}, true, 3, -2},
      {"some numbers", {"abc", "0,5", ""}, false, 1, 0.5},
      {"none: max untouched", {"", "inf", "nan", "1e400"}, true, 0, 99},
  };
  for (const auto& c : cases) {
    TTableGrid grid;
    Fill(grid, {c.cells});
    // A value found in no case's cells, so the last case can show that the maximum is left
    // untouched when there is no number.
    double max = 99;
    EXPECT_EQ(MaxOfCells(max, grid, 0, 0, 0, static_cast<int>(c.cells.size()) - 1, c.byMagnitude), c.status) << c.name;
    EXPECT_EQ(max, c.max) << c.name;
  }
}

TEST(ReportCells, MaxOfCellListFollowsTheListOrder) {
  TTableGrid grid;
  Fill(grid, {{"5", "-5"}, {"x", "7"}});
  double max = 0;
  // The list names column then row, so it visits -5 before 5. Their magnitudes are equal and the
  // first visited stays.
  const TGridCell later[] = {{0, 1}, {0, 0}};
  EXPECT_EQ(MaxOfCellList(max, grid, later, true), 3);
  EXPECT_EQ(max, -5) << "the earlier in the list wins the tie";
  // "x" is skipped and 7 remains, so the status is 1, for some numbers.
  const TGridCell withText[] = {{1, 0}, {1, 1}};
  EXPECT_EQ(MaxOfCellList(max, grid, withText, false), 1);
  EXPECT_EQ(max, 7);
}

TEST(ReportCells, GridNumbersRoundHalfUpToTheStep) {
  EXPECT_EQ(GridNumberText(-0.125, 0.01), "-0.12");
  EXPECT_EQ(GridNumberText(0.125, 0.01), "0.13");
  EXPECT_EQ(GridNumberText(-121.34, 0.1), "-121.3");
  EXPECT_EQ(GridNumberText(-119.96, 0.1), "-120");
}

}  // namespace
}  // namespace orbel::test
