#pragma once
// Answers to a binary block query: the block of given reals, and the hostile answers every
// block read must survive (an error within the time-out, nothing written).
#include "support/platform/recording_hislip_server.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orbel::test {

// The reals as the definite-length block of 64-bit little-endian reals that answers a query.
inline std::string RealBlock(const std::vector<double>& reals) {
  std::string bytes(reals.size() * 8, '\0');
  if (!reals.empty()) std::memcpy(bytes.data(), reals.data(), bytes.size());
  const std::string length = std::to_string(bytes.size());
  return "#" + std::to_string(length.size()) + length + bytes + "\n";
}

struct HostileReply {
  const char* what;
  HislipReply reply;
  std::uint32_t status;
};

// Announced sizes far beyond any buffer, a link dropped inside the block, a fatal error, no
// answer: each as the answer to a fresh session's first message.
inline std::vector<HostileReply> HostileBlockReplies() {
  constexpr std::uint32_t kFirst = 0xFFFFFF00u;  // the message id of a fresh session's first message
  const auto header = [](HislipType type, std::uint64_t length) {
    HislipHeader h;
    h.type = static_cast<std::uint8_t>(type);
    h.parameter = HislipParameterBytes(kFirst);
    h.payloadLength = length;
    const auto bytes = EncodeHislipHeader(h);
    return std::string(bytes.begin(), bytes.end());
  };
  const std::string values(40, '\x3f');
  return {
      {"a block of 10^9 bytes announced in a short response", HislipReply::Text("#9999999999\n"), 0xBFFF003F},
      {"a payload of 2^63 bytes announced", {std::nullopt, header(HislipType::DataEnd, 1ull << 63) + "#3100abc", false},
       0xBFFF0015},
      {"the link dropped inside the block", {std::nullopt, header(HislipType::DataEnd, 200) + "#3100abc", true},
       0xBFFF00A6},
      // Whole values (two and a half pairs) arrive before the link drops or stalls.
      {"the link dropped after whole values", {std::nullopt, header(HislipType::DataEnd, 200) + "#264" + values, true},
       0xBFFF00A6},
      {"a stall after whole values", {std::nullopt, header(HislipType::DataEnd, 200) + "#264" + values, false},
       0xBFFF0015},
      {"a fatal error", {std::nullopt, EncodeHislipMessage(HislipType::FatalError, 0, 0, "bad"), false}, 0xBFFF003E},
      {"no answer", HislipReply::Silence(), 0xBFFF0015},
  };
}

}  // namespace orbel::test
