#pragma once
// How a client waits for its socket: on the test's own thread it runs the server's loop
// (idle), on a thread of its own it lets poll(2) wait.
#include <cstdint>
#include <functional>

#include "platform/unique_fd.h"

namespace orbel::test {

// Called whenever a client must wait for its socket; the default waits in poll(2) for up to
// 10 ms. A client on the server's thread passes a pass of the server's loop.
using ClientIdle = std::function<void(int fd, bool forWrite)>;
void PollIdle(int fd, bool forWrite);

// A non-blocking connection to address:port, established: its connect is waited for through
// idle, at most maxWaits calls. Empty when it is refused, fails or is still pending then.
platform::UniqueFd ConnectWaiting(const ClientIdle& idle, const char* address, std::uint16_t port,
                                  int maxWaits = 20000, const char* fromAddress = "");

}  // namespace orbel::test
