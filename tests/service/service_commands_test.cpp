// The service object's SERVice rows over the raw socket on the emulated PXI module: the RF
// power control and synthesizer delay stored and answered, the LO DAC control clamped, told and
// restarting the engine only when it changes, and the factory segment sweeps on the active
// channel, with the table rules of the service object's apply.
#include "service/service.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "automation/root_object.h"
#include "automation/service_objects.h"
#include "foundation/files/data_folders.h"
#include "instrument/analyzer.h"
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
    swept.serviceOverrides = [this] { return service.Overrides(); };
    client = Client();
  }
  ~ServiceObjectCommands() override {
    swept.serviceOverrides = nullptr;
    client.reset();
    TDevice::Install(nullptr);
  }

  // Made on the emulated module's model, whose values it keeps.
  TService service = [this] {
    TDevice::Install(&swept.device);
    return TService{nullptr, &context};
  }();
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
                               {"SERV:RFCTL:POW:DAC2?", "0", ""},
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
  EXPECT_EQ(changes, 11);  // every setting above changed once
}

// Every setting of the one table: its clamp, an unchanged value silent, a non-finite value
// ignored, the listener told and, by the row, the engine restarted; a reset brings back the
// reset values (the model's DAC codes among them) and keeps the others.
TEST_F(ServiceObjectCommands, TheSettingsTableClampsTellsRestartsAndResets) {
  const ServiceAdjustments& a = service.Adjustments();
  const double maxDelay = service.Model().MaxPointDelay;
  ASSERT_GT(maxDelay, 0);
  const double nan = std::nan("");
  const struct {
    const char* name;
    std::function<void()> set;
    std::function<bool()> holds;
    bool told, restarted;
  } rows[] = {
      {"attenuator above its range", [&] { service.SetRfPowerAtten(300); }, [&] { return a.RfPowerAtten == 255; }, true, true},
      {"attenuator below", [&] { service.SetRfPowerAtten(-4); }, [&] { return a.RfPowerAtten == 0; }, true, true},
      {"second attenuator unchanged", [&] { service.SetRfPowerAtten2(20); }, [&] { return a.RfPowerAtten2 == 20; }, false, false},
      {"DAC above full scale", [&] { service.SetRfPowerDac(70000); }, [&] { return a.RfPowerDac == 65535; }, true, true},
      {"second DAC below 0", [&] { service.SetRfPowerDac2(-3); }, [&] { return a.RfPowerDac2 == 0; }, true, true},
      {"DAC by its offset", [&] { service.SetRfPowerDacByOffset(100); }, [&] { return a.RfPowerDac == 6654; }, true, true},
      {"power control", [&] { service.SetRfPowerControlState(true); }, [&] { return a.RfPowerControlState; }, true, true},
      {"DAC ramp", [&] { service.SetRfPowerDacRamp(true); }, [&] { return a.RfPowerDacRamp; }, true, true},
      {"delay beyond the longest", [&] { service.SetSynthDelayValue(1e40); }, [&] { return a.SynthDelayValue == maxDelay; }, true, true},
      {"delay NaN", [&] { service.SetSynthDelayValue(nan); }, [&] { return a.SynthDelayValue == maxDelay; }, false, false},
      {"delay negative", [&] { service.SetSynthDelayValue(-1e40); }, [&] { return a.SynthDelayValue == 0; }, true, true},
      {"delay state", [&] { service.SetSynthDelayState(true); }, [&] { return a.SynthDelayState; }, true, true},
      {"DDS minimum", [&] { service.SetDdsMinFrequency(85e6); }, [&] { return a.DdsMinFreq == 85e6; }, true, true},
      {"DDS maximum infinite", [&] { service.SetDdsMaxFrequency(INFINITY); }, [&] { return a.DdsMaxFreq == 90e6; }, false, false},
      {"DDS sweep", [&] { service.SetDdsSweep(true); }, [&] { return a.DdsSweep; }, true, true},
      {"LO DAC meander", [&] { service.SetLoDacMeander(true); }, [&] { return a.LoDacMeander; }, true, true},
      {"test level", [&] { service.SetTestPowerLevel(-3); }, [&] { return a.TestPowerLevel == -3; }, true, false},
      {"adapter delay NaN", [&] { service.SetAdapterDelay(nan); }, [&] { return a.AdapterDelay == 1.5e-10; }, false, false},
      {"tuning port", [&] { service.SetPowerTuningPort(3); }, [&] { return a.PowerTuningPort == 1; }, true, false},
      {"extender LO control", [&] { service.SetExtenderLoControl(true); }, [&] { return a.VxtLoControl; }, true, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const int before = changes;
    TScannerTestAccess::ClearCycleReset(*scanner);
    r.set();
    EXPECT_TRUE(r.holds());
    EXPECT_EQ(changes, before + (r.told ? 1 : 0));
    EXPECT_EQ(scanner->Cycles().ResetPending(), r.restarted);
  }
  EXPECT_EQ(service.GetRfPowerDacOffset(), 100);

  // A reset: one event and one restart; then none.
  for (const bool again : {false, true}) {
    SCOPED_TRACE(again);
    const int before = changes;
    TScannerTestAccess::ClearCycleReset(*scanner);
    service.Reset();
    EXPECT_EQ(changes, before + (again ? 0 : 1));
    EXPECT_EQ(scanner->Cycles().ResetPending(), !again);
  }
  EXPECT_EQ(a.RfPowerDac, 6554);
  EXPECT_EQ(a.RfPowerDac2, 65535);
  EXPECT_EQ(a.RfPowerAtten, 10);
  EXPECT_EQ(a.RfPowerAtten2, 20);
  EXPECT_FALSE(a.RfPowerControlState || a.RfPowerDacRamp || a.SynthDelayState || a.DdsSweep || a.LoDacMeander ||
               a.VxtLoControl);
  EXPECT_EQ(a.SynthDelayValue, 0);
  EXPECT_EQ(a.DdsMinFreq, 80e6);
  EXPECT_EQ(a.TestPowerLevel, -3) << "kept";
  EXPECT_EQ(a.PowerTuningPort, 1) << "kept";
}

// Numbers beyond every range reach the setters clamped; NaN changes nothing stored.
TEST_F(ServiceObjectCommands, HugeAndNotANumberValuesAreClampedOrLeaveTheSettingAsItWas) {
  const struct {
    std::string header, highest, lowest;
  } rows[] = {
      {"SERV:RFCTL:POW:ATT", "255", "0"},         {"SERV:RFCTL:POW:ATT2", "255", "0"},
      {"SERV:RFCTL:POW:DAC", "65535", "0"},       {"SERV:RFCTL:POW:DAC2", "65535", "0"},
      {"SERV:LOCTL:POW:DAC", "65535", "0"},       {"SERV:LOCTL:POW:RAMP", "65535", "-65536"},
      {"SERV:SYNT:DEL:VAL", ScpiReal(service.Model().MaxPointDelay), ScpiReal(0)},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.header);
    const std::string h = r.header;
    RunCommandCases(*client, {{h + " 1E40", "", ""}, {h + "?", r.highest, ""}, {h + " -1E40", "", ""}, {h + "?", r.lowest, ""}});
    client->Send(h + " NAN\n");
    EXPECT_EQ(client->Query(h + "?").value_or("(none)"), r.lowest);
    client->Query("*CLS;*OPC?");
  }
}

// The automation puts reach the same setters: integers beyond every range are clamped, a delay
// of +-1E40 too, and NaN leaves it as it was; each change is told.
TEST_F(ServiceObjectCommands, AutomationPutsOfHugeAndNotANumberValuesAreClampedOrIgnored) {
  using namespace automation;
  ISCPI* rawRoot = nullptr;
  ASSERT_EQ(CreateRootObject(&context, &rawRoot), com::S_OK);
  const auto root = com::ComPtr<ISCPI>::Adopt(rawRoot);
  ISCPI_SERVice* serv = nullptr;
  ISCPI_SERVice_RFCTL* rfctl = nullptr;
  ISCPI_SERVice_RFCTL_POWer* power = nullptr;
  ISCPI_SERVice_SYNThesizer* synth = nullptr;
  ISCPI_SERVice_SYNThesizer_DELay* delay = nullptr;
  ASSERT_EQ(root->get_SERVice(&serv), com::S_OK);
  ASSERT_EQ(serv->get_RFCTL(0, &rfctl), com::S_OK);
  ASSERT_EQ(rfctl->get_POWer(&power), com::S_OK);
  ASSERT_EQ(serv->get_SYNThesizer(&synth), com::S_OK);
  ASSERT_EQ(synth->get_Delay(&delay), com::S_OK);
  const auto powerNode = com::ComPtr<ISCPI_SERVice_RFCTL_POWer>::Adopt(power);
  const auto delayNode = com::ComPtr<ISCPI_SERVice_SYNThesizer_DELay>::Adopt(delay);
  for (com::IUnknown* u : std::initializer_list<com::IUnknown*>{serv, rfctl, synth}) u->Release();

  constexpr std::int32_t kHuge = std::numeric_limits<std::int32_t>::max(), kLow = std::numeric_limits<std::int32_t>::min();
  using Put = com::HRESULT (ISCPI_SERVice_RFCTL_POWer::*)(std::int32_t);
  using Get = com::HRESULT (ISCPI_SERVice_RFCTL_POWer::*)(std::int32_t*);
  const struct {
    const char* name;
    Put put;
    Get get;
    std::int32_t value, stored;
  } rows[] = {
      {"ATTen", &ISCPI_SERVice_RFCTL_POWer::put_ATTen, &ISCPI_SERVice_RFCTL_POWer::get_ATTen, kHuge, 255},
      {"ATTen", &ISCPI_SERVice_RFCTL_POWer::put_ATTen, &ISCPI_SERVice_RFCTL_POWer::get_ATTen, kLow, 0},
      {"ATT2", &ISCPI_SERVice_RFCTL_POWer::put_ATT2, &ISCPI_SERVice_RFCTL_POWer::get_ATT2, kHuge, 255},
      {"DAC", &ISCPI_SERVice_RFCTL_POWer::put_DAC, &ISCPI_SERVice_RFCTL_POWer::get_DAC, kHuge, 65535},
      {"DAC", &ISCPI_SERVice_RFCTL_POWer::put_DAC, &ISCPI_SERVice_RFCTL_POWer::get_DAC, kLow, 0},
      {"DAC2", &ISCPI_SERVice_RFCTL_POWer::put_DAC2, &ISCPI_SERVice_RFCTL_POWer::get_DAC2, kLow, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.name) + " " + std::to_string(r.value));
    const int before = changes;
    EXPECT_EQ((powerNode.Get()->*r.put)(r.value), com::S_OK);
    std::int32_t got = -1;
    EXPECT_EQ((powerNode.Get()->*r.get)(&got), com::S_OK);
    EXPECT_EQ(got, r.stored);
    EXPECT_EQ(changes, before + 1);
  }
  const double maxDelay = service.Model().MaxPointDelay;
  const struct {
    double value, stored;
  } delays[] = {{1e40, maxDelay}, {std::nan(""), maxDelay}, {-1e40, 0}, {std::nan(""), 0}};
  for (const auto& d : delays) {
    SCOPED_TRACE(d.value);
    EXPECT_EQ(delayNode->put_Value(d.value), com::S_OK);
    double got = -1;
    EXPECT_EQ(delayNode->get_Value(&got), com::S_OK);
    EXPECT_EQ(got, d.stored);
    EXPECT_EQ(service.Adjustments().SynthDelayValue, d.stored);
  }
}

// *RST over the raw socket resets the service settings: after one change it tells once, after
// none nothing.
TEST_F(ServiceObjectCommands, APresetOverTheRawSocketResetsTheSettingsOnce) {
  TAnalyzer analyzer{[] { return static_cast<TScanner*>(nullptr); }};
  analyzer.ResetServiceState = [this] { service.Reset(); };
  context.analyzer = &analyzer;
  context.channels = swept.views.get();
  RunCommandCases(*client, {{"*RST", "", ""}});
  EXPECT_EQ(changes, 0);
  RunCommandCases(*client, {{"SERV:RFCTL:POW:ATT 5", "", ""}, {"*RST", "", ""}, {"SERV:RFCTL:POW:ATT?", "10", ""}});
  EXPECT_EQ(changes, 2);
  RunCommandCases(*client, {{"*RST", "", ""}});
  EXPECT_EQ(changes, 2);
  context.analyzer = nullptr;
  context.channels = nullptr;
}

// The gain codes reach the module as 0xFFF0 records in order (3 high, 0 normal, receiver 0
// first); a receiver outside 0..3 sends nothing.
TEST_F(ServiceObjectCommands, ReceiverGainCodesReachTheModuleInOrder) {
  Connect();
  swept.Command("log clear");
  service.SetReceiverGain(1, true);
  service.SetReceiverGain(1, true);  // unchanged: nothing sent
  service.SetReceiverGain(3, true);
  ExpectAbort([&] { service.SetReceiverGain(4, true); }, 0, "");
  service.SetAllReceiverGainHigh();
  service.ResetReceiverGains();
  ASSERT_TRUE(RunUntil([&] { return swept.Logged("control 0xfff0").size() >= 4; }));
  const std::vector<std::string> sent = swept.Logged("control 0xfff0");
  ASSERT_EQ(sent.size(), 4u);
  const char* codes[] = {" 0 3 0 0 ", " 0 3 0 3 ", " 3 3 3 3 ", " 0 0 0 0 "};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(sent[i].rfind(std::string("control 0xfff0") + codes[i], 0), 0u) << sent[i];
}

// The power a port delivers, as the module's bench reports it; -1 while nothing drives it.
double PortPowerDbm(SweptChannels& swept, int port) {
  double watts = 0, frequency = 0;
  if (!swept.BenchPortPower(port, watts, frequency)) return -999;
  return 10 * std::log10(watts * 1e3);
}

// Manual power over the raw socket moves the power the port delivers: a higher DAC code more, a
// larger attenuator step less; switched off, the calibrated power returns.
TEST_F(ServiceObjectCommands, ManualSourcePowerMovesThePortsPower) {
  Connect();
  ASSERT_TRUE(swept.RunSweeps(2));
  const double calibrated = PortPowerDbm(swept, 1);
  ASSERT_GT(calibrated, -100);
  auto measured = [&](const std::string& commands) {
    RunCommandCases(*client, {{commands, "", ""}});
    EXPECT_TRUE(swept.RunSweeps(2));
    return PortPowerDbm(swept, 1);
  };
  const double low = measured("SERV:RFCTL:POW:ATT 0;DAC 20000;STAT ON");
  const double high = measured("SERV:RFCTL:POW:DAC 60000");
  const double attenuated = measured("SERV:RFCTL:POW:ATT 20");
  EXPECT_GT(high, low + 1);
  EXPECT_LT(attenuated, high - 10);
  // The bench's source errors move the same words' power: the stored tables no longer hold.
  const struct {
    const char* error;
    double shift;  // dB
  } errors[] = {{"source error port1 offset -3", -3}, {"source error port1 step 20 2.5", 2.5},
                {"source error port1 step 19 2.5", 0}, {"source error port1", 0}};
  for (const auto& e : errors) {
    SCOPED_TRACE(e.error);
    Command(e.error);
    EXPECT_NEAR(measured("SERV:RFCTL:POW:STAT ON"), attenuated + e.shift, 1e-6);
  }
  // At the start code the DAC curve adds 0 dB: a scaled curve doubles only what it adds above.
  const double base = measured("SERV:RFCTL:POW:DAC 6554");
  Command("source error port1 scale 2");
  EXPECT_NEAR(measured("SERV:RFCTL:POW:DAC 60000"), base + 2 * (attenuated - base), 1e-6);
  Command("source error port1");
  EXPECT_NEAR(measured("SERV:RFCTL:POW:STAT OFF"), calibrated, 1e-6);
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
  // Row by row with every point (a one-point segment keeps one frequency), F1 and F2 within 1 Hz.
  const double f1 = (7.1e9 - 6 * 6.04e6) / 6, f2 = 7.1e9 / 6;
  const double rows[15][2] = {{300e3, 450e3},          {470e3, 1e6},
                              {1.1e6, 3e6},            {3.3e6, 9999999},
                              {10000001, 30e6},        {35e6, 79799999},
                              {79800001, 600e6},       {620e6, f1 - 1},
                              {f1 + 1, f2 - 1},        {f2 + 1, 1399999999},
                              {1400000001, 1774999999}, {1775000001, 2199999999},
                              {2200000001, 3549999999}, {3550000001, 5499999999},
                              {5500000001, 9e9}};
  for (int i = 0; i < 15 && divisor == 1; ++i) {
    EXPECT_NEAR(r.Plan().GetSegmentStart(i), rows[i][0], 1) << i;
    EXPECT_NEAR(r.Plan().GetSegmentStop(i), rows[i][1], 1) << i;
  }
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
  // The raw data save measures first: a session without an engine is refused, nothing written
  // (the saves on a swept channel: raw_data_save_test).
  EXPECT_THROW(ownService.SaveRawDataFile("session_raw"), EAbort);
  EXPECT_FALSE(std::filesystem::exists(GetDataFilePath(DataFolder::RawData, "session_raw", ".raw", false)));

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

TEST_F(ServiceObjectCommands, TheApplyDividesPointsAndResetsForNoTable) {
  TScanRange& r = Range(0);
  TService::ApplyFactorySweepTable(r.Plan(), 33, 3, 9e9);
  ExpectTable33(r, 3);
  const int divided[] = {5, 7, 4, 4, 4, 4, 18, 10, 1, 4, 5, 4, 11, 17, 39};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(r.Plan().GetSegmentPoints(i), divided[i]) << i;
  int total = 0;
  for (int i = 0; i < 15; ++i) total += r.Plan().GetSegmentPoints(i);
  EXPECT_EQ(total, 137);

  // Table 52's seam at 5.4 MHz is split to each side.
  TService::ApplyFactorySweepTable(r.Plan(), 52, 1, 9e9);
  EXPECT_DOUBLE_EQ(r.Plan().GetSegmentStop(3), 5399999);
  EXPECT_DOUBLE_EQ(r.Plan().GetSegmentStart(4), 5400001);

  // No table (models without one): the default single segment, swept as a segment sweep.
  TService::ApplyFactorySweepTable(r.Plan(), 0, 1, 9e9);
  EXPECT_EQ(r.Plan().GetSegmentCount(), 1);
  EXPECT_TRUE(r.Plan().IsDefaultSegmentTable());
  EXPECT_EQ(r.Plan().SweepType, kSweepSegm);
}

}  // namespace
}  // namespace orbel::test
