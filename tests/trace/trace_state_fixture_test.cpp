// A channel state file whose traces carry every section the trace parts write
// (tests/model/fixtures/channel_traces.sta, written by an earlier build of this program): the
// trace's own keys away from their defaults, per-format scales, the marker set and its markers,
// a limit line, a band limit, a ripple limit and peak limits, and two memories. Today's code
// must save the same channel to the same bytes and load the file back to the same bytes, so
// the keys, their order, the number formats and the defaults stay what stored files hold.
// Work that adds keys on purpose writes the new expected text with
// ORBEL_WRITE_TRACE_FIXTURE=<path to the fixture> and reviews its diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "limit_tables.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "support/temp_dir.h"
#include "state_changes.h"
#include "trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;

const std::string kSection = "Channel0";
const std::string kFixture = std::string(ORBEL_SOURCE_DIR) + "/tests/model/fixtures/channel_traces.sta";

// The trace's keys beyond the state tests' changes.
void ChangeMoreTraceSettings(TTrace& t) {
  t.Memories().SetDataMath(2);
  t.Response().SetVelocityFactor(0.66);
  t.Response().SetEDDistUnits(kDistFeet);
  t.Scales().SetRefValue(-20);
  t.SetRefPosition(3);
  t.SetTraceDisplay(kDisplayDataAndMemory);
  t.TimeDomain().SetReflectionType(1);
  t.SetMarkerYPos(0.125);
  t.Scales().SetRefTrackMethod(1);  // the tracking itself stays off: it would move the scales
}

void ChangeLimits(TTrace& t) {
  test::FillLimitLine(t.Limits().GetLimitLine(),
                      {{kSegmentMax, 1.1e9, 1.5e9, -3, -1.5}, {kSegmentMin, 1.5e9, 1.9e9, -40, -35}});
  t.Limits().GetLimitLine().SetStimulusOffset(1e6);
  t.Limits().GetLimitLine().SetResponseOffset(0.5);
  t.Limits().GetLimitLine().SetShowLimit(true);
  t.Limits().GetBandLimit().SetBandType(kBandPositive);
  t.Limits().GetBandLimit().SetBandStart(1.25e9);
  t.Limits().GetBandLimit().SetBandStop(1.75e9);
  t.Limits().GetBandLimit().SetShowBandLines(true);
  test::FillRipple(t.Limits().GetRippleLimit(),
                   {{kRippleBandOn, 1.2e9, 1.4e9, 0.5}, {kRippleBandOn, 1.6e9, 1.8e9, 1.25}});
  t.Limits().GetRippleLimit().SetShowLimit(true);
  t.Limits().GetRippleLimit().SetShowBand(1);
  t.Limits().GetRippleLimit().SetShowValue(kRippleShowMargin);
  t.Limits().GetPeakLimits().SetPolarity(kPeakLimitPositive);
  t.Limits().GetPeakLimits().SetLimitType(kPeakLimitStimulus);
  t.Limits().GetPeakLimits().SetStimulusStart(1.3e9);
  t.Limits().GetPeakLimits().SetStimulusStop(1.7e9);
  t.Limits().GetPeakLimits().SetResponseBegin(-10);
  t.Limits().GetPeakLimits().SetResponseEnd(5);
  t.Limits().GetPeakLimits().SetShowPeakLimits(true);
  t.Limits().SetLimitTest(true);
  t.Limits().SetBandLimitTest(true);
  t.Limits().SetRippleLimitTest(true);
  t.Limits().SetPeakLimitsTest(true);
}

// Two traces on a 21-point sweep: trace 0 with every section changed and two memories, trace
// 1 as made.
void SetUpFixtureChannel(TraceFixture& f) {
  f.channel->SetTraceCount(2);
  TTrace& t = f.Trace(0);
  std::vector<Complex> v;
  for (int k = 1; k <= 2; ++k) {
    v.clear();
    for (int p = 0; p < f.Count(); ++p) v.push_back({k + p / 8.0, -k / 4.0});
    f.SetS(0, 0, v);
    t.Memories().SetStackMemory(true);
    t.Memories().Memorize();
  }
  t.Memories().SetActiveMemory(1);
  test::ChangeTraceSettings(t);
  ChangeMoreTraceSettings(t);
  test::ChangeMarkerSettings(t.Markers());
  t.Markers().Marker(1).SetPosition(0.625);
  ChangeLimits(t);
  f.Range().Raw().SetTriggerMode(0);  // a load with data holds the channel, so the file is saved held
}

std::string SavedText(const TChannel& c, const std::string& name) {
  const std::string path = GetDataFolder(DataFolder::State, true) + name;
  TFastIni file(path);
  c.Save(file, kSection, kSaveDataState);
  file.Save();
  return test::readFile(path);
}

TEST(TraceStateFixture, TheSameChannelSavesTheStoredText) {
  TraceFixture f(21);
  SetUpFixtureChannel(f);
  const std::string saved = SavedText(*f.channel, "built.sta");
  if (const char* out = std::getenv("ORBEL_WRITE_TRACE_FIXTURE")) test::writeFile(out, saved);
  const std::string stored = test::readFile(kFixture);
  ASSERT_FALSE(stored.empty()) << kFixture;
  EXPECT_EQ(saved, stored);
}

TEST(TraceStateFixture, LoadsAndSavesBackByteForByte) {
  const std::string stored = test::readFile(kFixture);
  ASSERT_FALSE(stored.empty()) << kFixture;
  TraceFixture f(21);
  {
    TFastIni file(kFixture);
    f.channel->Load(file, kSection, kSaveDataState);
  }
  EXPECT_EQ(SavedText(*f.channel, "again.sta"), stored);
  ASSERT_EQ(f.channel->TraceCount(), 2);
  const TTrace& t = f.Trace(0);
  EXPECT_EQ(t.Memories().MemoryCount(), 2);
  EXPECT_EQ(t.Limits().GetLimitLine().SegmentCount(), 2);
  EXPECT_EQ(t.Limits().GetRippleLimit().BandCount(), 2);
  EXPECT_TRUE(t.Markers().Marker(15).IsEnabled());
  EXPECT_EQ(t.Markers().ActiveMarkerIndex(), 3);
}

}  // namespace
}  // namespace orbel
