/*
 * Drives the grid with keys, characters and mouse events and checks the active cell, the selection
 * and the cell texts. The active cell and the selection are separate state: plain movement sets
 * both, while Shift and dragging change the selection alone. Typing opens an entry that shows in
 * the cell at once but reaches the assignment handler only when it is finished. Mouse tests move
 * the pointer before pressing, as a real mouse does, and check the cursor where the target depends
 * on it.
 */
#include "foundation/abort.h"
#include "grid_fixture.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

using test::GridFixture;

// Pairs column and row so that one comparison checks both and a failure cannot hide half of the
// position.
struct Cell {
  int col;
  int row;
  bool operator==(const Cell&) const = default;
};

Cell Active(const TTableGrid& g) { return {g.Col(), g.Row()}; }

// Movement stops at the edges, and from column 1 Right lands on 3 because 2 is hidden. Home and
// End stay in the row unless Ctrl is held. The last step shows that Ctrl+Shift+Home moves and does
// not extend: the selection is the single cell it reaches. Page Down gets from row 0 to 5 since
// the six rows fit in the window.
TEST(TableGridKeys, NavigationStaysInsideAndSkipsInvisibleColumns) {
  struct Step {
    int key;
    bool shift;
    bool ctrl;
    Cell to;
  };
  GridFixture f(4, 6);
  f.grid.Column(2).SetVisible(false);
  const Step steps[] = {
      {kKeyLeft, false, false, {0, 0}},  {kKeyUp, false, false, {0, 0}},
      {kKeyRight, false, false, {1, 0}}, {kKeyRight, false, false, {3, 0}},
      {kKeyRight, false, false, {3, 0}}, {kKeyLeft, false, false, {1, 0}},
      {kKeyPageDown, false, false, {1, 5}}, {kKeyDown, false, false, {1, 5}},
      {kKeyPageUp, false, false, {1, 0}}, {kKeyEnd, false, false, {3, 0}},
      {kKeyHome, false, false, {0, 0}},  {kKeyEnd, false, true, {3, 5}},
      {kKeyHome, true, true, {0, 0}},
  };
  int moves = 0;
  f.grid.OnColRowChanged = [&](TTableGrid&, int, int) { ++moves; };
  for (const Step& s : steps) {
    f.Key(s.key, s.shift, s.ctrl);
    EXPECT_EQ(Active(f.grid), s.to) << static_cast<int>(s.key);
    EXPECT_EQ(f.grid.SelectArea(), (TCellRange{s.to.col, s.to.row, s.to.col, s.to.row}));
  }
  EXPECT_EQ(moves, static_cast<int>(std::size(steps)));  // staying put fires as well
}

// The change event reports the active cell, so extending the selection must not fire it.
TEST(TableGridKeys, ShiftExtendsWithoutMovingTheActiveCell) {
  GridFixture f(3, 6);
  int moves = 0;
  f.grid.OnColRowChanged = [&](TTableGrid&, int, int) { ++moves; };
  for (int i = 0; i < 3; ++i) f.Key(kKeyDown, true);
  EXPECT_EQ(f.grid.SelectArea(), (TCellRange{0, 0, 0, 3}));
  EXPECT_EQ(Active(f.grid), (Cell{0, 0}));
  EXPECT_EQ(moves, 0);
  f.Key(kKeyRight, true);
  EXPECT_EQ(f.grid.SelectArea(), (TCellRange{0, 0, 1, 3}));
}

TEST(TableGridKeys, EnterWalksTheSelectionColumnByColumn) {
  GridFixture f(4, 6);
  f.grid.SetCol(1);
  f.grid.SetRow(3);
  f.Key(kKeyRight, true);
  f.Key(kKeyDown, true);
  ASSERT_EQ(f.grid.SelectArea(), (TCellRange{1, 3, 2, 4}));
  // Enter goes down a column, then to the top of the next one, and wraps from the last cell to the
  // first. Shift+Enter walks the other way, so from (1, 3) it wraps back to (2, 4).
  const Cell forwards[] = {{1, 4}, {2, 3}, {2, 4}, {1, 3}};
  for (const Cell& c : forwards) {
    f.Key(kKeyReturn);
    EXPECT_EQ(Active(f.grid), c);
  }
  f.Key(kKeyReturn, true);
  EXPECT_EQ(Active(f.grid), (Cell{2, 4}));
  EXPECT_EQ(f.grid.SelectArea(), (TCellRange{1, 3, 2, 4}));
  // A one-cell selection: Enter moves down and the selection follows.
  f.grid.SetCol(0);
  f.Key(kKeyReturn);
  EXPECT_EQ(Active(f.grid), (Cell{0, 5}));
  f.Key(kKeyReturn);
  EXPECT_EQ(Active(f.grid), (Cell{0, 5}));
}

TEST(TableGridEditing, TypingReplacesAndEscapeOrEnterEndsIt) {
  for (bool escape : {true, false}) {
    GridFixture f(2, 4);
    f.grid.SetCell(0, 0, "7");
    std::vector<std::string> assigned;
    f.grid.OnCellAssignment = [&](TTableGrid&, int, int, std::string& s) { assigned.push_back(s); };
    std::vector<std::string> shown;
    // The first character replaces the old "7"; later ones are appended, and the backspace takes
    // off the "2" before "5" follows.
    for (char ch : std::string("12\b5")) {
      f.grid.KeyPress(static_cast<unsigned char>(ch));
      shown.push_back(f.grid.GetCell(0, 0));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "12", "1", "15"}));
    EXPECT_TRUE(f.grid.Editing());
    EXPECT_TRUE(f.view.caretShown);
    // Escape arrives as a character and restores the old text without calling the handler. Enter
    // arrives as a key, hands over the finished text once and moves down a row.
    if (escape) {
      f.grid.KeyPress(kKeyEscape);
      EXPECT_EQ(f.grid.GetCell(0, 0), "7");
      EXPECT_TRUE(assigned.empty());
      EXPECT_EQ(Active(f.grid), (Cell{0, 0}));
    } else {
      f.Key(kKeyReturn);
      EXPECT_EQ(f.grid.GetCell(0, 0), "15");
      EXPECT_EQ(assigned, std::vector<std::string>{"15"});
      EXPECT_EQ(Active(f.grid), (Cell{0, 1}));
    }
    EXPECT_FALSE(f.grid.Editing());
    EXPECT_FALSE(f.view.caretShown);
  }
}

// The handler gets the text by reference, and what it leaves there is stored. Losing the focus
// finishes an entry just as Enter does.
TEST(TableGridEditing, AssignmentHandlerNormalisesTheFinishedEntry) {
  GridFixture f(1, 3);
  f.grid.OnCellAssignment = [](TTableGrid& g, int c, int r, std::string& s) { s = s + " dB"; };
  f.Type("3,5");
  f.grid.FocusLost();
  EXPECT_EQ(f.grid.GetCell(0, 0), "3,5 dB");
}

// Unlike typing, which replaces the text, a click on the active cell opens it with its text kept,
// so "5" is added to "7".
TEST(TableGridEditing, ClickingTheActiveCellKeepsItsText) {
  GridFixture f(2, 3);
  f.grid.SetCell(0, 0, "7");
  TShiftState left;
  left.left = true;
  f.grid.MouseMove({}, 30, 25);  // over cell (0, 0): the plus cursor
  ASSERT_EQ(f.view.cursor, TGridCursor::Plus);
  f.grid.MouseDown(TMouseButton::Left, left, 30, 25);
  f.grid.MouseUp(TMouseButton::Left, {}, 30, 25);
  EXPECT_TRUE(f.grid.Editing());
  f.Type("5");
  EXPECT_EQ(f.grid.GetCell(0, 0), "75");
  // A click on another cell ends the editing and moves there.
  f.grid.MouseMove({}, 120, 45);
  f.grid.MouseDown(TMouseButton::Left, left, 120, 45);
  EXPECT_FALSE(f.grid.Editing());
  EXPECT_EQ(Active(f.grid), (Cell{1, 1}));
}

TEST(TableGridEditing, RefusedAndIgnoredInput) {
  GridFixture f(3, 3);
  f.grid.SetCell(0, 0, "a");
  // The filter only accepts or refuses a character, while the key handler set further down may
  // also change it or drop it by setting it to 0. A refused character must not even open an entry,
  // or the old text would be lost.
  f.grid.OnFilterChar = [](TTableGrid&, int, int, char32_t ch, bool& allowed) { allowed = ch != 'x'; };
  f.Type("x");
  f.grid.KeyPress(0x20AC);  // above 255
  f.grid.KeyPress(1);       // a control character
  EXPECT_EQ(f.grid.GetCell(0, 0), "a");
  EXPECT_FALSE(f.grid.Editing());
  f.grid.OnKeyPress = [](TTableGrid&, char32_t& ch) {
    if (ch == 'd') ch = 0;  // dropped
    if (ch == 'u') ch = 'U';
  };
  f.Type("du");
  EXPECT_EQ(f.grid.GetCell(0, 0), "U");
  // Escape closes the entry so that the next character starts a new one; without it "U" would stay
  // in front.
  f.grid.KeyPress(kKeyEscape);
  f.grid.OnKeyPress = nullptr;
  f.grid.KeyPress(0xE9);  // Latin-1 letters are stored as UTF-8
  EXPECT_EQ(f.grid.GetCell(0, 0), "\xC3\xA9");
  f.grid.KeyPress(kKeyBack);
  // The extra Backspace meets an empty entry or empties it; either way the text must end up empty.
  f.grid.KeyPress(kKeyBack);
  EXPECT_EQ(f.grid.GetCell(0, 0), "");
  f.grid.ForceEditEnd();
  // Read-only column, read-only grid, disabled grid.
  f.grid.Column(0).SetReadOnly(true);
  f.Type("1");
  EXPECT_EQ(f.grid.GetCell(0, 0), "");
  f.grid.SetCol(1);
  f.grid.SetReadOnly(true);
  f.Type("1");
  f.Key(kKeyDelete);
  // Read-only is lifted before the grid is disabled, so that the checks below depend on the
  // disabled state alone.
  f.grid.SetReadOnly(false);
  int keyDowns = 0;
  f.grid.OnKeyDown = [&](TTableGrid&, int&, TShiftState) { ++keyDowns; };
  f.Key(kKeyUp);
  EXPECT_EQ(keyDowns, 1);
  f.grid.SetEnabled(false);
  f.Type("1");
  int moves = 0;
  f.grid.OnColRowChanged = [&](TTableGrid&, int, int) { ++moves; };
  f.Key(kKeyDown);
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(keyDowns, 1);  // a disabled grid does not even pass the key on
  EXPECT_EQ(f.grid.GetCell(1, 0), "");
  // At this point an enabled grid shows the plus cursor.
  f.grid.MouseMove({}, 30, 25);
  EXPECT_EQ(f.view.cursor, TGridCursor::Default);
}

// Six cells are selected, but the two in the read-only column are skipped without a call to the
// handler, which leaves 2 x 2 = 4 assignments.
TEST(TableGridEditing, DeleteClearsTheWritableCellsOfTheSelection) {
  GridFixture f(3, 3, true);
  f.grid.Column(1).SetReadOnly(true);
  int assignments = 0;
  f.grid.OnCellAssignment = [&](TTableGrid&, int, int, std::string&) { ++assignments; };
  f.grid.SetSelectArea({0, 0, 2, 1});
  f.Key(kKeyDelete);
  EXPECT_EQ(f.ColumnTexts(0), (std::vector<std::string>{"", "", "c0r2"}));
  EXPECT_EQ(f.ColumnTexts(1), (std::vector<std::string>{"c1r0", "c1r1", "c1r2"}));
  EXPECT_EQ(f.ColumnTexts(2), (std::vector<std::string>{"", "", "c2r2"}));
  EXPECT_EQ(assignments, 4);
}

TEST(TableGridEditing, WithoutAnActiveCellNothingIsWritten) {
  GridFixture f(3, 3, true);
  // The clipboard holds a row of two cells, so that a paste has something it could write.
  f.view.clipboard.SetText("p\tq\r\n");
  f.grid.SetRow(-1);
  f.grid.SetCol(-1);
  f.Type("12");
  f.grid.KeyPress(kKeyBack);
  f.Key(kKeyDelete);
  f.Key('V', false, true);
  f.Key('X', false, true);
  f.grid.PasteFromClipboard();
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) EXPECT_EQ(f.grid.GetCell(c, r), GridFixture::Name(c, r));
  }
  EXPECT_THROW((void)f.grid.GetActiveCell(), EAbort);
  // An active cell left outside the grid by the program writes nothing either, and the keys
  // still move within bounds.
  f.grid.SetCol(7);
  f.grid.SetRow(1);
  f.Type("9");
  f.grid.PasteFromClipboard();
  EXPECT_EQ(f.grid.GetCell(2, 1), "c2r1");
  // The largest integer checks that the position is brought into range before a step is added,
  // since adding one to it would overflow.
  f.grid.SetCol(INT32_MAX);
  f.grid.SetRow(INT32_MAX);
  f.Key(kKeyDown);
  f.Key(kKeyRight, true);
  f.Key(kKeyReturn);
  EXPECT_EQ(f.grid.Row(), 2);
  f.Key(kKeyRight);
  EXPECT_EQ(f.grid.Col(), 2);
}

// The corner press selects the whole grid but counts as neither a gutter nor a header click, and
// dragging adds no clicks, so each list keeps a single entry.
TEST(TableGridMouse, GutterHeaderAndCornerSelectRowsColumnsAndAll) {
  GridFixture f(3, 4);
  f.grid.SetGutterKind(TGutterKind::gkNumber);  // gutter 20, header 18
  TShiftState left;
  left.left = true;
  std::vector<int> gutterClicks;
  std::vector<int> headerClicks;
  f.grid.OnGutterClick = [&](TTableGrid&, int row, TMouseButton, TShiftState) { gutterClicks.push_back(row); };
  f.grid.OnHeaderClick = [&](TTableGrid&, int col, TMouseButton, TShiftState) { headerClicks.push_back(col); };
  auto press = [&](int x, int y) {
    f.grid.MouseMove({}, x, y);
    f.grid.MouseDown(TMouseButton::Left, left, x, y);
  };
  press(5, 45);  // row 1
  EXPECT_EQ(f.grid.SelectArea(), (TCellRange{0, 1, 2, 1}));
  f.grid.MouseMove(left, 5, 80);  // drag to row 3
  EXPECT_EQ(f.grid.SelectArea(), (TCellRange{0, 1, 2, 3}));
  f.grid.MouseUp(TMouseButton::Left, {}, 5, 80);
  press(130, 5);  // column 1
  EXPECT_EQ(f.grid.SelectArea(), (TCellRange{1, 0, 1, 3}));
  EXPECT_EQ(Active(f.grid), (Cell{1, 0}));
  // Dragging left past the starting column still gives a range with its lower column first, and
  // column 1 stays included.
  f.grid.MouseMove(left, 30, 5);
  EXPECT_EQ(f.grid.SelectArea(), (TCellRange{0, 0, 1, 3}));
  f.grid.MouseUp(TMouseButton::Left, {}, 30, 5);
  press(5, 5);
  EXPECT_EQ(f.grid.SelectArea(), (TCellRange{0, 0, 2, 3}));
  EXPECT_EQ(gutterClicks, std::vector<int>{1});
  EXPECT_EQ(headerClicks, std::vector<int>{1});
  // Dragging over cells spans the rectangle from the active cell.
  f.grid.MouseUp(TMouseButton::Left, {}, 5, 5);
  // With the gutter, column 1 starts at 20 + 80 = 100, so this presses cell (1, 2). It stays
  // active although the drag ends at the upper left.
  press(110, 60);
  f.grid.MouseMove(left, 30, 25);
  EXPECT_EQ(f.grid.SelectArea(), (TCellRange{0, 0, 1, 2}));
  EXPECT_EQ(Active(f.grid), (Cell{1, 2}));
}

TEST(TableGridMouse, DraggingABorderSizesColumns) {
  for (bool fit : {false, true}) {
    GridFixture f(3, 2);
    // Three columns of 80 pixels leave one pixel over, which column 0 takes when columns are
    // fitted to the width. The border is therefore at 80 or 81, and x = 81 catches it in both
    // runs.
    f.view.width = 241;
    for (int c = 0; c < 3; ++c) f.grid.Column(c).SetCanResize(true);
    f.grid.SetFitToWidth(fit);
    TShiftState left;
    left.left = true;
    f.grid.MouseMove({}, 81, 30);  // column 0's right border
    ASSERT_EQ(f.view.cursor, TGridCursor::HorzSplit);
    f.grid.MouseDown(TMouseButton::Left, left, 81, 30);
    f.grid.MouseMove(left, 100, 30);
    f.grid.MouseMove(left, -50, 30);  // left of the column's edge: 5 pixels remain
    f.grid.MouseUp(TMouseButton::Left, {}, -50, 30);
    EXPECT_EQ(f.grid.GetColWidths(0), 5) << fit;
    // With FitToWidth (column 0 first grew to 81) the pair keeps its 161 pixels.
    EXPECT_EQ(f.grid.GetColWidths(1), fit ? 156 : 80) << fit;
    EXPECT_EQ(f.grid.GetColWidths(2), 80);
  }
}

}  // namespace
}  // namespace orbel
