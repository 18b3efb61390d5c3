/*
 * Checks the grid's data side: reading numbers from text, bounds of cell access, write events, row
 * and column counts, update brackets, format marks and column defaults. Program writes through
 * SetCell and user writes through InternalSetCell end in the same column texts, but the user path
 * also passes the event handlers and the read-only check. Out-of-range access comes in two styles,
 * which the tests keep apart: the plain calls raise EAbort, while the Safe calls and GetValues
 * return a neutral value. Where repaints matter, the fixture's view records them, and a test
 * clears those records before the step it measures.
 */
#include "controls/table_grid/cell_number.h"
#include "foundation/abort.h"
#include "grid_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace orbel {
namespace {

using test::GridFixture;

TEST(CellNumber, ReadsPointAndCommaAndRejectsTheRest) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // A comma or a point may be the decimal separator, but one of them only, so "1.234,5" is refused
  // rather than read as thousands. Surrounding blanks and control characters are skipped, inner
  // blanks are not. "1e999" does not fit a double and counts as no number. In "\x01 7" the blank
  // also ends the hex escape, which would otherwise take in the 7.
  const Case cases[] = {
      {"1,5", 1.5},      {"1.5", 1.5},           {"  1,5 \t", 1.5},   {"1.5e3", 1500.0},
      {"-2E-1", -0.2},   {"\x01 7\r\n", 7.0},    {"", std::nullopt},  {"   ", std::nullopt},
      {"word", std::nullopt}, {"1.2.3", std::nullopt}, {"1.234,5", std::nullopt},
      {"1 000", std::nullopt}, {"1e999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadCellNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(TableGridModel, NumbersReadFromCellsNeverFail) {
  GridFixture f(2, 3);
  f.grid.SetCell(0, 0, " 1,5 ");
  f.grid.SetCell(1, 2, "abc");
  EXPECT_DOUBLE_EQ(f.grid.GetValues(0, 0), 1.5);
  EXPECT_TRUE(f.grid.GetIsNumber(0, 0));
  // Zero alone does not tell a missing number from a real 0; GetIsNumber makes that difference.
  EXPECT_EQ(f.grid.GetValues(1, 2), 0.0);
  EXPECT_FALSE(f.grid.GetIsNumber(1, 2));
  // Beyond the stored entries, beyond the last column, negative: 0 and no number.
  EXPECT_EQ(f.grid.GetValues(0, 2), 0.0);
  EXPECT_EQ(f.grid.GetValues(5, 0), 0.0);
  EXPECT_FALSE(f.grid.GetIsNumber(-1, -1));
}

TEST(TableGridModel, EveryCellAccessOutsideTheGridRaises) {
  GridFixture f(3, 4);
  // The list holds the first index past each end, negatives on either axis, and INT32_MAX, where
  // adding 1 during a check would overflow.
  const std::pair<int, int> outside[] = {{3, 0}, {0, 4}, {-1, 0}, {0, -1}, {-5, -5}, {INT32_MAX, 0}};
  for (const auto& cell : outside) {
    const int c = cell.first, r = cell.second;  // lambdas below capture them
    SCOPED_TRACE(testing::Message() << c << "," << r);
    // A call that returns normally reaches ADD_FAILURE. Only EAbort is caught, so another
    // exception type fails the test too.
    auto expectError = [](auto&& call) {
      try {
        call();
        ADD_FAILURE() << "no error";
      } catch (const EAbort& e) {
        EXPECT_STREQ(e.what(), "Cell Index out of bound.");
      }
    };
    expectError([&] { (void)f.grid.GetCell(c, r); });
    expectError([&] { f.grid.SetCell(c, r, "x"); });
    expectError([&] { f.grid.InternalSetCell(c, r, "x", true, true); });
    expectError([&] { (void)f.grid.GetObject(c, r); });
    expectError([&] { f.grid.SetObject(c, r, 7); });
    EXPECT_EQ(f.grid.SafeGetCell(c, r), "");
  }
  // A refused write must not have grown the column's storage on the way to the error.
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(f.grid.Columns()[c].Strings().empty()) << "nothing padded";
}

TEST(TableGridModel, ActiveCellReadsAndWritesWithoutMoving) {
  GridFixture f(4, 5);
  f.grid.SetCol(2);
  f.grid.SetRow(3);
  f.grid.SetActiveCell("v");
  EXPECT_EQ(f.grid.GetCell(2, 3), "v");
  EXPECT_EQ(f.grid.GetActiveCell(), "v");
  EXPECT_EQ(f.grid.Col(), 2);
  EXPECT_EQ(f.grid.Row(), 3);
  // No active cell, as before printing a page.
  f.grid.SetRow(-1);
  f.grid.SetCol(-1);
  // Reading and writing the active cell both go through the bounds check, so position -1, -1
  // raises instead of being ignored.
  EXPECT_THROW((void)f.grid.GetActiveCell(), EAbort);
  EXPECT_THROW(f.grid.SetActiveCell("w"), EAbort);
}

// Records the three cell events in firing order, as text that a test can compare in one step.
// Attach stores the log's address in the grid's handlers, so the log has to stay in place while
// the grid can still fire events.
struct EventLog {
  std::vector<std::string> calls;
  bool allow = true;
  void Attach(TTableGrid& grid) {
    grid.OnCellChanging = [this](TTableGrid&, int c, int r, bool& can) {
      calls.push_back("changing " + GridFixture::Name(c, r));
      can = allow;
    };
    grid.OnCellChange = [this](TTableGrid&, int c, int r, std::string& s) {
      calls.push_back("change " + GridFixture::Name(c, r) + " " + s);
    };
    grid.OnCellAssignment = [this](TTableGrid&, int c, int r, std::string& s) {
      // The text is logged before it is changed, so the log shows what the handler received and
      // the cell shows what it returned.
      calls.push_back("assign " + GridFixture::Name(c, r) + " " + s);
      s = "[" + s + "]";
    };
  }
};

TEST(TableGridModel, UserWritesFireTheCellEventsAndReadOnlyRefusesThem) {
  GridFixture f(2, 2);
  EventLog log;
  log.Attach(f.grid);
  f.grid.SetCell(0, 0, "program");
  EXPECT_TRUE(log.calls.empty());
  // The fourth argument marks a user's write and the fifth asks for the assignment event as well.
  // That is why the typed text is stored as it is and the pasted one gets brackets.
  f.grid.InternalSetCell(0, 0, "typed", true, false);
  f.grid.InternalSetCell(0, 1, "pasted", true, true);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"changing c0r0", "change c0r0 typed", "changing c0r1",
                                                 "change c0r1 pasted", "assign c0r1 pasted"}));
  EXPECT_EQ(f.grid.GetCell(0, 1), "[pasted]");
  // The same text again fires nothing.
  log.calls.clear();
  f.grid.InternalSetCell(0, 0, "typed", true, true);
  EXPECT_TRUE(log.calls.empty());
  // A veto leaves the text.
  log.allow = false;
  f.grid.InternalSetCell(0, 0, "other", true, false);
  EXPECT_EQ(f.grid.GetCell(0, 0), "typed");
  // OnCellChanging comes first, and its refusal stops the later events as well as the write.
  EXPECT_EQ(log.calls, std::vector<std::string>{"changing c0r0"});
  // A read-only column takes the program's write, not the user's.
  f.grid.Column(1).SetReadOnly(true);
  f.grid.SetCell(1, 0, "program");
  f.grid.InternalSetCell(1, 0, "user", true, true);
  EXPECT_EQ(f.grid.GetCell(1, 0), "program");
}

TEST(TableGridModel, RowsInsertDeleteAndAdd) {
  GridFixture f(2, 4, true);
  f.grid.InsertRow(1);
  // The new row is empty and the rows from index 1 on move down, in both columns alike.
  EXPECT_EQ(f.ColumnTexts(0), (std::vector<std::string>{"c0r0", "", "c0r1", "c0r2", "c0r3"}));
  f.grid.DeleteRow(0);
  EXPECT_EQ(f.ColumnTexts(1), (std::vector<std::string>{"", "c1r1", "c1r2", "c1r3"}));
  f.grid.DeleteRow(f.grid.RowCount());  // outside: nothing
  f.grid.InsertRow(-1);
  EXPECT_EQ(f.grid.RowCount(), 4);
  // The last row active: deleting it moves the active row up.
  f.grid.SetRow(3);
  f.grid.DeleteRow(3);
  EXPECT_EQ(f.grid.Row(), 2);
  EXPECT_EQ(f.grid.RowCount(), 3);
  // Stale texts beyond the row count are blanked by AddRow.
  EXPECT_EQ(f.grid.Columns()[1].TextAt(3), "");
  f.grid.SetRowCount(2);
  // Shrinking the count hides texts without erasing them. Without the blanking in AddRow, the new
  // row 2 would show the old "c1r2".
  EXPECT_EQ(f.grid.Columns()[1].TextAt(2), "c1r2");  // kept beyond the row count
  EXPECT_EQ(f.grid.AddRow(), 2);
  EXPECT_EQ(f.grid.GetCell(1, 2), "");
}

TEST(TableGridModel, RowCountClampsTheActiveCellAndBadCountsStayBounded) {
  GridFixture f(3, 5);
  f.grid.SetCol(2);
  f.grid.SetRow(4);
  f.grid.SetRowCount(2);
  EXPECT_EQ(f.grid.Row(), 1);
  f.grid.SetRowCount(-7);
  EXPECT_EQ(f.grid.RowCount(), 0);
  // With no rows left there is no active cell, so the column becomes -1 as well, although three
  // columns still exist.
  EXPECT_EQ(f.grid.Col(), -1);
  EXPECT_EQ(f.grid.Row(), -1);
  // Unlike an index outside a filled grid, a write to a grid without rows raises nothing.
  f.grid.SetCell(0, 0, "ignored");  // no rows: every write is ignored
  EXPECT_TRUE(f.grid.Columns()[0].Strings().empty());
  f.grid.SetRowCount(INT32_MAX);
  EXPECT_EQ(f.grid.RowCount(), kMaxGridRows);
  EXPECT_EQ(f.grid.Layout().BodyHeight, kMaxGridRows * 18);
  // At the row limit AddRow reports -1 in place of a new row index.
  EXPECT_EQ(f.grid.AddRow(), -1);
  f.grid.SetColCount(-1);
  EXPECT_EQ(f.grid.ColCount(), 0);
  f.grid.SetColCount(1 << 30);
  EXPECT_EQ(f.grid.ColCount(), kMaxGridColumns);
}

TEST(TableGridModel, UpdateBracketHoldsPaintingUntilItEnds) {
  GridFixture f(2, 3);
  // Start from empty records, so that repaints caused by the fixture's setup are not counted.
  f.view.invalidated.clear();
  f.view.invalidateAllCount = 0;
  f.grid.BeginUpdate();
  for (int r = 0; r < 3; ++r) f.grid.SetCell(1, r, "x");
  TRecordingCanvas canvas;
  f.grid.Paint(canvas);
  EXPECT_TRUE(canvas.Ops().empty());
  EXPECT_TRUE(f.view.drawnCells.empty());
  EXPECT_TRUE(f.view.invalidated.empty());
  f.grid.EndUpdate();
  f.grid.EndUpdate();  // a flag, not a counter
  // Each EndUpdate asks for one full repaint, including the second, which has no open bracket to
  // close.
  EXPECT_EQ(f.view.invalidateAllCount, 2);
  // Outside the bracket a write redraws its cell at once; the same text again does not.
  f.grid.SetCell(0, 0, "y");
  f.grid.SetCell(0, 0, "y");
  EXPECT_EQ(f.view.drawnCells, std::vector<TRect>{f.grid.ClientCellRect(0, 0)});
}

TEST(TableGridModel, FormatMarksAndClear) {
  GridFixture f(2, 3, true);
  f.grid.SetSetFormat(TSetFormat::sfGridAll);
  EXPECT_EQ(f.grid.SafeGetFormat(1, 2), "=");
  f.grid.SetSetFormat(TSetFormat::sfClearAll);
  // Clearing leaves a blank as the mark, while a cell outside the grid has an empty one.
  EXPECT_EQ(f.grid.SafeGetFormat(0, 0), " ");
  EXPECT_EQ(f.grid.SafeGetFormat(0, 3), "");
  EXPECT_EQ(f.grid.SafeGetFormat(-1, 0), "");
  f.grid.SetObject(0, 1, 42);
  EXPECT_EQ(f.grid.GetObject(0, 1), 42);
  EXPECT_EQ(f.grid.GetObject(1, 2), kNoCellObject);
  f.grid.Clear();
  EXPECT_EQ(f.grid.GetCell(0, 1), "");
  EXPECT_EQ(f.grid.GetObject(0, 1), kNoCellObject);
}

TEST(TableGridModel, ColumnsTakeTheGridsDefaultsAndReportChanges) {
  GridFixture f(0, 3);
  // The defaults are set before CreateColumn because the new column takes them at its creation.
  f.grid.SetDefColWidth(50);
  f.grid.SetColor(0x123456);
  TTableColumn& c = f.grid.CreateColumn();
  EXPECT_EQ(c.Width(), 50);
  EXPECT_EQ(c.Color(), 0x123456u);
  EXPECT_EQ(c.GetDisplayName(), "Column 0");
  EXPECT_EQ(c.GetGrid(), &f.grid);
  EXPECT_FALSE(c.IsFontStored());
  c.SetTitle("A\\B");
  EXPECT_EQ(f.grid.HeaderCellsCount(), 1);
  f.view.invalidated.clear();
  c.SetFooter("f");
  ASSERT_EQ(f.view.invalidated.size(), 1u);  // the column's strip
  // The strip is the column's 0 to 51 widened by 3 pixels on both sides, over the whole height.
  EXPECT_EQ(f.view.invalidated[0], (TRect{-3, 0, 54, 300}));
  // Inserting in front must leave the reference c valid, because the lines below still use it; c
  // only moves to index 1.
  TTableColumn& copy = f.grid.Columns().Insert(0);
  copy.Assign(c);
  EXPECT_EQ(copy.Title(), "A\\B");
  EXPECT_EQ(f.grid.Columns().IndexOf(c), 1);
  EXPECT_EQ(f.grid.HeaderCellsCount(), 1);  // equal titles join
  EXPECT_THROW(f.grid.Column(5), EAbort);
}

}  // namespace
}  // namespace orbel
