/*
 * Lets the kernel queue inotify events for one file and empties that queue on request.
 */
#include "support/open_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>

namespace orbel::test {

OpenWatch::OpenWatch(const std::filesystem::path& file) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ >= 0) watch_ = inotify_add_watch(fd_, file.c_str(), IN_OPEN | IN_ACCESS | IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF);
}

OpenWatch::~OpenWatch() {
  if (fd_ >= 0) close(fd_);
}

bool OpenWatch::Touched() {
  // Without a descriptor the answer is the same as for an untouched file, so a test must check
  // Watching() first.
  if (fd_ < 0) return false;
  bool any = false;
  // Aligned for the event records read into it, though only their arrival counts.
  alignas(inotify_event) std::array<char, 4096> buffer;
  while (read(fd_, buffer.data(), buffer.size()) > 0) any = true;
  return any;
}

}  // namespace orbel::test
