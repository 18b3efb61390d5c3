// The SYSTem, IEEE4882, HCOPy and SERVice branches through the tree on the emulated module,
// each member read back through its SCPI query on the same session: the clock through the
// fake, the beepers on the recording beeper, the window's remote states, the temperatures, the
// calibration module on the recording front end, the common commands and the service facts.
#include "automation/hardcopy_objects.h"
#include "automation/service_objects.h"
#include "automation/system_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_services.h"
#include "automation/com_text.h"
#include "automation/data_conversions.h"
#include "automation/root_object.h"
#include "automation/variant_to_double_vector.h"
#include "automation_fixture.h"
#include "foundation/alerts/misc_setup.h"
#include "link/device.h"
#include "member_rows.h"
#include "model/channel/channel_accessors.h"
#include "model/plan/model_limits.h"
#include "scpi/status/gpib.h"
#include "sweep/trigger_operations.h"
#include "support/calkit/fake_ecal.h"
#include "support/instrument/storing_service.h"
#include "support/platform/fake_system_clock.h"
#include "support/recording_beeper.h"
#include "support/scoped_install.h"
#include "support/scpi/sweep_host.h"
#include "trace/trace_accessors.h"

namespace orbel::automation::test {
namespace system_objects_test {

using orbel::test::FakeECal;
using orbel::test::FakeSystemClock;
using orbel::test::RecordingBeeper;
using orbel::test::ScopedInstall;
using orbel::test::StoringService;

// A window that records the calls the members make of it.
class RecordingWindow final : public MainWindowServices {
public:
  bool HasHardwareWarnings() const override { return false; }
  // Each recorded word ends in a space, so one string shows which calls came, how often and in
  // what order, as in "local remote lockout ".
  void GoToLocal() override { calls += "local "; }
  void GoToRemote() override { calls += "remote "; }
  void GoToRemoteLockout() override { calls += "lockout "; }
  void Terminate() override { calls += "terminate "; }
  void SetMainWindowVisible(bool visible) override { calls += visible ? "show " : "hide "; }
  bool GetPrintDateStamp() const override { return stamp; }
  void SetPrintDateStamp(bool on) override { stamp = on; }
  std::string calls;
  bool stamp = false;
};

com::Variant Doubles(std::vector<double> values) { return DoublesToVariant(values); }

// Checks a three-value array result.
RowCheck IsTriple(double a, double b, double c) {
  // The three values are captured by copy because the check runs after IsTriple has returned.
  // Comparing whole vectors also checks the length: a result with a fourth element fails.
  return [=](const com::Variant& v) {
    std::vector<double> got;
    VariantToDoubleVector(v, got);
    EXPECT_EQ(got, (std::vector<double>{a, b, c}));
  };
}

// Fixture for the branches whose members act on something outside the engine. The context gets
// plain pointers to the fixture's own window, service and calibration front end, so a test can set
// one to nullptr to play its absence. A line client on the same session gives the SCPI view of
// what the tree did.
class SystemTree : public orbel::test::SweepHost {
protected:
  SystemTree() {
    TDevice::Install(&swept.device);
    context.channels = swept.views.get();
    context.ecal = &ecal;
    context.window = &window;
    context.service = &service;
    ISCPI* raw = nullptr;
    EXPECT_EQ(CreateRootObject(&context, &raw), com::S_OK);
    root = com::ComPtr<ISCPI>::Adopt(raw);
    system = Child<ISCPI_SYSTem>([&](auto** r) { return root->get_SYSTem(r); });
    c = Client();
  }
  ~SystemTree() override {
    // The order matters: the client goes while everything it talks to still exists, then tones
    // still playing are waited for before the beeper setup is destroyed, and last the device
    // pointer is cleared, since it points into this fixture.
    c.reset();
    setup.WaitForTones();
    TDevice::Install(nullptr);
  }

  template <class I>
  void Run(const com::ComPtr<I>& node, std::span<const MemberRow> rows) {
    // The member table comes from the node's static interface type, so rows are looked up in the
    // interface that the pointer was declared with.
    RunMemberRows(*node.Get(), I::kInfo, rows);
  }

  std::shared_ptr<RecordingBeeper> beeper = std::make_shared<RecordingBeeper>();
  TMiscSetup setup{beeper};
  // Declared after setup, so it is destroyed first, while the object it was given still exists.
  // Keep beeper, setup and setupSeam in this order.
  ScopedInstall setupSeam{InstallMiscSetup, &setup};
  FakeECal ecal;
  FakeSystemClock clock;
  RecordingWindow window;
  StoringService service;
  RegisteredLibraryCopy registered{kOrbelLibInfo, ORBEL_TYPE_LIBRARY};
  com::ComPtr<ISCPI> root;
  com::ComPtr<ISCPI_SYSTem> system;
  std::unique_ptr<orbel::test::LineClient> c;
};

namespace {

const std::u16string kParameterError = u"Parameter error";
const std::u16string kOutOfRange = u"Data out of range";

TEST_F(SystemTree, ClockThroughTheInstalledClock) {
  // NaN compares false with everything, so a range check written as "too small or too large" would
  // let it through. The DATE row below pins its refusal.
  const double nan = std::nan("");
  const auto unchanged = [this](const com::Variant&) {
    EXPECT_EQ(clock.now.year, 2024);
    EXPECT_EQ(clock.now.month, 6);
    EXPECT_EQ(clock.now.day, 30);
  };
  // Two kinds of refusal are told apart. Three numbers that form no date or time give 222: 30
  // February is refused even in the leap year 2024, and 1e40 does not fit an integer, so it must
  // be caught before the conversion. A wrong shape, such as two or four elements or a plain
  // number, gives 220.
  const MemberRow rows[] = {
      ReadsAs("DATE", IsTriple(2024, 6, 30)),
      ReadsAs("TIME", IsTriple(23, 59, 58)),
      Refuses(Call::Put, "DATE", {Doubles({2024, 13, 1})}, 222, kOutOfRange, unchanged),
      Refuses(Call::Put, "DATE", {Doubles({2024, 2, 30})}, 222, kOutOfRange, unchanged),
      Refuses(Call::Put, "DATE", {Doubles({nan, 1, 1})}, 222, kOutOfRange, unchanged),
      Refuses(Call::Put, "DATE", {Doubles({1e40, 1, 1})}, 222, kOutOfRange, unchanged),
      Refuses(Call::Put, "TIME", {Doubles({24, 0, 0})}, 222, kOutOfRange, unchanged),
      Refuses(Call::Put, "TIME", {Doubles({1, 2})}, 220, kParameterError, unchanged),
      Refuses(Call::Put, "TIME", {Doubles({1, 2, 3, 4})}, 220, kParameterError, unchanged),
      Refuses(Call::Put, "DATE", {R8(2024)}, 220, kParameterError, unchanged),
  };
  Run(system, rows);
  // The refusals above must come from the member's own checks: the clock was not even asked.
  EXPECT_EQ(clock.setCalls, 0);
  // Read and written back unchanged; the fractions are cut off, not rounded.
  com::Variant date;
  ASSERT_EQ(system->get_DATE(&date), com::S_OK);
  EXPECT_EQ(system->put_DATE(date), com::S_OK);
  EXPECT_EQ(c->Query("SYST:DATE?"), "2024,6,30");
  // Cut off, this is 2024, 2, 29, a valid leap day. Rounding would make it 2025, 3, 29, so the
  // query below tells the two apart.
  EXPECT_EQ(system->put_DATE(Doubles({2024.9, 2.7, 29.2})), com::S_OK);
  EXPECT_EQ(system->put_TIME(Doubles({7.9, 5.9, 0.5})), com::S_OK);
  EXPECT_EQ(c->Query("SYST:DATE?;TIME?"), "2024,2,29;7,5,0");
  // The system's refusal is reported.
  clock.refuse = true;
  // 1 January 2025 is a valid date, so this refusal can come only from the clock, and it has its
  // own number, 200 instead of 222.
  const MemberRow refused[] = {
      Refuses(Call::Put, "DATE", {Doubles({2025, 1, 1})}, 200, u"The system refused to set the clock"),
  };
  Run(system, refused);
  // The date is still the one set before, and the failure reported to the COM caller left no entry
  // in the SCPI error queue.
  EXPECT_EQ(c->Query("SYST:DATE?;:SYST:ERR?"), "2024,2,29;0,\"No error\"");
}

TEST_F(SystemTree, WindowBeepersCorrectionAndTemperatures) {
  // Before the module is connected there is no ready engine: the temperature is refused, not
  // read as 0.0.
  auto temperature = Child<ISCPI_SYSTem_TEMPerature>([&](auto** r) { return system->get_TEMPerature(r); });
  {
    context.engine = nullptr;
    InstallScannerModule(nullptr);
    const MemberRow none[] = {Refuses(Call::Get, "SENSor", {}, 240, u"Analyzer not ready")};
    Run(temperature, none);
    InstallScannerModule(module.get());
  }
  const MemberRow windowRows[] = {Runs("LOCal"), Runs("REMote"), Runs("RWLock"), Runs("HIDE"), Runs("SHOW"),
                                  Runs("TERMinate")};
  // The record is cleared before each call, so only the last row's word is left at the end. These
  // rows show that the members succeed; the direct calls below show which window call LOCal,
  // REMote and RWLock make.
  RunMemberRows(*system.Get(), ISCPI_SYSTem::kInfo, windowRows, [this] { window.calls.clear(); });
  EXPECT_EQ(window.calls, "terminate ");
  window.calls.clear();
  EXPECT_EQ(system->LOCal(), com::S_OK);
  EXPECT_EQ(system->REMote(), com::S_OK);
  EXPECT_EQ(system->RWLock(), com::S_OK);
  EXPECT_EQ(window.calls, "local remote lockout ");

  // The beepers: the switch reads back over SCPI; IMMediate plays while off.
  auto beep = Child<ISCPI_SYSTem_BEEPer>([&](auto** r) { return system->get_BEEPer(r); });
  auto warning = Child<ISCPI_SYSTem_BEEPer_WARNing>([&](auto** r) { return beep->get_WARNing(r); });
  auto complete = Child<ISCPI_SYSTem_BEEPer_COMPlete>([&](auto** r) { return beep->get_COMPlete(r); });
  // Both 1 and -1, the COM value for true, turn the switch on, and it reads back as 1. The lower
  // case "state" shows that names are found regardless of case. The last row leaves the beeper
  // off, which the query and the IMMediate call below depend on.
  const MemberRow beeperRows[] = {Writes("STATe", Flag(0)), Reads("STATe", Flag(0)), Writes("state", Flag(-1)),
                                  Reads("STATe", Flag(1)), Writes("STATe", Flag(0))};
  Run(warning, beeperRows);
  Run(complete, beeperRows);
  EXPECT_EQ(c->Query("SYST:BEEP:WARN:STAT?;:SYST:BEEP:COMP:STAT?"), "0;0");
  EXPECT_EQ(warning->IMMediate(), com::S_OK);
  setup.WaitForTones();
  // An assertion that stops the test, because the next line takes the first element.
  ASSERT_FALSE(beeper->Tones().empty());
  EXPECT_EQ(beeper->Tones()[0], RecordingBeeper::Tone(kWarningBeepHz, kWarningBeepMs));

  // The system correction of all channels, read on the active one.
  auto correction = Child<ISCPI_SYSTem_CORRection>([&](auto** r) { return system->get_CORRection(r); });
  const MemberRow correctionRows[] = {
      Writes("STATe", Flag(1),
             [](auto&) {
               // Channels are counted from 0 here, and the index is added to the message so that a
               // failure names its channel.
               for (int i = 0; i < kMaxChannelCount; ++i) EXPECT_TRUE(GetRawScanRange(i).Raw().SystemCorrection) << i;
             }),
      Reads("STATe", Flag(1)),
      Writes("STATe", Flag(0)),
  };
  Run(correction, correctionRows);
  EXPECT_EQ(c->Query("SYST:CORR?"), "0");

  Connect();
  scanner->RequestMeasuredValues();
  // 41.5 has an exact binary form, so comparing with == is reliable here and in the rows below.
  ASSERT_TRUE(RunUntil([&] { return scanner->Status().Temperature() == 41.5; }));
  // The sensor number counts from 1 and may be left out, which means 1. Sensor 2 is the first
  // element of Temperatures(). Numbers outside the range, 0 and 3, read as 0.0 and are not
  // refused, unlike a read without a ready engine.
  const MemberRow temperatureRows[] = {
      Reads("SENSor", R8(41.5)),
      Reads("SENSor", R8(41.5), {I4(1)}),
      Reads("SENSor", R8(scanner->Status().Temperatures()[0]), {I4(2)}),
      Reads("SENSor", R8(0.0), {I4(0)}),
      Reads("SENSor", R8(0.0), {I4(3)}),
  };
  Run(temperature, temperatureRows);
  EXPECT_EQ(c->Query("SYST:TEMP:SENS1?"), "+4.1500000000E+01");
}

TEST_F(SystemTree, CalibrationModuleOnTheRecordingFrontEnd) {
  auto communicate = Child<ISCPI_SYSTem_COMMunicate>([&](auto** r) { return system->get_COMMunicate(r); });
  auto module = Child<ISCPI_SYSTem_COMMunicate_ECAL>([&](auto** r) { return communicate->get_ECAL(r); });
  auto moduleTemperature = Child<ISCPI_SYSTem_COMMunicate_ECAL_TEMPerature>([&](auto** r) { return module->get_TEMPerature(r); });
  const std::u16string kPort = u"Invalid port index";
  // Names are taken in any case and in long or short form, and read back short: "short" gives
  // SHOR. The smallest 32-bit integer is among the bad ports because subtracting 1 from it to get
  // an index would overflow, so the range must be checked first.
  const MemberRow rows[] = {
      Writes("IMPedance", Str("short"), {}),
      Reads("IMPedance", Str("SHOR"), {I4(1)}),
      Writes("IMPedance", Str("Open")),
      Reads("IMPedance", Str("OPEN")),
      Refuses(Call::Put, "IMPedance", {I4(1), Str("SHORTX")}, 220, kParameterError),
      Refuses(Call::Put, "IMPedance", {I4(1), Str("")}, 220, kParameterError),
      Refuses(Call::Get, "IMPedance", {I4(std::numeric_limits<std::int32_t>::min())}, 221, kPort),
      Refuses(Call::Get, "IMPedance", {I4(0)}, 221, kPort),
      Refuses(Call::Get, "IMPedance", {I4(5)}, 221, kPort),
      Runs("THRU", {I4(2), I4(1)}),
      Refuses(Call::Method, "THRU", {I4(1), I4(std::numeric_limits<std::int32_t>::min())}, 221, kPort),
      Runs("CHECk"),
  };
  // Put rows with the port first.
  std::vector<MemberRow> table(std::begin(rows), std::end(rows));
  // These positions refer to the rows above: 0 writes "short" to port 1, 2 writes "Open" to port
  // 2, and 3 reads port 2 back. A row inserted among them shifts the numbers.
  table[0].args = {I4(1), Str("short")};
  table[2].args = {I4(2), Str("Open")};
  table[3].args = {I4(2)};
  Run(module, table);
  // Ports 2 and 1 arrive as indexes 1 and 0. Each entry appears twice because the row runner makes
  // the call twice for a row, and the refused THRU left no entry.
  EXPECT_EQ(ecal.calls, (std::vector<std::string>{"Thru 1,0", "Thru 1,0", "Check", "Check"}));
  // Port 1 still has its short after port 2 was set to open, so the state is kept per port.
  EXPECT_EQ(c->Query("SYST:COMM:ECAL:IMP? 1;IMP? 2"), "SHOR;OPEN");
  ecal.temperature = 31.25;
  const MemberRow readable[] = {Reads("SENSor", R8(31.25))};
  Run(moduleTemperature, readable);
  ecal.temperatureReadable = false;
  // A module that is there but cannot be read gives the general 200; a missing front end, below,
  // gives 241.
  const MemberRow unreadable[] = {Refuses(Call::Get, "SENSor", {}, 200, u"Execution error")};
  Run(moduleTemperature, unreadable);

  // Without a front end every member refuses alike.
  context.ecal = nullptr;
  const std::u16string kNoModule = u"VoviZor Module not ready";
  // The arguments are all valid, so only the missing front end can cause the refusal. The node was
  // fetched before the pointer was cleared, which shows that the members look at the context when
  // called.
  const MemberRow none[] = {
      Refuses(Call::Get, "IMPedance", {I4(1)}, 241, kNoModule),
      Refuses(Call::Put, "IMPedance", {I4(1), Str("OPEN")}, 241, kNoModule),
      Refuses(Call::Method, "THRU", {I4(1), I4(2)}, 241, kNoModule),
      Refuses(Call::Method, "CHECk", {}, 241, kNoModule),
  };
  Run(module, none);
  const MemberRow noTemperature[] = {Refuses(Call::Get, "SENSor", {}, 241, kNoModule)};
  Run(moduleTemperature, noTemperature);
}

TEST_F(SystemTree, CommonCommandsAndPrinting) {
  auto common = Child<ISCPI_IEEE4882>([&](auto** r) { return root->get_IEEE4882(r); });
  com::Bstr idn;
  ASSERT_EQ(common->get_IDN(&idn), com::S_OK);
  EXPECT_EQ(c->Query("*IDN?"), BstrToUtf8(idn));
  // Without a ready engine TRG raises nothing; WAI and OPC return at once.
  const MemberRow quiet[] = {Runs("TRG"), Runs("WAI"), Reads("OPC", I4(1)), Writes("OPC", I4(0))};
  Run(common, quiet);
  Connect();
  // The appended *OPC? gives the line an answer, so the source is known to be set before TRG is
  // called.
  ASSERT_EQ(c->Query("TRIG:SOUR INT;*OPC?"), "1");
  EXPECT_EQ(common->TRG(), com::S_OK);
  ASSERT_EQ(c->Query("TRIG:SOUR BUS;*OPC?"), "1");
  EXPECT_EQ(common->TRG(), com::S_OK);  // not waiting for a trigger: nothing, no 211
  EXPECT_EQ(c->Query("SYST:ERR?"), "0,\"No error\"");
  // RST: every channel in use on hold.
  SetChannelContinuous(InstalledChannelViews(), 0, true);
  EXPECT_EQ(common->RST(), com::S_OK);
  EXPECT_EQ(c->Query("INIT1:CONT?;:INIT2:CONT?"), "0;0");
  // CLS clears the event registers of the status system.
  remote->GlobalRegisters().Operation().SetEvent(0x10);
  // Reading an event register also clears it. The bit is therefore set again before CLS; otherwise
  // the last query would read 0 whatever CLS did.
  EXPECT_EQ(c->Query("STAT:OPER:EVEN?"), "16");
  remote->GlobalRegisters().Operation().SetEvent(0x10);
  EXPECT_EQ(common->CLS(), com::S_OK);
  EXPECT_EQ(c->Query("STAT:OPER:EVEN?"), "0");

  auto hcopy = Child<ISCPI_HCOPy>([&](auto** r) { return root->get_HCOPy(r); });
  auto date = Child<ISCPI_HCOPy_DATE>([&](auto** r) { return hcopy->get_DATE(r); });
  const MemberRow printing[] = {Runs("ABORt")};
  Run(hcopy, printing);
  const MemberRow stamp[] = {Writes("STAMp", Flag(1)), Reads("STAMp", Flag(1))};
  Run(date, stamp);
  EXPECT_EQ(c->Query("HCOP:DATE:STAM?"), "1");
  // The stand-in window refuses the screen.
  context.window = nullptr;
  const MemberRow noWindow[] = {Refuses(Call::Method, "IMMediate", {}, 200, u"No main window")};
  Run(hcopy, noWindow);
}

TEST_F(SystemTree, ServiceFactsAndSettings) {
  ISCPI_SERVice* raw = nullptr;
  ASSERT_EQ(root->get_SERVice(&raw), com::S_OK);
  const auto serv = com::ComPtr<ISCPI_SERVice>::Adopt(raw);
  auto port = Child<ISCPI_SERVice_PORT>([&](auto** r) { return serv->get_PORT(r); });
  const MemberRow portRows[] = {Reads("COUNt", I4(2))};
  Run(port, portRows);
  // Index 1 is the second channel, which the ACTive rows below read as 2.
  ActivateChannel(InstalledChannelViews(), 1);
  // The CHANnel node's own number is not used; the TRACe node's channel must be in use.
  for (const std::int32_t ch : {5, 0, 17}) {
    SCOPED_TRACE(ch);
    // Fetching a node succeeds with any of these numbers, even 17 with 16 channels. A bad channel
    // is noticed only when the trace's ACTive is read, while COUNt answers regardless.
    auto channel = Child<ISCPI_SERVice_CHANnel>([&](auto** r) { return serv->get_CHANnel(ch, r); });
    const MemberRow channelRows[] = {Reads("ACTive", I4(2)), Reads("COUNt", I4(16))};
    Run(channel, channelRows);
    auto trace = Child<ISCPI_SERVice_CHANnel_TRACe>([&](auto** r) { return channel->get_TRACe(9, r); });
    const MemberRow traceRows[] = {Refuses(Call::Get, "ACTive", {}, 201, u"Channel index out of range"),
                                   Reads("COUNt", I4(16))};
    Run(trace, traceRows);
  }
  {
    auto channel = Child<ISCPI_SERVice_CHANnel>([&](auto** r) { return serv->get_CHANnel(2, r); });
    auto trace = Child<ISCPI_SERVice_CHANnel_TRACe>([&](auto** r) { return channel->get_TRACe(9, r); });
    // Three traces with the second selected: ACTive must then give 2, not the 9 that the node was
    // fetched with.
    ASSERT_EQ(c->Query("CALC2:PAR:COUN 3;:CALC2:PAR2:SEL;*OPC?"), "1");
    const MemberRow traceRows[] = {Reads("ACTive", I4(2))};
    Run(trace, traceRows);
  }
  EXPECT_EQ(c->Query("SERV:CHAN:ACT?"), "2");
  auto sweep = Child<ISCPI_SERVice_SWEep>([&](auto** r) { return serv->get_SWEep(r); });
  auto frequency = Child<ISCPI_SERVice_SWEep_FREQuency>([&](auto** r) { return sweep->get_FREQuency(r); });
  const MemberRow pointRows[] = {Reads("POINts", I4(CurrentModelLimits().maxPoints))};
  Run(sweep, pointRows);
  const MemberRow frequencyRows[] = {Reads("MAXimum", R8(CurrentModelLimits().maxFrequency)),
                                     Reads("MINimum", R8(CurrentModelLimits().minFrequency))};
  Run(frequency, frequencyRows);

  auto rfctl = Child<ISCPI_SERVice_RFCTL>([&](auto** r) { return serv->get_RFCTL(0, r); });
  auto power = Child<ISCPI_SERVice_RFCTL_POWer>([&](auto** r) { return rfctl->get_POWer(r); });
  const MemberRow powerRows[] = {Writes("STATe", Flag(1)), Reads("STATe", Flag(1)), Writes("ATTen", I4(17)),
                                 Reads("ATTen", I4(17)),   Writes("DAC2", I4(300)), Reads("DAC2", I4(300)),
                                 Writes("DACRamp", Flag(1)), Reads("DACRamp", Flag(1))};
  Run(power, powerRows);
  EXPECT_EQ(c->Query("SERV:RFCTL:POW:STAT?;ATT?;DAC2?;DACR?"), "1;17;300;1");
  auto fltdac = Child<ISCPI_SERVice_RFCTL_FLTDAC>([&](auto** r) { return rfctl->get_FLTDAC(r); });
  const std::u16string kExecution = u"Execution error";
  // The filter DAC can be read but not written. The refusal pairs number 220 with the text
  // "Execution error", where other members use 220 with "Parameter error", so number and text have
  // to be checked together.
  const MemberRow fltRows[] = {Reads("STATe", Flag(0)), Reads("Value", I4(0)),
                               Refuses(Call::Put, "STATe", {Flag(1)}, 220, kExecution),
                               Refuses(Call::Put, "Value", {I4(3)}, 220, kExecution)};
  Run(fltdac, fltRows);
  const MemberRow slope[] = {Refuses(Call::Put, "SLOPe", {Str("")}, 200, u"Execution Error"),
                             Refuses(Call::Put, "SLOPe", {Str("/etc/passwd")}, 200, u"Execution Error")};
  Run(rfctl, slope);
  auto loctl = Child<ISCPI_SERVice_LOCTL>([&](auto** r) { return serv->get_LOCTL(r); });
  const MemberRow loRows[] = {Refuses(Call::Put, "SLOPe", {Str("x")}, 200, u"Execution Error"),
                              Refuses(Call::Put, "PWRCal", {Str("x")}, 200, u"Execution Error")};
  Run(loctl, loRows);
  auto dac = Child<ISCPI_SERVice_LOCTL_DAC>([&](auto** r) { return loctl->get_DAC(r); });
  // The values are put straight into the service because the tree refuses to write Value; the
  // reads then show that the getters take them from there.
  service.a.LoDacControl = true;
  service.a.LoDacValue = 1234;
  const MemberRow dacRows[] = {Reads("STATe", Flag(1)), Reads("Value", I4(1234)),
                               Refuses(Call::Put, "Value", {I4(3)}, 220, kExecution)};
  Run(dac, dacRows);

  auto synth = Child<ISCPI_SERVice_SYNThesizer>([&](auto** r) { return serv->get_SYNThesizer(r); });
  auto delay = Child<ISCPI_SERVice_SYNThesizer_DELay>([&](auto** r) { return synth->get_Delay(r); });
  // Writing NaN or infinity reports success but changes nothing: the value read afterwards is
  // still 2.5e-6.
  const MemberRow delayRows[] = {Writes("Value", R8(2.5e-6)), Writes("Value", R8(std::nan(""))),
                                 Writes("Value", R8(std::numeric_limits<double>::infinity())),
                                 Reads("Value", R8(2.5e-6)), Writes("STATe", Flag(1)), Reads("STATe", Flag(1))};
  Run(delay, delayRows);
  EXPECT_EQ(c->Query("SERV:SYNT:DEL:STAT?"), "1");

  auto receiver = Child<ISCPI_SERVice_RECeiver>([&](auto** r) { return serv->get_RECeiver(1, r); });
  auto rcvCorrection = Child<ISCPI_SERVice_RECeiver_CORRection>([&](auto** r) { return receiver->get_CORRection(r); });
  // Switching the correction off is accepted without effect, so it still reads as on.
  const MemberRow correctionRows[] = {Writes("STATe", Flag(0)), Reads("STATe", Flag(1))};
  Run(rcvCorrection, correctionRows);
  auto linearization = Child<ISCPI_SERVice_RECeiver_LINearization>([&](auto** r) { return receiver->get_LINearization(r); });
  // The kind of argument is checked first: a string is a parameter error, while a proper array
  // gets as far as the execution error.
  const MemberRow linearRows[] = {Reads("STATe", Flag(0)),
                                  Refuses(Call::Put, "STATe", {Flag(1)}, 220, kExecution),
                                  Refuses(Call::Put, "DATA", {Doubles({1, 2})}, 220, kExecution),
                                  Refuses(Call::Put, "DATA", {Str("x")}, 220, kParameterError)};
  Run(linearization, linearRows);
  // None of the refusals in this test reached the SCPI error queue.
  EXPECT_EQ(c->Query("SYST:ERR?"), "0,\"No error\"");
}

}  // namespace
}  // namespace system_objects_test
}  // namespace orbel::automation::test
