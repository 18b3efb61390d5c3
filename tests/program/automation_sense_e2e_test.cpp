// The SENSe branch through automation on the built program and the emulated module, a client
// activating it by ProgID beside a raw-socket SCPI client: the sweep set up through the
// members, the segment list in its three array shapes, a full two-port calibration measured
// through CORRection.COLLect behind the module's error boxes, the corrected data equal to the
// device and, bit for bit, to the SCPI block of the same data, as an error term is to its
// SCPI block; settings made through either path read back through the other, and no
// automation failure in the SCPI error queue. Then, on the same program, the waiting members
// with the sweep held by the module's stall (other clients served, a second acquisition ending
// the first, a killed client's measurement ended, a SCPI measurement outliving an automation
// client that exits, the stall lifted storing the data), the mixer's power steps on the
// emulated sensor beside SCPI's, and the SENSe objects of channels not in use.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/type_library.h"
#include "automation/variant_to_double_vector.h"
#include "foundation/text/text_encoding.h"
#include "platform/com/bridge_server.h"
#include "platform/com/safe_array.h"
#include "solt_program.h"
#include "support/remote_clients/automation_client.h"
#include "support/emulated_module_env.h"
#include "support/scpi/command_cases.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace automation_sense_e2e_test {

using com::Variant;
using solt_program::C;

const std::string kNoError = "0,\"No error\"";

enum class Shape { Flat, OneRow, OneColumn };
Variant Doubles(const std::vector<double>& values, Shape shape = Shape::Flat) {
  if (shape == Shape::Flat)
    return Variant::Array(std::make_shared<const com::SafeArray>(com::SafeArray::OfDoubles(values)));
  const auto n = static_cast<std::uint32_t>(values.size());
  auto array = shape == Shape::OneRow ? com::SafeArray::Create(com::VT_R8, {{0, 1}, {0, n}})
                                      : com::SafeArray::Create(com::VT_R8, {{0, n}, {0, 1}});
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(n); ++i) {
    const std::int32_t row[] = {0, i}, column[] = {i, 0};
    EXPECT_EQ(array->PutElement(shape == Shape::OneRow ? row : column, Variant::R8(values[static_cast<std::size_t>(i)])),
              com::S_OK);
  }
  return Variant::Array(std::make_shared<const com::SafeArray>(std::move(*array)));
}
Variant Text(const char* text) { return Variant::Text(com::Bstr(Utf8ToUtf16(text))); }
com::HRESULT Fails(int number) { return com::MakeHresult(0x80040000u | static_cast<std::uint32_t>(number + 512)); }

// The object a getter of client a gives, 0 for none.
com::BridgeHandle NodeOf(AutomationClient& a, com::BridgeHandle parent, const std::u16string& name,
                         std::vector<Variant> args = {}) {
  return AutomationClient::ObjectOf(a.Get(parent, name, std::move(args)));
}
com::BridgeHandle AcquireOf(AutomationClient& a) {
  const com::BridgeHandle sense = NodeOf(a, NodeOf(a, a.Create(automation::IOrbel::kClsid), u"SCPI"), u"SENSe", {Variant::I4(1)});
  return NodeOf(a, NodeOf(a, NodeOf(a, sense, u"CORRection"), u"COLLect"), u"ACQuire");
}

// An automation client in a process of its own: forked, it activates the program and runs its
// body (no assertions there), tells through a pipe whether the body went through, then stays
// until it is killed or exits at once.
class ClientProcess {
public:
  enum class Then { Stay, Exit };
  ClientProcess(const std::function<bool(AutomationClient&)>& body, Then then) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      com::HRESULT hr = com::S_OK;
      std::string why;
      auto client = AutomationClient::Activate("Orbel.Application", hr, why);
      const char ran = client && body(*client) ? 1 : 0;
      if (::write(fds[1], &ran, 1) != 1 || then == Then::Exit) ::_exit(0);
      for (;;) ::pause();
    }
    ::close(fds[1]);
    ready_ = fds[0];
  }
  ClientProcess(const ClientProcess&) = delete;
  ClientProcess& operator=(const ClientProcess&) = delete;
  ~ClientProcess() {
    if (pid_ > 0) Kill();
    if (ready_ >= 0) ::close(ready_);
  }
  // Whether the body went through, told within a minute.
  bool Ran() {
    pollfd p{ready_, POLLIN, 0};
    char ran = 0;
    return pid_ > 0 && ::poll(&p, 1, 60000) == 1 && ::read(ready_, &ran, 1) == 1 && ran == 1;
  }
  int Kill() {
    ::kill(pid_, SIGKILL);
    return Wait();
  }
  // The exit code, or 128 and the signal.
  int Wait() {
    int status = 0;
    if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

private:
  pid_t pid_ = -1;
  int ready_ = -1;
};

class AutomationSenseProgram : public solt_program::SoltProgram {
protected:
  static void SetUpTestSuite() {
    NextLaunch().powerSensor = true;  // for the mixer's power steps
    static TempDir config{"orbel-automation-sense-e2e"};
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    auto run = platform::ChildProcess::spawn(ORBEL_PROGRAM, {ORBEL_PROGRAM, "/regserver"}, false);
    ASSERT_TRUE(run.has_value());
    ASSERT_EQ(run->wait().value_or(-1), 0);
  }
  void SetUp() override {
    SoltProgram::SetUp();
    com::HRESULT hr = com::S_OK;
    std::string why;
    client = AutomationClient::Activate("Orbel.Application", hr, why);
    ASSERT_TRUE(client.has_value()) << why;
    root = Node(client->Create(automation::IOrbel::kClsid), u"SCPI");
    sense = Node(root, u"SENSe", {Variant::I4(1)});
  }
  com::BridgeHandle Node(com::BridgeHandle parent, const std::u16string& name, std::vector<Variant> args = {}) {
    const com::BridgeHandle h = NodeOf(*client, parent, name, std::move(args));
    EXPECT_NE(h, 0u) << Utf16ToUtf8(name);
    return h;
  }
  static void Steer(const std::string& command) {
    ASSERT_TRUE(SteerEmulatedModule(Program().folder->path(), command)) << command;
  }
  // A calibration sweep's preparation switches the port extensions off, its end restores them.
  bool Measuring() { return Ask("SENS:CORR:EXT?") == "0"; }
  // A put with its index arguments first; S_OK expected.
  void Put(com::BridgeHandle o, const std::u16string& name, Variant v, std::vector<Variant> args = {}) {
    args.push_back(std::move(v));
    const RemoteResult r = client->Invoke(o, name, com::kDispatchPropertyPut, std::move(args));
    EXPECT_EQ(r.hr, com::S_OK) << Utf16ToUtf8(name) << ": " << (r.error ? Utf16ToUtf8(r.error->description) : "");
  }
  Variant Value(com::BridgeHandle o, const std::u16string& name, std::vector<Variant> args = {}) {
    const RemoteResult r = client->Get(o, name, std::move(args));
    EXPECT_EQ(r.hr, com::S_OK) << Utf16ToUtf8(name);
    return r.value;
  }
  std::vector<double> Numbers(com::BridgeHandle o, const std::u16string& name, std::vector<Variant> args = {}) {
    std::vector<double> out;
    automation::VariantToDoubleVector(Value(o, name, std::move(args)), out);
    return out;
  }
  std::string Ask(const std::string& query) { return c->Query(query).value_or("(none)"); }

  void CheckWaits();
  void CheckPowerSteps();
  void CheckObjectsOfChannelsNotInUse();
  void CheckEndingAStalledMeasurement();

  std::optional<AutomationClient> client;
  com::BridgeHandle root = 0, sense = 0;
};

TEST_F(AutomationSenseProgram, SweepCalibrationAndDataThroughTheSenseMembers) {
  // 1. The sweep set up through the members, read over SCPI.
  ASSERT_EQ(Ask("TRIG:SOUR INT;:INIT:CONT ON;:SYST:ERR?"), kNoError);
  const com::BridgeHandle sweep = Node(sense, u"SWEep");
  const com::BridgeHandle frequency = Node(sense, u"FREQuency");
  Put(sweep, u"TYPE", Text("lin"));
  Put(sweep, u"POINts", Variant::I4(11));
  Put(frequency, u"STARt", Variant::R8(1e9));
  Put(frequency, u"STOP", Variant::R8(3e9));
  Put(Node(sense, u"BANDwidth"), u"RESolution", Variant::R8(1000));
  const com::BridgeHandle average = Node(sense, u"AVERage");
  Put(average, u"COUNt", Variant::I4(1));
  Put(average, u"STATe", Variant::Bool(0));
  EXPECT_EQ(Ask("SENS:SWE:TYPE?;POIN?;:SENS:FREQ:STAR?;STOP?;:SENS:BAND?;:SENS:AVER?"),
            "LIN;11;" + ScpiReal(1e9) + ";" + ScpiReal(3e9) + ";" + ScpiReal(1000) + ";0");
  Send("CALC:PAR:COUN 4;:CALC:PAR1:DEF S11;:CALC:PAR2:DEF S21;:CALC:PAR3:DEF S12;:CALC:PAR4:DEF S22;:FORM:DATA ASC");
  frequencies = Reals("SENS:FREQ:DATA?");
  ASSERT_EQ(frequencies.size(), 11u);
  EXPECT_EQ(Numbers(frequency, u"DATA"), frequencies);

  // 2. The segment list in its three shapes, read back through both paths; the sweep stays linear.
  const com::BridgeHandle segment = Node(sense, u"SEGMent");
  const std::vector<double> segments{5, 0, 1, 0, 0, 0, 2, 1e9, 1.5e9, 3, 1000, 2e9, 3e9, 4, 300};
  for (const Shape shape : {Shape::Flat, Shape::OneRow, Shape::OneColumn}) {
    Put(segment, u"DATA", Doubles({5, 0, 0, 0, 0, 0, 1, 1e9, 2e9, 2}, shape));
    Put(segment, u"DATA", Doubles(segments, shape));
    EXPECT_EQ(Reals("SENS:SEGM:DATA?"), segments);
    EXPECT_EQ(Numbers(segment, u"DATA"), segments);
  }
  EXPECT_EQ(Ask("SENS:SWE:TYPE?;POIN?"), "LIN;11");

  // 3. SOLT2 through COLLect: the kit over CKIT, the method and every standard through the members.
  const SoltKit k = DefineKit();
  const com::BridgeHandle correction = Node(sense, u"CORRection");
  const com::BridgeHandle collect = Node(correction, u"COLLect");
  const com::BridgeHandle acquire = Node(collect, u"ACQuire");
  Put(Node(collect, u"METHod"), u"SOLT2", Doubles({1, 2}));
  EXPECT_EQ(Ask("SENS:CORR:COLL:METH:TYPE?"), "SOLT2");
  for (const auto& [standard, node] : {std::pair{k.openStd, u"OPEN"}, {k.shortStd, u"SHORt"}, {k.loadStd, u"LOAD"}}) {
    ConnectStandard(standard);
    ASSERT_FALSE(HasFatalFailure());
    Put(acquire, node, Variant::I4(1));
    Put(acquire, node, Variant::I4(2));
  }
  Put(acquire, u"ISOLation", Doubles({2, 1}));
  Put(acquire, u"ISOLation", Doubles({1, 2}));
  ConnectTwoPort("thru.txt", [&](int i) { return KitThru(i); });
  ASSERT_FALSE(HasFatalFailure());
  Put(acquire, u"THRU", Doubles({2, 1}));
  Put(acquire, u"THRU", Doubles({1, 2}));
  EXPECT_EQ(client->Method(collect, u"SAVE").hr, com::S_OK);
  EXPECT_EQ(Error(), kNoError);
  ExpectBoxTerms();

  // 4. The corrected S21 through automation equals the device and the SCPI block bit for bit.
  ConnectTwoPort("device.txt", [&](int i) { return solt_program::Device(frequencies[static_cast<std::size_t>(i)]); });
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Ask("INIT:CONT OFF;:TRIG:SOUR BUS;:INIT;:TRIG:WAIT WTRG;:TRIG:SING;*OPC?"), "1");  // then still data
  Send("FORM:DATA REAL;BORD NORM");
  ASSERT_TRUE(c->Send("SENS:DATA:CORR? S21\n"));
  const std::vector<double> block = DecodeRealBlock(c->ReadBlock().value_or(""), 8, false);
  ASSERT_TRUE(c->Send("SENS:CORR:COEF? ET,2,1\n"));
  const std::vector<double> termBlock = DecodeRealBlock(c->ReadBlock().value_or(""), 8, false);
  Send("FORM:DATA ASC");
  const std::vector<double> term =
      Numbers(Node(correction, u"COEFficient"), u"DATA", {Text("ET"), Variant::I4(2), Variant::I4(1)});
  ASSERT_EQ(term.size(), 2 * frequencies.size());
  ASSERT_EQ(termBlock.size(), term.size());
  EXPECT_EQ(std::memcmp(termBlock.data(), term.data(), term.size() * sizeof(double)), 0);
  const std::vector<double> members = Numbers(Node(sense, u"DATA"), u"CORRdata", {Text("S21")});
  ASSERT_EQ(members.size(), 2 * frequencies.size());
  ASSERT_EQ(block.size(), members.size());
  EXPECT_EQ(std::memcmp(block.data(), members.data(), block.size() * sizeof(double)), 0);
  for (std::size_t i = 0; i < frequencies.size(); ++i)
    EXPECT_LT(std::abs(C{members[2 * i], members[2 * i + 1]} - solt_program::Device(frequencies[i])[1][0]),
              solt_program::kTolerance)
        << frequencies[i];
  const Variant type = Value(correction, u"TYPE", {Variant::I4(2)});
  ASSERT_EQ(type.Type(), com::VT_ARRAY | com::VT_VARIANT);
  Variant mnemonic;
  const std::int32_t first[] = {0};
  ASSERT_EQ(type.ArrayValue()->GetElement(first, mnemonic), com::S_OK);
  EXPECT_EQ(Utf16ToUtf8(mnemonic.TextValue().Units()), "SOLT2");

  // 5. Settings through either path read through the other.
  const com::BridgeHandle port1 = Node(Node(correction, u"EXTension"), u"PORT", {Variant::I4(1)});
  Send("SENS:CORR:EXT:PORT1:TIME 2.5E-11;:SENS:CORR:EXT:PORT1:LOSS2 0.75");
  EXPECT_DOUBLE_EQ(Value(port1, u"TIME").R8Value(), 2.5e-11);
  EXPECT_DOUBLE_EQ(Value(port1, u"LOSS", {Variant::I4(2)}).R8Value(), 0.75);
  Put(port1, u"FREQuency", Variant::R8(4e9), {Variant::I4(1)});
  EXPECT_EQ(Ask("SENS:CORR:EXT:PORT1:FREQ1?"), ScpiReal(4e9));
  const com::BridgeHandle ckit = Node(collect, u"CKIT");
  Put(ckit, u"LABel", Text("Automation kit"));
  EXPECT_EQ(Ask("SENS:CORR:COLL:CKIT:LAB?"), "\"Automation kit\"");
  Send("SENS:CORR:COLL:SUBC 3");
  EXPECT_EQ(Value(acquire, u"SUBClass").IntValue(), 3);
  Send("SENS:CORR:COLL:SUBC 1");
  // Refused members reach the automation client alone.
  EXPECT_NE(client->Invoke(acquire, u"SUBClass", com::kDispatchPropertyPut, {Variant::I4(9)}).hr, com::S_OK);
  EXPECT_NE(client->Get(port1, u"LOSS", {Variant::I4(3)}).hr, com::S_OK);
  EXPECT_EQ(Error(), kNoError);
  Send("SENS:CORR:CLE;:SENS:CORR:EXT:PORT1:TIME 0;LOSS2 0;FREQ1 1E9");

  // 6.-9. The same program (the lock folder of this test holds its class entries).
  CheckWaits();
  if (HasFatalFailure()) return;
  CheckPowerSteps();
  if (HasFatalFailure()) return;
  CheckObjectsOfChannelsNotInUse();
  if (HasFatalFailure()) return;
  CheckEndingAStalledMeasurement();
}

// 6. The acquisitions wait, their calibration sweeps held by the module's stall or, where a
// measurement is ended meanwhile, by the trigger: ending a measurement aborts its sweep, and
// the link drops a module that does not answer the abort (step 9).
void AutomationSenseProgram::CheckWaits() {
  Send("TRIG:SOUR BUS;:INIT:CONT OFF;:ABOR;:SENS:CORR:EXT ON;:SENS:CORR:COLL:METH:SOLT2 1,2");
  const com::BridgeHandle collect = Node(Node(sense, u"CORRection"), u"COLLect");
  const com::BridgeHandle acquire = Node(collect, u"ACQuire");
  const com::BridgeHandle data = Node(collect, u"DATA");
  ASSERT_EQ(client->Method(collect, u"CLEar").hr, com::S_OK);
  const auto open = [&](std::int32_t port) { return Numbers(data, u"OPEN", {Variant::I4(port)}); };
  ASSERT_TRUE(open(1).empty());
  com::HRESULT hr = com::S_OK;
  std::string why;
  auto other = AutomationClient::Activate("Orbel.Application", hr, why);
  ASSERT_TRUE(other.has_value()) << why;
  const com::BridgeHandle otherAcquire = AcquireOf(*other);
  ASSERT_NE(otherAcquire, 0u);

  // While an acquisition waits on the stalled module, the SCPI client and a second automation
  // client are answered; the stall lifted, it ends with S_OK and its data stored.
  Steer("fault stall on");
  ASSERT_FALSE(client->Start(acquire, u"OPEN", com::kDispatchPropertyPut, {Variant::I4(2)}).has_value());
  ASSERT_TRUE(PollUntil([&] { return Measuring(); }));
  EXPECT_EQ(Ask("SENS:CORR:COLL:SUBC?;:SENS:SWE:POIN?"), "1;11");
  EXPECT_EQ(other->Get(otherAcquire, u"SUBClass").value.IntValue(), 1);
  Steer("fault stall off");
  const RemoteResult stored = client->Finish(std::chrono::seconds(120));
  EXPECT_EQ(stored.hr, com::S_OK) << (stored.error ? Utf16ToUtf8(stored.error->description) : "");
  EXPECT_EQ(open(2).size(), 2 * frequencies.size());
  EXPECT_FALSE(Measuring());

  // A SCPI connection's measurement outlives an automation client that exits meanwhile.
  Steer("fault stall on");
  std::unique_ptr<LineClient> parked = Client();
  ASSERT_TRUE(parked->Send("SENS:CORR:COLL:OPEN 1;*OPC?\n"));
  ASSERT_TRUE(PollUntil([&] { return Measuring(); }));
  {
    ClientProcess exits([](AutomationClient& a) { return a.Get(AcquireOf(a), u"SUBClass").hr == com::S_OK; },
                        ClientProcess::Then::Exit);
    ASSERT_TRUE(exits.Ran());
    EXPECT_EQ(exits.Wait(), 0);
  }
  EXPECT_EQ(Ask("SENS:SWE:POIN?"), "11");  // a round trip after the exit reached the program
  EXPECT_TRUE(Measuring());
  Steer("fault stall off");
  EXPECT_EQ(parked->ReadLine().value_or("(none)"), "1");
  EXPECT_EQ(open(1).size(), 2 * frequencies.size());
  EXPECT_EQ(parked->Query("SYST:ERR?").value_or("(none)"), kNoError);

  // Held by the trigger (the calibration sweeps follow the bus trigger, never sent): a second
  // acquisition ends the first with 200; a client killed while its acquisition waits ends its
  // measurement, nothing stored.
  ASSERT_EQ(client->Method(collect, u"CLEar").hr, com::S_OK);
  Send("SENS:CORR:TRIG:FREE OFF");
  ASSERT_FALSE(client->Start(acquire, u"OPEN", com::kDispatchPropertyPut, {Variant::I4(1)}).has_value());
  ASSERT_TRUE(PollUntil([&] { return Measuring(); }));
  ASSERT_FALSE(other->Start(otherAcquire, u"OPEN", com::kDispatchPropertyPut, {Variant::I4(2)}).has_value());
  const RemoteResult ended = client->Finish(std::chrono::seconds(120));
  EXPECT_EQ(ended.hr, Fails(200));
  ASSERT_TRUE(ended.error.has_value());
  EXPECT_EQ(ended.error->guid, automation::ISCPI_SENSe_CORRection_COLLect_ACQuire::kIid);
  EXPECT_TRUE(Measuring()) << "the second acquisition runs";
  {
    ClientProcess killed(
        [](AutomationClient& a) {
          const com::BridgeHandle h = AcquireOf(a);
          return h != 0 && !a.Start(h, u"OPEN", com::kDispatchPropertyPut, {Variant::I4(1)}).has_value();
        },
        ClientProcess::Then::Stay);
    ASSERT_TRUE(killed.Ran());
    EXPECT_EQ(other->Finish(std::chrono::seconds(120)).hr, Fails(200)) << "the killed client's start ended it";
    ASSERT_TRUE(Measuring());
    EXPECT_EQ(killed.Kill(), 128 + SIGKILL);
  }
  EXPECT_TRUE(PollUntil([&] { return !Measuring(); })) << "the killed client's measurement ended";
  EXPECT_TRUE(open(1).empty());
  EXPECT_TRUE(open(2).empty());
  EXPECT_EQ(Error(), kNoError);
  Send("SENS:CORR:TRIG:FREE ON;:SENS:CORR:EXT OFF;:SENS:CORR:COLL:CLE");
}

// 7. The mixer's power steps on the emulated sensor: the member's completion, SCPI's PMET parked
// beside it (its run waits for the member's, as both read the one meter), the raw socket
// served meanwhile.
void AutomationSenseProgram::CheckPowerSteps() {
  const com::BridgeHandle acquire =
      Node(Node(Node(Node(sense, u"CORRection"), u"OFFSet"), u"COLLect"), u"ACQuire");
  ASSERT_FALSE(client->Start(acquire, u"PMETer", com::kDispatchPropertyPut, {Doubles({1, 2})}).has_value());
  std::unique_ptr<LineClient> parked = Client();
  ASSERT_TRUE(parked->Send("SENS:CORR:OFFS:COLL:PMET 1,2,1;*OPC?\n"));
  EXPECT_EQ(Ask("SENS:SWE:POIN?"), "11");
  const RemoteResult done = client->Finish(std::chrono::seconds(120));
  EXPECT_EQ(done.hr, com::S_OK) << (done.error ? Utf16ToUtf8(done.error->description) : "");
  EXPECT_EQ(parked->ReadLine().value_or("(none)"), "1");
  EXPECT_EQ(parked->Query("SYST:ERR?").value_or("(none)"), kNoError);
  EXPECT_EQ(Error(), kNoError);
  Send("SENS:CORR:OFFS:COLL:CLE");
}

// 8. For a channel not in use the getters succeed and the leaves give 201, while the engine's
// reference oscillator and the kit library's impedance answer; each getter call is a new object.
void AutomationSenseProgram::CheckObjectsOfChannelsNotInUse() {
  const std::string oscillator = Ask("SENS:ROSC:SOUR?");
  const std::string impedanceReply = Ask("SENS:CORR:IMP?");
  for (const std::int32_t ch : {2, 17}) {
    SCOPED_TRACE(ch);
    const com::BridgeHandle unused = Node(root, u"SENSe", {Variant::I4(ch)});
    const com::BridgeHandle sweep = Node(unused, u"SWEep");
    const com::BridgeHandle again = Node(unused, u"SWEep");
    EXPECT_NE(sweep, again);
    const com::BridgeHandle correction = Node(unused, u"CORRection");
    for (const auto& [node, leaf] : {std::pair{sweep, u"POINts"}, {correction, u"STATe"}}) {
      const RemoteResult r = client->Get(node, leaf);
      EXPECT_EQ(r.hr, Fails(201)) << Utf16ToUtf8(leaf);
      EXPECT_EQ(r.error ? Utf16ToUtf8(r.error->description) : "", "Channel index out of range");
    }
    const com::BridgeHandle rosc = Node(unused, u"ROSCillator");
    EXPECT_EQ(Utf16ToUtf8(Value(rosc, u"SOURce").TextValue().Units()), oscillator);
    const com::BridgeHandle impedance = Node(correction, u"IMPedance");
    const com::BridgeHandle input = Node(impedance, u"INPut");
    EXPECT_EQ(ScpiReal(Value(input, u"MAGNitude").R8Value()), impedanceReply);
    for (const com::BridgeHandle h : {input, impedance, rosc, correction, again, sweep, unused})
      EXPECT_EQ(client->Release(h), com::S_OK);
    EXPECT_EQ(client->Release(sweep), com::E_HANDLE) << "released twice";
  }
  EXPECT_EQ(Error(), kNoError);
}

// 9. Last, as it leaves the program without its module: a second acquisition while the first's
// sweep is held by the stall ends the first (200); aborting that sweep drops the link to the
// module that does not answer, and the second start is refused (240) rather than waiting on an
// engine that is gone.
void AutomationSenseProgram::CheckEndingAStalledMeasurement() {
  const com::BridgeHandle acquire = Node(Node(Node(sense, u"CORRection"), u"COLLect"), u"ACQuire");
  Send("SENS:CORR:COLL:METH:SOLT2 1,2");
  Steer("fault stall on");
  ASSERT_FALSE(client->Start(acquire, u"OPEN", com::kDispatchPropertyPut, {Variant::I4(1)}).has_value());
  ASSERT_TRUE(PollUntil([&] { return Ask("TRIG:STAT?") == "MEAS"; }));
  com::HRESULT hr = com::S_OK;
  std::string why;
  auto other = AutomationClient::Activate("Orbel.Application", hr, why);
  ASSERT_TRUE(other.has_value()) << why;
  const RemoteResult second = other->Invoke(AcquireOf(*other), u"OPEN", com::kDispatchPropertyPut, {Variant::I4(2)});
  EXPECT_EQ(second.hr, Fails(240));
  EXPECT_EQ(client->Finish(std::chrono::seconds(120)).hr, Fails(200));
  EXPECT_EQ(Ask("SENS:CORR:COLL:OPEN 1;:SYST:ERR?"), "-240,\"Analyzer not ready\"");
  Steer("fault stall off");
}

}  // namespace automation_sense_e2e_test
}  // namespace orbel::test
