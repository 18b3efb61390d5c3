// The detection of a remote module on the procedure bench: the emulated module at the far end
// of port 1 announces itself, and the detection sweeps the synchronization range until its
// frame decodes; a modulation too weak to decode keeps it sweeping until the cancel flag.
#include <string>

#include <gtest/gtest.h>

#include "model/scan_range.h"
#include "support/vovizor/procedure_bench.h"
#include "vovizor/remote/remote_detection.h"

namespace orbel::test {
namespace {

class RemoteDetectionBench : public ProcedureBench, public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Plug({.type = 10}));
    // The synchronization range: 10000 points at one frequency, 10 kHz IF bandwidth.
    TStimulusRange& plan = h.Range().Plan();
    plan.BeginUpdate();
    plan.SetPoints(10000);
    plan.SetSpanFrequency(0);
    plan.SetIFBW(10000);
    plan.EndUpdate();
    setting.engine = h.module.get();
    setting.cancelled = [this] { return cancel; };
    setting.recheck = [this] { runner.PostRecheck(); };
  }
  std::string RemoteLine(const std::string& extra) {
    return "remote port=1 type=10 standards=" + (h.files.path() / "bench-standards.txt").string() +
           " serial=1234567 dwell=667 temperature=23.4 " + extra;
  }
  ModuleProcedureSetting setting;
  ProcedureRunner runner;
  bool cancel = false;
};

TEST_F(RemoteDetectionBench, TheFrameAndTheFacingPortAreFound) {
  ASSERT_TRUE(Command(RemoteLine("facing=b")));
  RemoteDetection found;
  runner.Start(DetectRemoteFrame(setting, h.Range(), 0, found));
  ASSERT_TRUE(DriveUntil([&] { return !runner.Running(); }));
  ASSERT_TRUE(runner.Result());
  EXPECT_EQ(found.frame.serial, 1234567u);
  EXPECT_EQ(found.frame.dwellMs, 667);
  EXPECT_EQ(found.frame.temperature, 23);
  EXPECT_EQ(found.modulePort, 1);
}

TEST_F(RemoteDetectionBench, AModulationTooWeakKeepsItSweepingUntilCancelled) {
  ASSERT_TRUE(Command(RemoteLine("fault=weak")));
  RemoteDetection found;
  runner.Start(DetectRemoteFrame(setting, h.Range(), 0, found));
  // Two sweeps begun after a whole one without a frame (the newest point falls back to the first).
  int restarts = 0, last = -1;
  ASSERT_TRUE(DriveUntil([&] {
    const int now = h.Range().GetLastPointIndex();
    if (now < last) ++restarts;
    last = now;
    return restarts >= 2 || !runner.Running();
  }));
  EXPECT_TRUE(runner.Running());
  cancel = true;
  runner.Recheck();
  ASSERT_TRUE(DriveUntil([&] { return !runner.Running(); }));
  EXPECT_FALSE(runner.Result());
  EXPECT_EQ(found.modulePort, -1);
}

// On the main loop's manual clock (the procedures' clock) as the bench clock: the engine's
// waits behind held points let the bench's time go on, and the frame is found.
TEST_F(RemoteDetectionBench, OnTheLoopClockTheFrameIsFound) {
  ASSERT_TRUE(UseLoopClockOnBench());
  ASSERT_TRUE(Command(RemoteLine("facing=b")));
  RemoteDetection found;
  runner.Start(DetectRemoteFrame(setting, h.Range(), 0, found));
  ASSERT_TRUE(DriveUntil([&] { return !runner.Running(); }));
  ASSERT_TRUE(runner.Result());
  EXPECT_EQ(found.frame.serial, 1234567u);
  EXPECT_EQ(found.modulePort, 1);
}

// The front end's detection: the frame found; without one, once cancelled, 230.
TEST_F(RemoteDetectionBench, TheFrontEndRecordsADetectionWithoutAFrame) {
  ASSERT_TRUE(Command(RemoteLine("facing=a")));
  RemoteDetection found;
  ASSERT_TRUE(ecal->StartRemoteDetection(h.Range(), found));
  ASSERT_TRUE(RunProcedure());
  EXPECT_EQ(found.frame.serial, 1234567u);
  EXPECT_EQ(found.modulePort, 0);
  EXPECT_EQ(ecal->LastError().number, 0);

  ASSERT_TRUE(Command(RemoteLine("fault=check-byte")));
  RemoteDetection none;
  ASSERT_TRUE(ecal->StartRemoteDetection(h.Range(), none));
  ASSERT_TRUE(DriveUntil([&] { return h.Range().GetLastPointIndex() > 5000; }));
  ecal->CancelProcedure();
  EXPECT_FALSE(RunProcedure());
  EXPECT_EQ(none.modulePort, -1);
  EXPECT_EQ(ecal->LastError().number, 230);
  EXPECT_EQ(ecal->LastError().message, "Error: remote ACM not detected");
}

}  // namespace
}  // namespace orbel::test
