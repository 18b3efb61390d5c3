#pragma once
// Owned file descriptors. Everything the program opens is close-on-exec, so a started program
// (the restart, the on-screen keyboard) inherits no sockets, locks or files of ours.
#include <string>
#include <utility>

namespace orbel::platform {

class UniqueFd {
public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() { reset(); }
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  explicit operator bool() const { return valid(); }
  int release() { return std::exchange(fd_, -1); }
  void reset(int fd = -1);

private:
  int fd_ = -1;
};

// open(2) with O_CLOEXEC added; an invalid descriptor on failure (errno tells why).
UniqueFd openFd(const std::string& path, int flags, unsigned mode = 0600);

// A close-on-exec pipe; both ends non-blocking when asked. False on failure.
bool makePipe(UniqueFd& readEnd, UniqueFd& writeEnd, bool nonBlocking = false);

// A close-on-exec, non-blocking eventfd counter starting at 0.
UniqueFd makeEventFd();

bool setNonBlocking(int fd, bool on = true);

}  // namespace orbel::platform
