// Two analyzer sessions in one process: each keeps its own channels, layout, active channel,
// options, preset count and state files, and on engines of their own each sweeps its own
// channels; what one presets, changes, sweeps, saves or recalls the other does not see. The
// modules a session's front ends reach are its context's: no session reaches another's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/settings/fast_ini.h"
#include "calkit/ecal_front_end.h"
#include "instrument/analyzer.h"
#include "instrument/service_access.h"
#include "instrument/session_operations.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "support/calkit/fake_ecal.h"
#include "support/expect_abort.h"
#include "support/instrument/analyzer_session.h"
#include "support/instrument/storing_service.h"

namespace orbel {
namespace {

using test::AnalyzerSession;
using test::SweptSession;

std::filesystem::path SessionFolder() {
  auto folder = std::filesystem::path(::testing::TempDir()) / "orbel_two_sessions";
  std::filesystem::create_directories(folder);
  return folder;
}

int Points(const TAnalyzer& s, int channel) { return s.Channel(channel).ScanRange->Plan().GetPointCount(); }

struct TwoSessions : ::testing::Test {
  std::string Path(const char* name) const { return (folder / name).string(); }

  std::filesystem::path folder = SessionFolder();
  test::FakeECal ecalA;
  test::StoringService serviceB;
  AnalyzerSession sessionA, sessionB;
  TAnalyzer& a = sessionA.analyzer;
  TAnalyzer& b = sessionB.analyzer;
};

TEST_F(TwoSessions, EachPresetsChangesAndSavesItsOwnState) {
  a.ChangeChannelLayout(5);  // three channels
  a.SetActiveChannel(2);
  a.Channel(1).ScanRange->Plan().SetPoints(11);
  a.SetCsvFormat(2);
  b.ChangeChannelLayout(1);  // two channels
  b.Channel(1).ScanRange->Plan().SetPoints(21);
  b.SetTouchstoneFormat(0);
  EXPECT_EQ(b.ActiveView(), 0);
  EXPECT_EQ(b.StateKeys().FormatCSV, 0);
  EXPECT_EQ(a.StateKeys().TouchFormat, 2);
  EXPECT_NE(&a.Channel(1), &b.Channel(1));

  a.SaveState(Path("a.sta"), 4, false);
  b.SaveState(Path("b.sta"), 4, false);
  const TFastIni fileA{std::filesystem::path(Path("a.sta"))};
  const TFastIni fileB{std::filesystem::path(Path("b.sta"))};
  EXPECT_EQ(fileA.ReadInteger(kStateSection, "ChannelLayout", -1), 5);
  EXPECT_EQ(fileB.ReadInteger(kStateSection, "ChannelLayout", -1), 1);
  EXPECT_TRUE(fileA.SectionExists("Channel2"));
  EXPECT_FALSE(fileB.SectionExists("Channel2")) << "only the second session's two channels";

  b.Preset();
  EXPECT_EQ(b.PresetCount(), 2);
  EXPECT_EQ(a.PresetCount(), 1);
  EXPECT_EQ(b.ChannelLayout(), 0);
  EXPECT_EQ(Points(b, 1), 201);
  EXPECT_EQ(a.ChannelLayout(), 5) << "the other session's preset left this one";
  EXPECT_EQ(a.ActiveView(), 2);
  EXPECT_EQ(Points(a, 1), 11);
  EXPECT_EQ(a.StateKeys().FormatCSV, 2);

  // A session recalls the other's file as its own state; the other stays as it is.
  EXPECT_TRUE(b.RecallState(Path("a.sta")));
  EXPECT_EQ(b.ChannelLayout(), 5);
  EXPECT_EQ(b.ActiveView(), 2);
  EXPECT_EQ(Points(b, 1), 11);
  a.Channel(1).ScanRange->Plan().SetPoints(31);
  EXPECT_EQ(Points(b, 1), 11);
  EXPECT_TRUE(a.RecallState(Path("b.sta")));
  EXPECT_EQ(a.ChannelLayout(), 1);
  EXPECT_EQ(Points(a, 1), 21);
  EXPECT_EQ(b.ChannelLayout(), 5);
}

TEST_F(TwoSessions, EachReachesOnlyTheModulesOfItsOwnContext) {
  sessionA.context.ecal = &ecalA;
  EXPECT_EQ(FindSessionECalOf(&sessionA.context), &ecalA);
  EXPECT_EQ(FindSessionECalOf(&sessionB.context), nullptr) << "the other session's module is not this one's";
  EXPECT_EQ(FindSessionECalOf(nullptr), nullptr) << "a front end without a context has none";
  test::ExpectAbort([&] { RequireECal(FindSessionECalOf(&sessionB.context)); }, 241, "VoviZor Module not ready");

  sessionB.context.service = &serviceB;
  ServiceOrStandIn(sessionB.context.service).SetSynthDelayState(true);
  EXPECT_TRUE(serviceB.a.SynthDelayState);
  test::ExpectAbort([&] { ServiceOrStandIn(sessionA.context.service).Adjustments(); }, 200, "No service object");
}

// The checked look-ups a front end makes in its session's channels: the count, the active
// channel and a range of one session are not the other's, and an index the other has in use
// is refused (201) where it is not.
TEST_F(TwoSessions, EachFrontEndsLookUpsStayInItsSessionsChannels) {
  a.ChangeChannelLayout(5);  // three channels
  ChannelViews& channelsA = SessionChannels(&sessionA.context);
  ChannelViews& channelsB = SessionChannels(&sessionB.context);
  EXPECT_EQ(GetChannelCount(channelsA), 3);
  EXPECT_EQ(GetChannelCount(channelsB), 1);
  ActivateChannel(channelsA, 2);
  EXPECT_EQ(a.ActiveView(), 2);
  EXPECT_EQ(b.ActiveView(), 0);
  EXPECT_EQ(&GetActiveChannel(channelsA), &a.Channel(2));
  EXPECT_EQ(&GetScanRange(channelsB, 0), b.Channel(0).ScanRange.get());
  test::ExpectAbort([&] { GetScanRange(channelsB, 2); }, 201, "Channel index out of range");
  test::ExpectAbort([&] { ActivateChannel(channelsB, 2); }, 201, "Channel index out of range");
  EXPECT_EQ(b.ActiveView(), 0);
}

// Each session on an emulated module of its own: its channels join its own engine only, each
// sweeps at its own point count, and a preset or a saved state of one leaves the other's
// sweep and keys alone.
TEST(TwoSweptSessions, EachSweepsAndSavesItsOwnState) {
  const std::filesystem::path folder = SessionFolder();
  test::SweptChannels engineA(test::SweepBackend::EmulatedModule), engineB(test::SweepBackend::EmulatedModule);
  // The second engine's scan-range host is the installed one when both sessions are made:
  // each session's channels join its own engine all the same.
  SweptSession a(engineA), b(engineB);
  for (int i = 0; i < kChannelCount; ++i) {
    EXPECT_NE(a.ViewOf(a.Range(i)), nullptr);
    EXPECT_EQ(a.ViewOf(b.Range(i)), nullptr) << "channel " << i;
    EXPECT_NE(b.ViewOf(b.Range(i)), nullptr);
    EXPECT_EQ(b.ViewOf(a.Range(i)), nullptr) << "channel " << i;
  }
  ASSERT_TRUE(a.StartMeasuring(5));
  ASSERT_TRUE(b.StartMeasuring(7));

  ASSERT_TRUE(a.RunSweeps(2));
  ASSERT_TRUE(b.RunSweeps(2));
  ASSERT_TRUE(a.RunSweeps(1));
  EXPECT_EQ(a.ViewOf(a.Range(0))->PointCount(), 5u);
  EXPECT_EQ(b.ViewOf(b.Range(0))->PointCount(), 7u);
  for (SweptSession* s : {&a, &b})
    for (int i = 1; i < kChannelCount; ++i) EXPECT_EQ(s->SweepEnds(i), 0) << "only the measuring channel sweeps";

  // A preset of one session stops nothing of the other, which sweeps on at its points.
  b.Analyzer().Preset();
  EXPECT_EQ(Points(b.Analyzer(), 0), 201);
  EXPECT_EQ(Points(a.Analyzer(), 0), 5);
  ASSERT_TRUE(a.RunSweeps(2));

  const std::string pathA = (folder / "swept_a.sta").string();
  const std::string pathB = (folder / "swept_b.sta").string();
  a.Analyzer().SaveState(pathA, 4, false);
  b.Analyzer().SaveState(pathB, 4, false);
  const TFastIni fileA{std::filesystem::path(pathA)};
  const TFastIni fileB{std::filesystem::path(pathB)};
  EXPECT_EQ(fileA.ReadInteger("Channel0", "Points", -1), 5);
  EXPECT_EQ(fileB.ReadInteger("Channel0", "Points", 201), 201) << "the preset's points (a default is not written)";
  EXPECT_TRUE(fileB.SectionExists("Channel0"));
  EXPECT_EQ(Points(a.Analyzer(), 0), 5);
}

}  // namespace
}  // namespace orbel
