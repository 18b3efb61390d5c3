/*
 * Drives a main window through construction, delayed startup and shutdown, with recording doubles
 * standing in for its sweep link, remote servers and front end. The doubles and the front-end
 * callbacks append to one shared journal, so a test can check the order of steps across
 * collaborators; failed steps go to a separate list. Tests that need other hooks fill the module
 * struct themselves and leave the rest unset. Several tests also replace process-wide state, such
 * as the main loop, the calibration record or the display-update switch, and put it back around
 * the window's lifetime. The later tests check placement, locks, layouts and the timing and extent
 * of repaints.
 */
#include "app/main_window.h"
#include "app/print/print_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/main_window_services.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/cal_measure.h"
#include "display/channel_window.h"
#include "display/display_properties.h"
#include "display/display_update.h"
#include "display/marker_properties.h"
#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/plain_trace.h"
#include "platform/event_loop.h"
#include "platform/poll_event_loop.h"
#include "support/scoped_install.h"

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

// What the life cycle did, in order.
struct Journal {
  std::vector<std::string> events;
  // Compares whole strings, so counting "shown" does not pick up "form shown".
  int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

class RecordingSweep final : public SweepConnection {
public:
  explicit RecordingSweep(Journal& j) : j_(j) {}
  void Connect() override { j_.events.push_back("connect"); }
  void StopSweep() override { j_.events.push_back("stop"); }
  void SetStatusIndicator(int) override { j_.events.push_back("indicator"); }
  void Disconnect() override {
    j_.events.push_back("disconnect");
    // Runs after the journal entry and before the call returns, so a test can sample state at the
    // moment the link closes. An empty hook is skipped.
    if (onDisconnect) onDisconnect();
  }
  std::function<void()> onDisconnect;

private:
  Journal& j_;
};

class RecordingServers final : public RemoteServerControl {
public:
  explicit RecordingServers(Journal& j) : j_(j) {}
  // The servers' hook reads both servers each time it runs.
  RemoteServerState SocketServer() const override {
    // The journal is held by reference, so even this const method can append to it.
    j_.events.push_back("server settings");
    return {};
  }
  void SaveAndClose() override { j_.events.push_back("servers saved"); }

private:
  Journal& j_;
};

class MainWindowLifeCycle : public ::testing::Test {
protected:
  // The callbacks capture the fixture, so a window made here must be destroyed within the test
  // body, before the fixture's members go.
  std::unique_ptr<TMain> Make(bool hidden = false) {
    MainWindowModules m;
    m.display = &display;
    m.calKits = &kits;
    m.sweep = &sweep;
    m.servers = &servers;
    m.showWindow = [this] { journal.events.push_back("shown"); };
    m.setVisible = [this](bool visible) { journal.events.push_back(visible ? "form shown" : "form hidden"); };
    // Only records the request. A test that wants the window to shut down has to call Shutdown
    // itself.
    m.terminate = [this] { journal.events.push_back("shut-down"); };
    // Joins the step's name and the exception's text as "step: text", the form the failure tests
    // compare against.
    m.reportFailure = [this](const std::string& step, const std::string& what) {
      failures.push_back(step + ": " + what);
    };
    return std::make_unique<TMain>(std::move(m), hidden);
  }
  fs::path SystemFile(const char* name) { return fs::path(GetDataFolder(DataFolder::System, false)) / name; }

  // Declared ahead of the doubles because members are constructed in declaration order and both
  // doubles bind a reference to the journal. The markers precede the display properties for the
  // same reason.
  Journal journal;
  std::vector<std::string> failures;
  RecordingSweep sweep{journal};
  RecordingServers servers{journal};
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  TCalKitsDM kits;
};

TEST_F(MainWindowLifeCycle, StartsShowsConnectsAndShutsDownOnceOverCloseAndDestruction) {
  auto main = Make();
  // The guard holds from construction until the delayed startup has run, and is down afterwards.
  EXPECT_TRUE(main->StartupGuard());
  // The result is the number of startup steps that failed, so 0 means a clean start; two throwing
  // steps give 2.
  EXPECT_EQ(main->DelayedStartup(), 0);
  EXPECT_FALSE(main->StartupGuard());
  // The order matters as much as the content: the server settings are read before the window
  // appears, and the sweep connects only once it is shown.
  EXPECT_EQ(journal.events, (std::vector<std::string>{"server settings", "shown", "connect"}));
  // The channels are reachable through the checked accessors with layout 0.
  EXPECT_EQ(main->Analyzer().ChannelLayout(), 0);
  EXPECT_EQ(main->Analyzer().ViewCount(), 1);
  EXPECT_EQ(main->Analyzer().ActiveView(), 0);
  EXPECT_EQ(&GetChannel(0), main->Analyzer().Views()[0]);
  // Layout 0 has a single window, so index 1 is already out of range for the checked accessor and
  // raises EAbort.
  EXPECT_THROW(GetChannel(1), EAbort);

  // Drops the startup entries so that the comparison below sees the shutdown alone.
  journal.events.clear();
  main->Controllers().Print().SetDateStamp(false);  // a key that is not at its default
  main->Shutdown();  // the close query
  main.reset();      // then the destruction
  // Each entry appears once although both Shutdown and the destructor have run. The sweep is
  // stopped first and its link closed last, with the servers saved in between.
  EXPECT_EQ(journal.events, (std::vector<std::string>{"stop", "servers saved", "indicator", "disconnect"}));
  EXPECT_TRUE(failures.empty());
  EXPECT_TRUE(TFastIni(SystemFile("Interface.dat")).SectionExists("Print Setup"));
}

// The rows that SYSTem:SHOW, HIDE and TERMinate and the automation methods call, as the
// window's services reach them: the form's visibility through the front end at once, the
// normal shut-down posted on the loop, so that the caller's reply leaves before it runs.
TEST_F(MainWindowLifeCycle, TheWindowRowsShowHideAndPostTheShutDown) {
  platform::PollEventLoop loop;
  // Installed before the window is made, because the terminate request below is posted on this
  // loop.
  platform::installMainLoop(&loop);
  auto main = Make();
  main->DelayedStartup();
  journal.events.clear();
  const std::unique_ptr<MainWindowServices> window = WindowServicesOf(*main);
  window->SetMainWindowVisible(false);
  window->SetMainWindowVisible(true);
  window->Terminate();
  // Both visibility changes have already happened, while the shut-down is still waiting on the
  // loop although Terminate has returned.
  EXPECT_EQ(journal.events, (std::vector<std::string>{"form hidden", "form shown"}));
  // A zero wait is enough to run what is already posted.
  loop.processEvents(std::chrono::milliseconds(0));
  EXPECT_EQ(journal.events, (std::vector<std::string>{"form hidden", "form shown", "shut-down"}));
  main->Shutdown();
  main.reset();
  // The window goes first, then the loop is uninstalled; the loop is a local object, and an
  // installed pointer to it would dangle after the test.
  platform::installMainLoop(nullptr);
}

TEST_F(MainWindowLifeCycle, ShutdownEndsARunningCalibrationSweepAndFreesTheRecord) {
  CalMeasureState cal;
  // Declared before the window, so on leaving the test the window is destroyed while the record is
  // still installed.
  ScopedInstall calSeam{InstallCalMeasureState, &cal};
  auto main = Make();
  main->DelayedStartup();
  cal.Channel = main->Analyzer().Views()[0];
  cal.State = 1;  // a standard's sweep requested and not yet done
  bool endedWhileRunning = false;
  // Sampled inside the disconnect because the evidence does not last: here the state is 0 with
  // Failed set, but by the time Shutdown returns the record has been reset and Failed is false
  // again.
  sweep.onDisconnect = [&] { endedWhileRunning = cal.State == 0 && cal.Failed; };
  main->Shutdown();
  // The message is evaluated only when the assertion fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_TRUE(endedWhileRunning) << "ended as failed before the link closed";
  EXPECT_EQ(cal.State, 0);
  EXPECT_EQ(cal.Channel, nullptr) << "its channel went with the windows";
  EXPECT_FALSE(cal.Failed) << "the record is freed: nothing of the ended sweep stays";
}

// Calibration data that count the clears of their measured standards.
class CountingCalParts final : public PlainChannelParts {
public:
  // Saving and loading do nothing; only the clears matter here.
  struct Data final : ChannelCalData {
    // Keeps a reference to the factory's counter, so the data of different channels add up in one
    // number and must not outlive the factory.
    explicit Data(int& clears) : clears_(clears) {}
    void ClearMeasurements() override { ++clears_; }
    void Save(TFastIni&, const std::string&) const override {}
    void Load(const TFastIni&, const std::string&) override {}
    int& clears_;
  };
  std::unique_ptr<ChannelCalData> CreateCalData(TChannel&) const override { return std::make_unique<Data>(clears); }
  // Mutable because CreateCalData is const yet hands out a writable reference to it.
  mutable int clears = 0;
};

TEST_F(MainWindowLifeCycle, ThePresetEndsTheStandardsMeasurementAndClearsEveryChannelsStandards) {
  CountingCalParts parts;
  // Has to be in place before Make, so that the window's channels get their calibration data from
  // the counting factory.
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  CalMeasureState cal;
  ScopedInstall calSeam{InstallCalMeasureState, &cal};
  auto main = Make();
  main->DelayedStartup();
  cal.Channel = main->Analyzer().Views()[0];
  cal.State = 1;
  // Startup may have cleared standards already, so counting begins here.
  parts.clears = 0;
  // Reached as the remote commands reach it: the session's analyzer.
  main->Analyzer().Preset();
  EXPECT_EQ(main->Analyzer().PresetCount(), 1);
  EXPECT_EQ(cal.State, 0);
  // Unlike a shutdown, which resets the record, a preset leaves the failed flag standing.
  EXPECT_TRUE(cal.Failed) << "the running measurement ended as failed";
  // Each channel's standards are cleared (the defaults' load that follows may clear them again).
  EXPECT_GE(parts.clears, kChannelWindowCount);
  main->Shutdown();
}

// The window's frame as the front end keeps it: client size plus a border of 10 x 30, its centre
// its middle pixel, placed by going half the frame back from the centre.
struct FakeFrame {
  int left = 0, top = 0, width = 0, height = 0;
  static constexpr int kFrameWidth = 10, kFrameHeight = 30;
};

TEST_F(MainWindowLifeCycle, RemoteBoundsRoundTripThroughThePlacementAndKeepOnTheDesktop) {
  FakeFrame frame;
  MainWindowModules m;
  m.display = &display;
  m.markers = &markers;
  m.placement = [&] {
    // Reading and applying round differently for even sizes. With left -1920 and width 800 the
    // centre reads -1920 + 799 / 2 = -1521, but applying -1521 gives -1521 - 400 = -1921, one
    // pixel off. An odd width of 801 gives 400 both ways. The code under test has to absorb that
    // difference for the round trip to hold.
    return MainWindowPlacement{0, frame.width - FakeFrame::kFrameWidth, frame.height - FakeFrame::kFrameHeight,
                               frame.left + (frame.width - 1) / 2, frame.top + (frame.height - 1) / 2};
  };
  m.applyPlacement = [&](const MainWindowPlacement& p) {
    frame.width = p.width + FakeFrame::kFrameWidth;
    frame.height = p.height + FakeFrame::kFrameHeight;
    frame.left = p.centreX - frame.width / 2;
    frame.top = p.centreY - frame.height / 2;
  };
  m.screen = [] {
    MainWindowScreen s;
    // Left, top, right and bottom. The negative left edge makes negative window positions
    // legitimate.
    s.desktop = {-1920, 0, 1920, 1200};
    s.frameWidth = FakeFrame::kFrameWidth;
    s.frameHeight = FakeFrame::kFrameHeight;
    return s;
  };
  // Built hidden and never started: the bounds and print services have to work without the delayed
  // startup.
  TMain main(std::move(m), true);
  const std::unique_ptr<MainWindowServices> window = WindowServicesOf(main);
  // Each pair is the wanted and the kept bounds. The first two mix odd and even sizes on each axis
  // to catch the rounding of the centre. The third is raised to the smallest size, 320 x 240, and
  // pulled to the desktop's top left corner. The fourth keeps its size and moves back inside: 1920
  // - 400 = 1520 and 1200 - 300 = 900.
  const std::pair<WindowBounds, WindowBounds> cases[] = {
      {{100, 50, 801, 600}, {100, 50, 801, 600}},
      {{-1920, 0, 800, 601}, {-1920, 0, 800, 601}},
      {{-5000, -5, 0, -3}, {-1920, 0, 320, 240}},
      {{1800, 1100, 400, 300}, {1520, 900, 400, 300}},
  };
  for (const auto& [wanted, kept] : cases) {
    PlaceMainWindow(*window, wanted);
    EXPECT_EQ((WindowBounds{frame.left, frame.top, frame.width, frame.height}), kept);
    // The reported bounds are checked as well as the frame itself, since setting and reading go
    // through different conversions.
    EXPECT_EQ(window->GetMainWindowBounds(), kept);
  }
  // The print options' texts on the window's switches; other texts change nothing.
  window->SetPrintImageText("NORMal");
  EXPECT_FALSE(main.Controllers().Print().Inverted());
  window->SetPrintImageText("bogus");
  // Texts are read back in upper-case short form: "NORMal" returns as NORM and "gray" as GRAY.
  EXPECT_EQ(window->GetPrintImageText(), "NORM");
  window->SetPrintColorText("gray");
  window->SetPrintColorText("RED");
  EXPECT_EQ(window->GetPrintColorText(), "GRAY");
  // Compares addresses: the services hand out the very objects given in the modules, not copies.
  EXPECT_EQ(&DisplayPropertiesOf(*window), &display);
  EXPECT_EQ(&MarkerPropertiesOf(*window), &markers);
}

TEST_F(MainWindowLifeCycle, RemoteStatesSetTheLockAndTheProgressCellCountsItsUsers) {
  auto main = Make();
  main->DelayedStartup();
  struct Step {
    int state;
    int lock;
    bool leftPart;
  };
  // States 1 and 2 become the lock of the same number and disable the left part; 0 releases both.
  // The unknown states 3 and -1 leave the window unlocked.
  const Step steps[] = {{1, 1, false}, {2, 2, false}, {0, 0, true}, {3, 0, true}, {-1, 0, true}};
  for (const Step& s : steps) {
    main->Controllers().Locks().SetRemoteState(s.state);
    EXPECT_EQ(main->Controllers().Locks().LockState(), s.lock) << s.state;
    EXPECT_EQ(main->Controllers().Locks().LeftPartEnabled(), s.leftPart) << s.state;
  }
  // The calibration progress cell shows while any user is left.
  main->Controllers().Calibration().ShowCalProgress();
  main->Controllers().Calibration().ShowCalProgress();
  main->Controllers().Calibration().HideCalProgress();
  EXPECT_TRUE(main->Controllers().Calibration().CalProgressShown());
  main->Controllers().Calibration().HideCalProgress();
  // One hide more than there were shows. The count stops at zero rather than going to -1, so the
  // single show that follows is enough to bring the cell back.
  main->Controllers().Calibration().HideCalProgress();
  EXPECT_FALSE(main->Controllers().Calibration().CalProgressShown());
  main->Controllers().Calibration().ShowCalProgress();
  EXPECT_TRUE(main->Controllers().Calibration().CalProgressShown()) << "a surplus hide does not hide the next user's cell";
}

TEST_F(MainWindowLifeCycle, AFailingSaveIsReportedAndTheOtherStepsStillRun) {
  auto main = Make();
  main->DelayedStartup();
  // The kit library cannot be saved where a folder has its file's name.
  const fs::path blocker = fs::path(GetDataFolder(DataFolder::CalKit, true)) / "CalKits.dat";
  // The inner folder makes the blocker non-empty, so a plain remove of that name cannot clear it
  // out of the way either.
  fs::create_directories(blocker / "x");
  main->Controllers().Print().SetDateStamp(false);  // a key that is not at its default
  main->Shutdown();
  // Removed before the first assertion that can leave the test, so that a failure does not leave
  // the folder behind for later tests.
  fs::remove_all(blocker);
  ASSERT_EQ(failures.size(), 1u);
  // A prefix test: only the step's name is fixed, as the rest of the text comes from the failure
  // itself.
  EXPECT_EQ(failures[0].rfind("save kit library: ", 0), 0u) << failures[0];
  EXPECT_EQ(journal.Count("servers saved"), 1);
  EXPECT_EQ(journal.Count("disconnect"), 1);
  EXPECT_TRUE(TFastIni(SystemFile("Interface.dat")).SectionExists("Print Setup"));
}

TEST_F(MainWindowLifeCycle, AThrowingStartupStepStillShowsTheWindowAndConnects) {
  auto main = Make();
  // The startup steps are replaceable functions, swapped here after construction and before
  // DelayedStartup runs them. One throws EAbort and the other a standard exception, and both must
  // be caught and reported.
  main->Controllers().Startup().LoadMainWindowPlacement = [] { throw EAbort("placement unreadable"); };
  main->Controllers().Startup().RecallAutorecallState = [] { throw std::runtime_error("state damaged"); };
  EXPECT_EQ(main->DelayedStartup(), 2);
  EXPECT_EQ(failures, (std::vector<std::string>{"window placement: placement unreadable",
                                                "autorecall state: state damaged"}));
  EXPECT_EQ(journal.Count("shown"), 1);
  EXPECT_EQ(journal.Count("connect"), 1);
}

TEST_F(MainWindowLifeCycle, AShutdownDuringTheStartupStopsItAndAHiddenWindowIsNeverShown) {
  {
    auto main = Make();
    // Shuts the window down from inside one of its own startup steps, so DelayedStartup must
    // notice on return and skip the rest.
    main->Controllers().Startup().LoadPrintAndAutorecall = [&] { main->Shutdown(); };
    // Being stopped is not a failure, so the count stays 0.
    EXPECT_EQ(main->DelayedStartup(), 0);
    EXPECT_EQ(journal.Count("connect"), 0);
    EXPECT_EQ(journal.Count("shown"), 0);
    // The shutdown closes the link even though the startup never got as far as connecting it.
    EXPECT_EQ(journal.Count("disconnect"), 1);
    EXPECT_EQ(main->DelayedStartup(), 0);  // never again
    EXPECT_EQ(journal.Count("connect"), 0);
  }
  journal.events.clear();
  auto hidden = Make(true);
  hidden->DelayedStartup();
  EXPECT_EQ(journal.Count("shown"), 0);
  // Hiding affects only the display: the sweep is connected as usual.
  EXPECT_EQ(journal.Count("connect"), 1);
  EXPECT_FALSE(hidden->WindowShown());
}

TEST_F(MainWindowLifeCycle, LayoutAndActiveViewAreClampedIntoRange) {
  auto main = Make();
  main->DelayedStartup();
  // A layout's number is not its window count: here layout 1 gives two windows, 7 gives four and
  // 15, the highest, gives sixteen.
  main->Controllers().Arrangement().SetChannelLayout(7);
  main->Controllers().Arrangement().SetActiveView(3);
  EXPECT_EQ(main->Analyzer().ViewCount(), 4);
  EXPECT_EQ(main->Analyzer().ActiveView(), 3);
  main->Controllers().ChannelWindows().ChangeChannelLayout(1);  // two windows: the active one moves into range
  EXPECT_EQ(main->Analyzer().ViewCount(), 2);
  // Window 3 no longer exists among two, so the active index drops to the last one, 1.
  EXPECT_EQ(main->Analyzer().ActiveView(), 1);
  main->Controllers().Arrangement().SetChannelLayout(99);
  EXPECT_EQ(main->Analyzer().ChannelLayout(), 15);
  EXPECT_EQ(main->Analyzer().ViewCount(), 16);
  main->Controllers().Arrangement().SetActiveView(-5);
  EXPECT_EQ(main->Analyzer().ActiveView(), 0);
  main->Controllers().Arrangement().SetChannelMaximize(true);
  EXPECT_TRUE(main->Controllers().Arrangement().GetChannelMaximize());
  main->Controllers().ChannelWindows().ChangeChannelLayout(15);  // the same layout while maximised clears the maximisation
  EXPECT_FALSE(main->Controllers().Arrangement().GetChannelMaximize());
}

TEST_F(MainWindowLifeCycle, WindowsTakeTheirLayoutCellsAndTheActiveOneIsFramedAndCanFillTheArea) {
  auto main = Make();
  main->DelayedStartup();
  main->Controllers().Arrangement().SetGraphArea({0, 0, 800, 600});
  main->Controllers().Arrangement().SetChannelLayout(7);
  main->Controllers().Arrangement().SetActiveView(2);
  // Two rows of two, numbered left to right and then down. Right and bottom are exclusive, so
  // neighbouring cells share the coordinate 400 or 300.
  const TRect cells[] = {{0, 0, 400, 300}, {400, 0, 800, 300}, {0, 300, 400, 600}, {400, 300, 800, 600}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(main->Controllers().Arrangement().ViewBounds(i), cells[i]) << i;
    EXPECT_TRUE(main->Controllers().ChannelWindows().View(i).Enabled());
    EXPECT_EQ(main->Controllers().ChannelWindows().View(i).Highlighted(), i == 2) << i;
  }
  // The window object exists beyond the four on show, but it is disabled.
  EXPECT_FALSE(main->Controllers().ChannelWindows().View(4).Enabled());
  EXPECT_EQ(GetView(2), &main->Controllers().ChannelWindows().View(2));

  main->Controllers().Arrangement().SetActiveView(1);  // activating another window moves the frame
  EXPECT_TRUE(main->Controllers().ChannelWindows().View(1).Highlighted());
  EXPECT_FALSE(main->Controllers().ChannelWindows().View(2).Highlighted());
  main->Controllers().Arrangement().SetChannelMaximize(true);
  EXPECT_EQ(main->Controllers().Arrangement().ViewBounds(1), (TRect{0, 0, 800, 600}));
  // While one window is maximised, the others report empty bounds; that is how callers tell that
  // they are hidden.
  EXPECT_TRUE(main->Controllers().Arrangement().ViewBounds(0).Empty());
}

// A started main window on a graph area of 800 x 600 whose repaint requests are recorded.
std::unique_ptr<TMain> RecordingRepaints(std::vector<TRect>& repainted) {
  MainWindowModules m;
  // Captures the caller's vector by reference, so callers declare it before the window and it
  // outlives every repaint request.
  m.repaintWindow = [&repainted](const TRect& r) { repainted.push_back(r); };
  auto main = std::make_unique<TMain>(std::move(m), true);
  main->DelayedStartup();
  main->Controllers().Arrangement().SetGraphArea({0, 0, 800, 600});
  return main;
}

// The view clock on the loop: a window's repaint shows on the third tick after its request, and
// one held while display updating is off shows three ticks after updating is back, though the
// switch itself tells the clock nothing.
TEST_F(MainWindowLifeCycle, TheViewClockShowsARepaintOnItsThirdTickAlsoOnceDisplayUpdatingIsBack) {
  using std::chrono::milliseconds;
  // Time on a manual clock moves only as far as processEvents advances it, which makes the exact
  // millisecond comparisons below possible.
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  platform::installMainLoop(&loop);
  std::vector<platform::TimePoint> repaints;
  {
    MainWindowModules m;
    m.repaintWindow = [&](const TRect&) { repaints.push_back(loop.now()); };
    TMain main(std::move(m), true);
    const auto start = loop.now();
    main.DelayedStartup();
    main.Controllers().Arrangement().SetGraphArea({0, 0, 800, 600});
    // The clock ticks every 15 ms, so 210 ms ends exactly on a tick and lets the startup's own
    // repaints pass before they are cleared.
    loop.processEvents(milliseconds(210));  // on the clock's fourteenth tick
    repaints.clear();

    const auto asked = loop.now();
    main.Controllers().ChannelWindows().View(0).RequestRepaint();
    // Asked on a tick, the request sees further ticks at 15, 30 and 45 ms, so 44 ms is one short
    // of the third.
    loop.processEvents(milliseconds(44));
    EXPECT_TRUE(repaints.empty());
    loop.processEvents(milliseconds(1));
    ASSERT_FALSE(repaints.empty());
    EXPECT_EQ(repaints.front() - asked, milliseconds(45));

    repaints.clear();
    SetDisplayUpdate(false);
    main.Controllers().ChannelWindows().View(0).RequestRepaint();
    loop.processEvents(milliseconds(300));
    EXPECT_TRUE(repaints.empty());
    SetDisplayUpdate(true);
    const auto on = loop.now();
    // Confirms that updating comes back exactly on a tick: 210 + 45 + 300 = 555 ms, or 37 ticks.
    // Otherwise the 45 ms expected below would not hold.
    ASSERT_EQ((on - start) % milliseconds(15), milliseconds(0));
    loop.processEvents(milliseconds(150));
    ASSERT_FALSE(repaints.empty());
    EXPECT_EQ(repaints.front() - on, milliseconds(45));
    // The wait covers ten ticks, yet the first and last repaint carry the same time, so the held
    // request is served once and not again.
    EXPECT_EQ(repaints.back(), repaints.front()) << "one refresh";
    main.Shutdown();
  }
  platform::installMainLoop(nullptr);
}

// DISPlay:HIDE and SHOW through the window's services: the whole client area is painted again
// once per change, and a second hide or show changes nothing.
TEST_F(MainWindowLifeCycle, HidingTheDisplayRepaintsTheWholeWindowOncePerChange) {
  std::vector<TRect> repainted;
  auto main = RecordingRepaints(repainted);
  // Taller than the 600 of the graph area, so the rectangle checked below can only be the whole
  // client area.
  main->Controllers().Panels().SetClientSize(800, 640);
  const std::unique_ptr<MainWindowServices> window = WindowServicesOf(*main);
  repainted.clear();
  EXPECT_FALSE(main->Controllers().Panels().DisplayHidden());
  window->HideDisplay();
  window->HideDisplay();
  EXPECT_TRUE(main->Controllers().Panels().DisplayHidden());
  EXPECT_EQ(repainted, (std::vector<TRect>{{0, 0, 800, 640}}));
  window->ShowDisplay();
  window->ShowDisplay();
  EXPECT_FALSE(main->Controllers().Panels().DisplayHidden());
  EXPECT_EQ(repainted.size(), 2u);
  main->Shutdown();
}

TEST_F(MainWindowLifeCycle, ARepaintCoversItsOwnWindowAndAMoveTheWholeArea) {
  std::vector<TRect> repainted;
  auto owner = RecordingRepaints(repainted);
  TMain& main = *owner;
  main.Controllers().Arrangement().SetChannelLayout(15);
  ASSERT_FALSE(repainted.empty());
  EXPECT_EQ(repainted.back(), (TRect{0, 0, 800, 600})) << "the windows moved";
  // Five ticks are more than the three a repaint takes, so nothing from the layout change is left
  // pending. The clock is stepped by hand here.
  for (int tick = 0; tick < 5; ++tick) main.Controllers().ViewClock().Tick();  // the highlight's repaint
  repainted.clear();

  for (int tick = 0; tick < 10; ++tick) main.Controllers().ViewClock().Tick();
  EXPECT_TRUE(repainted.empty()) << "nothing changed, nothing is painted";
  main.Controllers().ChannelWindows().View(9).RequestRepaint();
  for (int tick = 0; tick < 3; ++tick) main.Controllers().ViewClock().Tick();
  // The diagrams and the gauge of window 9, inside its bounds; its frames stay as they are.
  const TRect b = main.Controllers().Arrangement().ViewBounds(9);
  // A window's rectangles are relative to its own corner, so they are moved by its bounds to
  // compare with the repaint requests. The order counts too: diagrams first, then the gauge.
  const std::vector<TRect> parts{main.Controllers().ChannelWindows().View(9).PaintAreaRect().Offset(b.left, b.top),
                                 main.Controllers().ChannelWindows().View(9).SweepPanelRect().Offset(b.left, b.top)};
  EXPECT_EQ(repainted, parts);
  for (const TRect& r : repainted) {
    EXPECT_TRUE(r.left > b.left && r.top > b.top && r.right < b.right && r.bottom < b.bottom);
    EXPECT_LT(r.Width(), 800);
  }
  main.Shutdown();
}

TEST_F(MainWindowLifeCycle, EveryPlacementLaysEachShownWindowOutAtItsBoundsSize) {
  MainWindowModules m;
  TMain main(std::move(m), true);
  main.DelayedStartup();
  struct Case {
    int layout;
    bool maximize;
    TRect area;
  };
  // One window runs through the rows in turn, so each starts from the state the last one left. The
  // 1001 x 703 area does not divide evenly, and the fifth row resizes the area while a window is
  // still maximised.
  const Case cases[] = {
      {7, false, {0, 0, 800, 600}}, {15, false, {0, 0, 800, 600}}, {4, false, {0, 0, 1001, 703}},
      {7, true, {0, 0, 800, 600}},  {7, true, {0, 0, 640, 480}},   {0, false, {0, 0, 640, 480}},
  };
  for (const Case& c : cases) {
    main.Controllers().Arrangement().SetGraphArea(c.area);
    main.Controllers().Arrangement().SetChannelLayout(c.layout);
    main.Controllers().Arrangement().SetChannelMaximize(c.maximize);
    for (int i = 0; i < main.Analyzer().ViewCount(); ++i) {
      const TRect b = main.Controllers().Arrangement().ViewBounds(i);
      if (b.Empty()) continue;  // hidden behind the maximised one
      EXPECT_EQ(main.Controllers().ChannelWindows().View(i).WindowWidth(), b.Width()) << "layout " << c.layout << " window " << i;
      EXPECT_EQ(main.Controllers().ChannelWindows().View(i).WindowHeight(), b.Height()) << "layout " << c.layout << " window " << i;
      EXPECT_EQ(main.Controllers().ChannelWindows().View(i).FooterRect().bottom, b.Height() - 4) << "inside the two frames";
    }
  }
}

TEST_F(MainWindowLifeCycle, AFooterRebuildRepaintsOnlyThatWindowsFooterAlsoWithScreenUpdatingOff) {
  std::vector<TRect> repainted;
  auto owner = RecordingRepaints(repainted);
  TMain& main = *owner;
  main.Controllers().Arrangement().SetChannelLayout(7);
  for (int tick = 0; tick < 5; ++tick) main.Controllers().ViewClock().Tick();
  repainted.clear();

  // Holds back the diagrams but not the footer, which separates the two repaints that the channel
  // change asks for.
  SetDisplayUpdate(false);
  main.Controllers().ChannelWindows().View(3).ChannelChanged();  // a footer rebuild and a diagram repaint pending
  for (int tick = 0; tick < 10; ++tick) main.Controllers().ViewClock().Tick();
  // Switched back on before the assertion, which leaves the test when it fails and would otherwise
  // leave updating off for the tests that follow.
  SetDisplayUpdate(true);
  ASSERT_EQ(repainted.size(), 1u) << "the footer only; the diagrams wait";
  // Window 3 of layout 7 has its corner at 400, 300 in the 800 x 600 area.
  const TRect footer = main.Controllers().ChannelWindows().View(3).FooterRect().Offset(400, 300);
  EXPECT_EQ(repainted[0], footer);
  // The cell is 400 x 300. The footer ends 4 pixels above its lower edge, 300 + 296 = 596, and
  // loses 4 pixels on each side, 400 - 8 = 392.
  EXPECT_EQ(footer.bottom, 596);
  EXPECT_EQ(footer.Width(), 392);

  main.Controllers().Arrangement().SetActiveView(3);
  main.Controllers().Arrangement().SetChannelMaximize(true);  // window 0 is hidden now: its footer asks for nothing
  repainted.clear();
  main.Controllers().ChannelWindows().View(0).UpdateFooter();
  EXPECT_TRUE(repainted.empty());
  main.Shutdown();
}

}  // namespace
}  // namespace orbel::test
