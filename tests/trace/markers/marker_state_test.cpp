// The marker set in a trace's state section: the set's keys, one sub-section per marker, and
// the order in which loading applies them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/settings/fast_ini.h"
#include "model/scan_range.h"
#include "trace/state_changes.h"
#include "trace/trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;

const std::string kChannel = "Channel0";
const std::string kTrace = "Channel0\\Trace0";

// The index counts from 0, so the section ending in Marker2 belongs to marker 3.
std::string MarkerSection(int i) { return kTrace + "\\Marker" + std::to_string(i); }

std::vector<std::string> Lines(const TFastIni& store, const std::string& section) {
  std::vector<std::string> lines;
  store.ReadSectionValues(section, lines);
  return lines;
}

TEST(MarkerState, EveryKeyRoundTripsAndTheDefaultsWriteNone) {
  TraceFixture f(11);
  // Saved before anything is changed, this store holds a state without marker keys; the last part
  // of the test loads it to bring the defaults back.
  TFastIni none;
  f.channel->Save(none, kChannel, kSaveState);
  test::ChangeMarkerSettings(f.Trace().Markers());
  TFastIni store;
  f.channel->Save(store, kChannel, kSaveState);
  // The fixed count finds a key that is never written. Comparing two saves could not, as the key
  // would be absent from both.
  EXPECT_EQ(Lines(store, MarkerSection(2)).size(), 9u) << "every key of marker 3";
  EXPECT_FALSE(store.SectionExists(MarkerSection(4))) << "a marker at its defaults writes nothing";

  TraceFixture g(11);
  g.channel->Load(store, kChannel, kSaveState);
  const TMarkers& set = g.Trace().Markers();
  EXPECT_EQ(set.ActiveMarkerIndex(), 3);
  EXPECT_EQ(set.BandwidthRef, kBandwidthRefMarker);
  EXPECT_TRUE(set.StatRange && set.Flatness && set.RFFilterStats);
  EXPECT_EQ(set.Marker(2).MarkerSearch, kSearchTargetLeft);
  EXPECT_EQ(set.Marker(2).TargetValue, -6.5);
  // Saving the loaded set again and comparing the lines covers the settings that have no
  // expectation of their own above.
  TFastIni again;
  g.channel->Save(again, kChannel, kSaveState);
  EXPECT_EQ(Lines(again, kTrace), Lines(store, kTrace));
  for (int i = 0; i < TMarkers::kMarkerCount; ++i) EXPECT_EQ(Lines(again, MarkerSection(i)), Lines(store, MarkerSection(i))) << i;

  // A section without marker keys brings the defaults back.
  f.channel->Load(none, kChannel, kSaveState);
  TFastIni empty;
  f.channel->Save(empty, kChannel, kSaveState);
  EXPECT_TRUE(Lines(empty, kTrace).empty()) << Lines(empty, kTrace).front();
  for (int i = 0; i < TMarkers::kMarkerCount; ++i) EXPECT_FALSE(empty.SectionExists(MarkerSection(i))) << i;
}

// The keys are written straight into the store because the setters would refuse such combinations.
// Only the switch is dropped when a range is not valid: StatStart stays 4 although marker 5 is
// off. An index of 99 is not taken at all, so StatStart keeps its default 0, and with markers 1
// and 2 on the range is valid.
TEST(MarkerState, LoadingAppliesTheRulesToWhatWasRead) {
  struct Case {
    const char* name;
    std::vector<int> on;  // markers stored as on
    int statStart, statStop, active;
    bool wantStatRange;
    int wantStatStart, wantActive;
  };
  const Case cases[] = {
      {"a valid range keeps its switch", {0, 4}, 4, 0, 4, true, 4, 4},
      {"a range marker that is off", {0}, 4, 0, 0, false, 4, 0},
      {"the same marker twice", {0, 1}, 1, 1, 1, false, 1, 1},
      {"an active marker that is off gives marker 1", {0, 1}, 0, 1, 6, true, 0, 0},
      {"a range marker beyond the sixteen is refused", {0, 1}, 99, 1, 1, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TraceFixture f(11);
    TFastIni store;
    f.channel->Save(store, kChannel, kSaveState);
    // The markers' own switches have to be loaded before the range is judged; otherwise markers 1
    // and 5 would still be off in the first case and its valid range would be lost.
    for (int i : c.on) store.WriteBool(MarkerSection(i), "Enabled", true);
    store.WriteInteger(kTrace, "StatStart", c.statStart);
    store.WriteInteger(kTrace, "StatStop", c.statStop);
    // Stored as on in each case, so a switch found off was turned off by loading.
    store.WriteBool(kTrace, "StatRange", true);
    store.WriteInteger(kTrace, "ActiveMarkerIndex", c.active);
    f.channel->Load(store, kChannel, kSaveState);
    const TMarkers& set = f.Trace().Markers();
    EXPECT_EQ(set.StatRange, c.wantStatRange);
    EXPECT_EQ(set.StatStart, c.wantStatStart);
    EXPECT_EQ(set.ActiveMarkerIndex(), c.wantActive);
  }
}

}  // namespace
}  // namespace orbel
