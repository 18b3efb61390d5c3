/*
 * Converts identifiers between their fields, 16 bytes and braced text. Both text directions go
 * through the byte form and share one table of digit positions, so writing and reading cannot
 * disagree about the layout.
 */
#include "platform/com/guid.h"

namespace orbel::com {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Positions of the hex digit pairs of the 16 bytes inside "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
constexpr std::array<int, 16> kBytePositions{1, 3, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 29, 31, 33, 35};
// 32 digits, 4 dashes and 2 braces. Checking this length first keeps the fixed positions used
// below inside the text.
constexpr std::size_t kBracedLength = 38;

}  // namespace

std::array<std::uint8_t, 16> GuidBytes(const Guid& g) {
  std::array<std::uint8_t, 16> b{};
  // The highest byte goes first whatever the machine's byte order: 0x6DF23ADF becomes 6D, F2, 3A,
  // DF.
  for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(g.data1 >> (24 - 8 * i));
  b[4] = static_cast<std::uint8_t>(g.data2 >> 8);
  b[5] = static_cast<std::uint8_t>(g.data2);
  b[6] = static_cast<std::uint8_t>(g.data3 >> 8);
  b[7] = static_cast<std::uint8_t>(g.data3);
  for (int i = 0; i < 8; ++i) b[8 + i] = g.data4[i];
  return b;
}

Guid GuidFromBytes(const std::array<std::uint8_t, 16>& b) {
  Guid g;
  // Widening to 32 unsigned bits before the shift matters: a byte of 0x80 or more shifted by 24
  // would not fit a signed int.
  g.data1 = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
  g.data2 = static_cast<std::uint16_t>((b[4] << 8) | b[5]);
  g.data3 = static_cast<std::uint16_t>((b[6] << 8) | b[7]);
  for (int i = 0; i < 8; ++i) g.data4[i] = b[8 + i];
  return g;
}

std::string GuidToBracedText(const Guid& guid) {
  std::string text = "{00000000-0000-0000-0000-000000000000}";
  const auto bytes = GuidBytes(guid);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text[kBytePositions[i]] = kHexDigits[bytes[i] >> 4];
    text[kBytePositions[i] + 1] = kHexDigits[bytes[i] & 0xF];
  }
  return text;
}

std::optional<Guid> GuidFromBracedText(std::string_view text) {
  if (text.size() != kBracedLength || text.front() != '{' || text.back() != '}') return std::nullopt;
  for (std::size_t dash : {9u, 14u, 19u, 24u}) {
    if (text[dash] != '-') return std::nullopt;
  }
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int high = HexValue(text[kBytePositions[i]]);
    const int low = HexValue(text[kBytePositions[i] + 1]);
    // HexValue gives -1 for anything but a hex digit, so a dash in a digit's place is refused
    // here.
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return GuidFromBytes(bytes);
}

}  // namespace orbel::com
