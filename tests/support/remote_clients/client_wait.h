#pragma once
// How a client waits for its socket: on the test's own thread it runs the server's loop
// (idle), on a thread of its own it lets poll(2) wait.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/unique_fd.h"

namespace orbel::test {

// Called whenever a client must wait for its socket; the default waits in poll(2) for up to
// 10 ms. A client on the server's thread passes a pass of the server's loop.
using ClientIdle = std::function<void(int fd, bool forWrite)>;
void PollIdle(int fd, bool forWrite);

// A bound in time on each operation of a client (a connect, a send, a read), beside its count
// of waits: none unless a limit is set, so a client waits as it always has. A benchmark sets
// one, so a peer that never answers ends its row instead of the run.
class OperationDeadline {
public:
  using Clock = std::chrono::steady_clock;
  void SetLimit(std::chrono::milliseconds limit) { limit_ = limit; }
  std::optional<std::chrono::milliseconds> Limit() const { return limit_; }
  // An operation begins: its time counts from now.
  void Begin() {
    timedOut_ = false;
    if (limit_) end_ = Clock::now() + *limit_;
  }
  // True, and kept until the next Begin, once the operation's time is up.
  bool Expired() {
    if (limit_ && Clock::now() >= end_) timedOut_ = true;
    return timedOut_;
  }
  // Whether the last operation ended because its time was up.
  bool TimedOut() const { return timedOut_; }

private:
  std::optional<std::chrono::milliseconds> limit_;
  Clock::time_point end_{};
  bool timedOut_ = false;
};

// A non-blocking connection to address:port, established: its connect is waited for through
// idle, at most maxWaits calls (and until the deadline, when given, is up). Empty when it is
// refused, fails or is still pending then.
platform::UniqueFd ConnectWaiting(const ClientIdle& idle, const char* address, std::uint16_t port,
                                  int maxWaits = 20000, const char* fromAddress = "",
                                  OperationDeadline* deadline = nullptr);

}  // namespace orbel::test
