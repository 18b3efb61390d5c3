// The time-domain, gating, cable and pulse keys of the soft-key pages, pressed through the page
// table's keys and checked on the model: a key and its remote command leave the same answer,
// the harmonic grid, the cable editor's row, the stepping rules and the Touchstone grid check.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "app/editors/cable_table_edit.h"
#include "app/keys/soft_key_pages.h"
#include "app/editors/main_window_editors.h"
#include "app/window/main_window_layout.h"
#include "app/main_window.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/alerts/message_boxes.h"
#include "model/cable_table.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/plan/model_limits.h"
#include "model/scan_range.h"
#include "platform/poll_event_loop.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"
#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "sweep/options/pulse_meas.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace time_domain_keys_test {

// Answers the boxes with what the test queued (else the default) and records their texts.
struct QueuedBoxes final : MessageBoxPresenter {
  // Each box takes one answer from the front of the queue, so a test queues answers in the order
  // the boxes appear. The text is recorded before the answer is chosen, so a box that got the
  // default answer is counted too.
  int Show(const std::string& text, const std::string&, int flags) override {
    texts.push_back(text);
    if (answers.empty()) return UnattendedMessageBoxAnswer(flags);
    const int a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  std::vector<std::string> texts;
  std::vector<int> answers;
};

// Builds the whole main window on a simulated sweep for each test. The members are constructed
// first, and the constructor body then installs the global pointers and builds the window on top
// of them. Tests press keys through the page table, send remote commands with Ask, and check both
// against the same model objects.
class TimeDomainKeys : public ::testing::Test {
protected:
  // The loop, the device and the box presenter are installed before TMain is built, so its
  // construction and DelayedStartup already run with them.
  TimeDomainKeys() {
    platform::installMainLoop(&loop);
    TDevice::Install(&device);
    SetMessageBoxPresenter(&boxes);
    MainWindowModules m;
    m.device = &device;
    m.calKits = &kits;
    m.pulse = &pulse;
    m.cableTable = &cables;
    m.cableTableEdit = &cableEdit;
    // A step the window reports as failed becomes a test failure, even in a test that doesn't look
    // at that step.
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
    parser = std::make_unique<CScpiParser>(CommandHandlers());
    // The reply is assigned, not appended: if one message gives several outputs, only the last is
    // kept.
    parser->SetOutputCallback([this](std::string_view r) { reply = std::string(r); });
  }
  // Tear-down runs in the reverse order of set-up. The parser and window go while the objects they
  // were given still exist, and the global pointers are cleared only afterwards, so a box raised
  // during Shutdown still reaches the queue. Clearing them at all matters because the loop, device
  // and presenter are members that die with this fixture.
  ~TimeDomainKeys() override {
    parser.reset();
    if (main) main->Shutdown();
    main.reset();
    SetMessageBoxPresenter(nullptr);
    TDevice::Install(nullptr);
    platform::installMainLoop(nullptr);
  }

  TKivSpeedButton& Key(KeyId id) { return main->Controllers().SoftKeys().Pages().Key(id); }
  // The cast is to a reference, so a key that is not an edit button throws std::bad_cast instead
  // of giving a null pointer.
  TKivEditButton& ValueKey(KeyId id) { return dynamic_cast<TKivEditButton&>(Key(id)); }
  TKivButtonBar& Page(PageId id) { return main->Controllers().SoftKeys().Pages().Page(id); }
  std::string Ask(const std::string& message) {
    // Cleared first, so a command that answers nothing returns an empty string and not the answer
    // to the query before it.
    reply.clear();
    parser->ProcessMessage(message);
    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.pop_back();
    return reply;
  }
  // The active channel's saved state sections, as the file holds them.
  std::string ChannelState() {
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "time_domain_keys_channel.ini";
    // Every call uses the same file name, so the old file is removed first; nothing from an
    // earlier state can then end up in the new text.
    std::filesystem::remove(path);
    TFastIni ini(path);
    GetActiveChannel().Save(ini, "Channel", 0);
    // The sections must be written out before the file is opened for reading below.
    ini.Save();
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The value a key's spin button gives from v.
  static double Stepped(TKivEditButton& key, double v, int rate) {
    // A missing handler is recorded as a failure and v comes back unchanged. The handler edits v
    // in place, which is why the local copy is what gets returned.
    EXPECT_TRUE(key.OnIncrement);
    if (key.OnIncrement) key.OnIncrement(v, rate);
    return v;
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  // Declared ahead of the device reference and the scanner module, which are both initialised from
  // it; members are built in this order and destroyed in reverse.
  SweptChannels swept{SweepBackend::Simulation};
  TDevice& device{swept.device};
  TScannerModule module{*swept.scanner};
  // Stands after the module it points to, so it is destroyed before that module. The same holds
  // for partsSeam and parts below.
  ScopedInstall moduleSeam{InstallScannerModule, &module};
  CalDataChannelParts calDataParts;
  TraceChannelParts parts{&calDataParts};
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  TCalKitsDM kits;
  TPulseMeas pulse{device};
  TCableTable cables;
  TCableTableEdit cableEdit{cables};
  QueuedBoxes boxes;
  // Held by pointer because the window can be built only after the constructor body has installed
  // the globals, and has to be destroyed before they are cleared.
  std::unique_ptr<TMain> main;
  std::unique_ptr<CScpiParser> parser;
  std::string reply;
};

TEST_F(TimeDomainKeys, AKeyAndItsCommandLeaveTheSameAnswerAndChannelState) {
  struct Row {
    KeyId key;
    const char* command;
    const char* query;
    const char* answer;
  };
  const Row rows[] = {
      {KeyId::btTransformOn, "CALC1:TRAN:TIME:STAT ON", "CALC1:TRAN:TIME:STAT?", "1"},
      {KeyId::btGatingOn, "CALC1:FILT:TIME:STAT ON", "CALC1:FILT:TIME:STAT?", "1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    // Both ways start from a preset, so any difference between the two saved states comes from the
    // key or the command itself.
    main->Analyzer().Preset();
    Key(row.key).Execute();
    EXPECT_EQ(Ask(row.query), row.answer);
    // Taken now, because the next preset wipes out what the key did.
    const std::string byKey = ChannelState();

    main->Analyzer().Preset();
    Ask(row.command);
    EXPECT_EQ(Ask(row.query), row.answer);
    // Compares the whole saved text, not just the queried flag, so a side effect that only one of
    // the two ways has also shows up.
    EXPECT_EQ(ChannelState(), byKey);
    // A second press turns it off again.
    Key(row.key).Execute();
    // The state was switched on by the command, so this also shows that the key toggles the
    // model's state rather than a memory of its own presses.
    EXPECT_EQ(Ask(row.query), "0");
  }
}

TEST_F(TimeDomainKeys, SetFrequencyLowPassGivesTheHarmonicGridFromEitherPage) {
  const ModelLimits m = CurrentModelLimits();
  // Falls back to 1 Hz when the limits give no frequency step, since the expected start divides by
  // it.
  const double step = m.frequencyStep > 0 ? m.frequencyStep : 1.0;
  const int n = 201;
  struct Case {
    double stop;
    double start;  // expected
  };
  // With a step of 1 Hz the first case gives 1.3e9 / 201 = 6467661.69, rounded down to 6467661,
  // and the stop becomes 201 times that, 1299999861. In the second case the N-th part would be
  // half the lowest frequency, so the start is raised to the lowest and the stop ends at twice the
  // one set here.
  const Case cases[] = {
      {1.3e9, std::floor(1.3e9 / n / step) * step},  // the stop's N-th part
      {n * m.minFrequency * 0.5, m.minFrequency},    // below N x the lowest frequency
  };
  // The key is offered to a low-pass transform off the harmonic grid.
  Key(KeyId::btTransLowPassImp).Execute();
  for (KeyId key : {KeyId::btFreqLowPass, KeyId::btGateFreqLowPass}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.stop);
      TScanRange& r = GetActiveScanRange();
      r.Plan().SetPoints(n);
      r.Plan().SetStartFrequency(m.minFrequency);
      r.Plan().SetStopFrequency(c.stop);
      // The sweep was changed directly in the plan, so the keys are refreshed before their enabled
      // state is read.
      main->Controllers().SoftKeys().RefreshAll();
      ASSERT_TRUE(Key(key).Enabled());
      Key(key).Execute();
      EXPECT_NEAR(r.Plan().FrequencyStart, c.start, step);
      // With N points from f to N x f the spacing is f itself, so every point is a whole multiple
      // of the start. The stop therefore has to follow from the rounded start and may differ from
      // the one set above.
      EXPECT_DOUBLE_EQ(r.Plan().FrequencyStop, n * r.Plan().FrequencyStart);
      EXPECT_EQ(r.Plan().Points, n);
    }
  }
}

TEST_F(TimeDomainKeys, AddNewCableInsertsAtTheEditorsRowAndDeleteRemovesIt) {
  cableEdit.Fill(GetActiveChannel());
  const int count = cables.Count();
  // Entries 2 and 3 are both read below, so the table needs more than three.
  ASSERT_GT(count, 3);
  // Copied before the insertion, which moves this entry to index 3.
  const std::string second = cables.Entry(2).name;
  cableEdit.sgCableTable.MoveTo(1, 3);  // entry 2
  ASSERT_EQ(cableEdit.GetCurrentRow(), 2);

  Key(KeyId::btCableTableAdd).Execute();
  ASSERT_EQ(cables.Count(), count + 1);
  // The new cable takes the current row's index with an empty name and pushes the old entry down
  // by one.
  EXPECT_EQ(cables.Entry(2).name, "");
  EXPECT_EQ(cables.Entry(3).name, second);

  // Relies on the editor's row still being 2 after the insertion, so the delete hits the new entry
  // and the old one moves back.
  Key(KeyId::btCableTableDelete).Execute();
  EXPECT_EQ(cables.Count(), count);
  EXPECT_EQ(cables.Entry(2).name, second);

  // "Select" takes the row for the active channel and goes back to the cable page.
  Key(KeyId::btSelectCable).Execute();
  EXPECT_EQ(GetActiveChannel().SelectedCable, 2);
  EXPECT_TRUE(Page(PageId::bbCableParameters).Topmost());
}

TEST_F(TimeDomainKeys, KiserBetaStaysInItsRangeAndTheWindowKeysSetTheirBeta) {
  TKivEditButton& beta = ValueKey(KeyId::btKaiserBeta);
  struct Step {
    double from;
    int rate;
    double to;
  };
  // The step is the rate itself, held to 0..13: 12 by 3 would be 15 and gives 13, 6 by -1 gives 5,
  // and both ends stay where they are.
  for (const Step& s : {Step{13, 1, 13}, Step{12, 3, 13}, Step{6, -1, 5}, Step{0, -1, 0}})
    EXPECT_DOUBLE_EQ(Stepped(beta, s.from, s.rate), s.to) << s.from << " by " << s.rate;

  // Kept as a reference, so each check below reads the trace's settings as the last key left them.
  const TTrace& t = GetActiveTraceOfActiveChannel();
  struct Window {
    KeyId key;
    double beta;
  };
  for (const Window& w : {Window{KeyId::btWindowMax, 13}, Window{KeyId::btWindowNorm, 6}, Window{KeyId::btWindowMin, 0}}) {
    Key(w.key).Execute();
    EXPECT_DOUBLE_EQ(t.Settings().TransformKiser, w.beta);
    EXPECT_DOUBLE_EQ(beta.OnGetValue(), w.beta);
  }
  // A typed beta goes through the trace's clamp.
  beta.OnSetValue(40);
  EXPECT_DOUBLE_EQ(t.Settings().TransformKiser, 13);
}

TEST_F(TimeDomainKeys, PulseTimingsStepOnTheHundredNanosecondGrid) {
  TKivEditButton& delay = ValueKey(KeyId::btPulseDelay);
  // From 0 the nice step rounds back to 0: whole grid steps instead, never below 0.
  for (int rate : {1, 3, 7}) EXPECT_NEAR(Stepped(delay, 0, rate), rate * 1e-7, 1e-15) << rate;
  EXPECT_EQ(Stepped(delay, 0, -1), 0);
  // The upper end holds as well: at 10 a step up changes nothing.
  EXPECT_EQ(Stepped(delay, 10, 5), 10);
  // Every stepped value lies on the grid.
  const double v = Stepped(delay, 3.3e-6, 1);
  EXPECT_GT(v, 3.3e-6);
  // std::remainder measures to the nearest multiple, so a value a rounding error below a grid
  // point gives almost 0; fmod would give almost a full step there.
  EXPECT_NEAR(std::remainder(v, 1e-7), 0, 1e-15);

  delay.OnSetValue(2e-6);
  EXPECT_DOUBLE_EQ(pulse.Values().PulseDelay, 2e-6);
  EXPECT_DOUBLE_EQ(delay.OnGetValue(), 2e-6);
}

TEST_F(TimeDomainKeys, ThePulseModeKeysChooseSynchronousOrNotAndReturn) {
  // The asynchronous key comes first, so the second press has to change the flag back and can't
  // pass on a value left from before.
  Key(KeyId::btPulseMode3).Execute();
  EXPECT_FALSE(pulse.Values().Synchronous);
  EXPECT_TRUE(Page(PageId::bbPulseMeas).Topmost());
  Key(KeyId::btPulseMode2).Execute();
  EXPECT_TRUE(pulse.Values().Synchronous);
  EXPECT_EQ(pulse.GetChannelMode(main->Analyzer().ActiveView()), 1);
}

TEST_F(TimeDomainKeys, TheTouchstoneGridCheckAsksOnlyForAnotherGrid) {
  TScanRange& r = GetActiveScanRange();
  r.Plan().SetSweepType(kSweepLin);
  r.Plan().SetStartFrequency(1e9);
  r.Plan().SetStopFrequency(2e9);
  r.Plan().SetPoints(11);
  std::vector<double> same;
  // The list is read from the plan itself, so it matches the sweep's grid point for point and no
  // question is due.
  for (int i = 0; i < 11; ++i) same.push_back(r.Plan().GetPointFrequency(i));
  EXPECT_TRUE(main->Controllers().Touchstone().AdoptTouchstoneGrid(same));
  EXPECT_TRUE(boxes.texts.empty());

  // An empty list is refused with a single error box and no question.
  EXPECT_FALSE(main->Controllers().Touchstone().AdoptTouchstoneGrid({}));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "Error Loading Touchstone File");

  // An uneven grid inside the range: the third question. Cancel stops, No keeps the sweep, Yes
  // takes a linear sweep over its range with its count.
  const std::vector<double> uneven = {1e9, 1.1e9, 1.5e9, 3e9};
  struct Answer {
    int button;
    bool goesOn;
    double stop;
    int points;
  };
  // Yes comes last because it alone changes the sweep; the first two rows expect the 2e9 stop and
  // 11 points set above. Yes then takes the last listed frequency, 3e9, and the 4 listed points.
  for (const Answer& a : {Answer{IDCANCEL, false, 2e9, 11}, Answer{IDNO, true, 2e9, 11}, Answer{IDYES, true, 3e9, 4}}) {
    boxes.texts.clear();
    boxes.answers = {a.button};
    EXPECT_EQ(main->Controllers().Touchstone().AdoptTouchstoneGrid(uneven), a.goesOn) << a.button;
    ASSERT_EQ(boxes.texts.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests the beginning of the text
    // and leaves the rest free.
    EXPECT_EQ(boxes.texts[0].rfind("The frequency settings of the Touchstone file differs", 0), 0u) << boxes.texts[0];
    EXPECT_EQ(r.Plan().FrequencyStart, 1e9);
    EXPECT_EQ(r.Plan().FrequencyStop, a.stop);
    EXPECT_EQ(r.Plan().Points, a.points);
  }
  // Unattended the question changes nothing.
  boxes.texts.clear();
  // No answer is queued, so the presenter gives the unattended default. The call returns false and
  // the 4 points from the Yes case stay, where adopting this list would have left 2.
  EXPECT_FALSE(main->Controllers().Touchstone().AdoptTouchstoneGrid({1e9, 2e9}));
  EXPECT_EQ(r.Plan().Points, 4);

  // Sets the sweep straight from the list without a queued answer: the last frequency becomes the
  // stop and the list's length the point count.
  main->Controllers().Touchstone().AdaptSweepToFrequencies({1e9, 1.5e9, 2e9});
  EXPECT_EQ(r.Plan().FrequencyStop, 2e9);
  EXPECT_EQ(r.Plan().Points, 3);
}

TEST_F(TimeDomainKeys, TheStandardKeysActOnTheEditedKitsRowAndReturnToDefineSTDs) {
  constexpr int kSlot = 40;
  TCalKit& kit = kits.GetKit(kSlot);
  kit.Reset();
  // Adding at index StdCount appends, so A, B and C end up at 0, 1 and 2.
  for (const char* label : {"A", "B", "C"}) kit.AddStd(kit.StdCount())->SetLabel(label);
  MainWindowEditors& e = main->Controllers().Cellar().Editors();
  // The kit grid's row is the slot plus one. The row change is also called explicitly, and the
  // assertion below confirms that the controller now has this kit selected.
  e.CalKitsEdit1.Grid().MoveTo(1, kSlot + 1);
  e.CalKitsEdit1.OnRowChange(kSlot + 1);
  ASSERT_EQ(main->Controllers().Calibration().SelectedKit(), &kit);
  // Rows are counted past the fixed ones, so this puts the editor on standard 1, "B".
  e.CalStdsEdit1.Grid().MoveTo(1, 1 + e.CalStdsEdit1.Grid().FixedRows());
  ASSERT_EQ(e.CalStdsEdit1.GetCurrentRow(), 1);

  Key(KeyId::btAddStd).Execute();
  ASSERT_EQ(kit.StdCount(), 4);
  // The new standard went in at row 1 and moved "B" from 1 to 2.
  EXPECT_EQ(kit.GetStd(2).Label, "B");

  // The confirmation page is put on top first, so the later check for bbDefineSTDs proves that the
  // key itself switched the page.
  Page(PageId::bbDeleteStd).SetTopmost(true);
  Key(KeyId::btDeleteStdOk).Execute();
  EXPECT_EQ(kit.StdCount(), 3);
  // Row 1 was still the added standard, so deleting it brings "B" back to index 1.
  EXPECT_EQ(kit.GetStd(1).Label, "B");
  EXPECT_TRUE(Page(PageId::bbDefineSTDs).Topmost());
  Page(PageId::bbDeleteStd).SetTopmost(true);
  Key(KeyId::btDeleteStdNo).Execute();
  EXPECT_EQ(kit.StdCount(), 3);
  EXPECT_TRUE(Page(PageId::bbDefineSTDs).Topmost());

  for (KeyId unit : {KeyId::btOffsetUnitMeters, KeyId::btOffsetUnitSeconds}) {
    Page(PageId::bbOffsetUnit).SetTopmost(true);
    Key(unit).Execute();
    EXPECT_EQ(kit.OffsetUnit, unit == KeyId::btOffsetUnitMeters ? kOffsetMeters : kOffsetSeconds);
    EXPECT_TRUE(Page(PageId::bbDefineSTDs).Topmost());
  }
}

TEST_F(TimeDomainKeys, TypedValuesOutOfRangeAreClampedAndNanChangesNothing) {
  constexpr int kSlot = 40;
  kits.GetKit(kSlot).Reset();
  main->Controllers().Cellar().Editors().CalKitsEdit1.Grid().MoveTo(1, kSlot + 1);
  main->Controllers().Cellar().Editors().CalKitsEdit1.OnRowChange(kSlot + 1);
  ASSERT_NE(main->Controllers().Calibration().SelectedKit(), nullptr);
  struct Case {
    KeyId key;
    double lowest, highest;
  };
  // The lowest and highest value each key may hold, as its getter returns them after the clamp.
  const Case cases[] = {
      {KeyId::btKaiserBeta, 0, 13},        {KeyId::btVelocity, 0.01, 1},
      {KeyId::btCableFrequency, 1, 999e9}, {KeyId::btPulseDelay, 0, 10},
      {KeyId::btPulse2Width, 0, 10},       {KeyId::btOffsetEpsilon, 1, 1e6},
  };
  for (const Case& c : cases) {
    TKivEditButton& key = ValueKey(c.key);
    SCOPED_TRACE(key.Caption());
    key.OnSetValue(1e300);
    EXPECT_DOUBLE_EQ(key.OnGetValue(), c.highest);
    key.OnSetValue(-1e300);
    EXPECT_DOUBLE_EQ(key.OnGetValue(), c.lowest);
    // NaN compares false with both bounds, so an ordinary clamp could let it through. The value
    // before it was the lowest, which must still be there; EXPECT_DOUBLE_EQ fails on NaN, so a
    // stored one would be noticed.
    key.OnSetValue(std::nan(""));
    EXPECT_DOUBLE_EQ(key.OnGetValue(), c.lowest);
  }
}

TEST_F(TimeDomainKeys, TheEditorPagesShowTheirEditorAndAFileDialogKeepsThePagesEvents) {
  struct Case {
    PageId page;
    CellarEditor editor;
  };
  for (const Case& c : {Case{PageId::bbCableTable, CellarEditor::CableTableEdit},
                        Case{PageId::bbResetCableTable, CellarEditor::CableTableEdit},
                        Case{PageId::bbDefineSTDs, CellarEditor::CalStdsEdit},
                        Case{PageId::bbDeleteStd, CellarEditor::CalStdsEdit}}) {
    Page(c.page).SetTopmost(true);
    EXPECT_TRUE(main->Controllers().Cellar().Panel().Shown(c.editor)) << static_cast<int>(c.page);
    // Leaving for the main page must hide the editor again, so each row checks both directions of
    // the page's events.
    Page(PageId::bbMain).SetTopmost(true);
    EXPECT_FALSE(main->Controllers().Cellar().Panel().Shown(c.editor)) << static_cast<int>(c.page);
  }

  // Without dialogs the file keys are cancelled; the editor stays and so do the page's events.
  Page(PageId::bbCableTable).SetTopmost(true);
  for (KeyId key : {KeyId::btCableTableSave, KeyId::btCableTableLoad}) {
    Key(key).Execute();
    EXPECT_TRUE(main->Controllers().Cellar().Panel().Shown(CellarEditor::CableTableEdit));
    // Both handlers must still be set after the cancelled dialog, because showing and hiding the
    // editor depends on them at the next page change.
    EXPECT_TRUE(Page(PageId::bbCableTable).OnShow && Page(PageId::bbCableTable).OnHide);
  }
  Key(KeyId::btResetCableTableCancel).Execute();
  EXPECT_TRUE(Page(PageId::bbCableTable).Topmost());
}

}  // namespace time_domain_keys_test
}  // namespace orbel::test
