#include "platform/ipc/named_mutex.h"

#include "platform/ipc/encoded_name.h"

#include <thread>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orbel::platform {
namespace {

// A folder of ours: created 0700 if missing; refused when it is a link, someone else's, or
// open to others.
bool ensurePrivateFolder(const std::filesystem::path& dir) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  if (::lstat(dir.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}


int lockFd(int fd, bool wait) {
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
  } while (rc != 0 && errno == EINTR);
  return rc;
}

UniqueFd openLockFile(const std::string& name) {
  auto dir = lockFolder();
  if (!dir) return {};
  return openFd((*dir / lockFileName(name)).string(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
}

}  // namespace

std::optional<std::filesystem::path> lockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::filesystem::path dir;
  if (runtime != nullptr && runtime[0] == '/') {
    dir = std::filesystem::path(runtime) / "orbel";
  } else {
    dir = "/tmp/orbel-" + std::to_string(::geteuid());
  }
  if (!ensurePrivateFolder(dir)) return std::nullopt;
  return dir;
}

std::string lockFileName(const std::string& name) { return EncodedName(name) + ".lock"; }

std::optional<NamedMutex> NamedMutex::take(const std::string& name, bool wait) {
  UniqueFd fd = openLockFile(name);
  if (!fd || lockFd(fd.get(), wait) != 0) return std::nullopt;
  return NamedMutex(name, std::move(fd));
}

std::optional<NamedMutex> NamedMutex::tryCreate(const std::string& name) { return take(name, false); }

std::optional<NamedMutex> NamedMutex::acquire(const std::string& name) { return take(name, true); }

std::optional<NamedMutex> NamedMutex::acquireFor(const std::string& name, std::chrono::milliseconds timeout) {
  // flock has no timed form: poll the non-blocking lock in short steps until the deadline.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (auto held = take(name, false)) return held;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool NamedMutex::isHeld(const std::string& name) {
  // Our own descriptor: taking and dropping its lock leaves any other holder's lock alone.
  UniqueFd fd = openLockFile(name);
  if (!fd) return true;
  return lockFd(fd.get(), false) != 0;
}

}  // namespace orbel::platform
