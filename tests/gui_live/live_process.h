#pragma once
// A program the live test runs beside itself (the X server, the window manager, the analyzer):
// started without a shell, its output into a log file, ended when the object goes.
#include <poll.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orbel::live {

class LiveProcess {
public:
  struct Options {
    std::vector<std::pair<std::string, std::string>> env;  // set in the child's environment
    std::vector<std::string> unset;                         // removed from it
    std::string log;                                        // stdout and stderr; /dev/null when empty
    int keepFd = -1;                                        // a descriptor the child inherits
  };

  LiveProcess() = default;
  LiveProcess(const std::string& program, std::vector<std::string> argv, const Options& options);
  ~LiveProcess() { Stop(); }
  LiveProcess(LiveProcess&& other) noexcept { *this = std::move(other); }
  LiveProcess& operator=(LiveProcess&& other) noexcept;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  bool Running();
  // Sends SIGTERM; the exit code (128 + signal when a signal ended it) once it ended within
  // `wait`, else nothing (it then still runs).
  std::optional<int> Terminate(std::chrono::milliseconds wait);
  // Waits up to `wait` for it to end by itself: its exit code, else nothing.
  std::optional<int> WaitExit(std::chrono::milliseconds wait);
  // Ends it whatever it does (SIGTERM, then SIGKILL after two seconds).
  void Stop();

private:
  pid_t pid_ = -1;
  std::optional<int> exit_;
};

// Waits in steps of `step` until `ready` holds or `limit` has passed; whether it held. The live
// test waits for conditions, never for a fixed time.
template <class Ready>
bool WaitUntil(Ready ready, std::chrono::milliseconds limit, std::chrono::milliseconds step = std::chrono::milliseconds(20)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (ready()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    ::poll(nullptr, 0, static_cast<int>(step.count()));
  }
}

}  // namespace orbel::live
