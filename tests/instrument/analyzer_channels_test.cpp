/*
 * Checks how an analyzer makes, counts, activates and frees its channels, and who holds the layout
 * and the active channel. Without a window the analyzer applies a request itself, clamps it and
 * tells the installed scan-range host. With a window attached it passes the request on and keeps
 * its own values until SetLayout and SelectActive are called. The two recorders below keep what
 * they are told in order, so a missing or repeated call shows up in the vectors.
 */
#include <gtest/gtest.h>

#include <vector>

#include "instrument/analyzer.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "support/scoped_install.h"

namespace orbel {
namespace {

// The engine's side of the active channel, as the installed scan-range host hears it.
class ActiveChannelHost final : public ScanRangeHost {
public:
  void AddRange(TScanRange&) override {}
  void RemoveRange(TScanRange&) override {}
  void SetActiveChannel(int channel) override { told.push_back(channel); }
  std::vector<int> told;
};

// A window that only records the requests it is given.
struct Arrangement final : AnalyzerWindow {
  // Nothing is called back on the analyzer here, so its own values stay as they were after a
  // request.
  void SetActiveChannel(int channel) override { active.push_back(channel); }
  void ChangeChannelLayout(int layout) override { layouts.push_back(layout); }
  bool StateDisplayUpdate() const override { return true; }
  void SetStateDisplayUpdate(bool) override {}
  bool StateChannelMaximized() const override { return false; }
  void SetStateChannelMaximize(bool) override {}
  void ShowSecurityLevel(int, bool) override {}
  void ShowCsvOptions() override {}
  void SaveStatePart(TFastIni&) const override {}
  void LoadStatePart(TFastIni&) override {}
  std::vector<int> active, layouts;
};

TEST(AnalyzerChannels, MadeOnceWithTheirIndexAndFreedWithNoneInUse) {
  TAnalyzer analyzer;
  EXPECT_FALSE(analyzer.HasChannel(0));
  analyzer.CreateChannels();
  TChannel* first = &analyzer.Channel(0);
  analyzer.CreateChannels();
  EXPECT_EQ(&analyzer.Channel(0), first) << "a made channel stays";
  for (int i = 0; i < kChannelCount; ++i) {
    ASSERT_TRUE(analyzer.HasChannel(i));
    EXPECT_EQ(analyzer.Channel(i).ScanRange->Plan().ChannelIndex, i);
    EXPECT_EQ(analyzer.Views()[static_cast<std::size_t>(i)], &analyzer.Channel(i));
  }
  analyzer.ChangeChannelLayout(15);
  EXPECT_EQ(analyzer.ViewCount(), 16);
  analyzer.FreeChannels();
  EXPECT_FALSE(analyzer.HasChannel(3));
  // The view pointers must be cleared with the channels, or they would point at freed objects.
  EXPECT_EQ(analyzer.Views()[3], nullptr);
  EXPECT_EQ(analyzer.ViewCount(), 0);
  EXPECT_EQ(analyzer.ChannelLayout(), 15) << "the layout keeps its value";
}

TEST(AnalyzerChannels, WithoutAWindowTheLayoutCountsAndTheActiveChannelClamps) {
  ActiveChannelHost host;
  test::ScopedInstall hostSeam{InstallScanRangeHost, &host};
  {
    TAnalyzer analyzer;
    analyzer.CreateChannels();
    EXPECT_EQ(analyzer.ViewCount(), 0);
    EXPECT_EQ(analyzer.ActiveView(), -1);
    analyzer.SetActiveChannel(3);
    EXPECT_EQ(analyzer.ActiveView(), -1) << "no channel in use yet";
    analyzer.ChangeChannelLayout(8);  // 2 x 3
    EXPECT_EQ(analyzer.ChannelLayout(), 8);
    EXPECT_EQ(analyzer.ViewCount(), 6);
    EXPECT_EQ(analyzer.ActiveView(), 0);
    // Six channels are in use, so 9 lands on the last index, 5.
    analyzer.SetActiveChannel(9);
    EXPECT_EQ(analyzer.ActiveView(), 5);
    analyzer.SetActiveChannel(5);
    analyzer.ChangeChannelLayout(1);
    EXPECT_EQ(analyzer.ActiveView(), 1) << "clamped to the two channels in use";
    analyzer.ChangeChannelLayout(99);
    EXPECT_EQ(analyzer.ChannelLayout(), 15);
    // 0 comes from layout 8, 5 from the request for 9, and 1 from layout 1. The request for 3 with
    // no channel in use, the repeated 5 and layout 99, which leaves 1 in range, add nothing.
    EXPECT_EQ(host.told, (std::vector<int>{0, 5, 1})) << "the engine hears each change once";
    analyzer.FreeChannels();
  }
}

TEST(AnalyzerChannels, AnAttachedWindowTakesTheRequests) {
  TAnalyzer analyzer;
  Arrangement window;
  analyzer.AttachWindow(&window);
  analyzer.ChangeChannelLayout(4);
  analyzer.SetActiveChannel(2);
  EXPECT_EQ(window.layouts, (std::vector<int>{4}));
  EXPECT_EQ(window.active, (std::vector<int>{2}));
  EXPECT_EQ(analyzer.ChannelLayout(), -1) << "the window sets the values";
  // The test now plays the window's part and stores the values itself.
  analyzer.SetLayout(4);
  EXPECT_TRUE(analyzer.SelectActive(2));
  EXPECT_FALSE(analyzer.SelectActive(2)) << "unchanged";
  EXPECT_EQ(analyzer.ActiveView(), 2);
}

}  // namespace
}  // namespace orbel
