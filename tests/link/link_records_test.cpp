/*
 * Fixes the byte layout of the 32-byte command and 48-byte reply records exchanged with the
 * module. Fields are written through typed accessors and compared with raw bytes, or the other way
 * round, so a mistake made equally in reading and writing still shows. The remaining tests cover
 * the rules built on the records: which commands survive a flush, how the short family 1 reply is
 * widened, and how resync markers are numbered.
 */
#include "link/link_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace orbel {
namespace {

// Byte layouts of the fields that the peers rely on: each case writes one field through the
// typed accessor and checks the exact little-endian bytes at its offset.
struct TFieldCase {
  const char* name;
  std::size_t offset;
  std::uint32_t value;
  // In bytes; it selects which of the three setters the test uses.
  std::size_t width;
};

TEST(LinkRecords, CommandFieldLayoutsAreLittleEndianAtTheirOffsets) {
  const TFieldCase cases[] = {
      {"code", 0, 0xFFFC, 2},          {"step delay", 2, 0x11223344, 4},
      {"step source port", 6, 0x01, 1}, {"step timing flag", 7, 0x01, 1},
      {"step IFBW code", 8, 0x030A, 2}, {"step port switch delay", 10, 0xA1B2C3D4, 4},
      {"trigger delay", 6, 0xFFFFFFFE, 4}, {"marker sequence", 2, 0xBEEF, 2},
      {"last word", 30, 0x1234, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCmdRequest r;
    if (c.width == 1) r.SetU8(c.offset, static_cast<std::uint8_t>(c.value));
    if (c.width == 2) r.SetU16(c.offset, static_cast<std::uint16_t>(c.value));
    if (c.width == 4) r.SetU32(c.offset, c.value);
    for (std::size_t i = 0; i < TCmdRequest::kSize; ++i) {
      const bool inside = i >= c.offset && i < c.offset + c.width;
      // The lowest byte comes first: 0x11223344 at offset 2 gives 44 33 22 11 in bytes 2 to 5. All
      // bytes outside the field must stay 0, which catches a setter that writes too far.
      const auto expected = inside ? static_cast<std::uint8_t>(c.value >> (8 * (i - c.offset))) : 0;
      EXPECT_EQ(r.Bytes[i], expected) << "byte " << i;
    }
    if (c.width == 2) { EXPECT_EQ(r.U16(c.offset), c.value); }
    if (c.width == 4) { EXPECT_EQ(r.U32(c.offset), c.value); }
  }
}

TEST(LinkRecords, ReplyFieldsDecodeFromTheirOffsets) {
  TReply r;
  // Index and ports are packed into the first four bytes. The index 517 is 5 + 2 * 256, from the
  // code's low byte and the word at offset 2; the high byte 0x13 holds source port 3 in its low
  // digit and receiver port 1 in its high digit.
  r.SetCode(0x1305);
  r.SetU16(2, 0x0002);
  const float values[] = {1.5f, -2.25f, 3.0f, 4.0f, 5.5f, 6.5f, -7.0f, 8.0f};
  for (int i = 0; i < 8; ++i) r.SetF32(4 + 4 * i, values[i]);
  // Voltage readings are signed 32-bit values, so 0xFFFF0000 reads as -65536.
  r.SetU32(36, 0xFFFF0000u);
  r.SetU32(40, 0x00010000u);
  r.Bytes[46] = 1;

  EXPECT_EQ(r.PointIndex(), 517u);
  EXPECT_EQ(r.SourcePort(), 3u);
  EXPECT_EQ(r.ReceiverPort(), 1u);
  EXPECT_FLOAT_EQ(r.TestWaveRe(0), 1.5f);
  EXPECT_FLOAT_EQ(r.TestWaveIm(0), -2.25f);
  EXPECT_FLOAT_EQ(r.TestWaveRe(1), 3.0f);
  EXPECT_FLOAT_EQ(r.RefWaveRe(0), 5.5f);
  EXPECT_FLOAT_EQ(r.RefWaveIm(1), 8.0f);
  EXPECT_EQ(r.VoltReading(0), -65536);
  EXPECT_EQ(r.VoltReading(1), 65536);
  EXPECT_FALSE(r.GainFlag(0));
  EXPECT_TRUE(r.GainFlag(2));
  // The float bytes sit little-endian at +4.
  EXPECT_EQ(r.Bytes[4], 0x00);
  EXPECT_EQ(r.Bytes[7], 0x3F);  // 1.5f = 0x3FC00000
}

// Each wave field of a data record read back from raw bytes that carry a value at its
// offset alone: the accessor finds it there and no other accessor sees it.
TEST(LinkRecords, WaveFieldsSitAtTheirOffsets) {
  struct TWaveCase {
    const char* name;
    std::size_t offset;
    // Captureless lambdas convert to this plain function pointer, so the table can name an
    // accessor together with its index.
    float (*read)(const TReply&);
  };
  const TWaveCase cases[] = {
      {"test wave 0 re", 4, [](const TReply& r) { return r.TestWaveRe(0); }},
      {"test wave 0 im", 8, [](const TReply& r) { return r.TestWaveIm(0); }},
      {"test wave 1 re", 12, [](const TReply& r) { return r.TestWaveRe(1); }},
      {"test wave 1 im", 16, [](const TReply& r) { return r.TestWaveIm(1); }},
      {"reference wave 0 re", 20, [](const TReply& r) { return r.RefWaveRe(0); }},
      {"reference wave 0 im", 24, [](const TReply& r) { return r.RefWaveIm(0); }},
      {"reference wave 1 re", 28, [](const TReply& r) { return r.RefWaveRe(1); }},
      {"reference wave 1 im", 32, [](const TReply& r) { return r.RefWaveIm(1); }},
  };
  const std::uint8_t minusPi[4] = {0xDB, 0x0F, 0x49, 0xC0};  // -3.14159274f, little-endian
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint8_t raw[TReply::kSize] = {};
    std::memcpy(raw + c.offset, minusPi, 4);
    const TReply r = ReplyFromBytes(std::span<const std::uint8_t, TReply::kSize>(raw));
    // The address tells whether this is the case whose bytes were set. Exact comparison is right
    // here, because the bits are copied and not computed.
    for (const auto& other : cases) EXPECT_EQ(other.read(r), &other == &c ? -3.14159274f : 0.0f) << other.name;
    EXPECT_EQ(r.VoltReading(0), 0);
    EXPECT_EQ(r.VoltReading(1), 0);
    EXPECT_EQ(r.PointIndex(), 0u);
  }
}

// Temperatures go against the byte order of the other fields. Bytes 19 80 make 0x1980 = 6528, and
// 6528 / 256 is 25.5; FF 00 is read as signed, -256 / 256 = -1.
TEST(LinkRecords, TemperatureReadingsAreBigEndianWithEightFractionBits) {
  TReply r;
  r.SetCode(reply::MeasuredValues);
  r.Bytes[4] = 0x19;  // 25.5 degrees
  r.Bytes[5] = 0x80;
  r.Bytes[8] = 0xFF;  // -1.0 degree
  r.Bytes[9] = 0x00;
  EXPECT_DOUBLE_EQ(r.BigEndianTemperature(4), 25.5);
  EXPECT_DOUBLE_EQ(r.BigEndianTemperature(8), -1.0);
}

TEST(LinkRecords, EncodeDecodeRoundTripsThroughRawBytes) {
  TReply r;
  // Steps of 7 modulo 256 give all 48 bytes different values, so two swapped bytes would be
  // noticed.
  for (std::size_t i = 0; i < TReply::kSize; ++i) r.Bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  std::uint8_t raw[TReply::kSize];
  std::memcpy(raw, r.Bytes.data(), sizeof raw);
  EXPECT_EQ(ReplyFromBytes(std::span<const std::uint8_t, TReply::kSize>(raw)), r);

  TCmdRequest c(cmd::ArmTrigger);
  c.SetU8(2, 1);
  c.SetI32(6, -5);
  EXPECT_EQ(c.I32(6), -5);
  EXPECT_EQ(c.Code(), cmd::ArmTrigger);
  EXPECT_TRUE(c.IsControl());
}

// A field must lie entirely inside its record: 31 + 2 and 29 + 4 exceed 32, 45 + 4 exceeds 48,
// while 44 + 4 just fits.
TEST(LinkRecords, FieldsOutsideTheRecordAreRefused) {
  TCmdRequest c;
  EXPECT_THROW(c.SetU16(31, 1), std::out_of_range);
  EXPECT_THROW(c.U32(29), std::out_of_range);
  // The largest offset plus 4 wraps round to 3, so a check on the plain sum would let it through.
  EXPECT_THROW(c.SetU32(static_cast<std::size_t>(-1), 1), std::out_of_range);
  TReply r;
  EXPECT_THROW(r.F32(45), std::out_of_range);
  EXPECT_NO_THROW(r.U32(44));
}

TEST(LinkRecords, KeptSetIsExactlyThirteenCodes) {
  const std::uint16_t kept[] = {0xFFEB, 0xFFEE, 0xFFEF, 0xFFF0, 0xFFF1, 0xFFF2, 0xFFF3,
                                0xFFF5, 0xFFF7, 0xFFF8, 0xFFFA, 0xFFFD, 0xFFFE};
  int count = 0;
  // The counter is wider than the code: a 16-bit one would wrap from 0xFFFF to 0 and the loop
  // would never end.
  for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
    const bool expected = std::find(std::begin(kept), std::end(kept), code) != std::end(kept);
    EXPECT_EQ(IsKeptControlCode(static_cast<std::uint16_t>(code)), expected) << std::hex << code;
    count += IsKeptControlCode(static_cast<std::uint16_t>(code));
  }
  EXPECT_EQ(count, 13);
}

// Codes 0 to 4 are point commands. They are dropped together with Step and End, and the arm
// command is appended to the caller's list.
TEST(LinkRecords, FlushOfArmAndPointCommandsKeepsOnlyTheArm) {
  TCommandList list{TCmdRequest(cmd::ArmTrigger)};
  for (int i = 0; i < 5; ++i) list.emplace_back(static_cast<std::uint16_t>(i));
  list.emplace_back(cmd::Step);
  list.emplace_back(cmd::End);
  TCommandList kept;
  AppendKeptCommands(list, kept);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].Code(), cmd::ArmTrigger);

  // The byte form ignores a partial record at the end.
  std::vector<std::uint8_t> bytes(2 * TCmdRequest::kSize + 5, 0);
  // The buffer has 69 bytes, two whole records and 5 bytes over. Record 0 has code 0 and is
  // dropped, record 1 is kept, and the code at 64 belongs to no whole record.
  wire::PutU16(bytes.data() + 32, cmd::SourceOutput);
  wire::PutU16(bytes.data() + 64, cmd::SourceOutput);  // inside the partial tail
  TCommandList fromBytes;
  AppendKeptCommands(bytes, fromBytes);
  EXPECT_EQ(fromBytes.size(), 1u);
}

// The 32-byte record carries one reference wave, at bytes 20 to 27. Widening copies it to 28 to 35
// as the second wave and zeroes the rest, so the last four wire bytes do not appear in the result.
TEST(LinkRecords, Family1RecordWidensWithCopiedReferenceWave) {
  std::uint8_t wire32[TReply::kFamily1Size];
  for (std::size_t i = 0; i < sizeof wire32; ++i) wire32[i] = static_cast<std::uint8_t>(i + 1);
  const TReply r = WidenFamily1Record(std::span<const std::uint8_t, 32>(wire32));
  for (std::size_t i = 0; i < 28; ++i) EXPECT_EQ(r.Bytes[i], wire32[i]);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(r.Bytes[28 + i], wire32[20 + i]);
  for (std::size_t i = 36; i < 48; ++i) EXPECT_EQ(r.Bytes[i], 0);
  EXPECT_EQ(r.RefWaveRe(1), r.RefWaveRe(0));
}

TEST(LinkRecords, MarkerCarriesSequenceAndSequenceWraps) {
  const TCmdRequest m = MakeResyncMarker(0x1234);
  EXPECT_EQ(m.Code(), 0xFFFB);
  EXPECT_EQ(m.U16(2), 0x1234);
  for (std::size_t i = 4; i < 32; ++i) EXPECT_EQ(m.Bytes[i], 0);
  // The sequence is a 16-bit number and 0 is a valid value, so the count passes from 0xFFFF
  // straight to 0.
  EXPECT_EQ(NextSequence(0xFFFF), 0x0000);
  EXPECT_EQ(ReplyWireSize(1), 32u);
  EXPECT_EQ(ReplyWireSize(21), 48u);
}

}  // namespace
}  // namespace orbel
