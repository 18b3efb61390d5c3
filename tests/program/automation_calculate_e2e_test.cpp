// The automation CALCulate and trigger members of the built program on the emulated module's
// band-pass filter, one program start: a client activates it by ProgID while a raw-socket SCPI
// client stays connected. Two traces, a bus-triggered single sweep through the tree, the data
// arrays against the REAL,64 block of the same data, a maximum search, the bandwidth and
// flatness readouts, the statistics against numpy, settings crossing between the two paths,
// and the status preset. Then, on the same program with its sweep held by the module's stall,
// the waits: others served meanwhile, ended by the sweep or its abort, their callers gone, and
// a data put beyond the bridge's frame bound.
#include <poll.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "automation/com_text.h"
#include "automation/type_library.h"
#include "automation/variant_to_double_vector.h"
#include "platform/com/safe_array.h"
#include "platform/com/bridge_frames.h"
#include "program_host.h"
#include "support/emulated_module_env.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/remote_clients/automation_client.h"
#include "support/remote_clients/reply_values.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace automation_calculate_e2e_test {

using com::Variant;

class AutomationCalculateProgram : public ProgramHost {
protected:
  // The program's registry and its classes' registration of this suite's own.
  static void SetUpTestSuite() {
    static TempDir config{"orbel-automation-e2e"};
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    auto run = platform::ChildProcess::spawn(ORBEL_PROGRAM, {ORBEL_PROGRAM, "/regserver"}, false);
    ASSERT_TRUE(run.has_value());
    ASSERT_EQ(run->wait().value_or(-1), 0);
  }

  std::vector<double> Doubles(const RemoteResult& r) {
    EXPECT_EQ(r.hr, com::S_OK);
    std::vector<double> out;
    if (com::Succeeded(r.hr)) automation::VariantToDoubleVector(r.value, out);
    return out;
  }
  static void ExpectArray(const RemoteResult& r, std::size_t count) {
    ASSERT_EQ(r.value.Type(), com::VT_ARRAY | com::VT_R8);
    ASSERT_EQ(r.value.ArrayValue()->Dimensions(), 1u);
    EXPECT_EQ(r.value.ArrayValue()->Bound(0).lowerBound, 0);
    EXPECT_EQ(r.value.ArrayValue()->Bound(0).count, count);
  }
  com::HRESULT Put(AutomationClient& a, com::BridgeHandle o, const std::u16string& name, Variant v) {
    return a.Invoke(o, name, com::kDispatchPropertyPut, {std::move(v)}).hr;
  }
  static Variant Text(std::u16string t) { return Variant::Text(com::Bstr(std::move(t))); }
  static com::BridgeHandle Node(AutomationClient& a, com::BridgeHandle parent, const std::u16string& name,
                                std::vector<Variant> args = {}) {
    const com::BridgeHandle h = AutomationClient::ObjectOf(a.Get(parent, name, std::move(args)));
    EXPECT_NE(h, 0u) << std::string(name.begin(), name.end());
    return h;
  }
  static void Steer(const std::string& command) {
    ASSERT_TRUE(SteerEmulatedModule(Program().folder->path(), command)) << command;
  }
  void CheckWaits(LineClient* scpi);
  static bool ReplyWaiting(const AutomationClient& a) {
    pollfd p{a.Fd(), POLLIN, 0};
    return ::poll(&p, 1, 0) != 0;
  }
  static std::vector<double> Block(LineClient& c, const std::string& query) {
    if (!c.Send(query + "\n")) return {};
    return DecodeRealBlock(c.ReadBlock().value_or(""), 8, false);
  }
};

// A client of its own with the application's SCPI root and the trigger sequence.
struct TreeClient {
  std::optional<AutomationClient> client;
  com::BridgeHandle root = 0, sequence = 0, initiate = 0;
};

// Each test has a lock folder of its own, where a later test's activation would find no class
// entry of this program and start another: the waits run within the test that activated it.
void AutomationCalculateProgram::CheckWaits(LineClient* scpi) {
  const auto connect = [&] {
    TreeClient t;
    com::HRESULT hr = com::S_OK;
    std::string why;
    t.client = AutomationClient::Activate("Orbel.Application", hr, why);
    EXPECT_TRUE(t.client.has_value()) << why;
    if (!t.client) return t;
    AutomationClient& a = *t.client;
    t.root = Node(a, a.Create(automation::IOrbel::kClsid), u"SCPI");
    t.sequence = Node(a, Node(a, t.root, u"TRIGger"), u"SEQuence");
    t.initiate = Node(a, t.root, u"INITiate", {Variant::I4(1)});
    return t;
  };
  TreeClient waiting = connect(), other = connect();
  ASSERT_TRUE(waiting.client && other.client);
  AutomationClient& a = *waiting.client;
  AutomationClient& b = *other.client;
  ASSERT_EQ(scpi->Query("TRIG:SOUR BUS;:INIT:CONT OFF;:ABOR;*OPC?"), "1");
  // The channel armed, then the module stalled: the sweep the single trigger starts stays in MEAS.
  const auto startHeld = [&](TreeClient& t, const std::u16string& member, std::vector<Variant> args) {
    ASSERT_EQ(a.Method(waiting.initiate, u"IMMediate").hr, com::S_OK);
    ASSERT_EQ(a.Method(waiting.sequence, u"WAIT", {Text(u"WTRG")}).hr, com::S_OK);
    Steer("fault stall on");
    ASSERT_FALSE(t.client->Start(t.sequence, member, com::kDispatchMethod, std::move(args)).has_value());
    ASSERT_TRUE(PollUntil([&] { return scpi->Query("TRIG:STAT?") == "MEAS"; }));
  };
  const com::HRESULT interrupted = com::MakeHresult(0x80040000u | (239 + 512));

  // While a SINGle waits, the second client and the SCPI connection get their replies; the
  // module's stall lifted, the sweep ends and so does the SINGle.
  startHeld(waiting, u"SINGle", {});
  EXPECT_EQ(automation::BstrToUtf8(b.Get(other.sequence, u"STATus").value.TextValue()), "MEAS");
  EXPECT_EQ(b.Get(other.initiate, u"CONTinuous").value.IntValue(), 0);
  EXPECT_EQ(scpi->Query("TRIG:SOUR?;:INIT:CONT?"), "BUS;0");
  EXPECT_FALSE(ReplyWaiting(a)) << "the SINGle ended while its sweep was held";
  Steer("fault stall off");
  const RemoteResult single = a.Finish(std::chrono::seconds(120));
  EXPECT_EQ(single.hr, com::S_OK);
  EXPECT_FALSE(single.error.has_value());

  // A SINGle and a WAIT whose callers leave while they wait: their calls are dropped, the sweep
  // runs on, and the program serves the clients that stay.
  {
    TreeClient leaving = connect();
    ASSERT_TRUE(leaving.client);
    startHeld(leaving, u"SINGle", {});
    ASSERT_FALSE(b.Start(other.sequence, u"WAIT", com::kDispatchMethod, {Text(u"HOLD")}).has_value());
  }
  other.client.reset();
  EXPECT_EQ(automation::BstrToUtf8(a.Get(waiting.sequence, u"STATus").value.TextValue()), "MEAS");
  Steer("fault stall off");
  ASSERT_TRUE(PollUntil([&] { return scpi->Query("TRIG:STAT?") == "HOLD"; }));
  EXPECT_EQ(a.Method(waiting.sequence, u"WAIT", {Text(u"hold")}).hr, com::S_OK);
  EXPECT_EQ(scpi->Query("SYST:ERR?"), "0,\"No error\"");

  // ABORt over SCPI ends another with 239; SCPI's queue stays empty.
  startHeld(waiting, u"SINGle", {});
  EXPECT_EQ(scpi->Query("ABOR;*OPC?"), "1");
  const RemoteResult aborted = a.Finish(std::chrono::seconds(120));
  EXPECT_EQ(aborted.hr, interrupted);
  ASSERT_TRUE(aborted.error.has_value());
  EXPECT_EQ(aborted.error->guid, automation::ISCPI_TRIGger_SEQuence::kIid);
  EXPECT_EQ(aborted.error->description, u"TRIG:SING interrupted");
  Steer("fault stall off");
  EXPECT_EQ(scpi->Query("SYST:ERR?"), "0,\"No error\"");

  // A data put beyond the bridge's frame bound closes that connection alone, nothing stored.
  const com::BridgeHandle data = Node(a, Node(a, Node(a, waiting.root, u"CALCulate", {Variant::I4(1)}), u"SELected"), u"DATA");
  const std::vector<double> before = Doubles(a.Get(data, u"SDATa"));
  ASSERT_FALSE(before.empty());
  {
    std::vector<double> huge(com::kDefaultMaxFrameSize / sizeof(double) + 2, 0.25);
    Variant array = Variant::Array(std::make_shared<const com::SafeArray>(com::SafeArray::OfDoubles(huge)));
    huge = {};
    EXPECT_EQ(Put(a, data, u"SDATa", std::move(array)), com::RPC_E_DISCONNECTED);
  }
  EXPECT_FALSE(a.Open());
  TreeClient next = connect();
  ASSERT_TRUE(next.client);
  const com::BridgeHandle again =
      Node(*next.client, Node(*next.client, Node(*next.client, next.root, u"CALCulate", {Variant::I4(1)}), u"SELected"), u"DATA");
  EXPECT_EQ(Doubles(next.client->Get(again, u"SDATa")), before);
  EXPECT_EQ(scpi->Query("SYST:ERR?"), "0,\"No error\"");
}

TEST_F(AutomationCalculateProgram, MeasuresThroughTheTreeBesideTheRawSocket) {
  auto scpi = Client();
  com::HRESULT hr = com::S_OK;
  std::string why;
  auto client = AutomationClient::Activate("Orbel.Application", hr, why);
  ASSERT_TRUE(client.has_value()) << why;
  AutomationClient& a = *client;
  const com::BridgeHandle app = a.Create(automation::IOrbel::kClsid);
  ASSERT_NE(app, 0u);
  const auto node = [&](com::BridgeHandle parent, const std::u16string& name, std::vector<Variant> args = {}) {
    const com::BridgeHandle h = AutomationClient::ObjectOf(a.Get(parent, name, std::move(args)));
    EXPECT_NE(h, 0u) << std::string(name.begin(), name.end());
    return h;
  };
  const com::BridgeHandle root = node(app, u"SCPI");
  const com::BridgeHandle calc = node(root, u"CALCulate", {Variant::I4(1)});

  // 1. Two traces, S21 and S11, with their formats; trace 1 active.
  const com::BridgeHandle par1 = node(calc, u"PARameter", {Variant::I4(1)});
  const com::BridgeHandle par2 = node(calc, u"PARameter", {Variant::I4(2)});
  ASSERT_EQ(Put(a, par1, u"COUNt", Variant::I4(2)), com::S_OK);
  ASSERT_EQ(Put(a, par1, u"DEFine", Text(u"S21")), com::S_OK);
  ASSERT_EQ(Put(a, par2, u"DEFine", Text(u"s11")), com::S_OK);
  ASSERT_EQ(a.Method(par2, u"SELect").hr, com::S_OK);
  const com::BridgeHandle selected = node(calc, u"SELected");
  ASSERT_EQ(Put(a, selected, u"FORMat", Text(u"SWR")), com::S_OK);
  ASSERT_EQ(a.Method(par1, u"SELect").hr, com::S_OK);
  ASSERT_EQ(Put(a, selected, u"FORMat", Text(u"MLOGarithmic")), com::S_OK);
  EXPECT_EQ(scpi->Query("CALC:PAR:COUN?;:CALC:PAR1:DEF?;:CALC:PAR2:DEF?;:CALC:TRAC2:FORM?;:CALC:FORM?"),
            "2;S21;S11;SWR;MLOG");

  // 2. Bus triggering, the channel on hold; INITiate, then a single sweep that waits.
  const com::BridgeHandle sequence = node(node(root, u"TRIGger"), u"SEQuence");
  const com::BridgeHandle initiate = node(root, u"INITiate", {Variant::I4(1)});
  ASSERT_EQ(Put(a, sequence, u"SOURce", Text(u"BUS")), com::S_OK);
  ASSERT_EQ(Put(a, initiate, u"CONTinuous", Variant::Bool(0)), com::S_OK);
  ASSERT_EQ(a.Method(initiate, u"IMMediate").hr, com::S_OK);
  EXPECT_EQ(a.Get(initiate, u"CONTinuous").value.IntValue(), 0) << "single pending";
  ASSERT_EQ(a.Method(sequence, u"WAIT", {Text(u"wtrg")}).hr, com::S_OK);
  ASSERT_EQ(a.Method(sequence, u"SINGle").hr, com::S_OK);
  EXPECT_EQ(scpi->Query("TRIG:SOUR?;:INIT1:CONT?"), "BUS;0");

  // 3. The arrays: 2N, 2N and N elements from 0.
  const com::BridgeHandle data = node(selected, u"DATA");
  const RemoteResult fdata = a.Get(data, u"FDATa");
  const RemoteResult sdata = a.Get(data, u"SDATa");
  const RemoteResult xaxis = a.Get(data, u"XAXis");
  const std::vector<double> f = Doubles(xaxis);
  ASSERT_GT(f.size(), 10u);
  ExpectArray(fdata, 2 * f.size());
  ExpectArray(sdata, 2 * f.size());
  ExpectArray(xaxis, f.size());
  // 4. SDATa is the REAL,64 block of CALC:DATA:SDAT?, bit for bit.
  ASSERT_EQ(scpi->Query("FORM:DATA REAL;BORD NORM;:SYST:ERR?"), "0,\"No error\"");
  const std::vector<double> block = Block(*scpi, "CALC1:DATA:SDAT?");
  const std::vector<double> array = Doubles(sdata);
  ASSERT_EQ(block.size(), array.size());
  EXPECT_EQ(std::memcmp(block.data(), array.data(), block.size() * sizeof(double)), 0);
  ASSERT_EQ(scpi->Query("FORM:DATA ASC;:SYST:ERR?"), "0,\"No error\"");

  // 5. A maximum search finds the filter's highest point; the bandwidth readout about it.
  const std::vector<double> mlog = Doubles(fdata);
  std::size_t top = 0;
  for (std::size_t i = 0; i < f.size(); ++i)
    if (mlog[2 * i] > mlog[2 * top]) top = i;
  const com::BridgeHandle marker1 = node(selected, u"MARKer", {Variant::I4(1)});
  ASSERT_EQ(Put(a, marker1, u"STATe", Variant::Bool(1)), com::S_OK);
  const com::BridgeHandle search = node(marker1, u"FUNCtion");
  ASSERT_EQ(Put(a, search, u"TYPE", Text(u"MAX")), com::S_OK);
  ASSERT_EQ(a.Method(search, u"EXECute").hr, com::S_OK);
  EXPECT_DOUBLE_EQ(a.Get(marker1, u"X").value.R8Value(), f[top]);
  const std::vector<double> bandwidth = Doubles(a.Get(node(marker1, u"BWIDth"), u"DATA"));
  ASSERT_EQ(bandwidth.size(), 4u);
  EXPECT_GT(bandwidth[0], 0.0);
  EXPECT_GT(bandwidth[1], f.front());
  EXPECT_LT(bandwidth[1], f.back());
  EXPECT_NEAR(bandwidth[2], bandwidth[1] / bandwidth[0], 1e-9 * bandwidth[2]);
  EXPECT_NEAR(bandwidth[3], mlog[2 * top], 1e-9);
  const std::vector<double> scpiBandwidth = SplitReals(scpi->Query("CALC1:MARK1:BWID:DATA?").value_or(""));
  ASSERT_EQ(scpiBandwidth.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(bandwidth[i], scpiBandwidth[i], 1e-9 * std::fabs(bandwidth[i]));
  // Flatness between two markers across the passband.
  const com::BridgeHandle marker2 = node(selected, u"MARKer", {Variant::I4(2)});
  ASSERT_EQ(Put(a, marker2, u"STATe", Variant::Bool(1)), com::S_OK);
  ASSERT_EQ(Put(a, marker1, u"X", Variant::R8(bandwidth[1] - bandwidth[0] / 4)), com::S_OK);
  ASSERT_EQ(Put(a, marker2, u"X", Variant::R8(bandwidth[1] + bandwidth[0] / 4)), com::S_OK);
  const com::BridgeHandle flatness = node(node(marker1, u"MATH"), u"FLATness");
  ASSERT_EQ(Put(a, flatness, u"STATe", Variant::Bool(1)), com::S_OK);
  const std::vector<double> flat = Doubles(a.Get(flatness, u"DATA"));
  ASSERT_EQ(flat.size(), 4u);
  EXPECT_NEAR(flat[0], bandwidth[0] / 2, 1e-3 * bandwidth[0]);
  EXPECT_LT(flat[1], 0.0);
  EXPECT_GE(flat[3], 0.0);
  EXPECT_EQ(scpi->Query("CALC1:MARK:MATH:FLAT:STAT?"), "1");

  // 6. The statistics over the axis against numpy on the same values (the sample deviation).
  const com::BridgeHandle statistics = node(selected, u"MSTatistics");
  const std::vector<double> stats = Doubles(a.Get(statistics, u"DATA"));
  ASSERT_EQ(stats.size(), 3u);
  std::vector<double> values;
  for (std::size_t i = 0; i < f.size(); ++i) values.push_back(mlog[2 * i]);
  EXPECT_NEAR(stats[2], *std::max_element(values.begin(), values.end()) - *std::min_element(values.begin(), values.end()),
              1e-9);
  {
    ORBEL_REQUIRE_ORACLE(HaveNumpyAndScipy(), "numpy is not installed");
    const auto ref = RunPythonOnDoubles(
        "import sys, numpy\n"
        "a = numpy.fromfile(sys.argv[1])\n"
        "numpy.array([a.mean(), a.std(ddof=1), numpy.ptp(a)]).tofile(sys.argv[2])\n",
        values);
    ASSERT_TRUE(ref);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(stats[i], (*ref)[i], 1e-9 * std::max(1.0, std::fabs((*ref)[i]))) << i;
  }

  // 7. Settings cross between the paths; no failure of the tree entered the queue; STATus
  // PRESet clears the enables SCPI set and leaves the standard event registers alone.
  ASSERT_EQ(scpi->Query("CALC1:PAR1:SPOR 2;*OPC?"), "1");
  EXPECT_EQ(automation::BstrToUtf8(a.Get(par1, u"DEFine").value.TextValue()), "S22");
  ASSERT_EQ(Put(a, par1, u"SPORt", Variant::I4(1)), com::S_OK);
  const RemoteResult refused = a.Invoke(par1, u"SPORt", com::kDispatchPropertyPut, {Variant::I4(3)});
  EXPECT_EQ(refused.hr, com::MakeHresult(0x80040000u | (208 + 512)));
  ASSERT_TRUE(refused.error.has_value());
  EXPECT_EQ(refused.error->guid, automation::ISCPI_CALCulate_PARameter::kIid);
  EXPECT_EQ(refused.error->description, u"Invalid measurement parameter specifier");
  EXPECT_EQ(a.Method(sequence, u"WAIT", {Text(u"xyz")}).hr, com::MakeHresult(0x80040000u | (220 + 512)));
  EXPECT_EQ(scpi->Query("CALC1:PAR1:DEF?;:SYST:ERR?"), "S21;0,\"No error\"");
  ASSERT_EQ(scpi->Query("STAT:OPER:ENAB 255;:STAT:QUES:ENAB 6;*ESE 36;*OPC?"), "1");
  ASSERT_EQ(a.Method(node(root, u"STATus"), u"PRESet").hr, com::S_OK);
  EXPECT_EQ(scpi->Query("STAT:OPER:ENAB?;:STAT:QUES:ENAB?;*ESE?"), "0;0;36");
  EXPECT_EQ(scpi->Query("TRIG:WAIT xyz;:SYST:ERR?"), "-220,\"Parameter error\"");
  EXPECT_EQ(scpi->Query("SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(a.Release(app), com::S_OK);

  // 8. The waits, the same program with its sweep held by the module's stall.
  CheckWaits(scpi.get());
}

}  // namespace automation_calculate_e2e_test
}  // namespace orbel::test
