#include "platform/watched_socket.h"

#include <cerrno>
#include <chrono>

#include "platform/tcp_socket.h"

namespace orbel::platform {

WatchedSocket::WatchedSocket(EventLoop& loop, UniqueFd fd, std::function<void(IoReady)> onReady)
    : loop_(loop), fd_(std::move(fd)), onReady_(std::move(onReady)) {}

void WatchedSocket::setInterest(bool read, bool write) {
  if (!fd_ || (read == read_ && write == write_ && (watch_ != 0) == (read || write))) return;
  if (watch_ != 0) loop_.unwatchFd(watch_);
  watch_ = 0;
  read_ = read;
  write_ = write;
  if (!read && !write) return;
  const IoReady what = read && write ? IoReady::Read | IoReady::Write : read ? IoReady::Read : IoReady::Write;
  watch_ = loop_.watchFd(fd_.get(), what, [this](IoReady ready) { onReady_(ready); });
}

void WatchedSocket::close() {
  if (watch_ != 0) loop_.unwatchFd(watch_);
  watch_ = 0;
  read_ = write_ = false;
  fd_.reset();
}

TcpListener::TcpListener(EventLoop& loop, std::function<bool()> hasRoom, std::function<void(UniqueFd)> onConnection)
    : loop_(loop), hasRoom_(std::move(hasRoom)), onConnection_(std::move(onConnection)) {}

bool TcpListener::open(const std::string& address, std::uint16_t port) {
  close();
  UniqueFd fd = listenTcp(address, port);
  if (!fd) return false;
  port_ = localPort(fd.get());
  socket_ = std::make_unique<WatchedSocket>(loop_, std::move(fd), [this](IoReady) { acceptPending(); });
  socket_->setInterest(true, false);
  return true;
}

void TcpListener::close() {
  if (restTimer_ != 0) loop_.stopTimer(restTimer_);
  restTimer_ = 0;
  socket_.reset();
}

void TcpListener::acceptPending() {
  // A bounded number per event keeps one flood from starving the other watches.
  for (int i = 0; i < 16 && socket_; ++i) {
    UniqueFd fd = acceptTcp(socket_->fd());
    if (!fd) {
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        socket_->setInterest(false, false);
        restTimer_ = loop_.startTimer(std::chrono::milliseconds(100), [this] {
          restTimer_ = 0;
          if (socket_) socket_->setInterest(true, false);
        });
      }
      return;
    }
    if (!hasRoom_()) continue;  // closes it
    onConnection_(std::move(fd));
  }
}

}  // namespace orbel::platform
