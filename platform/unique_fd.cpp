/*
 * Closes owned descriptors and makes new ones, with close-on-exec set in the creating call itself,
 * so that no fork and exec on another thread can slip in before the flag is there.
 */
#include "platform/unique_fd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace orbel::platform {

void UniqueFd::reset(int fd) {
  // Resetting to the number already held must not close it, or the object would own a dead
  // descriptor.
  if (fd_ >= 0 && fd_ != fd) {
    // Linux releases the descriptor even when close reports EINTR; never retry.
    ::close(fd_);
  }
  fd_ = fd;
}

UniqueFd openFd(const std::string& path, int flags, unsigned mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  return UniqueFd(fd);
}

bool makePipe(UniqueFd& readEnd, UniqueFd& writeEnd, bool nonBlocking) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | (nonBlocking ? O_NONBLOCK : 0)) != 0) return false;
  readEnd.reset(fds[0]);
  writeEnd.reset(fds[1]);
  return true;
}

UniqueFd makeEventFd() { return UniqueFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)); }

bool setNonBlocking(int fd, bool on) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  // Starts from the flags just read, so that the others, such as O_APPEND, survive.
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return ::fcntl(fd, F_SETFL, flags) == 0;
}

}  // namespace orbel::platform
