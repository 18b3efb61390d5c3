// The display, Touchstone and save-type keys on the main window: Touchstone files into trace
// memories (matching parameter, one-port files, refused files, the grid question), colour
// components and font sizes through their value keys, screen updating, and the display
// settings files with their fault paths.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "app/print/print_controller.h"
#include "app/window/status_bar.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/display_properties.h"
#include "display/display_update.h"
#include "display/marker_properties.h"
#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/alerts/message_boxes.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "support/expect_abort.h"
#include "support/file_size_limit.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/scoped_install.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"
#include "trace/trace_settings.h"
#include "support/app/full_hd_screen.h"

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

// Stands in for the real message box: it keeps each text so a test can count and compare the boxes
// shown. A queued answer is taken from the front, one per box. With the queue empty it falls back
// to the unattended answer for the box's flags, so a box nobody expected cannot stop the run.
struct QueuedBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string&, int flags) override {
    texts.push_back(text);
    if (answers.empty()) return UnattendedMessageBoxAnswer(flags);
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  std::deque<int> answers;
  std::vector<std::string> texts;
};

// Builds a whole main window over fixture-owned modules, scripted dialogs and a scripted box
// presenter, and runs its start-up before the test body. The window is handed plain addresses of
// these members, so they have to outlive it. That is why main is declared last and is also reset
// by hand in the destructor.
class DisplayKeys : public ::testing::Test {
protected:
  DisplayKeys() {
    // Comes before the window is made, so that a box raised while it is constructed or started is
    // recorded as well.
    SetMessageBoxPresenter(&boxes);
    MainWindowModules m;
    m.display = &display;
    m.markers = &markers;
    m.calKits = &kits;
    m.dialogs = &dialogs;
    // The screen is fixed rather than taken from the machine, because the placement test expects
    // exact coordinates: half of a 1920 pixel width is the 960 it checks.
    m.screen = FullHdScreen;
    // Placements are recorded instead of being applied to a real window. The recorder captures
    // this fixture, which is one more reason for the window to go before the placements vector.
    m.applyPlacement = [this](const MainWindowPlacement& p) { placements.push_back(p); };
    // A step that the window reports as failed turns into a test failure, even when the test body
    // makes no check on that step.
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
  }
  ~DisplayKeys() override {
    // Shut down first, then destroy, and clear the presenter last: a box raised during either step
    // still finds the boxes member alive.
    main->Shutdown();
    main.reset();
    SetMessageBoxPresenter(nullptr);
  }

  TKivSpeedButton& Key(KeyId id) { return main->Controllers().SoftKeys().Pages().Key(id); }
  // A cast to a reference throws std::bad_cast when the key is not a value key, so a wrong id ends
  // the test at once instead of passing a null on.
  TKivEditButton& Edit(KeyId id) { return dynamic_cast<TKivEditButton&>(Key(id)); }
  void Click(KeyId id) { Key(id).Execute(); }

  // A Touchstone file over the frequencies given: parameter p of point i is (p + 1, i).
  static std::string WriteTouchstone(const std::string& name, const std::vector<double>& f, int ports) {
    const std::string path = GetDataFolder(DataFolder::Touchstone, true) + name;
    std::ofstream out(path, std::ios::binary);
    // Seventeen significant digits let a double be read back exactly. With the default six, the
    // file's frequencies could differ from the channel's grid, and tests that expect no grid
    // question might get one.
    out.precision(17);
    out << "# Hz S RI R 50\n";
    // For a two-port file, point 3 gives the line "f 1 3 2 3 3 3 4 3". The real part therefore
    // tells which column was read and the imaginary part which point. The stream closes as the
    // function returns, so the file is complete before a key opens it.
    for (std::size_t i = 0; i < f.size(); ++i) {
      out << f[i];
      for (int p = 0; p < ports * ports; ++p) out << ' ' << p + 1 << ' ' << i;
      out << '\n';
    }
    return path;
  }
  // Reads the grid at the time of the call. After a load has changed the channel's points, a new
  // call is needed to write a file that matches.
  static std::vector<double> ChannelGrid() {
    const TScanRange& range = GetActiveScanRange();
    std::vector<double> f;
    for (int i = 0; i < range.Plan().Count(); ++i) f.push_back(range.Plan().GetPointFrequency(i));
    return f;
  }
  static std::string ReadText(const std::string& path) {
    // Binary mode keeps line ends as they are, so two reads can be compared byte for byte. A file
    // that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  QueuedBoxes boxes;
  QueuedDialogs dialogs;
  CalDataChannelParts calDataParts;
  TraceChannelParts parts{&calDataParts};
  // Sits after the parts it points to and before the window: the parts are installed when the
  // window is made, and the installation ends before the parts are destroyed.
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  TMarkerProperties markers;
  // Holds a reference to markers, so markers has to be declared above it.
  TDisplayProperties display{markers};
  TCalKitsDM kits;
  std::vector<MainWindowPlacement> placements;
  // A pointer rather than a plain member, because the window can be made only after the
  // constructor body has set the presenter and filled the modules, and has to be destroyed before
  // the presenter is cleared.
  std::unique_ptr<TMain> main;
};

constexpr const char* kMismatch =
    "The data from Touchstone file is not loaded to memory trace due to parameter mismatch";

// Runs the "load to trace" key with files of one, two and three ports against different
// measurements. It checks which column reaches the memory, whether the display mode changes, and
// that a refusal shows its text and leaves no memory. Ports count from 0 here, so receive 1 with
// source 0 is S21.
TEST_F(DisplayKeys, ATouchstoneFileToTheActiveTraceMemoryLoadsTheMatchingParameter) {
  struct Case {
    const char* name;
    int ports;
    int kind, receive, source;  // the trace's measurement
    int display;          // the trace's display mode before
    double expectedRe;    // the real part the memory holds; 0: nothing loaded
    int displayAfter;
    const char* box;
  };
  // The file's columns: S11, S21, S12, S22 (real parts 1, 2, 3, 4).
  const Case cases[] = {
      {"two.s2p", 2, kMeasSParameter, 1, 0, kDisplayData, 2, kDisplayDataAndMemory, nullptr},  // S21 from S21
      {"two.s2p", 2, kMeasSParameter, 1, 1, kDisplayMemory, 4, kDisplayMemory, nullptr},       // S22, mode kept
      {"one.s1p", 1, kMeasSParameter, 1, 0, kDisplayData, 1, kDisplayDataAndMemory, nullptr},  // any parameter
      {"two.s2p", 2, kMeasTestWave, 1, 0, kDisplayData, 0, kDisplayData, kMismatch},           // no S-parameter
      {"three.s3p", 3, kMeasSParameter, 1, 0, kDisplayData, 0, kDisplayData, "Error Loading Touchstone File"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::to_string(c.receive) + std::to_string(c.source));
    TTrace& trace = GetActiveTraceOfActiveChannel();
    // The cases share one window and one trace, so memories left by the previous case are removed
    // before the next count.
    trace.Memories().EraseMemoryAll();
    trace.SetMeasParameter(c.kind, c.receive, c.source);
    // The memory display mode needs a memory to show. The count of 1 after the load then proves
    // that the file's data replaced this memory and was not added beside it.
    if (c.display != kDisplayData) trace.Memories().Memorize();  // a memory to show
    trace.SetTraceDisplay(c.display);
    boxes.texts.clear();
    // The file is written on the channel's own grid, which keeps the grid question out of this
    // test; a box that appears can then be only a refusal.
    dialogs.QueueFile(WriteTouchstone(c.name, ChannelGrid(), c.ports));
    Click(KeyId::btTouchstoneLoadTrace);
    // True in both good cases: no box when none is expected, and at least one when a text is
    // given.
    EXPECT_TRUE(boxes.texts.empty() == (c.box == nullptr));
    if (c.box) EXPECT_EQ(boxes.texts.at(0), c.box);
    EXPECT_EQ(trace.Settings().TraceDisplay, c.displayAfter);
    // Zero works as a marker because the real parts written to the files start at 1.
    if (c.expectedRe == 0) {
      EXPECT_EQ(trace.Memories().MemoryCount(), 0);
      continue;
    }
    ASSERT_EQ(trace.Memories().MemoryCount(), 1);
    const std::vector<Complex>& memory = trace.Memories().GetRawMemories().front();
    ASSERT_EQ(memory.size(), ChannelGrid().size());
    // Point 1 is checked rather than point 0 because its imaginary part is 1, which also shows
    // that the points are in step. For S22 the value is (4, 1): fourth column, second point.
    EXPECT_DOUBLE_EQ(memory[1].re, c.expectedRe);
    EXPECT_DOUBLE_EQ(memory[1].im, 1);
  }
}

// Loads a file of 11 points from 1 GHz to 2 GHz into a channel with another grid. Cancel loads
// nothing, No loads the data and keeps the channel's points, and Yes loads it and moves the
// channel to the file's grid.
TEST_F(DisplayKeys, AFileOnAnotherGridAsksAndTheAnswerDecides) {
  std::vector<double> other;
  for (int i = 0; i < 11; ++i) other.push_back(1e9 + 1e8 * i);
  const std::string path = WriteTouchstone("other.s2p", other, 2);
  struct Case {
    int answer;
    int pointsAfter;  // 0: the channel's own
    bool loaded;
  };
  const int own = GetActiveScanRange().Plan().Count();
  // The order matters: Yes changes the channel's grid, so it has to come last. Placed earlier, the
  // following cases would already match the file and no question would appear.
  for (const Case& c : {Case{IDCANCEL, 0, false}, Case{IDNO, 0, true}, Case{IDYES, 11, true}}) {
    SCOPED_TRACE(c.answer);
    TTrace& trace = GetActiveTraceOfActiveChannel();
    trace.Memories().EraseMemoryAll();
    trace.SetMeasParameter(kMeasSParameter, 1, 0);
    boxes.texts.clear();
    // One answer is queued for the one box expected. A second box would take the unattended answer
    // and fail the count below.
    boxes.answers = {c.answer};
    dialogs.QueueFile(path);
    Click(KeyId::btTouchstoneLoadTrace);
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(GetActiveScanRange().Plan().Count(), c.pointsAfter ? c.pointsAfter : own);
    EXPECT_EQ(trace.Memories().MemoryCount(), c.loaded ? 1 : 0);
  }
  // Now on the file's grid: nothing is asked.
  boxes.texts.clear();
  dialogs.QueueFile(path);
  Click(KeyId::btTouchstoneLoadTrace);
  EXPECT_TRUE(boxes.texts.empty());
  // Index 10 is the last of the 11 points: 1e9 + 10 * 1e8 = 2e9 Hz.
  EXPECT_DOUBLE_EQ(GetActiveScanRange().Plan().GetPointFrequency(10), 2e9);
}

TEST_F(DisplayKeys, AOnePortFileToAllTracesLoadsEveryTraceAndACancelledDialogNothing) {
  const std::string path = WriteTouchstone("one.s1p", ChannelGrid(), 1);
  // An empty optional makes the file dialog return as cancelled; the key must then leave the
  // memory count at 0 and stay silent.
  dialogs.QueueFile(std::nullopt);
  Click(KeyId::btTouchstoneLoadAll);
  EXPECT_EQ(GetActiveTraceOfActiveChannel().Memories().MemoryCount(), 0);
  dialogs.QueueFile(path);
  Click(KeyId::btTouchstoneLoadAll);
  const TChannel& channel = GetActiveChannel();
  for (int i = 0; i < channel.TraceCount(); ++i) EXPECT_EQ(GetActiveChannelTrace(i).Memories().MemoryCount(), 1) << i;
  // The streamed text is evaluated only when the check fails, which means the list has an entry,
  // so front() is not called on an empty vector.
  EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
}

// Drives the colour keys' callbacks directly with values outside 0 to 255, with NaN and with a
// fraction, then tries the step callback at both ends of the range.
TEST_F(DisplayKeys, ColourComponentsAreClampedAndSteppingStopsAtZero) {
  display.SetBackgroundColor(0x102030);  // blue 0x10, green 0x20, red 0x30
  struct Case {
    KeyId key;
    double typed;
    TColor expected;
  };
  // The cases build on one another. From 0x102030, red 300 becomes 255 and gives 0x1020FF. Green
  // then goes to 255, and blue drops to 0. NaN leaves the colour as it was, and 12.9 loses its
  // fraction to become 0x0C.
  const Case cases[] = {
      {KeyId::btColorBkgndR, 300, 0x1020FF},
      {KeyId::btColorBkgndG, 1e300, 0x10FFFF},
      {KeyId::btColorBkgndB, -1e300, 0x00FFFF},
      {KeyId::btColorBkgndR, std::numeric_limits<double>::quiet_NaN(), 0x00FFFF},
      {KeyId::btColorBkgndR, 12.9, 0x00FF0C},
  };
  for (const Case& c : cases) {
    Edit(c.key).OnSetValue(c.typed);
    EXPECT_EQ(display.Settings().BkgndColor, c.expected) << c.typed;
  }
  EXPECT_EQ(Edit(KeyId::btColorBkgndR).OnGetValue(), 12);
  // The step callback changes the number passed to it: 3 - 5 would be -2 and stops at 0, and 254 +
  // 5 would be 259 and stops at 255.
  double value = 3;
  Edit(KeyId::btColorBkgndR).OnIncrement(value, -5);
  EXPECT_EQ(value, 0);
  value = 254;
  Edit(KeyId::btColorBkgndR).OnIncrement(value, 5);
  EXPECT_EQ(value, 255);
}

// The trace colour keys work on the active trace, so index 1 is made active and the second entry
// of TraceColor is watched. The dialog must open on the present colour and change it only when a
// colour is chosen.
TEST_F(DisplayKeys, TheActiveTracesColourEntryAndTheColourDialog) {
  GetActiveChannel().SetTraceCount(2);
  GetActiveChannel().SetActiveTrace(1);
  Edit(KeyId::btColorTraceG).OnSetValue(0);
  const TColor before = display.Settings().TraceColor[1];
  // Green is the middle byte of the colour, so a shift by 8 bits brings it down for the
  // comparison.
  EXPECT_EQ((before >> 8) & 0xFF, 0u);
  dialogs.QueueColor(0x123456);
  Click(KeyId::btTraceColorDlg);
  EXPECT_EQ(display.Settings().TraceColor[1], 0x123456u);
  EXPECT_EQ(dialogs.ColorRequests().at(0), before);
  // No colour is queued for this second click, so the dialog ends without a choice and the colour
  // set before must stay.
  Click(KeyId::btTraceColorDlg);  // cancelled
  EXPECT_EQ(display.Settings().TraceColor[1], 0x123456u);
}

// The medium key gives all five font sizes the value 14. Typed values are then held to their
// limits, and a size typed for one font alone ends the coupling.
TEST_F(DisplayKeys, FontKeysSetTheCoupledSizesAndTypedValuesAreClamped) {
  Click(KeyId::btFontMedium);
  for (int size : {display.GetBtnFontSize(), display.GetChanFontSize(), display.GetChanStateFontSize(),
                   display.GetMenuFontSize(), display.GetStatusFontSize()})
    EXPECT_EQ(size, 14);
  // The huge value is cut to the largest size, 22. The NaN that follows must leave that 22 in
  // place, which is why the two are run in this order.
  Edit(KeyId::btFontSize).OnSetValue(1e300);
  EXPECT_EQ(display.Settings().FontSize, 22);
  Edit(KeyId::btFontSize).OnSetValue(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(display.Settings().FontSize, 22);
  Edit(KeyId::btTraceWidth).OnSetValue(-1e300);
  EXPECT_EQ(display.Settings().TraceWidth, 1);
  // The fraction is dropped, so 12.7 gives 12, and because only the channel font was typed,
  // CoupleFontSize goes off.
  Edit(KeyId::btChanFontSize).OnSetValue(12.7);
  EXPECT_FALSE(display.Settings().CoupleFontSize);
  EXPECT_EQ(display.GetChanFontSize(), 12);
}

// Switches screen updating off by the key and on again through the controller's setter. The state,
// the status cell and the key's caption must agree after both routes. The test ends with updating
// on, so the off state is not left behind.
TEST_F(DisplayKeys, UpdateOffShowsTheCellAndTheRemoteTwinFollows) {
  Click(KeyId::btDisplayUpdate);
  EXPECT_FALSE(GetDisplayUpdate());
  EXPECT_TRUE(main->Controllers().Status().Bar().Visible(StatusCell::UpdateOff));
  EXPECT_EQ(Key(KeyId::btDisplayUpdate).SubCaption(), "OFF");
  main->Controllers().DisplaySetup().SetDisplayUpdate(true);
  EXPECT_TRUE(GetDisplayUpdate());
  EXPECT_FALSE(main->Controllers().Status().Bar().Visible(StatusCell::UpdateOff));
  EXPECT_EQ(Key(KeyId::btDisplayUpdate).SubCaption(), "ON");
}

TEST_F(DisplayKeys, ADisplaySettingsFileRestoresTheLookAndItsFaultsChangeNothing) {
  const std::string path = GetDataFolder(DataFolder::State, true) + "look.cfg";
  // Gives the look two values of its own before the save, so that the file differs from the
  // defaults and the load has something to restore.
  display.SetGridColor(0x010203);
  display.SetTraceWidth(3);
  dialogs.QueueFile(path);
  Click(KeyId::btSaveDispSettings);
  const DisplaySettings saved = display.Settings();
  // Moves the settings away from the saved ones. Without this step the comparison after the load
  // would hold even if the load did nothing.
  Click(KeyId::btDisplayDefaults);
  EXPECT_NE(display.Settings(), saved);
  dialogs.QueueFile(path);
  Click(KeyId::btLoadDispSettings);
  EXPECT_EQ(display.Settings(), saved);
  EXPECT_TRUE(boxes.texts.empty());

  // A save that fails midway keeps the old file and says so.
  const std::string old = ReadText(path);
  // Another colour makes the new content differ from the file on disk; if the failed save did
  // replace the file, the byte comparison would show it.
  display.SetGridColor(0x0A0B0C);
  dialogs.QueueFile(path);
  // The limit of 16 bytes lets the save begin and then makes the write fail, which a missing
  // folder or a refused open would not test.
  WithFileSizeLimit(16, [&] { Click(KeyId::btSaveDispSettings); });
  EXPECT_EQ(ReadText(path), old);
  EXPECT_EQ(boxes.texts.size(), 1u);

  // A file that does not decode as display settings changes nothing and says so.
  for (const char* text : {"", "\xFF\xFE garbage", "[Other]\r\nGridColor=5\r\n"}) {
    boxes.texts.clear();
    // The temporary stream is destroyed at the end of this statement, so the text is on disk
    // before the key reads it. Opening also truncates, so the first case really leaves an empty
    // file.
    std::ofstream(path, std::ios::binary) << text;
    // Taken anew for each text, so a change made by one bad file is not carried into the
    // comparison for the next.
    const DisplaySettings before = display.Settings();
    dialogs.QueueFile(path);
    Click(KeyId::btLoadDispSettings);
    EXPECT_EQ(display.Settings(), before) << text;
    EXPECT_EQ(boxes.texts.size(), 1u) << text;
  }
}

// Covers the texts and keys for the save type, then the Touchstone type and the port key. Refused
// values must raise their error number and leave the earlier selection in place.
TEST_F(DisplayKeys, SaveTypeAndTouchstoneTypeTexts) {
  struct Case {
    const char* text;
    int type;
    const char* answer;
  };
  // Short and long spellings are accepted in any of the letter cases tried, but the answer is the
  // short form in capitals: "CSTate" selects 1 and reads back as "CST".
  for (const Case& c : {Case{"CSTate", 1, "CST"}, Case{"cdst", 3, "CDST"}, Case{"stat", 0, "STAT"},
                        Case{"CMST", 4, "CMST"}}) {
    main->Controllers().DisplaySetup().SetSaveTypeText(c.text);
    EXPECT_EQ(main->Analyzer().StateKeys().SaveTypeSelect, c.type) << c.text;
    EXPECT_EQ(main->Controllers().DisplaySetup().GetSaveTypeText(), c.answer);
  }
  ExpectAbort([&] { main->Controllers().DisplaySetup().SetSaveTypeText("XYZ"); }, 205, "Invalid save type specifier");
  // Still the 4 chosen by the last case of the loop, which shows that the refused text did not
  // touch the selection.
  EXPECT_EQ(main->Analyzer().StateKeys().SaveTypeSelect, 4);
  Click(KeyId::btSaveTypeState);
  EXPECT_EQ(main->Analyzer().StateKeys().SaveTypeSelect, 0);
  EXPECT_EQ(main->Controllers().DisplaySetup().GetSaveTypeText(), "STAT");
  main->Analyzer().SetTouchstoneType(0);
  // Type 2 lies just past the two valid types, 0 and 1. The type is set to 0 beforehand so that
  // the check after the abort has a known value.
  ExpectAbort([&] { main->Analyzer().SetTouchstoneType(2); }, 220, "Parameter error");
  EXPECT_EQ(main->Analyzer().StateKeys().TouchType, 0);
  Click(KeyId::btTouchTypeS2P);
  EXPECT_EQ(main->Analyzer().StateKeys().TouchType, 1);
  // The key flips between the two ports: from 0 the three clicks give 1, 0 and 1.
  for (int expected : {1, 0, 1}) {
    Click(KeyId::btS1PPort);
    EXPECT_EQ(main->Analyzer().StateKeys().S1PPort, expected);
  }
}

TEST_F(DisplayKeys, EachSwitchKeyTogglesItsSettingAndRadioKeysTakeTheirPosition) {
  struct Toggle {
    KeyId key;
    // A pointer to member lets one loop read a different setting for each key.
    bool DisplaySettings::*field;
  };
  const Toggle toggles[] = {
      {KeyId::btFullScreen, &DisplaySettings::FullScreen},
      {KeyId::btInvertColor, &DisplaySettings::InvertColor},
      {KeyId::btMainMenu, &DisplaySettings::MainMenu},
      {KeyId::btFreqLabel, &DisplaySettings::FrequencyLabel},
      {KeyId::btSweepMarkEnable, &DisplaySettings::SweepMarkEnable},
      {KeyId::btSystemDateEnable, &DisplaySettings::SystemDateEnable},
      {KeyId::btSystemTimeEnable, &DisplaySettings::SystemTimeEnable},
      {KeyId::btCycleTimeEnable, &DisplaySettings::CycleTimeEnable},
      {KeyId::btCoupleFonts, &DisplaySettings::CoupleFontSize},
      {KeyId::btMemCustomColor, &DisplaySettings::MemCustomColorEnable},
      {KeyId::btMkrCustomColor, &DisplaySettings::MkrCustomColorEnable},
  };
  // The first click must invert the setting and the second bring it back. The window is thus
  // returned to its start before the next key, which matters for keys such as full screen and the
  // main menu.
  for (const Toggle& t : toggles) {
    const bool before = display.Settings().*t.field;
    Click(t.key);
    EXPECT_EQ(display.Settings().*t.field, !before) << static_cast<int>(t.key);
    Click(t.key);
    EXPECT_EQ(display.Settings().*t.field, before) << static_cast<int>(t.key);
  }
  // Radio keys store their position counted from 0, so the dot style gives 2. The check after it
  // shows that the choice also brings up the lines page.
  Click(KeyId::btTraceStyleDot);
  EXPECT_EQ(display.Settings().TraceStyle, 2);
  EXPECT_TRUE(main->Controllers().SoftKeys().Pages().Page(PageId::bbLines).Topmost());
  Click(KeyId::btGridStyleDashDot);
  EXPECT_EQ(display.Settings().GridStyle, 3);
  Click(KeyId::btGraticuleAll);
  EXPECT_EQ(display.Settings().GraticuleStyle, 2);
  Click(KeyId::btPrintGrayScale);
  EXPECT_EQ(main->Controllers().Print().ColorText(), "GRAY");
  // The starting value is read rather than assumed, so the check holds whichever way the print
  // setting begins.
  const bool inverted = main->Controllers().Print().Inverted();
  Click(KeyId::btPrintInverted);
  EXPECT_EQ(main->Controllers().Print().Inverted(), !inverted);
  Click(KeyId::btTouchFormatMA);
  EXPECT_EQ(main->Analyzer().StateKeys().TouchFormat, 1);
  Click(KeyId::btS2PSeparator2);
  EXPECT_EQ(main->Analyzer().StateKeys().TouchSeparator, 1);
  EXPECT_TRUE(main->Controllers().SoftKeys().Pages().Page(PageId::bbSaveAsS2P).Topmost());
}

TEST_F(DisplayKeys, TheSaveFileKeyWritesTheChosenTypeAndSParametersTakeAFile) {
  for (int type : {0, 1}) {
    main->Analyzer().SetTouchstoneType(type);
    // The path has no extension on purpose: the save must add it from the chosen type, so type 0
    // turns "saved0" into "saved0.s1p".
    const std::string path = GetDataFolder(DataFolder::Touchstone, true) + "saved" + std::to_string(type);
    dialogs.QueueFile(path);
    Click(KeyId::btSaveS2PFile);
    EXPECT_EQ(dialogs.FileRequests().back().defaultExtension, type == 0 ? "s1p" : "s2p");
    EXPECT_TRUE(fs::exists(path + (type == 0 ? ".s1p" : ".s2p"))) << type;
  }
  EXPECT_TRUE(boxes.texts.empty());
  dialogs.QueueFile(WriteTouchstone("data.s2p", ChannelGrid(), 2));
  Click(KeyId::btTouchstoneLoadSPar);
  EXPECT_TRUE(boxes.texts.empty());
  // A three-port file is refused. No box was shown up to here, so the whole list can be compared
  // with the single error text.
  dialogs.QueueFile(WriteTouchstone("data.s3p", ChannelGrid(), 3));
  Click(KeyId::btTouchstoneLoadSPar);
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"Error Loading Touchstone File"});
}

// "Set Defaults" resets the look and puts the window back at its default size, centred on
// the primary screen, sized for the default soft-key font whatever the font and placement were.
TEST_F(DisplayKeys, SetDefaultsRestoresTheLookAndTheDefaultPlacement) {
  const DisplaySettings defaults = display.Settings();
  // Worked out while the default font is still set. Taken after the font change below, it could be
  // a placement for the larger font and would no longer be the right thing to compare with.
  const MainWindowPlacement placement = main->Controllers().Placement().PlacementDefaults();
  display.SetBtnFontSize(defaults.BtnFontSize + 4);
  display.SetTraceStyle(2);
  // Gives the window another state, size and position, so that finding the default placement later
  // proves that the key set it.
  main->Controllers().Sections().SetPlacement(MainWindowPlacement{2, 700, 500, 100, 100});
  // Drops the placements recorded so far; the count of 1 below then belongs to the key alone.
  placements.clear();
  Click(KeyId::btDisplayDefaults);
  EXPECT_EQ(display.Settings().BtnFontSize, defaults.BtnFontSize);
  EXPECT_EQ(display.Settings().TraceStyle, defaults.TraceStyle);
  ASSERT_EQ(placements.size(), 1u);
  EXPECT_EQ(placements[0], placement);
  EXPECT_EQ(placements[0].state, 0);
  EXPECT_EQ(placements[0].centreX, 960) << "centred on the primary screen";
  EXPECT_EQ(main->Controllers().Sections().Placement(), placement) << "the shut-down saves the default placement";
}

// "Including Trace Transform" writes what the trace shows, here its conjugate conversion, for
// every port pair; off, the file holds the channel's data. scikit-rf reads both back.
TEST_F(DisplayKeys, AnExportIncludingTheTraceTransformWritesTheTracesData) {
  // Loads known values as the channel's data, so that both exported files can be checked against
  // numbers worked out from the point and parameter index.
  dialogs.QueueFile(WriteTouchstone("loaded.s2p", ChannelGrid(), 2));
  Click(KeyId::btTouchstoneLoadSPar);
  ASSERT_TRUE(boxes.texts.empty());
  TTrace& trace = GetActiveTraceOfActiveChannel();
  trace.Response().SetConversion(true);
  trace.Response().SetConvFunction(7);  // conjugate
  main->Analyzer().SetTouchstoneType(1);
  main->Analyzer().SetTouchstoneFormat(0);  // RI
  const std::string folder = GetDataFolder(DataFolder::Touchstone, true);
  const std::string names[2] = {folder + "plain", folder + "transformed"};
  for (int included = 0; included < 2; ++included) {
    // The key is a toggle, so it is clicked only when the present state differs from the wanted
    // one. This makes the first file plain and the second transformed whatever the starting state
    // was.
    if (main->Analyzer().StateKeys().TouchIncludeTrace != (included == 1)) Click(KeyId::btTouchIncludeTrace);
    dialogs.QueueFile(names[included]);
    Click(KeyId::btSaveS2PFile);
    ASSERT_TRUE(fs::exists(names[included] + ".s2p")) << included;
  }
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_EQ(trace.Settings().ConvFunction, 7) << "the trace keeps its own settings";

  // Stands after the checks on the saved files, so those run even where the Python library is
  // absent; only the reading back depends on it.
  ORBEL_REQUIRE_ORACLE(HaveScikitRf(), "python3-scikit-rf is not installed");
  // The script prints nine numbers per point: the frequency, then real and imaginary parts of S11,
  // S21, S12 and S22. That order follows the columns of a two-port file, so parameter p can be
  // compared by its index.
  std::string script;
  for (const std::string& name : names)
    script += "n = rf.Network(r'" + name + ".s2p')\n"
              "for f, s in zip(n.f, n.s):\n"
              "    print('%.17g' % f, ' '.join('%.17g %.17g' % (v.real, v.imag) "
              "for v in (s[0, 0], s[1, 0], s[0, 1], s[1, 1])))\n";
  const auto read = RunPythonNumbers(script);
  ASSERT_TRUE(read.has_value());
  const std::vector<double> grid = ChannelGrid();
  const std::size_t rows = grid.size();
  // Two files of nine numbers per point. The check must end the test on a mismatch, because the
  // loop below indexes the numbers through raw pointers.
  ASSERT_EQ(read->size(), 2 * 9 * rows);
  for (std::size_t i = 0; i < rows; ++i) {
    SCOPED_TRACE(i);
    const double* plain = read->data() + 9 * i;
    // The second file's numbers follow all rows of the first. With 11 points, for instance, point
    // 3 is at 9 * 3 = 27 in the plain file and at 9 * 14 = 126 in the transformed one.
    const double* shown = read->data() + 9 * (rows + i);
    EXPECT_NEAR(plain[0], grid[i], 1e-6 * grid[i]);
    EXPECT_NEAR(shown[0], grid[i], 1e-6 * grid[i]);
    for (int p = 0; p < 4; ++p) {
      // The loaded file gave parameter p of point i the value (p + 1, i), in file order.
      const std::complex<double> loaded(p + 1, static_cast<double>(i));
      // Index 0 of a row is the frequency, so parameter p lies at 1 + 2p and 2 + 2p; for p = 2
      // these are 5 and 6.
      const std::complex<double> a(plain[1 + 2 * p], plain[2 + 2 * p]), b(shown[1 + 2 * p], shown[2 + 2 * p]);
      // The tolerance is relative. Since the real part is p + 1, the magnitude is at least 1 and
      // the bound cannot shrink to zero.
      EXPECT_LT(std::abs(a - loaded), 1e-6 * std::abs(loaded)) << p;
      EXPECT_LT(std::abs(b - std::conj(loaded)), 1e-6 * std::abs(loaded)) << p;
    }
  }
}

}  // namespace
}  // namespace orbel::test
