/*
 * Checks how blocks of cells move: copy, cut and paste through the clipboard, and the fill handle
 * dragged with the mouse. Most tests select an area, send a key or a drag to the fixture, and
 * compare the whole grid as lines of text, so that a stray write to another cell also shows.
 * Clipboard text is lines of tab-separated fields, and ReadClipboardBlock parses it into views
 * limited to what the target can take. Paste and fill both repeat their source over a larger
 * target and leave read-only columns unchanged.
 */
#include "controls/table_grid/table_grid_clipboard.h"
#include "controls/recording_canvas.h"
#include "grid_fixture.h"

#include <gtest/gtest.h>

namespace orbel {
namespace table_grid_transfer_test {

using test::GridFixture;
using Texts = std::vector<std::string>;

// Rows of the grid as "a|b|c" lines.
Texts Rows(const GridFixture& f) {
  Texts rows;
  for (int r = 0; r < f.grid.RowCount(); ++r) {
    std::string line;
    // SafeGetCell lets a cell without a stored text read as empty.
    for (int c = 0; c < f.grid.ColCount(); ++c) line += (c ? "|" : "") + f.grid.SafeGetCell(c, r);
    rows.push_back(line);
  }
  return rows;
}

void Select(TTableGrid& grid, int col, int row, const TCellRange& area) {
  // The area is set last, so whatever moving the active cell does to the selection, the given area
  // is what remains.
  grid.SetCol(col);
  grid.SetRow(row);
  grid.SetSelectArea(area);
}

TEST(TableGridClipboard, CopyWritesVisibleColumnsAsTabbedLines) {
  struct Case {
    const char* name;
    int hidden;
    TCellRange area;
    const char* text;
  };
  // An invisible column leaves out its tab as well as its text, so the copied block has no gap.
  // Each line ends with CR LF, the last one and a single cell included.
  const Case cases[] = {
      {"3 x 2", -1, {0, 0, 2, 1}, "c0r0\tc1r0\tc2r0\r\nc0r1\tc1r1\tc2r1\r\n"},
      {"invisible middle", 1, {0, 0, 2, 1}, "c0r0\tc2r0\r\nc0r1\tc2r1\r\n"},
      {"invisible first", 0, {0, 1, 1, 1}, "c1r1\r\n"},
      {"one cell", -1, {2, 2, 2, 2}, "c2r2\r\n"},
  };
  for (const Case& c : cases) {
    GridFixture f(3, 3, true);
    if (c.hidden >= 0) f.grid.Column(c.hidden).SetVisible(false);
    Select(f.grid, c.area.Left, c.area.Top, c.area);
    f.Key('C', false, true);
    EXPECT_EQ(f.view.clipboard.GetText(), c.text) << c.name;
  }
}

TEST(TableGridClipboard, CutClearsOnlyWritableCells) {
  GridFixture f(3, 2, true);
  f.grid.Column(1).SetReadOnly(true);
  int assignments = 0;
  f.grid.OnCellAssignment = [&](TTableGrid&, int, int, std::string&) { ++assignments; };
  Select(f.grid, 0, 0, {0, 0, 2, 0});
  f.Key('X', false, true);
  EXPECT_EQ(f.view.clipboard.GetText(), "c0r0\tc1r0\tc2r0\r\n");
  // The read-only cell is copied with the rest but keeps its text. Two cells were cleared, and
  // each clearing fired the assignment event.
  EXPECT_EQ(Rows(f), (Texts{"|c1r0|", "c0r1|c1r1|c2r1"}));
  EXPECT_EQ(assignments, 2);
  // A read-only grid copies but neither cuts nor pastes from the keys.
  f.grid.SetReadOnly(true);
  Select(f.grid, 0, 1, {0, 1, 2, 1});
  // Copy comes last, so the clipboard check shows that copying still works after the refused cut
  // and paste.
  f.Key('X', false, true);
  f.Key('V', false, true);
  f.Key('C', false, true);
  EXPECT_EQ(f.view.clipboard.GetText(), "c0r1\tc1r1\tc2r1\r\n");
  EXPECT_EQ(Rows(f)[1], "c0r1|c1r1|c2r1");
}

TEST(TableGridClipboard, PasteWritesTheBlockAtTheSelection) {
  struct Case {
    const char* name;
    TCellRange area;  // the active cell is its top-left
    int readOnly;
    const char* text;
    Texts rows;
  };
  const Case cases[] = {
      {"fields beyond the last column are dropped", {1, 0, 1, 0}, -1, "a\tb\tc", {"|a|b", "||", "||"}},
      {"lines below the last row are dropped", {0, 2, 0, 2}, -1, "a\r\nb\r\n", {"||", "||", "a||"}},
      {"short lines are padded with empty fields", {0, 0, 0, 0}, -1, "a\tb\tc\r\nd\r\n", {"a|b|c", "d||", "||"}},
      {"one text fills a selection", {0, 0, 1, 2}, -1, "x", {"x|x|", "x|x|", "x|x|"}},
      {"lines repeat down a selection", {2, 0, 2, 2}, -1, "1\r\n2", {"||1", "||2", "||1"}},
      {"fields repeat across a selection", {0, 1, 2, 1}, -1, "p\tq", {"||", "p|q|p", "||"}},
      {"read-only columns keep their texts", {0, 0, 0, 0}, 1, "a\tb\tc", {"a||c", "||", "||"}},
      {"CR-only lines", {0, 0, 0, 0}, -1, "a\rb\rc", {"a||", "b||", "c||"}},
      {"LF-only lines", {1, 0, 1, 0}, -1, "a\nb\n", {"|a|", "|b|", "||"}},
      {"characters above 255 pass unchanged", {0, 0, 0, 0}, -1, "\xE2\x82\xAC\t\xF0\x9F\x98\x80",
       {"\xE2\x82\xAC|\xF0\x9F\x98\x80|", "||", "||"}},
      {"an empty text writes an empty field", {0, 0, 0, 0}, -1, "", {"||", "||", "||"}},
  };
  for (const Case& c : cases) {
    GridFixture f(3, 3);
    if (c.readOnly >= 0) f.grid.Column(c.readOnly).SetReadOnly(true);
    // SetText comes before the key, since pasting reads the clipboard at that moment.
    f.view.clipboard.SetText(c.text);
    Select(f.grid, c.area.Left, c.area.Top, c.area);
    f.Key('V', false, true);
    EXPECT_EQ(Rows(f), c.rows) << c.name;
  }
}

TEST(TableGridClipboard, PasteSkipsInvisibleColumnsAndAnEmptyClipboard) {
  GridFixture f(3, 2);
  f.grid.Column(1).SetVisible(false);
  f.view.clipboard.SetText("a\tb\tc");
  f.grid.PasteFromClipboard();
  // Unlike a read-only column, an invisible one uses up no field, so "b" moves on to column 2 and
  // only "c" is dropped.
  EXPECT_EQ(Rows(f), (Texts{"a||b", "||"}));
  f.view.clipboard.Clear();
  f.grid.SetRow(1);
  f.grid.PasteFromClipboard();
  EXPECT_EQ(Rows(f)[1], "||");
}

TEST(TableGridClipboard, EnormousLinesReadOnlyTheFieldsThatLand) {
  // A million tabs after "first" make 1000001 fields, the last of them "last". Storing them all
  // for a grid of three columns would be waste.
  std::string text(1000000, '\t');
  text.insert(0, "first");
  text += "last\r\nsecond";
  // The limits are 5 lines and 3 fields. The counts describe the full text, while Lines holds only
  // what fits, padded to equal length. The fields are views into text, so text must stay alive and
  // unchanged while the block is used.
  const TClipboardBlock block = ReadClipboardBlock(text, 5, 3);
  EXPECT_EQ(block.LineCount, 2u);
  EXPECT_EQ(block.FieldCount, 1000001u);
  ASSERT_EQ(block.Lines.size(), 2u);
  EXPECT_EQ(block.Lines[0], (std::vector<std::string_view>{"first", "", ""}));
  EXPECT_EQ(block.Lines[1], (std::vector<std::string_view>{"second", "", ""}));
  EXPECT_EQ(ReadClipboardBlock(text, 1, 0).Lines[0].size(), 0u);
  // On the grid: the visible fields are written, the second line pads with empty fields.
  GridFixture f(3, 3, true);
  f.view.clipboard.SetText(text);
  f.grid.PasteFromClipboard();
  // The padding really overwrites: "c1r1" and "c2r1" are gone, and row 2, which has no line, keeps
  // its texts.
  EXPECT_EQ(Rows(f), (Texts{"first||", "second||", "c0r2|c1r2|c2r2"}));
  // Many lines into a small grid read only the lines that land.
  std::string lines;
  for (int i = 0; i < 100000; ++i) lines += "x\n";
  EXPECT_EQ(ReadClipboardBlock(lines, 3, 3).Lines.size(), 3u);
}

// Presses the fill handle of the selection and drags it to a cell, then releases.
void DragFillHandle(GridFixture& f, int toCol, int toRow) {
  TRecordingCanvas canvas;
  f.grid.Paint(canvas);  // places the handle
  const TRect box = f.grid.SmallBox();
  TShiftState left;
  left.left = true;
  // The pointer first hovers at the centre of the 6 x 6 handle. A failed ASSERT here leaves only
  // this helper; the calling test goes on.
  f.grid.MouseMove({}, box.left + 3, box.top + 3);
  ASSERT_EQ(f.view.cursor, TGridCursor::Cross);
  f.grid.MouseDown(TMouseButton::Left, left, box.left + 3, box.top + 3);
  // The target cell has to be in view, because the drag works with client coordinates.
  const TRect target = f.grid.ClientCellRect(toCol, toRow);
  f.grid.MouseMove(left, target.left + 10, target.top + 5);
  canvas.Clear();
  // The dotted outline exists only during the drag, so the grid is painted before the button is
  // released.
  f.grid.Paint(canvas);
  bool dotted = false;
  for (const TCanvasOp& op : canvas.OpsOf(TCanvasOpKind::Rectangle)) dotted |= op.pen.style == TPenStyle::Dot;
  EXPECT_TRUE(dotted) << "the source block is outlined while dragging";
  f.grid.MouseUp(TMouseButton::Left, {}, target.left + 10, target.top + 5);
}

TEST(TableGridFill, TheSourceBlockRepeatsOverTheDraggedArea) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::string>> source;  // rows of column 0 and their texts
    int toRow;
    Texts column;
  };
  // The pattern is anchored at the source in both directions. Upwards from A in row 4, row 3 gets
  // B, row 2 A and row 1 B: for row 1 the distance 1 - 4 = -3 wraps to index 1, where a plain %
  // would give -1.
  const Case cases[] = {
      {"one cell downwards", {{0, "5"}}, 4, {"5", "5", "5", "5", "5", "", ""}},
      {"two cells downwards", {{0, "1"}, {1, "2"}}, 4, {"1", "2", "1", "2", "1", "", ""}},
      {"two cells upwards", {{4, "A"}, {5, "B"}}, 1, {"", "B", "A", "B", "A", "B", ""}},
  };
  for (const Case& c : cases) {
    GridFixture f(2, 7);
    for (const auto& [row, text] : c.source) f.grid.SetCell(0, row, text);
    // The source rows have to be listed from top to bottom without gaps, since only the first and
    // last define the selection.
    const int top = c.source.front().first;
    const int bottom = c.source.back().first;
    Select(f.grid, 0, top, {0, top, 0, bottom});
    DragFillHandle(f, 0, c.toRow);
    EXPECT_EQ(f.ColumnTexts(0), c.column) << c.name;
    // Releasing the button resets the dragged area, so the next drag starts without an old target.
    EXPECT_EQ(f.grid.SmallBoxArea(), (TCellRange{-1, -1, -1, -1}));
  }
}

TEST(TableGridFill, SidewaysReadOnlyAndReadOnlyGrid) {
  GridFixture f(4, 2);
  f.grid.SetCell(0, 0, "a");
  f.grid.SetCell(1, 0, "b");
  f.grid.Column(3).SetReadOnly(true);
  Select(f.grid, 0, 0, {0, 0, 1, 0});
  DragFillHandle(f, 3, 0);
  // Column 2 starts the pattern again with "a"; column 3 would get "b" but is read-only and stays
  // empty.
  EXPECT_EQ(Rows(f)[0], "a|b|a|");
  GridFixture ro(2, 3);
  ro.grid.SetCell(0, 0, "5");
  ro.grid.SetReadOnly(true);
  Select(ro.grid, 0, 0, {0, 0, 0, 0});
  // The handle can still be dragged on a read-only grid, with its cursor and outline; only the
  // writing at the release is refused.
  DragFillHandle(ro, 0, 2);
  EXPECT_EQ(ro.ColumnTexts(0), (Texts{"5", "", ""}));
}

}  // namespace table_grid_transfer_test
}  // namespace orbel
