#include "support/remote_clients/hislip_client.h"

#include "platform/tcp_socket.h"

namespace orbel::test {

bool HislipClient::OpenSync(std::uint16_t port, const char* address) {
  sync_ = ConnectWaiting(idle_, address, port);
  syncIn_.clear();
  return sync_.valid();
}

bool HislipClient::OpenAsync(std::uint16_t port, const char* address, const char* fromAddress) {
  async_ = ConnectWaiting(idle_, address, port, 20000, fromAddress);
  asyncIn_.clear();
  return async_.valid();
}

bool HislipClient::Connect(std::uint16_t port, const char vendor[2], const char* address) {
  return OpenSync(port, address) && Initialize(vendor) && OpenAsync(port, address) && PairAsync();
}

bool HislipClient::Initialize(const char vendor[2]) {
  const std::uint32_t initParam = (0x0100u << 16) | (std::uint32_t(std::uint8_t(vendor[0])) << 8) | std::uint8_t(vendor[1]);
  if (!Send(Channel::Sync, HislipType::Initialize, 0, initParam, "hislip0")) return false;
  HislipHeader reply;
  if (!ReadHeaderAnswer(Channel::Sync, HislipType::InitializeResponse, reply)) return false;
  sessionId_ = static_cast<std::uint16_t>(reply.parameter[2] | (reply.parameter[3] << 8));
  pairParameter_ = (std::uint32_t(reply.parameter[2]) << 8) | reply.parameter[3];
  return true;
}

bool HislipClient::PairAsync(int maxWaits) {
  if (!Send(Channel::Async, HislipType::AsyncInitialize, 0, pairParameter_)) return false;
  const auto m = Read(Channel::Async, maxWaits);
  return m && m->Type() == HislipType::AsyncInitializeResponse;
}

bool HislipClient::ReadHeaderAnswer(Channel c, HislipType expected, HislipHeader& out) {
  const auto m = Read(c);
  if (!m || m->Type() != expected) return false;
  out = m->header;
  return true;
}

bool HislipClient::SendRaw(Channel c, std::string_view bytes) {
  const int fd = Fd(c);
  while (!bytes.empty()) {
    if (fd < 0) return false;
    const auto r = platform::sendSome(fd, bytes.data(), bytes.size());
    if (r.kind == platform::IoResult::Kind::Done) {
      streams_.push_back({c, true, std::string(bytes.substr(0, r.bytes))});
      bytes.remove_prefix(r.bytes);
    } else if (r.kind == platform::IoResult::Kind::WouldBlock) idle_(fd, true);
    else return false;
  }
  return true;
}

bool HislipClient::Send(Channel c, HislipType type, std::uint8_t control, std::uint32_t parameter,
                        std::string_view payload) {
  log_.push_back({c, true, type});
  return SendRaw(c, EncodeHislipMessage(type, control, parameter, payload));
}

bool HislipClient::Write(std::string_view text, bool rmtDelivered) {
  messageId_ += 2;
  responseRead_ = false;
  return Send(Channel::Sync, HislipType::DataEnd, rmtDelivered ? 1 : 0, messageId_, text);
}

std::optional<std::string> HislipClient::ReadResponse(int maxWaits) {
  parts_.clear();
  std::string text;
  while (true) {
    auto m = Read(Channel::Sync, maxWaits);
    if (!m) return std::nullopt;
    if (m->Type() != HislipType::Data && m->Type() != HislipType::DataEnd) {
      parts_.push_back(*m);
      if (m->Type() == HislipType::Interrupted) return std::nullopt;
      continue;
    }
    text += m->payload;
    const bool end = m->Type() == HislipType::DataEnd;
    parts_.push_back(std::move(*m));
    if (end) {
      responseRead_ = true;
      return text;
    }
  }
}

std::optional<std::string> HislipClient::Query(std::string_view text, int maxWaits) {
  if (!Write(text)) return std::nullopt;
  return ReadResponse(maxWaits);
}

std::optional<HislipMessage> HislipClient::Read(Channel c, int maxWaits) {
  std::string& in = c == Channel::Sync ? syncIn_ : asyncIn_;
  for (int waits = 0;;) {
    if (in.size() >= kHislipHeaderBytes) {
      const auto h = DecodeHislipHeader(in.data());
      if (!h) return std::nullopt;
      if (in.size() >= kHislipHeaderBytes + h->payloadLength) {
        HislipMessage m{*h, in.substr(kHislipHeaderBytes, h->payloadLength)};
        in.erase(0, kHislipHeaderBytes + h->payloadLength);
        log_.push_back({c, false, m.Type()});
        return m;
      }
    }
    const int fd = Fd(c);
    if (fd < 0) return std::nullopt;
    char buffer[65536];
    const auto r = platform::receiveSome(fd, buffer, sizeof buffer);
    if (r.kind == platform::IoResult::Kind::Done) {
      in.append(buffer, r.bytes);
      streams_.push_back({c, false, std::string(buffer, r.bytes)});
    } else if (r.kind == platform::IoResult::Kind::WouldBlock) {
      if (++waits > maxWaits) return std::nullopt;
      idle_(fd, false);
    } else {
      return std::nullopt;
    }
  }
}

bool HislipClient::WaitClosed(Channel c, int maxWaits) {
  for (int waits = 0;;) {
    const int fd = Fd(c);
    if (fd < 0) return true;
    char buffer[65536];
    const auto r = platform::receiveSome(fd, buffer, sizeof buffer);
    if (r.kind == platform::IoResult::Kind::Done) {
      streams_.push_back({c, false, std::string(buffer, r.bytes)});
      continue;
    }
    if (r.kind != platform::IoResult::Kind::WouldBlock) return true;
    if (++waits > maxWaits) return false;
    idle_(fd, false);
  }
}

}  // namespace orbel::test
