#pragma once
#include <unistd.h>

#include <cstdint>
#include <fstream>

#include "platform/tcp_socket.h"

namespace orbel::test {

// A loopback port that was free a moment ago, for a server this process or a child opens next.
// It comes from below the kernel's ephemeral range: a port taken from that range can be handed
// meanwhile to any client connection of a suite running beside, and the server's open then
// fails. Each process starts at a place of its own (by its id) and gives no port twice before
// it has gone round the range; the instrument ports (4880-4911, 5025) lie below it.
inline std::uint16_t FreeLoopbackPort() {
  constexpr int kLowest = 10000, kStride = 16;
  static const int highest = [] {
    int low = 32768;
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    if (!(range >> low)) low = 32768;
    return low - 1;
  }();
  static int next = [] {
    const int slots = (highest - kLowest + 1) / kStride;
    return slots > 0 ? kLowest + static_cast<int>(::getpid() % slots) * kStride : kLowest;
  }();
  for (int tries = 0; highest >= kLowest && tries <= highest - kLowest; ++tries) {
    const int port = next;
    next = next >= highest ? kLowest : next + 1;
    if (platform::listenTcp("127.0.0.1", static_cast<std::uint16_t>(port))) return static_cast<std::uint16_t>(port);
  }
  // No range below the ephemeral one: any free port.
  platform::UniqueFd fd = platform::listenTcp("127.0.0.1", 0);
  return fd ? platform::localPort(fd.get()) : 0;
}

}  // namespace orbel::test
