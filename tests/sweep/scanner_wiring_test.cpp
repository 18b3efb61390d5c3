// The engine wired to the layers below it: its services while they are installed, the
// channels' ranges joining and leaving it, sweep requests and range changes reaching it, and
// the device host's scanner part.
#include <gtest/gtest.h>

#include "model/channel_accessors.h"
#include "model/sweep_services.h"
#include "support/sweep/swept_channels.h"
#include "sweep/fixed_sweep_range.h"
#include "sweep/point_time_model.h"

namespace orbel::test {
namespace {

// The engine's view of a range: three fixed points, whatever the range holds.
std::unique_ptr<TSweepRange> FixedView(TScanRange&) {
  auto v = std::make_unique<TFixedSweepRange>();
  v->Points.resize(3);
  for (std::size_t i = 0; i < 3; ++i) {
    v->Points[i].Stimulus = 1e9 * static_cast<double>(i + 1);
    v->Points[i].IFBW = 1e3;
  }
  return v;
}

TFixedSweepRange& Fixed(TSweepRange& v) { return static_cast<TFixedSweepRange&>(v); }

TEST(ScannerWiring, ServicesAreInstalledWhileTheyLive) {
  const double standInTime = PointTimeModel().CWPointTime(1e-3, 1e3);
  SweptChannels s(SweepBackend::Simulation, FixedView);
  const TPointTimeModule times(s.device.TimingId);
  EXPECT_DOUBLE_EQ(PointTimeModel().CWPointTime(1e-3, 1e3), times.CwPointTime(1e-3, 1e3));
  EXPECT_DOUBLE_EQ(PointTimeModel().SweptPointTime(1e6, 3e3), times.TypicalPointTime(1e6, 3e3));
  EXPECT_NE(PointTimeModel().CWPointTime(1e-3, 1e3), standInTime);
  s.scanner->Temperature = 41.5;
  EXPECT_EQ(AnalyzerTemperature(), 41.5);
  EXPECT_EQ(InstalledScanRangeHost(), &s.services->RangeHost());
  ASSERT_TRUE(TDemoSimulation::Shared());

  s.services.reset();
  EXPECT_EQ(PointTimeModel().CWPointTime(1e-3, 1e3), standInTime);
  EXPECT_EQ(AnalyzerTemperature(), 0.0);
  EXPECT_EQ(InstalledScanRangeHost(), nullptr);
  EXPECT_FALSE(TDemoSimulation::Shared());
}

TEST(ScannerWiring, ChannelsJoinTheEngineAndTheirRequestsAndChangesReachIt) {
  SweptChannels s(SweepBackend::Simulation, FixedView);
  s.AddChannels(2);
  ASSERT_EQ(s.scanner->Ranges().size(), 2u);
  EXPECT_EQ(s.scanner->Ranges()[0], &s.View(0));
  EXPECT_EQ(s.scanner->Ranges()[1], &s.View(1));
  EXPECT_FALSE(s.device.Host().ScannerStarted());
  ASSERT_TRUE(s.Connect()) << (s.env.errors.empty() ? "" : s.env.errors[0]);
  EXPECT_TRUE(s.device.Host().ScannerStarted());
  ASSERT_TRUE(s.RunUntil([&] { return Fixed(s.View(1)).SweepEnds >= 1; }));

  int resets = 0;
  s.scanner->OnSweepReset = [&] { ++resets; };
  // A change of a range restarts the engine; so does the device's extender drive change.
  s.Range(0).SetPoints(51);
  EXPECT_GE(resets, 1);
  resets = 0;
  s.device.SetFreqExtRFSlope(0.2);
  EXPECT_EQ(resets, 1);
  // Every window's point list again, inside the engine's bracket, which closes again; the
  // sweeps go on.
  const int ends = Fixed(s.View(0)).SweepEnds;
  RebuildAllSweeps();
  EXPECT_EQ(s.scanner->UpdateCount, 0);
  ASSERT_TRUE(s.RunUntil([&] { return Fixed(s.View(0)).SweepEnds > ends; }));

  // The active channel reaches the engine (its trigger scope follows it).
  ActivateChannel(1);
  EXPECT_EQ(s.scanner->ActiveChannel, 1);

  // A requested sweep measures the range on its own.
  s.Range(1).RequestSweep(0);
  EXPECT_TRUE(s.scanner->RequestActive);
  EXPECT_EQ(s.scanner->RequestRange, &s.View(1));
  ASSERT_TRUE(s.RunUntil([&] { return Fixed(s.View(1)).Done == 1; }));

  // A channel that goes leaves the engine, ending its request.
  s.Range(0).RequestSweep(0);
  EXPECT_TRUE(s.scanner->RequestActive);
  s.channels.erase(s.channels.begin());
  ASSERT_EQ(s.scanner->Ranges().size(), 1u);
  EXPECT_EQ(s.scanner->Ranges()[0], &s.View(0));
  EXPECT_FALSE(s.scanner->RequestActive);
}

TEST(ScannerWiring, TheDeviceHostConnectsAndDisconnectsTheEngine) {
  SweptChannels s(SweepBackend::Simulation, FixedView);
  s.AddChannels(1);
  // The service panel's "automatic" model connects an engine that has not started.
  s.device.SetAnalyzerModel(5);
  s.device.SetAnalyzerModel(0);
  EXPECT_TRUE(s.scanner->Started);
  EXPECT_TRUE(s.device.Host().ScannerStarted());
  s.device.Host().DisconnectScanner();
  EXPECT_FALSE(s.scanner->Started);
  EXPECT_FALSE(s.scanner->LinkUp());
}

}  // namespace
}  // namespace orbel::test
