// The service object's SERVice rows over the raw socket on the emulated PXI module: the RF
// power control and synthesizer delay stored and answered, the LO DAC control clamped, told and
// restarting the engine only when it changes, and the factory segment sweeps on the active
// channel, with the table rules of the service object's apply.
#include "service/service.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/files/data_folders.h"
#include "link/device.h"
#include "model/channel/channel_accessors.h"
#include "model/plan/sweep_services.h"
#include "model/raw/raw_data_file.h"
#include "support/expect_abort.h"
#include "support/instrument/analyzer_session.h"
#include "support/scoped_install.h"
#include "support/scpi/command_cases.h"
#include "support/scpi/sweep_host.h"
#include "service/factory_sweep_tables.h"
#include "support/sweep/scanner_test_access.h"

namespace orbel::test {
namespace {

class ServiceObjectCommands : public SweepHost {
protected:
  ServiceObjectCommands() {
    TDevice::Install(&swept.device);
    service.OnChange = [this] { ++changes; };
    context.service = &service;
    context.engine = module.get();
    client = Client();
  }
  ~ServiceObjectCommands() override {
    client.reset();
    TDevice::Install(nullptr);
  }

  TService service{nullptr, &context};
  int changes = 0;
  std::unique_ptr<LineClient> client;
};

TEST_F(ServiceObjectCommands, RfPowerControlAndSynthesizerDelayRoundTripThroughTheServiceObject) {
  RunCommandCases(*client, {
                               {"SERV:RFCTL:POW:ATT?", "10", ""},
                               {"SERV:RFCTL:POW:ATT2?", "20", ""},
                               {"SERV:RFCTL:POW:ATT 5", "", ""},
                               {"SERV:RFCTL:POW:ATT?", "5", ""},
                               {"SERV:RFCTL:POW:ATT2 7.6", "", ""},
                               {"SERV:RFCTL:POW:ATT2?", "8", ""},
                               {"SERV:RFCTL:POW:DAC 1234", "", ""},
                               {"SERV:RFCTL:POW:DAC?", "1234", ""},
                               {"SERV:RFCTL:POW:DAC2 -2.5", "", ""},
                               {"SERV:RFCTL:POW:DAC2?", "-3", ""},
                               {"SERV:RFCTL:POW:STAT ON", "", ""},
                               {"SERV:RFCTL:POW:STAT?", "1", ""},
                               {"SERV:RFCTL:POW:ATTM 1", "", ""},
                               {"SERV:RFCTL:POW:ATTM?", "1", ""},
                               {"SERV:RFCTL:POW:ATTR ON", "", ""},
                               {"SERV:RFCTL:POW:ATTR?", "1", ""},
                               {"SERV:RFCTL:POW:DACM ON", "", ""},
                               {"SERV:RFCTL:POW:DACM?", "1", ""},
                               {"SERV:RFCTL:POW:DACR ON", "", ""},
                               {"SERV:RFCTL:POW:DACR?", "1", ""},
                               {"SERV:SYNT:DEL:STAT ON", "", ""},
                               {"SERV:SYNT:DEL:STAT?", "1", ""},
                               {"SERV:SYNT:DEL:VAL 2.5E-6", "", ""},
                               {"SERV:SYNT:DEL:VAL?", ScpiReal(2.5e-6), ""},
                               {"SERV:RFCTL:POW:ATT ON", "", kDataTypeError},
                           });
  const ServiceAdjustments& a = service.Adjustments();
  EXPECT_TRUE(a.RfPowerAttenMeander && a.RfPowerAttenRamp && a.RfPowerDacMeander && a.RfPowerDacRamp);
  EXPECT_TRUE(service.GetSynthDelayState());
  EXPECT_EQ(changes, 0);  // the RF settings tell nobody
}

TEST_F(ServiceObjectCommands, LoDacControlClampsAndRestartsTheEngineOnlyWhenItChanges) {
  const struct {
    const char* setting;
    const char* query;
    const char* answer;
    bool changes;
  } cases[] = {
      {"SERV:LOCTL:POW:DAC 70000", "SERV:LOCTL:POW:DAC?", "65535", true},
      {"SERV:LOCTL:POW:DAC 65535", "SERV:LOCTL:POW:DAC?", "65535", false},
      {"SERV:LOCTL:POW:DAC -5", "SERV:LOCTL:POW:DAC?", "0", true},
      {"SERV:LOCTL:POW:DAC 1234.4", "SERV:LOCTL:POW:DAC?", "1234", true},
      {"SERV:LOCTL:POW:RAMP 70000", "SERV:LOCTL:POW:RAMP?", "65535", true},
      {"SERV:LOCTL:POW:RAMP -1E9", "SERV:LOCTL:POW:RAMP?", "-65536", true},
      {"SERV:LOCTL:POW:STAT ON", "SERV:LOCTL:POW:STAT?", "1", true},
      {"SERV:LOCTL:POW:STAT 1", "SERV:LOCTL:POW:STAT?", "1", false},
      {"SERV:LOCTL:POW:RAMP:STAT ON", "SERV:LOCTL:POW:RAMP:STAT?", "1", true},
      {"SERV:LOCTL:POW:RAMP:STAT OFF", "SERV:LOCTL:POW:RAMP:STAT?", "0", true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.setting);
    const int before = changes;
    TScannerTestAccess::ClearCycleReset(*scanner);  // set again by every restart
    RunCommandCases(*client, {{k.setting, "", ""}, {k.query, k.answer, ""}});
    EXPECT_EQ(changes, before + (k.changes ? 1 : 0));
    EXPECT_EQ(scanner->Cycles().ResetPending(), k.changes);
  }
}

// The PXI model's factory table (33): 15 segments, 394 points, the last open to 9 GHz.
void ExpectTable33(const TScanRange& r, int divisor) {
  const int points[] = {13, 19, 11, 11, 11, 11, 53, 29, 2, 11, 13, 11, 33, 49, 117};
  ASSERT_EQ(r.Plan().GetSegmentCount(), 15);
  EXPECT_EQ(r.Plan().SweepType, kSweepSegm);
  int total = 0;
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(r.Plan().GetSegmentPoints(i), (points[i] - 1) / divisor + 1) << i;
    total += r.Plan().GetSegmentPoints(i);
  }
  if (divisor == 1) {
    EXPECT_EQ(total, 394);
  }
  EXPECT_DOUBLE_EQ(r.Plan().GetSegmentStart(0), 300e3);
  EXPECT_DOUBLE_EQ(r.Plan().GetSegmentStop(3), 9999999);
  EXPECT_DOUBLE_EQ(r.Plan().GetSegmentStart(4), 10000001);
  EXPECT_DOUBLE_EQ(r.Plan().GetSegmentStart(14), 5500000001);
  EXPECT_DOUBLE_EQ(r.Plan().GetSegmentStop(14), 9e9);
  // The two LO band edges divided by six, kept apart by the frequency step at least.
  EXPECT_NEAR(r.Plan().GetSegmentStop(7), (7.1e9 - 6 * 6.04e6) / 6 - 1, 1);
  EXPECT_NEAR(r.Plan().GetSegmentStart(9), 7.1e9 / 6 + 1, 1);
  for (int i = 1; i < 15; ++i) EXPECT_GT(r.Plan().GetSegmentStart(i), r.Plan().GetSegmentStop(i - 1)) << i;
}

TEST_F(ServiceObjectCommands, FactorySweepsGiveTheActiveChannelTheModelsTable) {
  ActivateChannel(1);
  RunCommandCases(*client, {{"SERV:SWE:FREQ:FACT", "", ""}});
  ExpectTable33(Range(1), 1);
  EXPECT_NE(Range(0).Plan().SweepType, kSweepSegm);
  EXPECT_EQ(Range(0).Plan().GetSegmentCount(), 1);

  ActivateChannel(0);
  RunCommandCases(*client, {{"SERV:SWE:FREQ:FACT2", "", ""}});
  ExpectTable33(Range(0), 1);
  EXPECT_EQ(FactorySweepTableOfModel(44, false), 33);
  EXPECT_EQ(FactorySweepTableOfModel(44, true), 33);
  EXPECT_EQ(FactorySweepTableOfModel(47, true), 40);
  EXPECT_EQ(FactorySweepTableOfModel(99, false), 0);
}

// A service object made with a session of its own saves that session's active range and gives
// it the factory sweep; the installed channels stay as they were.
TEST_F(ServiceObjectCommands, ASessionsServiceObjectWorksOnThatSessionsActiveChannel) {
  AnalyzerSession own;
  TScanRange& mine = own.Range(own.analyzer.ActiveView());
  mine.Plan().BeginUpdate();
  mine.Plan().SetPoints(3);
  mine.Plan().SetStartFrequency(2e9);
  mine.Plan().SetStopFrequency(3e9);
  mine.Plan().EndUpdate();
  const std::string installedBefore = FormatRawDataFile(Range(0).Raw());
  ASSERT_NE(FormatRawDataFile(mine.Raw()), installedBefore);

  TService ownService{nullptr, &own.context};
  ownService.SaveRawDataFile("session_raw");
  std::ifstream in(GetDataFilePath(DataFolder::RawData, "session_raw", ".raw", false), std::ios::binary);
  std::ostringstream saved;
  saved << in.rdbuf();
  EXPECT_EQ(saved.str(), FormatRawDataFile(mine.Raw()));

  ownService.SetFactorySweep();
  ExpectTable33(mine, 1);
  EXPECT_EQ(FormatRawDataFile(Range(0).Raw()), installedBefore);
  EXPECT_EQ(Range(0).Plan().GetSegmentCount(), 1);
}

// With the VXT3267 extender in use both factory sweeps switch to the extender's table (32):
// nine segments from 18 GHz, closed at 54 GHz whatever the model's base frequency. The same kind
// stored on a model without extenders keeps the model's own table.
TEST_F(ServiceObjectCommands, TheVxt3267ExtenderSwitchesTheFactorySweepsToItsTable) {
  TDevice vxt;
  vxt.ModelType = 31;  // hardware family 14, its range set by the extender kind
  vxt.FreqExtType = kHeadTablesExtender;
  vxt.LoadModelRow();
  ASSERT_TRUE(vxt.FreqExtCapable);
  TDevice::Install(&vxt);
  const int points[] = {101, 101, 41, 101, 21, 61, 201, 115, 91};
  for (const bool second : {false, true}) {
    SCOPED_TRACE(second);
    const int channel = second ? 1 : 0;
    ActivateChannel(channel);
    RunCommandCases(*client, {{second ? "SERV:SWE:FREQ:FACT2" : "SERV:SWE:FREQ:FACT", "", ""}});
    const TScanRange& r = Range(channel);
    ASSERT_EQ(r.Plan().GetSegmentCount(), 9);
    EXPECT_EQ(r.Plan().SweepType, kSweepSegm);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r.Plan().GetSegmentPoints(i), points[i]) << i;
    EXPECT_DOUBLE_EQ(r.Plan().GetSegmentStart(0), 18e9);
    EXPECT_DOUBLE_EQ(r.Plan().GetSegmentStop(2), 27e9 - 1);
    EXPECT_DOUBLE_EQ(r.Plan().GetSegmentStart(3), 27e9 + 1);
    EXPECT_DOUBLE_EQ(r.Plan().GetSegmentStop(8), 54e9);
  }
  TDevice::Install(&swept.device);
  swept.device.FreqExtType = kHeadTablesExtender;
  ASSERT_FALSE(swept.device.FreqExtCapable);
  ActivateChannel(0);
  RunCommandCases(*client, {{"SERV:SWE:FREQ:FACT", "", ""}});
  swept.device.FreqExtType = 0;
  ExpectTable33(Range(0), 1);
}

TEST_F(ServiceObjectCommands, TheApplyDividesPointsResetsForNoTableAndRefusesATableNotCarried) {
  TScanRange& r = Range(0);
  TService::ApplyFactorySweepTable(r.Plan(), 33, 3, 9e9);
  ExpectTable33(r, 3);

  // A table this program does not carry changes nothing.
  ExpectAbort([&] { TService::ApplyFactorySweepTable(r.Plan(), 12, 1, 9e9); }, 200,
              "Execution error; factory sweep table 12 not available");
  EXPECT_EQ(r.Plan().GetSegmentCount(), 15);

  // No table (models without one): the default single segment, swept as a segment sweep.
  TService::ApplyFactorySweepTable(r.Plan(), 0, 1, 9e9);
  EXPECT_EQ(r.Plan().GetSegmentCount(), 1);
  EXPECT_TRUE(r.Plan().IsDefaultSegmentTable());
  EXPECT_EQ(r.Plan().SweepType, kSweepSegm);
}

}  // namespace
}  // namespace orbel::test
