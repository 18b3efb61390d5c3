// The remote module's announcement: the check byte, the frame's fields, and the decoder on
// synthetic reflection series (first edge rising or falling, damaged frames skipped, steps too
// small to decode, the facing module port from the two levels).
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/vovizor/remote_series.h"
#include "vovizor/remote/remote_frame.h"

namespace orbel::test {
namespace {

constexpr RemoteFrame kFrame{12345678, 667, -5};

std::uint64_t WithWrongCheck(std::uint64_t word) { return word ^ (std::uint64_t{1} << 60); }

TEST(RemoteFrame, CheckByteAndFields) {
  const std::uint8_t folded[] = {0xFF, 0x01, 0x00};
  EXPECT_EQ(OnesComplementSum(folded), 0x01);
  const std::uint8_t record[] = {0x55, 0x9B, 0x02};
  EXPECT_EQ(OnesComplementSum(record), 0xF2);

  const std::uint64_t word = BuildRemoteFrame(kFrame);
  EXPECT_TRUE(IsValidRemoteFrame(word));
  const RemoteFrame back = SplitRemoteFrame(word);
  EXPECT_EQ(back.serial, kFrame.serial);
  EXPECT_EQ(back.dwellMs, kFrame.dwellMs);
  EXPECT_EQ(back.temperature, kFrame.temperature);
  EXPECT_FALSE(IsValidRemoteFrame(WithWrongCheck(word)));
  // Both have a matching check byte, and neither is ever valid.
  EXPECT_FALSE(IsValidRemoteFrame(0));
  EXPECT_FALSE(IsValidRemoteFrame(~std::uint64_t{0}));
}

struct DecodeCase {
  std::string name;
  std::vector<Complex> values;
  int measured = -1;  // -1: every point
  std::uint64_t frame = 0;
  int port = -1;
  bool seen = false;
};

RemoteSignalShape Falling() {
  RemoteSignalShape s;
  std::swap(s.first, s.second);
  return s;
}

std::vector<Complex> Joined(std::vector<Complex> a, const std::vector<Complex>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<DecodeCase> Cases() {
  const std::uint64_t good = BuildRemoteFrame(kFrame);
  const std::uint64_t other = BuildRemoteFrame({1, 500, 30});
  RemoteSignalShape atFirst;
  atFirst.standardAtFirst = true;
  RemoteSignalShape unsteady;
  unsteady.stretchedBit = 20;
  unsteady.stretch = 8;  // 28 against 20: 8 / 48 is beyond 0.15
  RemoteSignalShape barelySteady;
  barelySteady.stretchedBit = 20;
  barelySteady.stretch = 7;  // 27 against 20: 7 / 47 holds
  RemoteSignalShape tiny;
  tiny.first = {0.2009, 0.1};
  tiny.second = {0.2, 0.1};  // every step 0.0009: the threshold 0.00045 is below 0.0005
  RemoteSignalShape imaginary;
  imaginary.first = {0.1, 0.4};
  imaginary.second = {0.1, -0.2};
  const auto series = RemoteFrameSeries(good);
  return {
      {"RisingFirstEdge", series, -1, good, 0, true},
      {"FallingFirstEdge", RemoteFrameSeries(good, Falling()), -1, good, 0, true},
      {"StandardOnTheFirstLevelsSide", RemoteFrameSeries(good, atFirst), -1, good, 1, true},
      {"ImaginaryPartModulated", RemoteFrameSeries(other, imaginary), -1, other, 0, true},
      {"WrongCheckByteSkipped", Joined(RemoteFrameSeries(WithWrongCheck(good)), RemoteFrameSeries(other)), -1,
       other, 0, true},
      {"UnsteadyPeriodsSkipped", Joined(RemoteFrameSeries(good, unsteady), RemoteFrameSeries(other)), -1, other, 0,
       true},
      {"SteadyWithinTheRatio", RemoteFrameSeries(good, barelySteady), -1, good, 0, true},
      {"AllZeroFrame", RemoteFrameSeries(0), -1, 0, -1, true},
      {"AllOneFrame", RemoteFrameSeries(~std::uint64_t{0}), -1, 0, -1, true},
      {"StepsTooSmall", RemoteFrameSeries(good, tiny), -1, 0, -1, false},
      {"FrameNotYetArrived", series, 30 + 20 * 64, 0, -1, true},
      {"StandardNotYetArrived", series, 30 + 20 * 64 + 15, 0, -1, true},
      {"OnlyALead", std::vector<Complex>(500, Complex{0.3, 0.1}), -1, 0, -1, false},
      {"NothingMeasured", series, 0, 0, -1, false},
  };
}

TEST(RemoteFrame, DecoderOnSyntheticSeries) {
  for (const DecodeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    RemoteSeries s{c.values, c.measured < 0 ? static_cast<int>(c.values.size()) : c.measured};
    int port = -1;
    bool seen = false;
    EXPECT_EQ(DecodeRemoteFrame(s, port, seen), c.frame);
    EXPECT_EQ(port, c.port);
    EXPECT_EQ(seen, c.seen);
  }
}

TEST(RemoteFrame, SearchesStopAtAnUnmeasuredPointAndTheEnd) {
  const std::vector<Complex> v{{0.1, 0}, {0.1, 0}, {0.9, 0}, {0, 0}, {0.9, 0}, {0.1, 0}};
  const RemoteSeries all{v, 6};
  EXPECT_EQ(FindJump(0, all, true, 0.5), 2);
  EXPECT_EQ(FindJump(2, all, true, -0.5), -1);  // the zero point ends it
  EXPECT_EQ(FindJump(4, all, true, -0.5), -1);  // fewer than 2 points follow
  EXPECT_EQ(FindJump(-1, all, true, 0.5), -1);
  EXPECT_EQ(FindJump(0, RemoteSeries{v, 2}, true, 0.5), -1);
  EXPECT_EQ(FindLevelCrossing(0, all, true, true, 0.5), 2);
  EXPECT_EQ(FindLevelCrossing(2, all, true, false, 0.5), -1);
  EXPECT_EQ(FindLevelCrossing(4, all, true, false, 0.5), 5);
  // A count beyond the points reads none beyond them.
  EXPECT_EQ(FindLevelCrossing(5, RemoteSeries{v, 1000}, true, true, 0.5), -1);
  EXPECT_EQ(SelectRemotePart(false, {1, 2}), 2);
}

}  // namespace
}  // namespace orbel::test
