#pragma once
// Sends every byte on a non-blocking socket, waiting while it is full; false when the peer
// went away. For the test servers and relays on threads of their own.
#include <poll.h>

#include <string_view>

#include "platform/tcp_socket.h"

namespace orbel::test {

inline bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto r = platform::sendSome(fd, bytes.data(), bytes.size());
    if (r.kind == platform::IoResult::Kind::Done) {
      bytes.remove_prefix(r.bytes);
    } else if (r.kind == platform::IoResult::Kind::WouldBlock) {
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace orbel::test
