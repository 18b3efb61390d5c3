// The correction state commands on the emulated module: the switch, clearing, type and
// description of the correction each calibration method installs (and that of a remote
// calibration), the port extension with its loss terms, the system impedance, the cable
// correction, the calibration sweeps' trigger and the automatic port extension measured on an
// offset short.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "scpi/collect_host.h"
#include "scpi/command_cases.h"
#include "model/channel/channel_trace.h"
#include "model/stages/correction_tables.h"
#include "model/measurement_kind.h"
#include "sweep/trigger_operations.h"

namespace orbel::test {
namespace correction_commands_test {

const std::string kOk;
const std::string kHeaderError = "-110,\"Command header error\"";  // suffix 0
const std::string kOverflow = "-106,\"Numeric parameter overflow\"";

class CorrectionHost : public CollectHost {
protected:
  void Install(int type, int r, int s, const int ports[2]) {
    Range(0).Corrections().SetCorrection(r, s, std::make_unique<TCorrRange>(type, ports, Range(0).Plan()));
  }
  // The channel's first trace measures S(r+1)(s+1).
  void Measure(int r, int s) { Channel().SetTraceMeasurement(0, kMeasSParameter, r, s); }
  std::string Reply(const std::string& q) { return a->Query(q).value_or("(none)"); }
};

// Each method's tables as its calibration installs them, then what STATe, TYPE#?, INFormation?
// (date, time and the method's abbreviation) and CLEar tell of them.
TEST_F(CorrectionHost, StateTypeAndInformationOfEachMethod) {
  struct Table {
    int r, s;
  };
  struct Row {
    const char* method;
    int type;
    int ports[2];
    std::vector<Table> tables;
    int traceR, traceS;  // the trace asked for
    const char* typeReply;
    std::string label;  // the method's abbreviation in INFormation?
  };
  const std::vector<Row> rows = {
      {"RESPO", 1, {1, 1}, {{1, 1}}, 1, 1, "RESPO,2", "RO"},
      {"RESPS", 2, {0, 0}, {{0, 0}}, 0, 0, "RESPS,1", "RS"},
      {"RESPT", 0, {1, 0}, {{1, 0}}, 1, 0, "RESPT,2,1", "RT"},
      {"SOLT1", 3, {0, 0}, {{0, 0}}, 0, 0, "SOLT1,1", "F1"},
      {"ERESponse", 4, {1, 0}, {{0, 0}, {1, 0}}, 1, 0, "1PATH,2,1", "OP"},
      {"SOLT2", 5, {0, 1}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 0, 1, "SOLT2,1,2", "F2"},
      {"TRL2", 6, {0, 1}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 1, 1, "NONE", "TRL"},
      // The adapter removal leaves a one-port table of its port.
      {"adapter removal", 3, {1, 1}, {{1, 1}}, 1, 1, "SOLT1,2", "F1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.method);
    ASSERT_EQ(Reply("SENS:CORR:CLE;STAT ON;STAT?"), "1");
    for (const Table& t : row.tables) Install(row.type, t.r, t.s, row.ports);
    Measure(row.traceR, row.traceS);
    EXPECT_EQ(Reply("SENS:CORR:TYPE1?"), row.typeReply);
    const std::string info =
        Reply("SENS:CORR:INF? " + std::to_string(row.traceR + 1) + "," + std::to_string(row.traceS + 1));
    // "yyyy/mm/dd hh:nn:ss, <type>"
    ASSERT_GE(info.size(), 21u) << info;
    EXPECT_EQ(info[4], '/');
    EXPECT_EQ(info[10], ' ');
    EXPECT_EQ(info[13], ':');
    EXPECT_EQ(info.substr(19, 2), ", ");
    // Then the method's abbreviation, up to the next item if any (npos - 21 takes the rest).
    EXPECT_EQ(info.substr(21, info.find(',', 21) - 21), row.label) << info;
    // A path the method left without a table.
    if (row.tables.size() == 1) {
      const int otherR = 1 - row.tables[0].r, otherS = 1 - row.tables[0].s;
      EXPECT_EQ(Reply("SENS:CORR:INF? " + std::to_string(otherR + 1) + "," + std::to_string(otherS + 1)), "CAL OFF");
    }
    EXPECT_EQ(Reply("SENS:CORR:STAT OFF;STAT?"), "0");
    EXPECT_EQ(Reply("SENS:CORR:TYPE1?"), row.typeReply) << "the switch keeps the tables";
    EXPECT_EQ(Reply("SENS:CORR:CLE;TYPE1?"), "NONE");
    EXPECT_EQ(Reply("SENS:CORR:INF? " + std::to_string(row.traceR + 1) + "," + std::to_string(row.traceS + 1)),
              "CAL OFF");
    EXPECT_EQ(Error(*a), "0,\"No error\"");
  }
  // A trace of another kind has no table; bad traces, ports and channels.
  Install(3, 0, 0, std::array<int, 2>{0, 0}.data());
  Channel().SetTraceMeasurement(0, kMeasRefWave, 0, 0);
  RunCommandCases(*a, {
                          {"SENS:CORR:TYPE1?", "NONE", kOk},
                          {"SENS:CORR:TYPE5?", "", "-202,\"Trace index out of range\""},
                          {"SENS:CORR:INF? 3,1", "", kPortIndexError},
                          {"SENS:CORR:INF? 1,0", "", kPortIndexError},
                          {"SENS:CORR:INF? 2147483648,1", "", kPortIndexError},
                          {"SENS3:CORR:STAT ON", "", kChannelRangeError},
                          {"SENS3:CORR:CLE", "", kChannelRangeError},
                      });
  EXPECT_NE(Range(0).Corrections().GetCorrRange(0, 0), nullptr) << "the refused commands left the table";
}

// A calibration finished remotely describes itself as a front-panel one: its kit label, IF
// bandwidth and power.
TEST_F(CorrectionHost, RemoteCalibrationNamesKitBandwidthAndPower) {
  Kit().SetLabel("Bench kit");
  ASSERT_TRUE(Done(*a, "SENS:CORR:COLL:METH:SOLT1 2"));
  // The standards as measured through a perfect port.
  for (const auto& [node, standard] : {std::pair{"OPEN", openStd}, {"SHOR", shortStd}, {"LOAD", loadStd}}) {
    std::string list;
    for (int i = 0; i < Points(); ++i) {
      const Complex g = Kit().CalcOnePortStdGamma(1, standard, Frequency(i));
      list += (list.empty() ? "" : ",") + ScpiReal(g.re) + "," + ScpiReal(g.im);
    }
    ASSERT_EQ(Reply(std::string("SENS:CORR:COLL:DATA:") + node + " 2," + list + ";:SYST:ERR?"), "0,\"No error\"");
  }
  ASSERT_EQ(Reply("SENS:CORR:COLL:SAVE;:SYST:ERR?"), "0,\"No error\"");
  Measure(1, 1);
  EXPECT_EQ(Reply("SENS:CORR:TYPE1?"), "SOLT1,2");
  const TCorrRange* table = Range(0).Corrections().GetCorrRange(1, 1);
  ASSERT_TRUE(table);
  const std::string info = Reply("SENS:CORR:INF? 2,2");
  EXPECT_NE(info.find(", F1"), std::string::npos) << info;
  for (const std::string& part : {table->CalIFBW, table->CalPower, std::string("Bench kit")}) {
    EXPECT_FALSE(part.empty());
    EXPECT_NE(info.find(", " + part), std::string::npos) << part << " in " << info;
  }
}

TEST_F(CorrectionHost, PortExtensionCableAndImpedanceSettings) {
  RunCommandCases(
      *a, {
              {"SENS:CORR:EXT ON;EXT?", "1", kOk},
              {"SENS:CORR:EXT:STAT OFF;STAT?", "0", kOk},
              {"SENS:CORR:EXT:PORT1:TIME 1E-9;TIME?", ScpiReal(1e-9), kOk},
              {"SENS:CORR:EXT:PORT2:TIME -1E43;TIME?", ScpiReal(-1e43), kOk},
              {"SENS:CORR:EXT:PORT3:TIME 1E-9", "", kPortIndexError},
              {"SENS:CORR:EXT:PORT1:TIME?", ScpiReal(1e-9), kOk},
              {"SENS:CORR:EXT:PORT2:LOSS1 1E43;LOSS1?", ScpiReal(1e43), kOk},
              {"SENS:CORR:EXT:PORT1:LOSS2 -3;INCL2 ON;INCL2?", "1", kOk},
              {"SENS:CORR:EXT:PORT1:FREQ1 2E9;FREQ1?", ScpiReal(2e9), kOk},
              {"SENS:CORR:EXT:PORT1:LDC 0.5;LDC?", ScpiReal(0.5), kOk},
              {"SENS:CORR:EXT:PORT2:LOSS1?", ScpiReal(1e43), kOk},
              {"SENS:CORR:EXT:PORT2:LOSS2?", ScpiReal(0), kOk},
              {"SENS:CORR:EXT:PORT1:LOSS2?", ScpiReal(-3), kOk},
              {"SENS:CORR:EXT:PORT2:LOSS3 1", "", "-222,\"Data out of range\""},
              {"SENS:CORR:EXT:PORT1:INCL3?", "", "-222,\"Data out of range\""},
              {"SENS:CORR:EXT:PORT3:LDC?", "", kPortIndexError},
              {"SENS:CORR:EXT:PORT0:LOSS1 1", "", kHeaderError},
              {"SENS:CORR:EXT:PORT2147483648:LOSS1 1", "", kHeaderError},
              {"SENS:CORR:EXT:PORT2147483648:TIME 1", "", kHeaderError},
              {"SENS:CORR:EXT:PORT2147483648:TIME?", "", kHeaderError},
              {"SENS:CORR:EXT:AUTO:CONF AMKR;CONF?", "AMKR", kOk},
              {"SENS:CORR:EXT:AUTO:CONF XYZ", "", kDataTypeError},
              {"SENS:CORR:EXT:AUTO:PORT2 OFF;PORT2?", "0", kOk},
              {"SENS:CORR:EXT:AUTO:PORT3 OFF", "", kPortIndexError},
              {"SENS:CORR:EXT:AUTO:LOSS ON;LOSS?", "1", kOk},
              {"SENS:CORR:EXT:AUTO:DCOF ON;DCOF?", "1", kOk},
              {"SENS:CORR:TRAN:TIME:STAT ON;STAT?", "1", kOk},
              {"SENS:CORR:TRAN:TIME:RVEL 2;RVEL?", ScpiReal(1), kOk},
              {"SENS:CORR:TRAN:TIME:RVEL 0;RVEL?", ScpiReal(0.01), kOk},
              {"SENS:CORR:TRAN:TIME:FREQ 0;FREQ?", ScpiReal(1), kOk},
              {"SENS:CORR:TRAN:TIME:FREQ 1E30;FREQ?", ScpiReal(999e9), kOk},
              {"SENS:CORR:TRAN:TIME:LOSS -1E43;LOSS?", ScpiReal(-1e43), kOk},
              {"SENS:CORR:IMP 1E6;IMP?", ScpiReal(1000), kOk},
              {"SENS:CORR:PORT2:IMP?", ScpiReal(1000), kOk},
              {"SENS:CORR:IMP:INP:MAGN 0;:SENS:CORR:PORT1:IMP:INP:MAGN?", ScpiReal(1), kOk},
              {"SENS:CORR:IMP -50;IMP?", ScpiReal(1), kOk},
              {"SENS:CORR:IMP 1E30;IMP?", ScpiReal(1000), kOk},
              {"SENS:CORR:IMP 1E300", "", kOverflow},  // refused by the parser: nothing changes
              {"SENS:CORR:PORT2:IMP 75;IMP?", ScpiReal(75), kOk},
              {"SENS:CORR:IMP?", ScpiReal(1000), kOk},
              {"SENS:CORR:PORT3:IMP 50", "", kPortIndexError},
              {"SENS:CORR:PORT0:IMP?", "", kHeaderError},
              {"SENS:CORR:PORT2147483648:IMP 50", "", kHeaderError},
              {"SENS:CORR:PORT2147483648:IMP?", "", kHeaderError},
              {"SENS:CORR:IMP:SEL:AUTO OFF;AUTO?", "0", kOk},
              {"SENS3:CORR:EXT ON", "", kChannelRangeError},
              {"SENS3:CORR:TRAN:TIME:RVEL 0.5", "", kChannelRangeError},
          });
  // A query leaves its port selected, and a refused loss term selected its port first.
  EXPECT_EQ(Range(0).Fixture().ExtSelectPort, 0);
  ASSERT_EQ(Reply("SENS:CORR:EXT:PORT2:LDC?"), ScpiReal(0));
  EXPECT_EQ(Range(0).Fixture().ExtSelectPort, 1);
  a->Send("SENS:CORR:EXT:PORT1:FREQ3 5\n");
  EXPECT_EQ(Error(*a), "-222,\"Data out of range\"");
  EXPECT_EQ(Range(0).Fixture().ExtSelectPort, 0);
  // A changed cable value deselects the table's cable.
  Channel().SelectedCable = 0;
  ASSERT_EQ(Reply("SENS:CORR:TRAN:TIME:RVEL 0.66;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(Channel().SelectedCable, -1);
}

// With OFF the calibration sweeps wait for the trigger system.
TEST_F(CorrectionHost, TriggerFreeOffMakesCalibrationSweepsFollowTheTrigger) {
  ConnectReflection(openStd);
  ASSERT_EQ(Reply("SENS:CORR:TRIG:FREE OFF;FREE?"), "0");
  EXPECT_EQ(Range(0).Raw().CalTrigSource, kCalTrigSystem);
  ASSERT_EQ(b->Query("TRIG:SOUR BUS;:SYST:ERR?").value_or(""), "0,\"No error\"");
  a->Send("SENS:CORR:COLL:OPEN 1;*OPC?\n");
  ASSERT_TRUE(RunUntil([&] { return state.State == 1; }));
  const int sweeps = swept.SweepEnds();
  RunUntil([] { return false; }, 200);
  EXPECT_EQ(state.State, 1) << "no trigger, no calibration sweep";
  EXPECT_EQ(swept.SweepEnds(), sweeps);
  FireBusTrigger(scanner);
  EXPECT_EQ(a->ReadLine().value_or(""), "1");
  EXPECT_EQ(Error(*a), "0,\"No error\"");
  ASSERT_EQ(Reply("SENS:CORR:TRIG:FREE:STAT ON;STAT?"), "1");
  EXPECT_EQ(Range(0).Raw().CalTrigSource, kCalTrigFreeRun);
}

// An offset short of known one-way delay at port 1: the measured extension is that delay and
// port extension goes on; a zero span measures nothing and says so.
TEST_F(CorrectionHost, AutomaticExtensionMeasuresAnOffsetShort) {
  const double delay = 85e-12;
  Command("connect port1=file=" +
          OnePortFile("offset_short.txt", [&](int i) { return -std::polar(1.0, -4 * kPi * Frequency(i) * delay); })
              .string() +
          " port2=file=" + OnePortFile("match.txt", [](int) { return std::complex<double>{}; }).string());
  ASSERT_EQ(Reply("SENS:CORR:EXT:AUTO:PORT2 OFF;:SENS:CORR:EXT:AUTO:MEAS SHOR;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_NEAR(Range(0).GetPortExtension(0), delay, 0.5e-12);
  EXPECT_EQ(Range(0).GetPortExtension(1), 0) << "port 2 took no part";
  EXPECT_TRUE(Range(0).Switches().PortExtensionsEnabled);
  ASSERT_EQ(Reply("SENS:CORR:EXT:AUTO:RESET;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_FALSE(Channel().IsAutoPortExtensionMeasured(0, 0));

  Range(0).SetPortExtension(0, 0);
  ASSERT_EQ(Reply("SENS:FREQ:SPAN 0;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(Reply("SENS:CORR:EXT:AUTO:MEAS OPEN;:SYST:ERR?"), "-200,\"Execution error\"");
  EXPECT_EQ(Range(0).GetPortExtension(0), 0);
  // Neither port taking part: nothing to measure and nothing to report.
  EXPECT_EQ(Reply("SENS:CORR:EXT:AUTO:PORT1 OFF;:SENS:CORR:EXT:AUTO:MEAS OPEN;:SYST:ERR?"), "0,\"No error\"");
}

// Another connection changes the sweep while the extension's sweep runs: that sweep is
// aborted, the measurement gives 200 in its own connection and the extension stays.
TEST_F(CorrectionHost, AutomaticExtensionOnAnAbortedSweepGives200) {
  ConnectReflection(shortStd);
  Range(0).SetPortExtension(0, 1e-12);
  // The extension's sweep follows the trigger system (as the calibration sweeps do with FREE
  // OFF): on the bus source it waits for a trigger that never comes, so the other connection's
  // change meets it under way however busy the machine is.
  ASSERT_EQ(Reply("SENS:CORR:TRIG:FREE OFF;:TRIG:SOUR BUS;:SYST:ERR?"), "0,\"No error\"");
  bool sent = false;
  const auto waitingForItsTrigger = [&] {
    return Waiting() > 0 && scanner->Request().Active() && scanner->SweepState() == TSweepState::Wait;
  };
  When(waitingForItsTrigger, [&] {
    b->Send("SENS:BWID 1000\n");
    sent = true;
  });
  EXPECT_EQ(Reply("SENS:CORR:EXT:AUTO:PORT2 OFF;:SENS:CORR:EXT:AUTO:MEAS SHOR;:SYST:ERR?"),
            "-200,\"Execution error\"");
  EXPECT_TRUE(sent);
  EXPECT_EQ(Range(0).GetPortExtension(0), 1e-12);
  EXPECT_FALSE(Channel().IsAutoPortExtensionMeasured(0, 0));
  EXPECT_EQ(Error(*b), "0,\"No error\"");
}

}  // namespace correction_commands_test
}  // namespace orbel::test
