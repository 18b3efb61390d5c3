/*
 * Tests pulse measurement without an instrument: a recording function takes the place of the link,
 * and two channels show how the settings change their sweep plans. Make builds all of this and has
 * to run first in a test, since the model type decides whether anything is sent. Settings are
 * stored at once, but a request goes out only while pulse measurement is on and the model can do
 * it.
 */
#include "sweep/options/pulse_meas.h"

#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_services.h"
#include "model/channel/plain_trace.h"
#include "model/scan_range.h"
#include "support/quiet_window.h"
#include "support/scoped_install.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace orbel {
namespace {

using QuietWindow = test::QuietChannelWindow;

struct TSent {
  std::uint8_t request;
  std::uint16_t value, index;
  std::vector<std::uint8_t> data;
};

std::int32_t I32(const std::vector<std::uint8_t>& b, std::size_t off) {
  std::int32_t v = 0;
  // Copying the bytes avoids an unaligned read. Nothing checks the offset here, so the tests
  // assert the block's size first.
  std::memcpy(&v, b.data() + off, 4);
  return v;
}

// Two channels in use on an analyzer of the given model type; what is sent is recorded.
class PulseMeasTest : public ::testing::Test {
protected:
  void Make(int modelType) {
    device.SetModelType(modelType);
    // Follows SetModelType because the row belongs to that type.
    device.LoadModelRow();
    for (auto& c : channels) c = std::make_unique<TChannel>(nullptr, &window);
    views = std::make_unique<ChannelsInUse>(std::vector<TChannel*>{channels[0].get(), channels[1].get()});
    pulse = std::make_unique<TPulseMeas>(device);
    pulse->AttachChannels(views.get());
    pulse->Send = [this](std::uint8_t r, std::uint16_t v, std::span<const std::uint8_t> d, std::uint16_t i) {
      // The span only views the sender's bytes, so they are copied before the call returns.
      sent.push_back({r, v, i, {d.begin(), d.end()}});
    };
    pulse->OnChange = [this] { ++changes; };
  }
  void TearDown() override {
    // The callbacks write to sent and changes, which are declared after pulse and so would be
    // destroyed before it. Resetting here ends pulse while they still exist.
    pulse.reset();
  }
  TScanRange& Range(int i) { return *channels[static_cast<std::size_t>(i)]->ScanRange; }

  TDevice device;
  PlainChannelParts parts;
  // Declared before the channels, which are built from these parts, and after the parts
  // themselves, so destruction runs in the opposite order.
  test::ScopedInstall partsSeam{InstallChannelParts, &parts};
  QuietWindow window;
  std::array<std::unique_ptr<TChannel>, 2> channels;
  std::unique_ptr<ChannelsInUse> views;
  std::unique_ptr<TPulseMeas> pulse;
  std::vector<TSent> sent;
  int changes = 0;
};

TEST_F(PulseMeasTest, PointInPulseSetUpIsSentAsLaidOut) {
  Make(54);
  pulse->SetSyncPeriod(2e-3);
  pulse->SetPulseDelay(1.23456e-5);
  pulse->SetTrigOutFunction(1);
  EXPECT_TRUE(sent.empty());  // nothing goes out while pulse measurement is off
  pulse->SetEnabled(true);
  ASSERT_EQ(sent.size(), 1u);
  const TSent& s = sent[0];
  EXPECT_EQ(s.request, kSyncPulseRequest);
  EXPECT_EQ(s.value, 0);
  EXPECT_EQ(s.index, 0);
  ASSERT_EQ(s.data.size(), 36u);
  EXPECT_EQ(s.data[0], 1);
  EXPECT_EQ(s.data[1], 0);
  EXPECT_EQ(s.data[2], 3);  // "Pulse 1 Out"
  EXPECT_EQ(s.data[3], 0);
  // Times are counted in 100 ns ticks: 2e-3 s is 20000, and the delay of 1.23456e-5 s is 123.456
  // ticks, sent as 123.
  const std::int32_t ticks[] = {20000, 1000, 123, 0, 10, 0, 10, 0};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(I32(s.data, 4 + 4 * i), ticks[i]) << i;
  // Point-in-pulse channels take the acquisition's bandwidth: 8e-5 s goes with 15 kHz.
  EXPECT_EQ(Range(0).Plan().IFBW, 15e3);
  EXPECT_EQ(Range(1).Plan().IFBW, 15e3);

  // External trigger and ready-for-pulse override the connector functions.
  pulse->SetExtTrigger(true);
  pulse->SetReadyForPulse(true);
  EXPECT_EQ(sent.back().data[2], 2);
  EXPECT_EQ(sent.back().data[3], 2);
  // The same value again changes nothing.
  const std::size_t before = sent.size();
  const int changed = changes;
  // The first delay was stored as 123 whole ticks, which is 1.23e-5 s, so this value equals it and
  // neither a request nor a change notice follows.
  pulse->SetPulseDelay(1.23e-5);
  EXPECT_EQ(sent.size(), before);
  EXPECT_EQ(changes, changed);
  EXPECT_NEAR(pulse->Values().PulseDelay, 1.23e-5, 1e-15);
  // Delays are limited to 10 s.
  pulse->SetPulseDelay(12);
  EXPECT_EQ(pulse->Values().PulseDelay, 10);

  // Asynchronous: only period and width.
  pulse->SetExtPulseEnable(true);
  pulse->SetAsyncWidth(-1e-6);
  // Switching the mode sends the asynchronous block, which also carries the width stored just
  // before.
  pulse->SetSynchronous(false);
  ASSERT_EQ(sent.back().request, kAsyncPulseRequest);
  ASSERT_EQ(sent.back().data.size(), 12u);
  EXPECT_EQ(sent.back().data[0], 1);
  EXPECT_EQ(sent.back().data[1], 1);
  EXPECT_EQ(I32(sent.back().data, 4), 100);
  EXPECT_EQ(I32(sent.back().data, 8), -10);  // stored unclamped
}

TEST_F(PulseMeasTest, ProfileChannelsSweepTimeAndGetTheirOwnSettingsBack) {
  Make(54);
  TScanRange& r = Range(1);
  r.Plan().SetPoints(51);
  r.Plan().SetIFBW(1000);
  const double start = r.Plan().FrequencyStart, stop = r.Plan().FrequencyStop;
  // Mode 1 is the pulse profile and mode 0 point-in-pulse. The mode is kept while pulse
  // measurement is off and takes effect when it is switched on.
  pulse->SetChannelMode(1, 1);
  EXPECT_FALSE(pulse->IsPulseProfile(1));  // not on yet
  pulse->SetEnabled(true);
  EXPECT_TRUE(pulse->IsPulseProfile(1));
  EXPECT_FALSE(pulse->IsPulseProfile(0));
  EXPECT_EQ(r.Plan().GetSpanFrequency(), 0);
  // Count is the number of steps, so the sweep has one point more.
  const TProfileGrid g = pulse->ComputeProfileGrid(1.2e-4);
  EXPECT_EQ(r.Plan().Points, g.Count + 1);
  EXPECT_GT(r.Plan().IFBW, 15e3);
  EXPECT_TRUE(pulse->HasSavedRange(1));
  // Entering again keeps the first saved settings.
  pulse->EnterProfileMode(1);
  // The plan held the time sweep when the mode was entered again. Had that been saved, the 51
  // points and the frequency span could not come back here.
  pulse->SetChannelMode(1, 0);
  EXPECT_FALSE(pulse->HasSavedRange(1));
  EXPECT_EQ(r.Plan().Points, 51);
  EXPECT_EQ(r.Plan().FrequencyStart, start);
  EXPECT_EQ(r.Plan().FrequencyStop, stop);
  EXPECT_EQ(r.Plan().IFBW, 15e3);  // back in point-in-pulse mode
  // Only the set-up of switching on went out; the mode is not part of it.
  ASSERT_EQ(sent.size(), 1u);
}

TEST_F(PulseMeasTest, WithoutThePulseCapabilityNothingIsSent) {
  Make(41);
  pulse->SetEnabled(true);
  pulse->SetSyncWidth(5e-5);
  pulse->SetSynchronous(false);
  pulse->SetAsyncPeriod(2e-5);
  // Even a direct call is held back by the model, not just the sending that follows a changed
  // setting.
  pulse->SendSyncSetup();
  EXPECT_TRUE(sent.empty());
  EXPECT_DOUBLE_EQ(pulse->Values().SyncWidth, 5e-5);  // the settings are still kept
}

TEST_F(PulseMeasTest, AcquisitionWidthsAndProfileGrids) {
  Make(54);
  const double shortest = pulse->QuantizeAcqTime(0);
  // Zero and the time of the widest bandwidth give the same result, so the shortest width is a
  // floor.
  EXPECT_EQ(pulse->QuantizeAcqTime(1 / device.MaxIfBandwidth), shortest);
  EXPECT_EQ(pulse->QuantizeAcqTime(8e-5), 8e-5);
  struct Case {
    double t;
    std::int32_t maxCount;
  };
  for (const Case& c : {Case{0, 2}, Case{10, 2000}, Case{50, 2000}, Case{1e-3, 2000}}) {
    const TProfileGrid g = pulse->ComputeProfileGrid(c.t);
    EXPECT_LE(g.Count, c.maxCount) << c.t;
    EXPECT_GT(g.Step, 0) << c.t;
  }
  // A time of zero still gives two steps of positive length, so the grid never collapses.
  EXPECT_EQ(pulse->ComputeProfileGrid(0).Count, 2);
  EXPECT_EQ(pulse->ComputeProfileGrid(50).Count, pulse->ComputeProfileGrid(10).Count);
  pulse->Install();
  EXPECT_EQ(&PulseMeasurement(), pulse.get());
  // Destroying the installed object must also withdraw it. PulseMeasurement() then has to return
  // another usable object, one that reports no profile channel.
  pulse.reset();
  EXPECT_FALSE(PulseMeasurement().IsPulseProfile(0));
}

}  // namespace
}  // namespace orbel
