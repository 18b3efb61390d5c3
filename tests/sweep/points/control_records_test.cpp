/*
 * Checks the number encodings and byte layouts of the engine control and PXI point records by
 * building a record and reading its fields back at fixed offsets.
 */
#include "sweep/points/control_records.h"
#include "sweep/factory/power_module.h"
#include "sweep/points/gain_thresholds.h"
#include "sweep/points/pxi_point_commands.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

TEST(GainThresholdWords, NeutralFactorsGiveTheThresholdsAsFractionsOfFullScale) {
  const TPowerModule neutral(44);
  auto w = ComputeGainThresholdWords(-26, -29, neutral, 100e3, 9e9);
  // The second argument comes first: 10^(-29/20) is about 0.0355 of 2^32, and 10^(-26/20) about
  // 0.0501.
  EXPECT_EQ(w, (std::array<std::uint32_t, 4>{152391190, 215258277, 152391190, 215258277}));
  w = ComputeGainThresholdWords(3, 1, neutral, 100e3, 9e9);
  EXPECT_EQ(w, (std::array<std::uint32_t, 4>{4294967295u, 4294967295u, 4294967295u, 4294967295u}));
  // Exponents out of range: a huge negative threshold is 0, a huge positive one full scale.
  w = ComputeGainThresholdWords(1e9, -1e9, neutral, 100e3, 9e9);
  EXPECT_EQ(w[0], 0u);
  EXPECT_EQ(w[1], 4294967295u);
}

TEST(ControlRecords, LayoutsOfTheEngineControls) {
  const auto g = GainSwitchingRecord(true, {1, 2, 3, 0xFFFFFFFFu});
  EXPECT_EQ(g.Code(), 0xFFEF);
  EXPECT_EQ(g.U8(2), 1);
  EXPECT_EQ(g.U32(4), 1u);
  EXPECT_EQ(g.U32(16), 0xFFFFFFFFu);
  const auto ref = ReferenceRecord(true, 1);
  EXPECT_EQ(ref.Code(), 0xFFF5);
  EXPECT_EQ(ref.U16(2), 0x0101);
  EXPECT_EQ(VcoCalModeRecord(2).U16(2), 0x0101);
  EXPECT_EQ(VcoCalModeRecord(1).U16(2), 0x0001);
  // A negative adjustment is stored as a two's complement byte: 256 - 3 is 253, or 0xFD.
  EXPECT_EQ(FreqAdjustRecord(-3).U8(2), 0xFD);
  const auto out = OutputTriggerRecord(true, 1, 4);
  // Folds three bytes into one number: 411 stands for 1, 1 and 4 in bytes 2, 3 and 4.
  EXPECT_EQ(out.U8(2) + out.U8(3) * 10 + out.U8(4) * 100, 411);
}

TEST(ControlRecords, ArmRecordCarriesTheDelayInQuantaRoundedHalfAway) {
  struct TCase {
    double Delay;
    std::int32_t Quanta;
  };
  // 2.46e-6 s is 24.6 quanta and becomes 25. A delay too long for the field stops at the largest
  // 32-bit value.
  for (const TCase c : {TCase{2.46e-6, 25}, TCase{-2.46e-6, -25}, TCase{0, 0}, TCase{1e30, 2147483647}}) {
    const auto r = ArmTriggerRecord(1, 1, 1, c.Delay, 1e-7);
    EXPECT_EQ(r.Code(), 0xFFF3);
    EXPECT_EQ(r.I32(6), c.Quanta) << c.Delay;
    EXPECT_EQ(r.U8(2) + r.U8(3) + r.U8(4), 3);
  }
}

TEST(ControlRecords, PackWordAndTemperatures) {
  EXPECT_EQ(PackWord(0xFFFF), 0xFFFFu);
  // Bits 16 and 17 move down two places, so 0x30000 becomes 0xC000.
  EXPECT_EQ(PackWord(0x30000), 0xC000u);
  EXPECT_EQ(PackWord(0xABC5FFFFu), 0xABC17FFFu | 0xFFFFu);
  // The low byte is the signed whole part and the high byte counts 256ths: 0x19 is 25 and 0x40
  // adds 0.25.
  EXPECT_DOUBLE_EQ(DecodeTemperature(0x4019), 25.25);
  EXPECT_DOUBLE_EQ(DecodeTemperature(0x8001), 1.5);
  EXPECT_DOUBLE_EQ(DecodeTemperature(0x00FF), -1.0);
}

TEST(PxiPointRecords, IfBandwidthCodes) {
  struct TCase {
    double Hz;
    std::uint16_t Code;
  };
  // The low byte is a mantissa and the high byte a signed power of ten, so 0x020A is 10 * 10^2.
  // The nearest table value is taken: 130 Hz becomes 150, coded 0x010F.
  for (const TCase c : {TCase{1200, 0x020A}, {3000, 0x021E}, {110, 0x010A}, {0.5, 0xFE32}, {130, 0x010F},
                        {450, 0x0132}, {650, 0x0146}}) {
    EXPECT_EQ(IFBWCode(c.Hz), c.Code) << c.Hz;
  }
  EXPECT_DOUBLE_EQ(IFBWOfCode(0x020A), 1000);
  EXPECT_NEAR(IFBWOfCode(0xFE32), 0.5, 1e-12);
  // Degenerate bandwidths still give a code of the table.
  for (double x : {0.0, -5.0, std::nan(""), 1e300}) EXPECT_NE(IFBWCode(x) & 0xFF, 0) << x;
}

TEST(PxiPointRecords, PointIndexSplitsIntoCodeAndWord) {
  TSynthWord lo{}, rf{};
  for (std::size_t b = 0; b < 16; ++b) {
    lo[b] = static_cast<std::uint8_t>(b + 1);
    rf[b] = static_cast<std::uint8_t>(0x80 + b);
  }
  // 300 is 0x12C: 0x2C goes into the code and the remaining 1 into the word at byte 30.
  const auto r = PxiPointCommand(300, 1, 0, lo, rf, 0x1234, 0x5678);
  EXPECT_EQ(r.Code() & 0xFF, 0x2C);
  EXPECT_EQ(SourcePortOf(r.Code()), 1);
  EXPECT_EQ(r.U16(30), 1);
  EXPECT_EQ(PointIndexOf(r.Code(), r.U16(30)), 300u);
  EXPECT_EQ(r.U8(2), 1);
  // The first ten bytes of each synthesizer word are carried, lo in bytes 2 to 11 and rf in 12 to
  // 21.
  EXPECT_EQ(r.U8(11), 10);
  EXPECT_EQ(r.U8(12), 0x80);
  EXPECT_EQ(r.U8(21), 0x89);
  EXPECT_EQ(r.U16(22), 0x1234);
  EXPECT_EQ(r.U16(24), 0x5678);
}

}  // namespace
}  // namespace orbel
