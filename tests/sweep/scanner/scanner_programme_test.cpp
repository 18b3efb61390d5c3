// Programmes of sweep entries, read back record by record.
#include "foundation/abort.h"
#include "link/device.h"
#include "sweep/fixed_sweep_range.h"
#include "sweep/points/pxi_point_commands.h"
#include "sweep/scanner/scanner.h"
#include "support/sweep/scanner_test_access.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

// An engine without a link: programmes are built, nothing is sent.
class ProgrammeTest : public ::testing::Test {
protected:
  ProgrammeTest() : scanner(device, TLinkContext{&device, nullptr, {}, {}, nullptr}) {}

  // A point at f with its PXI words, power words (step 5, code 1000) and settings.
  TProgrammePoint PointAt(double f, double ifbw, double delay = 0) {
    TProgrammePoint p;
    for (std::size_t port = 0; port < 2; ++port) {
      // The order matters: the LO word is computed from the frequency the RF word really encodes,
      // read back with WordFrequency, not from f itself.
      scanner.Synth().ComputeRfWord(p.RfWords[port], f);
      scanner.Synth().ComputeLoWord(p.LoWords[port], f, TSyntU7312::WordFrequency(p.RfWords[port]));
      p.PowerWord[port] = {5, 1000};
      p.PortFrequency[port] = f;
    }
    p.Stimulus = f;
    p.IFBW = ifbw;
    p.Delay = delay;
    return p;
  }

  // Returns the commands of the only list entry as a reference into the engine's list, and that
  // entry holds the address of range. Use the result before the next rebuild and keep range alive
  // meanwhile.
  const TCommandList& Build(TFixedSweepRange& range) {
    scanner.Add(range);
    scanner.BuildSweepList();
    EXPECT_EQ(scanner.SweepList().size(), 1u);
    return *scanner.SweepList().at(0).Commands;
  }

  static std::vector<std::uint16_t> Codes(const TCommandList& list) {
    std::vector<std::uint16_t> c;
    for (const auto& r : list) c.push_back(r.Code());
    return c;
  }

  TDevice device;
  TScanner scanner;
};

TEST_F(ProgrammeTest, LinearSweepOfOnePort) {
  TFixedSweepRange range;
  for (int i = 0; i < 3; ++i) range.Points.push_back(PointAt(1e9 + 1e8 * i, 1000));
  const TCommandList& list = Build(range);
  // One step record, three points and the end record make five; the lower bound also keeps the
  // index size() - 2 below in range.
  ASSERT_GE(list.size(), 5u);
  // A step record before the first point; the end record copies the last point.
  EXPECT_EQ(list.front().Code(), cmd::Step);
  EXPECT_EQ(list.front().U16(8), 0x020A);
  EXPECT_EQ(list.front().U8(6), 0);
  EXPECT_EQ(list.front().U8(7), 0);
  EXPECT_EQ(list.front().U32(10), static_cast<std::uint32_t>(scanner.Synth().GetPortSwitchDelayTicks()));
  TCmdRequest end = list[list.size() - 2];
  end.SetCode(cmd::End);
  EXPECT_EQ(list.back(), end);

  std::vector<TCmdRequest> points;
  for (const auto& r : list)
    if (!r.IsControl()) points.push_back(r);
  ASSERT_EQ(points.size(), 3u);
  for (std::uint32_t i = 0; i < 3; ++i) {
    const TCmdRequest& r = points[i];
    EXPECT_EQ(PointIndexOf(r.Code(), r.U16(30)), i);
    EXPECT_EQ(SourcePortOf(r.Code()), 0);
    // The words' bytes travel as the point list holds them.
    TSynthWord rf{}, lo{};
    // LO word bytes sit at offsets 2 to 11 and RF word bytes at 12 to 21; the power code at 22 and
    // the attenuator word at 24 follow directly.
    for (std::size_t b = 0; b < 10; ++b) lo[b] = r.U8(2 + b), rf[b] = r.U8(12 + b);
    EXPECT_EQ(std::vector(rf.begin(), rf.begin() + 10),
              std::vector(range.Points[i].RfWords[0].begin(), range.Points[i].RfWords[0].begin() + 10));
    EXPECT_NEAR(TSyntU7312::WordFrequency(rf), 1e9 + 1e8 * i, 100);
    // The power code travels inverted: 1000 is 0x03E8, its 16-bit complement 0xFC17.
    EXPECT_EQ(r.U16(22), static_cast<std::uint16_t>(~1000));
    EXPECT_EQ(r.U16(24), scanner.Power().AttenuatorWord(5));
  }
  // The range learnt the bandwidth its points got.
  EXPECT_DOUBLE_EQ(range.ActualIFBW, 1000);
}

TEST_F(ProgrammeTest, SegmentSweepChangesTheStepRecordAtEachSegment) {
  TFixedSweepRange range;
  // Two segments: 150 points at 1 kHz, then 152 at 10 kHz with 1 ms point delay.
  for (int i = 0; i < 150; ++i) range.Points.push_back(PointAt(2e9 + 1e6 * i, 1000));
  for (int i = 0; i < 152; ++i) range.Points.push_back(PointAt(3e9 + 1e6 * i, 10000, 1e-3));
  const TCommandList& list = Build(range);
  std::vector<TCmdRequest> steps;
  const TCmdRequest* point300 = nullptr;
  for (const auto& r : list) {
    if (r.Code() == cmd::Step) steps.push_back(r);
    if (!r.IsControl() && PointIndexOf(r.Code(), r.U16(30)) == 300) point300 = &r;
  }
  ASSERT_NE(point300, nullptr);
  // The index is split between two fields: 300 is 0x12C, so the code's low byte holds 0x2C and the
  // word at offset 30 holds 1, as 1 * 256 + 44 = 300.
  EXPECT_EQ(point300->Code() & 0xFF, 0x2C);
  EXPECT_EQ(point300->U16(30), 1);
  // The last step record is the second segment's steady one: its bandwidth and the point
  // delay on top of the common delay.
  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps.back().U16(8), 0x030A);
  // The 1 ms point delay is 10000 steps of 100 ns.
  EXPECT_EQ(steps.back().U32(2),
            static_cast<std::uint32_t>(scanner.Synth().GetCommonDelayTicks() + 10000));
  EXPECT_EQ(steps.front().U16(8), 0x020A);
}

TEST_F(ProgrammeTest, TimedCwSweepSettlesOnlyAtItsFirstPoint) {
  TFixedSweepRange range;
  range.SweepTime = 0.1;
  for (int i = 0; i < 4; ++i) range.Points.push_back(PointAt(5e9, 1000, 2e-6));
  const TCommandList& list = Build(range);
  // Two step records serve the four points: the first for point 0, the second for points 1 to 3,
  // where the frequency no longer changes.
  EXPECT_EQ(Codes(list), (std::vector<std::uint16_t>{cmd::Step, 0, cmd::Step, 1, 2, 3, cmd::End}));
  EXPECT_EQ(list[0].U8(7), 1);
  EXPECT_GT(list[0].U32(2), 20u);
  EXPECT_EQ(list[2].U32(2), 20u);  // the point delay alone, in 100 ns steps
}

TEST_F(ProgrammeTest, PassesPortsModesAndTheirFraming) {
  struct TCase {
    const char* Name;
    std::function<void(TFixedSweepRange&)> Set;
    std::vector<std::uint16_t> Codes;  // without step records
  };
  // The low byte of a point code is the index, so a second pass repeats 0 and 1 under other high
  // bits: 0x1100 and 0x1101 for both ports. A reverse range gives 1 before 0, and Imd runs the
  // same two points again after an ExtenderLo record. A default range has Paths[0][0] set, which
  // the cases add to or switch off.
  const std::vector<TCase> cases = {
      {"both ports", [](TFixedSweepRange& r) { r.Paths[1][1] = true; }, {0, 1, 0x1100, 0x1101, cmd::End}},
      {"reverse", [](TFixedSweepRange& r) { r.Reverse = true; }, {1, 0, cmd::End}},
      {"voltmeter block",
       [this](TFixedSweepRange& r) { TScannerTestAccess::Status(scanner).SetVoltmeterBlock(true), r.VoltRanges[1] = 0; },
       {cmd::Voltmeter, 0, 1, cmd::End}},
      {"offset PORT with receiver 1", [](TFixedSweepRange& r) { r.Fom = true, r.Paths[1][0] = true; },
       {0, 1, 0x1000, 0x1001, cmd::End}},
      {"offset PORT with receiver 1's wave alone",
       [](TFixedSweepRange& r) { r.Fom = true, r.Paths[0][0] = false, r.Paths[1][0] = true; },
       {0x1000, 0x1001, cmd::End}},
      {"offset SRCR", [](TFixedSweepRange& r) { r.Fom = true, r.Offset = 1; }, {0x1000, 0x1001, cmd::End}},
      {"reject IMD", [](TFixedSweepRange& r) { r.Imd = true; }, {0, 1, cmd::ExtenderLo, 0, 1, cmd::End}},
      {"single point", [](TFixedSweepRange& r) { r.Single = true, r.SinglePort = 1, r.SingleIndex = 1; },
       {0x1101, cmd::End}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFixedSweepRange range;
    for (int i = 0; i < 2; ++i) range.Points.push_back(PointAt(1e9 + 1e7 * i, 1000));
    // The voltmeter case changes the engine, not its range, so the flag has to be cleared before
    // each case or it would carry over to the later ones.
    TScannerTestAccess::Status(scanner).SetVoltmeterBlock(false);
    c.Set(range);
    const TCommandList& list = Build(range);
    std::vector<std::uint16_t> codes;
    for (const auto& r : list)
      if (r.Code() != cmd::Step) codes.push_back(r.Code());
    EXPECT_EQ(codes, c.Codes);
    if (c.Codes.front() == cmd::Voltmeter) {
      EXPECT_EQ(list.front().U32(2) & 0xFFFFFF, 0x010000u);
    }
    // The range ends with this round. Left in the engine, it would add a second entry to the next
    // list and leave the address of a destroyed object there.
    scanner.Remove(range);
  }
}

TEST_F(ProgrammeTest, ListTakesTheRangesInScopeAndBracketsEmptyIt) {
  TFixedSweepRange a, b, held, unused;
  for (auto* r : {&a, &b, &held, &unused}) r->Points.push_back(PointAt(1e9, 1000));
  held.Mode = 0;
  unused.Paths[0][0] = false;
  for (auto* r : {&a, &held, &unused, &b}) scanner.Add(*r);
  scanner.BuildSweepList();
  ASSERT_EQ(scanner.SweepList().size(), 2u);
  EXPECT_EQ(scanner.SweepList()[1].Range, &b);

  TScannerTestAccess::Settings(scanner).TriggerScope = 1;
  // The channel number counts added ranges from 0, including those left out of the list: a, held,
  // unused, b, so 3 is b.
  TScannerTestAccess::SetActiveChannel(scanner, 3);
  scanner.BuildSweepList();
  ASSERT_EQ(scanner.SweepList().size(), 1u);
  EXPECT_EQ(scanner.SweepList()[0].Range, &b);

  // The brackets nest by count: after two begins and one end the count is 1 and a build gives an
  // empty list. The last EndUpdate rebuilds by itself, with no BuildSweepList call.
  scanner.BeginUpdate();
  scanner.BeginUpdate();
  scanner.EndUpdate();
  EXPECT_EQ(scanner.Run().UpdateCount(), 1);
  scanner.BuildSweepList();
  EXPECT_TRUE(scanner.SweepList().empty());
  scanner.EndUpdate();
  EXPECT_EQ(scanner.SweepList().size(), 1u);
  // Without a link nothing starts: the state stays HOLD.
  EXPECT_EQ(scanner.SweepState(), TSweepState::Hold);

  // A range in single-point mode is the only entry.
  held.Single = true;
  // Single-point mode overrides both the range's own Mode 0 and the scope, whose active channel is
  // still b.
  scanner.BuildSweepList();
  ASSERT_EQ(scanner.SweepList().size(), 1u);
  EXPECT_EQ(scanner.SweepList()[0].Range, &held);
}

TEST_F(ProgrammeTest, APortOutsideZeroAndOneIsRefused) {
  TFixedSweepRange range;
  range.Points.push_back(PointAt(1e9, 1000));
  TCommandList list;
  try {
    // Calls the builder directly with port 2. The list stays empty afterwards, so the port is
    // checked before a record is appended.
    scanner.AppendSegmentCommands(list, range, 2, 0, 0, 0);
    FAIL();
  } catch (const EAbort& e) {
    EXPECT_STREQ(e.what(), "Invalid port index");
    EXPECT_EQ(e.HelpContext(), 221);
  }
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace orbel
