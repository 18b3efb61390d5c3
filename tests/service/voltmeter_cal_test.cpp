// The voltmeter calibration: the record's arithmetic and the steps' acceptance as tables, and
// the four steps on the emulated module whose inputs read known voltages through set gains and
// zero codes: the record in the voltmeter memory, read back by the engine at the next link open
// on a model that detects the voltmeter block; a cancelled sweep sets no flag.
#include "service/voltmeter_cal.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/waiting_for.h"
#include "link/device.h"
#include "model/channel/channel_accessors.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "support/foundation/recorded_box_texts.h"
#include "sweep/factory/instrument_memory.h"
#include "sweep/factory/power_module.h"

#include "service_bench_host.h"

namespace orbel::test {
namespace {

TEST(VoltmeterRecord, GainsAndZeroCodesFollowTheFourSteps) {
  // Input 1 ideal; input 2 with an offset of 100 codes and another gain.
  const std::array<double, kVmSteps> v{10, -10, 1, -1};
  const std::array<std::array<double, 2>, kVmSteps> c{{{31000, 30100}, {-31000, -29900}, {30000, 30100}, {-30000, -29900}}};
  const VoltmeterRecord r = ComputeVoltmeterRecord(v, c);
  EXPECT_FLOAT_EQ(r[0], 1.0f / 30000);
  EXPECT_FLOAT_EQ(r[1], 1.0f / 30000);
  EXPECT_FLOAT_EQ(r[2], 20.0f / 62000);
  EXPECT_FLOAT_EQ(r[3], 20.0f / 60000);
  EXPECT_NEAR(r[4], 0, 1e-3);
  EXPECT_NEAR(r[5], 100, 1e-3);
  EXPECT_NEAR(r[6], 0, 1e-3);
  EXPECT_NEAR(r[7], 100, 1e-3);
  const std::array<std::uint8_t, 32> bytes = VoltmeterRecordBytes(r);
  float first = 0;
  std::memcpy(&first, bytes.data(), 4);  // little-endian host
  EXPECT_EQ(first, r[0]);
}

TEST(VoltmeterRecord, StepsAcceptTheirIntervals) {
  const struct {
    VoltmeterStep step;
    double volts, code;
    bool voltsOk, codeOk;
  } cases[] = {
      {kVmPlus10V, 10, 28000, true, true},      {kVmPlus10V, 9, 32760, true, true},
      {kVmPlus10V, 10.1, 27999.9, true, false}, {kVmPlus10V, 10.2, 32760.1, false, false},
      {kVmPlus10V, 8.99, 30000, false, true},   {kVmMinus10V, -10, -28000, true, true},
      {kVmMinus10V, 10, 28000, false, false},   {kVmPlus1V, 1.01, 30000, true, true},
      {kVmPlus1V, 1.02, 30000, false, true},    {kVmMinus1V, -0.9, -32760, true, true},
      {kVmMinus1V, 0, -27999.9, false, false},  {kVmPlus1V, std::nan(""), std::nan(""), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.step) + " " + std::to_string(c.volts) + " " + std::to_string(c.code));
    EXPECT_EQ(VoltageAccepted(c.step, c.volts), c.voltsOk);
    EXPECT_EQ(CodeAccepted(c.step, c.code), c.codeOk);
  }
}

// The bench's voltmeter: known voltages, the 1 V range with 1/30000 V per code and zero 12, the
// 10 V range with 1/3000 V per code and zero -7 on input 1; input 2 with others.
class VoltmeterOnBench : public ServiceBenchHost {
protected:
  VoltmeterOnBench() {
    swept.device.HasSlopeCal = true;  // the block word is read: the voltmeter is detected
    Command("voltmeter block on");
    Command("voltmeter input1 range0 3.3333333333333335e-05 12");
    Command("voltmeter input1 range1 3.3333333333333335e-04 -7");
    Command("voltmeter input2 range0 3.2e-05 -20");
    Command("voltmeter input2 range1 3.1e-04 30");
    Connect();
    form.FormShow();
  }
  ~VoltmeterOnBench() override { form.FormHide(); }
  // The bench at the step's voltage, its edit typed and measured.
  void Step(VoltmeterStep step, double volts, const std::string& typed) {
    Command("voltmeter input1 " + std::to_string(volts));
    Command("voltmeter input2 " + std::to_string(volts));
    form.EditChanged(step, typed);
    form.MeasureClick(step);
  }

  TWaitingFor waits{loop};
  TVoltmeterCal form{&context, &waits};
  RecordedBoxTexts boxes;
};

TEST_F(VoltmeterOnBench, TheRecordIsWrittenAndReadBackAfterTheReboot) {
  ASSERT_TRUE(scanner->Status().VoltmeterBlock());
  EXPECT_EQ(GetActiveScanRange(*swept.views).Plan().Points, TVoltmeterCal::kPoints);
  Step(kVmPlus10V, 10, "10,0");
  Step(kVmMinus10V, -10, "-10");
  Step(kVmPlus1V, 1, "1");
  EXPECT_FALSE(form.SaveEnabled());
  Step(kVmMinus1V, -1, "-1");
  ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0];
  EXPECT_TRUE(form.SaveEnabled());
  EXPECT_NEAR(form.Code(kVmPlus10V, 0), -7 + 30000, 0.01);
  EXPECT_NEAR(form.Code(kVmMinus1V, 1), -20 - 1 / 3.2e-5, 0.01);
  form.SaveClick();
  EXPECT_TRUE(boxes.shown.empty());
  std::array<std::uint8_t, 32> stored{};
  std::uint16_t address = 0;
  ASSERT_TRUE(scanner->Memory().ReadPagedMemory(TVoltmeterCal::kMemorySelector, address, stored));

  scanner->Disconnect();
  ASSERT_TRUE(scanner->Connect());
  const TPowerModule& power = scanner->Power();
  ASSERT_TRUE(power.VmLoaded);
  const double gains[2][2] = {{3.3333333333333335e-05, 3.3333333333333335e-04}, {3.2e-05, 3.1e-04}};
  const double zeros[2][2] = {{12, -7}, {-20, 30}};
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(power.GetVmScaleA(k), gains[k][0], 1e-6 * gains[k][0]) << k;
    EXPECT_NEAR(power.GetVmScaleB(k), gains[k][1], 1e-6 * gains[k][1]) << k;
    EXPECT_NEAR(power.GetVmOffsetA(k), zeros[k][0], 0.01) << k;
    EXPECT_NEAR(power.GetVmOffsetB(k), zeros[k][1], 0.01) << k;
  }

  // The calibrated unit calibrates again from its codes, to the same record.
  form.FormShow();
  Step(kVmPlus10V, 10, "10");
  Step(kVmMinus10V, -10, "-10");
  Step(kVmPlus1V, 1, "1");
  Step(kVmMinus1V, -1, "-1");
  ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0];
  EXPECT_NEAR(form.Code(kVmPlus10V, 0), -7 + 30000, 0.05);
}

TEST_F(VoltmeterOnBench, RefusalsChangeOnlyTheirStepAndSaveFollowsTheFlags) {
  for (auto [s, v] : {std::pair{kVmPlus10V, 10.0}, {kVmMinus10V, -10.0}, {kVmPlus1V, 1.0}, {kVmMinus1V, -1.0}})
    Step(s, v, std::to_string(v));
  ASSERT_TRUE(form.SaveEnabled());
  const struct {
    const char* typed;
    const char* box;  // empty: accepted
  } cases[] = {
      {"abc", "The Voltage Value must be in the range plus 0.9-1V"},
      {"", "The Voltage Value must be in the range plus 0.9-1V"},
      {"1", ""},
  };
  Command("voltmeter input1 1");
  Command("voltmeter input2 1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    boxes.shown.clear();
    form.EditChanged(kVmPlus1V, c.typed);
    EXPECT_FALSE(form.SaveEnabled()) << "an edit disables Save";
    form.MeasureClick(kVmPlus1V);
    EXPECT_EQ(boxes.shown, std::string(c.box).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    EXPECT_EQ(form.SaveEnabled(), std::string(c.box).empty());
    EXPECT_TRUE(form.StepDone(kVmMinus1V)) << "the other steps stay done";
  }
  // An edit after the steps keeps the measured value: +10 V measured again enables Save.
  form.EditChanged(kVmPlus1V, "0.95");
  EXPECT_FALSE(form.SaveEnabled());
  Step(kVmPlus10V, 10, "10");
  EXPECT_TRUE(form.SaveEnabled());
  EXPECT_EQ(form.Voltage(kVmPlus1V), 1);

  // Codes out of range: the 10 V step at 5 V.
  boxes.shown.clear();
  Step(kVmPlus10V, 5, "10");
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"The Code Value must be the range plus 28000-32760"}));
  EXPECT_FALSE(form.StepDone(kVmPlus10V));
  EXPECT_FALSE(form.SaveEnabled());

  // A cancelled sweep: no flag, no box, whatever the old data say.
  boxes.shown.clear();
  When([&] { return waits.Waiting(); }, [&] { waits.Cancel(); });
  Step(kVmPlus10V, 10, "10");
  EXPECT_FALSE(form.StepDone(kVmPlus10V));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST(VoltmeterCalWithoutAnalyzer, SaveShowsTheWriteError) {
  RecordedBoxTexts boxes;
  TVoltmeterCal form(nullptr, nullptr);
  form.FormShow();
  form.EditChanged(kVmPlus10V, "10");
  form.MeasureClick(kVmPlus10V);
  EXPECT_FALSE(form.StepDone(kVmPlus10V));
  form.SaveClick();
  EXPECT_EQ(boxes.shown, (std::vector<std::string>{"Voltmeter EEPROM Write Error"}));
}

}  // namespace
}  // namespace orbel::test
