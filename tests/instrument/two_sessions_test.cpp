// Two analyzer sessions in one process: each keeps its own channels, layout, active channel,
// options, preset count and state files; what one presets, changes, saves or recalls the other
// does not see.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/settings/fast_ini.h"
#include "instrument/analyzer.h"
#include "model/channel.h"
#include "model/scan_range.h"

namespace orbel {
namespace {

struct TwoSessions : ::testing::Test {
  TwoSessions() {
    folder = std::filesystem::path(::testing::TempDir()) / "orbel_two_sessions";
    std::filesystem::create_directories(folder);
    for (TAnalyzer* s : {&a, &b}) {
      s->CreateChannels();
      s->Preset();
    }
  }
  std::string Path(const char* name) const { return (folder / name).string(); }
  static int Points(const TAnalyzer& s, int channel) { return s.Channel(channel).ScanRange->GetPointCount(); }

  std::filesystem::path folder;
  TAnalyzer a, b;
};

TEST_F(TwoSessions, EachPresetsChangesAndSavesItsOwnState) {
  a.ChangeChannelLayout(5);  // three channels
  a.SetActiveChannel(2);
  a.Channel(1).ScanRange->SetPoints(11);
  a.SetCsvFormat(2);
  b.ChangeChannelLayout(1);  // two channels
  b.Channel(1).ScanRange->SetPoints(21);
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
  a.Channel(1).ScanRange->SetPoints(31);
  EXPECT_EQ(Points(b, 1), 11);
  EXPECT_TRUE(a.RecallState(Path("b.sta")));
  EXPECT_EQ(a.ChannelLayout(), 1);
  EXPECT_EQ(Points(a, 1), 21);
  EXPECT_EQ(b.ChannelLayout(), 5);
  for (TAnalyzer* s : {&a, &b}) s->FreeChannels();
}

}  // namespace
}  // namespace orbel
