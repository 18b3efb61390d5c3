#include "platform/tcp_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace orbel::platform {

namespace {

bool fillAddress(const std::string& address, std::uint16_t port, sockaddr_in& out) {
  out = {};
  out.sin_family = AF_INET;
  out.sin_port = htons(port);
  return inet_pton(AF_INET, address.c_str(), &out.sin_addr) == 1;
}

// The outcome of a send call, repeated when a signal interrupted it.
template <class Send>
IoResult Sent(const Send& send) {
  while (true) {
    const ssize_t n = send();
    if (n >= 0) return {IoResult::Kind::Done, static_cast<std::size_t>(n)};
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {IoResult::Kind::WouldBlock};
    if (errno == EPIPE || errno == ECONNRESET) return {IoResult::Kind::Closed};
    return {IoResult::Kind::Failed};
  }
}

}  // namespace

bool isIpv4Address(const std::string& text) {
  sockaddr_in a;
  return fillAddress(text, 0, a);
}

UniqueFd listenTcp(const std::string& address, std::uint16_t port, int backlog) {
  sockaddr_in addr;
  if (!fillAddress(address, port, addr)) {
    errno = EINVAL;
    return {};
  }
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd) return {};
  const int one = 1;
  if (::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) != 0) return {};
  if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) return {};
  if (::listen(fd.get(), backlog) != 0) return {};
  return fd;
}

UniqueFd acceptTcp(int listenFd) {
  int fd;
  do {
    fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return UniqueFd(fd);
}

UniqueFd connectTcp(const std::string& address, std::uint16_t port, bool nonBlocking, const std::string& fromAddress) {
  sockaddr_in addr;
  if (!fillAddress(address, port, addr)) {
    errno = EINVAL;
    return {};
  }
  UniqueFd fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0));
  if (!fd) return {};
  if (!fromAddress.empty()) {
    sockaddr_in local;
    if (!fillAddress(fromAddress, 0, local) ||
        ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
      return {};
  }
  int rc;
  do {
    rc = ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  } while (rc != 0 && errno == EINTR && !nonBlocking);
  if (rc != 0 && !(nonBlocking && (errno == EINPROGRESS || errno == EINTR))) return {};
  return fd;
}

IoResult sendSome(int fd, const void* data, std::size_t length) {
  return Sent([&] { return ::send(fd, data, length, MSG_NOSIGNAL); });
}

IoResult sendSomeOfTwo(int fd, std::string_view first, std::string_view second) {
  iovec parts[2] = {{const_cast<char*>(first.data()), first.size()}, {const_cast<char*>(second.data()), second.size()}};
  msghdr message{};
  message.msg_iov = parts;
  message.msg_iovlen = 2;
  return Sent([&] { return ::sendmsg(fd, &message, MSG_NOSIGNAL); });
}

IoResult receiveSome(int fd, void* data, std::size_t length) {
  while (true) {
    const ssize_t n = ::recv(fd, data, length, 0);
    if (n > 0) return {IoResult::Kind::Done, static_cast<std::size_t>(n)};
    if (n == 0) return {length == 0 ? IoResult::Kind::Done : IoResult::Kind::Closed};
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return {IoResult::Kind::WouldBlock};
    if (errno == ECONNRESET) return {IoResult::Kind::Closed};
    return {IoResult::Kind::Failed};
  }
}

bool setNoDelay(int fd) {
  const int one = 1;
  return ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one) == 0;
}

std::string peerAddress(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || addr.sin_family != AF_INET) return {};
  char text[INET_ADDRSTRLEN] = {};
  if (!inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text)) return {};
  return text;
}

std::uint16_t localPort(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
  return ntohs(addr.sin_port);
}

}  // namespace orbel::platform
