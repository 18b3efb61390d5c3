// The stimulus, averaging, impedance and save/recall keys of the real pages, pressed by id (value
// keys typed into their editors, or through the dispatcher for what no editor lets through),
// checked on the model and on the files of the State folder.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/keys/key_actions.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "controls/key_codes.h"
#include "controls/recording_canvas.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/channel_window.h"
#include "foundation/files/data_folders.h"
#include "foundation/localisation/lang.h"
#include "foundation/alerts/message_boxes.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_store.h"
#include "model/plan/model_limits.h"
#include "model/scan_range.h"
#include "support/controls/editor_fakes.h"
#include "support/scoped_install.h"
#include "support/temp_dir.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace {
namespace stimulus_keys_test {

namespace fs = std::filesystem;

// Answers the boxes from a queue (the unattended answer once it is empty) and keeps their texts.
struct AnsweringBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string&, int flags) override {
    // The text is kept before an answer is chosen, so a box that got the unattended answer shows
    // up in the list as well.
    texts.push_back(text);
    if (answers.empty()) return UnattendedMessageBoxAnswer(flags);
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<int> answers;
  std::vector<std::string> texts;
};


// The constructor prepares only the surroundings, and each test calls Start itself. That leaves
// room to write setup files or install a language before the window is built.
class StimulusKeys : public ::testing::Test {
protected:
  StimulusKeys() {
    SetMessageBoxPresenter(&boxes);
    // State files left by an earlier run would enable recall keys and bring up replace questions,
    // so each test starts and ends with an empty folder.
    ClearStateFolder();
  }
  ~StimulusKeys() override {
    // The window is shut down and destroyed before the language is withdrawn and the box presenter
    // removed, so anything it does on closing still finds both. A test that never called Start has
    // no window, hence the check.
    if (main) main->Shutdown();
    main.reset();
    // The installed pointer refers to the object owned by lang, so it is cleared before that
    // member is destroyed. This also covers a test that ended early at an ASSERT.
    if (lang) InstallLang(nullptr);
    SetMessageBoxPresenter(nullptr);
    ClearStateFolder();
  }

  TMain& Start() {
    MainWindowModules m;
    m.calKits = &kits;
    m.channelStore = &store;
    m.dialogs = &dialogs;
    // A startup step that fails becomes a test failure naming the step. ADD_FAILURE does not stop
    // the run, so later failures are reported too.
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    // Construction is only the first half of the start; DelayedStartup has to follow before the
    // tests use the keys.
    main->DelayedStartup();
    return *main;
  }

  static void ClearStateFolder() {
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop, and a file that
    // cannot be removed does not throw.
    for (const auto& e : fs::directory_iterator(GetDataFolder(DataFolder::State, true), ec)) fs::remove_all(e.path(), ec);
  }
  static fs::path StateFile(const std::string& name) { return fs::path(GetDataFolder(DataFolder::State, true)) / name; }

  TKivSpeedButton& Key(KeyId id) { return main->Controllers().SoftKeys().Pages().Key(id); }
  TKivEditButton& ValueKey(KeyId id) { return dynamic_cast<TKivEditButton&>(Key(id)); }
  TKivButtonBar& Page(PageId id) { return main->Controllers().SoftKeys().Pages().Page(id); }
  void Show(PageId id) { Page(id).SetTopmost(true); }
  // The front page is compared by address, so it has to be the very page object the id stands for.
  bool InFront(PageId id) { return main->Controllers().SoftKeys().FrontPage() == &Page(id); }

  // Types into the key's editor as the keyboard does, then Enter.
  void Type(KeyId id, const std::string& text) {
    TKivEditButton& key = ValueKey(id);
    // The editor host and the bounds are set before Execute, because Execute opens the editor in
    // place.
    key.SetEditorHost(&host);
    key.SetBounds(0, 0, 120, 40);
    key.Execute();
    // In a helper, ASSERT leaves only the helper: the calling test goes on and fails again at its
    // own check of the model.
    ASSERT_NE(key.InplacedEdit(), nullptr) << KeyName(id);
    for (char c : text) key.InplacedEdit()->KeyPress(static_cast<char32_t>(c));
    // A typed character may already have closed the editor, so the pointer is fetched and tested
    // again before Enter is sent.
    if (key.InplacedEdit()) key.InplacedEdit()->KeyDown(kKeyReturn);
    loop.Pump();
  }
  // A value handed to the key's setter through the dispatcher, as the editor hands it.
  void SetValue(KeyId id, double v) {
    const KeyActionHandlers& h = KeyActions().Get(KeyRowOf(id).action);
    ASSERT_NE(h.setValue, nullptr);
    // A true result shows that the dispatcher accepted the action and the handler ran to its end,
    // even for a number the editor would refuse.
    EXPECT_TRUE(DispatchKeyAction(KeyRowOf(id).action, [&] { h.setValue(KeyContext(*main), ValueKey(id), v); }));
  }
  double Stepped(KeyId id, double from, int steps) {
    const KeyActionHandlers& h = KeyActions().Get(KeyRowOf(id).action);
    // ASSERT cannot be used in a function that returns a value. The missing handler is therefore
    // recorded with EXPECT, and the test of the pointer below keeps it from being called.
    EXPECT_NE(h.increment, nullptr) << KeyName(id);
    if (h.increment) h.increment(KeyContext(*main), ValueKey(id), from, steps);
    return from;
  }

  TScanRange& Range() { return GetActiveScanRange(); }

  ManualMainLoop loop;
  AnsweringBoxes boxes;
  PaintingKeyEditorHost host;
  QueuedDialogs dialogs;
  CalDataChannelParts calDataParts;
  TraceChannelParts parts{&calDataParts};
  // This stands before the store and the window, so the channel parts are already installed when
  // the first channel is created and stay so until the last one is gone.
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  TCalKitsDM kits;
  TChannelStore store;
  std::unique_ptr<TLang> lang;
  std::unique_ptr<TMain> main;
};

TEST_F(StimulusKeys, TypedValuesReachTheActiveScanRange) {
  Start();
  // The suffix typed with the number scales it: 2G becomes 2e9.
  Type(KeyId::btStart, "2G");
  EXPECT_DOUBLE_EQ(Range().Plan().GetSweepStart(), 2e9);
  // A count loses its fraction instead of being rounded, so 201.9 gives 201 and not 202.
  Type(KeyId::btPoints, "201.9");
  EXPECT_EQ(Range().Plan().Points, 201);
  Type(KeyId::btAverFactor, "16");
  EXPECT_EQ(Range().Raw().AveragingFactor, 16);
}

TEST_F(StimulusKeys, HugeNegativeAndNonNumericCountsGiveTheClampedValueOrNoChange) {
  Start();
  // The lower limit of 2 points holds even if the model reports a smaller maximum, and the
  // expected value has to follow the same rule.
  const int maxPoints = std::max(2, CurrentModelLimits().maxPoints);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    KeyId key;
    // 1e300 does not fit into an int, and converting such a double is undefined in C++. The limits
    // must therefore be applied to the double before it becomes a count. NaN has no place in any
    // range, so the old count stays.
    double typed;
    int expected;  // the count afterwards, from 51 points and a factor of 7
  } cases[] = {
      {KeyId::btPoints, 1e300, maxPoints}, {KeyId::btPoints, -1e300, 2},  {KeyId::btPoints, nan, 51},
      {KeyId::btAverFactor, 1e300, kMaxAverageFactor}, {KeyId::btAverFactor, -1e300, 1}, {KeyId::btAverFactor, nan, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(KeyName(c.key)) + " " + std::to_string(c.typed));
    // Both counts are set afresh for each row. Otherwise the NaN rows could not tell an unchanged
    // count from one left by the row before.
    Range().Plan().SetPoints(51);
    Range().Raw().SetAveragingFactor(7);
    SetValue(c.key, c.typed);
    EXPECT_EQ(c.key == KeyId::btPoints ? Range().Plan().Points : Range().Raw().AveragingFactor, c.expected);
  }
}

TEST_F(StimulusKeys, SwitchKeysTurnTheirSettingOverAndBack) {
  Start();
  const struct {
    KeyId key;
    // Lambdas without captures convert to this plain function pointer. The window is passed to
    // every reader because the segment display is kept in a channel window and not in the model.
    bool (*read)(TMain&);
  } cases[] = {
      {KeyId::btAverEnabled, [](TMain&) { return GetActiveScanRange().Raw().AveragingEnabled; }},
      {KeyId::btReverseSweep, [](TMain&) { return GetActiveScanRange().Raw().ReverseSweep; }},
      {KeyId::btSlopeEnable, [](TMain&) { return GetActiveScanRange().Plan().PowerSlopeEnable; }},
      {KeyId::btPowerCouple, [](TMain&) { return GetActiveScanRange().Plan().PortCouple; }},
      {KeyId::btListIFBW, [](TMain&) { return GetActiveScanRange().Plan().ListIFBW; }},
      {KeyId::btCorrection, [](TMain&) { return GetActiveScanRange().Switches().CorrectionEnabled; }},
      {KeyId::btSmoothing, [](TMain&) { return GetActiveTraceOfActiveChannel().Settings().Smoothing; }},
      {KeyId::btAutoSelectZ0, [](TMain&) { return TCalKitsDM::Current()->AutoSelectZ0; }},
      {KeyId::btSegmDisplay, [](TMain& m) { return m.Controllers().ChannelWindows().View(m.Analyzer().ActiveView()).ShowSegmBaseOrder(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(KeyName(c.key));
    // The default differs from setting to setting, so the state is read first. The second press
    // restores it, which also keeps one row from affecting the next.
    const bool before = c.read(*main);
    Key(c.key).Execute();
    EXPECT_EQ(c.read(*main), !before);
    Key(c.key).Execute();
    EXPECT_EQ(c.read(*main), before);
  }
}

TEST_F(StimulusKeys, ASweepTypeKeySetsItsTypeAndReturnsToTheStimulusPage) {
  Start();
  const struct {
    KeyId key;
    int type;
  } cases[] = {{KeyId::btPow, kSweepPow}, {KeyId::btLog, kSweepLog}, {KeyId::btLin, kSweepLin}};
  for (const auto& c : cases) {
    SCOPED_TRACE(KeyName(c.key));
    // The previous row ended on the stimulus page, so the sweep type page is brought forward
    // again. Without this the return could not be observed.
    Show(PageId::bbSweepType);
    Key(c.key).Execute();
    EXPECT_EQ(Range().Plan().SweepType, c.type);
    EXPECT_TRUE(InFront(PageId::bbStimulus));
  }
}

TEST_F(StimulusKeys, TheirOwnStepsGoAlongTheirSeries) {
  Start();
  // The slope moves to the next tenth above, so 0.23 and 0.27 both give 0.3, while 0.3 itself goes
  // on to 0.4 and a count of 0 leaves it alone. A Z0 outside the series, such as 60, goes to 50.
  // Only the averaging factor adds the full count: 10 + 3 = 13.
  const struct {
    KeyId key;
    double from;
    int steps;
    double to;
  } cases[] = {
      {KeyId::btIFBW, 100, 1, 300},   {KeyId::btIFBW, 100, 7, 300},    {KeyId::btIFBW2, 300, -4, 100},
      {KeyId::btSlope, 0.23, 1, 0.3}, {KeyId::btSlope, 0.27, 1, 0.3},  {KeyId::btSlope, 0.3, 1, 0.4},
      {KeyId::btSlope, 0.3, 0, 0.3},  {KeyId::btPort1Z0, 50, 1, 75},   {KeyId::btPort1Z0, 75, -3, 1},
      {KeyId::btPort2Z0, 1, 1, 50},   {KeyId::btPort2Z0, 60, 1, 50},   {KeyId::btAverFactor, 10, 3, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(KeyName(c.key)) + " from " + std::to_string(c.from));
    // Tenths have no exact binary form, so the comparison needs this small tolerance.
    EXPECT_NEAR(Stepped(c.key, c.from, c.steps), c.to, 1e-12);
  }
}

TEST_F(StimulusKeys, AStateKeySavesUnderItsCaptionAndTheRecallPageOffersOnlySavedStates) {
  Start();
  Show(PageId::bbRecallSelect);
  // The folder was emptied by the fixture, so there is nothing to recall yet.
  EXPECT_FALSE(Key(KeyId::btRecallState3).Enabled());
  Show(PageId::bbSaveSelect);
  Range().Plan().SetPoints(333);
  Key(KeyId::btSaveState03).Execute();
  EXPECT_TRUE(fs::is_regular_file(StateFile("State03.sta")));
  // The check mark shows that a file exists for this key; the neighbouring key without a file
  // stays unmarked.
  EXPECT_TRUE(Key(KeyId::btSaveState03).Checked());
  EXPECT_FALSE(Key(KeyId::btSaveState04).Checked());
  Show(PageId::bbRecallSelect);
  EXPECT_TRUE(Key(KeyId::btRecallState3).Enabled());
  EXPECT_FALSE(Key(KeyId::btRecallState4).Enabled());

  // A replace answered No keeps the old file.
  Range().Plan().SetPoints(444);
  boxes.answers = {IDNO};
  Show(PageId::bbSaveSelect);
  Key(KeyId::btSaveState03).Execute();
  // Three different counts tell the outcomes apart after the recall: 333 means the old file
  // survived, 444 that it was replaced, and 555 that nothing was recalled.
  Range().Plan().SetPoints(555);
  Show(PageId::bbRecallSelect);
  Key(KeyId::btRecallState3).Execute();
  EXPECT_EQ(Range().Plan().Points, 333);
  EXPECT_TRUE(InFront(PageId::bbState));
}

TEST_F(StimulusKeys, ATranslatedCaptionChangesOnlyTheShownTextNeverTheFile) {
  // The setup file and the language file are written before TLang is created, and the language is
  // installed before Start, so the keys already get their translated captions while the window is
  // built.
  test::writeFile(GetSetupFilePath(true), "[Language]\r\nCode=de\r\n");
  test::writeFile(GetDataFolder(DataFolder::Lang, true) + "lang_de.txt",
                  "[Language]\r\nName=Deutsch\r\n\r\n[Captions]\r\nState03=../../Zustand03\r\n");
  lang = std::make_unique<TLang>();
  InstallLang(lang.get());
  Start();
  ASSERT_EQ(Key(KeyId::btSaveState03).Caption(), "../../Zustand03");
  // The folder name ends with a separator, so the first parent_path only drops that and the second
  // gives the folder that holds State.
  const fs::path root = fs::path(GetDataFolder(DataFolder::State, true)).parent_path().parent_path();
  Range().Plan().SetPoints(321);
  Show(PageId::bbSaveSelect);
  Key(KeyId::btSaveState03).Execute();
  EXPECT_TRUE(fs::is_regular_file(StateFile("State03.sta")));
  EXPECT_FALSE(fs::exists(root / "Zustand03.sta"));
  // Read as a path from the State folder, the caption would lead two levels up, to the parent of
  // root. One level up is checked above.
  EXPECT_FALSE(fs::exists(root.parent_path() / "Zustand03.sta"));
  // The count is changed after saving, so the 321 below can come only from the file.
  Range().Plan().SetPoints(51);
  Show(PageId::bbRecallSelect);
  Key(KeyId::btRecallState3).Execute();
  EXPECT_EQ(Range().Plan().Points, 321);
  InstallLang(nullptr);
  // The setup file outlives this test, so it is set back to English for the tests that follow.
  test::writeFile(GetSetupFilePath(true), "[Language]\r\nCode=en\r\n");
}

TEST_F(StimulusKeys, DeletingAllStateFilesAsksAndOnlyYesDeletes) {
  Start();
  Show(PageId::bbSaveSelect);
  Key(KeyId::btSaveState01).Execute();
  // The session file is saved next to a numbered state, so the test covers both kinds of name that
  // the key has to delete.
  Key(KeyId::btSaveStateAuto).Execute();
  Show(PageId::bbState);
  EXPECT_TRUE(Key(KeyId::btDeleteAllStateFiles).Enabled());
  Key(KeyId::btDeleteAllStateFiles).Execute();  // unattended: No
  // The list holds every box since the start, so a size of 1 also shows that the two saves asked
  // nothing. It is an ASSERT because the next line reads the first entry.
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "Delete All State Files ?");
  EXPECT_TRUE(fs::exists(StateFile("State01.sta")));
  boxes.answers = {IDYES};
  Key(KeyId::btDeleteAllStateFiles).Execute();
  EXPECT_FALSE(fs::exists(StateFile("State01.sta")));
  EXPECT_FALSE(fs::exists(StateFile("Autorecall.sta")));
  // Both delete keys depend on files being there, so they go grey as soon as the folder is empty.
  EXPECT_FALSE(Key(KeyId::btDeleteAllStateFiles).Enabled());
  EXPECT_FALSE(Key(KeyId::btDeleteStateFile).Enabled());
}

TEST_F(StimulusKeys, DeletingOneStateFileAsksWithItsPath) {
  Start();
  Show(PageId::bbSaveSelect);
  Key(KeyId::btSaveState02).Execute();
  const std::string path = StateFile("State02.sta").string();
  // No comes first because Yes removes the file that both rounds need. Each press uses up one
  // queued file name and one queued answer.
  for (int answer : {IDNO, IDYES}) {
    dialogs.QueueFile(path);
    boxes.answers = {answer};
    Key(KeyId::btDeleteStateFile).Execute();
    EXPECT_EQ(boxes.texts.back(), "Delete State File\n" + path + " ?");
    EXPECT_EQ(fs::exists(path), answer == IDNO);
  }
  EXPECT_FALSE(Key(KeyId::btDeleteStateFile).Enabled());
}

TEST_F(StimulusKeys, SaveSessionTurnsOverAndDeletesTheSavedSessionEitherWay) {
  Start();
  // The first press turns the setting on and the second turns it off. The session is saved again
  // in each round, because the press deletes it in both directions.
  for (bool expected : {true, false}) {
    Show(PageId::bbSaveSelect);
    Key(KeyId::btSaveStateAuto).Execute();
    ASSERT_TRUE(fs::exists(StateFile("Autorecall.sta")));
    ASSERT_TRUE(Key(KeyId::btSaveStateAuto).Checked());
    Key(KeyId::btSaveAtClose).Execute();
    EXPECT_EQ(main->Controllers().Sections().GetSaveAtClose(), expected);
    EXPECT_EQ(Key(KeyId::btSaveAtClose).SubCaption(), OnOffText(expected));
    EXPECT_FALSE(fs::exists(StateFile("Autorecall.sta")));
    EXPECT_FALSE(Key(KeyId::btSaveStateAuto).Checked());
  }
}

TEST_F(StimulusKeys, AChannelRegisterKeepsTheActiveChannelUntilItsRecallKey) {
  Start();
  Range().Plan().SetPoints(401);
  Key(KeyId::btSaveChannelB).Execute();
  // A different count is set between saving and recalling, so the 401 below can come only from the
  // register.
  Range().Plan().SetPoints(11);
  Key(KeyId::btRecallChannelB).Execute();
  EXPECT_EQ(Range().Plan().Points, 401);
  EXPECT_TRUE(InFront(PageId::bbState));
}

TEST_F(StimulusKeys, PresetOkRestoresTheDefaultsAndShowsTheMainPageCancelChangesNothing) {
  Start();
  // The default is read from the fresh window, not written down here, so the test still holds if
  // the default changes.
  const int defaultPoints = Range().Plan().Points;
  Range().Plan().SetPoints(defaultPoints + 100);
  Key(KeyId::btPresetCancel).Execute();
  EXPECT_EQ(Range().Plan().Points, defaultPoints + 100);
  EXPECT_TRUE(InFront(PageId::bbMain));
  // The counter is compared as a difference, since a start may already have counted presets of its
  // own.
  const int presets = main->Analyzer().PresetCount();
  Show(PageId::bbPreset);
  Key(KeyId::btResetOK).Execute();
  EXPECT_EQ(main->Analyzer().PresetCount(), presets + 1);
  EXPECT_EQ(Range().Plan().Points, defaultPoints);
  EXPECT_TRUE(InFront(PageId::bbMain));
}

TEST_F(StimulusKeys, TheSegmentPageShowsItsEditorAndASegmentDialogLeavesItShown) {
  Start();
  Show(PageId::bbSegmEdit);
  EXPECT_TRUE(main->Controllers().Cellar().Panel().Shown(CellarEditor::SegmEdit));
  const std::string file = (fs::path(GetDataFolder(DataFolder::Segment, true)) / "keys.seg").string();
  dialogs.QueueFile(file);
  Key(KeyId::btSegmSave).Execute();
  EXPECT_TRUE(fs::is_regular_file(file));
  EXPECT_TRUE(main->Controllers().Cellar().Panel().Shown(CellarEditor::SegmEdit));
  // The page must still have its show handler after the file dialog, or the editor would not come
  // up the next time the page is shown.
  EXPECT_TRUE(static_cast<bool>(Page(PageId::bbSegmEdit).OnShow));
  // The file saved above holds this many segments. After one is added, loading has to bring the
  // count back to it, which shows that a load replaces the list and does not append to it.
  const int segments = Range().Plan().GetSegmentCount();
  Key(KeyId::btSegmAdd).Execute();
  EXPECT_EQ(Range().Plan().GetSegmentCount(), segments + 1);
  dialogs.QueueFile(file);
  Key(KeyId::btSegmLoad).Execute();
  EXPECT_EQ(Range().Plan().GetSegmentCount(), segments);
  // Bringing another page to the front is what hides the segment editor again.
  Show(PageId::bbStimulus);
  EXPECT_FALSE(main->Controllers().Cellar().Panel().Shown(CellarEditor::SegmEdit));
}

}  // namespace stimulus_keys_test
}  // namespace
}  // namespace orbel::test
