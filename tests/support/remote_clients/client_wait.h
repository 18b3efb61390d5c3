#pragma once
// How a client waits for its socket: on the test's own thread it runs the server's loop
// (idle), on a thread of its own it lets poll(2) wait.
#include <functional>

namespace orbel::test {

// Called whenever a client must wait for its socket; the default waits in poll(2) for up to
// 10 ms. A client on the server's thread passes a pass of the server's loop.
using ClientIdle = std::function<void(int fd, bool forWrite)>;
void PollIdle(int fd, bool forWrite);

}  // namespace orbel::test
