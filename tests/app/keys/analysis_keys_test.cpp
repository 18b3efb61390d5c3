// The analysis keys on the main window's own pages: the limit and ripple tables edited at the
// editor's row and cleared through their confirmation pages, their files saved and loaded
// through the dialog, the editor pages in the bottom panel, the fail sign's page and
// positions, the ripple value band and the switches of the tests, checked on the model.
#include "app/keys/soft_key_pages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "display/view_accessors.h"
#include "foundation/files/data_folders.h"
#include "foundation/files/folder_history.h"
#include "foundation/alerts/message_boxes.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "platform/poll_event_loop.h"
#include "support/scoped_install.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel {
namespace {
namespace analysis_keys_test {

namespace fs = std::filesystem;

struct Boxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string&, int flags) override {
    texts.push_back(text);
    return DefaultMessageBoxButton(flags);
  }
  std::vector<std::string> texts;
};

// Queued answers; what the test watches runs while a file dialog is open.
struct WatchedDialogs final : QueuedDialogs {
  std::optional<std::string> ChooseFile(const FileDialogRequest& request) override {
    if (whileOpen) whileOpen();
    return QueuedDialogs::ChooseFile(request);
  }
  std::function<void()> whileOpen;
};

class AnalysisKeys : public ::testing::Test {
protected:
  AnalysisKeys() {
    platform::installMainLoop(&loop);
    SetMessageBoxPresenter(&boxes);
    MainWindowModules m;
    m.dialogs = &dialogs;
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
  }
  ~AnalysisKeys() override {
    main->Shutdown();
    main.reset();
    SetMessageBoxPresenter(nullptr);
    platform::installMainLoop(nullptr);
  }

  TKivSpeedButton& Key(KeyId id) { return main->Controllers().SoftKeys().Pages().Key(id); }
  TKivEditButton& Value(KeyId id) { return dynamic_cast<TKivEditButton&>(Key(id)); }
  TKivButtonBar& Page(PageId id) { return main->Controllers().SoftKeys().Pages().Page(id); }
  void Press(KeyId id) { Key(id).Execute(); }
  // A typed value as the editor hands it on.
  void Type(KeyId id, double v) { Value(id).OnSetValue(v); }
  double Stepped(KeyId id, double from, int rate) {
    Value(id).OnIncrement(from, rate);
    return from;
  }
  TTrace& Trace() { return GetActiveTraceOfActiveChannel(); }
  TLimitLine& Line() { return Trace().Limits().GetLimitLine(); }
  TRippleLimit& Ripple() { return Trace().Limits().GetRippleLimit(); }
  void SelectRow(TTraceTableEdit& editor, int row) {
    editor.Fill(&Trace());
    editor.Grid().MoveTo(editor.Grid().Col(), editor.Grid().FixedRows() + row);
    ASSERT_EQ(editor.GetCurrentRow(), row);
    // As a click does: the main window enables the row keys for the row.
    if (editor.OnSelect) editor.OnSelect();
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TraceChannelParts parts;
  test::ScopedInstall partsSeam{InstallChannelParts, &parts};
  Boxes boxes;
  WatchedDialogs dialogs;
  std::unique_ptr<TMain> main;
};

TEST_F(AnalysisKeys, LimitRowsAreAddedAndDeletedAtTheEditorsRowAndClearedOnlyByOK) {
  TLimitEdit& editor = main->Controllers().Cellar().Editors().LimitEdit1;
  Page(PageId::bbLimitEdit).SetTopmost(true);
  Press(KeyId::btLimitAdd);  // an empty table gets one row
  ASSERT_EQ(Line().SegmentCount(), 1);
  Line().SetResponseBegin(0, -3);
  Press(KeyId::btLimitAdd);
  Line().SetResponseBegin(1, -7);
  // "Add" copies the selected row right after it.
  SelectRow(editor, 0);
  Press(KeyId::btLimitAdd);
  ASSERT_EQ(Line().SegmentCount(), 3);
  EXPECT_EQ(Line().GetResponseBegin(1), -3);
  EXPECT_EQ(Line().GetResponseBegin(2), -7);
  SelectRow(editor, 2);
  Press(KeyId::btLimitDelete);
  ASSERT_EQ(Line().SegmentCount(), 2);
  EXPECT_EQ(Line().GetResponseBegin(1), -3);
  // The empty append row deletes nothing.
  SelectRow(editor, 2);
  Press(KeyId::btLimitDelete);
  EXPECT_EQ(Line().SegmentCount(), 2);

  struct Case {
    KeyId key;
    int rowsAfter;
  };
  for (const Case& c : {Case{KeyId::btLimitClearCancel, 2}, Case{KeyId::btLimitClearOK, 0}}) {
    Page(PageId::bbLimitClear).SetTopmost(true);
    Press(c.key);
    EXPECT_EQ(Line().SegmentCount(), c.rowsAfter);
    EXPECT_TRUE(Page(PageId::bbLimitEdit).Topmost());
  }
}

TEST_F(AnalysisKeys, TheRippleTableHoldsTwelveBandsAndClearsOnlyByOK) {
  Page(PageId::bbRippleLimitEdit).SetTopmost(true);
  for (int i = 0; i < 14; ++i) Press(KeyId::btRippleLimitAdd);
  EXPECT_EQ(Ripple().BandCount(), 12);
  SelectRow(main->Controllers().Cellar().Editors().RippleLimitEdit1, 5);
  Press(KeyId::btRippleLimitDelete);
  EXPECT_EQ(Ripple().BandCount(), 11);
  for (const auto& [key, after] : {std::pair{KeyId::btRippleLimitClearCancel, 11}, std::pair{KeyId::btRippleLimitClearOK, 0}}) {
    Page(PageId::bbRippleLimitClear).SetTopmost(true);
    Press(key);
    EXPECT_EQ(Ripple().BandCount(), after);
    EXPECT_TRUE(Page(PageId::bbRippleLimitEdit).Topmost());
  }
}

TEST_F(AnalysisKeys, TableFilesAreSavedAndLoadedThroughTheDialogWithTheEditorKeptShown) {
  const fs::path folder = fs::path(GetDataFolder(DataFolder::Limit, true)) / "keys";
  fs::create_directories(folder);
  struct Case {
    PageId page;
    CellarEditor editor;
    KeyId save, load;
    const char* filter;
    const char* extension;
    std::function<int()> rows;
    std::function<void()> add;
  };
  const Case cases[] = {
      {PageId::bbLimitEdit, CellarEditor::LimitEdit, KeyId::btLimitSave, KeyId::btLimitLoad,
       "Limit Line files (*.lim)|*.lim|All files (*.*)|*.*", "lim", [this] { return Line().SegmentCount(); },
       [this] { Line().InsertSegment(0); }},
      {PageId::bbRippleLimitEdit, CellarEditor::RippleLimitEdit, KeyId::btRippleLimitSave, KeyId::btRippleLimitLoad,
       "Ripple Limit files (*.rlm)|*.rlm|All files (*.*)|*.*", "rlm", [this] { return Ripple().BandCount(); },
       [this] { Ripple().InsertBand(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    const std::string file = (folder / (std::string("three.") + c.extension)).string();
    fs::remove(file);
    Page(c.page).SetTopmost(true);
    ASSERT_TRUE(main->Controllers().Cellar().Panel().Shown(c.editor));
    // While the dialog is open the page's show and hide events are off and the editor shows.
    int opened = 0;
    dialogs.whileOpen = [&] {
      ++opened;
      EXPECT_FALSE(Page(c.page).OnShow || Page(c.page).OnHide);
      EXPECT_TRUE(main->Controllers().Cellar().Panel().Shown(c.editor));
    };
    for (int i = 0; i < 3; ++i) c.add();

    // Cancel writes nothing.
    Press(c.save);
    const FileDialogRequest save = dialogs.FileRequests().back();
    EXPECT_TRUE(save.save);
    EXPECT_EQ(save.filter, c.filter);
    EXPECT_EQ(save.defaultExtension, c.extension);
    EXPECT_EQ(save.fileName, "");
    EXPECT_FALSE(fs::exists(file));

    dialogs.QueueFile(file);
    Press(c.save);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::path(GetHistoryFolder(DataFolder::Limit, false)), folder);
    c.add();
    dialogs.QueueFile(file);
    Press(c.load);
    EXPECT_FALSE(dialogs.FileRequests().back().save);
    EXPECT_EQ(c.rows(), 3);
    // The dialog left the editor page's events and the editor in place.
    EXPECT_TRUE(main->Controllers().Cellar().Panel().Shown(c.editor));
    EXPECT_TRUE(Page(c.page).OnShow && Page(c.page).OnHide);

    // A file outside the data folders is refused in a box and leaves the table.
    const std::string bad = std::string("/outside-the-data-folders/three.") + c.extension;
    dialogs.QueueFile(bad);
    const std::size_t before = boxes.texts.size();
    Press(c.load);
    EXPECT_EQ(c.rows(), 3);
    EXPECT_EQ(boxes.texts.size(), before + 1);
    EXPECT_EQ(opened, 4);
    dialogs.whileOpen = nullptr;
    Page(PageId::bbLimitTest).SetTopmost(true);
    EXPECT_FALSE(main->Controllers().Cellar().Panel().Shown(c.editor));
  }
}

TEST_F(AnalysisKeys, LeavingTheLimitEditorHidesThePanelUnlessTheMarkerTableShows) {
  for (bool markerTable : {false, true}) {
    SCOPED_TRACE(markerTable);
    main->Controllers().Cellar().Show(CellarEditor::MarkerTable, markerTable);
    Page(PageId::bbLimitEdit).SetTopmost(true);
    EXPECT_TRUE(main->Controllers().Cellar().Panel().Shown(CellarEditor::LimitEdit));
    EXPECT_EQ(main->Controllers().Cellar().Panel().Front(), CellarEditor::LimitEdit);
    Page(PageId::bbLimitTest).SetTopmost(true);
    EXPECT_FALSE(main->Controllers().Cellar().Panel().Shown(CellarEditor::LimitEdit));
    EXPECT_EQ(main->Controllers().Cellar().Panel().Visible(), markerTable);
  }
}

TEST_F(AnalysisKeys, TheFocusComingIntoAnEditorPageGoesToItsShownEditor) {
  struct Case {
    PageId page;
    TTraceTableEdit* editor;
  };
  for (const Case& c : {Case{PageId::bbLimitEdit, &main->Controllers().Cellar().Editors().LimitEdit1},
                        Case{PageId::bbRippleLimitEdit, &main->Controllers().Cellar().Editors().RippleLimitEdit1}}) {
    Page(c.page).SetTopmost(true);
    EXPECT_TRUE(c.editor->Grid().Focused());
    // The grid loses the focus (to the graph area, say); the focus then comes into the page
    // from a control outside it.
    c.editor->Grid().DoFocusChanged(false);
    Page(PageId::bbMain).TopButton().SetFocus();
    ASSERT_FALSE(c.editor->Grid().Focused());
    Page(c.page).TopButton().SetFocus();
    EXPECT_TRUE(c.editor->Grid().Focused());
  }
}

TEST_F(AnalysisKeys, TheFailSignPageReturnsWhereItCameFromAndKeepsItsPositionsInRange) {
  struct Link {
    PageId from;
    KeyId key;
  };
  for (const Link& l : {Link{PageId::bbRippleLimitTest, KeyId::btFailSignLink3}, Link{PageId::bbLimitTest, KeyId::btFailSignLink2},
                        Link{PageId::bbPeakLimits, KeyId::btFailSignLink1}}) {
    Page(l.from).SetTopmost(true);
    Press(l.key);
    ASSERT_TRUE(Page(PageId::bbFailSign).Topmost());
    Page(PageId::bbFailSign).Return();
    EXPECT_TRUE(Page(l.from).Topmost());
  }
  TView& view = GetActiveChannelView();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double typed;
    int stored;
  };
  for (const Case& c : {Case{150, 100}, Case{-5, 0}, Case{37.9, 37}, Case{1e300, 100}, Case{-1e300, 0}, Case{nan, 0}}) {
    SCOPED_TRACE(c.typed);
    Type(KeyId::btFailSignXPos1, 0);
    Type(KeyId::btFailSignXPos1, c.typed);
    EXPECT_EQ(view.FailSignXPos(), c.stored);
    Type(KeyId::btFailSignYPos1, 0);
    Type(KeyId::btFailSignYPos1, c.typed);
    EXPECT_EQ(view.FailSignYPos(), c.stored);
  }
  EXPECT_EQ(Stepped(KeyId::btFailSignXPos1, 50, 3), 53);
  for (KeyId key : {KeyId::btFailSignOn, KeyId::btBandLimitFailSignOn}) {
    const bool was = view.ShowFailSign();
    Press(key);
    EXPECT_NE(view.ShowFailSign(), was);
  }
}

TEST_F(AnalysisKeys, TheRippleValueBandCountsFromOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double typed;
    int band;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{3.7, 2}, Case{12, 11}, Case{99, 11}, Case{1e300, 11}, Case{-1e300, 0}}) {
    SCOPED_TRACE(c.typed);
    Type(KeyId::btShowRippleBand, c.typed);
    EXPECT_EQ(Ripple().RLimShowBand, c.band);
    EXPECT_EQ(Value(KeyId::btShowRippleBand).OnGetValue(), c.band + 1);
  }
  Type(KeyId::btShowRippleBand, 5);
  Type(KeyId::btShowRippleBand, nan);
  EXPECT_EQ(Ripple().RLimShowBand, 4);
  EXPECT_EQ(Stepped(KeyId::btShowRippleBand, 5, 1), 6);
  EXPECT_EQ(Stepped(KeyId::btShowRippleBand, 5, 0), 5);
}

TEST_F(AnalysisKeys, SwitchAndChoiceKeysSetTheActiveTracesTestsAndOpenTheirPages) {
  const TraceSettings& s = Trace().Settings();
  struct Toggle {
    KeyId key;
    std::function<bool()> on;
  };
  const Toggle toggles[] = {
      {KeyId::btConversionOn, [&] { return s.Conversion; }},
      {KeyId::btLimitTestOn, [&] { return s.LimitTest; }},
      {KeyId::btShowLimit, [&] { return Line().ShowLimit; }},
      {KeyId::btBandLimitTestOn, [&] { return s.BandLimitTest; }},
      {KeyId::btShowBandLimitLines, [&] { return Trace().Limits().GetBandLimit().ShowBandLines(); }},
      {KeyId::btPeakLimits, [&] { return s.PeakLimitsTest; }},
      {KeyId::btShowPeakLimitLines, [&] { return Trace().Limits().GetPeakLimits().ShowPeakLimits(); }},
      {KeyId::btRippleTest, [&] { return s.RippleLimitTest; }},
      {KeyId::btShowRippleLimit, [&] { return Ripple().RLimShow; }},
      {KeyId::btConvMatrixOn, [&] { return GetActiveScanRange().Fixture().MatrixConvEnabled; }},
  };
  for (const Toggle& t : toggles) {
    SCOPED_TRACE(KeyRowOf(t.key).name);
    EXPECT_FALSE(t.on());
    Press(t.key);
    EXPECT_TRUE(t.on());
    Press(t.key);
    EXPECT_FALSE(t.on());
  }

  struct Choice {
    KeyId key;
    std::function<int()> value;
    int expected;
    PageId shown;
  };
  const Choice choices[] = {
      {KeyId::btYTransmission, [&] { return s.ConvFunction; }, 3, PageId::bbConversion},
      {KeyId::btHMatrix, [&] { return static_cast<int>(GetActiveScanRange().Fixture().MatrixConvType); }, 3,
       PageId::bbConvMatrix},
      {KeyId::btPeakLimType3, [&] { return Trace().Limits().GetPeakLimits().PeakLimitType(); }, 2,
       PageId::bbPeakLimits},
      {KeyId::btShowRippleValueMAR, [&] { return Ripple().RLimShowValue; }, 2, PageId::bbRippleLimitTest},
  };
  for (const Choice& c : choices) {
    SCOPED_TRACE(KeyRowOf(c.key).name);
    Page(KeyRowOf(c.key).page).SetTopmost(true);
    Press(c.key);
    EXPECT_EQ(c.value(), c.expected);
    EXPECT_TRUE(Page(c.shown).Topmost());
  }

  // The polarity keys alternate.
  for (int i = 0; i < 2; ++i) {
    const int band = Trace().Limits().GetBandLimit().BandType(),
              peak = Trace().Limits().GetPeakLimits().PeakLimitPolarity();
    Press(KeyId::btBandLimitType);
    Press(KeyId::btPeakLimitType);
    EXPECT_EQ(Trace().Limits().GetBandLimit().BandType(), band == 0 ? 1 : 0);
    EXPECT_EQ(Trace().Limits().GetPeakLimits().PeakLimitPolarity(), peak == 1 ? 0 : 1);
  }
}

TEST_F(AnalysisKeys, StimulusStepsStayWithinTheSweepsReach) {
  // The analyzer's frequency reach, and its power reach in a power sweep.
  TScanRange& range = GetActiveScanRange();
  for (int sweep : {kSweepLin, kSweepPow}) {
    range.Plan().SetSweepType(sweep);
    for (KeyId key : {KeyId::btBandLimitStart, KeyId::btPeakLimitStop}) {
      SCOPED_TRACE(std::string(KeyRowOf(key).name) + " " + std::to_string(sweep));
      EXPECT_EQ(Stepped(key, range.Plan().GetStimulusMin(), -5), range.Plan().GetStimulusMin());
      EXPECT_EQ(Stepped(key, range.Plan().GetStimulusMax(), 5), range.Plan().GetStimulusMax());
    }
  }
  range.Plan().SetSweepType(kSweepLin);
  const double reach = std::max(std::abs(Trace().GetStimulusMin()), std::abs(Trace().GetStimulusMax()));
  EXPECT_EQ(Stepped(KeyId::btLimitStimulusOfs, reach, 3), reach);
  EXPECT_EQ(Stepped(KeyId::btLimitStimulusOfs, -reach, -3), -reach);
  Type(KeyId::btLimitStimulusOfs, 1e6);
  Type(KeyId::btLimitResponseOfs, -2);
  EXPECT_EQ(Line().StimulusOffset, 1e6);
  EXPECT_EQ(Line().ResponseOffset, -2);
  Type(KeyId::btBandLimitStart, 1.5e9);
  EXPECT_EQ(Trace().Limits().GetBandLimit().BandStart(), 1.5e9);
  EXPECT_EQ(Value(KeyId::btBandLimitStart).OnGetValue(), 1.5e9);
}

// Every key of the feature pressed on its page, every value key read, typed back and stepped,
// with a trace whose tables are empty: nothing raises, no box shows.
TEST_F(AnalysisKeys, EveryKeyOfTheFeatureRunsOnItsPageWithoutABox) {
  int pressed = 0;
  for (const KeyRow& k : kKeyRows) {
    if (KeyActionRowOf(k.action).feature != KeyFeature::analysis) continue;
    SCOPED_TRACE(k.name);
    Page(k.page).SetTopmost(true);
    if (auto* value = dynamic_cast<TKivEditButton*>(&Key(KeyIdOf(k)))) {
      double v = value->OnGetValue();
      value->OnSetValue(v);
      value->OnIncrement(v, 1);
      value->OnIncrement(v, -1);
    } else {
      Key(KeyIdOf(k)).Execute();
    }
    ++pressed;
  }
  EXPECT_EQ(pressed, 60);
  EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
}

}  // namespace analysis_keys_test
}  // namespace
}  // namespace orbel
