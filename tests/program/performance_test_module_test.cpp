// The output level page on the emulated module in the composed program, with the emulated NRP-Z
// reading the module's port: "Auto" fills each port's 0 dBm row with the power the port
// delivers (the sensor moved to port 2 for the second block), "Execute" the other levels with
// the reference receiver. An exact source passes; a source 1.5 dB low at -45 dBm fails item 6
// by that deviation with its sign; a cancelled sweep leaves the cells as they were.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/form_hooks.h"
#include "app/main_window.h"
#include "app/waiting_for.h"
#include "foundation/files/data_folders.h"
#include "foundation/instance/pxi_resource_name.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "platform/poll_event_loop.h"
#include "program/program_modules.h"
#include "support/emulated_module_env.h"
#include "support/foundation/recorded_box_texts.h"
#include "support/emulated_sensor_env.h"
#include "support/temp_dir.h"
#include "support/verify/scripted_performance_test.h"
#include "sweep/scanner/scanner.h"
#include "verify/perftest/output_level.h"

namespace orbel {
namespace {

namespace fs = std::filesystem;

// The module's source as exact as the page asks: the emulated DAC tops out near +9 dBm, so
// the top attenuator step is lifted to reach +10 dBm.
constexpr const char* kExact =
    "tables neutral\nerrors identity\nnoise 0\nconnect dut\nsource error port1 step 0 1.2\nsource error port2 step 0 1.4";

std::string Joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& t : texts) all += t + "\n";
  return all;
}

// The page's cells, row by row.
std::vector<std::string> Cells(TTableGrid& grid) {
  std::vector<std::string> cells;
  for (int r = 0; r < TOutputLevelPage::kRows; ++r)
    for (int c = TOutputLevelPage::kFirstColumn; c <= TOutputLevelPage::kLastColumn; ++c)
      cells.push_back(grid.SafeGetCell(c, r));
  return cells;
}

class PerformanceTestOnModule : public ::testing::Test {
protected:
  PerformanceTestOnModule() {
    platform::installMainLoop(&loop);
    resource = "PXI" + std::to_string(10 + ::getpid() % 80) + "Slot" + std::to_string(2 + ::getpid() % 7);
    test::UseExactEmulatedModule(home.path(), resource);
    SetPxiResourceName(resource);
    sensorControl = home.path() / "sensor.txt";
    SensorOn(1);
    test::UseEmulatedPowerSensor(sensorControl);
    test::WriteNrpzMeter(fs::path(GetSetupFilePath(true)));
    options.resourceName = resource;
    options.simulateGiven = true;
    options.hideMainWindow = true;
    options.socketServerGiven = true;
    options.hislipServerGiven = true;
    frontEnd.messageBoxes = &boxes;
    frontEnd.performanceTest = &presenter;
  }
  ~PerformanceTestOnModule() override {
    test::UseEmulatedPowerSensor({});
    for (const char* name : {"ORBEL_NIFPGA_LIBRARY", "ORBEL_EMULATED_MODULES", "ORBEL_FPGA_EMU_CONTROL"}) unsetenv(name);
    SetPxiResourceName("");
    platform::installMainLoop(nullptr);
  }
  void SensorOn(int port) {
    test::writeFile(sensorControl, "nrpz NRP-Z21\nsource module " + resource + " port" + std::to_string(port) + "\n");
  }

  platform::PollEventLoop loop;
  test::TempDir home;
  std::string resource;
  fs::path sensorControl;
  StartupOptions options;
  ProgramFrontEnd frontEnd;
  test::RecordedBoxTexts boxes;
  test::ScriptedPerformanceTest presenter;
};

TEST_F(PerformanceTestOnModule, AutoAndExecuteJudgeTheSourceAndACancelledSweepChangesNothing) {
  ProgramModules m(loop, options, std::move(frontEnd));
  ASSERT_EQ(m.Main().DelayedStartup(), 0);
  ASSERT_TRUE(m.Scanner().HasSerialNumber()) << Joined(boxes.shown);
  ASSERT_TRUE(test::SteerEmulatedModule(home.path(), std::string(kExact)));

  // Ends the sweep wait of the port power `cancelAt` (dBm) as it starts, once, as Cancel does: the
  // wait asks whether the engine sweeps before it first lets the sweep's data in, so the sweep
  // cannot complete first (a posted Cancel could come after it on a loaded machine).
  std::optional<double> cancelAt;
  m.WaitingFor().SetEngineSweeping([&] {
    if (cancelAt && GetActiveChannel(*m.Context().channels).ScanRange->Plan().GetPortPower(0) == *cancelAt) {
      cancelAt.reset();
      return false;
    }
    return m.Scanner().Run().Sweeping();
  });
  auto cancelWaitAt = [&](double dbm) { cancelAt = dbm; };

  std::string result, conclusion;
  std::vector<std::string> zeroRow, before, afterFirstCancel, afterSecondCancel;
  presenter.steps = {
      [&](TPerformanceTest& form) {
        form.SelectPage(PerfPage::OutputLevel752);
        auto& page = form.TestPageOf<TOutputLevelPage>(PerfPage::OutputLevel752);
        for (int block = 0; block < 2; ++block) {
          SensorOn(block + 1);
          page.PortKeyClick(block);
          // The port's sweep runs before "Auto", as it does while the user reaches the key.
          ASSERT_TRUE(m.WaitingFor().WaitMeasurement(GetActiveChannel(*m.Context().channels).ScanRange->Raw()));
          page.PowerMeterRun();
          page.ReceiverRun();
        }
        for (int c = TOutputLevelPage::kFirstColumn; c <= TOutputLevelPage::kLastColumn; ++c)
          zeroRow.push_back(page.Grid().SafeGetCell(c, 0) + " " + page.Grid().SafeGetCell(c, 5));
        result = page.ResultText();
        conclusion = form.Record().Conclusion(TOutputLevelPage::kRecordItem);
      },
      [&](TPerformanceTest& form) {
        form.SelectPage(PerfPage::OutputLevel752);
        auto& page = form.TestPageOf<TOutputLevelPage>(PerfPage::OutputLevel752);
        page.PortKeyClick(0);
        before = Cells(page.Grid());
        // The source 1.5 dB low at -45 dBm alone: the bench falls 1 dB an attenuator step from
        // +5 dBm, so -45 dBm lies on the steps from 42 on, -30 dBm (the next level) below 40.
        std::string command = "source error port1 step 0 1.2";
        for (int step = 42; step <= 61; ++step) command += " step " + std::to_string(step) + " -1.5";
        ASSERT_TRUE(test::SteerEmulatedModule(home.path(), std::string(kExact) + "\n" + command));
        // The 0 dBm sweep cancelled, then a level's sweep: the cells stay as they were.
        cancelWaitAt(0);
        page.ReceiverRun();
        EXPECT_FALSE(cancelAt) << "the 0 dBm sweep was cancelled";
        afterFirstCancel = Cells(page.Grid());
        cancelWaitAt(-45);
        page.ReceiverRun();
        EXPECT_FALSE(cancelAt) << "the -45 dBm sweep was cancelled";
        afterSecondCancel = Cells(page.Grid());
        // Measured whole: the -45 dBm row shows the error.
        page.ReceiverRun();
        result = page.ResultText();
        conclusion = form.Record().Conclusion(TOutputLevelPage::kRecordItem);
      },
  };
  EXPECT_TRUE(OpenForm(m.Main(), "TPerformanceTest", FormShow::Modal, FormRequest{false, "", true}));
  ASSERT_EQ(presenter.showings, 1) << Joined(boxes.shown);
  for (const std::string& cells : zeroRow) {
    const double p1 = std::atof(cells.c_str()), p2 = std::atof(cells.c_str() + cells.find(' '));
    EXPECT_NEAR(p1, 0, 0.3) << cells;
    EXPECT_NEAR(p2, 0, 0.3) << cells;
  }
  EXPECT_EQ(conclusion, "Pass") << result;
  EXPECT_LE(std::fabs(std::atof(result.c_str())), 0.3) << result;

  const std::string report = GetDataFolder(DataFolder::PerformanceTest, false) + m.Scanner().GetSerialNumber() + "-1.prf";
  EXPECT_TRUE(OpenForm(m.Main(), "TPerformanceTest", FormShow::Modal, FormRequest{true, report, true}));
  ASSERT_EQ(presenter.showings, 2) << Joined(boxes.shown);
  EXPECT_EQ(afterFirstCancel, before);
  EXPECT_EQ(afterSecondCancel, before);
  EXPECT_EQ(conclusion, "Fail") << result;
  EXPECT_NEAR(std::atof(result.c_str()), -1.5, 0.3) << result;
}

}  // namespace
}  // namespace orbel
