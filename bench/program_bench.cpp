// The analyzer program in simulation, offscreen, as a child: time to its first SCPI answer and
// to its first finished sweep, its shut-down time after SIGTERM, and its main thread's load,
// held and sweeping. Each run starts on a fresh data root and lock folder; figures are medians
// of the runs, each target printed with the load and met or not met. The program starts in layout 0 and no remote
// command changes the layout yet, so the sixteen windows of layout 15 are measured in-process:
// the main window on the offscreen platform and the Qt loop, with its view clock, held and
// with every window asking for a repaint as often as a sweep does.
#include <poll.h>
#include <time.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>

#include "app/main_window.h"
#include "app/qt/graph_area_painting.h"
#include "app/qt/main_window_form.h"
#include "bench/program_child.h"
#include "bench/target_report.h"
#include "controls/qt/qt_text_width.h"
#include "display/channel_window.h"
#include "platform/qt/qt_event_loop.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

struct RunFigures {
  double firstAnswer = 0, firstSweep = 0, shutdown = 0, heldLoad = -1, sweepingLoad = -1;
  bool ok = false;
};

// The main thread's load over ten seconds, in per cent of a core.
double MainThreadLoad(pid_t pid) {
  const long ticks0 = orbel::bench::MainThreadTicks(pid);
  const auto i0 = Clock::now();
  ::poll(nullptr, 0, 10000);
  const long ticks = orbel::bench::MainThreadTicks(pid) - ticks0;
  return 100.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / Seconds(Clock::now() - i0);
}

RunFigures RunOnce() {
  RunFigures r;
  orbel::bench::ChildRoot root;
  if (!root.ok()) return r;
  const std::uint16_t port = orbel::bench::FreePort(), hislip = orbel::bench::FreePort();
  const auto t0 = Clock::now();
  auto child = orbel::bench::StartProgram(ORBEL_PROGRAM, port, hislip, {"/simulate:on", "Simulator1"});
  if (!child) return r;
  orbel::test::LineClient line;
  r.ok = orbel::bench::AwaitFirstAnswer(line, port);
  if (r.ok) r.firstAnswer = Seconds(Clock::now() - t0);
  if (!r.ok) std::printf("no answer\n");
  // One triggered sweep: its answer comes once the engine has started and finished a sweep.
  if (r.ok) {
    const auto done = line.Query("TRIG:SOUR BUS;:INIT;:TRIG:WAIT WTRG;:TRIG:SING;*OPC?", 500000);
    r.firstSweep = Seconds(Clock::now() - t0);
    if (done != "1") std::printf("no finished sweep\n");
    r.ok = done == "1";
  }
  if (r.ok) {
    // Held: the bus trigger source waits for the next trigger. Then sweeping continuously.
    r.heldLoad = MainThreadLoad(child->pid());
    r.ok = line.Query("TRIG:SOUR INT;*OPC?") == "1";
    r.sweepingLoad = MainThreadLoad(child->pid());
  }
  line.Disconnect();
  const auto s0 = Clock::now();
  child->terminate();
  const auto code = child->wait();
  r.shutdown = Seconds(Clock::now() - s0);
  if (code != 0) std::printf("the program ended with %d\n", code ? *code : -1);
  r.ok = r.ok && code == 0;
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
};

// Sixteen windows in layout 15 in this process, ten seconds held, then ten seconds with every
// window asking for a repaint each 50 ms; the load of this (the main) thread in per cent.
LayoutLoad SixteenWindowsInProcess() {
  orbel::platform::QtEventLoop loop;
  orbel::platform::installMainLoop(&loop);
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
    hooks.resized = [&main](int w, int h) { main.SetGraphArea({0, 0, w, h}); };
    form = std::make_unique<orbel::TMainForm>(std::move(hooks));
    form->show();
    main.DelayedStartup();
    main.SetGraphArea({0, 0, form->width(), form->height()});
    main.SetChannelLayout(15);
    loop.processEvents(std::chrono::milliseconds(200));

    const auto measure = [&loop] {
      const double c0 = ThreadSeconds();
      const auto t0 = Clock::now();
      loop.processEvents(std::chrono::seconds(10));
      return 100.0 * (ThreadSeconds() - c0) / Seconds(Clock::now() - t0);
    };
    r.held = measure();
    const auto sweeps = loop.startPeriodic(std::chrono::milliseconds(50), [&main] {
      for (int i = 0; i < main.ViewCount(); ++i) main.View(i).RequestRepaint();
    });
    r.sweeping = measure();
    loop.stopTimer(sweeps);
    main.Shutdown();
    form.reset();
  }
  orbel::platform::installMainLoop(nullptr);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  const std::string ownRuntime = runtime ? runtime : "";
  constexpr int kRuns = 3;
  std::vector<double> first, sweep, down, held, sweeping;
  for (int i = 0; i < kRuns; ++i) {
    const RunFigures r = RunOnce();
    if (!r.ok) {
      std::printf("run %d failed\n", i);
      return 1;
    }
    first.push_back(r.firstAnswer);
    sweep.push_back(r.firstSweep);
    down.push_back(r.shutdown);
    held.push_back(r.heldLoad);
    sweeping.push_back(r.sweepingLoad);
  }
  using orbel::bench::PrintLimitTarget;
  std::printf("program (simulation, offscreen, layout 0), medians of %d runs\n", kRuns);
  std::printf("  first SCPI answer      %8.3f s\n", Median(first));
  PrintLimitTarget("first finished sweep", Median(sweep), "s", 2);
  PrintLimitTarget("shut-down after SIGTERM", Median(down), "s", 1);
  PrintLimitTarget("main thread held, % of a core over 10 s", Median(held), "%", 2, true);
  PrintLimitTarget("main thread sweeping, % of a core over 10 s", Median(sweeping), "%", 2, true);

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
  const LayoutLoad layout = SixteenWindowsInProcess();
  std::printf("main window in-process (offscreen, Qt loop, sixteen windows in layout 15), one run\n");
  PrintLimitTarget("sixteen windows held, % of a core over 10 s", layout.held, "%", 2, true);
  PrintLimitTarget("sixteen windows repainting each 50 ms, % of a core over 10 s", layout.sweeping, "%", 2, true);
  if (ownRuntime.empty() && qtRuntime) fs::remove_all(qtRuntime);
  return 0;
}
