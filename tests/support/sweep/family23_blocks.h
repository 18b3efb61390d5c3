#pragma once
// Family 23's power and correction tables as the analyzer stores them in its memory: a header
// (version, row count) and the rows, each followed by its CRC-32.
#include "foundation/files/crc32.h"

#include <cstdint>
#include <vector>

namespace orbel::test {

struct TFamily23Row {
  std::uint32_t MHz;
  std::uint16_t Value;  // the ALC block: code A in the low byte, code B in the high one
};

inline void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The block; `count` may differ from the rows given.
inline std::vector<std::uint8_t> Family23Block(std::uint16_t version, std::uint16_t count,
                                               const std::vector<TFamily23Row>& rows) {
  std::vector<std::uint8_t> b;
  const auto crc = [&b](std::size_t from) {
    PutLittleEndian(b, CalcCrc32(0, b.data() + from, static_cast<std::uint32_t>(b.size() - from)), 4);
  };
  PutLittleEndian(b, version, 2);
  PutLittleEndian(b, count, 2);
  crc(0);
  for (const TFamily23Row& r : rows) {
    PutLittleEndian(b, r.MHz, 4);
    PutLittleEndian(b, r.Value, 2);
    PutLittleEndian(b, 0, 2);
  }
  crc(8);
  return b;
}

}  // namespace orbel::test
