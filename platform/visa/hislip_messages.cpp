#include "platform/visa/hislip_messages.h"

namespace orbel {

std::array<char, kHislipHeaderBytes> EncodeHislipHeader(const HislipHeader& h) {
  std::array<char, kHislipHeaderBytes> out{};
  out[0] = 'H';
  out[1] = 'S';
  out[2] = static_cast<char>(h.type);
  out[3] = static_cast<char>(h.control);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<char>(h.parameter[i]);
  for (int i = 0; i < 8; ++i) out[8 + i] = static_cast<char>((h.payloadLength >> (8 * (7 - i))) & 0xFF);
  return out;
}

std::string EncodeHislipMessage(HislipType type, std::uint8_t control, std::uint32_t parameter,
                                std::string_view payload) {
  HislipHeader h;
  h.type = static_cast<std::uint8_t>(type);
  h.control = control;
  h.parameter = HislipParameterBytes(parameter);
  h.payloadLength = payload.size();
  const auto head = EncodeHislipHeader(h);
  std::string out(head.begin(), head.end());
  out.append(payload);
  return out;
}

std::optional<HislipHeader> DecodeHislipHeader(const char* b) {
  if (b[0] != 'H' || b[1] != 'S') return std::nullopt;
  HislipHeader h;
  h.type = static_cast<std::uint8_t>(b[2]);
  h.control = static_cast<std::uint8_t>(b[3]);
  for (int i = 0; i < 4; ++i) h.parameter[i] = static_cast<std::uint8_t>(b[4 + i]);
  for (int i = 0; i < 8; ++i) h.payloadLength = (h.payloadLength << 8) | static_cast<std::uint8_t>(b[8 + i]);
  return h;
}

std::uint32_t HislipParameter(const std::array<std::uint8_t, 4>& b) {
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

std::array<std::uint8_t, 4> HislipParameterBytes(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}

std::string HislipSize64(std::uint64_t v) {
  std::string out(8, '\0');
  for (int i = 0; i < 8; ++i) out[i] = static_cast<char>((v >> (8 * (7 - i))) & 0xFF);
  return out;
}

std::uint64_t HislipSize64Value(std::string_view bytes) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < 8 && i < bytes.size(); ++i) v = (v << 8) | static_cast<unsigned char>(bytes[i]);
  return v;
}

}  // namespace orbel
