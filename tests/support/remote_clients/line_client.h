#pragma once
// A client of the raw-socket server: lines out, lines in. Its socket is non-blocking; every
// wait goes through the idle callback, so it runs on the server's thread as well as on its own.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"
#include "support/remote_clients/client_wait.h"

namespace orbel::test {

class LineClient {
public:
  explicit LineClient(ClientIdle idle = PollIdle) : idle_(std::move(idle)) {}
  // True once the connection is established; false when it is refused or fails, or after
  // maxWaits idle calls.
  bool Connect(std::uint16_t port, const char* address = "127.0.0.1", int maxWaits = 20000);
  void Disconnect() { fd_.reset(); }
  bool Connected() const { return fd_.valid(); }
  int Fd() const { return fd_.get(); }
  // From now on each operation below (a query: its send, then its read) also gives up once
  // limit has passed; TimedOut tells whether the last one did.
  void SetTimeLimit(std::chrono::milliseconds limit) { deadline_.SetLimit(limit); }
  bool TimedOut() const { return deadline_.TimedOut(); }

  // Sends all bytes, waiting as needed; false when the connection failed (or the time limit
  // is up).
  bool Send(std::string_view bytes);
  // The next line without its line feed; nothing when the connection ended or after
  // maxWaits idle calls.
  std::optional<std::string> ReadLine(int maxWaits = 20000);
  std::optional<std::string> Query(std::string_view line, int maxWaits = 20000);
  // The next response as a definite-length block ("#", the digit count, the byte count, the
  // bytes) and its line feed: the block without the line feed; nothing when the response is
  // no block, the connection ended, or after maxWaits idle calls.
  std::optional<std::string> ReadBlock(int maxWaits = 20000);
  // True once the server has closed the connection (reads what is there meanwhile).
  bool WaitClosed(int maxWaits = 20000);

private:
  // Adds what has arrived to the input, or waits once; false when the connection ended or
  // after maxWaits idle calls in all.
  bool Receive(int& waits, int maxWaits);

  platform::UniqueFd fd_;
  ClientIdle idle_;
  OperationDeadline deadline_;
  std::string input_;
};

}  // namespace orbel::test
