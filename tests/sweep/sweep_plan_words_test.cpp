// The records the engine sends for a channel's plan on the emulated PXI module, with the
// module's own factory tables: the synthesizer words, the power words from the DAC fits, the
// step records. Pinned by a checksum of every record's bytes for a few point counts, sweep
// types and power settings, so that work on the speed of the plan build cannot change a word
// (the checksums follow the module's image: its tables give the power words).
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "support/sweep/swept_channels.h"

namespace orbel::test {
namespace {

struct PlanCase {
  int points;
  int sweepType;
  double start, stop;  // Hz, or dBm of a power sweep
  double power;        // dBm of both ports
  double slope;        // dB/GHz, 0 for none
  std::uint64_t checksum;
};

// FNV-1a over the bytes of every record of the sweep list's programmes.
std::uint64_t ProgrammeChecksum(const TScanner& scanner) {
  std::uint64_t h = 14695981039346656037ull;
  for (const TScanItem& item : scanner.SweepList())
    for (const TCmdRequest& r : *item.Commands)
      for (std::uint8_t b : r.Bytes) h = (h ^ b) * 1099511628211ull;
  return h;
}

TEST(SweepPlanWords, RecordsOfTheEmulatedModulesPlansStayAsPinned) {
  SweptChannels s{SweepBackend::EmulatedModule};
  ASSERT_TRUE(s.Command("noise 0"));
  s.AddMeasuringChannel();
  ASSERT_TRUE(s.Connect()) << (s.env.errors.empty() ? "" : s.env.errors[0]);
  const PlanCase cases[] = {
      {2, kSweepLin, 300e3, 9e9, 0, 0, 14760302047945977886u},
      {201, kSweepLin, 300e3, 9e9, -10, 0, 501217609185102047u},
      {1601, kSweepLin, 10e6, 9e9, 5, 0, 11659146591273488819u},
      {1601, kSweepLin, 300e3, 6e9, -35, 2, 5584767647465602093u},
      {401, kSweepLog, 1e6, 9e9, -20, 0, 5219115421653694936u},
      {401, kSweepPow, -40, 10, 0, 0, 794327831153061665u},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.points) + " points, sweep type " + std::to_string(c.sweepType) + ", " +
                 std::to_string(c.power) + " dBm");
    TScanRange& r = s.Range(0);
    r.Plan().BeginUpdate();
    r.Plan().SetSweepType(c.sweepType);
    r.Plan().SetPoints(c.points);
    if (c.sweepType == kSweepPow) {
      r.Plan().SetFixedFrequency(2.5e9);
      r.Plan().SetPowerStart(c.start);
      r.Plan().SetPowerStop(c.stop);
    } else {
      r.Plan().SetStartFrequency(c.start);
      r.Plan().SetStopFrequency(c.stop);
      r.Plan().SetPortPower(0, c.power);
      r.Plan().SetPortPower(1, c.power);
    }
    r.Plan().SetPowerSlopeEnable(c.slope != 0);
    r.Plan().SetPowerSlope(c.slope);
    r.Plan().EndUpdate();
    ASSERT_EQ(r.Plan().Count(), c.points);
    ASSERT_EQ(s.scanner->SweepList().size(), 1u);
    EXPECT_EQ(ProgrammeChecksum(*s.scanner), c.checksum);
  }
}

}  // namespace
}  // namespace orbel::test
