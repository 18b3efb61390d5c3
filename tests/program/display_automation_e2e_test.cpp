// The DISPlay branch of the built program's automation server, driven by our client out of
// process while the program runs offscreen on the emulated module: every change the client
// makes reads back over the raw socket with the SCPI DISPlay queries, and the SCPI error queue
// stays empty. The program is registered by its own /regserver run first, so that it answers
// calls by name; the client then connects to the class entry of the running program.
#include <poll.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "automation/type_library.h"
#include "platform/com/safe_array.h"
#include "program_host.h"
#include "support/remote_clients/automation_client.h"
#include "support/remote_clients/reply_values.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace display_automation_e2e_test {

using com::Variant;

Variant Doubles(std::vector<double> values) {
  return Variant::Array(std::make_shared<const com::SafeArray>(com::SafeArray::OfDoubles(values)));
}
Variant Text(const std::u16string& text) { return Variant::Text(com::Bstr(text)); }

class DisplayAutomationProgram : public ProgramHost {
protected:
  static void SetUpTestSuite() {
    config() = std::make_unique<TempDir>("orbel-display-automation");
    configEnv() = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", config()->path().string());
  }
  static void TearDownTestSuite() {
    ProgramHost::TearDownTestSuite();
    configEnv().reset();
    config().reset();
  }
  static std::unique_ptr<TempDir>& config() {
    static std::unique_ptr<TempDir> folder;
    return folder;
  }
  static std::unique_ptr<ScopedEnv>& configEnv() {
    static std::unique_ptr<ScopedEnv> env;
    return env;
  }

  // The object a getter hands out (0 on failure, which the next call then reports).
  com::BridgeHandle Node(com::BridgeHandle parent, const std::u16string& name, std::vector<Variant> args = {}) {
    const RemoteResult r = client->Get(parent, name, std::move(args));
    EXPECT_EQ(r.hr, com::S_OK) << std::string(name.begin(), name.end());
    return AutomationClient::ObjectOf(r);
  }
  void Put(com::BridgeHandle object, const std::u16string& name, std::vector<Variant> args) {
    EXPECT_EQ(client->Invoke(object, name, com::kDispatchPropertyPut, std::move(args)).hr, com::S_OK)
        << std::string(name.begin(), name.end());
  }

  std::optional<AutomationClient> client;
};

TEST_F(DisplayAutomationProgram, AClientsDisplayChangesReadBackOverTheRawSocket) {
  {
    auto registration = platform::ChildProcess::spawn(ORBEL_PROGRAM, {ORBEL_PROGRAM, "/regserver"}, false);
    ASSERT_TRUE(registration.has_value());
    ASSERT_EQ(registration->wait().value_or(-1), 0);
  }
  auto c = Client();
  ASSERT_TRUE(c->Connected());
  // The running program publishes its class entries once its session is made.
  com::HRESULT hr = com::S_OK;
  std::string why;
  for (int i = 0; i < 500 && !client; ++i) {
    client = AutomationClient::ConnectClass(automation::IOrbel::kClsid, hr, why);
    if (!client) ::poll(nullptr, 0, 20);
  }
  ASSERT_TRUE(client.has_value()) << why;
  const com::BridgeHandle app = client->Create(automation::IOrbel::kClsid);
  ASSERT_NE(app, 0u);
  const com::BridgeHandle display = Node(Node(app, u"SCPI"), u"DISPlay");
  Put(display, u"SPLit", {Variant::I4(4)});
  EXPECT_EQ(c->Query("DISP:SPL?"), "4");
  ASSERT_EQ(c->Query("CALC2:TRAC1:MATH:MEM;:SYST:ERR?"), "0,\"No error\"");  // a memory to show
  const com::BridgeHandle window = Node(display, u"WINDow", {Variant::I4(2)});
  EXPECT_EQ(client->Method(window, u"ACTivate").hr, com::S_OK);
  Put(window, u"MAXimize", {Variant::Bool(com::kVariantTrue)});
  EXPECT_EQ(c->Query("SERV:CHAN:ACT?;:DISP:WIND2:MAX?"), "2;1");
  Put(Node(window, u"TITLe"), u"DATA", {Text(u"Gain \"S21\"")});
  EXPECT_EQ(c->Query("DISP:WIND2:TITL:DATA?"), "\"Gain \"\"S21\"\"\"");
  Put(Node(Node(window, u"Y"), u"SCALe"), u"DIVisions", {Variant::I4(7)});
  EXPECT_EQ(c->Query("DISP:WIND2:Y:DIV?"), "6");
  const com::BridgeHandle trace = Node(window, u"TRACe", {Variant::I4(1)});
  Put(Node(Node(trace, u"Y"), u"SCALe"), u"PDIVision", {Variant::R8(2.5)});
  EXPECT_EQ(SplitReals(c->Query("DISP:WIND2:TRAC1:Y:PDIV?").value_or("")), std::vector<double>{2.5});
  Put(Node(trace, u"MEMory"), u"STATe", {Variant::Bool(com::kVariantTrue)});
  EXPECT_EQ(c->Query("DISP:WIND2:TRAC1:STAT?;MEM?"), "1;1");
  Put(Node(display, u"COLor"), u"BACK", {Doubles({10, 20.9, 30})});
  EXPECT_EQ(c->Query("DISP:COL:BACK?"), "10,20,30");
  Put(Node(display, u"FONT"), u"SIZE", {Text(u"CHAN"), Variant::I4(14)});
  EXPECT_EQ(c->Query("DISP:PART:FONT:SIZE? 'CHAN'"), "14");
  // Small enough for any screen the offscreen platform reports.
  Put(display, u"POSition", {Doubles({20, 10, 400, 300})});
  EXPECT_EQ(c->Query("DISP:POS?"), "20,10,400,300");
  EXPECT_EQ(c->Query("SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(client->Release(app), com::S_OK);
}

}  // namespace display_automation_e2e_test
}  // namespace orbel::test
