// The service object's manual overrides in the PXI module's programmes, read back record by
// record: the source power by hand (fixed, ramped, alternating), the settling delay, and the
// extender LO left alone; switched off, the calibrated words return.
#include "link/device.h"
#include "sweep/fixed_sweep_range.h"
#include "sweep/points/pxi_point_commands.h"
#include "sweep/scanner/scanner.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace orbel {
namespace {

// Builds programmes with no instrument behind them: the link context carries just the device, and
// the records are read straight from the engine's sweep list. A test sets the overrides and the
// points, then calls PointWords or StepDelays, each of which builds the list again.
class ServiceOverridesProgramme : public ::testing::Test {
protected:
  ServiceOverridesProgramme() : scanner(device, TLinkContext{&device, nullptr, {}, {}, nullptr}, {}, Seams()) {}

  TScannerSeams Seams() {
    TScannerSeams seams;
    // Hands over a copy of the overrides as they are when asked, so a test can change them between
    // two builds and keep the same scanner.
    seams.ServiceOverrides = [this] { return overrides; };
    return seams;
  }

  // n points from 1 GHz, each with the calibrated power values (step 5, code 1000).
  void MakePoints(std::size_t n, double pointDelay = 0) {
    range.Points.clear();
    for (std::size_t i = 0; i < n; ++i) {
      TProgrammePoint p;
      const double f = 1e9 + 1e6 * static_cast<double>(i);
      for (std::size_t port = 0; port < 2; ++port) {
        scanner.Synth().ComputeRfWord(p.RfWords[port], f);
        // The LO word follows the frequency the RF word really gives, which can differ from f by
        // the synthesizer's resolution, so the RF word has to be computed first.
        scanner.Synth().ComputeLoWord(p.LoWords[port], f, TSyntU7312::WordFrequency(p.RfWords[port]));
        p.PowerWord[port] = {5, 1000};
        p.PortFrequency[port] = f;
      }
      p.Stimulus = f;
      p.IFBW = 1000;
      p.Delay = pointDelay;
      range.Points.push_back(p);
    }
  }

  const TCommandList& Build() {
    // The range joins once and stays; later builds read whatever points MakePoints has put into it
    // since.
    if (scanner.Ranges().empty()) scanner.Add(range);
    scanner.BuildSweepList();
    return *scanner.SweepList().at(0).Commands;
  }

  // The point commands' level (complemented DAC code) and step words, in point order.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> PointWords() {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> words;
    for (const TCmdRequest& r : Build())
      if (!r.IsControl()) words.emplace_back(r.U16(22), r.U16(24));
    return words;
  }

  std::vector<std::uint32_t> StepDelays() {
    std::vector<std::uint32_t> delays;
    for (const TCmdRequest& r : Build())
      if (r.Code() == cmd::Step) delays.push_back(r.U32(2));
    return delays;
  }

  TDevice device;  // the PXI module: DAC type 12
  TServiceOverrides overrides;
  // Declared after device and overrides because members are initialised in this order: the
  // constructor takes the device, and the seam reads the overrides.
  TScanner scanner;
  TFixedSweepRange range;
};

// The complement is taken in int, so the outer cast cuts it back to 16 bits: code 1000 gives
// 64535.
std::uint16_t Level(int code) { return static_cast<std::uint16_t>(~static_cast<std::uint16_t>(code)); }

TEST_F(ServiceOverridesProgramme, FixedRampedAndAlternatingPowerFormThePointWords) {
  // The start value holds for points 0 and 1; from point 2 on, even points take the end value and
  // odd ones the start value.
  const std::vector<int> meander = {100, 100, 4000, 100, 4000, 100, 4000, 100, 4000, 100, 4000};
  const struct {
    const char* name;
    // In order: on, step start and end, step ramp, step meander, DAC start and end, DAC ramp, DAC
    // meander. With neither ramp nor meander the start value holds for every point and the end is
    // ignored, as 20 and 4000 are in the first case.
    TServicePowerOverride power;
    std::size_t points;
    // Expected code by point index. A ramp reaches its end at the last point: (4000 - 100) / 10 =
    // 390 per point over 11 points. A single point has no interval to divide by and keeps the
    // start value.
    std::function<int(std::size_t)> dac, step;
  } cases[] = {
      {"fixed", {true, 7, 20, false, false, 2000, 4000, false, false}, 11, [](std::size_t) { return 2000; },
       [](std::size_t) { return 7; }},
      {"DAC ramp over 11 points", {true, 3, 20, false, false, 100, 4000, true, false}, 11,
       [](std::size_t i) { return static_cast<int>(100 + 390 * i); }, [](std::size_t) { return 3; }},
      {"DAC meander over 11 points", {true, 3, 20, false, false, 100, 4000, false, true}, 11,
       [&](std::size_t i) { return meander[i]; }, [](std::size_t) { return 3; }},
      {"attenuator ramp down over 63 points", {true, 62, 0, true, false, 6554, 0, false, false}, 63,
       [](std::size_t) { return 6554; }, [](std::size_t i) { return static_cast<int>(62 - i); }},
      {"attenuator meander", {true, 2, 9, false, true, 500, 0, false, false}, 11, [](std::size_t) { return 500; },
       [&](std::size_t i) { return meander[i] == 4000 ? 9 : 2; }},
      {"one point ramps to nothing", {true, 4, 30, true, false, 100, 4000, true, false}, 1,
       [](std::size_t) { return 100; }, [](std::size_t) { return 4; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    overrides.Power = c.power;
    MakePoints(c.points);
    const auto words = PointWords();
    ASSERT_EQ(words.size(), c.points);
    for (std::size_t i = 0; i < c.points; ++i) {
      EXPECT_EQ(words[i].first, Level(c.dac(i))) << i;
      // Steps are compared as attenuator words, so steps 62 and 61, which share a word, look alike
      // at the first two points of the ramp down.
      EXPECT_EQ(words[i].second, scanner.Power().AttenuatorWord(c.step(i))) << i;
    }
  }
  // The PXI attenuator's word holds its last code from step 61 on.
  EXPECT_EQ(scanner.Power().AttenuatorWord(62), scanner.Power().AttenuatorWord(61));

  // The last case's single point is still in the range with step 5 and code 1000, so this also
  // shows that the override left the range's own values alone.
  overrides.Power.On = false;
  for (const auto& [level, step] : PointWords()) {
    EXPECT_EQ(level, Level(1000));
    EXPECT_EQ(step, scanner.Power().AttenuatorWord(5));
  }
}

TEST_F(ServiceOverridesProgramme, TheDelayOverrideReplacesTheSettlingDelayAndKeepsThePointsOwn) {
  const double step = device.DelayStep;
  MakePoints(3, 2e-6);  // 20 ticks of the point's own delay
  const std::vector<std::uint32_t> computed = StepDelays();
  ASSERT_FALSE(computed.empty());
  // More than the point's own 20 ticks means a settling delay was added, so there is something for
  // the override to replace.
  EXPECT_GT(computed.front(), 20u);
  const struct {
    double delay;
    // A tick is 100 ns here, and the point's 20 ticks are added to the override: 1 ms gives 10000
    // + 20. 250 ns is 2.5 ticks, and the total of 22.5 becomes 23. A huge delay is held at 2^31 -
    // 1.
    std::uint32_t ticks;
  } cases[] = {{0, 20}, {1e-3, 10020}, {2.5e-7, 23}, {1e9, 2147483647u}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delay);
    overrides.DelayOn = true;
    overrides.Delay = c.delay;
    const std::vector<std::uint32_t> delays = StepDelays();
    ASSERT_EQ(delays.size(), 1u) << "one delay for every point";
    EXPECT_EQ(delays[0], c.ticks) << "step " << step;
  }
  overrides.DelayOn = false;
  EXPECT_EQ(StepDelays(), computed);
}

TEST_F(ServiceOverridesProgramme, TheLoControlByHandKeepsTheLoSwitchRecordsOut) {
  device.RejectImdCapable = true;  // a model whose programmes switch the extender LO
  MakePoints(3);
  auto loRecords = [&] {
    int n = 0;
    for (const TCmdRequest& r : Build()) n += r.Code() == cmd::ExtenderLo ? 1 : 0;
    return n;
  };
  // One record serves the whole programme of three points, not one per point.
  EXPECT_EQ(loRecords(), 1);
  overrides.VxtLoControl = true;
  EXPECT_EQ(loRecords(), 0);
}

}  // namespace
}  // namespace orbel
