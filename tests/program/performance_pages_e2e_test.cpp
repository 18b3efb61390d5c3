// The performance test's measuring pages on the emulated module under the main window: the
// directivity page's response-open calibration and load measurement judged on ports with known
// directivity, and the factory correction back on when the page is left.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/waiting_for.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "calkit/cal_hosts.h"
#include "calkit/cal_measure.h"
#include "calkit/data/cal_data_parts.h"
#include "link/device.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "foundation/settings/fast_ini.h"
#include "platform/poll_event_loop.h"
#include "support/scoped_install.h"
#include "support/temp_dir.h"
#include "support/sweep/swept_channels.h"
#include "support/verify/scripted_performance_test.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace_parts.h"
#include "verify/perftest/directivity.h"
#include "verify/perftest/performance_test.h"

namespace orbel::test {
namespace {
namespace performance_pages_e2e_test {

class PerformancePagesOnTheModule : public ::testing::Test {
protected:
  PerformancePagesOnTheModule() {
    platform::installMainLoop(&loop);
    bridge = loop.startPeriodic(std::chrono::milliseconds(1), [this] { swept->loop.RunPending(); });
    swept = std::make_unique<SweptChannels>(SweepBackend::EmulatedModule);
    TDevice::Install(&swept->device);
    for (const char* c : {"tables neutral", "noise 0", "errors identity"}) EXPECT_TRUE(swept->Command(c)) << c;
    module = std::make_unique<TScannerModule>(*swept->scanner);
    InstallScannerModule(module.get());
    state.Engine = module.get();
    MainWindowModules m;
    m.device = &swept->device;
    m.engine = module.get();
    m.calMeasure = &state;
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
    EXPECT_TRUE(swept->Connect()) << (swept->env.errors.empty() ? "" : swept->env.errors[0]);
    // The session as the program composes it: the window's analyzer holds the channels.
    context = main->Context();
    context.channels = &main->Analyzer();
    form = std::make_unique<TPerformanceTest>(PerfTestSession{&context, &waits, {}, nullptr, nullptr}, &presenter);
  }
  ~PerformancePagesOnTheModule() override {
    form.reset();
    if (state.State == 1) EndCalSweep(state);
    main->Shutdown();
    main.reset();
    InstallScannerModule(nullptr);
    module.reset();
    swept.reset();
    loop.stopTimer(bridge);
    TDevice::Install(nullptr);
    platform::installMainLoop(nullptr);
  }

  // A response-open calibration of the port, then the load measured.
  void MeasureDirectivity(TDirectivityPage& page, int port) {
    ASSERT_TRUE(swept->Command(port == 0 ? "connect port1=open port2=load" : "connect port1=load port2=open"));
    page.OpenClick(port);
    ASSERT_TRUE(swept->Command("connect port1=load port2=load"));
    page.LoadClick(port);
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Steady};
  platform::TimerId bridge = 0;
  CalDataChannelParts cal;
  TraceChannelParts traces{&cal};
  ScopedInstall tracesSeam{InstallChannelParts, &traces};
  std::unique_ptr<SweptChannels> swept;
  std::unique_ptr<TScannerModule> module;
  CalMeasureState state;
  ScopedInstall stateSeam{InstallCalMeasureState, &state};
  std::unique_ptr<TMain> main;
  AnalyzerContext context;
  TWaitingFor waits{loop};
  ScriptedPerformanceTest presenter;
  std::unique_ptr<TPerformanceTest> form;
};

TEST_F(PerformancePagesOnTheModule, DirectivityOfTheUncorrectedPortsIsJudgedAndLeavingTurnsTheCorrectionOn) {
  // A primary report of this module, so that the primary record's pages show.
  TempDir dir;
  const std::string report = (dir.path() / "primary.prf").string();
  {
    TFastIni seed(report);
    seed.WriteBool("Report", "Primary", true);
    seed.WriteString("Report", "S/N", swept->scanner->GetSerialNumber());
    seed.Save();
  }
  // Directivity 0.0316 (-30 dB) on both ports; the emulated open is the kit's.
  ASSERT_TRUE(swept->Command("errors port1 0.0316 0 1"));
  ASSERT_TRUE(swept->Command("errors port2 0.0316 0 1"));
  presenter.steps = {[&](TPerformanceTest& f) {
    f.SelectPage(PerfPage::Directivity754);
    ASSERT_EQ(f.ActivePage(), PerfPage::Directivity754);
    auto& page = f.TestPageOf<TDirectivityPage>(PerfPage::Directivity754);
    EXPECT_FALSE(GetActiveChannel(main->Analyzer()).ScanRange->Raw().SystemCorrection);
    MeasureDirectivity(page, 0);
    MeasureDirectivity(page, 1);
    EXPECT_EQ(page.Grid().GetCell(1, 0), "-30");
    EXPECT_EQ(page.Grid().GetCell(1, 1), "-30");
    EXPECT_EQ(f.Record().Primary().GetCell(4, 17), "Pass");

    ASSERT_TRUE(swept->Command("errors port2 0.1 0 1"));
    MeasureDirectivity(page, 1);
    EXPECT_EQ(page.Grid().GetCell(1, 1), "-20");
    EXPECT_EQ(f.Record().Primary().GetCell(3, 17), "-20");
    EXPECT_EQ(f.Record().Primary().GetCell(4, 17), "Fail");

    f.UserSelectPage(PerfPage::Harmonics755);
    EXPECT_TRUE(GetActiveChannel(main->Analyzer()).ScanRange->Raw().SystemCorrection);
  }};
  form->OpenReport(report, true);
  EXPECT_EQ(presenter.showings, 1);
  const TFastIni saved(report);
  EXPECT_EQ(saved.ReadString("7.5.4", "Cell[1][1]", ""), "-20");
}

}  // namespace performance_pages_e2e_test
}  // namespace
}  // namespace orbel::test
