#pragma once
// Writers of the USB families' firmware resources, for the loaders' tests and the fuzz seeds:
// Intel HEX records and the block DSP image's one-byte-per-line text.
#include <cstdint>
#include <string>
#include <vector>

namespace orbel::test {

struct THexLine {
  std::uint16_t Address = 0;
  std::vector<std::uint8_t> Bytes;
  std::uint8_t Type = 0;  // 1: end of file
};
// One ":" record per line (CR LF), with its checksum.
std::string IntelHexText(const std::vector<THexLine>& records);

struct TBlockText {
  std::uint8_t Flags = 0;
  std::uint32_t WordAddress = 0;
  std::uint16_t Words = 0;
  std::vector<std::uint8_t> Bytes;  // written after the header unless Flags has bit 2
};
// Two header lines, each block, then a flags line with the end flag when withEnd.
std::string BlockDspImageText(const std::vector<TBlockText>& blocks, bool withEnd = true);

}  // namespace orbel::test
