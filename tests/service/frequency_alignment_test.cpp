// The frequency alignment: the band judgement on code sequences, family 23's tables from a
// synthetic sweep, and the whole run on the emulated module, whose VCO calibration mode reports
// codes that run down over seven bands with the bench's edges: at link open and again later
// (the key's way), seven failed sweeps, and demo mode.
#include "service/frequency_alignment.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "service/range_sweep_wait.h"
#include "service/service.h"
#include "support/scoped_install.h"
#include "support/scpi/sweep_host.h"
#include "support/service/scripted_service_dialog.h"
#include "sweep/synth/synt_u7312.h"
#include "sweep/synth/synth_model.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// from, from - 1, ..., to.
std::vector<double> Falling(int from, int to) {
  std::vector<double> v;
  for (int c = from; c >= to; --c) v.push_back(c);
  return v;
}
std::vector<double> Then(std::vector<double> v, std::initializer_list<double> more) {
  v.insert(v.end(), more);
  return v;
}

TEST(FrequencyAlignmentBands, CodeSequencesAreJudgedAsTheBandRulesSay) {
  const struct {
    const char* what;
    int band;
    std::vector<double> codes;
    bool accepted;
    int last;  // -1: left as it was
  } cases[] = {
      {"181 first, band 2", 2, Then(Falling(181, 3), {1}), true, 178},
      {"181 first, band 7", 7, Then(Falling(181, 3), {1}), true, 178},
      {"182 first", 2, Then(Falling(182, 3), {1}), false, -1},
      {"119 first", 3, Then(Falling(119, 3), {1}), false, -1},
      {"181 first, band 1", 1, Then(Falling(181, 3), {1}), false, -1},
      {"180 first, band 1", 1, Then(Falling(180, 3), {1}), true, 177},
      {"150 down to 3, then 1", 1, Then(Falling(150, 3), {1}), true, 147},
      {"150 down to 10, 8, 11", 2, Then(Falling(150, 10), {8, 11}), false, 141},
      {"a jump up while high", 2, Then(Falling(150, 40), {43, 1}), false, -1},
      {"no end", 2, Falling(150, 2), false, -1},
      {"truncated codes", 2, {150.9, 150.2, 1.9}, true, 1},
      {"NaN first", 2, {kNaN, 150, 1}, false, -1},
      {"NaN inside", 2, {150, kNaN, 1}, false, -1},
      {"huge first", 2, {1e300, 150, 1}, false, -1},
      {"infinite inside", 2, {150, std::numeric_limits<double>::infinity(), 1}, false, -1},
      {"empty", 2, {}, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int last = -1;
    EXPECT_EQ(BandAccepted(c.band, c.codes, last), c.accepted);
    EXPECT_EQ(last, c.last);
  }
}

// Indicator steps 1 -> 2 at 8 GHz and 2 -> 3 at 14.95 GHz; one byte code jumps by 170; the
// last point's byte code is not a number.
TEST(FrequencyAlignmentBands, Family23TablesFollowTheIndicatorSteps) {
  const std::vector<Family23Point> points{{7.0e9, 1, 10, 1000}, {7.6e9, 1, 20, 1100}, {8.0e9, 2, 30, 1200},
                                          {8.5e9, 2, 200, 1300}, {14.95e9, 3, 40, 1400}, {9e9, 3, kNaN, 1500}};
  const std::vector<Family23Entry> expected{
      // RF: from 7.5 GHz; a new band where the frequency reaches the band's last step.
      {1, 1, 1100, 20, 7.6e9},
      {1, 1, 1100, 20, 8.0e9},
      {1, 2, 1200, 30, 8.0e9},
      {1, 2, 1200, 30, 8.5e9},  // the jumped byte code replaced by the one before
      {1, 2, 1200, 30, 14.95e9},
      {1, 3, 1400, 40, 14.95e9},
      // LO: f + IF below 15 GHz; bands without a step keep their 7.5 GHz start as the limit.
      {0, 1, 1000, 10, 7.1e9},
      {0, 1, 1100, 20, 7.7e9},
      {0, 1, 1100, 20, 8.1e9},
      {0, 2, 1200, 30, 8.1e9},
      {0, 2, 1200, 30, 8.6e9},
      {0, 3, 1300, 200, 8.6e9},
  };
  const std::vector<Family23Entry> got = CalibrateFamily23(points, 0.1e9);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].block, expected[i].block);
    EXPECT_EQ(got[i].band, expected[i].band);
    EXPECT_EQ(got[i].word, expected[i].word);
    EXPECT_EQ(got[i].byte, expected[i].byte);
    EXPECT_NEAR(got[i].frequency, expected[i].frequency, 1);
  }
}

// The channels' traces are the trace folder's, installed before the host makes the channels.
struct AlignmentTraceParts {
  TraceChannelParts traces;
  ScopedInstall seam{InstallChannelParts, &traces};
};

class FrequencyAlignmentOnModule : private AlignmentTraceParts, public SweepHost {
protected:
  FrequencyAlignmentOnModule() {
    TDevice::Install(&swept.device);
    context.service = &service;
    context.engine = module.get();
    service.SetDialogPresenter(&dialog);
    swept.frequencyAlignment = [this] {
      ++runs;
      return alignment.Execute();
    };
    Command("noise 0");
    // As a channel window in use is: its traces say what it measures.
    swept.channels[0]->SetEnabled(true);
    swept.channels[0]->UpdateMeasurementRequests();
  }
  ~FrequencyAlignmentOnModule() override {
    swept.frequencyAlignment = nullptr;
    TDevice::Install(nullptr);
  }

  // Per band 1..7 the highest frequency of the block's table.
  static std::vector<double> BandEnds(const TFrequencyTable& table) {
    std::vector<double> ends(TFrequencyAlignment::kBands + 1, 0.0);
    for (const TFrequencyCode& e : table) {
      const int band = static_cast<int>(e.Code);
      if (band >= 1 && band <= TFrequencyAlignment::kBands) ends[static_cast<std::size_t>(band)] = e.Frequency;
    }
    return ends;
  }
  // A band ends where the bench's code falls below 2: 2/150 of the band's width below its upper
  // edge, within a point (1.4 MHz); the LO's frequencies are its word's, an IF above the RF's.
  static void ExpectEndsAt(const TFrequencyTable& table, const std::vector<double>& edges) {
    const std::vector<double> ends = BandEnds(table);
    for (std::size_t b = 1; b <= TFrequencyAlignment::kBands; ++b) {
      SCOPED_TRACE(b);
      EXPECT_NEAR(ends[b], edges[b] - 2.0 / 150 * (edges[b] - edges[b - 1]) - 0.7e6, 1e6);
    }
  }
  struct ChannelSetUp {
    int points = 0, traces = 0;
    double start = 0, stop = 0;
    friend bool operator==(const ChannelSetUp&, const ChannelSetUp&) = default;
  };
  ChannelSetUp SetUp0() {
    TChannel& c = *swept.channels[0];
    return {c.ScanRange->Plan().Count(), c.TraceCount(), c.ScanRange->Plan().FrequencyStart,
            c.ScanRange->Plan().FrequencyStop};
  }

  TService service{nullptr, &context};
  ScriptedServiceDialog dialog;
  TFrequencyAlignment alignment{service, &context};
  int runs = 0;
};

TEST_F(FrequencyAlignmentOnModule, LinkOpenAlignsBothBlocksToTheBenchEdgesAndGivesTheChannelBack) {
  const ChannelSetUp before = SetUp0();
  Connect();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(scanner->Status().Checks().FreqAlignOk);
  ASSERT_EQ(dialog.showings.size(), 1u);
  EXPECT_EQ(dialog.showings[0].caption, "");
  EXPECT_EQ(dialog.showings[0].message, swept.device.GetModelName() + " Initialization...");
  const std::vector<double> edges{3.5e9, 4.0e9, 4.5e9, 5.0e9, 5.5e9, 6.0e9, 6.5e9, 7.0e9};
  TSyntU7312& synth = scanner->Synth();
  ExpectEndsAt(synth.RfChannel.VcoCalTable, edges);
  ExpectEndsAt(synth.LoChannel.VcoCalTable, edges);
  EXPECT_EQ(SetUp0(), before);
  EXPECT_EQ(scanner->Receiver().VcoCalMode(), 0);
  EXPECT_EQ(GetSelectedVco(scanner->Model()), 0);
  ASSERT_TRUE(WaitForRangeSweep(Range(0), 30, [] { return false; })) << "the channel sweeps again";

  // Later (the key's way) on moved edges: the tables follow them.
  const std::vector<double> moved{3.52e9, 3.9e9, 4.4e9, 5.0e9, 5.55e9, 6.1e9, 6.55e9, 7.1e9};
  Command("vco rf 3.52e9 3.9e9 4.4e9 5.0e9 5.55e9 6.1e9 6.55e9 7.1e9");
  EXPECT_TRUE(alignment.Execute());
  scanner->Restart();
  ExpectEndsAt(synth.RfChannel.VcoCalTable, moved);
  ExpectEndsAt(synth.LoChannel.VcoCalTable, edges);
  EXPECT_EQ(SetUp0(), before);
  ASSERT_TRUE(WaitForRangeSweep(Range(0), 30, [] { return false; }));
}

TEST_F(FrequencyAlignmentOnModule, SevenFailedSweepsEndTheRunWithFalseAndTheModesReset) {
  // Band 1's first code at 3.55 GHz lies above 180 on these edges.
  Command("vco rf 3.7e9 4.0e9 4.5e9 5.0e9 5.5e9 6.0e9 6.5e9 7.0e9");
  const ChannelSetUp before = SetUp0();
  Connect();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(scanner->Status().Checks().FreqAlignOk);
  ASSERT_EQ(dialog.showings.size(), 1u);
  EXPECT_EQ(dialog.showings[0].result, ModalResult::Cancel);
  EXPECT_EQ(SetUp0(), before);
  EXPECT_EQ(scanner->Receiver().VcoCalMode(), 0);
  EXPECT_EQ(GetSelectedVco(scanner->Model()), 0);
}

TEST(FrequencyAlignmentDemo, DemoModeAnswersTrueWithoutTheDialog) {
  SweptChannels swept(SweepBackend::Simulation);
  TScannerModule module(*swept.scanner);
  AnalyzerContext context;
  context.engine = &module;
  TService service(nullptr, &context);
  ScriptedServiceDialog dialog;
  service.SetDialogPresenter(&dialog);
  EXPECT_TRUE(TFrequencyAlignment(service, &context).Execute());
  EXPECT_TRUE(dialog.showings.empty());
}

}  // namespace
}  // namespace orbel::test
