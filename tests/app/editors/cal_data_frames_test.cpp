// The loss compensation editor over a channel's calibration data, the standard data editor
// over a data-based standard of a user kit, and the subclass information frame.
#include "app/editors/loss_compen_edit.h"
#include "app/editors/std_data_edit.h"
#include "app/editors/subclass_info.h"

#include <gtest/gtest.h>

#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/kits/cal_std.h"
#include "calkit/data/loss_compen.h"
#include "calkit/kits/std_data_display.h"
#include "foundation/files/data_folders.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/text/number_text.h"
#include "foundation/text/str_mult.h"
#include "frames_fixture.h"
#include "link/device.h"
#include "model/plan/model_limits.h"

#include <cmath>
#include <deque>
#include <filesystem>
#include <limits>

namespace orbel {
namespace {
namespace cal_data_frames_test {

// Answers the message boxes from a queue, the default button once it is empty.
class QueuedAnswers final : public MessageBoxPresenter {
public:
  // Registers itself for the whole program, so the destructor has to take the pointer back before
  // the object is gone.
  QueuedAnswers() { SetMessageBoxPresenter(this); }
  ~QueuedAnswers() override { SetMessageBoxPresenter(nullptr); }
  int Show(const std::string&, const std::string&, int) override {
    // Counted before the queue is looked at, so a box answered by default counts too.
    ++asked;
    if (answers.empty()) return IDYES;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<int> answers;
  int asked = 0;
};

// Holds a channel's calibration data, a kit library and one frame of each kind on the same
// headless editor host. The library is held by pointer because it may be made only after the data
// folder is emptied and the device installed, which is later than the members' own construction.
class CalDataFramesTest : public ::testing::Test {
public:
  CalDataFramesTest() {
    std::filesystem::remove_all(GetDataRoot());
    TDevice::Install(&device);
    library = std::make_unique<TCalKitsDM>();
    loss.SetEditorHost(&f.host);
    data.SetEditorHost(&f.host);
  }
  ~CalDataFramesTest() override {
    // Undone in reverse order: the library ends while the device is still installed.
    library.reset();
    TDevice::Install(nullptr);
  }
  TCalData& Store() { return GetTCalData(0); }
  // Looked up anew on each call, so it follows the power calibration port. After the port changes,
  // the same call returns another table.
  TLossCompen& Table() { return Store().LossTable(Store().Setup().PowerCalPort); }
  // The points taken over whole, as a loaded table brings them (the remote list refuses a
  // value that is not finite; a table may still hold one).
  void Points(const std::vector<std::pair<double, double>>& points) {
    if (points.empty()) {
      Table().Clear();
    } else {
      // Filling the vectors directly goes around the checks made on single values, which is how a
      // NaN gets into the table.
      TLossCompen aside;
      for (const auto& [fr, l] : points) {
        aside.Frequencies.push_back(fr);
        aside.Losses.push_back(l);
      }
      Table().TakePoints(aside);
    }
    // The grid keeps its own cell texts, so it has to be filled again after the table changes.
    loss.Fill(&Store());
  }
  // A data-based standard of a user kit with a table of n rows.
  TCalStd& DataStd(int rows, bool twoPort) {
    // Slot 40 starts without standards. The new one is appended, so it is the last of the kit
    // until another is added.
    TCalKit& kit = library->GetKit(40);
    TCalStd& s = *kit.AddStd(kit.StdCount());
    s.SetStdType(kStdDataBased);
    // With no rows neither point count is set, and twoPort then has no effect.
    if (rows > 0) {
      if (twoPort)
        s.SetTwoPortPointCount(rows);
      else
        s.SetOnePortPointCount(rows);
    }
    return s;
  }
  void Open(TEditorFrame& frame, int col, int row) {
    frame.Grid().MoveTo(col, row);
    frame.DblClick();
  }

  // Declared above the loss editor, which is built from this fixture's channel views; the order of
  // these members matters.
  test::FramesFixture f;
  TDevice device;
  std::unique_ptr<TCalKitsDM> library;
  TLossCompenEdit loss{*f.views};
  TStdDataEdit data;
};

// ---- the loss compensation editor

TEST_F(CalDataFramesTest, TheLossGridShowsThePointsAndAnAppendRow) {
  Points({{1e9, -0.5}, {2e9, std::numeric_limits<double>::quiet_NaN()}});
  const TEmiStringGrid& g = loss.Grid();
  // A heading row, two points and the append row make 4, so point i stands in row i + 1.
  ASSERT_EQ(g.RowCount(), 4);
  EXPECT_EQ(g.Cell(1, 0), "Frequency");
  EXPECT_EQ(g.Cell(2, 0), "Loss");
  EXPECT_EQ(g.Cell(0, 1), "1");
  EXPECT_EQ(g.Cell(1, 1), Str_Mult(1e9) + "Hz");
  EXPECT_EQ(g.Cell(2, 1), "-0.5 dB");
  EXPECT_EQ(g.Cell(2, 2), "NaN dB");
  EXPECT_EQ(g.Cell(1, 3), "");
}

// A double click, Enter and a typed digit all have to create the point first, since the editor
// needs an entry to bind to.
TEST_F(CalDataFramesTest, TheEmptyTablesAppendRowCreatesTheFirstPointAndOpensItsEditor) {
  struct Case {
    int col;
    char32_t key;  // 0: a double click
  };
  for (const Case c : {Case{1, 0}, Case{2, U'\r'}, Case{1, U'5'}}) {
    Points({});
    ASSERT_EQ(loss.Grid().RowCount(), 2);
    loss.Grid().MoveTo(c.col, 1);
    if (c.key)
      loss.KeyPress(c.key);
    else
      loss.DblClick();
    ASSERT_EQ(Table().Count(), 1) << c.col;
    // The first point starts at the model's lowest frequency with a loss of 0.
    EXPECT_EQ(Table().GetFrequency(0), CurrentModelLimits().minFrequency);
    EXPECT_EQ(Table().GetLoss(0), 0);
    ASSERT_NE(loss.Editor(), nullptr);
    if (c.key == U'5') {
      // The digit that opened the editor becomes its first text instead of being lost.
      EXPECT_EQ(loss.Editor()->Text(), "5");
    }
    // Closing with false discards the text, and the pump lets the main loop finish with this
    // editor before the next case opens another.
    loss.Editor()->Close(false);
    f.loop.Pump();
  }
}

TEST_F(CalDataFramesTest, LossEditsPassTheTablesRulesAndClicksFollowTheCell) {
  Points({{1e9, 0}, {2e9, 0}});
  Open(loss, 1, 1);
  loss.Editor()->Paste("3G");
  test::FramesFixture::Commit(*loss.Editor());
  EXPECT_EQ(Table().GetFrequency(0), 2e9);  // held below the next point
  f.loop.Pump();
  Open(loss, 2, 2);
  loss.Editor()->KeyDown(kKeyUp);
  loss.Editor()->KeyDown(kKeyUp);
  test::FramesFixture::Commit(*loss.Editor());
  // Two steps up from 0 give 0.2, so one step is 0.1 dB.
  EXPECT_NEAR(Table().GetLoss(1), 0.2, 1e-12);
  f.loop.Pump();

  bool deleteEnabled = true;
  // The current row counts points from 0. The append row, grid row 3, gives 2, which is not below
  // the count of 2.
  loss.OnSelect = [&] { deleteEnabled = loss.GetCurrentRow() < Table().Count(); };
  loss.ClickCell(1, 3);
  EXPECT_FALSE(deleteEnabled);  // the append row
  EXPECT_EQ(loss.Editor(), nullptr);
  loss.ClickCell(2, 1);
  EXPECT_TRUE(deleteEnabled);
  // A click on another cell only moves there; the second click on the same cell opens the editor.
  EXPECT_EQ(loss.Editor(), nullptr);
  loss.ClickCell(2, 1);
  EXPECT_NE(loss.Editor(), nullptr);
  loss.Enter(1.0);
  EXPECT_EQ(loss.Grid().ColWidth(1), 150);
  EXPECT_EQ(loss.Grid().DefaultRowHeight(), 15);
}

// The open editor belongs to one point of one port's table. Committing it must not write to a row
// that went, nor to the same row of the other port's table.
TEST_F(CalDataFramesTest, ALossEditorLeftOpenOnAnEmptiedOrSwappedTableChangesNothing) {
  struct Case {
    bool swapPort;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    Store().SetPowerCalPort(0);
    Points({{1e9, 0}, {2e9, 0}});
    Open(loss, 2, 2);
    ASSERT_NE(loss.Editor(), nullptr);
    loss.Editor()->Paste("9");
    if (c.swapPort) {
      Store().SetPowerCalPort(1);
      // Port 1 gets more points on purpose: index 1 exists there too, so a check of the row number
      // alone would let the 9 through.
      Points({{1e9, 0}, {2e9, 0}, {3e9, 0}});
    } else {
      // Only the table is cleared; the grid is not filled again and still shows the old rows under
      // the editor.
      Table().Clear();
    }
    test::FramesFixture::Commit(*loss.Editor());
    f.loop.Pump();
    // Both tables are searched, as a stray write could land in either one.
    for (int port = 0; port < 2; ++port) {
      const TLossCompen& t = Store().LossTable(port);
      for (int i = 0; i < t.Count(); ++i) EXPECT_EQ(t.GetLoss(i), 0) << port << ' ' << i;
    }
  }
  Store().SetPowerCalPort(0);
}

TEST_F(CalDataFramesTest, TheLargestLossTableFillsWhole) {
  std::vector<std::pair<double, double>> points;
  // The frequencies rise by 10 kHz from 1 MHz, so the points are in order and distinct.
  for (int i = 0; i < kMaxLossCompenPoints; ++i) points.emplace_back(1e6 + i * 1e4, -0.001 * i);
  Points(points);
  // The append row is shown even when the table is full: one heading, all the points and one more
  // row.
  EXPECT_EQ(loss.Grid().RowCount(), kMaxLossCompenPoints + 2);
  EXPECT_EQ(loss.Grid().Cell(0, kMaxLossCompenPoints), std::to_string(kMaxLossCompenPoints));
  Open(loss, 1, kMaxLossCompenPoints + 1);  // a full table appends nothing
  EXPECT_EQ(Table().Count(), kMaxLossCompenPoints);
  EXPECT_EQ(loss.Editor(), nullptr);
}

// ---- the standard data editor

TEST_F(CalDataFramesTest, TheDataGridFollowsThePortsAndTheDisplayForm) {
  TCalStd& one = DataStd(2, false);
  one.SetS11(0, {0.1, 0});
  one.SetS11(1, {0, 0});
  one.SetViewFormat(0);
  data.Fill(&one);
  const TEmiStringGrid& g = data.Grid();
  // Number, frequency and the two parts of S11 make 4 columns. A two-port standard has four
  // parameters of two parts each, 2 + 4 * 2 = 10.
  ASSERT_EQ(g.ColCount(), 4);
  ASSERT_EQ(g.RowCount(), 4);
  EXPECT_EQ(g.Cell(2, 0), "Real(S11)");
  EXPECT_EQ(g.Cell(3, 0), "Imag(S11)");
  EXPECT_EQ(g.Cell(2, 1), "0.1 U");
  one.SetViewFormat(2);
  data.Fill(&one);
  EXPECT_EQ(g.Cell(2, 0), "MLog(S11)");
  EXPECT_EQ(g.Cell(3, 0), "Arg(S11)");
  // 20 * log10(0.1) = -20.
  EXPECT_EQ(g.Cell(2, 1), "-20 dB");
  // The logarithm of 0 has no finite value, so the display stops at -200 dB.
  EXPECT_EQ(g.Cell(2, 2), "-200 dB");  // S11 = 0
  EXPECT_EQ(g.Cell(3, 2), "0 \u00b0");
  one.ViewFormat = 7;  // as a kit file may hold it: shown as form 2
  data.Fill(&one);
  EXPECT_EQ(g.Cell(2, 0), "MLog(S11)");
  EXPECT_EQ(g.Cell(2, 1), "-20 dB");

  TCalStd& two = DataStd(3, true);
  data.Fill(&two);
  EXPECT_EQ(g.ColCount(), 10);
  EXPECT_EQ(g.RowCount(), 5);
  EXPECT_EQ(g.Cell(9, 0), "Arg(S22)");
  EXPECT_EQ(g.ColWidth(9), 125);
  data.Fill(nullptr);  // no standard: the grid stays
  EXPECT_EQ(g.ColCount(), 10);
  EXPECT_EQ(g.Cell(9, 0), "Arg(S22)");
}

// The grid shows a complex value as two numbers, but the standard stores one complex value. An
// edit of one part therefore has to rebuild the value from the new part and the other part.
TEST_F(CalDataFramesTest, EditingOnePartKeepsTheOtherAsShown) {
  TCalStd& s = DataStd(1, true);
  s.SetViewFormat(1);
  s.SetS21(0, DisplayToComplex(1, 0.5, 30));
  data.Fill(&s);
  Open(data, 4, 1);  // S21's magnitude
  ASSERT_NE(data.Editor(), nullptr);
  data.Editor()->Paste("0.25");
  test::FramesFixture::Commit(*data.Editor());
  // Turned back into magnitude and angle for the check: 0.5 at 30 degrees has to become 0.25 at 30
  // degrees.
  const auto [magnitude, angle] = ComplexToDisplay(1, s.GetS21(0));
  EXPECT_NEAR(magnitude, 0.25, 1e-12);
  EXPECT_NEAR(angle, 30, 1e-6);
  f.loop.Pump();

  s.SetViewFormat(2);
  data.Fill(&s);
  Open(data, 2, 1);
  // Below the -200 dB floor of the display, the entry is stored as exactly 0 and not as a tiny
  // number.
  data.Editor()->Paste("-250");
  test::FramesFixture::Commit(*data.Editor());
  EXPECT_EQ(s.GetS11(0), (Complex{0, 0}));
  f.loop.Pump();
  data.Grid().MoveTo(1, 1);
  data.KeyPress(U'5');
  ASSERT_NE(data.Editor(), nullptr);
  EXPECT_EQ(data.Editor()->Text(), "5");
  test::FramesFixture::Commit(*data.Editor());
  EXPECT_EQ(s.GetFrequency(0), 5);
}

// While the standard has no rows, nothing says how many ports its data has, so the append row has
// to ask before it can create the first point.
TEST_F(CalDataFramesTest, TheAppendRowOfAnEmptyStandardAsksOneOrTwoPort) {
  QueuedAnswers boxes;
  boxes.answers = {IDNO};  // two-port
  TCalStd& s = DataStd(0, false);
  data.Fill(&s);
  EXPECT_EQ(data.Grid().RowCount(), 2);
  Open(data, 1, 1);
  EXPECT_EQ(boxes.asked, 1);
  ASSERT_EQ(s.RowCount(), 1);
  // S22 data exists only because the answer was two-port.
  EXPECT_FALSE(s.DataS22.empty());
  // The grid took on the two-port columns by itself, with no Fill from the test.
  EXPECT_EQ(data.Grid().ColCount(), 10);
  EXPECT_NE(data.Editor(), nullptr);
  int selects = 0;
  data.OnSelect = [&] { ++selects; };
  data.ClickCell(1, 2);
  data.ClickCell(2, 2);
  // The second click stays in the same row, so only the first one reports.
  EXPECT_EQ(selects, 1);
}

// The editor outlives first its standard and then only its row. In both cases the commit has to
// find out that its target went before it writes.
TEST_F(CalDataFramesTest, ADataEditorLeftOpenOnADeletedStandardChangesNothing) {
  TCalStd& s = DataStd(2, false);
  TCalKit& kit = library->GetKit(40);
  data.Fill(&s);
  Open(data, 2, 2);
  ASSERT_NE(data.Editor(), nullptr);
  data.Editor()->Paste("-3");
  // The standard was appended last, so this deletes the one under the editor; the reference s must
  // not be used from here on.
  kit.DeleteStd(kit.StdCount() - 1);
  test::FramesFixture::Commit(*data.Editor());
  f.loop.Pump();
  data.DblClick();  // the remembered standard is gone: nothing opens
  EXPECT_EQ(data.Editor(), nullptr);

  TCalStd& t = DataStd(3, false);
  data.Fill(&t);
  // Row 3 is index 2, which a table of one row no longer has.
  Open(data, 3, 3);
  t.SetOnePortPointCount(1);  // the table shortened under the editor
  data.Editor()->Paste("45");
  test::FramesFixture::Commit(*data.Editor());
  // The late commit neither writes behind the end nor lengthens the table again.
  EXPECT_EQ(t.RowCount(), 1);
  f.loop.Pump();
}

TEST_F(CalDataFramesTest, TablesBeyondTheGridShowTheRowsThatFit) {
  TCalStd& s = DataStd(20001, true);
  data.Fill(&s);
  // Below the cell bound nothing is cut: 20001 rows, the heading and the append row.
  EXPECT_EQ(data.Grid().RowCount(), 20003);
  // About 400,000 two-port rows: as many rows as the cell bound allows, no append row.
  s.DataFreq.resize(400001);
  // The frequencies and all four parameters are parallel vectors and have to keep the same length.
  for (auto* v : {&s.DataS11, &s.DataS21, &s.DataS12, &s.DataS22}) v->resize(400001);
  data.Fill(&s);
  // The bound counts cells, and a two-port grid has 10 columns.
  const int rows = kMaxGridCells / 10;
  EXPECT_EQ(data.Grid().RowCount(), rows);
  // The heading takes one of the rows, so the last row shows point number rows - 1.
  EXPECT_EQ(data.Grid().Cell(0, rows - 1), std::to_string(rows - 1));
  Open(data, 1, rows - 1);
  // The last row shown is a data row here, so the double click edits it and appends nothing.
  EXPECT_EQ(s.RowCount(), 400001);
  ASSERT_NE(data.Editor(), nullptr);
  data.Editor()->Close(false);
  f.loop.Pump();
}

// ---- the subclass information frame

TEST(SubclassInfo, ShowsLabelsUseRangesAndTheFooter) {
  TSubclassInfo info;
  const TEmiStringGrid& g = info.Grid();
  EXPECT_EQ(g.Cell(3, 0), "Applied to Range");
  EXPECT_EQ(g.Cell(4, 1), "Fmax");
  // Two heading rows come first, so subclass index i stands in row i + 2 and is labelled i + 1:
  // index 7 is "Subclass 8" in row 9.
  EXPECT_EQ(g.Cell(0, 9), "Subclass 8");
  info.SetTitle("Port 2 Short");
  EXPECT_EQ(g.Cell(0, 0), "Port 2 Short");
  // The title is written into both heading rows.
  EXPECT_EQ(g.Cell(0, 1), "Port 2 Short");
  EXPECT_EQ(g.ColWidth(2), 154);
  EXPECT_EQ(g.DefaultRowHeight(), 17);
  EXPECT_EQ(info.FooterHeight(), 15);

  info.SetStdLabel(0, "");
  info.SetStdLabel(1, "Broadband");
  info.SetUsed(1, true);
  info.SetFmin(1, 3e9);
  info.SetFmax(1, 9e9);
  info.SetUsed(2, false);
  info.ClearFmin(2);
  info.ClearFmax(2);
  info.SetUsed(8, true);  // outside 0..7: nothing
  EXPECT_EQ(g.Cell(2, 2), "");
  EXPECT_EQ(g.Cell(2, 3), "Broadband");
  EXPECT_EQ(g.Cell(1, 3), "Checked");
  EXPECT_EQ(g.Cell(3, 3), Str_Mult(3e9) + "Hz");
  EXPECT_EQ(g.Cell(4, 3), Str_Mult(9e9) + "Hz");
  EXPECT_EQ(g.Cell(1, 4), "Unchecked");
  // A cleared limit leaves the cell empty instead of showing 0 Hz.
  EXPECT_EQ(g.Cell(3, 4), "");
  info.SetReady(true);
  EXPECT_EQ(info.ReadyCaption(), "Measurement: Ready  ");
  info.SetReady(false);
  EXPECT_EQ(info.ReadyCaption(), "Measurement: Not Ready  ");
}

}  // namespace cal_data_frames_test
}  // namespace
}  // namespace orbel
