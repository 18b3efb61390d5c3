#pragma once
// The analyzer program as a child of a benchmark: a fresh data root and lock folder, free
// ports for its servers, the child started offscreen, its first SCPI answer awaited, and what
// /proc says about it (its main thread's clock ticks, its resident memory). Every wait on the
// child is bounded: its first answer, each later answer, its end after SIGTERM.
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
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

// How long the program may take to give its first answer (its start on a loaded machine),
// each answer after that (a sweep of the largest size included), and its end after SIGTERM.
constexpr std::chrono::seconds kProgramStartLimit{60};
constexpr std::chrono::seconds kProgramAnswerLimit{30};
constexpr std::chrono::seconds kProgramEndLimit{20};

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
// be refused until the server listens, so it tries again until kProgramStartLimit. From then
// on each of line's operations gives up after kProgramAnswerLimit (line.TimedOut() says so).
inline bool AwaitFirstAnswer(test::LineClient& line, std::uint16_t port) {
  const auto end = std::chrono::steady_clock::now() + kProgramStartLimit;
  line.SetTimeLimit(std::chrono::seconds(2));
  bool answered = false;
  while (!answered && std::chrono::steady_clock::now() < end) {
    answered = line.Connect(port) && line.Query("*ESE?") == "0";
    if (!answered) {
      line.Disconnect();
      ::poll(nullptr, 0, 2);
    }
  }
  line.SetTimeLimit(kProgramAnswerLimit);
  return answered;
}

// What AwaitFirstAnswer's false means.
inline std::string NoFirstAnswer() {
  return "the program did not answer *ESE? within " + std::to_string(kProgramStartLimit.count()) + " s";
}

// "the program did not answer <what> within 30 s" when line's last operation timed out, else
// "<what> failed".
inline std::string AnswerFailure(const test::LineClient& line, const std::string& what) {
  if (line.TimedOut())
    return "the program did not answer " + what + " within " + std::to_string(kProgramAnswerLimit.count()) + " s";
  return what + " failed";
}

// Ends the program: SIGTERM, then its exit code (128 + a signal's number) once it has ended.
// After kProgramEndLimit it is killed and the result is empty, said on the console. (The
// child's own wait has no bound; the child is not used after this.)
inline std::optional<int> EndProgram(platform::ChildProcess& child) {
  const pid_t pid = child.pid();
  ::kill(pid, SIGTERM);
  const auto end = std::chrono::steady_clock::now() + kProgramEndLimit;
  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0 && errno != EINTR) return std::nullopt;
    if (std::chrono::steady_clock::now() >= end) {
      std::printf("the program did not end within %lld s of SIGTERM: killed\n",
                  static_cast<long long>(kProgramEndLimit.count()));
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return std::nullopt;
    }
    ::poll(nullptr, 0, 10);
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return std::nullopt;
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
