// The engine wired to the layers below it: its services while they are installed, the
// channels' ranges joining and leaving it, sweep requests, range changes and the active
// channel reaching it, and the device host's scanner part.
#include <gtest/gtest.h>

#include "link/transports/demo_usb_io.h"
#include "model/channel/channel_accessors.h"
#include "model/plan/sweep_services.h"
#include "support/sweep/swept_channels.h"
#include "sweep/adjust/point_time_model.h"
#include "support/sweep/scanner_test_access.h"

namespace orbel::test {
namespace {

TEST(ScannerWiring, ServicesAreInstalledWhileTheyLive) {
  const double standInTime = PointTimeModel().CWPointTime(1e-3, 1e3);
  const ISweepServices* standInServices = &SweepServices();
  SweptChannels s(SweepBackend::Simulation);
  const TPointTimeModule times(s.device.TimingId);
  EXPECT_DOUBLE_EQ(PointTimeModel().CWPointTime(1e-3, 1e3), times.CwPointTime(1e-3, 1e3));
  EXPECT_DOUBLE_EQ(PointTimeModel().SweptPointTime(1e6, 3e3), times.TypicalPointTime(1e6, 3e3));
  EXPECT_NE(PointTimeModel().CWPointTime(1e-3, 1e3), standInTime);
  EXPECT_NE(&SweepServices(), standInServices);
  TScannerTestAccess::SetTemperature(*s.scanner, 41.5);
  EXPECT_EQ(AnalyzerTemperature(), 41.5);
  EXPECT_EQ(InstalledScanRangeHost(), &s.services->RangeHost());
  ASSERT_TRUE(s.services->Simulation());

  s.services.reset();
  EXPECT_EQ(PointTimeModel().CWPointTime(1e-3, 1e3), standInTime);
  EXPECT_EQ(&SweepServices(), standInServices);
  EXPECT_EQ(AnalyzerTemperature(), 0.0);
  EXPECT_EQ(InstalledScanRangeHost(), nullptr);
}

TEST(ScannerWiring, ChannelsJoinTheEngineAndTheirRequestsAndChangesReachIt) {
  // The counters outlive the channels: their teardown still calls the hooks that count.
  int resets = 0, done = 0, aborted = 0;
  SweptChannels s(SweepBackend::Simulation);
  s.AddMeasuringChannel();
  s.AddMeasuringChannel(3);
  ASSERT_EQ(s.scanner->Ranges().size(), 2u);
  EXPECT_EQ(s.scanner->Ranges()[0], &s.View(0));
  EXPECT_EQ(s.scanner->Ranges()[1], &s.View(1));
  EXPECT_FALSE(s.device.Host().ScannerStarted());
  ASSERT_TRUE(s.Connect()) << (s.env.errors.empty() ? "" : s.env.errors[0]);
  EXPECT_TRUE(s.device.Host().ScannerStarted());
  ASSERT_TRUE(s.RunSweeps(1, 1));

  s.scanner->OnSweepReset = [&] { ++resets; };
  // A change of a range restarts the engine; so does the device's extender drive change.
  s.Range(0).Plan().SetPoints(7);
  EXPECT_GE(resets, 1);
  resets = 0;
  s.device.SetFreqExtRFSlope(0.2);
  EXPECT_EQ(resets, 1);
  // Every window's point list again, inside the engine's bracket, which closes again; the
  // sweeps go on over the new points.
  RebuildAllSweeps();
  EXPECT_EQ(s.scanner->Run().UpdateCount(), 0);
  ASSERT_TRUE(s.RunSweeps(1, 0));
  EXPECT_EQ(s.View(0).PointCount(), 7u);

  // The active channel reaches the engine (its trigger scope follows it).
  ActivateChannel(1);
  EXPECT_EQ(s.scanner->ActiveChannel(), 1);

  // A requested sweep measures the range on its own and reports back.
  s.Range(1).Raw().RequestSweep(0, [&] { ++done; }, [&] { ++aborted; });
  EXPECT_TRUE(s.scanner->Request().Active());
  EXPECT_EQ(s.scanner->Request().Range(), &s.View(1));
  ASSERT_TRUE(s.RunUntil([&] { return done == 1; }));
  EXPECT_TRUE(s.Range(1).Raw().SweepDone);

  // A channel that goes leaves the engine, ending its request as aborted.
  s.Range(0).Raw().RequestSweep(0, [&] { ++done; }, [&] { ++aborted; });
  EXPECT_TRUE(s.scanner->Request().Active());
  s.channels.erase(s.channels.begin());
  EXPECT_EQ(aborted, 1);
  ASSERT_EQ(s.scanner->Ranges().size(), 1u);
  EXPECT_EQ(s.scanner->Ranges()[0], &s.View(0));
  EXPECT_FALSE(s.scanner->Request().Active());
  ASSERT_TRUE(s.RunSweeps(1, 0));
}

TEST(ScannerWiring, TheDeviceHostConnectsAndDisconnectsTheEngine) {
  SweptChannels s(SweepBackend::Simulation);
  s.AddMeasuringChannel();
  // The service panel's "automatic" model connects an engine that has not started.
  s.device.SetAnalyzerModel(5);
  s.device.SetAnalyzerModel(0);
  EXPECT_TRUE(s.scanner->Started());
  EXPECT_TRUE(s.device.Host().ScannerStarted());
  s.device.Host().DisconnectScanner();
  EXPECT_FALSE(s.scanner->Started());
  EXPECT_FALSE(s.scanner->LinkUp());
}

// The identification answers the connected instrument's serial number, here the one the
// simulation makes of its device name, and an empty field while none is connected.
TEST(ScannerWiring, TheDeviceHostGivesTheConnectedInstrumentsSerialNumber) {
  SweptChannels s(SweepBackend::Simulation);
  s.AddMeasuringChannel();
  const std::string serial = SimulatedSerialNumber(s.env.resourceName);
  ASSERT_NE(serial, "00000000");
  EXPECT_EQ(s.device.Host().ConnectedSerialNumber(), "");
  EXPECT_EQ(s.device.GetIdentification(),
            "ZEL, " + s.device.GetModelName() + ", , " + s.device.GetVersionText());

  ASSERT_TRUE(s.Connect()) << (s.env.errors.empty() ? "" : s.env.errors[0]);
  EXPECT_EQ(s.device.Host().ConnectedSerialNumber(), serial);
  EXPECT_EQ(s.device.GetIdentification(),
            "ZEL, " + s.device.GetModelName() + ", " + serial + ", " + s.device.GetVersionText());

  s.device.Host().DisconnectScanner();
  EXPECT_EQ(s.device.Host().ConnectedSerialNumber(), "");
}

}  // namespace
}  // namespace orbel::test
