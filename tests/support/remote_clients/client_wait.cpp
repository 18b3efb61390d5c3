/*
 * Waits are made of short steps, so that a client can share a thread with the server it talks to:
 * ConnectWaiting looks at the socket without blocking and leaves the waiting to idle.
 */
#include "support/remote_clients/client_wait.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/tcp_socket.h"

namespace orbel::test {

void PollIdle(int fd, bool forWrite) {
  pollfd p{fd, static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
  ::poll(&p, 1, 10);
}

platform::UniqueFd ConnectWaiting(const ClientIdle& idle, const char* address, std::uint16_t port, int maxWaits,
                                  const char* fromAddress, OperationDeadline* deadline) {
  platform::UniqueFd fd = platform::connectTcp(address, port, true, fromAddress);
  if (!fd) return {};
  // The connect has ended once the socket is writable (or in error); SO_ERROR tells which.
  for (int waits = 0;;) {
    pollfd p{fd.get(), POLLOUT, 0};
    const int ready = ::poll(&p, 1, 0);
    if (ready > 0) {
      int error = 0;
      socklen_t length = sizeof error;
      if (::getsockopt(fd.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return {};
      return fd;
    }
    if (ready < 0 && errno != EINTR) return {};
    // With maxWaits 2, idle runs at most twice and the socket is looked at once more after the
    // second. An interrupted poll counts as a wait too.
    if (++waits > maxWaits || (deadline && deadline->Expired())) return {};
    idle(fd.get(), true);
  }
}

}  // namespace orbel::test
