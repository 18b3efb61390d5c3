#include "support/remote_clients/line_client.h"

#include "platform/tcp_socket.h"

namespace orbel::test {

bool LineClient::Connect(std::uint16_t port, const char* address, int maxWaits) {
  fd_ = ConnectWaiting(idle_, address, port, maxWaits);
  input_.clear();
  return fd_.valid();
}

bool LineClient::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    if (!fd_) return false;
    const auto r = platform::sendSome(fd_.get(), bytes.data(), bytes.size());
    if (r.kind == platform::IoResult::Kind::Done) bytes.remove_prefix(r.bytes);
    else if (r.kind == platform::IoResult::Kind::WouldBlock) idle_(fd_.get(), true);
    else return false;
  }
  return true;
}

std::optional<std::string> LineClient::ReadLine(int maxWaits) {
  for (int waits = 0;;) {
    const std::size_t lf = input_.find('\n');
    if (lf != std::string::npos) {
      std::string line = input_.substr(0, lf);
      input_.erase(0, lf + 1);
      return line;
    }
    if (!fd_) return std::nullopt;
    char buffer[65536];
    const auto r = platform::receiveSome(fd_.get(), buffer, sizeof buffer);
    if (r.kind == platform::IoResult::Kind::Done) {
      input_.append(buffer, r.bytes);
    } else if (r.kind == platform::IoResult::Kind::WouldBlock) {
      if (++waits > maxWaits) return std::nullopt;
      idle_(fd_.get(), false);
    } else {
      return std::nullopt;
    }
  }
}

std::optional<std::string> LineClient::Query(std::string_view line, int maxWaits) {
  if (!Send(std::string(line) + "\n")) return std::nullopt;
  return ReadLine(maxWaits);
}

bool LineClient::WaitClosed(int maxWaits) {
  for (int waits = 0; fd_;) {
    char buffer[65536];
    const auto r = platform::receiveSome(fd_.get(), buffer, sizeof buffer);
    if (r.kind == platform::IoResult::Kind::Done) continue;
    if (r.kind != platform::IoResult::Kind::WouldBlock) return true;
    if (++waits > maxWaits) return false;
    idle_(fd_.get(), false);
  }
  return true;
}

}  // namespace orbel::test
