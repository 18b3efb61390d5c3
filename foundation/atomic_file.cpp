/*
 * Replaces a file in one step: the bytes go to a temporary file in the target's folder, which is
 * flushed and then renamed over the target. Until the rename the old file stays as it was. The
 * first error is kept, makes the later steps except closing be skipped, and is returned once the
 * temporary file is removed.
 */
#include "foundation/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace orbel {

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// Creates a new temporary file next to the target; -1 with errno set when none can be made.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder / ("." + path.filename().string() + ".tmp" + std::to_string(getpid()) + "-" +
                          std::to_string(counter.fetch_add(1)));
    // O_EXCL refuses a name that exists; only that error is retried, with the next counter value,
    // as in ".a.ini.tmp812-0" and then ".a.ini.tmp812-1".
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than asked: if 4 of 10 are taken, the next pass offers the other
    // 6.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes the rename itself durable; the new file is already in place, so failures are ignored.
void SyncFolder(const std::filesystem::path& temporary) {
  int fd = open(temporary.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::error_code WriteFileAtomic(const std::filesystem::path& path,
                                const std::function<void(const ByteSink& sink)>& produce) {
  if (path.empty() || !path.has_filename()) return std::make_error_code(std::errc::invalid_argument);
  std::filesystem::path temporary;
  int fd = CreateTemporary(path, temporary);
  if (fd < 0) return LastError();

  std::error_code error;
  auto fail = [&](std::error_code code) {
    if (!error) error = code;
  };
  try {
    produce([&](std::string_view bytes) {
      if (!error && !WriteAll(fd, bytes)) fail(LastError());
    });
  } catch (...) {
    close(fd);
    unlink(temporary.c_str());
    throw;
  }
  struct stat old {};
  // An existing target passes its permission bits on, so a file with mode 0600 keeps it; for a new
  // one stat fails and the creation mode stands.
  if (!error && stat(path.c_str(), &old) == 0 && fchmod(fd, old.st_mode & 07777) != 0) fail(LastError());
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete contents.
  if (!error && fsync(fd) != 0) fail(LastError());
  // Closes after an error too, so the descriptor is not leaked; a failure reported here still
  // prevents the rename.
  if (close(fd) != 0) fail(LastError());
  if (!error && rename(temporary.c_str(), path.c_str()) != 0) fail(LastError());
  if (error) {
    unlink(temporary.c_str());
    return error;
  }
  SyncFolder(temporary);
  return {};
}

}  // namespace orbel
