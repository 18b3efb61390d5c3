// The analyzer program in simulation, offscreen, as a child: time to its first SCPI answer,
// its shut-down time after SIGTERM, and its main thread's load while idle. Each run starts on
// a fresh data root and lock folder; figures are medians of the runs, printed beside their
// targets.
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ipc/process.h"
#include "platform/tcp_socket.h"
#include "support/remote_clients/line_client.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

std::uint16_t FreePort() {
  for (;;) {
    orbel::platform::UniqueFd fd = orbel::platform::listenTcp("127.0.0.1", 0);
    const std::uint16_t port = fd ? orbel::platform::localPort(fd.get()) : 0;
    if (port != 5025 && (port < 4880 || port > 4911)) return port;
  }
}

// User and system clock ticks of the process's main thread.
long MainThreadTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string f;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i) {
    if (i == 14) utime = std::stol(f);
    if (i == 15) stime = std::stol(f);
  }
  return utime + stime;
}

struct RunFigures {
  double firstAnswer = 0, shutdown = 0, idleLoad = -1;
  bool ok = false;
};

RunFigures RunOnce(bool measureIdle) {
  RunFigures r;
  char pattern[] = "/tmp/orbel-bench-XXXXXX";
  const char* root = mkdtemp(pattern);
  if (!root) return r;
  fs::create_directories(fs::path(root) / "run");
  fs::permissions(fs::path(root) / "run", fs::perms::owner_all);
  setenv("ORBEL_DATA_DIR", (fs::path(root) / "data").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (fs::path(root) / "run").c_str(), 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("QT_QPA_PLATFORM");
  const std::uint16_t port = FreePort(), hislip = FreePort();
  const auto t0 = Clock::now();
  auto child = orbel::platform::ChildProcess::spawn(
      ORBEL_PROGRAM,
      {ORBEL_PROGRAM, "/simulate:on", "/socketserver:on", "/hislipserver:on", "/socketport:" + std::to_string(port),
       "/hislipport:" + std::to_string(hislip), "Simulator1"},
      false);
  if (!child) return r;
  // A connection may be refused until the server listens: try again, a bounded number of times.
  for (int i = 0; i < 3000 && !r.ok; ++i) {
    orbel::test::LineClient line;
    if (line.Connect(port) && line.Query("*ESE?", 200) == "0") {
      r.firstAnswer = Seconds(Clock::now() - t0);
      r.ok = true;
    } else {
      ::poll(nullptr, 0, 2);
    }
  }
  if (!r.ok) std::printf("no answer\n");
  // Past the engine's start-up waits: the program idles with its sweep running.
  ::poll(nullptr, 0, 7000);
  if (measureIdle) {
    const long ticks0 = MainThreadTicks(child->pid());
    const auto i0 = Clock::now();
    ::poll(nullptr, 0, 10000);
    const long ticks = MainThreadTicks(child->pid()) - ticks0;
    r.idleLoad = 100.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) /
                 Seconds(Clock::now() - i0);
  }
  const auto s0 = Clock::now();
  child->terminate();
  const auto code = child->wait();
  r.shutdown = Seconds(Clock::now() - s0);
  if (code != 0) std::printf("the program ended with %d\n", code ? *code : -1);
  r.ok = r.ok && code == 0;
  fs::remove_all(root);
  return r;
}

}  // namespace

int main() {
  constexpr int kRuns = 3;
  std::vector<double> first, down;
  double idle = -1;
  for (int i = 0; i < kRuns; ++i) {
    const RunFigures r = RunOnce(i == 0);
    if (!r.ok) {
      std::printf("run %d failed\n", i);
      return 1;
    }
    first.push_back(r.firstAnswer);
    down.push_back(r.shutdown);
    if (r.idleLoad >= 0) idle = r.idleLoad;
  }
  std::printf("program (simulation, offscreen), medians of %d runs\n", kRuns);
  std::printf("  first SCPI answer   %8.3f s   (target: first sweep within 2 s)\n", Median(first));
  std::printf("  shut-down           %8.3f s   (target: within 1 s)\n", Median(down));
  std::printf("  idle main thread    %8.2f %%   (target: under 2 %% of a core, 10 s)\n", idle);
  std::printf("  first finished sweep: not measured, the trigger commands are not served yet\n");
  return 0;
}
