// The cable table editor's logic: its cells, the empty last row that appends an entry, the
// "Select" column, the editors' bindings and steps, and an editor whose entry went.
#include "app/editors/cable_table_edit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/fobject.h"
#include "model/cable_table.h"
#include "model/channel/channel.h"
#include "model/channel/plain_trace.h"
#include "support/quiet_window.h"
#include "support/scoped_install.h"

namespace orbel {
namespace cable_table_edit_test {


// Drives a cable table editor against a live channel, with no window shown. The channel and the
// editor share one cable table, so an edit made through the grid can be read back from the table,
// and a selection from the channel. Row 0 holds the headings, entry n stands in row n + 1, and the
// row behind the last entry is the empty one that appends. A double click or a key returns a
// request whose callbacks the tests call themselves; the grid has to be filled again before it
// shows changed entries.
struct CableEditFixture {
  CableEditFixture() {
    std::filesystem::remove(TCableTable::UserFilePath());
    channel = CreateFObject<TChannel>(nullptr, &window, ChannelSupply{.cables = &table});
    edit.Fill(*channel);
  }
  // Lets the channel go while the editor still stands; the members' reverse order alone would end
  // the editor first.
  ~CableEditFixture() {
    channel.reset();
  }
  PlainChannelParts parts;
  test::ScopedInstall partsSeam{InstallChannelParts, &parts};
  TCableTable table;
  test::QuietChannelWindow window;
  FObjectPtr<TChannel> channel;
  TCableTableEdit edit{table};
};

TEST(CableTableEdit, CellsShowEveryEntryAndAnEmptyLastRow) {
  CableEditFixture f;
  f.channel->SelectCable(1);
  f.edit.Fill(*f.channel);
  const TEmiStringGrid& g = f.edit.sgCableTable;
  // One heading row, 13 entries and the append row: 1 + 13 + 1 = 15.
  ASSERT_EQ(g.RowCount(), 15);
  EXPECT_EQ(g.Cell(3, 0), "Velocity Factor");
  const std::vector<std::string> row1 = {"1", "Unchecked", "RG142", "0.69", "0.443 dB/m", "1 GHz"};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(g.Cell(c, 1), row1[static_cast<std::size_t>(c)]) << c;
  // Entry 1 was selected, and it stands in row 2. Cell takes the column first, then the row.
  EXPECT_EQ(g.Cell(1, 2), "Checked");
  for (int c = 0; c < 6; ++c) EXPECT_EQ(g.Cell(c, 14), "") << c;
}

TEST(CableTableEdit, EditorsBindTheirEntryAndClamp) {
  CableEditFixture f;
  struct Column {
    int col;
    double typed, stored;
    double from;
    int steps;
    double stepped;
    bool suffixes;
  };
  // Typed values are held to their range or rounded: 1.5 becomes 1, 0.1234567 becomes 0.123457 and
  // 2e12 becomes 999e9.
  for (const Column& c : std::vector<Column>{{3, 1.5, 1, 0.95, 1, 1, false},
                                             {4, 0.1234567, 0.123457, 0.05, -1, 0, false},
                                             {5, 2e12, 999e9, 1e9, 1, 1.1e9, true}}) {
    f.edit.sgCableTable.MoveTo(c.col, 3);
    std::optional<TCellEditRequest> r = f.edit.sgCableTableDblClick();
    ASSERT_TRUE(r && !r->text) << c.col;
    EXPECT_EQ(r->binding.UseSuffixes, c.suffixes);
    EXPECT_FALSE(r->binding.DelayedIncrement);
    r->binding.OnSetValue(c.typed);
    EXPECT_EQ(r->binding.OnGetValue(), c.stored) << c.col;
    double v = c.from;
    // The step changes the caller's variable, starting from the value passed in and not from the
    // stored one.
    r->binding.OnIncrement(v, c.steps);
    EXPECT_DOUBLE_EQ(v, c.stepped) << c.col;
  }
  EXPECT_EQ(f.table.Entry(2).velocityFactor, 1);
}

TEST(CableTableEdit, TheLastRowAppendsAndTheSelectColumnSelects) {
  CableEditFixture f;
  f.edit.sgCableTable.MoveTo(2, 14);
  std::optional<TCellEditRequest> r = f.edit.sgCableTableDblClick();
  // The double click itself adds the entry, before any text arrives: 13 becomes 14, and the new
  // entry has index 13.
  ASSERT_EQ(f.table.Count(), 14);
  ASSERT_TRUE(r && r->text);
  EXPECT_EQ(r->initialText, "");
  r->onSetText("mine");
  EXPECT_EQ(f.table.Entry(13).name, "mine");

  f.edit.Fill(*f.channel);
  f.edit.sgCableTable.MoveTo(1, 4);
  // This column acts at once and returns no request. Row 4 is entry 3.
  EXPECT_FALSE(f.edit.sgCableTableDblClick());
  EXPECT_EQ(f.channel->SelectedCable, 3);
  EXPECT_EQ(f.channel->CableName, "RG178B");
}

TEST(CableTableEdit, AnEditorWhoseEntryWentDoesNothing) {
  CableEditFixture f;
  f.edit.sgCableTable.MoveTo(4, 13);
  std::optional<TCellEditRequest> loss = f.edit.sgCableTableKeyPress(U'5');
  ASSERT_TRUE(loss);
  EXPECT_EQ(loss->firstChar, U'5');
  f.edit.sgCableTable.MoveTo(2, 13);
  std::optional<TCellEditRequest> type = f.edit.sgCableTableDblClick();
  ASSERT_TRUE(type);
  // Both requests belong to entry 12, the last one. With 12 entries left that index is out of
  // range, so setting has to do nothing and getting returns 0.
  f.table.DeleteEntry(12);
  loss->binding.OnSetValue(7);
  type->onSetText("x");
  EXPECT_EQ(loss->binding.OnGetValue(), 0);
  EXPECT_EQ(f.table.Count(), 12);
  // Entry 11 is the last one now; the late value 7 must not land there instead.
  EXPECT_FALSE(f.table.Modified() && f.table.Entry(11).loss == 7);
}

TEST(CableTableEdit, ClicksReportAndASecondOneEdits) {
  CableEditFixture f;
  int clicks = 0;
  f.edit.OnClick = [&](TCableTableEdit&) { ++clicks; };
  f.edit.sgCableTable.MoveTo(3, 2);
  // The first click only makes the cell current; the second on the same cell asks for an editor.
  EXPECT_FALSE(f.edit.sgCableTableClick());
  EXPECT_TRUE(f.edit.sgCableTableClick());
  EXPECT_EQ(clicks, 2);
  f.edit.ParentColor = RGB(1, 2, 3);
  f.edit.sgCableTableExit();
  EXPECT_EQ(f.edit.OutterBorder.Color(), RGB(1, 2, 3));
  f.edit.sgCableTableEnter();
  EXPECT_EQ(f.edit.OutterBorder.Color(), kFocusedFrameColor);
}

}  // namespace cable_table_edit_test
}  // namespace orbel
