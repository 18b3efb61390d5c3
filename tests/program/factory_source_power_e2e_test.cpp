// The factory test's source power page (items 11 to 15) on the emulated module with the emulated
// NRP-Z on the port under test: a bench inside every limit passes each item; a source too weak
// at the top frequency, an attenuator step off, a compressing reference receiver and a high
// last step each fail their item; a source that ignores the attenuator still ends the DAC page.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "factory_test_on_module.h"
#include "verify/factorytest/factory_test.h"
#include "verify/factorytest/source_power.h"

namespace orbel::test {
namespace {
namespace factory_source_power_e2e_test {

class SourcePowerOnTheModule : public FactoryTestOnModule {
protected:
  TSourcePowerPage& Page() { return form->TestPageOf<TSourcePowerPage>(FactoryPage::SourcePower11_15); }
};

// Both ports inside every limit pass items 11 to 15; then port 2 measured again on each failing
// bench fails its item.
TEST_F(SourcePowerOnTheModule, EachItemPassesOnAGoodSourceAndFailsOnItsFault) {
  for (int port = 0; port < 2; ++port) OffsetSource(port);
  form->SelectPage(FactoryPage::SourcePower11_15);
  TSourcePowerPage& page = Page();
  for (int port = 0; port < 2; ++port) {
    SensorOn(port);
    page.MeasurePortClick(port);
  }
  ASSERT_TRUE(swept->Command("connect thru"));
  page.TestCompressionClick();
  for (int item = TSourcePowerPage::kMaxPowerItem; item <= TSourcePowerPage::kMinPowerItem; ++item)
    EXPECT_EQ(Verdict(item), form->Protocol().PassText()) << "item " << item + 1;
  EXPECT_EQ(page.Grid11().SafeGetCell(1, 2), "0") << "step 0 reached";
  EXPECT_LE(page.Grid11().GetValues(3, 2), 2);

  SensorOn(1);
  const struct {
    const char* bench;
    double extra;  // dB on port 2's source
    const char* terms;
    const char* compression;
    int item;
    TTableGrid& grid;
    int col, row;
    double low, high;  // the failing cell's range
  } cases[] = {
      {"3 dB weaker: more than 2 dB of DAC", -3, "", nullptr, TSourcePowerPage::kMaxPowerItem, page.Grid11(), 3, 1, 2.5, 4.5},
      {"reference receiver compressing 0.2 dB", 0, "", "compression reference port2 5 0.04",
       TSourcePowerPage::kCompressionItem, page.Grid12(), 1, 1, 0.15, 0.25},
      // 0.8 dB off a 1 dB step: a relative error of 0.8.
      {"attenuator step 2 0.8 dB off", 0, " step 2 -0.8", nullptr, TSourcePowerPage::kPowerTableItem, page.Grid13(),
       9, 1, 8.6, 8.8},
      {"last step 12 dB high", 0, " step 61 12", nullptr, TSourcePowerPage::kMinPowerItem, page.Grid15(), 1, 1, -55, -45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bench);
    OffsetSource(1, c.extra, c.terms);
    if (c.compression) ASSERT_TRUE(swept->Command(c.compression));
    page.MeasurePortClick(1);
    ASSERT_TRUE(swept->Command("compression off"));
    ASSERT_TRUE(c.grid.GetIsNumber(c.col, c.row)) << c.grid.SafeGetCell(c.col, c.row);
    EXPECT_GE(c.grid.GetValues(c.col, c.row), c.low);
    EXPECT_LE(c.grid.GetValues(c.col, c.row), c.high);
    EXPECT_EQ(Verdict(c.item), form->Protocol().FailText());
  }
}

// A source that ignores the attenuator from the DAC characteristic on, above the model's limit:
// the attenuator search goes up to the service object's clamp and the page ends with the level
// reached.
// The searches apart, so that ctest runs them beside the verdicts.
using SourcePowerSearches = SourcePowerOnTheModule;

TEST_F(SourcePowerSearches, TheAttenuatorSearchEndsAtTheClampOnASourceThatIgnoresIt) {
  OffsetSource(0);
  std::string ignoring = "source error port1";
  for (int step = 1; step <= 61; ++step) ignoring += " step " + std::to_string(step) + " " + std::to_string(step);
  ignoring += std::string(kFamilyDacScale) + " offset " + std::to_string(offsets[0] + 8);
  bool switched = false;
  int highest = 0;
  std::function<void()> watch = [&] {
    if (service->Adjustments().RfPowerDacRamp) {
      if (!switched) switched = swept->Command(ignoring);
      highest = std::max(highest, service->Adjustments().RfPowerAtten);
    }
    loop.post(watch);
  };
  loop.post(watch);
  Page().MeasurePortClick(0);
  watch = [] {};
  ASSERT_TRUE(switched);
  EXPECT_EQ(highest, 255);
  for (int q = 1; q <= 4; ++q)
    for (int r = 0; r < kDacCharacteristicRows; ++r) EXPECT_TRUE(Page().Grid14().GetIsNumber(q, r)) << q << " " << r;
}

// A DAC that does nothing from the power table on: the +2 dB search's first mean is 0, so it
// keeps the probe offset 500 and the table is measured with it.
TEST_F(SourcePowerSearches, AZeroFirstMeanKeepsTheProbeOffset) {
  OffsetSource(0);
  bool switched = false;
  meter.beforeRead = [&] {
    if (!switched && service->Adjustments().RfPowerAtten == 10 &&
        GetActiveChannel(main->Analyzer()).ScanRange->Plan().Count() == kPowerFrequencyCount)
      switched = swept->Command("source error port1 scale 0 offset " + std::to_string(offsets[0]));
  };
  Page().MeasurePortClick(0);
  meter.beforeRead = nullptr;
  ASSERT_TRUE(switched);
  EXPECT_EQ(Page().Grid13a().SafeGetCell(0, 0), "500");
  for (int c = 1; c <= 8; ++c)
    for (int r = 0; r < kPowerTableRows; ++r) EXPECT_TRUE(Page().Grid13().GetIsNumber(c, r)) << c << " " << r;
  for (int r = 0; r < kPowerTableRows; ++r) EXPECT_NEAR(Page().Grid13().GetValues(5, r), 0, 0.002) << r;
}

}  // namespace factory_source_power_e2e_test
}  // namespace
}  // namespace orbel::test
