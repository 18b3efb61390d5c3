/*
 * Sends and receives over a non-blocking socket, handing control to the idle callback whenever the
 * socket would block. Received bytes gather in input_, from which ReadLine and ReadBlock cut one
 * response and leave the rest for the next call. Public operations that wait restart the deadline,
 * so Query gives its send and its read a full limit each.
 */
#include "support/remote_clients/line_client.h"

#include "platform/tcp_socket.h"

namespace orbel::test {

bool LineClient::Connect(std::uint16_t port, const char* address, int maxWaits) {
  deadline_.Begin();
  fd_ = ConnectWaiting(idle_, address, port, maxWaits, "", &deadline_);
  // Leftover bytes of an earlier connection would otherwise be read as this one's first reply.
  input_.clear();
  return fd_.valid();
}

bool LineClient::Send(std::string_view bytes) {
  deadline_.Begin();
  while (!bytes.empty()) {
    if (!fd_) return false;
    const auto r = platform::sendSome(fd_.get(), bytes.data(), bytes.size());
    // A send may take only part of the bytes; the rest goes out on the next turn.
    if (r.kind == platform::IoResult::Kind::Done) bytes.remove_prefix(r.bytes);
    else if (r.kind == platform::IoResult::Kind::WouldBlock && !deadline_.Expired()) idle_(fd_.get(), true);
    else return false;
  }
  return true;
}

// True means look again, not that bytes arrived: a wait returns true too. The caller owns waits,
// so maxWaits spans its whole read.
bool LineClient::Receive(int& waits, int maxWaits) {
  if (!fd_) return false;
  char buffer[65536];
  const auto r = platform::receiveSome(fd_.get(), buffer, sizeof buffer);
  if (r.kind == platform::IoResult::Kind::Done) {
    input_.append(buffer, r.bytes);
    return true;
  }
  if (r.kind != platform::IoResult::Kind::WouldBlock || ++waits > maxWaits || deadline_.Expired()) return false;
  idle_(fd_.get(), false);
  return true;
}

std::optional<std::string> LineClient::ReadLine(int maxWaits) {
  deadline_.Begin();
  for (int waits = 0;;) {
    const std::size_t lf = input_.find('\n');
    if (lf != std::string::npos) {
      std::string line = input_.substr(0, lf);
      input_.erase(0, lf + 1);
      return line;
    }
    // An unfinished line stays in input_, so a later call can complete it.
    if (!Receive(waits, maxWaits)) return std::nullopt;
  }
}

std::optional<std::string> LineClient::ReadBlock(int maxWaits) {
  deadline_.Begin();
  int waits = 0;
  const auto fill = [&](std::size_t n) {
    while (input_.size() < n)
      if (!Receive(waits, maxWaits)) return false;
    return true;
  };
  if (!fill(2) || input_[0] != '#' || input_[1] < '1' || input_[1] > '9') return std::nullopt;
  const std::size_t digits = static_cast<std::size_t>(input_[1] - '0');
  if (!fill(2 + digits)) return std::nullopt;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = input_[2 + i];
    if (c < '0' || c > '9') return std::nullopt;
    bytes = bytes * 10 + static_cast<std::size_t>(c - '0');
  }
  // For "#15hello" digits is 1, bytes 5 and size 8; the line feed is then input_[8], and nine
  // characters are erased.
  const std::size_t size = 2 + digits + bytes;
  if (!fill(size + 1) || input_[size] != '\n') return std::nullopt;
  std::string block = input_.substr(0, size);
  input_.erase(0, size + 1);
  return block;
}

std::optional<std::string> LineClient::Query(std::string_view line, int maxWaits) {
  if (!Send(std::string(line) + "\n")) return std::nullopt;
  return ReadLine(maxWaits);
}

bool LineClient::WaitClosed(int maxWaits) {
  deadline_.Begin();
  for (int waits = 0; fd_;) {
    char buffer[65536];
    const auto r = platform::receiveSome(fd_.get(), buffer, sizeof buffer);
    // Data arriving before the close is dropped, not added to input_.
    if (r.kind == platform::IoResult::Kind::Done) continue;
    if (r.kind != platform::IoResult::Kind::WouldBlock) return true;
    if (++waits > maxWaits || deadline_.Expired()) return false;
    idle_(fd_.get(), false);
  }
  return true;
}

}  // namespace orbel::test
