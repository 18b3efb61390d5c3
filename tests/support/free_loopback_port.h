#pragma once
#include <cstdint>

#include "platform/tcp_socket.h"

namespace orbel::test {

// A port that was free a moment ago (the kernel's ephemeral range: never the instrument ports).
inline std::uint16_t FreeLoopbackPort() {
  platform::UniqueFd fd = platform::listenTcp("127.0.0.1", 0);
  return fd ? platform::localPort(fd.get()) : 0;
}

}  // namespace orbel::test
