// The output level page on the emulated module in the composed program, with the emulated NRP-Z
// reading the module's port: "Auto" fills each port's 0 dBm row with the power the port
// delivers (the sensor moved to port 2 for the second block), "Execute" the other levels with
// the reference receiver. An exact source passes; a source 1.5 dB low at -45 dBm fails item 6
// by that deviation with its sign; a cancelled sweep leaves the cells as they were. A whole
// primary and a whole periodic record run there too, saved, printed and reopened.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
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
#include "foundation/text/number_text.h"
#include "platform/poll_event_loop.h"
#include "program/program_modules.h"
#include "support/app/wait_canceller.h"
#include "support/emulated_module_env.h"
#include "support/foundation/recorded_box_texts.h"
#include "support/emulated_sensor_env.h"
#include "support/temp_dir.h"
#include "support/app/signed_print_image.h"
#include "support/verify/scripted_performance_test.h"
#include "sweep/scanner/scanner.h"
#include "foundation/settings/fast_ini.h"
#include "perf_bench.h"
#include "verify/perftest/airline_phase.h"
#include "verify/perftest/directivity.h"
#include "verify/perftest/fixed_attenuators.h"
#include "verify/perftest/frequency_accuracy.h"
#include "verify/perftest/harmonics.h"
#include "verify/perftest/noise_floor.h"
#include "verify/perftest/output_level.h"
#include "verify/perftest/perf_pages.h"
#include "verify/perftest/port_match.h"
#include "verify/perftest/spurious.h"
#include "verify/perftest/step_line.h"
#include "verify/perftest/stepped_attenuator.h"
#include "verify/perftest/trace_noise.h"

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

  // Cancels the sweep wait of a port power (dBm) once it waits.
  test::WaitCanceller canceller(m.WaitingFor(), [&] { return m.Scanner().Run().Sweeping(); });
  auto cancelWaitAt = [&](double dbm) {
    canceller.CancelWhen([&, dbm] { return GetActiveChannel(*m.Context().channels).ScanRange->Plan().GetPortPower(0) == dbm; });
  };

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
        EXPECT_TRUE(canceller.Cancelled()) << "the 0 dBm sweep was cancelled";
        afterFirstCancel = Cells(page.Grid());
        cancelWaitAt(-45);
        page.ReceiverRun();
        EXPECT_TRUE(canceller.Cancelled()) << "the -45 dBm sweep was cancelled";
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

// Every cell of a grid, row by row.
std::vector<std::string> AllCells(const TTableGrid& grid) {
  std::vector<std::string> cells;
  for (int r = 0; r < grid.RowCount(); ++r)
    for (int c = 0; c < grid.ColCount(); ++c) cells.push_back(grid.SafeGetCell(c, r));
  return cells;
}

// A whole primary and a whole periodic record on one composition, each page in the record's
// order as the user goes through them: the marks set, the outside instruments' readings typed,
// the measuring pages on the exact module (the primary record's transmission and reflection
// pages after their calibrations through the hand-over), every item "Pass"; the report saved at
// every page change holds the section of the page just left; the record prints to a PDF named
// by the report, and the report reopened shows the same record.
// A suite of its own, so a process of its own: the emulated module keeps the control file of
// the process's first composition.
class WholeRecordsOnModule : public PerformanceTestOnModule {};

TEST_F(WholeRecordsOnModule, PrimaryAndPeriodicPassSaveAtEveryPageChangePrintAndReopenEqual) {
  test::SignedPainter painter;
  frontEnd.printImages = &painter;
  ProgramModules m(loop, options, std::move(frontEnd));
  ASSERT_EQ(m.Main().DelayedStartup(), 0);
  ASSERT_TRUE(m.Scanner().HasSerialNumber()) << Joined(boxes.shown);
  ASSERT_TRUE(test::SteerEmulatedModule(home.path(), std::string(kExact)));
  test::TempDir networks;
  test::PerfBench bench{[&](const std::string& c) { return test::SteerEmulatedModule(home.path(), c); }, m.Main(),
                        *m.Context().calMeasure, networks.path()};
  bench.UseSoltKit(*m.Context().kits);
  const auto channel = [&]() -> TChannel& { return GetActiveChannel(*m.Context().channels); };

  // The user leaves the active page for the next: the report saved holds the page left.
  std::vector<std::string> unsaved;
  const auto leaveFor = [&](TPerformanceTest& f, PerfPage next) {
    const std::string left = PerfPageInfoOf(f.ActivePage()).section;
    f.UserSelectPage(next);
    ASSERT_EQ(f.ActivePage(), next);
    if (!left.empty() && !TFastIni(f.ReportPath()).SectionExists(left)) unsaved.push_back(left);
  };
  // ---- the pages, as the user works through them
  const auto typed751 = [&](TPerformanceTest& f) {
    leaveFor(f, PerfPage::Frequency751);
    auto& page = f.TestPageOf<TFrequencyAccuracyPage>(PerfPage::Frequency751);
    test::TypeCell(page.Grid(), 1, 0, "300000");
    test::TypeCell(page.Grid(), 1, 1, "3200000000");
  };
  const auto measured752 = [&](TPerformanceTest& f) {
    leaveFor(f, PerfPage::OutputLevel752);
    auto& page = f.TestPageOf<TOutputLevelPage>(PerfPage::OutputLevel752);
    for (int block = 0; block < 2; ++block) {
      SensorOn(block + 1);
      page.PortKeyClick(block);
      ASSERT_TRUE(m.WaitingFor().WaitMeasurement(channel().ScanRange->Raw()));
      page.PowerMeterRun();
      page.ReceiverRun();
    }
  };
  const auto typed753 = [&](TPerformanceTest& f) {
    leaveFor(f, PerfPage::Match753);
    auto& page = f.TestPageOf<TPortMatchPage>(PerfPage::Match753);
    const std::array<const char*, 4> cells{"-20", "-16", "-30", "-27"};
    for (int i = 0; i < 4; ++i) test::TypeCell(page.Grid(), 1 + i / 2, i % 2, cells[std::size_t(i)]);
  };
  const auto measured754 = [&](TPerformanceTest& f) {
    leaveFor(f, PerfPage::Directivity754);
    auto& page = f.TestPageOf<TDirectivityPage>(PerfPage::Directivity754);
    ASSERT_TRUE(bench.Command("errors port1 0.0316 0 1\nerrors port2 0.0316 0 1"));
    for (int port = 0; port < 2; ++port) {
      ASSERT_TRUE(bench.Command(port == 0 ? "connect port1=open port2=load" : "connect port1=load port2=open"));
      page.OpenClick(port);
      ASSERT_TRUE(bench.Command("connect port1=load port2=load"));
      page.LoadClick(port);
    }
    ASSERT_TRUE(bench.Command("errors identity"));
  };
  const auto typed755and756 = [&](TPerformanceTest& f) {
    leaveFor(f, PerfPage::Harmonics755);
    auto& harmonics = f.TestPageOf<THarmonicsPage>(PerfPage::Harmonics755);
    for (int i = 0; i < 20; ++i) test::TypeCell(harmonics.Grid(), 1 + i / 2, i % 2, "-40");
    leaveFor(f, PerfPage::Spurious756);
    test::TypeCell(f.TestPageOf<TSpuriousPage>(PerfPage::Spurious756).Grid(), 0, 0, "-30");
  };
  const auto typed759n = [&](TPerformanceTest& f) {
    leaveFor(f, PerfPage::Reflection759n);
    test::TypeStepLineCertificate(f.TestPageOf<TStepLinePage>(PerfPage::Reflection759n));
  };
  const auto measured759n = [&](TPerformanceTest& f) {
    ASSERT_TRUE(bench.ConnectStepLine(0));
    f.TestPageOf<TStepLinePage>(PerfPage::Reflection759n).MeasureClick();
  };
  const auto measuredNoise = [&](TPerformanceTest& f) {
    ASSERT_TRUE(bench.Command("noise 1e-7\nconnect port1=load port2=load"));
    leaveFor(f, PerfPage::NoiseFloor7510);
    f.TestPageOf<TNoiseFloorPage>(PerfPage::NoiseFloor7510).MeasureClick();
    leaveFor(f, PerfPage::TraceNoise7511);
    auto& tn = f.TestPageOf<TTraceNoisePage>(PerfPage::TraceNoise7511);
    ASSERT_TRUE(bench.Command("connect port1=open port2=open"));
    tn.MeasureClick(true, 0);
    tn.MeasureClick(true, 1);
    ASSERT_TRUE(bench.Command("connect thru"));
    tn.MeasureClick(false, 0);
    tn.MeasureClick(false, 1);
    ASSERT_TRUE(bench.Command("noise 0"));
  };
  // The record's page again: the verdicts, the record's cells and its print.
  std::vector<std::string> verdicts, record, reopened;
  std::string printed;
  const auto finish = [&](TPerformanceTest& f) {
    f.MainPageClick();
    verdicts.clear();
    for (int item = 0; item < kRecordItemCount; ++item) verdicts.push_back(f.Record().Conclusion(item));
    TTableGrid& grid = f.IsPrimary() ? f.Record().Primary() : f.Record().Periodic();
    record = AllCells(grid);
    printed = f.PrintPanel(f.ActivePage(), grid);
  };

  const std::string folder = GetDataFolder(DataFolder::PerformanceTest, false);
  for (bool primary : {true, false}) {
    SCOPED_TRACE(primary ? "primary" : "periodic");
    unsaved.clear();
    std::string report;
    if (primary) {
      presenter.steps = {[&](TPerformanceTest& f) {
                           report = f.ReportPath();
                           for (int item = 0; item < kInspectionItemCount; ++item) f.MarkClick(item);
                           typed751(f);
                           measured752(f);
                           typed753(f);
                           measured754(f);
                           typed755and756(f);
                           leaveFor(f, PerfPage::TransMagnitude757a);
                           f.TestPageOf<TSteppedAttenuatorPage>(PerfPage::TransMagnitude757a).CalibrationClick();
                         },
                         [&](TPerformanceTest& f) {
                           test::MeasureSteppedAttenuator(
                               f.TestPageOf<TSteppedAttenuatorPage>(PerfPage::TransMagnitude757a), bench);
                           leaveFor(f, PerfPage::TransPhase757b);
                           f.TestPageOf<TAirlinePhasePage>(PerfPage::TransPhase757b).CalibrationClick(0);
                         },
                         [&](TPerformanceTest& f) {
                           test::MeasureAirlinePhase(f, bench, 0);
                           f.TestPageOf<TAirlinePhasePage>(PerfPage::TransPhase757b).CalibrationClick(1);
                         },
                         [&](TPerformanceTest& f) {
                           test::MeasureAirlinePhase(f, bench, 1);
                           typed759n(f);
                           f.TestPageOf<TStepLinePage>(PerfPage::Reflection759n).CalibrationClick();
                         },
                         [&](TPerformanceTest& f) {
                           measured759n(f);
                           measuredNoise(f);
                           finish(f);
                         }};
    } else {
      presenter.steps = {[&](TPerformanceTest& f) {
        report = f.ReportPath();
        for (int item = 0; item < kInspectionItemCount; ++item) f.MarkClick(item);
        typed751(f);
        measured752(f);
        typed755and756(f);
        leaveFor(f, PerfPage::Transmission758);
        test::MeasureFixedAttenuators(f.TestPageOf<TFixedAttenuatorsPage>(PerfPage::Transmission758), bench);
        typed759n(f);
        measured759n(f);
        measuredNoise(f);
        finish(f);
      }};
    }
    presenter.showings = 0;
    EXPECT_TRUE(OpenForm(m.Main(), "TPerformanceTest", FormShow::Modal, FormRequest{false, "", primary}));
    if (primary) {
      for (KeyId key : {KeyId::btF2Done, KeyId::btERDone, KeyId::btERDone, KeyId::btF2Done}) {
        ASSERT_NE(m.PendingPerformanceTest(), nullptr) << presenter.showings << Joined(boxes.shown);
        bench.MeasureTwoPortStandards();
        bench.PressWindowKey(key);
      }
    }
    ASSERT_EQ(presenter.showings, primary ? 5 : 1) << Joined(boxes.shown);
    EXPECT_EQ(m.PendingPerformanceTest(), nullptr);
    EXPECT_EQ(unsaved, std::vector<std::string>{});

    const std::set<int> items = primary ? std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16}
                                        : std::set<int>{0, 1, 2, 3, 5, 6, 9, 10, 13, 14, 15, 16};
    for (int item = 0; item < kRecordItemCount; ++item)
      if (items.count(item)) EXPECT_EQ(verdicts[std::size_t(item)], "Pass") << "item " << item;
    EXPECT_EQ(printed, folder + fs::path(report).stem().string() + ".pdf");
    EXPECT_EQ(test::readFile(printed).substr(0, 4), "%PDF");

    presenter.showings = 0;
    presenter.steps = {[&](TPerformanceTest& f) {
      reopened = AllCells(f.IsPrimary() ? f.Record().Primary() : f.Record().Periodic());
    }};
    EXPECT_TRUE(OpenForm(m.Main(), "TPerformanceTest", FormShow::Modal, FormRequest{true, report, primary}));
    ASSERT_EQ(presenter.showings, 1);
    EXPECT_EQ(reopened, record);
  }
}

}  // namespace
}  // namespace orbel
