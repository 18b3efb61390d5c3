// The main window's status bar and refresh countdown: the factory codes of the connected
// model, the joined error cell and the module's status indicator, the date, cycle-time and
// sweep-state cells on the manual clock, the display settings' hold on the bar, and the ready
// cell following the engine on the emulated module.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/main_window_services.h"
#include "calkit/kits/cal_kits_dm.h"
#include "display/channel_window.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "platform/poll_event_loop.h"
#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "sweep/scanner/scanner_module.h"
#include "support/sweep/scanner_test_access.h"

namespace orbel::test {
namespace {

using namespace std::chrono_literals;

// Stands in for the sweep connection when a test passes none: connecting, stopping and
// disconnecting do nothing, and the indicator values are kept in order, repeats included, so a
// test can compare the whole sequence.
class IndicatorSweep final : public SweepConnection {
public:
  void Connect() override {}
  void StopSweep() override {}
  void SetStatusIndicator(int value) override { codes.push_back(value); }
  void Disconnect() override {}
  std::vector<int> codes;
};

// The main window over a manual clock, with no engine unless a test lends one.
class StatusWindow : public ::testing::Test {
protected:
  // The loop has to be the installed main loop before Make builds the window. It is a member, so
  // it already exists when this body runs.
  StatusWindow() { platform::installMainLoop(&loop); }
  // The window is shut down and destroyed first, while the loop is still installed and the display
  // settings and kits it points to are alive. Leaving this to the member destructors would destroy
  // it after the loop had been uninstalled. A test may have shut it down already, as the
  // full-screen test does, so Shutdown can run twice.
  ~StatusWindow() override {
    if (main) main->Shutdown();
    main.reset();
    InstallScannerModule(nullptr);
    platform::installMainLoop(nullptr);
  }
  // Moves the manual clock on by one second and then runs what has become due, without waiting.
  // The wall clock in now is separate and stays where it is.
  void NextSecond() {
    loop.advanceClock(1s);
    loop.processEvents(0ms);
  }
  // Builds the window over the fixture's parts. The device and engine pointers are read here, so a
  // test has to set them before the call. A null connection means the recording indicator. With
  // start false the test calls DelayedStartup itself, which lets it attach hooks that see the
  // start-up.
  TMain& Make(SweepConnection* connection = nullptr, bool start = true) {
    MainWindowModules m;
    m.display = &display;
    m.calKits = &kits;
    m.device = device;
    m.engine = engine;
    m.sweep = connection ? connection : &indicator;
    // Captures the fixture rather than the value, so the window reads now afresh at each call.
    m.wallClock = [this] { return now; };
    m.shortDate = [](std::time_t) { return std::string("16.12.26"); };
    m.closeSplash = [this] { ++splashClosed; };
    m.applyFrame = [this](const MainWindowFrame& f) { frames.push_back(f); };
    // A start-up or shut-down step that reports a failure fails the running test, so tests need no
    // check of their own for it.
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    if (start) main->DelayedStartup();
    return *main;
  }

  // Declared first and so destroyed last among these members. The order below matters too: display
  // is built on markers, and both outlive main.
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  TCalKitsDM kits;
  IndicatorSweep indicator;
  TDevice* device = nullptr;
  TScannerModule* engine = nullptr;  // the window's, where the fixture has one
  std::time_t now = 1'800'000'000;
  int splashClosed = 0;
  std::vector<MainWindowFrame> frames;
  std::unique_ptr<TMain> main;
};

// Table test of UpdateFactoryCalTexts. A default FactoryCalFacts means that nothing is wrong, so
// each row sets just the flags that differ from it.
TEST(FactoryCalCodes, CollectTheNeededAndMissingDataInTheirOrder) {
  auto facts = [](auto set) {
    FactoryCalFacts f;
    set(f);
    return f;
  };
  const struct {
    const char* name;
    FactoryCalFacts facts;
    std::string factoryText, freqAlignText, adcAlignText;
  } cases[] = {
      {"all there", {}, "", "", ""},
      {"demo mode shows nothing", facts([](FactoryCalFacts& f) {
         // Demo mode outranks the rest: two missing tables and two failed alignments still leave
         // all three texts empty.
         f.demoMode = true;
         f.sourcePowerMissing = f.secondPowerMissing = true;
         f.freqAlignOk = f.adcAlignOk = false;
       }), "", "", ""},
      {"both power tables, an extender block without voltmeter data", facts([](FactoryCalFacts& f) {
         // The two power tables have no needed flag, so missing alone reports PW and PT. The
         // voltmeter data has one, and VM appears because both of its flags are set.
         f.sourcePowerMissing = f.secondPowerMissing = true;
         f.voltmeterNeeded = f.voltmeterMissing = true;
       }), "Factory Cal Failure: PW,PT,VM", "", ""},
      {"data missing but not needed", facts([](FactoryCalFacts& f) {
         // The counterpart of the neighbouring rows: with the needed flags left false, none of
         // these eight missing flags produces a code.
         f.slopeMissing = f.loPowerMissing = f.alcMissing = f.rcvGainMissing = f.ifSwitchMissing = true;
         f.voltmeterMissing = f.headPowerMissing = f.headSecondMissing = true;
       }), "", "", ""},
      {"every model data needed and missing", facts([](FactoryCalFacts& f) {
         f.slopeNeeded = f.slopeMissing = f.loPowerNeeded = f.loPowerMissing = true;
         f.alcNeeded = f.alcMissing = f.rcvGainNeeded = f.rcvGainMissing = true;
         f.ifSwitchNeeded = f.ifSwitchMissing = true;
       }), "Factory Cal Failure: SL,LOP,ALC,ED,IF", "", ""},
      {"the extension heads' tables", facts([](FactoryCalFacts& f) {
         // One needed flag covers both head tables, while each table has its own missing flag and
         // its own code.
         f.headTablesNeeded = f.headPowerMissing = f.headSecondMissing = true;
       }), "Factory Cal Failure: xPW,xPT", "", ""},
      {"alignments failed", facts([](FactoryCalFacts& f) { f.freqAlignOk = f.adcAlignOk = false; }), "",
       "Freq Align Error", "ADC Align Error"},
  };
  for (const auto& c : cases) {
    StatusErrorTexts texts;
    // The texts start out filled to show both duties of the update: it must overwrite or clear the
    // three it owns, so "stale" has to go, and it must leave the power trip text alone.
    texts.powerTrip = "kept";
    texts.adcAlign = "stale";
    UpdateFactoryCalTexts(c.facts, texts);
    EXPECT_EQ(texts.factoryCal, c.factoryText) << c.name;
    EXPECT_EQ(texts.freqAlign, c.freqAlignText) << c.name;
    EXPECT_EQ(texts.adcAlign, c.adcAlignText) << c.name;
    EXPECT_EQ(texts.powerTrip, "kept") << c.name;
  }
}

// A request sets the countdown back to five. In the loop two ticks bring it to 3 and the next
// request restores 5, so after the third burst 3 are left. Two more ticks leave 1, and the
// following one refreshes. Tick is called directly, so the loop's clock plays no part.
TEST_F(StatusWindow, ABurstOfRequestsGivesOneRefreshFiveTicksAfterTheLastAndWindowsStillTick) {
  TMain& m = Make();
  int refreshes = 0;
  m.Controllers().SoftKeys().FullRefresh = [&] { ++refreshes; };
  // Requests 30 ms (two view-clock ticks) apart.
  for (int burst = 0; burst < 3; ++burst) {
    m.Controllers().ViewClock().RequestRefresh();
    m.Controllers().ViewClock().Tick();
    m.Controllers().ViewClock().Tick();
  }
  EXPECT_EQ(refreshes, 0);
  m.Controllers().ViewClock().Tick();
  m.Controllers().ViewClock().Tick();
  EXPECT_EQ(refreshes, 0) << "four ticks after the last request";
  m.Controllers().ViewClock().Tick();
  EXPECT_EQ(refreshes, 1);
  EXPECT_EQ(m.Controllers().ViewClock().RefreshCountdown(), 0);
  // Idle: no refresh, but a window's repaint request still counts down and repaints.
  m.Controllers().ChannelWindows().View(0).RequestRepaint();
  // The start value is read rather than assumed. The test relies just on its being above zero and
  // on one tick lowering it.
  const int before = m.Controllers().ChannelWindows().View(0).RepaintCountdown();
  ASSERT_GT(before, 0);
  m.Controllers().ViewClock().Tick();
  EXPECT_LT(m.Controllers().ChannelWindows().View(0).RepaintCountdown(), before);
  EXPECT_EQ(refreshes, 1);
}

TEST_F(StatusWindow, TheDateCellGoesWithDateAndTimeAndComesBackAtTheNextSecond) {
  TMain& m = Make();
  const TStatusBar& bar = m.Controllers().Status().Bar();
  ASSERT_TRUE(bar.Visible(StatusCell::DateTime));
  // Nine characters: the eight of the short date from the fixture and the space that separates it
  // from the time.
  EXPECT_EQ(bar.Text(StatusCell::DateTime).substr(0, 9), "16.12.26 ");
  display.SetSystemDateEnable(false);
  display.SetSystemTimeEnable(false);
  // With both settings off the cell has nothing to show, and the one-second timer is what brings
  // the bar up to date.
  NextSecond();
  EXPECT_FALSE(bar.Visible(StatusCell::DateTime));
  display.SetSystemTimeEnable(true);
  EXPECT_FALSE(bar.Visible(StatusCell::DateTime)) << "not before the next second";
  NextSecond();
  ASSERT_TRUE(bar.Visible(StatusCell::DateTime));
  EXPECT_EQ(bar.Text(StatusCell::DateTime).size(), 8u) << bar.Text(StatusCell::DateTime);  // hh:mm:ss
  // The same second again changes nothing that shows.
  int changes = 0;
  // Attached after the earlier updates, so the count starts from a settled bar. Since now has not
  // moved, the direct timer call produces the same text and must not report a change.
  m.Controllers().Status().Bar().OnChange = [&] { ++changes; };
  m.Controllers().Status().SystemTimeTimer();
  EXPECT_EQ(changes, 0);
}

TEST_F(StatusWindow, TheStatusFontSetsTheBarHeightAndAHiddenBarStaysHidden) {
  TMain& m = Make();
  m.Controllers().Panels().SetClientSize(800, 600);
  display.SetStatusFontSize(14);
  // The height is the font size plus 8: 14 gives 22 here and 18 gives 26 below. In a client area
  // 600 high the bar therefore starts at 600 - 22 = 578, where the graph area ends.
  EXPECT_EQ(m.Controllers().Status().Bar().Height(), 22);
  EXPECT_EQ(m.Controllers().Panels().StatusBarRect(), (TRect{0, 578, 800, 600}));
  EXPECT_EQ(m.Controllers().Arrangement().ViewBounds(0).bottom, 578) << "the graph area is what the bar leaves";
  display.SetStatusBarVisible(false);
  EXPECT_EQ(m.Controllers().Status().Bar().Height(), 0);
  // Both setters touch the bar while it is hidden. Neither may give it a height, yet the new font
  // size must be kept, as the height of 26 shows once the bar is visible again.
  display.SetStatusFontSize(18);
  display.SetCycleTimeEnable(true);
  EXPECT_EQ(m.Controllers().Status().Bar().Height(), 0);
  EXPECT_EQ(m.Controllers().Arrangement().ViewBounds(0).bottom, 600);
  display.SetStatusBarVisible(true);
  EXPECT_EQ(m.Controllers().Status().Bar().Height(), 26);
  // The sweep-state and cycle-time cells keep their sample widths whatever they show.
  const int width = m.Controllers().Status().Bar().CellWidth(StatusCell::ScannerStatus);
  m.Controllers().Status().Bar().SetText(StatusCell::ScannerStatus, "Bus");
  EXPECT_EQ(m.Controllers().Status().Bar().CellWidth(StatusCell::ScannerStatus), width);
}

TEST_F(StatusWindow, FullScreenOnThenOffBringsTheBorderThatTheTitleBarGives) {
  Make();
  ASSERT_EQ(frames.size(), 1u) << "the start-up applies the frame once";
  EXPECT_EQ(frames.back(), (MainWindowFrame{false, true}));
  // The frame's first field is full screen, the second the border. Full screen drops the border
  // whatever the title setting; leaving it brings back a border just when the title bar is on.
  for (bool title : {true, false}) {
    display.SetTitleBarVisible(title);
    display.SetFullScreen(true);
    EXPECT_EQ(frames.back(), (MainWindowFrame{true, false}));
    display.SetFullScreen(false);
    EXPECT_EQ(frames.back(), (MainWindowFrame{false, title})) << title;
  }
  main->Shutdown();
  // Counted after Shutdown, so that a frame applied during the shut-down itself would not be
  // mistaken for one caused by the setting below.
  const std::size_t count = frames.size();
  display.SetFullScreen(true);
  EXPECT_EQ(frames.size(), count) << "the hook is removed at shut-down";
}

// The engine of the simulated analyzer lent to the program's module, so that the window's
// handlers reach its fields.
class StatusWindowOnEngine : public StatusWindow {
protected:
  explicit StatusWindowOnEngine(SweepBackend backend = SweepBackend::Simulation, int modelType = 44)
      : swept(backend, modelType), module(*swept.scanner) {
    // Set in the constructor, before a test can call Make, which passes the pointer on to the
    // window.
    engine = &module;
  }
  // The window goes before the engine it reaches.
  ~StatusWindowOnEngine() override {
    // The engine members of this class are destroyed before the base destructor runs, so the base
    // clean-up would come too late for a window that still reaches them. Resetting main here makes
    // the base's own check skip it.
    if (main) main->Shutdown();
    main.reset();
  }
  SweptChannels swept;
  TScannerModule module;
  // Declared after the module it installs, so it is destroyed first and the installed pointer does
  // not outlast its target.
  ScopedInstall moduleSeam{InstallScannerModule, &module};
  std::unique_ptr<SweepConnection> connection = MakeScannerConnection(*swept.scanner);
};

TEST_F(StatusWindowOnEngine, TripAndLostReferenceJoinInTheErrorCellAndReachTheIndicator) {
  TMain& m = Make();
  const std::unique_ptr<MainWindowServices> window = WindowServicesOf(m);
  TScanner& s = *swept.scanner;
  EXPECT_FALSE(window->HasHardwareWarnings());
  TScannerTestAccess::Status(s).SetPowerTripped({true, true});
  m.Controllers().Status().PowerTripChanged();
  TScannerTestAccess::Status(s).SetRefLocked(false);
  s.OnRefLockChanged();
  const TStatusBar& bar = m.Controllers().Status().Bar();
  EXPECT_TRUE(bar.Visible(StatusCell::Error));
  EXPECT_TRUE(bar.Warning(StatusCell::Error));
  // The trip came first, yet the reference text leads: the cell joins its texts in a fixed order,
  // not in order of arrival.
  EXPECT_EQ(bar.Text(StatusCell::Error), "Ref Not Locked; Power trip, overload port: 1,2");
  EXPECT_TRUE(window->HasHardwareWarnings());
  ASSERT_TRUE(s.OnRFOn);
  // Calls the handler that the window hung on the engine. Turning RF on clears the trip but not
  // the lost reference, so the cell stays visible with the remaining text.
  s.OnRFOn();
  EXPECT_EQ(bar.Text(StatusCell::Error), "Ref Not Locked");
  TScannerTestAccess::Status(s).SetRefLocked(true);
  m.Controllers().Status().ReferenceLockChanged();
  EXPECT_FALSE(bar.Visible(StatusCell::Error));
  EXPECT_FALSE(window->HasHardwareWarnings());
  // Not ready throughout: errors give 2, none 0; once ready 3 and 1.
  EXPECT_EQ(indicator.codes, (std::vector<int>{2, 2, 2, 0}));
  m.Controllers().Status().ShowReady();
  // Only port 2 is flagged now, and the text names that port alone. The window has been told it is
  // ready, so the same kind of error gives 3 instead of 2.
  TScannerTestAccess::Status(s).SetPowerTripped({false, true});
  m.Controllers().Status().PowerTripChanged();
  EXPECT_EQ(bar.Text(StatusCell::Error), "Power trip, overload port: 2");
  EXPECT_EQ(indicator.codes.back(), 3);
  EXPECT_EQ(splashClosed, 1);
}

TEST_F(StatusWindowOnEngine, CycleTimeAndSweepStateCellsChangeOnlyWithTheirTexts) {
  TMain& m = Make();
  display.SetCycleTimeEnable(true);
  TScanner& s = *swept.scanner;
  TScannerTestAccess::SetCycleTime(s, 0.0123);
  m.Controllers().Status().SystemTimeTimer();
  const TStatusBar& bar = m.Controllers().Status().Bar();
  EXPECT_TRUE(bar.Visible(StatusCell::CycleTime));
  EXPECT_EQ(bar.Text(StatusCell::CycleTime), "12.3 ms");
  EXPECT_EQ(bar.Text(StatusCell::ScannerStatus), "Hold");
  int changes = 0;
  m.Controllers().Status().Bar().OnChange = [&] { ++changes; };
  // 0.01231 s is 12.31 ms, which at one decimal is again "12.3 ms". The engine's value differs but
  // the cell's text does not, so no change may be reported.
  TScannerTestAccess::SetCycleTime(s, 0.01231);  // the same readout
  m.Controllers().Status().SystemTimeTimer();
  EXPECT_EQ(changes, 0);
  const int width = bar.CellWidth(StatusCell::CycleTime);
  TScannerTestAccess::SetCycleTime(s, 1.5);
  m.Controllers().Status().SystemTimeTimer();
  EXPECT_EQ(bar.Text(StatusCell::CycleTime), "1.50 s");
  EXPECT_EQ(bar.CellWidth(StatusCell::CycleTime), width);
  display.SetCycleTimeEnable(false);
  m.Controllers().Status().SystemTimeTimer();
  EXPECT_FALSE(bar.Visible(StatusCell::CycleTime));
}

class StatusOnEmulatedModule : public StatusWindowOnEngine {
protected:
  StatusOnEmulatedModule() : StatusWindowOnEngine(SweepBackend::EmulatedModule) {}
};

TEST_F(StatusOnEmulatedModule, TheReadyCellFollowsTheLinkAndTheIndicatorCodesReachTheModule) {
  // Started later, so that the recorder below is attached before the first ready text appears.
  TMain& m = Make(connection.get(), false);
  const TStatusBar& bar = m.Controllers().Status().Bar();
  std::vector<std::pair<std::string, bool>> ready;
  m.Controllers().Status().Bar().OnChange = [&] {
    const std::pair<std::string, bool> now{bar.Text(StatusCell::Ready), bar.Warning(StatusCell::Ready)};
    // OnChange also fires for other cells. Empty texts and repeats of the last pair are dropped,
    // which leaves just the transitions of the ready cell.
    if (!now.first.empty() && (ready.empty() || ready.back() != now)) ready.push_back(now);
  };
  EXPECT_EQ(m.DelayedStartup(), 0);  // its last step connects
  ASSERT_TRUE(swept.RunUntil([&] { return bar.Text(StatusCell::Ready) == "Ready"; }));
  EXPECT_EQ(ready, (std::vector<std::pair<std::string, bool>>{{"Not Ready", true}, {"Loading", false}, {"Ready", false}}));
  EXPECT_EQ(splashClosed, 1);
  EXPECT_EQ(bar.Text(StatusCell::SerialN).substr(0, 1), "N");
  // Every code the error cell asks for, in turn, reaches the module as request 21.
  TScanner& s = *swept.scanner;
  TScannerTestAccess::Status(s).SetPowerTripped({true, false});
  m.Controllers().Status().PowerTripChanged();  // 3
  m.Controllers().Status().PowerTripCleared();  // 1
  // The link's close report.
  s.OnClosed();
  EXPECT_EQ(ready.back(), (std::pair<std::string, bool>{"Not Ready", true}));
  EXPECT_EQ(bar.Text(StatusCell::SerialN), "");
  EXPECT_EQ(bar.Text(StatusCell::Temperature), "");
  TScannerTestAccess::Status(s).SetPowerTripped({true, true});
  m.Controllers().Status().PowerTripChanged();  // 2
  m.Controllers().Status().PowerTripCleared();  // 0
  std::vector<std::string> values;
  ASSERT_TRUE(swept.RunUntil([&] {
    // The predicate runs repeatedly and reads the whole log each time, so the list is emptied
    // first; otherwise lines found earlier would be counted again.
    values.clear();
    for (const std::string& line : swept.Logged("request 21 out value "))
      values.push_back(line.substr(std::string("request 21 out value ").size(), 1));
    return values.size() >= 5;
  })) << [&] { std::string all; for (auto& l : swept.LogLines()) all += l + "\n"; return all; }();
  // Ready (1), then the four asked for here (loading's 0 reaches the boot loader, which has no
  // indicator).
  EXPECT_EQ(values, (std::vector<std::string>{"1", "3", "1", "2", "0"}));
}

TEST_F(StatusWindowOnEngine, OnlyHardwareFamilyOneRunsTheTemperatureTimer) {
  // Has to precede Make, which copies the pointer into the window's modules.
  device = &swept.device;
  TMain& m = Make();
  m.Controllers().Status().ShowReady();
  EXPECT_FALSE(m.Controllers().Status().TemperatureTimerRunning()) << "the PXI module reports its temperature itself";
  // The same window is told it is ready a second time. The family is looked at on each ShowReady,
  // so the changed value now starts the timer, and Shutdown must stop it again.
  swept.device.HardwareFamily = kTemperatureRequestFamily;
  m.Controllers().Status().ShowReady();
  EXPECT_TRUE(m.Controllers().Status().TemperatureTimerRunning());
  m.Shutdown();
  EXPECT_FALSE(m.Controllers().Status().TemperatureTimerRunning());
}

// The scripted module of hardware family 1, which reports its temperature only when asked.
class StatusOnScriptedFamilyOne : public StatusWindowOnEngine {
protected:
  StatusOnScriptedFamilyOne() : StatusWindowOnEngine(SweepBackend::ScriptedModule, 2) {
    // The family's records are 32 bytes long.
    swept.scripted = std::make_shared<TScriptedModule>(TReply::kFamily1Size);
  }
  // Counts over the module's whole command list, so the result is a running total since the start
  // and not the number since the last call.
  int TemperatureRequests() const {
    int n = 0;
    for (const TCmdRequest& c : swept.scripted->Commands()) n += c.Code() == cmd::MeasuredValues;
    return n;
  }
};

TEST_F(StatusOnScriptedFamilyOne, ReadySendsTheTemperatureRequestAndEveryTenSecondTickSendsItAgain) {
  ASSERT_EQ(swept.device.HardwareFamily, kTemperatureRequestFamily);
  device = &swept.device;
  TMain& m = Make(connection.get(), false);
  EXPECT_EQ(m.DelayedStartup(), 0);
  ASSERT_TRUE(swept.RunUntil([&] { return m.Controllers().Status().Bar().Text(StatusCell::Ready) == "Ready"; }));
  // The ready text can show before the request has reached the module, so the test waits for the
  // request before checking that there is exactly one.
  ASSERT_TRUE(swept.RunUntil([&] { return TemperatureRequests() >= 1; }));
  EXPECT_EQ(TemperatureRequests(), 1) << "one request at Ready";
  EXPECT_TRUE(m.Controllers().Status().TemperatureTimerRunning());
  // Here tick is the total expected after the round. In the first round nine seconds leave the
  // count at 1 and the tenth makes it 2; the second round goes from 2 to 3 in the same way.
  for (int tick = 2; tick <= 3; ++tick) {
    loop.advanceClock(9s);
    loop.processEvents(0ms);
    // Lets the module finish its work before the count, so that a request sent too early would
    // show up in it.
    swept.scripted->WaitIdle();
    EXPECT_EQ(TemperatureRequests(), tick - 1) << "not before the tenth second";
    loop.advanceClock(1s);
    loop.processEvents(0ms);
    ASSERT_TRUE(swept.RunUntil([&] { return TemperatureRequests() >= tick; })) << tick;
    EXPECT_EQ(TemperatureRequests(), tick);
  }
  main->Shutdown();
  EXPECT_FALSE(m.Controllers().Status().TemperatureTimerRunning());
}

}  // namespace
}  // namespace orbel::test
