/*
 * Starts a program with posix_spawn, watches it with a waitpid that does not block, and ends it by
 * signal. The constructor prepares environment, descriptors and signal mask; when the spawn fails,
 * pid_ stays -1 and the other methods find nothing to act on. Running is the one place that reaps
 * the child and records its exit code, so waiting, terminating and stopping all go through it.
 */
#include "gui_live/live_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>

extern char** environ;

namespace orbel::live {
namespace {

// This process's environment with the options' changes.
std::vector<std::string> ChildEnvironment(const LiveProcess::Options& options) {
  // A name listed in both unset and env ends up set, because the removals run before the
  // additions.
  std::map<std::string, std::string> vars;
  for (char** e = environ; e && *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq) vars[std::string(*e, static_cast<std::size_t>(eq - *e))] = eq + 1;
  }
  for (const std::string& name : options.unset) vars.erase(name);
  for (const auto& [name, value] : options.env) vars[name] = value;
  std::vector<std::string> out;
  for (const auto& [name, value] : vars) out.push_back(name + "=" + value);
  return out;
}

// The pointers lead into the strings of words, which must stay alive and unchanged until the spawn
// is done. The null marks the end of the list.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> p;
  for (std::string& w : words) p.push_back(w.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

LiveProcess::LiveProcess(const std::string& program, std::vector<std::string> argv, const Options& options) {
  std::vector<std::string> env = ChildEnvironment(options);
  std::vector<char*> args = Pointers(argv), envp = Pointers(env);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string log = options.log.empty() ? "/dev/null" : options.log;
  // The child runs these actions in the order added: descriptor 1 must be open before 2 is
  // duplicated from it. Sharing one open file keeps the two streams from overwriting each other.
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  // An inherited descriptor loses its close-on-exec flag by a dup2 onto itself.
  if (options.keepFd >= 0) posix_spawn_file_actions_adddup2(&files, options.keepFd, options.keepFd);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  // A child inherits the blocked signals of its parent; with an empty mask a SIGTERM is not held
  // back.
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &files, &attr, args.data(), envp.data()) == 0) pid_ = pid;
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&files);
}

LiveProcess& LiveProcess::operator=(LiveProcess&& other) noexcept {
  if (this != &other) {
    Stop();
    pid_ = std::exchange(other.pid_, -1);
    exit_ = std::exchange(other.exit_, std::nullopt);
  }
  return *this;
}

bool LiveProcess::Running() {
  // A reaped pid may be given to another process, so once exit_ is set it is neither waited for
  // nor signalled again.
  if (pid_ <= 0 || exit_) return false;
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == pid_) {
    // A child ended by SIGKILL, signal 9, gives 137.
    exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  return r == 0;
}

std::optional<int> LiveProcess::WaitExit(std::chrono::milliseconds wait) {
  WaitUntil([&] { return !Running(); }, wait, std::chrono::milliseconds(10));
  return exit_;
}

std::optional<int> LiveProcess::Terminate(std::chrono::milliseconds wait) {
  if (Running()) ::kill(pid_, SIGTERM);
  return WaitExit(wait);
}

void LiveProcess::Stop() {
  if (pid_ <= 0) return;
  if (!Terminate(std::chrono::milliseconds(2000)) && Running()) {
    ::kill(pid_, SIGKILL);
    WaitExit(std::chrono::milliseconds(2000));
  }
  pid_ = -1;
}

}  // namespace orbel::live
