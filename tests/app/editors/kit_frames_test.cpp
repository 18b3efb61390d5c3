// The kit list, the standards grid and the class grid over the kit library of a start
// without kit files.
#include "app/editors/cal_kits_edit.h"
#include "app/editors/cal_stds_edit.h"
#include "app/editors/std_class_edit.h"

#include <gtest/gtest.h>

#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/kits/cal_std.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/text/str_mult.h"
#include "frames_fixture.h"
#include "link/device.h"
#include "trace/values/delay_length.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace orbel {
namespace {
namespace kit_frames_test {

// Drives three frames over one kit library by moving in their grids, clicking, typing and choosing
// menu items, then checks the kits and the cells. An edit goes through a short-lived editor or a
// menu into the kit, and Fill then copies the kit's texts into the grid again. Kit slot s stands
// in row s + 1 of the kit list, standard i in row i + 2 of the standards grid, which has two
// heading rows, and class row r in row r + 1 of the class grid. The built-in kits take slots 0 to
// 34, so slot 40 is free for the tests' own kits.
constexpr int kEmptySlot = 40;

// The library is held by pointer so that it can be made after the data folder is emptied and the
// device installed, and can be dropped in the middle of a test while the frames live on.
class KitFramesTest : public ::testing::Test {
public:
  KitFramesTest() {
    std::filesystem::remove_all(GetDataRoot());
    TDevice::Install(&device);
    library = std::make_unique<TCalKitsDM>();
    // A frame opens its editors and menus through the host, so each needs one before the first
    // edit.
    for (TEditorFrame* f : std::initializer_list<TEditorFrame*>{&kits, &stds, &classes}) f->SetEditorHost(&host);
  }
  ~KitFramesTest() override {
    // The library ends while the device is still installed, and the folder is removed last so that
    // no kit file reaches the next test.
    library.reset();
    TDevice::Install(nullptr);
    std::filesystem::remove_all(GetDataRoot());
  }
  TCalKit& Kit(int slot) { return library->GetKit(slot); }
  // A kit of its own standards in an empty slot.
  TCalKit& UserKit(std::initializer_list<int> types) {
    TCalKit& kit = Kit(kEmptySlot);
    // Standards are appended to what the slot already holds, so a second call in one test needs
    // the slot emptied first.
    for (const int t : types) kit.AddStd(kit.StdCount())->SetStdType(t);
    return kit;
  }
  // Needs an open menu: Menu() is dereferenced without a check.
  static std::vector<std::string> Captions(const TEditorFrame& f) {
    std::vector<std::string> out;
    for (const TFrameMenuItem& i : f.Menu()->items) out.push_back(i.caption);
    return out;
  }
  static int Checked(const TEditorFrame& f) {
    // Returns the position of the checked item, counting separators too, or -1 when none is
    // checked.
    int n = -1, k = 0;
    for (const TFrameMenuItem& i : f.Menu()->items) {
      if (i.checked) n = k;
      ++k;
    }
    return n;
  }

  test::ManualMainLoop loop;
  test::FakeFrameHost host;
  TDevice device;
  std::unique_ptr<TCalKitsDM> library;
  TCalKitsEdit kits;
  TCalStdsEdit stds;
  TStdClassEdit classes;
};

// ---- the kit list

TEST_F(KitFramesTest, TheKitListShowsTheBuiltInKitsAndEmptySlots) {
  kits.Fill();
  const TEmiStringGrid& g = kits.Grid();
  // One heading row and one row for each slot; the kit list has no append row.
  ASSERT_EQ(g.RowCount(), 65);
  EXPECT_EQ(g.Cell(6, 0), "#STDs");
  for (int s = 0; s < kKitSlots; ++s) {
    const int r = s + 1;
    if (s < 35) {
      EXPECT_EQ(g.Cell(1, r), Kit(s).Label) << s;
      EXPECT_EQ(g.Cell(3, r), s == library->SelectedKitIndex ? "Checked" : "Unchecked") << s;
      EXPECT_EQ(g.Cell(4, r), "Yes") << s;
      EXPECT_EQ(g.Cell(5, r), "No") << s;
      EXPECT_EQ(g.Cell(6, r), std::to_string(Kit(s).StdCount())) << s;
    } else {
      // Only column 0 may hold text in the row of an empty slot.
      for (int c = 1; c < 7; ++c) EXPECT_EQ(g.Cell(c, r), "") << s << ',' << c;
    }
  }
  // Colours: labels left, the read-only columns grey on light grey except in the current row.
  TEmiStringGrid& grid = kits.Grid();
  struct Case {
    int row, col;
    TCellAlignment alignment;
    TColor cell, text;
  };
  // Makes row 3 current, so its read-only cell is white while the one in row 2 is grey.
  grid.MoveTo(1, 3);
  const Case cases[] = {{2, 1, TCellAlignment::caMiddleLeft, clWhite, clBlack},
                        {2, 5, TCellAlignment::caCenter, RGB(240, 240, 240), RGB(128, 128, 128)},
                        {3, 6, TCellAlignment::caCenter, clWhite, RGB(128, 128, 128)},
                        {0, 5, TCellAlignment::caCenter, clWhite, clBlack}};
  for (const Case& c : cases) {
    TCellAlignment a = TCellAlignment::caCenter;
    TColor cell = clWhite, text = clBlack;
    // The colour handler takes the row first, unlike Cell and MoveTo, which take the column first.
    grid.OnGetCellColor(grid, c.row, c.col, {}, a, cell, text);
    EXPECT_EQ(a, c.alignment) << c.row << ',' << c.col;
    EXPECT_EQ(cell, c.cell) << c.row << ',' << c.col;
    EXPECT_EQ(text, c.text) << c.row << ',' << c.col;
  }
}

TEST_F(KitFramesTest, TheKitListSelectsRenamesAndMovesWithoutEditsOnReadOnlyColumns) {
  kits.Fill();
  std::vector<int> rows;
  kits.OnRowChange = [&](int row) { rows.push_back(row); };
  kits.ClickCell(3, kEmptySlot + 1);
  kits.DblClick();  // an empty slot can be selected
  EXPECT_EQ(library->SelectedKitIndex, kEmptySlot);
  // The event reports the grid row, which is the slot plus one, and the double click in the same
  // row adds no second event.
  EXPECT_EQ(rows, std::vector<int>{kEmptySlot + 1});

  kits.ClickCell(5, 10);  // "Modified" of another row: the row moves, nothing edits
  EXPECT_EQ(kits.Grid().Row(), 10);
  EXPECT_EQ(kits.Grid().Col(), 3);
  // The click before it hit a read-only column and moved the cursor to column 3. Without this
  // pause, a double click on "Modified" would select the kit.
  kits.DblClick();  // ignored once
  EXPECT_EQ(library->SelectedKitIndex, kEmptySlot);
  kits.DblClick();
  // Row 10 is slot 9, and the cursor is still in the "Selected" column.
  EXPECT_EQ(library->SelectedKitIndex, 9);

  kits.ClickCell(1, 10);
  EXPECT_EQ(kits.Editor(), nullptr);
  kits.ClickCell(1, 10);  // the second click on the label edits it
  ASSERT_NE(kits.Editor(), nullptr);
  EXPECT_EQ(kits.Editor()->Text(), Kit(9).Label);
  kits.Editor()->Paste("\x01Mine");
  test::FramesFixture::Commit(*kits.Editor());
  loop.Pump();
  // Only the end of the label is compared, so the test leaves open what becomes of the control
  // character before it.
  EXPECT_EQ(Kit(9).Label.substr(Kit(9).Label.size() - 4), "Mine");
  // The "Modified" text is a copy made by Fill, so the grid has to be filled before it shows the
  // rename.
  kits.Fill();
  EXPECT_EQ(kits.Grid().Cell(5, 10), "Yes");  // now modified
  kits.Enter(1.0);
  EXPECT_EQ(kits.Grid().ColWidth(2), 289);
  EXPECT_EQ(kits.Grid().DefaultRowHeight(), 17);
}

TEST_F(KitFramesTest, KitTextsFromFilesAreShownDefined) {
  TCalKit& kit = Kit(0);
  kit.SetLabel(std::string("a\tb\nc") + std::string(5000, 'x'));
  library->SelectedKitIndex = 900;  // out of range, as a damaged settings file may leave it
  kits.Fill();
  const std::string& cell = kits.Grid().Cell(1, 1);
  // The tab and the line break each become a blank, which keeps the cell on one line.
  EXPECT_EQ(cell.substr(0, 5), "a b c");
  // A label of about 5000 characters is cut; the cell may pass the bound by 3 characters at most.
  EXPECT_LE(cell.size(), TEditorFrame::kMaxCellText + 3);
  // An index that names no slot marks no row.
  for (int r = 1; r <= kKitSlots; ++r) EXPECT_NE(kits.Grid().Cell(3, r), "Checked") << r;
}

// ---- the standards grid

TEST_F(KitFramesTest, AnEmptyKitsTypeCellAddsStandardOneAndOpensTheTypeMenu) {
  TCalKit& kit = Kit(kEmptySlot);
  stds.Fill(&kit);
  // Two heading rows and the append row; the kit has no standards yet.
  EXPECT_EQ(stds.Grid().RowCount(), 3);
  stds.Grid().MoveTo(4, 2);  // "F min" does nothing
  stds.DblClick();
  EXPECT_EQ(kit.StdCount(), 0);
  EXPECT_FALSE(stds.Menu());

  stds.Grid().MoveTo(2, 2);
  stds.DblClick();
  ASSERT_EQ(kit.StdCount(), 1);
  // Adding the first standard also gives the unnamed kit a label.
  EXPECT_EQ(kit.Label, "User");
  ASSERT_TRUE(stds.Menu());
  EXPECT_EQ(Captions(stds), (std::vector<std::string>{"Open", "Short", "Load", "Thru/Delay", "Unkn Thru",
                                                        "Sliding Load", "Data-Based"}));
  // The standard exists already but has no type from the menu yet, so no item is checked.
  EXPECT_EQ(Checked(stds), -1);
  EXPECT_EQ(host.menus, 1);
  // Items count from 0, so 3 is "Thru/Delay".
  stds.ChooseMenuItem(3);
  EXPECT_EQ(kit.GetStd(0).StdType, kStdThru);
  stds.Fill(&kit);
  EXPECT_EQ(stds.Grid().Cell(2, 2), "Thru/Delay");
  EXPECT_EQ(stds.Grid().RowCount(), 4);
}

TEST_F(KitFramesTest, AKitOfThirtyStandardsAddsNoMore) {
  TCalKit& kit = Kit(kEmptySlot);
  while (kit.StdCount() < kMaxKitStds) kit.AddStd(kit.StdCount());
  stds.Fill(&kit);
  // The append row remains at the limit, but a double click there neither adds a standard nor
  // opens the menu.
  EXPECT_EQ(stds.Grid().RowCount(), kMaxKitStds + 3);
  stds.Grid().MoveTo(2, kMaxKitStds + 2);
  stds.DblClick();
  EXPECT_EQ(kit.StdCount(), kMaxKitStds);
  EXPECT_FALSE(stds.Menu());
}

TEST_F(KitFramesTest, TheStandardsGridShowsTheKitsForms) {
  TCalKit& kit = UserKit({kStdOpen, kStdUnknownThru, kStdLoad, kStdOpen});
  // Written straight to the field, as is the media below, so that the frame meets a value outside
  // its menu.
  kit.GetStd(3).StdType = 9;  // as a kit file may hold it
  kit.SetOffsetUnit(kOffsetMeters);
  kit.SetOffsetEpsilon(1);
  kit.GetStd(0).SetOffsetDelay(1e-9);
  kit.GetStd(0).SetC1(2.5e-27);
  kit.GetStd(2).SetArbImpedance(75);
  kit.GetStd(3).StdMedia = 5;  // as a kit file may hold it
  stds.Fill(&kit);
  const TEmiStringGrid& g = stds.Grid();
  EXPECT_EQ(g.Cell(6, 1), "Length");
  EXPECT_EQ(g.Cell(4, 1), "F min");
  // With a permittivity of 1, a delay of 1e-9 s is 299792458 m/s * 1e-9 s, about 0.29979 m.
  EXPECT_EQ(g.Cell(6, 2), Str_Mult(0.29979) + "m");
  // The cell shows the coefficient in units of 1e-27, so 2.5e-27 reads 2.5.
  EXPECT_EQ(g.Cell(13, 2), "2.5");
  EXPECT_EQ(g.Cell(8, 2), Str_Mult(0) + "\u03a9/s");
  EXPECT_EQ(g.Cell(6, 3), "AUTO");
  EXPECT_EQ(g.Cell(8, 3), "");  // no loss for an unknown thru
  EXPECT_EQ(g.Cell(11, 4), Str_Mult(75) + "\u03a9");
  EXPECT_EQ(g.Cell(2, 5), "Undef");
  EXPECT_EQ(g.Cell(9, 5), "Undef");
  EXPECT_EQ(g.Cell(0, 0), "");

  // The length is offered at 6 digits and stored back as the delay.
  stds.Grid().MoveTo(6, 2);
  stds.DblClick();
  ASSERT_NE(stds.Editor(), nullptr);
  test::FramesFixture::Commit(*stds.Editor());
  // Committing the untouched text still stores it. The length 0.299792 m is a little short of 1
  // ns, by about 1.5e-15 s, so the check compares with the converted length and not with 1e-9.
  EXPECT_NEAR(kit.GetStd(0).OffsetDelay, LengthToDelay(0.299792, 1), 1e-18);
  loop.Pump();
  // Entering a delay replaces "AUTO".
  stds.Grid().MoveTo(6, 3);
  stds.KeyPress(U'5');
  ASSERT_NE(stds.Editor(), nullptr);
  test::FramesFixture::Commit(*stds.Editor());
  loop.Pump();
  stds.Fill(&kit);
  // The typed 5 is taken in the unit of the column, here metres, although the standard stores a
  // delay.
  EXPECT_EQ(g.Cell(6, 3), Str_Mult(5) + "m");

  // A type and a media outside the menus mark no item.
  stds.Grid().MoveTo(9, 5);
  stds.DblClick();
  EXPECT_EQ(Captions(stds), (std::vector<std::string>{"Coax", "WG"}));
  EXPECT_EQ(Checked(stds), -1);
  // Item 1 is "WG"; with it the frequency headings change from limits to cut-off frequencies.
  stds.ChooseMenuItem(1);
  stds.Fill(&kit);
  EXPECT_EQ(g.Cell(4, 1), "F cut off");
  EXPECT_EQ(g.Cell(5, 1), "2F cut off");
  EXPECT_EQ(g.Cell(10, 5), Str_Mult(kit.GetStd(3).HWRatio));
}

TEST_F(KitFramesTest, NumbersAreTakenToTheNearestIntegerAndTypingOpensTheCell) {
  TCalKit& kit = UserKit({kStdOpen});
  stds.Fill(&kit);
  struct Case {
    const char* typed;
    int no;
  };
  // Rounded first, then held to 1..99: 3.5 gives 4, and 150.6 gives 151 and so 99. The value 1e300
  // has to be limited before it becomes an int, because converting a double that does not fit is
  // undefined.
  for (const Case c : {Case{"3.5", 4}, Case{"150.6", 99}, Case{"-7", 1}, Case{"1e300", 99}}) {
    stds.Grid().MoveTo(1, 2);
    stds.DblClick();
    ASSERT_NE(stds.Editor(), nullptr);
    stds.Editor()->Paste(c.typed);
    test::FramesFixture::Commit(*stds.Editor());
    // Lets the closed editor go before the next case opens one on the same cell.
    loop.Pump();
    EXPECT_EQ(kit.GetStd(0).No, c.no) << c.typed;
  }
  stds.Grid().MoveTo(7, 2);
  stds.KeyPress(U'5');
  ASSERT_NE(stds.Editor(), nullptr);
  EXPECT_EQ(stds.Editor()->Text(), "5");
  stds.Editor()->Close(false);
  loop.Pump();
}

TEST_F(KitFramesTest, StdUpAndDownMoveTheCurrentStandard) {
  TCalKit& kit = UserKit({kStdOpen, kStdShort, kStdLoad});
  stds.Fill(&kit);
  // Row 3 is standard index 1, because of the two heading rows.
  stds.Grid().MoveTo(3, 3);  // the short
  stds.MoveUp();
  EXPECT_EQ(kit.GetStd(0).StdType, kStdShort);
  // The cursor moves with the standard, so repeated moves carry the same one along.
  EXPECT_EQ(stds.GetCurrentRow(), 0);
  stds.MoveUp();  // already first
  EXPECT_EQ(kit.GetStd(0).StdType, kStdShort);
  stds.MoveDown();
  stds.MoveDown();
  // From index 0, two moves down bring it to index 2, the last place.
  EXPECT_EQ(kit.GetStd(2).StdType, kStdShort);
  EXPECT_EQ(stds.GetCurrentRow(), 2);
  int changes = 0;
  stds.OnRowChange = [&] { ++changes; };
  stds.ClickCell(3, 2);
  stds.ClickCell(5, 2);
  // The cursor was in row 4. The first click changes the row, the second only the column.
  EXPECT_EQ(changes, 1);
}

// ---- the class grid

TEST_F(KitFramesTest, TheClassMenuOffersTheStandardsThatSuitTheClass) {
  TCalKit& kit = UserKit({kStdOpen, kStdShort, kStdDataBased, kStdLoad});
  // One-port points make the data-based standard fit a one-port class, so the strict menu of row 1
  // offers it beside the open.
  kit.GetStd(2).SetOnePortPointCount(3);
  classes.Fill(&kit);
  // A heading row and 11 class rows.
  EXPECT_EQ(classes.Grid().RowCount(), 12);
  EXPECT_EQ(classes.Grid().Cell(1, 8), " 1-2 ");
  const std::string none = "   None";
  struct Case {
    bool strict;
    int gridRow;
    std::vector<std::string> captions;
  };
  const Case cases[] = {
      {true, 1, {"1. No Name", "3. No Name", "-", none}},
      {true, 11, {"4. No Name", "-", none}},  // TRL Line/Match: the load only
      {false, 11, {"1. No Name", "2. No Name", "3. No Name", "4. No Name", "-", none}},
  };
  for (const Case& c : cases) {
    classes.SetStrictAssign(c.strict);
    classes.Grid().MoveTo(2, c.gridRow);
    classes.DblClick();
    ASSERT_TRUE(classes.Menu());
    EXPECT_EQ(Captions(classes), c.captions) << c.gridRow;
    // Nothing is assigned yet, so "None", the last item, is the checked one.
    EXPECT_EQ(Checked(classes), static_cast<int>(c.captions.size()) - 1);
    const TPoint corner = {classes.Grid().CellRect(2, c.gridRow).left, classes.Grid().CellRect(2, c.gridRow).bottom};
    // The menu opens at the lower left corner of its cell.
    EXPECT_EQ(classes.Menu()->at, corner);
    classes.CloseMenu();
  }
  // Assigning, then "None": the kit's store is as it was.
  const auto storeText = [&](const char* name) {
    std::filesystem::create_directories(GetDataRoot());
    TFastIni store(std::filesystem::path(GetDataRoot()) / name);
    kit.SaveToStore(store);
    store.Save();
    std::ifstream in(store.FileName());
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = storeText("before.ini");
  classes.SetStrictAssign(true);
  classes.Grid().MoveTo(3, 1);
  classes.DblClick();
  classes.ChooseMenuItem(1);
  // Item 1 reads "3. No Name", which is standard index 2: the menu position is not the standard's
  // index, as unsuitable standards are left out. Grid cell (3, 1) is class row 0, entry 1.
  EXPECT_EQ(kit.GetClassRowStd(0, 1), 2);
  classes.Fill(&kit);
  EXPECT_EQ(classes.Grid().Cell(3, 1), "3. No Name");
  classes.DblClick();
  EXPECT_EQ(Checked(classes), 1);
  // Items 0 and 1 are standards and 2 is the separator, so "None" is item 3.
  classes.ChooseMenuItem(3);
  EXPECT_EQ(kit.GetClassRowStd(0, 1), -1);
  // Taking the assignment back has to leave no trace, or the saved kit would differ although
  // nothing is assigned.
  EXPECT_EQ(storeText("after.ini"), before);
}

TEST_F(KitFramesTest, TheClassGridFollowsTheHardwareFamilyAndEntriesBehindTheLastStandard) {
  TCalKit& kit = UserKit({kStdOpen, kStdShort});
  device.HardwareFamily = 1;
  classes.Fill(&kit);
  // This hardware family has 7 class rows and a heading; the list then ends at "Thru", without the
  // TRL rows.
  EXPECT_EQ(classes.Grid().RowCount(), 8);
  EXPECT_EQ(classes.Grid().Cell(0, 7), "Thru");
  device.HardwareFamily = 0;
  kit.SetClassRowStd(2, 0, 29);  // behind the last standard
  classes.Fill(&kit);
  EXPECT_EQ(classes.Grid().RowCount(), 12);
  EXPECT_EQ(classes.Grid().Cell(0, 11), "TRL Line/Match");
  // The kit has 2 standards, so index 29 names none: the cell stays empty, and the menu below
  // checks "None".
  EXPECT_EQ(classes.Grid().Cell(2, 3), "");
  classes.Grid().MoveTo(2, 3);
  classes.DblClick();
  EXPECT_EQ(Checked(classes), static_cast<int>(classes.Menu()->items.size()) - 1);
  int changes = 0;
  classes.OnCellChange = [&] { ++changes; };
  classes.SetStrictAssign(false);
  classes.SetStrictAssign(false);
  classes.ClickCell(3, 3);
  // Switching strict assignment off reports once, repeating it reports nothing, and the click on
  // another cell is the second report.
  EXPECT_EQ(changes, 2);
}

// ---- editors and menus left open while the kit changes

TEST_F(KitFramesTest, EditorsAndMenusLeftOpenOnAStandardOrSlotThatWentChangeNothing) {
  TCalKit& kit = UserKit({kStdOpen, kStdShort});
  stds.Fill(&kit);
  stds.Grid().MoveTo(7, 2);
  stds.KeyPress(U'7');
  ASSERT_NE(stds.Editor(), nullptr);
  // The short moves to index 0, the place of the deleted open. An editor that remembered only the
  // index would now write its 7 into the short.
  kit.DeleteStd(0);  // a remote command deletes the standard being edited
  test::FramesFixture::Commit(*stds.Editor());
  loop.Pump();
  EXPECT_EQ(kit.GetStd(0).OffsetZ0, 50);

  stds.Fill(&kit);
  stds.Grid().MoveTo(2, 2);
  stds.DblClick();
  ASSERT_TRUE(stds.Menu());
  kit.ClearStds(true);  // the slot is emptied
  stds.ChooseMenuItem(0);
  // A choice from the old menu must not bring a standard back into the emptied slot.
  EXPECT_EQ(kit.StdCount(), 0);

  // This is the same slot and the same kit object as before, empty again and filled with one open.
  TCalKit& other = UserKit({kStdOpen});
  classes.Fill(&other);
  classes.Grid().MoveTo(2, 1);
  classes.DblClick();
  other.ClearStds(true);
  classes.ChooseMenuItem(0);
  // The menu still offered the open, but its standard went with the slot's contents, so nothing
  // may be assigned.
  EXPECT_EQ(other.GetClassRowStd(0, 0), -1);

  kits.Fill();
  kits.ClickCell(1, kEmptySlot + 1);
  kits.DblClick();
  ASSERT_NE(kits.Editor(), nullptr);
  // The editor's commit would write a kit label, so it has to notice that there is no library
  // before it looks up the slot.
  library.reset();  // the library goes at shut-down with the editor still open
  test::FramesFixture::Commit(*kits.Editor());
  loop.Pump();
}

}  // namespace kit_frames_test
}  // namespace
}  // namespace orbel
