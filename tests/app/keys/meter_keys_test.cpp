// The power meter, LO power, in-line module, trace export, active channel and security keys on
// the program's pages of a started main window over the simulated engine: each key pressed by
// id and checked on the model, on the keys it shows and on the file it writes; boxes and file
// dialogs answer from queues.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/file_dialogs.h"
#include "app/editors/cellar_controller.h"
#include "app/editors/main_window_editors.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/icm_config.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/channel_window.h"
#include "display/layout_cells.h"
#include "foundation/abort.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/security_level.h"
#include "link/device.h"
#include "link/power_meter/power_meter.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "platform/poll_event_loop.h"
#include "support/app/recording_icm_config.h"
#include "support/link/meter_over_libraries.h"
#include "support/platform/emulated_sensor.h"
#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "support/temp_dir.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace {
namespace meter_keys_test {

// One recorded message box. It is kept after the key's handler has returned, so a test can check
// what was asked long after the box was answered.
struct Box {
  std::string text, caption;
  int flags;
};

// Answers are taken front first, one per box. With the queue empty the answer comes from
// UnattendedMessageBoxAnswer, so a box that a test did not expect cannot block it; it still shows
// up in the record.
struct QueuedBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string& caption, int flags) override {
    // Recorded before an answer is picked, so boxes answered by the fallback count in shown.size()
    // too.
    shown.push_back({text, caption, flags});
    if (answers.empty()) return UnattendedMessageBoxAnswer(flags);
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<int> answers;
  std::vector<Box> shown;
};


// Holds a whole started main window for each test. The window gets plain pointers to the fixture's
// members, so these have to outlive it; the constructor and destructor bodies keep that order.
class MeterKeys : public ::testing::Test {
protected:
  // The loop, the box presenter and the device are installed before TMain is built, so the window
  // finds them in place while it is constructed and started. The members themselves already exist
  // here, because they are initialised before this body runs.
  MeterKeys() {
    platform::installMainLoop(&loop);
    SetMessageBoxPresenter(&boxes);
    TDevice::Install(&swept.device);
    MainWindowModules m;
    m.device = &swept.device;
    m.dialogs = &dialogs;
    m.engine = &module;
    m.powerMeter = &meter.meter;
    m.icmConfig = &icm;
    // A failure reported by the window becomes a test failure that names the step, so it cannot
    // pass unnoticed in a test that checks something else.
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
  }
  // The window is shut down and destroyed first, while the loop, the presenter and the device it
  // was built on are still installed. The installed pointers are then cleared, since the objects
  // behind them die with the fixture.
  ~MeterKeys() override {
    main->Shutdown();
    main.reset();
    // The level is set through a free function and not kept in the fixture, so a test that ends on
    // Low or High would otherwise hand it on to the next one.
    SetSecurityLevel(Security::None);
    TDevice::Install(nullptr);
    SetMessageBoxPresenter(nullptr);
    platform::installMainLoop(nullptr);
  }

  TKivSpeedButton& Key(KeyId id) { return main->Controllers().SoftKeys().Pages().Key(id); }
  TKivButtonBar& Page(PageId id) { return main->Controllers().SoftKeys().Pages().Page(id); }
  // Brings the page to the front and then runs the key. The front page is left as the key made it,
  // so a following FrontPage() check tells where the key led.
  void PressOn(PageId page, KeyId id) {
    Page(page).SetTopmost(true);
    Key(id).Execute();
  }
  // The first layout that shows `windows` channel windows.
  void ShowWindows(int windows) {
    // The loop has no upper bound and ends only on a match, so `windows` must be a count that some
    // layout has. The tests here ask for 2 and 4.
    for (int layout = 0;; ++layout)
      if (LayoutCellCount(layout) == windows) return main->Controllers().Arrangement().SetChannelLayout(layout);
  }
  // The number of fields in the file's last line.
  static int LastLineFields(const std::string& path) {
    // Empty lines are skipped, so a blank line at the end of the file does not count as the last
    // one. A file that is missing or empty gives 1, a count that no export row expects.
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty()) last = line;
    int fields = 1;
    // Each comma adds one to the starting 1: "a,b,c" has two commas and gives 3. This holds only
    // while the file separates its fields with commas.
    for (char c : last) fields += c == ',';
    return fields;
  }

  // Members are destroyed in reverse order of declaration, so an object that takes the address of
  // another has to stand below it. Keep this order when adding one.
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  EmulatedSensor sensor;
  MeterOverLibraries meter;
  RecordingIcm icm;
  QueuedBoxes boxes;
  QueuedDialogs dialogs;
  SweptChannels swept{SweepBackend::Simulation};
  TScannerModule module{*swept.scanner};
  // Stands after `module`, so it is destroyed first and the seam never outlives the object it was
  // given.
  ScopedInstall moduleSeam{InstallScannerModule, &module};
  // These three build on each other: `parts` takes the address of `calDataParts`, and `partsSeam`
  // the address of `parts`. Swapping them would hand out the address of a member not yet
  // constructed.
  CalDataChannelParts calDataParts;
  TraceChannelParts parts{&calDataParts};
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  std::unique_ptr<TMain> main;
  TempDir dir;
};

// ---- power meter and LO power

TEST_F(MeterKeys, CheckConnectionShowsTheSensorTypeOrTheFailure) {
  // The emulated sensor gets a USB resource and its identity text. The second comma-separated
  // field of that text, U8481A, is what the box has to show as the sensor type.
  sensor.Run("usb USB0::0x2A8D::0x1::MY1::INSTR Keysight Technologies,U8481A,MY1,A1");
  PressOn(PageId::bbPowerMeterType, KeyId::btSensorU848x);
  // Stops here if the kind was not taken, because the connection check below is meant for this
  // kind of sensor.
  ASSERT_EQ(meter.meter.PowerMeterType(), PowerMeterKind::U848x);
  PressOn(PageId::bbPowerMeterType, KeyId::btSensorInfo);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Power Sensor Connection Ok\nSensor Type: U8481A ");
  EXPECT_EQ(boxes.shown[0].caption, "Check Connection");
  // The mask 0xF0 keeps only the icon bits of the message box flags, so the check does not depend
  // on which buttons the box has.
  EXPECT_EQ(boxes.shown[0].flags & 0xF0, MB_ICONINFORMATION);
  EXPECT_FALSE(meter.meter.Connected()) << "the test leaves the meter free";

  // With the sensor reset, the same key has to report a failure. The boxes add up over the test,
  // so this second one is at index 1.
  sensor.Run("reset");
  PressOn(PageId::bbPowerMeterType, KeyId::btSensorInfo);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].text, "Power Sensor Connection Failed");
  EXPECT_EQ(boxes.shown[1].flags & 0xF0, MB_ICONWARNING);
}

// A select key does two things: it sets the meter kind and it brings the type page back to the
// front. The rows use different kinds, so the second one cannot pass on what the first left
// behind.
TEST_F(MeterKeys, SettingsPagesChooseTheirKindAndReturnAndTheResourceNameIsKept) {
  struct Row {
    PageId page;
    KeyId key;
    int kind;
  } const rows[] = {{PageId::bbPowerMeterNRVSSetup, KeyId::btPowerMeterNRVSSelect, PowerMeterKind::Nrvs},
                    {PageId::bbPowerMeterNI568xSetup, KeyId::btPowerMeterNI568xSelect, PowerMeterKind::Ni568x}};
  for (const Row& r : rows) {
    SCOPED_TRACE(KeyName(r.key));
    PressOn(r.page, r.key);
    EXPECT_EQ(meter.meter.PowerMeterType(), r.kind);
    EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbPowerMeterType));
  }
  // The cast is to a reference, so it throws std::bad_cast and fails the test if the key is not a
  // text button. The text then goes in through the key's own callback, without an editor.
  auto& resource = dynamic_cast<TKivTextButton&>(Key(KeyId::btPowerMeterNI568xResource));
  resource.OnSetText("USB0::1::INSTR");
  EXPECT_EQ(meter.meter.NiResourceName(), "USB0::1::INSTR");
}

// The first press finds no queued file name and so counts as cancelled; the second gets one.
// Checking for no box after the first and exactly one after the second ties the error to the
// write.
TEST_F(MeterKeys, WritingLoPowerFromAFileReportsTheEnginesFailureAndCancelWritesNothing) {
  Key(KeyId::btWriteLOPowerFromFile).SetEnabled(true);  // as on a model with the LO power table
  PressOn(PageId::bbLOPower, KeyId::btWriteLOPowerFromFile);  // cancelled
  EXPECT_TRUE(boxes.shown.empty());
  ASSERT_EQ(dialogs.FileRequests().size(), 1u);
  EXPECT_EQ(dialogs.FileRequests()[0].filter, "LO Power files (*.dat)|*.dat|All files (*.*)|*.*");
  // An open dialog and not a save dialog, since the key reads the file.
  EXPECT_FALSE(dialogs.FileRequests()[0].save);

  // The name points into the test's own directory, and the test does not create the file. What
  // matters is that the failed write ends in the error box.
  dialogs.QueueFile((dir.path() / "lo.dat").string());
  PressOn(PageId::bbLOPower, KeyId::btWriteLOPowerFromFile);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Error write LO Power");
  EXPECT_EQ(boxes.shown[0].caption, "Error");
}

// ---- in-line modules

TEST_F(MeterKeys, InLineModuleKeysToggleTheirSettingsAndRunWithTheirPorts) {
  // Each toggle is pressed once and must read true, so both settings have to start as false in the
  // recording configuration.
  PressOn(PageId::bbIcmConfigEdit, KeyId::btIcmAutoConfig);
  PressOn(PageId::bbIcmConfigEdit, KeyId::btIcmSameChar);
  EXPECT_TRUE(icm.autoConfig);
  EXPECT_TRUE(icm.same);
  // The scope key alternates between two values. The first press gives all channels and the second
  // goes back to the active one, which shows that it does not merely set a fixed scope.
  PressOn(PageId::bbIcmCal, KeyId::btRecorrectionScope);
  EXPECT_EQ(icm.scope, kRecorrectAllChannels);
  PressOn(PageId::bbIcmCal, KeyId::btRecorrectionScope);
  EXPECT_EQ(icm.scope, kRecorrectActiveChannel);
  PressOn(PageId::bbIcmConfigEdit, KeyId::btExecuteIcmAutoConfig);
  PressOn(PageId::bbIcmCal, KeyId::btRecorrect);
  // Ports are recorded counting from zero: the one-port key for port 2 leaves "reference 1: 1",
  // and the two-port key leaves "reference 2: 1 0".
  PressOn(PageId::bb1PortIcmCalSelect, KeyId::bt1PortIcmCal2);
  PressOn(PageId::bbInitialInLineCal, KeyId::bt2PortInitialCal);
  // The whole list is compared, so it also proves the order of the four runs and that the toggle
  // and scope keys pressed before them added no call.
  EXPECT_EQ(icm.calls,
            (std::vector<std::string>{"auto-config", "re-correct", "reference 1: 1", "reference 2: 1 0"}));
}

TEST_F(MeterKeys, TheConfigurationPageShowsItsEditorInTheBottomPanelWhileInFront) {
  TIcmConfigEdit* editor = main->Controllers().Cellar().Editors().IcmConfigEdit1.get();
  ASSERT_TRUE(editor);
  // Leaving the page keeps the panel only while the marker table shows in it.
  for (bool markerTable : {false, true}) {
    SCOPED_TRACE(markerTable);
    // The marker table is put into the panel, or taken out of it, before the page opens. This
    // decides what should be left once the configuration editor goes.
    main->Controllers().Cellar().Show(CellarEditor::MarkerTable, markerTable);
    Page(PageId::bbIcmConfigEdit).SetTopmost(true);
    EXPECT_TRUE(main->Controllers().Cellar().Panel().Shown(CellarEditor::IcmConfigEdit));
    // Being shown is not enough: with the marker table in the same panel, the editor also has to
    // be the one in front.
    EXPECT_EQ(main->Controllers().Cellar().Panel().Front(), CellarEditor::IcmConfigEdit);
    EXPECT_TRUE(main->Controllers().Cellar().Panel().Visible());
    EXPECT_TRUE(editor->Grid().Focused());
    // The focus comes back into the page from outside: to the shown grid.
    editor->Grid().DoFocusChanged(false);
    Page(PageId::bbMain).TopButton().SetFocus();
    // Makes sure the focus has really left the grid. Without this the next check could pass on
    // focus that never moved.
    ASSERT_FALSE(editor->Grid().Focused());
    Page(PageId::bbIcmConfigEdit).TopButton().SetFocus();
    EXPECT_TRUE(editor->Grid().Focused());
    // Leaving the page hides the editor in both rounds. The panel itself disappears in the first
    // round, where it would be empty, and stays in the second because the marker table is still in
    // it.
    Page(PageId::bbIcmCal).SetTopmost(true);
    EXPECT_FALSE(main->Controllers().Cellar().Panel().Shown(CellarEditor::IcmConfigEdit));
    EXPECT_EQ(main->Controllers().Cellar().Panel().Visible(), markerTable);
  }
}

// ---- shared pages

TEST_F(MeterKeys, ASharedPageReturnsToThePageWhoseKeyOpenedIt) {
  // Several shared pages appear with two different openers, so a fixed return page would fail one
  // of the rows. For example, bbECalCharacterization must go back to bbECal in the first row and
  // to bbVmcAcmSetup in the second.
  struct Row {
    KeyId key;
    PageId shared, opener;
  } const rows[] = {
      {KeyId::btECalCharacterization, PageId::bbECalCharacterization, PageId::bbECal},
      {KeyId::btECalCharacterization2, PageId::bbECalCharacterization, PageId::bbVmcAcmSetup},
      {KeyId::btECalOrientation2, PageId::bbECalOrientation, PageId::bbVmcAcmSetup},
      {KeyId::btSmcAcmSetupLink, PageId::bbVmcAcmSetup, PageId::bbScalarMixerCal},
      {KeyId::btAdapRemoveAcmSetupLink, PageId::bbVmcAcmSetup, PageId::bbAdapterRemoval},
      {KeyId::btF1Cancel, PageId::bbF1Cancel, PageId::bbF1},
      {KeyId::btAdapterCancel, PageId::bbF1Cancel, PageId::bbAdapterRemoval},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(KeyName(r.key));
    // The opener is put in front directly, so each row starts from its own page and not from where
    // the row before ended.
    Page(r.opener).SetTopmost(true);
    Key(r.key).SetEnabled(true);  // the Cancel keys need a measured standard
    Key(r.key).Execute();
    EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(r.shared));
    Page(r.shared).Return();
    EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(r.opener));
  }
}

// ---- trace export

TEST_F(MeterKeys, ScopeAndFormatKeysReachTheExportedColumns) {
  // With two traces the scopes "active trace" and "all traces" give different column counts; with
  // one trace they could not be told apart.
  GetActiveChannel().SetTraceCount(2);
  // The counts follow from the scope and the format. One trace with one value gives 1 + 1 = 2, two
  // traces with two values each give 1 + 2 * 2 = 5, and two traces with one value each give 1 + 2
  // * 1 = 3.
  struct Row {
    bool allTraces;
    KeyId format;
    int fields;  // stimulus, then one or two per trace
  } const rows[] = {{false, KeyId::btFormatCSV1, 2}, {true, KeyId::btFormatCSV3, 5}, {true, KeyId::btFormatCSV1, 3}};
  int file = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(file);
    // The scope key is a toggle, so it is pressed only when the current scope differs from the
    // row's. The second row presses it, and the third finds the scope already right.
    if ((main->Analyzer().StateKeys().SourceCSV == 1) != r.allTraces) PressOn(PageId::bbSaveCSV, KeyId::btSourceCSV);
    PressOn(PageId::bbFormatCSV, r.format);
    EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbSaveCSV));
    // Each round writes to a new name, so a file from an earlier round cannot stand in for one
    // that was not written.
    const std::string path = (dir.path() / ("t" + std::to_string(++file) + ".csv")).string();
    dialogs.QueueFile(path);
    PressOn(PageId::bbSaveCSV, KeyId::btSaveCSV);
    EXPECT_EQ(LastLineFields(path), r.fields);
  }
  const FileDialogRequest& asked = dialogs.FileRequests().back();
  EXPECT_EQ(asked.fileName, "Trace01");
  EXPECT_EQ(asked.defaultExtension, "csv");
  EXPECT_TRUE(asked.save);
}

TEST_F(MeterKeys, OptionKeysShowTheirOptionsAlsoWhenAStateSetsThem) {
  // One press each turns the header off and the separator to the local one. The stimulus key is
  // not pressed and shows its starting option beside them.
  PressOn(PageId::bbSaveCSV, KeyId::btHeaderCSV);
  PressOn(PageId::bbSaveCSV, KeyId::btLocalSepCSV);
  EXPECT_EQ(Key(KeyId::btHeaderCSV).SubCaption(), "OFF");
  EXPECT_EQ(Key(KeyId::btStimulusCSV).SubCaption(), "ON");
  EXPECT_EQ(Key(KeyId::btLocalSepCSV).SubCaption(), "Local");

  const std::string path = (dir.path() / "scope.sta").string();
  {
    // The store lives in its own block and is saved explicitly, so the file is complete before
    // RecallState reads it.
    TFastIni store(path);
    store.WriteInteger("NWA State", "SourceCSV", 1);
    // Formats are stored counting from zero, so 2 means the third format key. No header option is
    // written, which leaves it to the recall to supply the default.
    store.WriteInteger("NWA State", "FormatCSV", 2);
    store.WriteInteger("Channel0", "Dummy", 0);
    store.Save();
  }
  main->Analyzer().RecallState(path);
  EXPECT_EQ(Key(KeyId::btSourceCSV).SubCaption(), "All Traces of Chan");
  EXPECT_TRUE(Key(KeyId::btFormatCSV3).Checked());
  EXPECT_FALSE(Key(KeyId::btFormatCSV1).Checked());
  // The header was switched off by key above, so "ON" shows that an option absent from the state
  // goes back to its default instead of keeping its last value.
  EXPECT_EQ(Key(KeyId::btHeaderCSV).SubCaption(), "ON") << "the state's default";
}

TEST_F(MeterKeys, OptionTextsBeginWithTheirKeywordInAnyCase) {
  // Each row pairs a setter with the getter of the same option, as pointers to members. A text is
  // accepted when it starts with the full keyword, whatever follows: "dbangle" reads back as "DB",
  // while "AL" is too short for "ALL" and is refused.
  struct Row {
    void (CsvExportController::*set)(std::string_view);
    std::string (CsvExportController::*get)() const;
    const char* text;
    const char* reads;  // empty: refused
  } const rows[] = {
      {&CsvExportController::SetCsvScopeStr, &CsvExportController::GetCsvScopeStr, "ALL", "ALL"},
      {&CsvExportController::SetCsvScopeStr, &CsvExportController::GetCsvScopeStr, "AL", ""},
      {&CsvExportController::SetCsvScopeStr, &CsvExportController::GetCsvScopeStr, "active", "ACT"},
      {&CsvExportController::SetCsvFormatStr, &CsvExportController::GetCsvFormatStr, "dbangle", "DB"},
      {&CsvExportController::SetCsvFormatStr, &CsvExportController::GetCsvFormatStr, "R", ""},
      {&CsvExportController::SetCsvSeparatorStr, &CsvExportController::GetCsvSeparatorStr, "LOC", "LOC"},
      {&CsvExportController::SetCsvSeparatorStr, &CsvExportController::GetCsvSeparatorStr, "POIN", "POIN"},
      {&CsvExportController::SetCsvSeparatorStr, &CsvExportController::GetCsvSeparatorStr, "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    // Read before the attempt, because a refused text has to leave the option as it was.
    const std::string before = (main->Controllers().CsvExport().*r.get)();
    // An empty string has the terminating zero as its first character, so this is false exactly
    // for the rows that expect a refusal.
    if (*r.reads) {
      (main->Controllers().CsvExport().*r.set)(r.text);
      EXPECT_EQ((main->Controllers().CsvExport().*r.get)(), r.reads);
    } else {
      // Caught by hand because both the message and the help context are checked. An exception of
      // another type is not caught here and fails the test.
      try {
        (main->Controllers().CsvExport().*r.set)(r.text);
        ADD_FAILURE() << "accepted";
      } catch (const EAbort& e) {
        EXPECT_STREQ(e.what(), "Parameter error");
        EXPECT_EQ(e.HelpContext(), 220);
      }
      EXPECT_EQ((main->Controllers().CsvExport().*r.get)(), before);
    }
  }
  // The last accepted scope text was "active", so the state reads 0. The key's caption has to
  // follow even though no key was pressed.
  EXPECT_EQ(main->Analyzer().StateKeys().SourceCSV, 0);
  EXPECT_EQ(Key(KeyId::btSourceCSV).SubCaption(), "Active Trace");
}

// ---- active channel and trace

TEST_F(MeterKeys, ChannelAndTraceStepsWrapAroundTheShownWindowsAndTraces) {
  // With four windows the valid indices are 0 to 3. Stepping back from 0 therefore has to land on
  // 3, and stepping forward from there on 0 again.
  ShowWindows(4);
  ASSERT_EQ(main->Analyzer().ActiveView(), 0);
  PressOn(PageId::bbActiveChanTrace, KeyId::btPrevChannel);
  EXPECT_EQ(main->Analyzer().ActiveView(), 3);
  PressOn(PageId::bbActiveChanTrace, KeyId::btNextChannel);
  EXPECT_EQ(main->Analyzer().ActiveView(), 0);
  // The key's number counts from one and the view index from zero, so key 3 selects view 2.
  // Choosing a channel also returns to the page that leads to the choice.
  PressOn(PageId::bbActiveChannel, KeyId::btActiveChannel3);
  EXPECT_EQ(main->Analyzer().ActiveView(), 2);
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbActiveChanTrace));

  TChannel& channel = GetActiveChannel();
  // Three traces make the wrap visible: back from 0 gives 2, and forward from 2 gives 0.
  channel.SetTraceCount(3);
  main->Controllers().SoftKeys().RefreshAll();  // the trace keys work from two traces on
  PressOn(PageId::bbActiveChanTrace, KeyId::btPrevTrace);
  EXPECT_EQ(channel.ActiveTraceIndex, 2);
  PressOn(PageId::bbActiveChanTrace, KeyId::btNextTrace);
  EXPECT_EQ(channel.ActiveTraceIndex, 0);
  PressOn(PageId::bbActiveTrace, KeyId::btActiveTrace2);
  EXPECT_EQ(channel.ActiveTraceIndex, 1);
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbActiveChanTrace));
}

TEST_F(MeterKeys, DoubleClicksCycleChannelAndDiagramMaximisation) {
  ShowWindows(4);
  TView& view = main->Controllers().ChannelWindows().View(0);
  ASSERT_TRUE(view.OnDiagramDblClick) << "every window's double-click is the cycle";
  // The diagram step of the cycle needs more than one trace; the second half of the test covers a
  // single one.
  GetActiveChannel().SetTraceCount(2);
  // The expected state after each double-click, starting from nothing maximised: first the
  // channel, then the diagram as well, then neither. The fourth entry repeats the first to show
  // that the cycle starts over.
  struct State {
    bool channel, diagram;
  } const cycle[] = {{true, false}, {true, true}, {false, false}, {true, false}};
  for (const State& s : cycle) {
    view.OnDiagramDblClick(view);
    EXPECT_EQ(main->Controllers().Arrangement().GetChannelMaximize(), s.channel);
    EXPECT_EQ(view.IsMaximized(), s.diagram);
  }
  // One trace: channel maximised and normal alternate.
  main->Controllers().Arrangement().SetChannelMaximize(false);
  // With a single trace the diagram step drops out, so the sequence has only two states and the
  // view must never report itself maximised.
  GetActiveChannel().SetTraceCount(1);
  for (bool channel : {true, false, true}) {
    view.OnDiagramDblClick(view);
    EXPECT_EQ(main->Controllers().Arrangement().GetChannelMaximize(), channel);
    EXPECT_FALSE(view.IsMaximized());
  }
}

TEST_F(MeterKeys, MaximizeKeysToggle) {
  ShowWindows(2);
  GetActiveChannel().SetTraceCount(2);
  PressOn(PageId::bbActiveChanTrace, KeyId::btMaximizeChannel);
  EXPECT_TRUE(main->Controllers().Arrangement().GetChannelMaximize());
  PressOn(PageId::bbActiveChanTrace, KeyId::btMaximizeTrace);
  EXPECT_TRUE(main->Controllers().ChannelWindows().View(0).IsMaximized());
  // Undone in reverse order, the trace before the channel, so each key is seen to switch its own
  // setting back off.
  PressOn(PageId::bbActiveChanTrace, KeyId::btMaximizeTrace);
  PressOn(PageId::bbActiveChanTrace, KeyId::btMaximizeChannel);
  EXPECT_FALSE(main->Controllers().ChannelWindows().View(0).IsMaximized());
  EXPECT_FALSE(main->Controllers().Arrangement().GetChannelMaximize());
}

// ---- security level

TEST_F(MeterKeys, HighAsksLowLocksTheFileKeysAndHighLocksTheLevelKeys) {
  const KeyId fileKeys[] = {KeyId::btSegmSave,        KeyId::btSegmLoad,        KeyId::btLimitSave,
                            KeyId::btLimitLoad,       KeyId::btRippleLimitSave, KeyId::btRippleLimitLoad,
                            KeyId::btSaveTrace,       KeyId::btSaveAsS2P};
  const KeyId levelKeys[] = {KeyId::btSecurityLevel, KeyId::btSecurityLevel1, KeyId::btSecurityLevel2,
                             KeyId::btSecurityLevel3};
  // True only if each key in the list is in the asked state. all(keys, false) therefore means that
  // all are disabled, which is stronger than the opposite of all(keys, true).
  const auto all = [&](auto& keys, bool enabled) {
    for (KeyId k : keys)
      if (Key(k).Enabled() != enabled) return false;
    return true;
  };
  // Only the request for High puts up a box, so one answer is queued for it. With No the level
  // stays at None, yet the page still returns to the setup page.
  boxes.answers.push_back(IDNO);
  PressOn(PageId::bbSecurityLevel, KeyId::btSecurityLevel3);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text,
            "Displaying frequency values will be restored after Preset or Load new State. Do you want to hide "
            "frequency values?");
  EXPECT_EQ(SecurityLevel(), Security::None);
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbMiscSetup));

  PressOn(PageId::bbSecurityLevel, KeyId::btSecurityLevel2);
  EXPECT_EQ(boxes.shown.size(), 1u) << "Low asks nothing";
  EXPECT_EQ(SecurityLevel(), Security::Low);
  EXPECT_TRUE(Key(KeyId::btSecurityLevel2).Checked());
  EXPECT_TRUE(all(fileKeys, false));
  // Low locks the file keys only. The level keys have to stay usable, since the next step uses one
  // of them to go back.
  EXPECT_TRUE(all(levelKeys, true));

  PressOn(PageId::bbSecurityLevel, KeyId::btSecurityLevel1);
  EXPECT_EQ(SecurityLevel(), Security::None);
  EXPECT_TRUE(all(fileKeys, true));

  boxes.answers.push_back(IDYES);
  PressOn(PageId::bbSecurityLevel, KeyId::btSecurityLevel3);
  EXPECT_EQ(SecurityLevel(), Security::High);
  // High locks the level keys too, so the level can no longer be lowered by key; the preset below
  // is what brings it back.
  EXPECT_TRUE(all(levelKeys, false));
  EXPECT_TRUE(all(fileKeys, false));
  // A preset brings the level and its keys back.
  main->Analyzer().Preset();
  EXPECT_EQ(SecurityLevel(), Security::None);
  EXPECT_TRUE(all(levelKeys, true));
  EXPECT_TRUE(all(fileKeys, true));
}

}  // namespace meter_keys_test
}  // namespace
}  // namespace orbel::test
