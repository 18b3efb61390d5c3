// Sweep cycles on the emulated module: single, continuous, averaging trigger, external edge,
// and an abort while armed.
#include "support/sweep/scanner_fixture.h"
#include "support/sweep/scanner_test_access.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace orbel::test {
namespace {

class CycleTest : public ScannerOnEmulator {
protected:
  void AddRange(int mode, int points = 5) {
    range.Mode = mode;
    range.Points.resize(static_cast<std::size_t>(points));
    for (std::size_t i = 0; i < range.Points.size(); ++i) {
      range.Points[i].IFBW = 1e4;
      range.Points[i].Stimulus = 1e9 + 1e6 * static_cast<double>(i);
    }
  }
  TScanner& Start() {
    auto& s = MakeScanner();
    s.Add(range);
    s.OnSweepStateChange = [this](TSweepState st) { states.push_back(st); };
    EXPECT_TRUE(s.Connect());
    EXPECT_TRUE(s.Started());
    return s;
  }
  bool Dropped() {
    for (const auto& l : Log())
      if (l.find("trigger wait dropped") != std::string::npos) return true;
    return false;
  }

  TFixedSweepRange range;
  std::vector<TSweepState> states;
};

TEST_F(CycleTest, SingleRangeGoesToHoldAfterOneSweep) {
  AddRange(1);
  auto& s = Start();
  ASSERT_TRUE(loop.RunUntil([&] { return s.SweepState() == TSweepState::Hold; }));
  EXPECT_EQ(range.SweepEnds, 1);
  EXPECT_EQ(range.Mode, 0);
  EXPECT_TRUE(s.SweepList().empty());
  EXPECT_EQ(range.Stored.size(), 5u);
  EXPECT_GE(range.Refreshes, 1);
  EXPECT_EQ(states.back(), TSweepState::Hold);
}

TEST_F(CycleTest, ContinuousRangeCyclesAndTimesItsCycles) {
  AddRange(2);
  const std::vector<int> cycleMs = {100, 104, 200, 300, 150};
  std::vector<double> times;
  int done = 0;
  auto& s = MakeScanner();
  s.Add(range);
  s.OnCycleDone = [&] {
    if (done < static_cast<int>(cycleMs.size())) nowMs += cycleMs[static_cast<std::size_t>(done)];
    ++done;
  };
  // The cycle time is measured before the next cycle is armed.
  s.OnSweepReset = [&] {
    if (done > static_cast<int>(times.size())) times.push_back(s.Cycles().CycleTime());
    if (done == 3) s.SetCycleTimeMethod(1);
  };
  ASSERT_TRUE(s.Connect());
  ASSERT_TRUE(loop.RunUntil([&] { return s.CycleCount() >= 5; }));
  EXPECT_EQ(done, s.CycleCount());
  ASSERT_GE(times.size(), 5u);
  // Averaged: the first sample as it is, a close one smoothed, a far one replacing; then
  // maximum hold restarts with its first sample and keeps the largest.
  EXPECT_NEAR(times[0], 0.100, 1e-12);
  EXPECT_NEAR(times[1], 0.101248, 1e-12);
  EXPECT_NEAR(times[2], 0.2, 1e-12);
  EXPECT_NEAR(times[3], 0.3, 1e-12);
  EXPECT_NEAR(times[4], 0.3, 1e-12);
  // Every point of a pass is stored in order.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(range.Stored[i].second, i);
}

TEST_F(CycleTest, OneManualTriggerRunsEveryAveragingSweep) {
  AddRange(2);
  range.Factor = 3;
  auto& s = MakeScanner();
  s.SetTriggerSource(2);
  s.SetAvgTrigger(true);
  s.Add(range);
  ASSERT_TRUE(s.Connect());
  EXPECT_EQ(s.SweepState(), TSweepState::Wait);
  EXPECT_EQ(range.SweepEnds, 0);
  s.FireTrigger();
  ASSERT_TRUE(loop.RunUntil([&] { return range.SweepEnds == 3 && s.SweepState() == TSweepState::Wait; }));
  EXPECT_EQ(s.CycleCount(), 1);
  // The next trigger restarts the averaging at the entry's first data.
  s.FireTrigger();
  ASSERT_TRUE(loop.RunUntil([&] { return range.SweepEnds == 6 && s.SweepState() == TSweepState::Wait; }));
  EXPECT_EQ(range.Count, 3);
}

TEST_F(CycleTest, AnEdgeStartsTheArmedSweep) {
  AddRange(2);
  auto& s = MakeScanner();
  s.SetTriggerSource(1);
  s.Add(range);
  ASSERT_TRUE(s.Connect());
  EXPECT_EQ(s.SweepState(), TSweepState::Wait);
  ASSERT_TRUE(PollUntil([&] { return !Logged("control 0xfff3").empty(); }));
  loop.RunPending();
  EXPECT_EQ(range.SweepEnds, 0);
  Command("edge 0 neg");
  ASSERT_TRUE(loop.RunUntil([&] { return range.SweepEnds == 1 && s.SweepState() == TSweepState::Wait; }));
  EXPECT_EQ(range.Stored.size(), 5u);
}

TEST_F(CycleTest, ChangingTheSourceWhileArmedFlushesTheModuleAndTheNextSweepRuns) {
  AddRange(2);
  auto& s = MakeScanner();
  s.SetTriggerSource(1);
  s.Add(range);
  ASSERT_TRUE(s.Connect());
  ASSERT_TRUE(PollUntil([&] { return !Logged("control 0xfff3").empty(); }));
  // The abort sees the external source the cycle was armed with, so it drops the armed
  // programme before the new source is stored.
  s.SetTriggerSource(2);
  EXPECT_TRUE(Dropped());
  EXPECT_EQ(s.SweepState(), TSweepState::Wait);
  EXPECT_EQ(s.Settings().TriggerSource, 2);
  s.FireTrigger();
  ASSERT_TRUE(loop.RunUntil([&] { return range.SweepEnds == 1 && s.SweepState() == TSweepState::Wait; }));
  EXPECT_EQ(range.Stored.size(), 5u);
  // The edge that would have released the old programme finds nothing armed.
  Command("edge 0 neg");
  loop.RunPending();
  EXPECT_EQ(range.SweepEnds, 1);
}

// A point record goes to the arrival form the engine's and the range's modes name: the VCO
// calibration's test word (its bytes on family 23), the two frequency-offset forms, the
// intermodulation-rejecting form, else the plain waves; a held range stores nothing.
TEST_F(CycleTest, PointRecordsGoToTheArrivalFormOfTheirMode) {
  AddRange(2);
  auto& s = Start();
  ASSERT_TRUE(loop.RunUntil([&] { return !range.Stored.empty(); }));
  TReply record;
  record.SetU16(0, static_cast<std::uint16_t>((0u << 12) | (1u << 8) | 3u));  // receiver 0, source 1, point 3
  record.SetU16(2, 0);
  record.SetU16(4, 40000);
  const int family = device.HardwareFamily;
  struct Case {
    const char* mode;
    std::function<void()> set;
    std::vector<std::string> forms;
  };
  const Case cases[] = {
      {"plain", [] {}, {"waves"}},
      {"VCO calibration", [&] { TScannerTestAccess::Receiver(s).SetVcoCalMode(1); }, {"test word 40000"}},
      {"VCO calibration, family 23",
       [&] {
         TScannerTestAccess::Receiver(s).SetVcoCalMode(1);
         device.HardwareFamily = 23;
       },
       {"test bytes"}},
      {"offset, port type", [&] { range.Fom = true; range.Offset = 0; }, {"port waves 0"}},
      {"offset, source and receiver", [&] { range.Fom = true; range.Offset = 1; }, {"srcr waves"}},
      {"intermodulation rejection", [&] { range.Imd = true; }, {"imd waves"}},
      {"held data", [&] { range.Hold = true; }, {}},
  };
  for (const Case& c : cases) {
    c.set();
    range.Forms.clear();
    s.HandleReplies(std::span<const TReply>(&record, 1));
    EXPECT_EQ(range.Forms, c.forms) << c.mode;
    if (!c.forms.empty() && !range.Stored.empty()) {
      EXPECT_EQ(range.Stored.back(), (std::pair<int, std::size_t>{1, 3})) << c.mode;
    }
    TScannerTestAccess::Receiver(s).SetVcoCalMode(0);
    device.HardwareFamily = family;
    range.Fom = range.Imd = range.Hold = false;
    range.Offset = 0;
  }
}

TEST_F(CycleTest, AbortMidwayLeavesAConsistentStateAndTheNextSweepRuns) {
  AddRange(2, 2000);
  auto& s = Start();
  ASSERT_TRUE(loop.RunUntil([&] { return !range.Stored.empty(); }));
  s.AbortSweep();
  EXPECT_EQ(s.SweepState(), TSweepState::Hold);
  loop.RunPending();
  const int ends = range.SweepEnds;
  range.Stored.clear();
  s.ResumeSweep();
  ASSERT_TRUE(loop.RunUntil([&] { return range.SweepEnds >= ends + 1; }));
  ASSERT_FALSE(range.Stored.empty());
  EXPECT_EQ(range.Stored.front().second, 0u);
}

TEST_F(CycleTest, ThePointBoardFollowsTheEntryAndTheEngine) {
  AddRange(2, 3);
  auto& s = Start();
  EXPECT_TRUE(s.PointBoard()->Started());
  TPointInfo info;
  ASSERT_TRUE(loop.RunUntil([&] { return s.PointBoard()->GetPointInfo(2, 0, info); }));
  EXPECT_DOUBLE_EQ(info.Frequency, 1e9 + 2e6);
  EXPECT_DOUBLE_EQ(info.IFBW, 1e4);
  EXPECT_FALSE(s.PointBoard()->GetPointInfo(3, 0, info));
  s.Disconnect();
  EXPECT_FALSE(s.PointBoard()->Started());
  EXPECT_FALSE(s.PointBoard()->GetPointInfo(2, 0, info));
}

}  // namespace
}  // namespace orbel::test

namespace orbel::test {
namespace {

TEST_F(CycleTest, MeasuredValuesAndExtenderTemperaturesArrive) {
  AddRange(0);  // nothing sweeps
  auto& s = Start();
  int measured = 0, ext = 0;
  s.OnMeasuredValues = [&] { ++measured; };
  s.OnExtTemperatures = [&] { ++ext; };
  s.RequestMeasuredValues();
  ASSERT_TRUE(loop.RunUntil([&] { return measured == 1; }));
  EXPECT_DOUBLE_EQ(s.Status().Temperature(), 41.5);  // the first reply after start-up gives its own value
  EXPECT_DOUBLE_EQ(s.Status().Temperatures()[0], 38.25);
  EXPECT_NEAR(s.Status().SupplyCurrent(), 1520 * 2.81 / 65535, 1e-12);
  TScannerTestAccess::SetTemperature(s, 40);  // the next reply enters the mean with weight 1/2
  s.RequestMeasuredValues();
  ASSERT_TRUE(loop.RunUntil([&] { return measured == 2; }));
  EXPECT_DOUBLE_EQ(s.Status().Temperature(), (41.5 + 40) / 2);
  s.RequestExtenderTemperatures();
  ASSERT_TRUE(loop.RunUntil([&] { return ext == 1; }));
  EXPECT_TRUE(s.Status().ExtTemperaturesValid());
  EXPECT_DOUBLE_EQ(s.Status().Temperatures()[2], 31.5);
  EXPECT_EQ(s.SweepState(), TSweepState::Hold);
}

}  // namespace
}  // namespace orbel::test

namespace orbel::test {
namespace {

TEST_F(CycleTest, ARequestedRangeSweepsAloneThenNormalSweepingResumes) {
  AddRange(2);
  TFixedSweepRange standard;
  standard.Mode = 0;  // a hold range still answers a request
  standard.Points.resize(3);
  standard.Factor = 2;
  auto& s = Start();
  s.Add(standard);
  ASSERT_TRUE(loop.RunUntil([&] { return range.SweepEnds >= 1; }));
  int requestsLeft = 1;
  s.RequestSweep(standard, 0);
  EXPECT_EQ(s.SweepList().size(), 1u);
  EXPECT_EQ(s.GetMeasuringRange(), &standard);
  // The done-handler asks for one more sweep of the standard: normal sweeping waits for it.
  const int before = range.SweepEnds;
  ASSERT_TRUE(loop.RunUntil([&] {
    if (standard.Done == 1 && requestsLeft-- > 0) s.RequestSweep(standard, 0);
    return standard.Done == 2;
  }));
  // Two passes until the averaging is complete, then one: the stand-in keeps its count.
  EXPECT_EQ(standard.SweepEnds, 3);
  EXPECT_EQ(standard.Aborted, 0);
  ASSERT_TRUE(loop.RunUntil([&] { return range.SweepEnds > before; }));
  EXPECT_FALSE(s.Request().Active());
  // A request cut short by a range's change reports as aborted.
  s.RequestSweep(standard, 0);
  s.OnRangeChanged();
  EXPECT_EQ(standard.Aborted, 1);
  EXPECT_EQ(s.SweepList().size(), 1u);
  EXPECT_EQ(s.SweepList()[0].Range, &range);
}

}  // namespace
}  // namespace orbel::test
