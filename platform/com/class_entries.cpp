/*
 * Writes, reads and removes the small text files by which clients find a running server.
 * Publishing creates each file exclusively; when one stands already, it is read back and its
 * process and socket are probed, which decides between giving up and replacing it. Reading treats
 * a file that is not privately owned, or whose text does not parse, like a missing one, so
 * publishing replaces it too. Withdrawing reads before it unlinks. The state lives in the folder
 * alone; nothing is kept in memory between calls.
 */
#include "platform/com/class_entries.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "platform/unique_fd.h"

namespace orbel::com {
namespace {

// The read buffer is one byte larger than this, so an oversized file shows itself: 4096 bytes
// pass, a 4097th makes the read fail instead of being cut off silently.
constexpr std::size_t kMaxEntrySize = 4096;

std::string EntryText(const ClassEntry& entry) {
  return "socket=" + entry.socket.string() + "\npid=" + std::to_string(entry.pid) + "\n";
}

// Takes the two lines in either order; an unknown line, or a repeat of one already accepted,
// rejects the whole entry. Requiring the final newline matters while a writer is still busy:
// "pid=42", the start of "pid=4242", would otherwise name a different process.
std::optional<ClassEntry> ParseEntry(std::string_view text) {
  ClassEntry entry;
  bool socket = false, pid = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // a cut-off entry
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (line.starts_with("socket=") && !socket) {
      entry.socket = std::string(line.substr(7));
      socket = !entry.socket.empty() && entry.socket.is_absolute();
    } else if (line.starts_with("pid=") && !pid) {
      const std::string_view digits = line.substr(4);
      const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), entry.pid);
      // The number must fill the rest of the line, so "12x" fails. It must also be positive,
      // because kill reads 0 and negative values as process groups.
      pid = r.ec == std::errc() && r.ptr == digits.data() + digits.size() && entry.pid > 0;
    } else {
      return std::nullopt;
    }
  }
  if (!socket || !pid) return std::nullopt;
  return entry;
}

// Tests the write bits of group and others only: mode 0644 passes, 0660 fails. Reading by others
// is allowed.
bool OwnPrivateFile(const struct stat& st) {
  return st.st_uid == ::geteuid() && (st.st_mode & 022) == 0;
}

bool CreateEntryFile(const std::filesystem::path& path, const std::string& text) {
  platform::UniqueFd fd = platform::openFd(path.string(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (!fd) return false;
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd.get(), text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      fd.reset();
      ::unlink(path.c_str());
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::filesystem::path ClassEntryPath(const std::filesystem::path& folder, const Guid& clsid) {
  return folder / ("class-" + GuidToBracedText(clsid) + ".entry");
}

std::optional<ClassEntry> ReadClassEntry(const std::filesystem::path& folder, const Guid& clsid) {
  platform::UniqueFd fd = platform::openFd(ClassEntryPath(folder, clsid).string(), O_RDONLY | O_NOFOLLOW);
  if (!fd) return std::nullopt;
  struct stat st;
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || !OwnPrivateFile(st)) return std::nullopt;
  char buffer[kMaxEntrySize + 1];
  std::size_t size = 0;
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer + size, sizeof buffer - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
    if (size > kMaxEntrySize) return std::nullopt;
  }
  return ParseEntry(std::string_view(buffer, size));
}

bool ClassEntryIsLive(const ClassEntry& entry) {
  // Signal 0 delivers nothing and only tests that the process exists. EPERM means it exists under
  // another user, so it still counts as running.
  if (::kill(entry.pid, 0) != 0 && errno != EPERM) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = entry.socket.string();
  // The path must leave room for its closing NUL, which the copy below includes.
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  platform::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) return false;
  return ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

PublishResult PublishClassEntries(const std::filesystem::path& folder, std::span<const Guid> clsids,
                                  const ClassEntry& entry, std::string& why) {
  const std::string text = EntryText(entry);
  std::vector<std::filesystem::path> made;
  const auto undo = [&] {
    for (const auto& path : made) ::unlink(path.c_str());
  };
  for (const Guid& clsid : clsids) {
    const std::filesystem::path path = ClassEntryPath(folder, clsid);
    bool created = CreateEntryFile(path, text);
    if (!created && errno == EEXIST) {
      const std::optional<ClassEntry> standing = ReadClassEntry(folder, clsid);
      // An entry with our own process id is never probed as a rival, so publishing the same class
      // again replaces the file.
      if (standing && standing->pid != entry.pid && ClassEntryIsLive(*standing)) {
        undo();
        why = "another program (process " + std::to_string(standing->pid) + ") serves " + GuidToBracedText(clsid);
        return PublishResult::OthersLive;
      }
      // Stale, damaged or our own: it goes, and ours takes its place.
      ::unlink(path.c_str());
      created = CreateEntryFile(path, text);
    }
    if (!created) {
      // The message is built before undo, whose unlink calls may change errno.
      why = "cannot create " + path.string() + ": " + std::strerror(errno);
      undo();
      return PublishResult::Failed;
    }
    made.push_back(path);
  }
  return PublishResult::Published;
}

void WithdrawClassEntries(const std::filesystem::path& folder, std::span<const Guid> clsids, pid_t pid) {
  for (const Guid& clsid : clsids) {
    const std::optional<ClassEntry> standing = ReadClassEntry(folder, clsid);
    // Another program may have replaced our entry in the meantime; its process id differs, so its
    // file stays.
    if (standing && standing->pid == pid) ::unlink(ClassEntryPath(folder, clsid).c_str());
  }
}

// lstat does not follow a symbolic link, so a link to a folder is refused even when its target
// would pass.
bool IsPrivateFolder(const std::filesystem::path& folder) {
  struct stat st;
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && OwnPrivateFile(st);
}

bool IsPrivateSocket(const std::filesystem::path& socket) {
  struct stat st;
  return ::lstat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && OwnPrivateFile(st);
}

}  // namespace orbel::com
