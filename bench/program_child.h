#pragma once
// The analyzer program as a child of a benchmark: a fresh data root and lock folder, free
// ports for its servers, the child started offscreen, its first SCPI answer awaited, and what
// /proc says about it (its main thread's clock ticks, its resident memory).
#include <poll.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ipc/process.h"
#include "platform/tcp_socket.h"
#include "support/remote_clients/line_client.h"

namespace orbel::bench {

// A port of no one's: not the program's defaults (5025, the HiSLIP range 4880-4911), so a
// program that a user runs meanwhile keeps them.
inline std::uint16_t FreePort() {
  for (;;) {
    platform::UniqueFd fd = platform::listenTcp("127.0.0.1", 0);
    const std::uint16_t port = fd ? platform::localPort(fd.get()) : 0;
    if (port != 5025 && (port < 4880 || port > 4911)) return port;
  }
}

// A fresh data root and lock folder for one run of the program, removed with the object; the
// environment points at them, and without a display the program runs offscreen.
class ChildRoot {
public:
  ChildRoot() {
    char pattern[] = "/tmp/orbel-bench-XXXXXX";
    if (const char* made = mkdtemp(pattern)) root_ = made;
    if (root_.empty()) return;
    std::filesystem::create_directories(root_ / "run");
    std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all);
    setenv("ORBEL_DATA_DIR", (root_ / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
  }
  ~ChildRoot() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  ChildRoot(const ChildRoot&) = delete;
  ChildRoot& operator=(const ChildRoot&) = delete;

  bool ok() const { return !root_.empty(); }
  const std::filesystem::path& path() const { return root_; }

private:
  std::filesystem::path root_;
};

// The program with its raw-socket server on port and HiSLIP on hislip, then extra arguments
// (the resource name, the simulation switch).
inline std::optional<platform::ChildProcess> StartProgram(const std::string& program, std::uint16_t port,
                                                          std::uint16_t hislip,
                                                          const std::vector<std::string>& extra) {
  std::vector<std::string> argv{program, "/socketserver:on", "/hislipserver:on", "/socketport:" + std::to_string(port),
                                "/hislipport:" + std::to_string(hislip)};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return platform::ChildProcess::spawn(program, std::move(argv), false);
}

// Connects line to the program's raw socket and waits for its first answer; a connection may
// be refused until the server listens, so it tries again a bounded number of times.
inline bool AwaitFirstAnswer(test::LineClient& line, std::uint16_t port) {
  for (int i = 0; i < 3000; ++i) {
    if (line.Connect(port) && line.Query("*ESE?", 200) == "0") return true;
    line.Disconnect();
    ::poll(nullptr, 0, 2);
  }
  return false;
}

// The text of /proc/<pid>/<name>.
inline std::string ProcText(pid_t pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// User and system clock ticks of the process's main thread.
inline long MainThreadTicks(pid_t pid) {
  const std::string text = ProcText(pid, "task/" + std::to_string(pid) + "/stat");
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

// The resident memory of the process in kB (VmRSS), -1 when it cannot be read.
inline long ResidentKb(pid_t pid) {
  std::istringstream lines(ProcText(pid, "status"));
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace orbel::bench
