#include "platform/ipc/process.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orbel::platform {
namespace {

std::vector<char*> argvPointers(std::vector<std::string>& argv) {
  std::vector<char*> p;
  p.reserve(argv.size() + 1);
  for (auto& a : argv) p.push_back(a.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

std::optional<ChildProcess> ChildProcess::spawn(const std::string& program,
                                                std::vector<std::string> argv, bool searchPath) {
  if (program.empty()) return std::nullopt;
  if (argv.empty()) argv.push_back(program);
  std::vector<char*> args = argvPointers(argv);

  // The child starts with no signal blocked, whatever this thread blocks.
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return std::nullopt;
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);

  pid_t pid = -1;
  const int rc = searchPath ? posix_spawnp(&pid, program.c_str(), nullptr, &attr, args.data(), environ)
                            : posix_spawn(&pid, program.c_str(), nullptr, &attr, args.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return std::nullopt;
  return ChildProcess(pid);
}

bool ChildProcess::running() {
  if (reaped_) return false;
  int status;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == 0) return true;
  reaped_ = true;  // ended (or not ours any more): never signal this pid again
  return false;
}

std::optional<int> ChildProcess::wait() {
  if (reaped_) return std::nullopt;
  int status;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, 0);
  } while (r < 0 && errno == EINTR);
  reaped_ = true;
  if (r < 0) return std::nullopt;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return std::nullopt;
}

void ChildProcess::terminate() {
  if (!running()) return;
  ::kill(pid_, SIGTERM);
  running();
}

std::vector<std::string> ownCommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

void execSelf(const std::vector<std::string>& argv) {
  std::vector<std::string> copy = argv;
  if (copy.empty()) copy.push_back("orbel");
  std::vector<char*> args = argvPointers(copy);
  // /proc/self/exe is the running executable even when its file was replaced meanwhile.
  ::execv("/proc/self/exe", args.data());
}

}  // namespace orbel::platform
