// The checked accessors: index checks with their numbers and messages, the look-ups through
// the installed channel windows, the marker switching rule and the all-channel operations.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/channel_fixture.h"
#include "foundation/abort.h"
#include "support/expect_abort.h"
#include "model/channel/channel_accessors.h"
#include "support/scoped_install.h"

namespace orbel {
namespace {

using test::ExpectAbort;
using test::RecordingWindow;

// Sixteen channel windows, `inUse` of them in use, installed while the fixture lives.
struct Windows {
  // All sixteen channels are made whatever inUse says, so tests can also compare against channels
  // out of use. The list passed to ChannelsInUse holds plain pointers; the channels member keeps
  // the owners alive.
  explicit Windows(int inUse) {
    std::vector<TChannel*> list;
    for (int i = 0; i < kMaxChannelCount; ++i) {
      channels.push_back(CreateFObject<TChannel>(nullptr, &windows[static_cast<size_t>(i)]));
      list.push_back(channels.back().get());
    }
    views = std::make_unique<ChannelsInUse>(list, inUse);
    viewsSeam = test::ScopedInstall(InstallChannelViews, views.get());
  }

  // The order of these members matters. They are destroyed from last to first, so the installation
  // ends before the views go, the views go before their channels, and the channels before the
  // windows they were given.
  RecordingWindow windows[kMaxChannelCount];
  std::vector<FObjectPtr<TChannel>> channels;
  std::unique_ptr<ChannelsInUse> views;
  test::ScopedInstall viewsSeam;
};

TEST(ChannelAccessors, ChannelIndicesPassOnlyForChannelsInUse) {
  Windows w(4);
  EXPECT_EQ(GetChannelCount(), 4);
  EXPECT_EQ(GetMaxChannelCount(), 16);
  EXPECT_EQ(&GetChannel(3), w.channels[3].get());
  EXPECT_EQ(GetView(3), &w.windows[3]);
  EXPECT_EQ(&GetScanRange(2), w.channels[2]->ScanRange.get());
  EXPECT_EQ(&GetCalData(1), w.channels[1]->CalData.get());
  // Windows not in use keep their scan ranges.
  EXPECT_EQ(&GetRawScanRange(10), w.channels[10]->ScanRange.get());
  EXPECT_EQ(GetViewUnchecked(15), &w.windows[15]);

  // With four channels in use, index 4 is the first one refused, while the raw scan range look-up
  // goes on to 15 and refuses only from 16 and below 0. The smallest int is written as a
  // subtraction because 2147483648 doesn't fit an int literal.
  const std::vector<std::function<void()>> refused = {
      [] { GetChannel(4); },           [] { GetChannel(-1); },     [] { GetChannel(16); },
      [] { GetScanRange(4); },         [] { GetView(-1); },        [] { GetCalData(5); },
      [] { ActivateChannel(4); },      [] { channel_level::GetActiveTrace(7); },
      [] { CheckChannelIndex(-2147483647 - 1); },
      [] { GetRawScanRange(16); },     [] { GetRawScanRange(-1); },
  };
  for (std::size_t i = 0; i < refused.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectAbort(refused[i], 201, "Channel index out of range");
  }
}

// No Windows fixture is made here, so the channel count is 0 and even index 0 is refused. The
// active channel look-up fails with the same number instead of returning a reference to nothing.
TEST(ChannelAccessors, WithoutInstalledWindowsNoChannelIsInUse) {
  EXPECT_EQ(GetChannelCount(), 0);
  ExpectAbort([] { GetChannel(0); }, 201, "Channel index out of range");
  ExpectAbort([] { GetActiveChannel(); }, 201, "Channel index out of range");
  RebuildAllSweeps();  // nothing to rebuild, nothing fails
}

TEST(ChannelAccessors, TraceLookUpsCheckTheChannelFirst) {
  Windows w(9);
  w.channels[0]->SetTraceCount(3);
  EXPECT_EQ(&channel_level::GetTrace(0, 2), &w.channels[0]->Trace(2));
  // Channel 9 is out of use, and its one trace 0 is never looked at.
  ExpectAbort([] { channel_level::GetTrace(9, 0); }, 201, "Channel index out of range");
  // Trace 5 isn't expected to exist either, so error 201 instead of 202 shows that the channel is
  // checked before the trace.
  ExpectAbort([] { channel_level::GetTrace(9, 5); }, 201, "Channel index out of range");
  // Channel 0 has three traces, so 3 is the first index past the end; 16 lies beyond the largest
  // trace count as well.
  for (int t : {3, -1, 16}) {
    SCOPED_TRACE(t);
    ExpectAbort([t] { channel_level::GetTrace(0, t); }, 202, "Trace index out of range");
    ExpectAbort([t] { SelectTrace(0, t); }, 202, "Trace index out of range");
  }
  // The refused selections above must not have moved the active trace from its starting index.
  EXPECT_EQ(w.channels[0]->ActiveTraceIndex, 0);
  SelectTrace(0, 2);
  EXPECT_EQ(&channel_level::GetActiveTrace(0), &w.channels[0]->Trace(2));
}

TEST(ChannelAccessors, ActiveChannelFollowsActivationWithinTheChannelsInUse) {
  Windows w(3);
  w.channels[2]->SetTraceCount(2);
  ActivateChannel(2);
  EXPECT_EQ(&GetActiveChannel(), w.channels[2].get());
  EXPECT_EQ(GetActiveView(), &w.windows[2]);
  EXPECT_EQ(&GetActiveScanRange(), w.channels[2]->ScanRange.get());
  EXPECT_EQ(&channel_level::GetActiveChannelTrace(1), &w.channels[2]->Trace(1));
  ExpectAbort([] { channel_level::GetActiveChannelTrace(2); }, 202, "Trace index out of range");
  SelectTrace(2, 1);
  EXPECT_EQ(&channel_level::GetActiveTraceOfActiveChannel(), &w.channels[2]->Trace(1));
  // The stand-in clamps as the main window does.
  w.views->SetActiveChannel(12);
  // With three channels in use the last valid index is 2, so a request for 12 ends at 2.
  EXPECT_EQ(w.views->ActiveView(), 2);
  SetDisplaySplit(5);
  EXPECT_EQ(GetDisplaySplit(), 5);
}

// Character i stands for marker i, so the first marker is leftmost and the reference marker 15 is
// the last character.
std::string EnabledMarkers(ChannelTrace& t) {
  std::string s;
  for (int i = 0; i < t.Markers().MarkerCount(); ++i) s += t.Markers().Marker(i).IsEnabled() ? '1' : '0';
  return s;
}

TEST(ChannelAccessors, MarkersSwitchAsARunFromTheFirstAndTheReferenceAlone) {
  struct Step {
    int marker;
    bool on;
    const char* after;
  };
  // The steps build on each other. Switching on marker 4 gives 0 to 4; switching off marker 2
  // clears 2 to 14 and leaves 0 and 1. Marker 15 moves alone: it stays on when 0 clears the whole
  // run, and it stays off when 14 fills the run. A new step must therefore expect the state left
  // by the one before it.
  const Step steps[] = {
      {4, true, "1111100000000000"},  {2, false, "1100000000000000"}, {15, true, "1100000000000001"},
      {6, true, "1111111000000001"},  {0, false, "0000000000000001"}, {15, false, "0000000000000000"},
      {14, true, "1111111111111110"}, {14, false, "1111111111111100"},
  };
  Windows w(1);
  ChannelTrace& t = channel_level::GetTrace(0, 0);
  for (const Step& s : steps) {
    SetMarkerEnabled(t, s.marker, s.on);
    EXPECT_EQ(EnabledMarkers(t), s.after) << s.marker << (s.on ? " on" : " off");
  }
  EXPECT_EQ(&channel_level::GetEnabledMarker(t, 13), &t.Markers().Marker(13));
  // After the last step markers 0 to 13 are on. Marker 14 is a valid index that is switched off,
  // which gives 204, while an index outside 0 to 15 gives 203.
  ExpectAbort([&] { channel_level::GetEnabledMarker(t, 14); }, 204, "Marker not enabled");
  for (int m : {16, -1}) {
    SCOPED_TRACE(m);
    ExpectAbort([&] { SetMarkerEnabled(t, m, true); }, 203, "Marker index out of range");
    ExpectAbort([&] { channel_level::GetMarker(t, m); }, 203, "Marker index out of range");
  }
  // The refused calls must leave the run untouched, including its end at marker 13.
  EXPECT_EQ(EnabledMarkers(t), "1111111111111100");
}

// Records the engine's bracket and every range's rebuild in order.
class BracketHost : public ScanRangeHost {
public:
  void AddRange(TScanRange&) override {}
  void RemoveRange(TScanRange&) override {}
  void BeginUpdate() override { log += "["; }
  void EndUpdate() override { log += "]"; }
  std::string log;
};

TEST(ChannelAccessors, RebuildAllSweepsRebuildsEveryWindowInsideOneBracket) {
  BracketHost host;
  // The host is installed before any channel is made, because a scan range joins the host when its
  // channel is created. The inner block then destroys the channels while the host still exists.
  test::ScopedInstall hostSeam{InstallScanRangeHost, &host};
  {
    Windows w(2);
    for (int i = 0; i < kMaxChannelCount; ++i)
      w.channels[static_cast<size_t>(i)]->ScanRange->Plan().OnStimulusChange = [&host, i](TStimulusRange&,
                                                                                  std::uint32_t flags) {
        if (flags & kChangePointList) host.log += std::to_string(i) + ",";
      };
    RebuildAllSweeps();
    // All sixteen ranges are rebuilt although only two channels are in use, in index order, and
    // the single pair of brackets shows one BeginUpdate and one EndUpdate around the lot.
    EXPECT_EQ(host.log, "[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,]");
  }
}

}  // namespace
}  // namespace orbel
