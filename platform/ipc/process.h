#pragma once
// Starting other programs, always without a shell: arguments reach the program as they are.
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orbel::platform {

// A started program. The object does not end the program when it goes; terminate() does.
class ChildProcess {
public:
  // Starts program with argv (argv[0] included; the program name when empty). With searchPath
  // a program name without "/" is looked up in PATH. Empty when it could not be started.
  static std::optional<ChildProcess> spawn(const std::string& program,
                                           std::vector<std::string> argv, bool searchPath);

  pid_t pid() const { return pid_; }
  // Whether it still runs; an ended program is reaped.
  bool running();
  // Waits until it ends: its exit code, or 128 + the signal that ended it.
  std::optional<int> wait();
  // Asks it to end (SIGTERM) and reaps it if it has ended already.
  void terminate();

private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  pid_t pid_;
  bool reaped_ = false;
};

// Starts program (an absolute path) with argv in a session of its own, with this process's
// environment, as no child of this process: an intermediate child starts it and ends, so no
// zombie is left whenever it ends. Its process id, or nothing when it could not be started
// (its exec failed included: the id is given only once the program runs).
std::optional<pid_t> spawnDetached(const std::string& program, std::vector<std::string> argv);

// This program's command line as it was started (from /proc/self/cmdline).
std::vector<std::string> ownCommandLine();

// Replaces this process with this program's own executable, started with argv; the
// environment and the current folder stay. Returns only on failure.
void execSelf(const std::vector<std::string>& argv);

}  // namespace orbel::platform
