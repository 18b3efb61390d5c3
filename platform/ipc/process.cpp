#include "platform/ipc/process.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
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

std::optional<pid_t> spawnDetached(const std::string& program, std::vector<std::string> argv) {
  if (program.empty() || program.front() != '/') return std::nullopt;
  if (argv.empty()) argv.push_back(program);
  std::vector<char*> args = argvPointers(argv);
  int report[2];  // the started program's id, or nothing when its exec failed
  int execPipe[2];  // closed by a successful exec; the errno of a failed one
  if (::pipe2(report, O_CLOEXEC) != 0) return std::nullopt;
  if (::pipe2(execPipe, O_CLOEXEC) != 0) {
    ::close(report[0]);
    ::close(report[1]);
    return std::nullopt;
  }
  const pid_t middle = ::fork();
  if (middle < 0) {
    for (int fd : {report[0], report[1], execPipe[0], execPipe[1]}) ::close(fd);
    return std::nullopt;
  }
  if (middle == 0) {
    // Only async-signal-safe calls from here on.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::setsid();
    const pid_t started = ::fork();
    if (started == 0) {
      ::execve(program.c_str(), args.data(), environ);
      const int why = errno;
      [[maybe_unused]] const ssize_t n = ::write(execPipe[1], &why, sizeof why);
      ::_exit(127);
    }
    ::close(execPipe[1]);
    bool execed = false;
    if (started > 0) {
      // End of file: the exec closed the pipe's copy in the started program.
      int why = 0;
      ssize_t n;
      do {
        n = ::read(execPipe[0], &why, sizeof why);
      } while (n < 0 && errno == EINTR);
      execed = n == 0;
    }
    if (execed) {
      [[maybe_unused]] const ssize_t n = ::write(report[1], &started, sizeof started);
    }
    ::_exit(execed ? 0 : 1);
  }
  ::close(report[1]);
  ::close(execPipe[0]);
  ::close(execPipe[1]);
  int status = 0;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  pid_t started = -1;
  ssize_t n;
  do {
    n = ::read(report[0], &started, sizeof started);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  if (n != static_cast<ssize_t>(sizeof started) || started <= 0) return std::nullopt;
  return started;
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
