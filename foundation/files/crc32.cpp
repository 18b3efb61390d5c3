#include "foundation/files/crc32.h"

#include <array>
#include <cstddef>
#include <limits>

namespace orbel {

namespace {

// The reflected polynomial from its exponents: bit 31 - e for each e of
// x^32 + x^26 + x^23 + x^22 + x^16 + x^12 + x^11 + x^10 + x^8 + x^7 + x^5 + x^4 + x^2 + x + 1.
constexpr std::uint32_t ReflectedPolynomial() {
  constexpr int exponents[] = {0, 1, 2, 4, 5, 7, 8, 10, 11, 12, 16, 22, 23, 26};
  std::uint32_t p = 0;
  for (int e : exponents) p |= std::uint32_t{1} << (31 - e);
  return p;
}
static_assert(ReflectedPolynomial() == 0xEDB88320u);

// Table k gives the CRC of a byte followed by k zero bytes, so eight bytes are folded at once
// (slicing by eight): the module records' checked blocks are read at USB speed.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
constexpr CrcTables MakeTables() {
  CrcTables t{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? ReflectedPolynomial() ^ (c >> 1) : c >> 1;
    t[0][n] = c;
  }
  for (std::size_t k = 1; k < 8; ++k)
    for (std::uint32_t n = 0; n < 256; ++n) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
  return t;
}

constexpr CrcTables kTables = MakeTables();
constexpr const std::array<std::uint32_t, 256>& kTable = kTables[0];

}  // namespace

std::uint32_t CalcCrc32(std::uint32_t crc, const void* data, std::uint32_t length) {
  // The length first: an empty piece must not reset a chained CRC.
  if (length == 0) return crc;
  if (!data) return 0;
  const auto* bytes = static_cast<const unsigned char*>(data);
  crc = ~crc;
  std::uint32_t i = 0;
  for (; i + 8 <= length; i += 8) {
    const unsigned char* b = bytes + i;
    const std::uint32_t lo = crc ^ (b[0] | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24);
    crc = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF] ^ kTables[4][lo >> 24] ^
          kTables[3][b[4]] ^ kTables[2][b[5]] ^ kTables[1][b[6]] ^ kTables[0][b[7]];
  }
  for (; i < length; ++i) crc = kTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

bool ReadCheckedRecord(std::istream& file, std::int32_t& position, void* buffer, std::uint32_t size) {
  if (position < 0 || (!buffer && size > 0)) return false;
  if (static_cast<std::int64_t>(position) + size + 4 > std::numeric_limits<std::int32_t>::max())
    return false;
  file.clear();  // a previous short read must not stop the next record
  if (!file.seekg(position, std::ios::beg)) return false;

  file.read(static_cast<char*>(buffer), static_cast<std::streamsize>(size));
  if (file.gcount() != static_cast<std::streamsize>(size)) return false;
  position += static_cast<std::int32_t>(size);

  unsigned char stored[4];
  file.read(reinterpret_cast<char*>(stored), 4);
  if (file.gcount() != 4) return false;
  position += 4;

  const std::uint32_t expected = std::uint32_t{stored[0]} | std::uint32_t{stored[1]} << 8 |
                                 std::uint32_t{stored[2]} << 16 | std::uint32_t{stored[3]} << 24;
  return CalcCrc32(0, buffer, size) == expected;
}

bool CrcTrails(std::span<const std::uint8_t> block) {
  if (block.size() < 4) return false;
  const std::size_t n = block.size() - 4;
  const std::uint8_t* c = block.data() + n;
  const std::uint32_t stored = std::uint32_t{c[0]} | std::uint32_t{c[1]} << 8 | std::uint32_t{c[2]} << 16 |
                               std::uint32_t{c[3]} << 24;
  return CalcCrc32(0, block.data(), static_cast<std::uint32_t>(n)) == stored;
}

}  // namespace orbel
