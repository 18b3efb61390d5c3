// The automation STATus, fixture simulator and SOURce members of the built program on the
// emulated module, a client activating it by ProgID beside a raw-socket SCPI client:
// - a failing limit test on channel 2 reaches QUEStionable:LIMit, and enables written through
//   automation make *STB? over the raw socket show the summary;
// - network files named through automation: refused and damaged files fail with their numbers
//   and the loaded network, switch and name stay;
// - a fixture's network file named through automation de-embeds it from the measured cascade,
//   leaving the device, as scikit-rf de-embeds the same file from the same data;
// - ACQuire on the emulated power sensor: the pending completion ends with the table installed
//   while the raw socket is answered, and its refusals change nothing.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "automation/com_text.h"
#include "automation/type_library.h"
#include "foundation/text/text_encoding.h"
#include "fixture_device.h"
#include "program_host.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/remote_clients/automation_client.h"
#include "support/remote_clients/reply_values.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace automation_status_source_e2e_test {

using com::Variant;

const std::string kNoError = "0,\"No error\"";

com::HRESULT Fails(int number) { return com::MakeHresult(0x80040000u | static_cast<std::uint32_t>(number + 512)); }

// The program registered under this suite's own registry, a client's SCPI root.
class AutomationProgram : public ProgramClientTest {
protected:
  static void Register() {
    static TempDir config{"orbel-automation-status-e2e"};
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    auto run = platform::ChildProcess::spawn(ORBEL_PROGRAM, {ORBEL_PROGRAM, "/regserver"}, false);
    ASSERT_TRUE(run.has_value());
    ASSERT_EQ(run->wait().value_or(-1), 0);
  }
  void SetUp() override {
    ProgramClientTest::SetUp();
    com::HRESULT hr = com::S_OK;
    std::string why;
    client = AutomationClient::Activate("Orbel.Application", hr, why);
    ASSERT_TRUE(client.has_value()) << why;
    root = Node(client->Create(automation::IOrbel::kClsid), u"SCPI");
  }
  com::BridgeHandle Node(com::BridgeHandle parent, const std::u16string& name, std::vector<Variant> args = {}) {
    const com::BridgeHandle h = AutomationClient::ObjectOf(client->Get(parent, name, std::move(args)));
    EXPECT_NE(h, 0u) << Utf16ToUtf8(name);
    return h;
  }
  com::HRESULT Put(com::BridgeHandle o, const std::u16string& name, Variant v) {
    return client->Invoke(o, name, com::kDispatchPropertyPut, {std::move(v)}).hr;
  }
  std::int64_t Int(com::BridgeHandle o, const std::u16string& name) {
    const RemoteResult r = client->Get(o, name);
    EXPECT_EQ(r.hr, com::S_OK) << Utf16ToUtf8(name);
    return r.value.IntValue();
  }
  static std::string Description(const RemoteResult& r) {
    return r.error ? Utf16ToUtf8(r.error->description) : std::string("<none>");
  }

  std::optional<AutomationClient> client;
  com::BridgeHandle root = 0;
};

// One program per scenario, started by its test: the test's lock folder holds its class entry,
// which the activation finds.
class StatusProgram : public AutomationProgram {
protected:
  static void SetUpTestSuite() { Register(); }
};
class FixtureFilesProgram : public AutomationProgram {
protected:
  static void SetUpTestSuite() { Register(); }
};

TEST_F(StatusProgram, AFailingLimitTestOnChannel2ReachesTheStatusByteOverTheRawSocket) {
  // The program sweeps continuously from its start: on the bus trigger, with any sweep under way
  // aborted, channel 2 measures only when the scenario triggers it.
  ASSERT_EQ(Ask("TRIG:SOUR BUS;:ABOR;*OPC?"), "1");
  ASSERT_EQ(Ask("*CLS;:STAT:PRES;:DISP:SPL 2;:CALC2:PAR:COUN 1;:CALC2:PAR1:DEF S21;:CALC2:FORM MLOG;"
                ":CALC2:LIM:DATA 1,1,0,1E12,-200,-200;:CALC2:LIM ON;:SYST:ERR?"),
            kNoError);
  const com::BridgeHandle status = Node(root, u"STATus");
  const com::BridgeHandle questionable = Node(status, u"QUEStionable");
  const com::BridgeHandle limit = Node(questionable, u"LIMit");
  const com::BridgeHandle channel2 = Node(limit, u"CHANnel", {Variant::I4(2)});
  // Before any write the filters read as the Part has them; -1 and 65535 are the same mask.
  EXPECT_EQ(Int(channel2, u"PTRansition"), -1);
  ASSERT_EQ(Put(channel2, u"ENABle", Variant::I4(65535)), com::S_OK);
  EXPECT_EQ(Int(channel2, u"ENABle"), -1);
  EXPECT_EQ(Ask("STAT:QUES:LIM:CHAN2:ENAB?"), "65535");
  ASSERT_EQ(Put(channel2, u"ENABle", Variant::I4(65536)), com::S_OK);
  EXPECT_EQ(Ask("STAT:QUES:LIM:CHAN2:ENAB?"), "0");
  // The channel getters check nothing; the register is looked up by each member.
  const RemoteResult beyond = client->Get(Node(limit, u"CHANnel", {Variant::I4(15)}), u"ENABle");
  EXPECT_EQ(beyond.hr, Fails(201));
  EXPECT_EQ(Description(beyond), "Channel index out of range");
  EXPECT_NE(AutomationClient::ObjectOf(client->Get(limit, u"CHANnel", {Variant::I4(14)})), 0u);

  // The enables through automation, the sweep of channel 2, the summary over the raw socket.
  ASSERT_EQ(Put(channel2, u"ENABle", Variant::I4(2)), com::S_OK);
  ASSERT_EQ(Put(limit, u"ENABle", Variant::I4(4)), com::S_OK);
  ASSERT_EQ(Put(questionable, u"ENABle", Variant::I4(1024)), com::S_OK);
  EXPECT_EQ(Ask("*STB?"), "0");
  Sweep();
  EXPECT_EQ(Ask("CALC2:LIM:FAIL?"), "1");
  EXPECT_EQ(Ask("STAT:QUES:LIM:CHAN2:COND?;:STAT:QUES:LIM:COND?;:STAT:QUES:COND?"), "2;4;1024");
  EXPECT_EQ(Int(limit, u"CONDition"), 4);
  EXPECT_EQ(Int(limit, u"EVENt"), 4);
  EXPECT_EQ(Int(limit, u"EVENt"), 4) << "reading EVENt through automation does not clear it";
  EXPECT_EQ(Ask("*STB?"), "8");
  ASSERT_EQ(Put(questionable, u"ENABle", Variant::I4(0)), com::S_OK);
  EXPECT_EQ(Ask("*STB?"), "0");
  EXPECT_EQ(Ask("CALC2:LIM OFF;:DISP:SPL 1;:STAT:PRES;*CLS;:SYST:ERR?"), kNoError);
}

TEST_F(FixtureFilesProgram, NetworkFilesKeepTheLoadedNetworkWhenRefused) {
  const std::string network = "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9 0 0.1 0\n3 0.2 0 0.8 0 0.8 0 0.2 0\n";
  std::filesystem::create_directories(DataFolder("FixtureSim"));
  writeFile(DataFolder("FixtureSim") / "good.s2p", network);
  writeFile(DataFolder("FixtureSim") / "three.s3p", "# GHz S RI R 50\n1 0.1 0 0.2 0 0.3 0\n0.4 0 0.5 0 0.6 0\n0.7 0 0.8 0 0.9 0\n");
  std::filesystem::create_directories(DataFolder("FixtureSim") / "folder.s2p");
  ASSERT_EQ(::mkfifo((DataFolder("FixtureSim") / "pipe.s2p").c_str(), 0600), 0);
  const com::BridgeHandle user = Node(
      Node(Node(Node(Node(Node(root, u"CALCulate", {Variant::I4(1)}), u"FSIMulator"), u"SENDed"), u"DEEMbed"), u"PORT",
           {Variant::I4(2)}),
      u"USER");
  const RemoteResult loaded = client->Invoke(user, u"FILename", com::kDispatchPropertyPut, {Variant::Text(com::Bstr(u"good.s2p"))});
  ASSERT_EQ(loaded.hr, com::S_OK) << Description(loaded);
  const std::string state = "CALC1:FSIM:SEND:DEEM:PORT2:STAT?;USER:FIL?";
  ASSERT_EQ(Ask(state), "1;\"good.s2p\"");
  const struct {
    std::u16string name;
    int number;
    std::string text;
  } cases[] = {
      {u"missing.s2p", 256, "Cannot open file"},
      {u"../x.s2p", 256, "Cannot open file"},
      {u"folder.s2p", 256, "Cannot open file"},
      {u"pipe.s2p", 256, "Cannot open file"},
      {u"/etc/passwd", 256, "File name error"},
      {u"C:x.s2p", 256, "File name error"},
      {u"three.s3p", 200, "Cannot read file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.name));
    const RemoteResult r = client->Invoke(user, u"FILename", com::kDispatchPropertyPut, {Variant::Text(com::Bstr(c.name))});
    EXPECT_EQ(r.hr, Fails(c.number));
    EXPECT_TRUE(Description(r).starts_with(c.text)) << Description(r);
    EXPECT_EQ(Ask(state), "1;\"good.s2p\"");
  }
  EXPECT_EQ(automation::BstrToUtf8(client->Get(user, u"FILename").value.TextValue()), "good.s2p");
  ASSERT_EQ(Put(user, u"FILename", Variant::Text(com::Bstr(u""))), com::S_OK);
  EXPECT_EQ(Ask(state + ";:SYST:ERR?"), "0;\"\";" + kNoError) << "nothing reached the SCPI queue";
}

// The module measures the fixture followed by the band-pass filter.
class DeembeddingProgram : public TableDevice<AutomationProgram> {
protected:
  static void SetUpTestSuite() {
    Register();
    ConnectTable(CascadeTable());
  }
  std::vector<std::array<C, 4>> Measured() {
    return MeasuredFourTraces([this](const std::string& q) { return Reals(q); });
  }
};

TEST_F(DeembeddingProgram, ANetworkFileNamedThroughAutomationDeembedsTheFixtureAsScikitRf) {
  std::filesystem::create_directories(DataFolder("FixtureSim"));
  writeFile(DataFolder("FixtureSim") / "fixture.s2p", FixtureNetworkFile());
  ASSERT_EQ(Ask(kFourTracesOnTheSweep), kNoError);
  Sweep();
  const std::vector<std::array<C, 4>> cascade = Measured();

  const com::BridgeHandle simulator = Node(Node(root, u"CALCulate", {Variant::I4(1)}), u"FSIMulator");
  const com::BridgeHandle deembed = Node(Node(simulator, u"SENDed"), u"DEEMbed");
  const com::BridgeHandle port1 = Node(deembed, u"PORT", {Variant::I4(1)});
  ASSERT_EQ(Put(simulator, u"STATe", Variant::Bool(1)), com::S_OK);
  ASSERT_EQ(Put(deembed, u"STATe", Variant::Bool(1)), com::S_OK);
  const RemoteResult loaded =
      client->Invoke(Node(port1, u"USER"), u"FILename", com::kDispatchPropertyPut, {Variant::Text(com::Bstr(u"fixture.s2p"))});
  ASSERT_EQ(loaded.hr, com::S_OK) << Description(loaded);
  EXPECT_EQ(Int(port1, u"STATe"), 1) << "loading switches the port's de-embedding on";
  EXPECT_EQ(Ask("CALC1:FSIM:STAT?;SEND:DEEM:STAT?;PORT1:STAT?;USER:FIL?"), "1;1;1;\"fixture.s2p\"");
  Sweep();
  const std::vector<std::array<C, 4>> got = Measured();
  for (int i = 0; i < kFixturePoints; ++i) {
    C d[2][2];
    Device(FixturePointFrequency(i), d);
    for (std::size_t t = 0; t < 4; ++t)
      EXPECT_NEAR(std::abs(got[static_cast<std::size_t>(i)][t] - d[kRows[t]][kColumns[t]]), 0, 1e-4)
          << "point " << i << " trace " << t + 1;
  }

  // scikit-rf de-embeds the same file from the cascade the program measured before.
  ORBEL_REQUIRE_ORACLE(HaveScikitRf(), "python3-scikit-rf is not installed");
  std::string measured;
  for (const auto& point : cascade)
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b) {
        const C v = point[static_cast<std::size_t>(2 * b + a)];  // the traces in column order
        char text[96];
        std::snprintf(text, sizeof text, "%scomplex(%.17g, %.17g)", measured.empty() ? "" : ", ", v.real(), v.imag());
        measured += text;
      }
  const auto reference = RunPythonNumbers(
      "fixture = rf.Network(r'" + (DataFolder("FixtureSim") / "fixture.s2p").string() +
      "')\n"
      "measured = fixture.copy()\n"
      "measured.s = np.array([" + measured + "]).reshape(-1, 2, 2)\n"
      "print(' '.join('%.17g %.17g' % (v.real, v.imag) for v in (fixture.inv ** measured).s.flatten()))\n");
  ASSERT_TRUE(reference.has_value());
  ASSERT_EQ(reference->size(), 8u * kFixturePoints);
  for (std::size_t i = 0; i < got.size(); ++i)
    for (std::size_t t = 0; t < 4; ++t) {
      const std::size_t at = i * 8 + 2 * static_cast<std::size_t>(2 * kRows[t] + kColumns[t]);
      EXPECT_NEAR(std::abs(got[i][t] - C{(*reference)[at], (*reference)[at + 1]}), 0, 1e-4)
          << "point " << i << " trace " << t + 1;
    }
}

// Port 1's tracking 0.5: it delivers 6.02 dB less than it is set to; the emulated sensor reads it.
class AcquireProgram : public AutomationProgram {
protected:
  static void SetUpTestSuite() {
    NextLaunch().device = "connect dut\nerrors port1 0 0 0.5";
    NextLaunch().powerSensor = true;
    Register();
  }
};

TEST_F(AcquireProgram, TheCompletionEndsWithTheTableWhileTheRawSocketIsAnswered) {
  ASSERT_EQ(Ask("*RST;:SENS:FREQ:STAR 1E9;STOP 2E9;:SENS:SWE:POIN 11;:SOUR:POW:PORT1 -10;:SYST:ERR?"), kNoError);
  const auto collect = [&](std::int32_t ch, std::int32_t port) {
    return Node(Node(Node(Node(Node(root, u"SOURce", {Variant::I4(ch)}), u"POWer"), u"PORT", {Variant::I4(port)}),
                     u"CORRection"),
                u"COLLect");
  };
  // A channel not in use: 201, and nothing measured.
  const RemoteResult unused = client->Method(collect(3, 1), u"ACQuire");
  EXPECT_EQ(unused.hr, Fails(201));
  EXPECT_EQ(Ask("SOUR:POW:PORT1:CORR?"), "0");

  ASSERT_FALSE(client->Start(collect(1, 1), u"ACQuire", com::kDispatchMethod).has_value());
  // The raw socket is served while the meter sweep runs.
  EXPECT_EQ(Ask("SENS:SWE:POIN?"), "11");
  const RemoteResult done = client->Finish();
  ASSERT_EQ(done.hr, com::S_OK) << Description(done);
  const std::vector<double> table = Reals("SOUR:POW:PORT1:CORR:DATA?");
  ASSERT_EQ(table.size(), 11u);
  for (double dB : table) EXPECT_NEAR(dB, 6.0206, 0.05);
  EXPECT_EQ(Ask("SOUR:POW:PORT1:CORR?;:SYST:ERR?"), "1;" + kNoError);
  const com::BridgeHandle correction = Node(Node(Node(Node(root, u"SOURce", {Variant::I4(1)}), u"POWer"), u"PORT",
                                                 {Variant::I4(1)}),
                                            u"CORRection");
  EXPECT_EQ(Int(correction, u"STATe"), 1);
}

}  // namespace automation_status_source_e2e_test
}  // namespace orbel::test
