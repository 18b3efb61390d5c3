/*
 * Composes firmware text in memory, every byte passing through one helper that writes two
 * upper-case hex digits.
 */
#include "support/link/firmware_text.h"

#include <cstdio>

namespace orbel::test {
namespace {

void AppendHexByte(std::string& text, unsigned b) {
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", b & 0xFF);
  text += digits;
}

}  // namespace

std::string IntelHexText(const std::vector<THexLine>& records) {
  std::string text;
  for (const auto& r : records) {
    std::vector<unsigned> bytes{static_cast<unsigned>(r.Bytes.size()), static_cast<unsigned>(r.Address >> 8),
                                static_cast<unsigned>(r.Address & 0xFF), r.Type};
    bytes.insert(bytes.end(), r.Bytes.begin(), r.Bytes.end());
    unsigned sum = 0;
    text += ':';
    for (unsigned b : bytes) {
      AppendHexByte(text, b);
      sum += b;
    }
    // Two's complement of the sum, so that all bytes of a record add up to 0 modulo 256: an end
    // record 00 00 00 01 gets FF. The outer mask turns 0x100 into 00.
    AppendHexByte(text, (0x100 - (sum & 0xFF)) & 0xFF);
    text += "\r\n";
  }
  return text;
}

std::string BlockDspImageText(const std::vector<TBlockText>& blocks, bool withEnd) {
  std::string text;
  auto line = [&](unsigned b) {
    AppendHexByte(text, b);
    text += "\r\n";
  };
  line(0);
  line(0);
  for (const auto& b : blocks) {
    line(b.Flags);
    line(0);
    for (int i = 0; i < 4; ++i) line(b.WordAddress >> (8 * i));
    line(b.Words & 0xFF);
    line(b.Words >> 8);
    if (!(b.Flags & 4))
      for (std::uint8_t v : b.Bytes) line(v);
  }
  if (withEnd) line(2);
  return text;
}

}  // namespace orbel::test
