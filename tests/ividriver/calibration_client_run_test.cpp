// The stepped C client (support/driver_clients/zelna_step_client.c) against the built program
// on the emulated module, which the library starts: a full two-port calibration behind the
// bench's error boxes (support/calkit/solt_bench.h), each standard connected by rewriting the
// module's control file between steps and measured through the library, the corrected device
// fetched; markers, searches, marker math, limit and ripple limit tables, their reports and
// files, time domain and gating on the module's band-pass filter through that correction, and
// port extensions measured on offset standards; then the calibration module's functions
// without a module, and with one plugged and cabled by rewriting the modules' control file:
// orientation, SOLT2 (the device corrected again), SOLT1, ERESponse, the confidence check, and
// a module pulled at the next request. Every result is held against the analyzer's own replies
// on a platform client of the same program. One program start.
#include "built_program_fixture.h"

#include "platform/visa/visa_session.h"
#include "platform/usb/emulator_control.h"
#include "support/built_module.h"
#include "support/calkit/solt_bench.h"
#include "support/emulated_module_env.h"
#include "support/open_watch.h"
#include "support/piped_child.h"

#include <poll.h>

#include <cmath>
#include <tuple>

namespace orbel::test {
namespace {

using namespace solt_bench;
namespace visa = platform::visa;

const std::string kOk = "=0x00000000";

class CalibrationClientRun : public BuiltProgramTest {
protected:
  // The client's answer to one step; what follows its status when that is success.
  std::string Step(const std::string& line) { return client->Ask(line).value_or("<no answer>"); }
  std::string Value(const std::string& line) {
    const std::string answer = Step(line);
    const std::string verb = line.substr(0, line.find(' '));
    EXPECT_EQ(answer.rfind(verb + kOk, 0), 0u) << line << ": " << answer;
    return answer.size() > verb.size() + kOk.size() ? answer.substr(verb.size() + kOk.size() + 1) : "";
  }
  std::vector<double> Reals(const std::string& line) { return SplitReals(Value(line)); }

  // The platform client on the program the library started, found in the instance table.
  bool OpenDirect() {
    const auto live = platform::AnalyzerInstanceTable(platform::SystemInstanceTableHooks()).FindLive(resource);
    if (!live) return false;
    std::string name = live->slot.visaResource;
    if (const auto at = name.find("localhost"); at != std::string::npos) name.replace(at, 9, "127.0.0.1");
    if (visa::VisaSession::Open(name, direct) < 0) return false;
    direct->SetAttribute(visa::VI_ATTR_TMO_VALUE, 30000);
    return true;
  }
  std::string Ask(const std::string& query) {
    static char text[65536];
    text[0] = 0;
    if (direct->Queryf("%s\n", "%65535[^\n]", query.c_str(), text) < 0) return "<no reply>";
    return text;
  }
  std::vector<double> DirectReals(const std::string& query) { return SplitReals(Ask(query)); }
  void Send(const std::string& command) { EXPECT_EQ(Ask(command + ";:SYST:ERR?"), "0,\"No error\"") << command; }

  // The module set up anew behind the boxes with the connection, awaited until the raw data of
  // every path show the device.
  void ConnectBehindBoxes(const std::string& connection, const std::function<emu::TwoPort(int)>& device,
                          bool leak = true) {
    writeFile(home / "emulator.next", ControlText(home.path(), frequencies, leak, connection));
    std::filesystem::rename(home / "emulator.next", home / "emulator.txt");
    const auto raw = [&](int r, int s) {
      return DirectReals("SENS:DATA:RAWD? \"S" + std::to_string(r + 1) + std::to_string(s + 1) + "\"");
    };
    const auto shown = [&] { return RawDataShow(raw, frequencies, device, leak); };
    bool ok = false;
    for (int round = 0; round < 1500 && !(ok = shown()); ++round) ::poll(nullptr, 0, 20);
    ASSERT_TRUE(ok) << "the module never showed " << connection;
  }
  double F(int i) const { return frequencies[static_cast<std::size_t>(i)]; }

  // The library's corrected fetch of every path equal to the bench's device.
  void ExpectCorrectedDevice(double tolerance) {
    const int paths[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};  // the traces' [out][in]
    for (int n = 0; n < 4; ++n) {
      SCOPED_TRACE(n + 1);
      std::string text = Value("fetch-complex Channel1Trace" + std::to_string(n + 1));
      ASSERT_EQ(text.substr(0, text.find(' ')), "11");
      text = text.substr(text.find(' ') + 1);
      for (char& ch : text) ch = ch == ';' ? ',' : ch;
      const std::vector<double> got = SplitReals(text);
      ASSERT_EQ(got.size(), 22u);
      for (int i = 0; i < 11; ++i)
        EXPECT_LT(std::abs(C{got[2 * i], got[2 * i + 1]} - Device(F(i))[paths[n][0]][paths[n][1]]), tolerance) << F(i);
    }
  }

  // The kit in the analyzer and here, SOLT2 on ports 1 and 2 through the library, every
  // standard measured through it, applied.
  void Calibrate() {
    SoltKit k;
    for (const std::string& command : RemoteSoltKit(*kit, k)) Send(command);
    EXPECT_EQ(Value("cal-init Channel1 5 1 2"), "");
    EXPECT_EQ(Ask("SENS1:CORR:COLL:METH:TYPE?"), "SOLT2");
    // The actions' numbers: open 0, short 1, load 2, thru 3, isolation 4.
    for (const auto& [standard, action] : {std::pair{k.openStd, 0}, {k.shortStd, 1}, {k.loadStd, 2}}) {
      ConnectBehindBoxes(StandardConnection(home.path(), *kit, standard, frequencies),
                         [&, s = standard](int i) { return StandardPair(*kit, s, F(i)); });
      if (HasFatalFailure()) return;
      for (const char* port : {"1", "2"})
        EXPECT_EQ(Step("cal-action Channel1 " + std::string(port) + " " + port + " " + std::to_string(action)),
                  "cal-action" + kOk);
    }
    EXPECT_EQ(Step("cal-action Channel1 2 1 4"), "cal-action" + kOk);  // the loads still connected
    EXPECT_EQ(Step("cal-action Channel1 1 2 4"), "cal-action" + kOk);
    const auto thru = [&](int i) { return KitThru(*kit, k.thruStd, F(i)); };
    ConnectBehindBoxes(TwoPortConnection(home.path(), "thru.txt", frequencies, thru), thru);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Step("cal-action Channel1 2 1 3"), "cal-action" + kOk);
    EXPECT_EQ(Step("cal-action Channel1 1 2 3"), "cal-action" + kOk);
    EXPECT_EQ(Step("cal-apply Channel1"), "cal-apply" + kOk);
  }

  std::unique_ptr<PipedChild> client;
  std::unique_ptr<visa::VisaSession> direct;
  std::vector<double> frequencies;
  BenchKit kit = NewBenchKit();
};

TEST_F(CalibrationClientRun, CalibrationsMarkersLimitsAndExtensions) {
  UseResource("PXI3Slot6");
  UseExactEmulatedModule(home.path(), resource, "connect thru");
  // A calibration module of type 0 characterized on a grid that holds the sweep, not plugged yet.
  const std::optional<std::string> plug = BuiltModuleLines(home.path(), "drv", 0, "PD000001", "241:9e8:3.3e9");
  ASSERT_TRUE(plug) << "the module image builder failed (it needs python3-numpy)";
  ScopedEnv usb{platform::usb::kUsbEmulatorControlFileEnv, writeFile(home / "usb.txt", "").string()};
  client = std::make_unique<PipedChild>(std::vector<std::string>{ORBEL_ZELNA_STEP_CLIENT, resource});
  ASSERT_TRUE(client->Running());
  ASSERT_EQ(Step("open Simulate=false,QueryInstrStatus=true"), "open" + kOk);
  ASSERT_TRUE(OpenDirect());
  // Standard measurements answer once taken: the session waits long enough.
  ASSERT_EQ(Step("set-int Channel1 ZELNA_ATTR_SYSTEM_TIME_OUT_MILLISECONDS 30000"), "set-int" + kOk);
  Send("SENS:FREQ:STAR 1E9;STOP 3E9;:SENS:SWE:POIN 11");
  Send("CALC:PAR:COUN 4;:CALC:PAR1:DEF S11;:CALC:PAR2:DEF S21;:CALC:PAR3:DEF S12;:CALC:PAR4:DEF S22");
  Send("FORM:DATA ASC");
  frequencies = DirectReals("SENS:FREQ:DATA?");
  ASSERT_EQ(frequencies.size(), 11u);

  Calibrate();
  ASSERT_FALSE(HasFatalFailure());
  // The corrected device, every path through the library's fetch.
  const auto device = [&](int i) { return Device(F(i)); };
  ConnectBehindBoxes(TwoPortConnection(home.path(), "device.txt", frequencies, device), device);
  ASSERT_FALSE(HasFatalFailure());
  ExpectCorrectedDevice(kTolerance);
  // The module's band-pass filter through the correction.
  const auto filter = [&](int i) { return emu::BandPassFilter(F(i)); };
  ConnectBehindBoxes("connect dut", filter);
  ASSERT_FALSE(HasFatalFailure());
  Send("CALC1:PAR2:SEL;:CALC1:TRAC2:MARK1 ON");
  const std::string marker = "Channel1Trace2Marker1";
  const auto expectSame = [](const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9 * (1 + std::fabs(want[i]))) << i;
  };
  EXPECT_EQ(Step("set-real " + marker + " ZELNA_ATTR_MARKER_STIMULUS " + JoinReals({F(3)})), "set-real" + kOk);
  const std::vector<double> formatted = [&] {
    std::string text = Value("fetch-formatted Channel1Trace2");
    text = text.substr(text.find(' ') + 1);
    for (char& ch : text) ch = ch == ';' ? ',' : ch;
    return SplitReals(text);
  }();
  ASSERT_EQ(formatted.size(), 22u);
  const std::vector<double> value = Reals("marker-value " + marker);
  ASSERT_EQ(value.size(), 2u);
  EXPECT_NEAR(value[0], formatted[6], kTolerance);
  EXPECT_NEAR(std::pow(10, value[0] / 20), std::abs(emu::BandPassFilter(F(3))[1][0]), kTolerance);
  // The maximum search, and the marker-to functions.
  EXPECT_EQ(Step("set-int " + marker + " ZELNA_ATTR_MARKER_SEARCH_TYPE 0"), "set-int" + kOk);
  EXPECT_EQ(Step("marker-search " + marker), "marker-search" + kOk);
  const std::vector<double> peak = Reals("get-real " + marker + " ZELNA_ATTR_MARKER_STIMULUS");
  ASSERT_EQ(peak.size(), 1u);
  EXPECT_EQ(peak, DirectReals("CALC1:TRAC2:MARK1:X?"));
  std::size_t best = 0;
  for (std::size_t i = 1; i < frequencies.size(); ++i)
    if (formatted[2 * i] > formatted[2 * best]) best = i;
  EXPECT_EQ(peak[0], frequencies[best]);
  EXPECT_EQ(Step("set-bool Channel1Trace2 ZELNA_ATTR_MARKER_MATH_STATISTICS 1"), "set-bool" + kOk);
  const std::vector<double> statistics = Reals("statistics Channel1Trace2");
  ASSERT_EQ(statistics.size(), 3u);
  const std::vector<double> directStatistics = DirectReals("CALC1:TRAC2:MST:DATA?");
  ASSERT_EQ(directStatistics.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(statistics[k], directStatistics[k], 1e-9 * (1 + std::fabs(statistics[k])));
  EXPECT_EQ(Step("marker-reference " + marker), "marker-reference" + kOk);
  EXPECT_NEAR(DirectReals("DISP:WIND1:TRAC2:Y:RLEV?").at(0), Reals("marker-value " + marker).at(0), 1e-9);

  // Limit tables of 1, 3 and 100 segments round-trip; pass and fail on the filter.
  for (int segments : {1, 3, 100}) {
    SCOPED_TRACE(segments);
    std::string table;
    for (int s = 0; s < segments; ++s) {
      // Whole megahertz, which the analyzer's reply gives exactly.
      const double width = 1e6 * std::floor(2000.0 / segments);
      const double begin = 1e9 + width * s, end = 1e9 + width * (s + 1);
      table += (s ? ";" : "") + std::to_string(1 + s % 2) + "," + JoinReals({begin, end, -1.5 - s, -2.5 - s});
    }
    EXPECT_EQ(Step("limit-set Channel1Trace2 " + table), "limit-set" + kOk);
    std::string back = Value("limit-get Channel1Trace2 128");
    EXPECT_EQ(back.substr(0, back.find(' ')), std::to_string(segments));
    const std::vector<double> got = SplitReals([&] {
      std::string text = back.substr(back.find(' ') + 1);
      for (char& ch : text) ch = ch == ';' ? ',' : ch;
      return text;
    }());
    std::string want = table;
    for (char& ch : want) ch = ch == ';' ? ',' : ch;
    const std::vector<double> sent = SplitReals(want);
    ASSERT_EQ(got.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) EXPECT_NEAR(got[i], sent[i], 1e-9 * (1 + std::fabs(sent[i]))) << i;
  }
  EXPECT_EQ(Step("limit-save Channel1Trace2 driver_limits"), "limit-save" + kOk);
  Send("CALC1:TRAC2:LIM ON");
  const double top = *std::max_element(formatted.begin(), formatted.end());
  for (const auto& [upper, result] : {std::pair{top + 1, "0"}, {top - 1, "1"}}) {
    EXPECT_EQ(Step("limit-set Channel1Trace2 1," + JoinReals({1e9, 3e9, upper, upper})), "limit-set" + kOk);
    EXPECT_EQ(Ask("INIT1:CONT OFF;:TRIG:SOUR BUS;:INIT1;:TRIG:WAIT WTRG;:TRIG:SING;*OPC?"), "1");
    EXPECT_EQ(Value("limit-status Channel1Trace2"), result) << upper;
    EXPECT_EQ(Ask("CALC1:TRAC2:LIM:FAIL?"), result);
  }

  // The report of the failing test and the table's file, as the analyzer gives them.
  {
    std::string report = Value("limit-report Channel1Trace2 1601");
    for (char& ch : report) ch = ch == ' ' ? ',' : ch;
    std::vector<double> want = DirectReals("CALC1:TRAC2:LIM:REP?");
    want.insert(want.begin(), std::stod(Ask("CALC1:TRAC2:LIM:REP:POIN?")));
    EXPECT_GT(want.size(), 1u);
    expectSame(SplitReals(report), want);
  }
  EXPECT_EQ(Step("limit-restore Channel1Trace2 driver_limits"), "limit-restore" + kOk);
  EXPECT_EQ(Value("limit-get Channel1Trace2 0").substr(0, 4), "100 ");

  // Ripple tables of 1 and 12 bands round-trip; pass and fail; the report; cleared; its file.
  for (int bands : {1, 12}) {
    SCOPED_TRACE(bands);
    std::string table;
    const double width = 1e6 * std::floor(2000.0 / bands);
    for (int b = 0; b < bands; ++b)
      table += (b ? ";" : "") + std::string("1,") + JoinReals({1e9 + width * b, 1e9 + width * (b + 1), 0.5 + 0.25 * b});
    EXPECT_EQ(Step("ripple-set Channel1Trace2 " + table), "ripple-set" + kOk);
    std::string back = Value("ripple-get Channel1Trace2 12");
    EXPECT_EQ(back.substr(0, back.find(' ')), std::to_string(bands));
    back = back.substr(back.find(' ') + 1);
    for (char* text : {&back[0], &table[0]})
      for (; *text; ++text) *text = *text == ';' ? ',' : *text;
    expectSame(SplitReals(back), SplitReals(table));
  }
  EXPECT_EQ(Step("ripple-save Channel1Trace2 driver_ripple"), "ripple-save" + kOk);
  Send("CALC1:TRAC2:RLIM ON");
  for (const auto& [ripple, result] : {std::pair{200.0, "0"}, {1e-3, "1"}}) {
    EXPECT_EQ(Step("ripple-set Channel1Trace2 1," + JoinReals({1e9, 3e9, ripple})), "ripple-set" + kOk);
    EXPECT_EQ(Ask("INIT1;:TRIG:WAIT WTRG;:TRIG:SING;*OPC?"), "1");
    EXPECT_EQ(Value("ripple-status Channel1Trace2"), result) << ripple;
    EXPECT_EQ(Ask("CALC1:TRAC2:RLIM:FAIL?"), result);
    std::string report = Value("ripple-report Channel1Trace2 12");
    for (char& ch : report) ch = ch == ' ' || ch == ';' ? ',' : ch;
    expectSame(SplitReals(report), DirectReals("CALC1:TRAC2:RLIM:REP?"));
  }
  EXPECT_EQ(Step("ripple-clear Channel1Trace2"), "ripple-clear" + kOk);
  EXPECT_EQ(Value("ripple-get Channel1Trace2 12"), "0 ");
  EXPECT_EQ(DirectReals("CALC1:TRAC2:RLIM:DATA?"), std::vector<double>{0});
  EXPECT_EQ(Step("ripple-restore Channel1Trace2 driver_ripple"), "ripple-restore" + kOk);
  EXPECT_EQ(Value("ripple-get Channel1Trace2 0").substr(0, 3), "12 ");

  // Time domain and gating read back; impulse reached from band-pass.
  for (const char* type : {"0", "2"}) {
    EXPECT_EQ(Step(std::string("set-int Channel1Trace1 ZELNA_ATTR_TIME_DOMAIN_TRANSFORM_TYPE ") + type), "set-int" + kOk);
    EXPECT_EQ(Value("get-int Channel1Trace1 ZELNA_ATTR_TIME_DOMAIN_TRANSFORM_TYPE"), type);
  }
  EXPECT_EQ(Ask("CALC1:TRAC1:TRAN:TIME?"), "LPAS");
  EXPECT_EQ(Ask("CALC1:TRAC1:TRAN:TIME:STIM?"), "IMP");
  for (const auto& [name, query, value] :
       {std::tuple{"TIME_DOMAIN_START", "CALC1:TRAC1:TRAN:TIME:STAR?", -1e-9}, {"TIME_DOMAIN_STOP", "CALC1:TRAC1:TRAN:TIME:STOP?", 4e-9},
        {"TIME_DOMAIN_GATING_START", "CALC1:TRAC1:FILT:TIME:STAR?", 0.5e-9},
        {"TIME_DOMAIN_GATING_STOP", "CALC1:TRAC1:FILT:TIME:STOP?", 2e-9}}) {
    const std::string attribute = std::string(" ZELNA_ATTR_") + name;
    EXPECT_EQ(Step("set-real Channel1Trace1" + attribute + " " + JoinReals({value})), "set-real" + kOk);
    const std::vector<double> back = Reals("get-real Channel1Trace1" + attribute);
    EXPECT_EQ(back, std::vector<double>{value}) << name;
    EXPECT_EQ(DirectReals(query), back) << name;
  }
  for (const char* on : {"1", "0"}) {
    EXPECT_EQ(Step(std::string("set-bool Channel1Trace1 ZELNA_ATTR_TIME_DOMAIN_GATING ") + on), "set-bool" + kOk);
    EXPECT_EQ(Value("get-bool Channel1Trace1 ZELNA_ATTR_TIME_DOMAIN_GATING"), on);
    EXPECT_EQ(Ask("CALC1:TRAC1:FILT:TIME:STAT?"), on);
  }

  // Bandwidth and flatness as the analyzer lists them.
  EXPECT_EQ(Step("set-bool Channel1Trace2 ZELNA_ATTR_MARKER_MATH_BANDWIDTH_SEARCH 1"), "set-bool" + kOk);
  expectSame(Reals("bandwidth " + marker), DirectReals("CALC1:TRAC2:MARK1:BWID:DATA?"));
  Send("CALC1:TRAC2:MARK2 ON;:CALC1:TRAC2:MARK2:X " + JoinReals({F(8)}));
  for (const std::string& row : {"set-int Channel1Trace2 ZELNA_ATTR_MARKER_MATH_FLATNESS_START 1",
                                 "set-int Channel1Trace2 ZELNA_ATTR_MARKER_MATH_FLATNESS_STOP 2",
                                 "set-bool Channel1Trace2 ZELNA_ATTR_MARKER_MATH_FLATNESS 1"})
    EXPECT_EQ(Step(row), row.substr(0, row.find(' ')) + kOk);
  expectSame(Reals("flatness Channel1Trace2"), DirectReals("CALC1:TRAC2:MARK:MATH:FLAT:DATA?"));

  // The marker-to functions move the sweep to the marker.
  EXPECT_EQ(Step("marker-center " + marker), "marker-center" + kOk);
  EXPECT_EQ(DirectReals("SENS1:FREQ:CENT?"), Reals("get-real " + marker + " ZELNA_ATTR_MARKER_STIMULUS"));
  for (const auto& [verb, point, query] : {std::tuple{"marker-start", 2, "SENS1:FREQ:STAR?"}, {"marker-stop", 8, "SENS1:FREQ:STOP?"}}) {
    const std::vector<double> now = DirectReals("SENS1:FREQ:DATA?");
    ASSERT_EQ(now.size(), 11u);
    EXPECT_EQ(Step("set-real " + marker + " ZELNA_ATTR_MARKER_STIMULUS " + JoinReals({now[point]})), "set-real" + kOk);
    EXPECT_EQ(Step(std::string(verb) + " " + marker), verb + kOk);
    EXPECT_EQ(DirectReals(query), std::vector<double>{now[point]}) << verb;
  }

  // The marker table with none, one and all sixteen markers on, read into arrays of two.
  for (int on : {0, 1, 16}) {
    SCOPED_TRACE(on);
    std::string command;
    for (int m = 1; m <= 16; ++m)
      command += (m > 1 ? ";:" : "") + std::string("CALC1:TRAC2:MARK") + std::to_string(m) + (m <= on ? " ON" : " OFF");
    Send(command);
    std::string table = Value("marker-table Channel1Trace2 2");
    for (char& ch : table) ch = ch == ';' || ch == ' ' ? ',' : ch;
    const std::vector<double> got = SplitReals(table), want = DirectReals("CALC1:TRAC2:MARK:DATA?");
    ASSERT_EQ(want.size(), 1 + 3u * on);
    expectSame(got, std::vector<double>(want.begin(), want.begin() + 1 + 3 * std::min(on, 2)));
  }

  // Port extensions measured on a short 50 ps behind port 1, then an open 50 ps behind port 2:
  // the measured port's attributes equal the analyzer's, the other port's stay.
  Send("SENS1:FREQ:STAR 1E9;STOP 3E9;:TRIG:SOUR INT;:INIT1:CONT ON");
  ASSERT_EQ(DirectReals("SENS1:FREQ:DATA?"), frequencies);
  const auto offset = [&](int i, double sign) { return sign * std::polar(1.0, -4 * M_PI * F(i) * 50e-12); };
  const auto extensions = [&](int port) {
    std::vector<double> values;
    for (const char* name : {"TIME", "LOSS1_VALUE", "FREQ1_VALUE"})
      for (const double v : Reals("get-real Channel1Port" + std::to_string(port) + " ZELNA_ATTR_PORT_EXTENSIONS_" + name))
        values.push_back(v);
    const std::string header = "SENS1:CORR:EXT:PORT" + std::to_string(port);
    std::vector<double> direct;
    for (const char* query : {":TIME?", ":LOSS1?", ":FREQ1?"})
      for (const double v : DirectReals(header + query)) direct.push_back(v);
    EXPECT_EQ(values, direct) << port;
    return values;
  };
  for (const auto& [port, verb, sign] : {std::tuple{1, "extension-short", -1.0}, {2, "extension-open", 1.0}}) {
    SCOPED_TRACE(verb);
    std::vector<TableRow> rows[2];
    for (int i = 0; i < 11; ++i)
      for (int p = 0; p < 2; ++p) rows[p].push_back({F(i), {p + 1 == port ? offset(i, sign) : C{}}});
    const auto standard = [&, p = port - 1, sg = sign](int i) {
      emu::TwoPort t{};
      t[p][p] = offset(i, sg);
      return t;
    };
    ConnectBehindBoxes("connect port1=file=" + WriteTableFile(home / "ext1.txt", rows[0]).string() +
                           " port2=file=" + WriteTableFile(home / "ext2.txt", rows[1]).string(),
                       standard);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<double> other = extensions(3 - port);
    EXPECT_EQ(Step(std::string(verb) + " Channel1Port" + std::to_string(port)), verb + kOk);
    EXPECT_NEAR(extensions(port).at(0), 50e-12, 1e-12);
    EXPECT_EQ(extensions(3 - port), other);
  }
  EXPECT_EQ(Step("set-bool Channel1 ZELNA_ATTR_PORT_EXTENSIONS 0"), "set-bool" + kOk);  // the measurement turned them on
  EXPECT_EQ(Ask("SENS1:CORR:EXT?"), "0");

  // Cancel drops the standards measured since; reset ends the correction.
  EXPECT_EQ(Step("cal-cancel Channel1"), "cal-cancel" + kOk);
  EXPECT_EQ(Value("cal-info Channel1 1 2"), Ask("SENS1:CORR:INF? 1,2"));
  EXPECT_NE(Value("cal-info Channel1 1 2"), "CAL OFF");
  EXPECT_EQ(Step("cal-reset Channel1"), "cal-reset" + kOk);
  EXPECT_EQ(Value("cal-info Channel1 1 2"), "CAL OFF");
  EXPECT_EQ(Ask("SENS1:CORR:INF? 1,2"), "CAL OFF");

  // No calibration module: its functions give the analyzer's refusal.
  EXPECT_EQ(Step("orientation").substr(0, 22), "orientation=0xBFFA5241");
  EXPECT_EQ(Step("module-cal Channel1 1 1 2").substr(0, 21), "module-cal=0xBFFA5241");  // SOLT2
  EXPECT_EQ(Step("confidence Channel1").substr(0, 21), "confidence=0xBFFA5241");

  // The module plugged and cabled straight (A to port 1, B to port 2), the ports behind the
  // boxes without the leak (a module calibration measures no isolation), the sweep back.
  Send("SENS1:FREQ:STAR 1E9;STOP 3E9;:TRIG:SOUR INT;:INIT1:CONT ON");
  ASSERT_EQ(DirectReals("SENS1:FREQ:DATA?"), frequencies);
  // The modules' control file replaced whole, awaited until the program has read it. Lines
  // before the plug lines act before the module's standards line, which makes a cabled module
  // hand its ports over again.
  const auto modules = [&](const std::string& before, const std::string& after) {
    writeFile(home / "usb.next", before + *plug + after);
    OpenWatch read(home / "usb.next");
    ASSERT_TRUE(read.Watching());
    std::filesystem::rename(home / "usb.next", home / "usb.txt");
    bool seen = false;
    for (int round = 0; round < 1500 && !(seen = read.Touched()); ++round) ::poll(nullptr, 0, 20);
    ASSERT_TRUE(seen) << "the program never read " << before << after;
  };
  // Cabled to this PXI module by name, so that its own control file's connection takes the
  // ports again once the module is uncabled.
  const std::string cable = "cable drv A=1 B=2 resource=" + resource + "\n";
  modules("", cable);
  bool ready = false;
  for (int round = 0; round < 1500 && !(ready = Ask("SYST:COMM:ECAL:READ?") == "1"); ++round) ::poll(nullptr, 0, 20);
  ASSERT_TRUE(ready) << "the module never came";
  const auto thru = [](int) {
    emu::TwoPort s{};
    s[1][0] = s[0][1] = 1.0;
    return s;
  };
  ConnectBehindBoxes("connect thru", thru, false);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(Step("orientation"), "orientation" + kOk);
  EXPECT_EQ(Step("module-cal Channel1 1 1 2"), "module-cal" + kOk);
  EXPECT_EQ(Ask("SENS1:CORR:TYPE1?"), "SOLT2,1,2");
  // The device in place of the module, through the module's calibration.
  modules("cable drv none\n", "");
  ConnectBehindBoxes(TwoPortConnection(home.path(), "device.txt", frequencies, device), device, false);
  ASSERT_FALSE(HasFatalFailure());
  ExpectCorrectedDevice(kTolerance);
  modules("", cable);
  EXPECT_EQ(Step("module-cal Channel1 0 1 1"), "module-cal" + kOk);  // SOLT1 on port 1
  EXPECT_EQ(Ask("SENS1:CORR:TYPE1?"), "SOLT1,1");
  EXPECT_EQ(Step("module-cal Channel1 2 1 2"), "module-cal" + kOk);  // ERESponse
  EXPECT_EQ(Value("cal-info Channel1 1 2"), Ask("SENS1:CORR:INF? 1,2"));
  EXPECT_EQ(Step("confidence Channel1"), "confidence" + kOk);
  // Pulled at the next request: the analyzer's error and text (its orientation, the procedure's
  // first step, fails), the calibration kept.
  const std::string before = Ask("SENS1:CORR:INF? 1,2");
  modules("", cable + "fault drv unplug\n");
  const std::string pulled = Step("module-cal Channel1 1 1 2");
  EXPECT_EQ(pulled, "module-cal=0xBFFA5230 ACM Auto-Orientation Error");
  EXPECT_EQ(Ask("SENS1:CORR:INF? 1,2"), before);

  direct->Close();
  EXPECT_EQ(Step("close"), "close" + kOk);
  EXPECT_EQ(client->Finish(), 0);
  ExpectProgramEnded();
}

}  // namespace
}  // namespace orbel::test
