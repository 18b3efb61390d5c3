#include "platform/visa/visa_resource.h"

#include "platform/tcp_socket.h"

#include <charconv>
#include <vector>

namespace orbel::platform::visa {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

bool allDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::optional<std::uint16_t> portOf(std::string_view s) {
  if (s.empty() || s.size() > 5 || !allDigits(s)) return std::nullopt;
  unsigned value = 0;
  std::from_chars(s.data(), s.data() + s.size(), value);
  if (value == 0 || value > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

std::vector<std::string_view> splitParts(std::string_view text) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t at = text.find("::");
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 2);
  }
}

}  // namespace

std::optional<VisaResource> ParseVisaResource(std::string_view text) {
  const auto parts = splitParts(text);
  if (parts.size() != 4) return std::nullopt;
  const std::string_view board = parts[0];
  if (board.size() < 5 || !equalsIgnoringCase(board.substr(0, 5), "TCPIP") || !allDigits(board.substr(5)) ||
      board.size() > 8)
    return std::nullopt;
  VisaResource r;
  r.host = std::string(parts[1]);
  if (!isIpv4Address(r.host)) return std::nullopt;
  if (equalsIgnoringCase(parts[3], "INSTR")) {
    std::string_view device = parts[2];
    const std::size_t comma = device.find(',');
    if (!equalsIgnoringCase(device.substr(0, comma), "hislip0")) return std::nullopt;
    r.kind = VisaResource::Kind::Hislip;
    r.port = kHislipDefaultPort;
    if (comma != std::string_view::npos) {
      const auto port = portOf(device.substr(comma + 1));
      if (!port) return std::nullopt;
      r.port = *port;
    }
    return r;
  }
  if (equalsIgnoringCase(parts[3], "SOCKET")) {
    const auto port = portOf(parts[2]);
    if (!port) return std::nullopt;
    r.kind = VisaResource::Kind::Socket;
    r.port = *port;
    return r;
  }
  return std::nullopt;
}

}  // namespace orbel::platform::visa
