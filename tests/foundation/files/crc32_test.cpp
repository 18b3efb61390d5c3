/*
 * Checks the CRC-32 routine against known check values, chained calls and a bit-by-bit reference,
 * then reads checksummed records back from files. Record appends the CRC to the data, Open writes
 * the bytes to a temporary file and returns a stream on it, and the reader moves a position that
 * the caller keeps. Record uses the routine under test, so the record tests show only that writer
 * and reader agree; the check values pin the CRC itself.
 */
#include "foundation/files/crc32.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace orbel {
namespace {

TEST(Crc32, CheckValuesAndChaining) {
  const char* digits = "123456789";
  EXPECT_EQ(CalcCrc32(0, digits, 9), 0xCBF43926u);
  // The result of one call is the start value of the next: "1234" and then "56789" give the CRC of
  // all nine digits.
  EXPECT_EQ(CalcCrc32(CalcCrc32(0, digits, 4), digits + 4, 5), 0xCBF43926u);
  const char* fox = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(CalcCrc32(0, fox, static_cast<std::uint32_t>(std::strlen(fox))), 0x414FA339u);
  EXPECT_EQ(CalcCrc32(0, digits, 0), 0u);
  // No pointer but a length of 5 gives 0, and the start value is dropped.
  EXPECT_EQ(CalcCrc32(0x12345678, nullptr, 5), 0u);
  // An empty piece, even without a pointer, leaves a chained CRC alone.
  const std::uint32_t first = CalcCrc32(0, digits, 4);
  EXPECT_EQ(CalcCrc32(first, digits, 0), first);
  EXPECT_EQ(CalcCrc32(first, nullptr, 0), first);
  EXPECT_EQ(CalcCrc32(CalcCrc32(first, nullptr, 0), digits + 4, 5), 0xCBF43926u);
}

// Eight bytes at a time give the bit-by-bit CRC at every length and starting offset.
TEST(Crc32, FoldedBytesAgreeWithTheBitwiseDefinition) {
  std::string data(300, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 131 + 7);
  auto bitwise = [](const char* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
      c ^= static_cast<unsigned char>(p[i]);
      // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
      // applied without a branch.
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
  };
  // The step of 13 is odd, so lengths 0, 13, 26, 39 and so on leave each remainder from 0 to 7
  // after division by eight.
  for (std::size_t offset : {0, 1, 3, 7})
    for (std::size_t n = 0; n + offset <= data.size(); n += 13)
      EXPECT_EQ(CalcCrc32(0, data.data() + offset, static_cast<std::uint32_t>(n)), n ? bitwise(data.data() + offset, n) : 0u)
          << offset << " " << n;
}

// size data bytes followed by their CRC-32, least significant byte first.
std::string Record(const std::string& data) {
  const std::uint32_t crc = CalcCrc32(0, data.data(), static_cast<std::uint32_t>(data.size()));
  std::string bytes = data;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((crc >> (8 * i)) & 0xFF);
  return bytes;
}

class CheckedRecord : public testing::Test {
protected:
  std::ifstream Open(const std::string& bytes) {
    const auto path = test::writeFile(dir_ / "records.bin", bytes);
    return std::ifstream(path, std::ios::binary);
  }
  test::TempDir dir_;
  char buffer_[10] = {};
};

TEST_F(CheckedRecord, ConsecutiveGoodRecordsRead) {
  std::ifstream file = Open(Record("0123456789") + Record("abcdefghij"));
  std::int32_t position = 0;
  EXPECT_TRUE(ReadCheckedRecord(file, position, buffer_, 10));
  EXPECT_EQ(position, 14);
  EXPECT_EQ(std::string(buffer_, 10), "0123456789");
  EXPECT_TRUE(ReadCheckedRecord(file, position, buffer_, 10));
  EXPECT_EQ(position, 28);
  EXPECT_EQ(std::string(buffer_, 10), "abcdefghij");
  EXPECT_FALSE(ReadCheckedRecord(file, position, buffer_, 10));  // the end of the file
  EXPECT_EQ(position, 28);
}

// The position shows how far a read came: 14 after a whole record with a wrong CRC, 10 when the
// data was read but not its checksum, and the start value when the data itself could not be read.
// In the last row the start plus 14 bytes is INT32_MAX + 2, which the position cannot hold.
TEST_F(CheckedRecord, DamageIsRejected) {
  struct Case {
    const char* what;
    std::string bytes;
    std::int32_t start;
    std::int32_t wantPosition;
  };
  std::string flipped = Record("0123456789");
  flipped[3] ^= 0x08;
  std::string badCrc = Record("0123456789");
  badCrc[12] ^= 0x01;
  const Case cases[] = {
      {"a flipped data bit", flipped, 0, 14},
      {"a flipped checksum bit", badCrc, 0, 14},
      {"cut inside the checksum", Record("0123456789").substr(0, 12), 0, 10},
      {"cut inside the data", Record("0123456789").substr(0, 7), 0, 0},
      {"an empty file", "", 0, 0},
      {"a negative position", Record("0123456789"), -1, -1},
      {"a position beyond the end", Record("0123456789"), 1000, 1000},
      {"a record that would pass 2^31 bytes", Record("0123456789"), INT32_MAX - 12, INT32_MAX - 12},
  };
  for (const Case& c : cases) {
    std::ifstream file = Open(c.bytes);
    std::int32_t position = c.start;
    EXPECT_FALSE(ReadCheckedRecord(file, position, buffer_, 10)) << c.what;
    EXPECT_EQ(position, c.wantPosition) << c.what;
  }
}

TEST_F(CheckedRecord, AFailedReadDoesNotStopTheNextOne) {
  std::ifstream file = Open(Record("0123456789"));
  // Ten bytes from 5 would end at 15, one past the 14-byte file. The stream's end or error state
  // must not make the read from 0 fail.
  std::int32_t beyond = 5;
  EXPECT_FALSE(ReadCheckedRecord(file, beyond, buffer_, 10));  // runs into the end
  std::int32_t position = 0;
  EXPECT_TRUE(ReadCheckedRecord(file, position, buffer_, 10));
  EXPECT_FALSE(ReadCheckedRecord(file, position, nullptr, 10));
  EXPECT_EQ(position, 14);
}

}  // namespace
}  // namespace orbel
