#include "foundation/files/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <string>

namespace orbel {

namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

// A temporary of the target is ".<name>.tmp<pid>-<n>". Its writer holds a lock on it (flock)
// until it has been renamed; the system drops the lock of a process that ends, so a temporary
// whose lock is free was left by a writer that was killed midway. The pid alone would prove
// nothing: pids are reused, and a writer in another pid namespace may share the folder.
std::string TemporaryPrefix(const std::filesystem::path& path) { return "." + path.filename().string() + ".tmp"; }

bool IsTemporaryOf(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return false;
  name.remove_prefix(prefix.size());
  const auto digits = [](std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const std::size_t dash = name.find('-');
  return dash != std::string_view::npos && digits(name.substr(0, dash)) && digits(name.substr(dash + 1));
}

int LockWait(int fd, int operation) {
  int rc;
  do {
    rc = flock(fd, operation);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

// Removes the target's temporaries that no writer holds; failures leave them for the next save.
void RemoveAbandonedTemporaries(const std::filesystem::path& folder, const std::string& prefix) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& candidate = it->path();
    if (!IsTemporaryOf(candidate.filename().native(), prefix)) continue;
    const int fd = open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {}, named {};
    // Still the file that was locked under that name, not one renamed or made there since.
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && LockWait(fd, LOCK_EX | LOCK_NB) == 0 &&
        lstat(candidate.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
      unlink(candidate.c_str());
    close(fd);
  }
}

// Creates a new temporary file next to the target and locks it; -1 with errno set when none
// can be made.
int CreateTemporary(const std::filesystem::path& path, std::filesystem::path& temporary) {
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  const std::string prefix = TemporaryPrefix(path);
  RemoveAbandonedTemporaries(folder, prefix);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder / (prefix + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1)));
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return fd;
    }
    // Where the folder has no locks, no save can take the lock either, so none removes it.
    LockWait(fd, LOCK_EX);
    // Another save may have taken the new file for abandoned before it was locked.
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_nlink > 0) return fd;
    close(fd);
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
    unlink(temporary.c_str());
    close(fd);
    throw;
  }
  struct stat old {};
  if (!error && stat(path.c_str(), &old) == 0 && fchmod(fd, old.st_mode & 07777) != 0) fail(LastError());
  if (!error && fsync(fd) != 0) fail(LastError());
  // A copy of the descriptor keeps the temporary locked until it has been renamed.
  const int lockHolder = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (lockHolder < 0) fail(LastError());
  if (close(fd) != 0) fail(LastError());
  if (!error && rename(temporary.c_str(), path.c_str()) != 0) fail(LastError());
  if (error) unlink(temporary.c_str());
  if (lockHolder >= 0) close(lockHolder);
  if (error) return error;
  SyncFolder(temporary);
  return {};
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  const bool same = std::filesystem::equivalent(a, b, ec);
  return !ec && same;
}

CopyFileResult CopyFileAtomic(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (IsSameFile(from, to)) return CopyFileResult::SameFile;
  std::ifstream in(from, std::ios::binary);
  if (!in) return CopyFileResult::CannotRead;
  // A read that fails midway must not replace the target with a part of the file.
  struct ReadFailed {};
  std::error_code ec;
  try {
    ec = WriteFileAtomic(to, [&](const ByteSink& sink) {
      char buffer[64 * 1024];
      while (in) {
        in.read(buffer, sizeof buffer);
        if (in.gcount() > 0) sink(std::string_view(buffer, static_cast<std::size_t>(in.gcount())));
      }
      if (in.bad()) throw ReadFailed{};
    });
  } catch (const ReadFailed&) {
    return CopyFileResult::CannotRead;
  }
  return ec ? CopyFileResult::CannotWrite : CopyFileResult::Copied;
}

}  // namespace orbel
