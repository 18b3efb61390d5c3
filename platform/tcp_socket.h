#pragma once
// A small TCP layer over the POSIX sockets: non-blocking IPv4 listeners and connections for
// the remote servers and their test clients. Every descriptor is close-on-exec; sending never
// raises SIGPIPE.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"

namespace orbel::platform {

// A listening socket on address:port (dotted IPv4; "0.0.0.0" is every interface), non-blocking.
// SO_REUSEADDR only: a port that another program listens on stays busy, so the caller can
// fall back. Port 0 takes a free port (localPort tells which). Invalid on failure.
UniqueFd listenTcp(const std::string& address, std::uint16_t port, int backlog = 64);

// The next pending connection, non-blocking and close-on-exec; invalid when none is pending
// or on failure (errno tells which: EAGAIN/EWOULDBLOCK for none).
UniqueFd acceptTcp(int listenFd);

// A connection to address:port; blocking unless asked. A non-blocking connect may still be in
// progress on return. fromAddress, when given, is the local address to connect from.
UniqueFd connectTcp(const std::string& address, std::uint16_t port, bool nonBlocking = false,
                    const std::string& fromAddress = {});

// Outcome of one send or receive on a non-blocking socket.
struct IoResult {
  enum class Kind { Done, WouldBlock, Closed, Failed } kind;
  std::size_t bytes = 0;
};
// Hands as many bytes as the socket takes; never SIGPIPE.
IoResult sendSome(int fd, const void* data, std::size_t length);
// The same for two runs sent as one (a message's header and its payload where it lies): one
// call, bytes counting through first and then second.
IoResult sendSomeOfTwo(int fd, std::string_view first, std::string_view second);
// Reads what is there: Done with bytes > 0, Closed at the peer's end of stream.
IoResult receiveSome(int fd, void* data, std::size_t length);

bool setNoDelay(int fd);
// The peer's IPv4 address in dotted form; empty when unknown.
std::string peerAddress(int fd);
// The port a socket is bound to; 0 when unknown.
std::uint16_t localPort(int fd);
// True for a dotted IPv4 address that a socket can be bound to.
bool isIpv4Address(const std::string& text);

}  // namespace orbel::platform
