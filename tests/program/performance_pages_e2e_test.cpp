// The performance test's measuring pages on the emulated module under the main window: the
// directivity page's response-open calibration and load measurement judged on ports with known
// directivity, and the factory correction back on when the page is left.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "foundation/settings/fast_ini.h"
#include "main_window_on_module.h"
#include "support/temp_dir.h"
#include "support/verify/scripted_performance_test.h"
#include "verify/perftest/directivity.h"
#include "verify/perftest/performance_test.h"

namespace orbel::test {
namespace {
namespace performance_pages_e2e_test {

class PerformancePagesOnTheModule : public MainWindowOnModule {
protected:
  PerformancePagesOnTheModule() {
    form = std::make_unique<TPerformanceTest>(PerfTestSession{&context, &waits, {}, nullptr, nullptr}, &presenter);
  }
  ~PerformancePagesOnTheModule() override { form.reset(); }

  // A response-open calibration of the port, then the load measured.
  void MeasureDirectivity(TDirectivityPage& page, int port) {
    ASSERT_TRUE(swept->Command(port == 0 ? "connect port1=open port2=load" : "connect port1=load port2=open"));
    page.OpenClick(port);
    ASSERT_TRUE(swept->Command("connect port1=load port2=load"));
    page.LoadClick(port);
  }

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
