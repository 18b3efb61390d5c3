// The kit, standard data, class and calibration module keys on the main window: the kit list's
// "Select" and "Restore Cal Kit", standard data from Touchstone files, damaged kit and data
// files, the subclass information, the module keys over a recording front end, the
// calibration progress cell and the bottom panel's share of the window.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/keys/key_actions.h"
#include "app/keys/page_table.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "app/window/status_bar.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/kits/cal_std.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "foundation/files/data_folders.h"
#include "foundation/alerts/message_boxes.h"
#include "support/calkit/fake_ecal.h"
#include "support/app/keyed_main_window.h"
#include "support/scoped_install.h"
#include "support/temp_dir.h"
#include "sweep/scanner/scanner.h"
#include "trace/trace_parts.h"
#include "support/sweep/scanner_test_access.h"

namespace orbel::test {
namespace {

// Records the box texts and gives the unattended answer every time; these tests count and read
// boxes but do not need to choose an answer.
struct KitBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string&, int flags) override {
    texts.push_back(text);
    return UnattendedMessageBoxAnswer(flags);
  }
  std::vector<std::string> texts;
};

// Keys that are disabled here (the module keys want a module on a ready analyzer) or that the
// start-up takes off their page: their handlers run through the dispatcher, as a click would.
void RunHandler(TMain& main, KeyId id) {
  // Takes the action from the key's table row and calls its click handler without asking the key
  // itself, so the key's enabled state plays no part. The action must have a click handler, since
  // it is called here without a check.
  const KeyAction action = KeyRowOf(id).action;
  DispatchKeyAction(action, [&] { KeyActions().Get(action).click(KeyContext(main), main.Controllers().SoftKeys().Pages().Key(id)); });
}

// Builds a started main window over the fixture's own kits, dialogs and recording calibration
// module. Tests use Click where the key itself must work and Run where only its handler is wanted.
class KitKeys : public ::testing::Test {
protected:
  KitKeys() {
    // Set before the window exists and cleared after it is gone, so boxes from start-up and
    // shut-down are recorded too.
    SetMessageBoxPresenter(&boxes);
    MainWindowModules m;
    m.display = &display;
    m.markers = &markers;
    m.calKits = &kits;
    m.dialogs = &dialogs;
    // The module is a fake that logs its calls, so the module key tests check what the front end
    // was asked to do without a device.
    m.ecal = &ecal;
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
  }
  ~KitKeys() override {
    main->Shutdown();
    main.reset();
    SetMessageBoxPresenter(nullptr);
  }

  TKivSpeedButton& Key(KeyId id) { return main->Controllers().SoftKeys().Pages().Key(id); }
  TKivButtonBar& Page(PageId id) { return main->Controllers().SoftKeys().Pages().Page(id); }
  void Click(KeyId id) { Key(id).Execute(); }
  void Run(KeyId id) { RunHandler(*main, id); }
  // The kit list's current row on a slot.
  void PickKit(int slot) {
    // Slots count from 0 but the grid's rows begin with its fixed ones, so the offset is added:
    // with one fixed row, slot 3 is row 4. The column is kept as it is.
    TEmiStringGrid& grid = main->Controllers().Cellar().Editors().CalKitsEdit1.Grid();
    grid.MoveTo(grid.Col(), slot + grid.FixedRows());
  }
  // A data-based standard of the edited kit, current in the standards editor.
  TCalStd& DataStandard() {
    TCalKit& kit = *main->Controllers().Calibration().SelectedKit();
    // Inserting at the present count puts the new standard at the end, so the kit's existing
    // standards keep their places.
    TCalStd* s = kit.AddStd(kit.StdCount());
    s->SetStdType(kStdDataBased);
    TEmiStringGrid& grid = main->Controllers().Cellar().Editors().CalStdsEdit1.Grid();
    // The count is read after the insertion, so count - 1 is the new standard; the data editor's
    // keys then act on this row.
    grid.MoveTo(grid.Col(), kit.StdCount() - 1 + grid.FixedRows());
    return *s;
  }
  static std::string StandardFile(const std::string& name, const std::string& text) {
    return writeFile(GetDataFolder(DataFolder::StandardData, true) + name, text).string();
  }

  KitBoxes boxes;
  QueuedDialogs dialogs;
  CalDataChannelParts calDataParts;
  TraceChannelParts parts{&calDataParts};
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  TCalKitsDM kits;
  FakeECal ecal;
  // Declared last, because the window holds the addresses of the members above; the destructor
  // resets it before any of them goes.
  std::unique_ptr<TMain> main;
};

TEST_F(KitKeys, SelectTakesTheGridsRowAndRestoreReloadsTheBuiltInKit) {
  // Bringing the page to the top is what opens the kit list in the bottom panel, and the grid in
  // that panel supplies the row for the "Select" key.
  Page(PageId::bbCalKitsEdit).SetTopmost(true);
  EXPECT_TRUE(main->Controllers().Cellar().Panel().Shown(CellarEditor::CalKitsEdit));
  // Slot 3 is taken first and slot 0 after it, so the selection is seen to move both up and back
  // to the first kit.
  for (const int slot : {3, 0}) {
    SCOPED_TRACE(slot);
    PickKit(slot);
    Click(KeyId::btCalKitSelect);
    EXPECT_EQ(kits.SelectedKitIndex, slot);
    EXPECT_TRUE(Key(KeyId::btCalKitSelect).Checked());

    TCalKit& kit = kits.GetKit(slot);
    const std::string label = kit.Label;
    const int stds = kit.StdCount();
    // Changes the label and removes a standard, so the restore has to bring back both the text and
    // the list. The assertion on Modified makes sure that there was an edit to undo.
    kit.SetLabel("edited");
    kit.DeleteStd(0);
    ASSERT_TRUE(kit.Modified);
    Click(KeyId::btRestoreKit);
    EXPECT_EQ(kit.Label, label);
    EXPECT_EQ(kit.StdCount(), stds);
    EXPECT_FALSE(kit.Modified);
  }
  Page(PageId::bbCalibration).SetTopmost(true);
  EXPECT_FALSE(main->Controllers().Cellar().Panel().Visible()) << "leaving the kit list hides the bottom panel";
}

TEST_F(KitKeys, AStandardsDataComeFromAOnePortTouchstoneFileAndABadFileChangesNothing) {
  // Puts the list's row on the kit that is already selected, so the new standard is added to that
  // kit.
  PickKit(kits.SelectedKitIndex);
  TCalStd& s = DataStandard();
  Page(PageId::bbStdDataEdit).SetTopmost(true);
  // The header gives GHz and real-imaginary pairs, so the row "2 -0.5 0.5" must arrive as 2e9 Hz
  // with the value (-0.5, 0.5).
  dialogs.QueueFile(StandardFile("short.s1p", "# GHz S RI R 50\n1 -1 0\n2 -0.5 0.5\n3 0 1\n"));
  Click(KeyId::btStdDataImport);
  ASSERT_EQ(dialogs.FileRequests().size(), 1u);
  // A search backwards from position 0 can match only at the start, so a result of 0 means that
  // the filter list begins with the one-port entry.
  EXPECT_EQ(dialogs.FileRequests()[0].filter.rfind("1-Port Touchstone (*.s1p)", 0), 0u) << "an empty table: one-port first";
  ASSERT_EQ(s.RowCount(), 3);
  EXPECT_FALSE(s.IsTwoPortTable() && !s.DataS22.empty());
  EXPECT_DOUBLE_EQ(s.GetFrequency(1), 2e9);
  EXPECT_DOUBLE_EQ(s.GetS11(1).re, -0.5);
  EXPECT_DOUBLE_EQ(s.GetS11(1).im, 0.5);
  EXPECT_TRUE(main->Controllers().Cellar().Panel().Shown(CellarEditor::StdDataEdit)) << "the editor stays through the dialog";

  // A damaged file and a cancelled dialog keep the table.
  const std::vector<double> before = s.GetDataArray();
  // The first pass queues a file whose data row is not numeric, the second an empty optional,
  // which cancels the dialog. Both must keep the table, but only the bad file may show a box.
  for (const std::optional<std::string>& file :
       {std::optional<std::string>(StandardFile("bad.s1p", "# GHz S RI R 50\nnot a number\n")),
        std::optional<std::string>()}) {
    boxes.texts.clear();
    dialogs.QueueFile(file);
    Click(KeyId::btStdDataImport);
    EXPECT_EQ(s.GetDataArray(), before);
    EXPECT_EQ(boxes.texts.size(), file ? 1u : 0u) << "a failed import shows its error";
  }

  // The data rows, the format and clearing.
  Key(KeyId::btStdDataAddLine).Execute();
  // The three imported rows and the one just added.
  EXPECT_EQ(s.RowCount(), 4);
  Click(KeyId::btStdDataMA);
  EXPECT_EQ(s.ViewFormat, 1);
  EXPECT_TRUE(Page(PageId::bbStdDataEdit).Topmost());
  Click(KeyId::btStdDataClearOk);
  EXPECT_EQ(s.RowCount(), 0);
}

// Exports a kit, then tries to import a file of wrong bytes, an empty file and a missing one over
// it. All three must show exactly one box and leave the label and the number of standards alone.
// The exported file is loaded last to show that a good one still works.
TEST_F(KitKeys, ADamagedKitFileShowsItsErrorAndKeepsTheKit) {
  PickKit(2);
  TCalKit& kit = kits.GetKit(2);
  Page(PageId::bbCalKitsEdit).SetTopmost(true);
  const std::string saved = GetDataFolder(DataFolder::UserKit, true) + "mine.ckd";
  dialogs.QueueFile(saved);
  Click(KeyId::btCalKitExport);
  const std::string label = kit.Label;
  const int stds = kit.StdCount();

  // The length is given explicitly: two control bytes and the eight characters of "[garbage" make
  // 10.
  const std::string damaged =
      writeFile(GetDataFolder(DataFolder::UserKit, true) + "damaged.ckd", std::string("\x01\xff[garbage", 10)).string();
  const std::string empty = writeFile(GetDataFolder(DataFolder::UserKit, true) + "empty.ckd", "").string();
  for (const std::string& file : {damaged, empty, GetDataFolder(DataFolder::UserKit, true) + "missing.ckd"}) {
    SCOPED_TRACE(file);
    boxes.texts.clear();
    dialogs.QueueFile(file);
    Click(KeyId::btCalKitImport);
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(kit.Label, label);
    EXPECT_EQ(kit.StdCount(), stds);
  }
  // The kit's own file loads back into another slot.
  PickKit(5);
  // Slot 5 receives the kit exported from slot 2, so matching the label and count shows that the
  // content came from the file and not from what the slot held.
  dialogs.QueueFile(saved);
  Click(KeyId::btCalKitImport);
  EXPECT_EQ(kits.GetKit(5).Label, label);
  EXPECT_EQ(kits.GetKit(5).StdCount(), stds);
  EXPECT_TRUE(main->Controllers().Cellar().Panel().Shown(CellarEditor::CalKitsEdit));
}

// The information panel is switched by its key but shown only where it belongs: on the subclass
// page, and on the sliding load page when that was opened from the subclass page.
TEST_F(KitKeys, TheSubclassInformationFollowsInfoAndTheSlidingLoadPagesOrigin) {
  TKivButtonBar& subclass = Page(PageId::bbSubclass);
  subclass.SetTopmost(true);
  EXPECT_FALSE(main->Controllers().Cellar().SubclassInfoShown());
  Click(KeyId::btCLSInfo);
  EXPECT_TRUE(main->Controllers().Cellar().SubclassInfoShown());
  EXPECT_EQ(main->Controllers().Cellar().Panel().Front(), CellarEditor::SubclassInfo);

  struct Case {
    TKivButtonBar* from;
    bool shown;
  };
  // The switch stays on through both cases; only the page of origin differs. From the subclass
  // page the information reappears, and from the calibrate page it stays hidden.
  for (const Case& c : {Case{&subclass, true}, Case{&Page(PageId::bbCalibrate), false}}) {
    // Goes through a page without the information first, so both cases start hidden and the first
    // cannot pass on a panel that was simply left open.
    Page(PageId::bbCalibrate).SetTopmost(true);
    EXPECT_FALSE(main->Controllers().Cellar().SubclassInfoShown()) << "leaving the subclass page hides it";
    main->Controllers().Calibration().PrepareSlidingLoadPage(c.from, 1);
    Page(PageId::bbSlidingLoad).SetTopmost(true);
    EXPECT_EQ(main->Controllers().Cellar().SubclassInfoShown(), c.shown);
  }
  subclass.SetTopmost(true);
  // The switch is still on from the first click, so this second click turns it off.
  Click(KeyId::btCLSInfo);
  EXPECT_FALSE(main->Controllers().Cellar().SubclassInfoShown());
}

TEST_F(KitKeys, TheModuleKeysCallTheFrontEndWithTheirPortsAndStates) {
  struct Case {
    KeyId key;
    std::vector<std::string> calls;
  };
  // The log gives only the name for a "VoviZor" run, while "Switch" and "Characterization" carry
  // their numbers. The arguments of the former are therefore compared separately further down.
  const Case cases[] = {
      {KeyId::btECalPort2Select, {"VoviZor"}},
      {KeyId::btECal1Path1, {"VoviZor"}},
      {KeyId::btECalThruAC, {"Switch 11"}},
      {KeyId::btECalload2BOpen1A, {"Switch 25"}},
      {KeyId::btECal4CharFullCD, {"Characterization 524 3"}},
      {KeyId::btECalChar1Path, {"Characterization 19 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    ecal.calls.clear();
    Run(c.key);
    EXPECT_EQ(ecal.calls, c.calls);
  }
  ecal.voviZor.clear();
  Run(KeyId::btECalPort2Select);
  Run(KeyId::btECal1Path1);
  Run(KeyId::btECal1Path2);
  Run(KeyId::btECal2Port);
  // The runs in the order of the four keys above. The two path keys differ in the order of the
  // ports, and the second path key differs from the two-port key only in the last value.
  const std::vector<VoviZorCall> runs = {{1, {1}, false}, {2, {1, 0}, true}, {2, {0, 1}, true}, {2, {0, 1}, false}};
  EXPECT_EQ(ecal.voviZor, runs);

  // The orientation cycles through the module's ports and back to none.
  for (const int expected : {0, 1, -1}) {
    // Index 1 is the second port. Three runs go through 0 and 1 and back to -1, which stands for
    // no orientation; the first port must still be at -1 afterwards.
    Run(KeyId::btECalPort2Orient);
    EXPECT_EQ(ecal.orientation[1], expected);
  }
  EXPECT_EQ(ecal.orientation[0], -1);
}

// The module reports its own failures; the key adds no box of its own.
TEST_F(KitKeys, AFailedRecalibrationStartsNoCharacterization) {
  // Prepares the failure before the key runs. The log must then hold the first step alone, with no
  // "Characterization" entry after it, and the error stays with the module.
  ecal.Fail(241, "VoviZor Module not ready");
  Run(KeyId::btECal4CharThruAC);
  EXPECT_TRUE(ecal.unknownThru);
  EXPECT_EQ(ecal.calls, std::vector<std::string>{"VoviZor"});
  EXPECT_EQ(ecal.LastError().number, 241);
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(KitKeys, BackupAndRecoveryNeedAConnectedModule) {
  // The fake module is not present yet. Both handlers must stop before they open a dialog, so no
  // file request is recorded.
  Run(KeyId::btECalBackup);
  Run(KeyId::btECalRestore);
  EXPECT_TRUE(dialogs.FileRequests().empty()) << "no module: no dialog";

  ecal.present = true;
  const std::string file = GetDataFolder(DataFolder::Backup, true) + "module.acm";
  dialogs.QueueFile(file);
  Run(KeyId::btECalBackup);
  ASSERT_EQ(dialogs.FileRequests().size(), 1u);
  EXPECT_EQ(dialogs.FileRequests()[0].fileName, "module.acm");
  EXPECT_TRUE(dialogs.FileRequests()[0].save);
  // A damaged backup is refused by the module, which reports it.
  ecal.Fail(200, "Cannot read file");
  dialogs.QueueFile(file);
  Run(KeyId::btECalRestore);
  // The log is not cleared between the two keys, so it shows both calls in order, each with the
  // path exactly as the dialog returned it.
  EXPECT_EQ(ecal.calls, (std::vector<std::string>{"Backup " + file, "Restore " + file}));
  EXPECT_EQ(ecal.LastError().message, "Cannot read file");
  dialogs.QueueFile(std::nullopt);
  Run(KeyId::btECalRestore);
  // The dialog opens on the path used last, although that recovery failed and this one was
  // cancelled.
  EXPECT_EQ(dialogs.FileRequests().back().fileName, file) << "the recovery keeps its last name";
}

// The progress cell is counted, not switched: two shows need two hides. After the extra hide the
// count must be 0. Had it fallen to -1, the next show would only bring it back to 0 and the cell
// would stay hidden.
TEST_F(KitKeys, NestedCalibrationSweepsKeepTheProgressCellUntilTheLastEnds) {
  const TStatusBar& bar = main->Controllers().Status().Bar();
  main->Controllers().Calibration().ShowCalProgress();
  main->Controllers().Calibration().ShowCalProgress();
  main->Controllers().Calibration().HideCalProgress();
  EXPECT_TRUE(bar.Visible(StatusCell::CalProgress));
  EXPECT_EQ(bar.Cell(StatusCell::CalProgress).text, "Calibration in Progress...");
  main->Controllers().Calibration().HideCalProgress();
  EXPECT_FALSE(bar.Visible(StatusCell::CalProgress));
  main->Controllers().Calibration().HideCalProgress();
  main->Controllers().Calibration().ShowCalProgress();
  EXPECT_TRUE(bar.Visible(StatusCell::CalProgress)) << "extra hides keep the count at 0";
  main->Controllers().Calibration().HideCalProgress();
  EXPECT_FALSE(bar.Visible(StatusCell::CalProgress));
}

TEST_F(KitKeys, TheBottomPanelKeepsAMovedSplittersShareThroughResizes) {
  main->Controllers().Panels().SetClientSize(1200, 1000);
  Page(PageId::bbCalKitsEdit).SetTopmost(true);
  EXPECT_EQ(main->Controllers().Panels().Layout().cellar.Height(), 312);
  // With a client height of 1000 the splitter at 250 stores a ratio of 0.25, and the resizes below
  // work from this ratio rather than from the pixel height.
  main->Controllers().Cellar().SplitterMoved(250);
  EXPECT_DOUBLE_EQ(main->Controllers().Cellar().Panel().Ratio(), 0.25);
  struct Case {
    int height, panel;
  };
  // 800 gives 200, and 1003 gives 250.75, cut to 250. The return to 1000 must give 250 again: a
  // ratio recomputed from 250 / 1003 would give 249, so the resizes must not rewrite it.
  for (const Case& c : {Case{800, 200}, Case{1003, 250}, Case{1000, 250}}) {
    main->Controllers().Panels().SetClientSize(1200, c.height);
    EXPECT_EQ(main->Controllers().Panels().Layout().cellar.Height(), c.panel) << c.height;
  }
}

// The ADC and gain pages on the simulated engine.
class KitKeysOnEngine : public KeyedMainWindow {
protected:
  KitKeysOnEngine() { SetMessageBoxPresenter(&boxes); }
  // This body runs before the boxes member and the base class are destroyed, so the presenter is
  // withdrawn while the object it points to still exists.
  ~KitKeysOnEngine() override { SetMessageBoxPresenter(nullptr); }
  TKivEditButton& Value(KeyId id) { return Edit(id); }
  KitBoxes boxes;
};

TEST_F(KitKeysOnEngine, TheLinearizationFrequenciesClampAndKeepEachReceiversPairInOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A case names the key, the value typed, the receiver index it belongs to and the pair expected
  // afterwards. The expected pair is held as float, so the large frequencies are compared at that
  // precision.
  struct Case {
    KeyId key;
    double typed;
    int receiver;
    float low, high;  // the pair afterwards
  };
  // Each case starts from the pair (1 GHz, 2 GHz).
  const Case cases[] = {
      {KeyId::btLinearizationT1F1, 1.5e9, 0, 1.5e9f, 2e9f},
      {KeyId::btLinearizationR1F1, 3e9, 1, 3e9f, 3e9f},   // the second raised to the first
      {KeyId::btLinearizationT2F2, 0.5e9, 2, 0.5e9f, 0.5e9f},  // the first lowered to the second
      {KeyId::btLinearizationR2F2, 5e12, 3, 1e9f, 999e9f},  // clamped to 999 GHz
      {KeyId::btLinearizationR2F1, -1, 3, 0, 2e9f},
      {KeyId::btLinearizationT1F2, nan, 0, 1e9f, 2e9f},  // ignored
  };
  TScanner& s = Engine();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    // Receivers 0 and 3 come up twice, so the pair is set back before each case. Without it the
    // 999 GHz left by one case would still be there when the next expects 2 GHz.
    s.SetLinLow(c.receiver, 1e9);
    s.SetLinHigh(c.receiver, 2e9);
    s.SetLinLow(c.receiver, 1e9);
    Value(c.key).OnSetValue(c.typed);
    EXPECT_EQ(s.Receiver().Linearity().LinLow[c.receiver], c.low);
    EXPECT_EQ(s.Receiver().Linearity().LinHigh[c.receiver], c.high);
  }
  // "Linearization" does not exist on this engine: its error shows in the box.
  PressOn(PageId::bbADCAlign, KeyId::btADCLinearization);
  // The key's failure is the one box of this test, so the value keys above must have stayed silent
  // even for the values they clamp or ignore.
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"Execution error"});
}

// A threshold keeps a typed fraction, -20.5, and ignores NaN, leaving the second one at -26. The
// step callback lands on whole numbers instead of carrying the half along: from -20.5, one step up
// gives -20 and two steps down give -22.
TEST_F(KitKeysOnEngine, TheGainThresholdsStepByTheirCountAndIgnoreNaN) {
  TScanner& s = Engine();
  Value(KeyId::btSensThd1).OnSetValue(-20.5);
  EXPECT_EQ(s.Receiver().GainThreshold1(), -20.5);
  Value(KeyId::btSensThd2).OnSetValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(s.Receiver().GainThreshold2(), -26);
  double v = -20.5;
  Value(KeyId::btSensThd1).OnIncrement(v, 1);
  EXPECT_EQ(v, -20);
  v = -20.5;
  Value(KeyId::btSensThd1).OnIncrement(v, -2);
  EXPECT_EQ(v, -22);
  // Switched off from on (without receiver gain tables the engine keeps it off when it sends).
  TScannerTestAccess::Receiver(s).SetExtendedDynamic(true);
  // The handler is run directly and once; since the setting is on at this point, one run must
  // switch it off.
  RunHandler(*main, KeyId::btDynamicAutoEx);
  EXPECT_FALSE(s.Receiver().ExtendedDynamic());
}

}  // namespace
}  // namespace orbel::test
