// A whole channel saved to a state file and loaded into a fresh channel: the same corrected
// output and the same channel settings; a file that can't be used leaves the channel as it was.
//
// Not saved, so not compared: the channel's Enabled switch (its window owns it), the
// automatic port extension settings and results, the sweep callbacks, and, for the save
// types without data, the measured points (the fresh channel measures them again). Fixture
// networks are saved by file name and read again from their files.
#include <gtest/gtest.h>

#include <cmath>

#include "model/channel_fixture.h"
#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "support/temp_dir.h"

namespace orbel {
namespace {

const std::string kSection = "Channel2";

TEST(ChannelState, AStateFileGivesAFreshChannelTheSameCorrectedOutput) {
  test::ChannelFixture a;
  test::SetUpFullChannel(*a.channel);
  const TScanRange& ra = *a.channel->ScanRange;
  ASSERT_TRUE(ra.IsDmbActive() && ra.IsZConvActive() && ra.IsPortExtensionActive(1));
  test::FeedChannel(*a.channel->ScanRange);
  const std::string path = GetDataFolder(DataFolder::State, true) + "round.sta";
  {
    TFastIni file(path);
    a.channel->Save(file, kSection, kSaveCalState);
    file.Save();
  }

  test::ChannelFixture b;
  b.channel->SetEnabled(true);  // the window's switch
  TFastIni file(path);
  b.channel->Load(file, kSection, kSaveCalState);
  const TChannel& cb = *b.channel;
  ASSERT_EQ(cb.TraceCount(), 4);
  EXPECT_EQ(cb.Trace(3).Kind(), 4);
  EXPECT_EQ(cb.ActiveTraceIndex, 2);
  EXPECT_FALSE(cb.MarkersCoupled);
  EXPECT_EQ(cb.CoaxLoss, 0.3);
  EXPECT_TRUE(cb.CableCorrection);
  const TScanRange& rb = *cb.ScanRange;
  EXPECT_EQ(rb.Plan().SweepType, kSweepSegm);
  EXPECT_EQ(rb.Fixture().ExtSelectPort, 1);
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) EXPECT_EQ(rb.Raw().MeasurementRequest(r, s), ra.Raw().MeasurementRequest(r, s));
  ASSERT_EQ(rb.Plan().Count(), ra.Plan().Count());
  ASSERT_TRUE(rb.IsDmbActive() && rb.IsZConvActive() && rb.IsPortExtensionActive(1));

  // Table terms are stored with 10 significant digits (the stimulus with 12), so the outputs agree to about 1e-9.
  test::FeedChannel(*b.channel->ScanRange);
  test::ExpectSameCorrectedData(ra, rb, 1e-9);
}

TEST(ChannelState, AFileThatCantBeUsedLeavesTheChannelAsItWas) {
  test::ChannelFixture f;
  test::SetUpFullChannel(*f.channel);
  test::FeedChannel(*f.channel->ScanRange);
  const Complex before = f.channel->ScanRange->ScanPoint(4)->Data[1][0];
  test::TempDir dir;
  // An encrypted file that doesn't decrypt reads as an empty store; a file of another channel
  // lacks the section.
  const std::string garbled = test::writeFile(dir / "garbled.sta", std::string("\x53\x54\x35\x01", 4) + std::string(64, 'x'));
  const std::string other = dir / "other.sta";
  {
    TFastIni o(other);
    o.WriteString("Channel7", "TraceCount", "2");
    o.Save();
  }
  for (const std::string& path : {garbled, other}) {
    TFastIni file(path);
    try {
      f.channel->Load(file, kSection, kSaveCalState);
      FAIL() << path << " loaded";
    } catch (const EAbort& e) {
      EXPECT_EQ(e.HelpContext(), 200);
    }
    const TChannel& c = *f.channel;
    EXPECT_EQ(c.TraceCount(), 4);
    EXPECT_EQ(c.ActiveTraceIndex, 2);
    EXPECT_EQ(c.CoaxLoss, 0.3);
    EXPECT_EQ(c.ScanRange->Plan().SweepType, kSweepSegm);
    EXPECT_TRUE(c.ScanRange->Switches().CorrectionEnabled && c.ScanRange->IsDmbActive());
    EXPECT_EQ(c.ScanRange->ScanPoint(4)->Data[1][0], before);
  }
}

}  // namespace
}  // namespace orbel
