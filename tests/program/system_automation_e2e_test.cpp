// The SYSTem, MMEMory, HCOPy, IEEE 488.2 and SERVice branches of the built program's
// automation server, one program start on the emulated module: a client presets, sets the
// remote state, stores a Touchstone file (read by scikit-rf), a channel register, loads the
// file into a trace memory, switches the print date stamp, uses the common commands and the
// service settings, each change read back over the raw socket; TERMinate ends the program,
// which exits 0 after its reply.
#include <poll.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <optional>
#include <string>
#include <vector>

#include "automation/com_text.h"
#include "automation/type_library.h"
#include "program_host.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/remote_clients/automation_client.h"
#include "support/remote_clients/reply_values.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace system_automation_e2e_test {

using com::Variant;

class SystemAutomationProgram : public ProgramClientTest {
protected:
  // The program's registry and its classes' registration of this suite's own.
  static void SetUpTestSuite() {
    static TempDir config{"orbel-system-automation-e2e"};
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    auto run = platform::ChildProcess::spawn(ORBEL_PROGRAM, {ORBEL_PROGRAM, "/regserver"}, false);
    ASSERT_TRUE(run.has_value());
    ASSERT_EQ(run->wait().value_or(-1), 0);
  }

  com::BridgeHandle Node(com::BridgeHandle parent, const std::u16string& name, std::vector<Variant> args = {}) {
    const RemoteResult r = client->Get(parent, name, std::move(args));
    EXPECT_EQ(r.hr, com::S_OK) << automation::BstrToUtf8(com::Bstr(name));
    return AutomationClient::ObjectOf(r);
  }
  void Put(com::BridgeHandle object, const std::u16string& name, std::vector<Variant> args) {
    EXPECT_EQ(client->Invoke(object, name, com::kDispatchPropertyPut, std::move(args)).hr, com::S_OK)
        << automation::BstrToUtf8(com::Bstr(name));
  }
  void Call(com::BridgeHandle object, const std::u16string& name) {
    EXPECT_EQ(client->Method(object, name).hr, com::S_OK) << automation::BstrToUtf8(com::Bstr(name));
  }
  static Variant Text(std::u16string t) { return Variant::Text(com::Bstr(std::move(t))); }

  std::optional<AutomationClient> client;
};

// Complex pairs of two lists agree within tol.
void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, double tol, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol * (1 + std::abs(want[i]))) << what << " " << i;
}

TEST_F(SystemAutomationProgram, AClientsSystemFileAndServiceCallsReadBackOverTheRawSocket) {
  com::HRESULT hr = com::S_OK;
  std::string why;
  for (int i = 0; i < 500 && !client; ++i) {
    client = AutomationClient::ConnectClass(automation::IOrbel::kClsid, hr, why);
    if (!client) ::poll(nullptr, 0, 20);
  }
  ASSERT_TRUE(client.has_value()) << why;
  const com::BridgeHandle app = client->Create(automation::IOrbel::kClsid);
  ASSERT_NE(app, 0u);
  const com::BridgeHandle scpi = Node(app, u"SCPI");
  const com::BridgeHandle system = Node(scpi, u"SYSTem");

  // The preset and the remote state.
  const std::string presetStart = Ask("SYST:PRES;:SENS:FREQ:STAR?");
  ASSERT_EQ(Ask("SENS:FREQ:STAR 2E9;*OPC?"), "1");
  Call(system, u"PRESet");
  EXPECT_EQ(Ask("SENS:FREQ:STAR?"), presetStart);
  Call(system, u"REMote");

  // A two-port Touchstone file of the swept channel: its S11 is trace 1's.
  Sweep();
  const com::BridgeHandle mmem = Node(scpi, u"MMEMory");
  const com::BridgeHandle storeSnp = Node(Node(mmem, u"STORe"), u"SNP");
  Put(Node(storeSnp, u"TYPE"), u"S2P", {Variant()});
  Put(storeSnp, u"FORMat", {Text(u"RI")});
  EXPECT_EQ(Ask("MMEM:STOR:SNP:TYPE?;FORM?"), "S2P;RI");
  Put(storeSnp, u"DATA", {Text(u"e2e")});
  const std::filesystem::path file = DataFolder("FixtureSim") / "e2e.s2p";
  ASSERT_TRUE(std::filesystem::is_regular_file(file));
  const std::vector<double> measured = Reals("CALC:TRAC1:DATA:SDAT?");
  ASSERT_FALSE(measured.empty());
  if (HaveScikitRf()) {
    const auto read = RunPythonNumbers("n = rf.Network(r'" + file.string() +
                                       "')\nprint(' '.join('%.17g %.17g' % (v.real, v.imag) for v in n.s[:, 0, 0]))\n");
    ASSERT_TRUE(read.has_value());
    ExpectNear(*read, measured, 1e-6, "S11 as scikit-rf reads it");
  } else if (InCi()) {
    ADD_FAILURE() << OracleMissingInCi("python3-scikit-rf is not installed");
  }

  // Channel register B, then the file into trace 1's memory.
  Put(Node(Node(mmem, u"STORe"), u"CHANnel"), u"STATe", {Text(u"B")});
  const std::string stored = Ask("SENS:FREQ:STAR?");
  ASSERT_EQ(Ask("SENS:FREQ:STAR 2E9;*OPC?"), "1");
  EXPECT_EQ(Ask("MMEM:LOAD:CHAN B;:SENS:FREQ:STAR?"), stored);
  Put(Node(Node(Node(mmem, u"LOAD"), u"SNP"), u"TRACe", {Variant::I4(1)}), u"MEMory", {Text(u"e2e.s2p")});
  ExpectNear(Reals("CALC:TRAC1:DATA:SMEM?"), measured, 1e-6, "trace 1's memory");

  // The print date stamp.
  const com::BridgeHandle date = Node(Node(scpi, u"HCOPy"), u"DATE");
  Put(date, u"STAMp", {Variant::Bool(com::kVariantTrue)});
  EXPECT_EQ(Ask("HCOP:DATE:STAM?"), "1");
  Put(date, u"STAMp", {Variant::Bool(0)});
  EXPECT_EQ(Ask("HCOP:DATE:STAM?"), "0");

  // The common commands.
  const com::BridgeHandle common = Node(scpi, u"IEEE4882");
  const RemoteResult idn = client->Get(common, u"IDN");
  ASSERT_EQ(idn.hr, com::S_OK);
  EXPECT_EQ(Ask("*IDN?"), automation::BstrToUtf8(idn.value.TextValue()));
  // RST as *RST: the preset, then the channels in use on hold. Three channels run before it.
  const auto threeRunning = [this] {
    ASSERT_EQ(Ask("DISP:SPL 4;:INIT1:CONT ON;:INIT2:CONT ON;:INIT3:CONT ON;*OPC?"), "1");
    ASSERT_EQ(Ask("INIT1:CONT?;:INIT2:CONT?;:INIT3:CONT?"), "1;1;1");
  };
  threeRunning();
  Call(common, u"RST");
  EXPECT_EQ(Ask("DISP:SPL?;:INIT1:CONT?"), "1;0");
  const std::string afterMember = Ask("DISP:SPL 4;:INIT1:CONT?;:INIT2:CONT?;:INIT3:CONT?");
  threeRunning();
  EXPECT_EQ(Ask("*RST;:DISP:SPL 4;:INIT1:CONT?;:INIT2:CONT?;:INIT3:CONT?"), afterMember);
  EXPECT_EQ(Ask("SYST:ERR?"), "0,\"No error\"");
  ASSERT_EQ(Ask("TRIG:SOUR INT;*OPC?"), "1");
  const std::string state = Ask("TRIG:STAT?");
  Call(common, u"TRG");
  EXPECT_EQ(Ask("TRIG:STAT?"), state) << "the trigger started nothing";
  // An operation event from a sweep, read without clearing it, then cleared by CLS.
  ASSERT_EQ(Ask("STAT:OPER:PTR 32767;NTR 32767;*OPC?"), "1");
  Sweep();
  const com::BridgeHandle operation = Node(Node(scpi, u"STATus"), u"OPERation");
  const RemoteResult events = client->Get(operation, u"EVENt");
  ASSERT_EQ(events.hr, com::S_OK);
  EXPECT_NE(events.value.IntValue(), 0) << "the sweep set an operation event";
  Call(common, u"CLS");
  EXPECT_EQ(Ask("STAT:OPER:EVEN?"), "0");

  // The service settings on the program's service object agree with its SCPI queries.
  const com::BridgeHandle service = Node(scpi, u"SERVice");
  const com::BridgeHandle power = Node(Node(service, u"RFCTL", {Variant::I4(1)}), u"POWer");
  Put(power, u"ATTen", {Variant::I4(17)});
  EXPECT_EQ(Ask("SERV:RFCTL:POW:ATT?"), "17");
  EXPECT_EQ(client->Get(power, u"ATTen").value.IntValue(), 17);
  const com::BridgeHandle delay = Node(Node(service, u"SYNThesizer"), u"Delay");
  Put(delay, u"Value", {Variant::R8(2.5e-6)});
  const std::vector<double> shown = Reals("SERV:SYNT:DEL:VAL?");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_DOUBLE_EQ(shown[0], 2.5e-6);
  EXPECT_DOUBLE_EQ(client->Get(delay, u"Value").value.R8Value(), 2.5e-6);
  EXPECT_EQ(Ask("SYST:ERR?"), "0,\"No error\"");

  // TERMinate answers first; then the program ends on its own.
  Call(system, u"TERMinate");
  Running& r = Program();
  ASSERT_TRUE(r.child.has_value());
  EXPECT_EQ(r.child->wait().value_or(-1), 0);
  r.child.reset();
}

}  // namespace system_automation_e2e_test
}  // namespace orbel::test
