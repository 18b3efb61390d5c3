// The SENSe sweep and data commands, the SOURce and OUTPut commands and the frequency-offset
// commands on the sweep engine of the emulated module, over the raw socket: settings as tables
// of header form, value and what reads back or is queued, and the lists in ASCII and as blocks.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calkit/data/cal_data_parts.h"
#include "model/channel/channel_services.h"
#include "model/plan/model_limits.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/cal_data_parts_installed.h"
#include "scpi/command_cases.h"
#include "support/scpi/sense_setting_cases.h"
#include "scpi/sweep_host.h"

namespace orbel::test {
namespace sense_source_offset_test {

// The loop index serves both as the position in kCommandRows and as the CommandId given to the
// handler table, so the rows have to stay in the order of the ids.
TEST(SenseSourceOffsetRows, EveryRowOfTheFamiliesHasAHandler) {
  const CommandHandlerTable& handlers = CommandHandlers();
  int rows = 0;
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    const CommandRow& row = kCommandRows[i];
    if (row.family != CommandFamily::Sweep && row.family != CommandFamily::Source && row.family != CommandFamily::Offset)
      continue;
    ++rows;
    const auto id = static_cast<CommandId>(i);
    EXPECT_FALSE(row.noEffect) << row.pattern;
    EXPECT_NE(handlers.Get(id), nullptr) << row.pattern;
  }
  // The total is 138 rows over the three families. Adding or removing a row in one of them means
  // changing this sum, while moving a row between them leaves it unchanged.
  EXPECT_EQ(rows, 42 + 46 + 50);
}

using Case = CommandCase;

// The channels' calibration data are TCalData before the host creates the channels.
class SenseHost : private CalDataPartsInstalled, public SweepHost {
protected:
  // Bases are built in the order they are listed, so CalDataPartsInstalled is complete before
  // SweepHost is constructed, and Client() runs after both. Swapping the bases would break that
  // order.
  SenseHost() { c = Client(); }

  // Rows run in order over one connection, so a setting made in one row still holds in the later
  // rows and later calls of the same test.
  void RunCases(const std::vector<Case>& cases) { RunCommandCases(*c, cases); }
  // This host's model limits, two channels in use.
  static SenseHostFacts Facts() {
    // The facts are filled by position, so the order here has to match the fields of
    // SenseHostFacts. With two channels in use, the tests below use SENS3 to get the channel range
    // error.
    const ModelLimits m = CurrentModelLimits();
    return {m.maxPoints, m.minFrequency, m.maxFrequency, m.minIFBW, m.minPower, m.maxPower, 2};
  }

  // A reply that may be a "#8" block holding line feeds.
  std::string QueryBlock(const std::string& q) {
    EXPECT_TRUE(c->Send(q + "\n"));
    // ReadLine stops at a line feed and drops it, so for a block this may be only the part before
    // the first data byte equal to 0x0A.
    std::string reply = c->ReadLine().value_or("");
    if (reply.rfind("#8", 0) == 0 && reply.size() >= 10) {
      // The header is "#8" plus eight digits giving the payload length, ten characters in all.
      // "#800000040" announces 40 bytes, so the whole reply is 50 long.
      const std::size_t want = 10 + std::stoul(reply.substr(2, 8));
      while (reply.size() < want) {
        const auto more = c->ReadLine();
        if (!more) break;
        // The line feed that split the data is put back, since it is a payload byte and counts
        // towards the length. If the input ends early the short reply is returned, and the size
        // check in CheckListForms then fails.
        reply += "\n" + *more;
      }
    }
    return reply;
  }

  // The values of a block in the present format and byte order.
  static std::vector<double> BlockValues(const std::string& block, bool real32, bool swapped) {
    std::vector<double> out;
    // A reply that is not a block gives an empty list, which the caller sees as a size mismatch.
    if (block.rfind("#8", 0) != 0) return out;
    const std::size_t size = real32 ? 4 : 8;
    const std::string bytes = block.substr(10);
    for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
      unsigned char b[8];
      // Normal order sends the most significant byte first, so the bytes are mirrored, while
      // swapped order is copied straight. As a 32-bit real, 1.0 arrives normally as 3F 80 00 00
      // and becomes 00 00 80 3F in b.
      for (std::size_t k = 0; k < size; ++k) b[k] = static_cast<unsigned char>(bytes[at + (swapped ? k : size - 1 - k)]);
      // b now holds the value least significant byte first (the host's order).
      if (real32) {
        float f;
        std::memcpy(&f, b, 4);
        out.push_back(f);
      } else {
        double d;
        std::memcpy(&d, b, 8);
        out.push_back(d);
      }
    }
    return out;
  }

  // The list in every data format and byte order, checked against the ASCII reply.
  std::vector<double> CheckListForms(const std::string& query) {
    // The settings give no reply of their own. Reading the answer to *OPC? shows they were
    // processed before the list is queried, and keeps replies paired with queries.
    EXPECT_EQ(c->Query("FORM:DATA ASC;*OPC?"), "1");
    const std::string ascii = c->Query(query).value_or("");
    const std::vector<double> values = ParseScpiReals(ascii);
    for (const char* order : {"NORM", "SWAP"})
      for (const char* format : {"REAL", "REAL32"}) {
        SCOPED_TRACE(std::string(format) + " " + order);
        EXPECT_EQ(c->Query(std::string("FORM:DATA ") + format + ";BORD " + order + ";*OPC?"), "1");
        const std::vector<double> block =
            BlockValues(QueryBlock(query), std::strcmp(format, "REAL32") == 0, std::strcmp(order, "SWAP") == 0);
        // This is EXPECT because GoogleTest's ASSERT macros cannot be used in a function that
        // returns a value. The loop below is therefore bounded by the shorter list.
        EXPECT_EQ(block.size(), values.size());
        for (std::size_t i = 0; i < std::min(block.size(), values.size()); ++i) {
          // A NaN in the binary forms has to appear in the ASCII reply as 9.91e37. It needs its
          // own branch because a NaN never compares as near anything.
          if (std::isnan(block[i])) {
            EXPECT_EQ(values[i], 9.91e37) << i;
          } else {
            // A 32-bit real rounds by up to about 6e-8 of the value, hence the wider bound. At
            // 1.25e9 it allows a difference of 125, against 0.125 for the 64-bit form. Values
            // below 1 use the bound as an absolute one.
            const double tolerance = std::strcmp(format, "REAL32") == 0 ? 1e-7 : 1e-10;
            EXPECT_NEAR(block[i], values[i], tolerance * std::max(1.0, std::fabs(values[i]))) << i;
          }
        }
      }
    // Later queries parse text replies, so the format and byte order are put back before
    // returning.
    EXPECT_EQ(c->Query("FORM:DATA ASC;BORD NORM;*OPC?"), "1");
    return values;
  }

  // As a member of the derived class, the client is destroyed before the SweepHost base it talks
  // to.
  std::unique_ptr<LineClient> c;
};

const std::string kNoError;
const std::string& kChannel = kChannelRangeError;
const std::string& kParameter = kParameterError;
const std::string& kPort = kPortIndexError;
const std::string& kIllegal = kIllegalValueError;
const std::string kSegment = "-215,\"Invalid segment data\"";
const std::string kExecution = "-200,\"Execution error\"";

TEST_F(SenseHost, SweepPlanSettingsClampRoundAndReadBack) {
  RunCases(SweepPlanSettingCases(Facts()));
  // In a segment sweep the points query still answers the linear count.
  RunCases({{"SENS:SWE:POIN 11;TYPE SEGM;POIN?", "11", kNoError}, {"SENS:SWE:TYPE LIN", "", kNoError}});
}

TEST_F(SenseHost, SegmentListsSetTheTableWholeOrNotAtAll) {
  const int max = CurrentModelLimits().maxPoints;
  // Seven header values come first, the seventh being the segment count. Each segment then has
  // start, stop and points, plus one value for each of the third to sixth flags that is set. Here
  // one flag is set, so two segments of four values make 15 in all, and their 1 + 5 points give
  // the six frequencies read back below.
  const std::string table = "5,0,1,0,0,0,2,1E9,1E9,1,1000,2E9,3E9,5,3000";
  RunCases({
      {"SENS:SEGM:DATA " + table + ";DATA?", ScpiReals({5, 0, 1, 0, 0, 0, 2, 1e9, 1e9, 1, 1000, 2e9, 3e9, 5, 3000}), kNoError},
      {"SENS:SWE:TYPE SEGM;:SENS:FREQ:DATA?", ScpiReals({1e9, 2e9, 2.25e9, 2.5e9, 2.75e9, 3e9}), kNoError},
      // Center and span, the power and delay columns and a sweep-time value to skip.
      {"SENS:SEGM:DATA 5,1,0,1,1,1,1,2E9,1E9,3,-5,1E-4,77;DATA?", ScpiReals({5, 0, 0, 1, 1, 0, 1, 1.5e9, 2.5e9, 3, -5, 1e-4}),
       kNoError},
  });
  // This is the last accepted list as it reads back: center 2E9 and span 1E9 have become start
  // 1.5E9 and stop 2.5E9, and the skipped time column is gone with its flag cleared.
  const std::string kept = ScpiReals({5, 0, 0, 1, 1, 0, 1, 1.5e9, 2.5e9, 3, -5, 1e-4});
  // The header claims max segments, which would need 3 * max values, but only max + 1 follow.
  std::string huge = "5,0,0,0,0,0," + std::to_string(max);
  for (int i = 0; i < max + 1; ++i) huge += ",1";
  // The refused lists have a zero, negative or enormous segment count, a value too few or too
  // many, or too many points. The pair of segments with max and 1 points shows that the limit
  // applies to the sum, as each would fit alone.
  for (const std::string& bad :
       {std::string("5,0,0,0,0,0,0"), std::string("5,0,0,0,0,0,0,1"), std::string("5,0,1,0,0,0,1,1E9,2E9,3"),
        std::string("5,0,0,0,0,0,1E43,1E9,2E9,3"), std::string("5,0,0,0,0,0,-1,1E9,2E9,3"),
        std::string("5,0,0,0,0,0,1,1E9,2E9"), std::string("5,0,0,0,0,0,1,1E9,2E9,3,4"),
        std::string("5,0,0,0,0,0,1,1E9,2E9,1E40"), std::string("5,0,0,0,0,0,2,1E9,2E9,") + std::to_string(max) + ",3E9,4E9,1",
        huge}) {
    // Reading the table after every refusal shows that a bad list changes nothing, even when its
    // first segments are valid.
    RunCases({{"SENS:SEGM:DATA " + bad, "", kSegment}, {"SENS:SEGM:DATA?", kept, kNoError}});
  }
  RunCases({{"SENS3:SEGM:DATA " + table, "", kChannel}, {"SENS:SWE:TYPE LIN", "", kNoError}});
  // A list past the message bound never reaches the command.
  std::string over = "SENS:SEGM:DATA 5,0,0,0,0,0,3";
  while (over.size() <= 20'000'000) over += ",1E9,1E9,1";
  // The error is the input buffer's and not the segment one, and the second row shows that the
  // same connection still answers afterwards with the table intact.
  RunCases({{over, "", "-115,\"Input buffer is full\""}, {"SENS:SEGM:DATA?", kept, kNoError}});
}

TEST_F(SenseHost, FrequencyAndReceiverListsInEveryForm) {
  RunCases({{"SENS:SWE:POIN 5;:SENS:FREQ:STAR 1E9;STOP 2E9", "", kNoError}});
  // Five points make four steps of 250 MHz between 1 and 2 GHz.
  EXPECT_EQ(CheckListForms("SENS:FREQ:DATA?"), (std::vector<double>{1e9, 1.25e9, 1.5e9, 1.75e9, 2e9}));
  // A power sweep runs at the CW frequency.
  RunCases({{"SENS:FREQ:CW 3E9;:SENS:SWE:TYPE POW;:SENS:FREQ:DATA?", ScpiReals(std::vector<double>(5, 3e9)), kNoError},
            {"SENS:SWE:TYPE LIN", "", kNoError}});

  Connect();
  // Continuous sweeping is off, so the data stay still while CheckListForms reads each list five
  // times. The *OPC? answer is awaited so that the queries follow a finished sweep.
  ASSERT_EQ(c->Query("INIT:CONT OFF;:TRIG:SOUR BUS;:INIT;:TRIG:WAIT WTRG;:TRIG:SING;*OPC?"), "1");
  EXPECT_EQ(c->Query("SYST:ERR?"), "0,\"No error\"");
  for (const char* name : {"\"S11\"", "\"s11\"", "\"A(1)\"", "\"R1(1)\"", "\"T11\""}) {
    SCOPED_TRACE(name);
    const std::vector<double> raw = CheckListForms(std::string("SENS:DATA:RAWD? ") + name);
    // Five points, each a real and an imaginary part, make ten values.
    EXPECT_EQ(raw.size(), 10u);
    EXPECT_EQ(CheckListForms(std::string("SENS:DATA:CORR? ") + name).size(), 10u);
  }
  // S11 is the test wave over the reference wave of port 1.
  const std::vector<double> s11 = ParseScpiReals(c->Query("SENS:DATA:RAWD? \"S11\"").value_or(""));
  const std::vector<double> b = ParseScpiReals(c->Query("SENS:DATA:RAWD? \"A(1)\"").value_or(""));
  const std::vector<double> a = ParseScpiReals(c->Query("SENS:DATA:RAWD? \"R11\"").value_or(""));
  // The sizes are asserted because the loop below indexes all three lists up to 9.
  ASSERT_EQ(s11.size(), 10u);
  ASSERT_EQ(b.size(), 10u);
  ASSERT_EQ(a.size(), 10u);
  for (std::size_t i = 0; i < 10; i += 2) {
    // The division is done as b times the conjugate of a, over the squared magnitude of a. With b
    // = 1 + 2i and a = 1 + i, den is 2 and the quotient is 1.5 + 0.5i.
    const double den = a[i] * a[i] + a[i + 1] * a[i + 1];
    EXPECT_NEAR(s11[i], (b[i] * a[i] + b[i + 1] * a[i + 1]) / den, 1e-8 * std::fabs(s11[i]) + 1e-12);
    EXPECT_NEAR(s11[i + 1], (b[i + 1] * a[i] - b[i] * a[i + 1]) / den, 1e-8 * std::fabs(s11[i + 1]) + 1e-12);
  }
  EXPECT_EQ(c->Query("SENS:DATA:CORR? \"T1(2)\""), c->Query("SENS:DATA:CORR? \"A(2)\""));
  RunCases({
      {"SENS:DATA:RAWD? \"S31\"", "", kPort},
      {"SENS:DATA:CORR? \"D(1)\"", "", kPort},
      {"SENS3:DATA:RAWD? \"S11\"", "", kChannel},
      {"SENS3:DATA:RAWD? \"X11\"", "", kParameter},  // the name is checked first
  });
  std::vector<Case> names;
  // These names get the parameter error, whereas S31 and D(1) above get the port error. The
  // doubled quotes are the SCPI escape for a quote inside a string, so that name still arrives as
  // one parameter.
  for (const std::string& bad : {std::string(""), std::string("S"), std::string("S111"), std::string("S21 "),
                                 std::string("E(1)"), std::string("A(0)"), std::string("A(5)"), std::string(1000, 'A'),
                                 std::string("S\"\"21"), std::string("'S21'")})
    names.push_back({"SENS:DATA:RAWD? \"" + bad + "\"", "", kParameter});
  RunCases(names);
}

TEST_F(SenseHost, SourcePowersSlopeAndAuxiliaryHeaders) { RunCases(SourcePowerSettingCases(Facts())); }

TEST_F(SenseHost, PowerCorrectionTablesAndLossTables) {
  // With three sweep points a correction table needs exactly three values, so lists of two and
  // four are refused, and a refused list leaves the stored table in place.
  RunCases({
      {"SENS:SWE:POIN 3;:SENS:FREQ:STAR 1E9;STOP 2E9", "", kNoError},
      {"SOUR:POW:PORT1:CORR:DATA?", "", "-403,\"Query error: no data\""},
      {"SOUR:POW:PORT1:CORR:INT?", "NONE", kNoError},
      {"SOUR:POW:PORT1:CORR:DATA 1,2", "", kExecution},
      {"SOUR:POW:PORT1:CORR:DATA 1,2,3,4", "", kExecution},
      {"SOUR:POW:PORT3:CORR:DATA 1,2,3", "", kPort},
      {"SOUR:POW:PORT1:CORR:DATA 0.5,-1,2;DATA?", ScpiReals({0.5, -1, 2}), kNoError},
      {"SOUR:POW:PORT1:CORR?", "1", kNoError},  // a usable table switches the correction on
      {"SOUR:POW:PORT1:CORR:DATA 1,2", "", kExecution},
      {"SOUR:POW:PORT1:CORR:DATA?", ScpiReals({0.5, -1, 2}), kNoError},
      {"SOUR:POW:PORT2:CORR?", "0", kNoError},
      {"SOUR:POW:PORT3:CORR ON", "", kPort},
      {"SOUR:POW:PORT3:CORR:INT?", "", kPort},
  });
  // The status follows the sweep onto, between and beyond the table's frequencies.
  Connect();
  // The status describes the sweep that ran, so each change of settings below is followed by a new
  // sweep before the query. A failed ASSERT leaves only this lambda, not the test.
  auto sweep = [&] { ASSERT_EQ(c->Query("INIT:CONT OFF;:TRIG:SOUR BUS;:INIT;:TRIG:WAIT WTRG;:TRIG:SING;*OPC?"), "1"); };
  sweep();
  RunCases({{"SOUR:POW:PORT1:CORR:INT?", "PC", kNoError}});
  // The table holds 1, 1.5 and 2 GHz. Five points add 1.25 and 1.75 GHz, which lie between its
  // entries, so the status gains a question mark.
  RunCases({{"SENS:SWE:POIN 5", "", kNoError}});
  sweep();
  RunCases({{"SOUR:POW:PORT1:CORR:INT?", "PC?", kNoError}});
  // The points are now 1, 1.5, 2, 2.5 and 3 GHz, and the last two lie past the table's end.
  RunCases({{"SENS:FREQ:STOP 3E9", "", kNoError}});
  sweep();
  RunCases({{"SOUR:POW:PORT1:CORR:INT?", "PC!", kNoError}, {"SOUR:POW:PORT1:CORR OFF;:SOUR:POW:PORT1:CORR:INT?", "NONE", kNoError}});

  // Loss tables: the port is held at 1 or 2; the channel's power calibration port never moves.
  TCalData& cal = GetTCalData(0);
  // A known port is set first so that the checks after the loss table commands can notice a
  // change.
  cal.SetPowerCalPort(1);
  // The first number of a loss table counts the frequency and loss pairs after it. PORT3 is held
  // at 2, so its table is read back through PORT2.
  RunCases({
      {"SOUR:POW:PORT1:CORR:COLL:TABL:LOSS:DATA 2,1E9,0.5,2E9,1.5;DATA?", ScpiReals({2, 1e9, 0.5, 2e9, 1.5}), kNoError},
      {"SOUR:POW:PORT3:CORR:COLL:TABL:LOSS:DATA 1,3E9,2;:SOUR:POW:PORT2:CORR:COLL:TABL:LOSS:DATA?", ScpiReals({1, 3e9, 2}),
       kNoError},
      {"SOUR:POW:PORT1:CORR:COLL:TABL:LOSS ON;LOSS?", "1", kNoError},
      {"SOUR:POW:PORT2:CORR:COLL:TABL:LOSS:STATE?", "0", kNoError},
      {"SOUR:POW:PORT1:CORR:COLL:TABL:LOSS:DATA 2,2E9,1,1E9,2", "", kExecution},  // falling
      {"SOUR:POW:PORT1:CORR:COLL:TABL:LOSS:DATA 2,1E9,1,2E9", "", kExecution},    // odd
      {"SOUR:POW:PORT1:CORR:COLL:TABL:LOSS:DATA 1E43,1,2", "", kExecution},
      {"SOUR:POW:PORT1:CORR:COLL:TABL:LOSS:DATA -1,1,2", "", kExecution},
      {"SOUR:POW:PORT1:CORR:COLL:TABL:LOSS:DATA?", ScpiReals({2, 1e9, 0.5, 2e9, 1.5}), kNoError},
      {"SOUR3:POW:PORT1:CORR:COLL:TABL:LOSS?", "", kChannel},
  });
  EXPECT_EQ(cal.Setup().PowerCalPort, 1);
  // A count of zero is accepted and empties the table, which then reads back as the count alone.
  RunCases({{"SOUR:POW:PORT1:CORR:COLL:TABL:LOSS:DATA 0;DATA?", ScpiReals({0}), kNoError}});
  EXPECT_EQ(cal.Setup().PowerCalPort, 1);
}

TEST_F(SenseHost, OutputSwitchReachesTheEngine) {
  Connect();
  RunCases({{"OUTP OFF;OUTP?", "0", kNoError}});
  // The engine's own settings are read here, since the query alone would not show that the switch
  // was passed on. The query's reply has already arrived, so the command has been handled by this
  // point.
  EXPECT_FALSE(scanner->Settings().RFOut);
  RunCases({{"OUTP:STAT ON;STAT?", "1", kNoError}});
  EXPECT_TRUE(scanner->Settings().RFOut);
}

}  // namespace sense_source_offset_test
}  // namespace orbel::test
