#pragma once
// The resource strings the built-in client opens: "TCPIP[n]::host::hislip0[,port]::INSTR" and
// "TCPIP[n]::host::port::SOCKET", host a dotted IPv4 address; keywords in any letter case.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbel::platform::visa {

struct VisaResource {
  enum class Kind { Hislip, Socket } kind = Kind::Hislip;
  std::string host;
  std::uint16_t port = 4880;
};

inline constexpr std::uint16_t kHislipDefaultPort = 4880;

// Nothing for any other text.
std::optional<VisaResource> ParseVisaResource(std::string_view text);

}  // namespace orbel::platform::visa
