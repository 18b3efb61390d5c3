// A measuring sweep of the factory test's module pages cancelled: the cells written so far stay
// and are evaluated, nothing after them is written (page 10 keeps its earlier measurement, page 5
// cancelled before 0:30 its rows 0 to 4); page 6 presets the analyzer. With the
// program's sizes the first measuring wait of pages 6 and 16 runs their set-up (1000 points and
// averaging 10; 21 points and averaging 200).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "factory_test_on_module.h"
#include "support/app/wait_canceller.h"
#include "foundation/text/number_text.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "verify/factorytest/factory_protocol.h"
#include "verify/factorytest/factory_test.h"
#include "verify/factorytest/port_isolation.h"
#include "verify/factorytest/settling_time.h"
#include "verify/factorytest/source_power.h"
#include "verify/factorytest/temperature_drift.h"
#include "verify/factorytest/transients.h"

namespace orbel::test {
namespace {
namespace factory_cancel_e2e_test {

class FactoryCancel : public FactoryTestOnModule {
protected:
  TScanRange& Range() { return *GetActiveChannel(main->Analyzer()).ScanRange; }
  // Cancels the first wait for which `when` holds, once, after noting the channel's size.
  void CancelWaitWhen(std::function<bool()> when) {
    canceller.CancelWhen(std::move(when), [this] {
      points = Range().Plan().Count();
      averaging = Range().Raw().AveragingEnabled ? Range().Raw().AveragingFactor : 1;
    });
  }
  // The form with the program's sizes.
  void ProgramSizes() {
    form = std::make_unique<TFactoryTest>(PerfTestSession{&context, &waits, {}, nullptr, nullptr}, FactoryTestPacing{},
                                          nullptr);
  }

  // The form with the test's sizes on a counter clock: a minute a reading, the bench warming
  // 3 °C an hour from 30 °C with it.
  void CounterClock() {
    FactoryTestPacing pacing = form->Pacing();
    pacing.now = [this] {
      clock += std::chrono::minutes(1);
      if (!clockStart) clockStart = clock;
      const double hours = std::chrono::duration<double, std::ratio<3600>>(clock - platform::TimePoint{}).count();
      EXPECT_TRUE(swept->Command("temperature " + std::to_string(30 + 3 * hours)));
      return clock;
    };
    form = std::make_unique<TFactoryTest>(PerfTestSession{&context, &waits, {}, nullptr, nullptr}, pacing, nullptr);
  }
  // The counter clock's time since its first reading.
  platform::Duration Elapsed() const { return clockStart ? clock - *clockStart : platform::Duration{}; }

  WaitCanceller canceller{waits, [this] { return swept->scanner->Run().Sweeping(); }};
  int points = 0, averaging = 0;
  platform::TimePoint clock{};
  std::optional<platform::TimePoint> clockStart;
};

TEST_F(FactoryCancel, CellsWrittenBeforeACancelledSweepStayAndAreEvaluated) {
  ASSERT_TRUE(swept->Command("noise 1e-9"));
  ASSERT_TRUE(swept->Command("connect port1=load port2=load"));

  // Page 6 with the program's sizes: the first wait measures 1000 points averaged 10 times; the
  // cancel writes nothing and presets the analyzer.
  {
    SCOPED_TRACE("page 6");
    ProgramSizes();
    auto& page = form->TestPageOf<TSettlingTimePage>(FactoryPage::Settling6);
    CancelWaitWhen([this] { return Range().Plan().Count() == 1000; });
    page.MeasureClick();
    ASSERT_TRUE(canceller.Cancelled());
    EXPECT_EQ(points, 1000);
    EXPECT_EQ(averaging, 10);
    for (int r = 0; r < 13; ++r)
      for (int col = 1; col <= 10; ++col) EXPECT_EQ(page.Grid().SafeGetCell(col, r), "") << r << " " << col;
    EXPECT_EQ(page.ResultText(), "");
    EXPECT_EQ(Verdict(5), "");
    EXPECT_NE(Range().Plan().Count(), 1000) << "preset";
    EXPECT_FALSE(service->Adjustments().SynthDelayState);
    EXPECT_FALSE(service->Adjustments().RfPowerControlState);
  }
  // Page 16 with the program's sizes: the first wait is the port switching's, 21 points
  // averaged 200 times; nothing is written.
  {
    SCOPED_TRACE("page 16, first wait");
    auto& page = form->TestPageOf<TTransientsPage>(FactoryPage::Transients16);
    CancelWaitWhen([this] { return Range().Plan().Count() == 21; });
    page.MeasureClick();
    ASSERT_TRUE(canceller.Cancelled());
    EXPECT_EQ(points, 21);
    EXPECT_EQ(averaging, 200);
    for (int r = 0; r < TTransientsPage::kRows; ++r)
      for (int col = 1; col <= 3; ++col) EXPECT_EQ(page.Grid().SafeGetCell(col, r), "") << r << " " << col;
    EXPECT_EQ(Verdict(TTransientsPage::kItem), "");
  }
  // Page 10 measured, then its one sweep cancelled: the earlier cells and verdict stay.
  {
    SCOPED_TRACE("page 10");
    auto& page = form->TestPageOf<TPortIsolationPage>(FactoryPage::Isolation10);
    form->SelectPage(FactoryPage::Isolation10);
    ASSERT_TRUE(swept->Command("connect thru"));
    page.CalibrateClick();
    ASSERT_TRUE(swept->Command("connect port1=load port2=load"));
    ASSERT_TRUE(swept->Command("crosstalk 3.16227766e-8 3.16227766e-8"));
    page.MeasureClick();
    ASSERT_NEAR(page.Grid().GetValues(1, 0), 150, 0.5);
    // Each band's cells as measured (the bench's noise may move a cell by a tenth).
    std::vector<std::string> measured;
    for (int k = 0; k < 3; ++k)
      for (int col = 1; col <= 3; ++col) measured.push_back(page.Grid().SafeGetCell(col, k));
    ASSERT_TRUE(swept->Command("crosstalk 7.07945784e-8 7.07945784e-8"));
    CancelWaitWhen([] { return true; });
    page.MeasureClick();
    ASSERT_TRUE(canceller.Cancelled());
    for (int k = 0; k < 3; ++k)
      for (int col = 1; col <= 3; ++col)
        EXPECT_EQ(page.Grid().SafeGetCell(col, k), measured[static_cast<std::size_t>(3 * k + col - 1)]) << k << " " << col;
    EXPECT_EQ(Verdict(TPortIsolationPage::kItem), form->Protocol().PassText());
  }
}

// With the test's sizes, cancelled inside a later sweep: the rows measured stay with their
// derived cells, the rest stays empty and the item open.
TEST_F(FactoryCancel, APartlyMeasuredPageKeepsItsRowsEvaluated) {
  // The two-hour run cancelled in the last sweep before 0:30: rows 0 to 4 (0:00 to 0:20) stay
  // and are evaluated, the protocol showing the largest coefficient so far and a conclusion.
  {
    SCOPED_TRACE("page 5 at 0:30");
    CounterClock();
    ASSERT_TRUE(swept->Command("temperature 30"));
    ASSERT_TRUE(swept->Command("connect port1=open port2=open"));
    ASSERT_TRUE(swept->Command("drift port1 0.005"));
    ASSERT_TRUE(swept->Command("drift port2 0.005"));
    auto& page = form->TestPageOf<TTemperatureDriftPage>(FactoryPage::ReflectionDrift5);
    form->SelectPage(FactoryPage::ReflectionDrift5);
    CancelWaitWhen([this] { return Elapsed() >= std::chrono::minutes(29); });
    page.MeasureClick();
    ASSERT_TRUE(canceller.Cancelled());
    EXPECT_EQ(Elapsed(), std::chrono::minutes(29));
    for (int r = 0; r <= 4; ++r) {
      EXPECT_TRUE(page.Grid().GetIsNumber(1, r)) << "temperature of row " << r;
      for (int col = 2; col <= 3; ++col) EXPECT_EQ(page.Grid().GetIsNumber(col, r), r > 0) << r << " " << col;
    }
    for (int r = 5; r < TTemperatureDriftPage::kRows; ++r)
      for (int col = 1; col <= 6; ++col) EXPECT_EQ(page.Grid().SafeGetCell(col, r), "") << r << " " << col;
    EXPECT_NE(page.Grid().GetCell(1, 4), page.Grid().GetCell(1, 0)) << "the temperature moved";
    double largest = 0;
    for (int r = 1; r <= 4; ++r)
      if (page.Grid().GetIsNumber(6, r)) largest = std::max(largest, page.Grid().GetValues(6, r));
    ASSERT_GT(largest, 0) << "coefficients of the rows written";
    EXPECT_EQ(page.Label(2), FormatGeneral(largest, 15));
    EXPECT_EQ(form->Protocol().Grid().SafeGetCell(kProtocolResultColumn, FactoryItemRow(4) + 1), page.Label(2));
    EXPECT_EQ(Verdict(4), form->Protocol().PassText());
    ASSERT_TRUE(swept->Command("drift port1 0"));
    ASSERT_TRUE(swept->Command("drift port2 0"));
  }
  ASSERT_TRUE(swept->Command("connect port1=load port2=load"));
  {
    SCOPED_TRACE("page 16 in the frequency step");
    auto& page = form->TestPageOf<TTransientsPage>(FactoryPage::Transients16);
    CancelWaitWhen([this] { return Range().Plan().Count() == 4; });
    page.MeasureClick();
    ASSERT_TRUE(canceller.Cancelled());
    for (int col = 1; col <= 2; ++col) EXPECT_TRUE(page.Grid().GetIsNumber(col, 0)) << col;
    EXPECT_EQ(page.Grid().GetValues(3, 0), std::max(page.Grid().GetValues(1, 0), page.Grid().GetValues(2, 0)));
    for (int r = 1; r < TTransientsPage::kRows; ++r)
      for (int col = 1; col <= 3; ++col) EXPECT_EQ(page.Grid().SafeGetCell(col, r), "") << r << " " << col;
    EXPECT_EQ(Verdict(TTransientsPage::kItem), "");
  }
  {
    SCOPED_TRACE("page 11-15 in the +2 dB search");
    OffsetSource(0);
    auto& page = form->TestPageOf<TSourcePowerPage>(FactoryPage::SourcePower11_15);
    CancelWaitWhen([this] {
      return service->Adjustments().RfPowerAtten == 10 && service->GetRfPowerDacOffset() == form->Limits().DacProbeOffset;
    });
    page.MeasurePortClick(0);
    ASSERT_TRUE(canceller.Cancelled());
    for (int col = 1; col <= 3; ++col) {
      ASSERT_TRUE(page.Grid11().GetIsNumber(col, 0)) << col;
      EXPECT_EQ(page.Grid11().SafeGetCell(col, 2), page.Grid11().SafeGetCell(col, 0)) << "the maximum of port 1 alone";
    }
    EXPECT_TRUE(page.Grid12().GetIsNumber(1, 0));
    EXPECT_EQ(page.Grid13a().SafeGetCell(0, 0), "");
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(page.Grid13().SafeGetCell(c, 0), "") << c;
    EXPECT_EQ(page.Grid14().SafeGetCell(1, 0), "");
    EXPECT_EQ(page.Grid15().SafeGetCell(1, 0), "");
    for (int item = TSourcePowerPage::kMaxPowerItem; item <= TSourcePowerPage::kMinPowerItem; ++item)
      EXPECT_EQ(Verdict(item), "") << "item " << item + 1;
  }
}

}  // namespace factory_cancel_e2e_test
}  // namespace
}  // namespace orbel::test
