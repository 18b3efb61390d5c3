// The analyzer program in simulation, offscreen, as a child: time to its first SCPI answer and
// to its first finished sweep, its shut-down time after SIGTERM, and its main thread's load,
// held and sweeping, with where that time goes (records' filing, the traces' chain, painting,
// timers, the rest: the loop itself, sockets, posted calls) read from the program's ledger.
// Each run starts on a fresh data root and lock folder; figures are medians of the runs, each
// target printed with the load and met or not met. On an X server of its own (Xvfb, no window
// manager) the latencies a user sees: from the window's mapping until the first trace spans the
// diagram (under 3 s), from a remote change's *OPC? answer until the window's pixels change
// (under 1 s, the median of five changes); then, all sixteen windows of layout 15 sweeping, its
// load and the flushes that reach the screen. The same sixteen windows are measured in-process:
// the main window on the offscreen platform and the Qt loop, with its view clock, held and with
// every window asking for a repaint as often as a sweep does. Exits 1 when a figure could not be
// measured for an error (the program did not answer, or ended badly); "--smoke" runs the
// program once, with windows of half a second and one change, only to show that every step works.
#include <poll.h>
#include <time.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>


#include "app/main_window.h"
#include "app/qt/graph_area_painting.h"
#include "app/qt/main_window_form.h"
#include "bench/default_repetitions.h"
#include "bench/program_child.h"
#include "bench/target_report.h"
#include "controls/qt/qt_text_width.h"
#include "display/channel_window.h"
#include "platform/main_thread_ledger.h"
#include "platform/qt/qt_event_loop.h"

#if ORBEL_BENCH_LIVE_DISPLAY
#include "gui_live/analyzer_screen.h"
#include "gui_live/live_process.h"
#include "gui_live/x_session.h"
#include "support/scoped_env.h"
// Last: Xlib's macros (None, Bool, Status) would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// How long each measurement lasts: ten-second windows and three runs of the program, or in the
// smoke run one run with windows of half a second.
struct Durations {
  int runs = 3;
  int windowMs = 10000;  // each load or count window
  int settleMs = 2000;   // the live layout's settling
  int changes = 5;       // remote changes timed to the screen on the live display
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// "10 s", the window's length as the summary says it.
std::string WindowText(const Durations& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%g s", d.windowMs / 1000.0);
  return text;
}

using orbel::platform::kMainThreadWorkKinds;
using orbel::platform::MainThreadLedger;
using orbel::platform::MainThreadLedgerTotals;

// Shares of a core by kind of work, in the ledger's order, then the rest of the thread's time.
struct WorkShares {
  std::array<double, kMainThreadWorkKinds + 1> percent{};
  bool measured = false;
};

// The CPU time of a thread in nanoseconds, exact (the scheduler's own sum), -1 unreadable.
double ThreadRunNanoseconds(pid_t pid, pid_t tid) {
  std::istringstream in(orbel::bench::ProcText(pid, "task/" + std::to_string(tid) + "/schedstat"));
  double ns = -1;
  in >> ns;
  return in ? ns : -1;
}

// A window of the main thread's time: the ledger's totals and the thread's own at both ends.
class WorkWindow {
public:
  WorkWindow(std::string ledger, pid_t pid)
      : ledger_(std::move(ledger)), pid_(pid), startOk_(MainThreadLedger::read(ledger_, start_)),
        startRun_(ThreadRunNanoseconds(pid_, pid_)) {}

  WorkShares Close(double seconds) const {
    WorkShares r;
    MainThreadLedgerTotals end;
    const bool endOk = MainThreadLedger::read(ledger_, end);
    const double endRun = ThreadRunNanoseconds(pid_, pid_);
    if (!startOk_ || !endOk || startRun_ < 0 || endRun < 0 || seconds <= 0) return r;
    double charged = 0;
    for (std::size_t k = 0; k < kMainThreadWorkKinds; ++k) {
      const double ns = static_cast<double>(end.nanoseconds[k] - start_.nanoseconds[k]);
      charged += ns;
      r.percent[k] = 100.0 * ns * 1e-9 / seconds;
    }
    r.percent[kMainThreadWorkKinds] = std::max(0.0, 100.0 * (endRun - startRun_ - charged) * 1e-9 / seconds);
    r.measured = true;
    return r;
  }

private:
  std::string ledger_;
  pid_t pid_;
  MainThreadLedgerTotals start_;
  bool startOk_;
  double startRun_;
};

void PrintShares(const char* what, const std::vector<WorkShares>& runs) {
  static const char* const kNames[] = {"records' filing", "traces' chain", "painting", "timers", "rest (loop, sockets, posts)"};
  std::printf("  %s, medians in %% of a core:", what);
  for (std::size_t k = 0; k < std::size(kNames); ++k) {
    std::vector<double> v;
    for (const WorkShares& r : runs)
      if (r.measured) v.push_back(r.percent[k]);
    if (v.empty()) {
      std::printf(" not measured\n");
      return;
    }
    std::printf("%s %s %.3f", k ? "," : "", kNames[k], Median(v));
  }
  std::printf("\n");
}

struct RunFigures {
  double firstAnswer = 0, firstSweep = 0, shutdown = 0, heldLoad = -1, sweepingLoad = -1;
  WorkShares held, sweeping;
  std::string failure;  // empty when the run measured everything
};

// The main thread's load over a window of windowMs, in per cent of a core, and its shares by work.
double MainThreadLoad(pid_t pid, const std::string& ledger, WorkShares& shares, int windowMs) {
  const long ticks0 = orbel::bench::MainThreadTicks(pid);
  const auto i0 = Clock::now();
  WorkWindow window(ledger, pid);
  ::poll(nullptr, 0, windowMs);
  const long ticks = orbel::bench::MainThreadTicks(pid) - ticks0;
  const double seconds = Seconds(Clock::now() - i0);
  shares = window.Close(seconds);
  return 100.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
}

// A file of its own for a ledger, removed with the object.
class LedgerFile {
public:
  LedgerFile() {
    char pattern[] = "/tmp/orbel-bench-ledger-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0) {
      ::close(fd);
      path_ = pattern;
    }
  }
  ~LedgerFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  LedgerFile(const LedgerFile&) = delete;
  LedgerFile& operator=(const LedgerFile&) = delete;
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

// True when the error queue holds nothing but "Init ignored" (-213, an INIT while initiated);
// empties it.
bool NoErrorsButInitIgnored(orbel::test::LineClient& line) {
  bool clean = true;
  for (int i = 0; i < 20; ++i) {
    const std::string error = line.Query("SYST:ERR?").value_or("");
    if (error.rfind("0,", 0) == 0) return clean;
    clean = clean && error.rfind("-213,", 0) == 0;
  }
  return false;
}

// The triggered single sweep that leaves the program held on the bus trigger. Commands that
// arrive while the program is still starting are undone by its start-up (its preset state
// comes last) and their sweep is none, so the sequence is sent again until the trigger source
// stays and no command failed; then one more sweep is the first that the started engine ran.
// Empty when it worked, else what failed.
std::string HeldAfterOneSweep(orbel::test::LineClient& line) {
  const std::string sweep = "TRIG:SOUR BUS;:INIT;:TRIG:WAIT WTRG;:TRIG:SING;*OPC?";
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (line.Query(sweep, 500000) != "1") return orbel::bench::AnswerFailure(line, "the triggered sweep");
    const bool stayed = line.Query("TRIG:SOUR?") == "BUS";
    if (NoErrorsButInitIgnored(line) && stayed) {
      if (attempt == 0 || line.Query(sweep, 500000) == "1") return {};
      return orbel::bench::AnswerFailure(line, "the triggered sweep");
    }
    if (line.TimedOut()) return orbel::bench::AnswerFailure(line, "TRIG:SOUR? or SYST:ERR?");
    ::poll(nullptr, 0, 100);
  }
  return "no finished sweep held on the bus trigger";
}

RunFigures RunOnce(const Durations& d) {
  RunFigures r;
  orbel::bench::ChildRoot root;
  if (!root.ok()) {
    r.failure = "no data root";
    return r;
  }
  const std::uint16_t port = orbel::bench::FreePort(), hislip = orbel::bench::FreePort();
  const LedgerFile ledger;
  setenv(orbel::platform::kMainThreadLedgerEnv, ledger.path().c_str(), 1);
  const auto t0 = Clock::now();
  auto child = orbel::bench::StartProgram(ORBEL_PROGRAM, port, hislip, {"/simulate:on", "Simulator1"});
  if (!child) {
    r.failure = "the program did not start";
    return r;
  }
  orbel::test::LineClient line;
  if (orbel::bench::AwaitFirstAnswer(line, port))
    r.firstAnswer = Seconds(Clock::now() - t0);
  else
    r.failure = orbel::bench::NoFirstAnswer();
  // One triggered sweep: its answer comes once the engine has started and finished a sweep.
  if (r.failure.empty()) {
    r.failure = HeldAfterOneSweep(line);
    r.firstSweep = Seconds(Clock::now() - t0);
  }
  if (r.failure.empty()) {
    // Held: the bus trigger source waits for the next trigger. Then sweeping continuously.
    r.heldLoad = MainThreadLoad(child->pid(), ledger.path(), r.held, d.windowMs);
    if (line.Query("TRIG:SOUR INT;*OPC?") != "1") r.failure = orbel::bench::AnswerFailure(line, "TRIG:SOUR INT;*OPC?");
    r.sweepingLoad = MainThreadLoad(child->pid(), ledger.path(), r.sweeping, d.windowMs);
  }
  line.Disconnect();
  const auto s0 = Clock::now();
  const auto code = orbel::bench::EndProgram(*child);
  r.shutdown = Seconds(Clock::now() - s0);
  if (code != 0 && r.failure.empty())
    r.failure = code ? "the program ended with " + std::to_string(*code) : "the program did not end after SIGTERM";
  return r;
}

// CPU seconds of the calling thread.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct LayoutLoad {
  double held = -1, sweeping = -1;
  WorkShares heldShares, sweepingShares;
};

// Sixteen windows in layout 15 in this process, a window held, then a window with every window
// asking for a repaint each 50 ms; the load of this (the main) thread in per cent.
LayoutLoad SixteenWindowsInProcess(const Durations& d) {
  orbel::platform::QtEventLoop loop;
  orbel::platform::installMainLoop(&loop);
  const LedgerFile ledgerFile;
  MainThreadLedger ledger(ledgerFile.path());
  orbel::platform::installMainThreadLedger(&ledger);
  LayoutLoad r;
  {
    std::unique_ptr<orbel::TMainForm> form;
    orbel::MainWindowModules modules;
    modules.repaintWindow = [&form](const orbel::TRect& b) {
      if (form) form->update(b.left, b.top, b.Width(), b.Height());
    };
    modules.textMeasure = orbel::QtTextWidth;
    orbel::TMain main(std::move(modules), true);
    orbel::TMainForm::Hooks hooks;
    hooks.paint = [&main](QPainter& painter, const QRegion& dirty) {
      return orbel::PaintGraphArea(painter, main, 0x000000, dirty);
    };
    hooks.resized = [&main](int w, int h) { main.Controllers().Arrangement().SetGraphArea({0, 0, w, h}); };
    form = std::make_unique<orbel::TMainForm>(std::move(hooks));
    form->show();
    main.DelayedStartup();
    main.Controllers().Arrangement().SetGraphArea({0, 0, form->width(), form->height()});
    main.Controllers().Arrangement().SetChannelLayout(15);
    loop.processEvents(std::chrono::milliseconds(200));

    const auto measure = [&loop, &ledgerFile, &d](WorkShares& shares) {
      const double c0 = ThreadSeconds();
      const auto t0 = Clock::now();
      WorkWindow window(ledgerFile.path(), getpid());
      loop.processEvents(std::chrono::milliseconds(d.windowMs));
      const double seconds = Seconds(Clock::now() - t0);
      shares = window.Close(seconds);
      return 100.0 * (ThreadSeconds() - c0) / seconds;
    };
    r.held = measure(r.heldShares);
    const auto sweeps = loop.startPeriodic(std::chrono::milliseconds(50), [&main] {
      for (int i = 0; i < main.Analyzer().ViewCount(); ++i) main.Controllers().ChannelWindows().View(i).RequestRepaint();
    });
    r.sweeping = measure(r.sweepingShares);
    loop.stopTimer(sweeps);
    main.Shutdown();
    form.reset();
  }
  orbel::platform::installMainThreadLedger(nullptr);
  orbel::platform::installMainLoop(nullptr);
  return r;
}

// The program as a child, d.runs runs: its start, shut-down and main thread's load; false when
// a run failed.
bool ReportChildRuns(const Durations& d) {
  const int kRuns = d.runs;
  std::vector<double> first, sweep, down, held, sweeping;
  std::vector<WorkShares> heldShares, sweepingShares;
  for (int i = 0; i < kRuns; ++i) {
    const RunFigures r = RunOnce(d);
    if (!r.failure.empty()) {
      std::printf("error: run %d of the program not measured: %s\n", i, r.failure.c_str());
      return false;
    }
    first.push_back(r.firstAnswer);
    sweep.push_back(r.firstSweep);
    down.push_back(r.shutdown);
    held.push_back(r.heldLoad);
    sweeping.push_back(r.sweepingLoad);
    heldShares.push_back(r.held);
    sweepingShares.push_back(r.sweeping);
  }
  using orbel::bench::PrintLimitTarget;
  std::printf("program (simulation, offscreen, layout 0), medians of %d runs\n", kRuns);
  std::printf("  first SCPI answer      %8.3f s\n", Median(first));
  PrintLimitTarget("first finished sweep", Median(sweep), "s", 2);
  PrintLimitTarget("shut-down after SIGTERM", Median(down), "s", 1);
  const std::string over = ", % of a core over " + WindowText(d);
  PrintLimitTarget("main thread held" + over, Median(held), "%", 2, true);
  PrintLimitTarget("main thread sweeping" + over, Median(sweeping), "%", 2, true);
  PrintShares("held", heldShares);
  PrintShares("sweeping", sweepingShares);
  return true;
}

#if ORBEL_BENCH_LIVE_DISPLAY
// What reaches the screen: the X server's damage reports on the root window (each report
// subtracted at once, so a report stands for one flush of the program's), counted over a window
// of time on a connection of its own.
class ScreenUpdates {
public:
  explicit ScreenUpdates(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
    int error = 0;
    if (d_ && XDamageQueryExtension(d_, &event_, &error))
      damage_ = XDamageCreate(d_, DefaultRootWindow(d_), XDamageReportNonEmpty);
  }
  ~ScreenUpdates() {
    if (damage_) XDamageDestroy(d_, damage_);
    if (d_) XCloseDisplay(d_);
  }
  bool Ready() const { return damage_ != 0; }
  // Reports within `seconds` from now.
  long Count(double seconds) {
    long reports = 0;
    XDamageSubtract(d_, damage_, None, None);
    XSync(d_, False);
    while (XPending(d_)) {
      XEvent e;
      XNextEvent(d_, &e);
    }
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
      pollfd p{ConnectionNumber(d_), POLLIN, 0};
      ::poll(&p, 1, 20);
      while (XPending(d_)) {
        XEvent e;
        XNextEvent(d_, &e);
        if (e.type == event_ + XDamageNotify) {
          ++reports;
          XDamageSubtract(d_, damage_, None, None);
        }
      }
    }
    return reports;
  }

private:
  ::Display* d_;
  int event_ = 0;
  Damage damage_ = 0;
};

struct LiveFigures {
  double load = -1, updatesPerSecond = -1;
  double firstTrace = -1;       // s from the window's mapping until the first trace spans the diagram
  std::vector<double> changes;  // s from each change's *OPC? answer until the window's pixels changed
  WorkShares shares;
  std::string failure;  // the program's: empty when it measured
};

// How long a look for something on the screen may take (the sanitized program on loaded cores
// takes many times a user's), and how often the screen is read meanwhile.
constexpr std::chrono::seconds kScreenLimit{30};
constexpr std::chrono::milliseconds kScreenStep{5};

// The time from the main window's mapping until the first trace spans its diagram, read off the
// screen; the window is then where. Empty when either did not come within its bound.
std::optional<double> FirstTraceAfterMapping(const orbel::live::XSession& x, orbel::live::ScreenRect& window) {
  using orbel::live::WaitUntil;
  std::optional<orbel::live::ScreenRect> mapped;
  if (!WaitUntil([&] { return (mapped = orbel::live::FindMainWindow(x)).has_value(); },
                 orbel::bench::kProgramStartLimit, kScreenStep))
    return std::nullopt;
  const auto t0 = Clock::now();
  window = *mapped;
  if (!WaitUntil([&] {
        // Where the window is now: the program may still place it.
        if (const std::optional<orbel::live::ScreenRect> now = orbel::live::FindMainWindow(x)) window = *now;
        const orbel::live::ScreenImage image = x.Capture(window);
        return orbel::live::TraceAcross(orbel::live::LocateParts(image, window), image);
      }, kScreenLimit, kScreenStep))
    return std::nullopt;
  return Seconds(Clock::now() - t0);
}

// Waits until `part` of the screen keeps still over two looks a tenth of a second apart; the
// still image, empty when it kept changing for kScreenLimit.
orbel::live::ScreenImage StillScreen(const orbel::live::XSession& x, orbel::live::ScreenRect part) {
  orbel::live::ScreenImage last = x.Capture(part), still;
  orbel::live::WaitUntil([&] {
    orbel::live::ScreenImage now = x.Capture(part);
    const bool same = !now.Empty() && !now.Differs(last, part);
    last = std::move(now);
    if (same) still = last;
    return same;
  }, kScreenLimit, std::chrono::milliseconds(100));
  return still;
}

// Remote changes of a held window's scale, alternately 7 and 10 dB a division, each timed from
// its *OPC? answer until the graph area's pixels change. Empty when it worked, else what failed.
std::string TimeChangesToTheScreen(const orbel::live::XSession& x, orbel::test::LineClient& line,
                                   orbel::live::ScreenRect window, int count, std::vector<double>& seconds) {
  if (line.Query(":INIT1:CONT OFF;*OPC?") != "1") return orbel::bench::AnswerFailure(line, ":INIT1:CONT OFF;*OPC?");
  const orbel::live::ScreenRect area = orbel::live::LocateParts(x.Capture(window), window).graphArea;
  for (int i = 0; i < count; ++i) {
    const orbel::live::ScreenImage before = StillScreen(x, area);
    if (before.Empty())
      return "the held window's graph area did not keep still within " + std::to_string(kScreenLimit.count()) + " s";
    const std::string change = std::string(":DISP:WIND1:TRAC1:Y:PDIV ") + (i % 2 ? "10" : "7") + ";*OPC?";
    if (line.Query(change) != "1") return orbel::bench::AnswerFailure(line, change);
    const auto t0 = Clock::now();
    if (!orbel::live::WaitUntil([&] { return x.Capture(area).Differs(before, area); }, kScreenLimit, kScreenStep))
      return "the scale change did not reach the screen within " + std::to_string(kScreenLimit.count()) + " s";
    seconds.push_back(Seconds(Clock::now() - t0));
  }
  return {};
}

// The program on an X server of its own (Xvfb, no window manager): the time until its first
// trace spans the diagram after the window's mapping, and remote changes timed to the screen, in
// the start-up's layout; then sixteen channel windows in layout 15, every channel sweeping
// continuously: its main thread's load and the flushes that reach the screen, over a window.
// Nothing without an X server (said on the console).
std::optional<LiveFigures> LiveSixteenWindows(const Durations& d) {
  orbel::live::XSession x(orbel::live::XSession::Options{1920, 1200, false, ""});
  if (!x.Ready()) {
    std::printf("live row not measured: %s\n", x.Failure().c_str());
    return std::nullopt;
  }
  ScreenUpdates updates(x.Name());
  orbel::bench::ChildRoot root;
  const LedgerFile ledger;
  setenv(orbel::platform::kMainThreadLedgerEnv, ledger.path().c_str(), 1);
  unsetenv("QT_QPA_PLATFORM");
  const std::uint16_t port = orbel::bench::FreePort(), hislip = orbel::bench::FreePort();
  std::optional<orbel::platform::ChildProcess> child;
  {
    // The child's environment on this display (the bench's own stays offscreen).
    std::vector<std::unique_ptr<orbel::test::ScopedEnv>> env;
    for (const auto& [name, value] : x.ProgramEnvironment())
      env.push_back(std::make_unique<orbel::test::ScopedEnv>(name.c_str(), value));
    child = orbel::bench::StartProgram(ORBEL_PROGRAM, port, hislip, {"/simulate:on", "Simulator1"});
  }
  LiveFigures f;
  if (!updates.Ready()) {
    std::printf("live row not measured: no damage reports from the X server\n");
    if (child) orbel::bench::EndProgram(*child);
    return std::nullopt;
  }
  if (!child) {
    f.failure = "the program did not start";
    return f;
  }
  orbel::live::ScreenRect window;
  if (const std::optional<double> first = FirstTraceAfterMapping(x, window))
    f.firstTrace = *first;
  else
    f.failure = "no main window with a trace across its diagram within " +
                std::to_string(orbel::bench::kProgramStartLimit.count() + kScreenLimit.count()) + " s";
  orbel::test::LineClient line;
  if (f.failure.empty() && !orbel::bench::AwaitFirstAnswer(line, port)) f.failure = orbel::bench::NoFirstAnswer();
  if (f.failure.empty()) f.failure = TimeChangesToTheScreen(x, line, window, d.changes, f.changes);
  if (f.failure.empty()) {
    std::string setup = ":DISP:SPL 16;:TRIG:SOUR INT";
    for (int c = 1; c <= 16; ++c) setup += ";:INIT" + std::to_string(c) + ":CONT ON";
    if (line.Query(setup + ";*OPC?") == "1") {
      updates.Count(d.settleMs / 1000.0);  // the layout settles
      const long ticks0 = orbel::bench::MainThreadTicks(child->pid());
      const auto t0 = Clock::now();
      WorkWindow workWindow(ledger.path(), child->pid());
      const long reports = updates.Count(d.windowMs / 1000.0);
      const double seconds = Seconds(Clock::now() - t0);
      f.shares = workWindow.Close(seconds);
      const long ticks = orbel::bench::MainThreadTicks(child->pid()) - ticks0;
      f.load = 100.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
      f.updatesPerSecond = static_cast<double>(reports) / seconds;
    } else {
      f.failure = orbel::bench::AnswerFailure(line, "the sixteen windows' set-up");
    }
  }
  line.Disconnect();
  const auto code = orbel::bench::EndProgram(*child);
  if (code != 0 && f.failure.empty())
    f.failure = code ? "the program ended with " + std::to_string(*code) : "the program did not end after SIGTERM";
  return f;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  const std::string ownRuntime = runtime ? runtime : "";
  // "--in-process" measures the sixteen windows alone, for a profiler that the children's
  // runs would only dilute.
  const bool inProcessOnly = argc > 1 && std::string(argv[1]) == "--in-process";
  const Durations d = orbel::bench::SmokeRun(argc, argv) ? Durations{1, 500, 200, 1} : Durations{};
  if (!inProcessOnly && !ReportChildRuns(d)) return 1;
  bool failed = false;
#if ORBEL_BENCH_LIVE_DISPLAY
  if (!inProcessOnly) {
    if (const std::optional<LiveFigures> live = LiveSixteenWindows(d); live && !live->failure.empty()) {
      std::printf("error: live row not measured: %s\n", live->failure.c_str());
      failed = true;
    } else if (live) {
      std::printf("program on Xvfb (no window manager), one run\n");
      orbel::bench::PrintLimitTarget("first trace across the diagram, from the window's mapping", live->firstTrace, "s",
                                     3, true);
      orbel::bench::PrintLimitTarget("remote scale change on the screen, from its *OPC? answer (" +
                                         std::to_string(live->changes.size()) + " changes)",
                                     Median(live->changes), "s", 1, true);
      std::printf("  then sixteen windows in layout 15, all sweeping:\n");
      orbel::bench::PrintLimitTarget("main thread live, % of a core over " + WindowText(d), live->load, "%", 2, true);
      std::printf("  flushes reaching the screen: %.1f a second (the view clock refreshes a window at most 22 times a second)\n",
                  live->updatesPerSecond);
      PrintShares("live", {live->shares});
    }
  }
#endif

  // The children are done: this process becomes the GUI of the in-process measurement, on a
  // data folder of its own that goes with it (the last child's was removed with that child).
  const orbel::bench::ChildRoot inProcessRoot;
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt wants a private runtime folder: the caller's, else one of our own for this run.
  char runtimePattern[] = "/tmp/orbel-bench-run-XXXXXX";
  const char* qtRuntime = ownRuntime.empty() ? mkdtemp(runtimePattern) : ownRuntime.c_str();
  if (qtRuntime) setenv("XDG_RUNTIME_DIR", qtRuntime, 1);
  QApplication application(argc, argv);
  const LayoutLoad layout = SixteenWindowsInProcess(d);
  std::printf("main window in-process (offscreen, Qt loop, sixteen windows in layout 15), one run\n");
  using orbel::bench::PrintLimitTarget;
  const std::string over = ", % of a core over " + WindowText(d);
  PrintLimitTarget("sixteen windows held" + over, layout.held, "%", 2, true);
  PrintLimitTarget("sixteen windows repainting each 50 ms" + over, layout.sweeping, "%", 2, true);
  PrintShares("sixteen windows held", {layout.heldShares});
  PrintShares("sixteen windows repainting", {layout.sweepingShares});
  if (ownRuntime.empty() && qtRuntime) fs::remove_all(qtRuntime);
  return failed ? 1 : 0;
}
