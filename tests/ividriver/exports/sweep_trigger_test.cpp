// The sweep and trigger functions: the exact texts the analyzer gets, the segment table read
// back from its binary block, and the waits' time-out.
#include "ividriver/zelna.h"

#include "platform/visa/visa_status.h"
#include "ividriver/block_replies.h"
#include "ividriver/recorded_session.h"
#include "ividriver/status_code.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace orbel::test {
namespace {

using SweepTriggerTest = RecordedSessionTest;

// Each row calls one function once: its status and the texts the analyzer received.
TEST_F(SweepTriggerTest, ExactTexts) {
  // The two times are 7 so that a caller's sweep time would show if it were sent. The row with
  // every flag set expects +0.000000000E+00 in the time column instead.
  const ViReal64 starts[] = {1e9, 2.5e9}, stops[] = {2e9, 3.25e9}, ifbws[] = {1000, 300}, powers[] = {-10, 5},
                 delays[] = {0.001, 0}, times[] = {7, 7};
  const ViInt32 points[] = {11, 21};
  // Builds one call with the four flags chosen by the row. The flags are copied into the returned
  // lambda, while the arrays are held by reference, so they have to outlive the table of cases.
  const auto segments = [&](ViBoolean ifbw, ViBoolean power, ViBoolean delay, ViBoolean time) {
    return [=, &starts, &stops, &points, &ifbws, &powers, &delays, &times](ViSession s) {
      return ZelNA_SetSegmentData(s, "Channel2", 2, starts, stops, points, ifbw, ifbws, power, powers, delay, delays,
                                  time, times);
    };
  };
  // The start shared by the expected segment lists. After it come the four flags in the order
  // bandwidth, power, delay, time, then the segment count, then the segments one after another.
  const std::string header = "SENSe2:SEGMent:DATA +5.000000000E+00,+0.000000000E+00,";
  // One row of the table. An empty list of texts means the call has to be refused before anything
  // reaches the analyzer.
  struct Case {
    const char* what;
    std::function<ViStatus(ViSession)> call;
    std::uint32_t status;
    std::vector<std::string> texts;
    const char* continuous = "0";  // the answer to "INIT:CONT?"
  };
  // Sweep and power limits go out with 17 significant digits, enough to give back the same double,
  // which is why 0.1 appears as 1.0000000000000001e-01. Segment values carry ten digits. A
  // segment's optional columns depend on a flag of exactly 1: with the flags 2, 0, 1, 0 the 2 is
  // sent in the header, yet the first segment is just start, stop, 11 points and the delay 0.001.
  const Case cases[] = {
      {"linear sweep", [](ViSession s) { return ZelNA_ConfigureSweep(s, "Channel2", 201, 0); }, 0,
       {":SENSe2:SWEep:POINts 201;TYPE LIN\n"}},
      {"logarithmic sweep", [](ViSession s) { return ZelNA_ConfigureSweep(s, "Channel2", 201, 1); }, 0,
       {":SENSe2:SWEep:POINts 201;TYPE LOG\n"}},
      {"segment sweep, no points", [](ViSession s) { return ZelNA_ConfigureSweep(s, "Channel2", 201, 2); }, 0,
       {":SENSe2:SWEep:TYPE SEGM\n"}},
      {"power sweep", [](ViSession s) { return ZelNA_ConfigureSweep(s, "Channel16", 3, 3); }, 0,
       {":SENSe16:SWEep:POINts 3;TYPE POW\n"}},
      {"unlisted sweep type", [](ViSession s) { return ZelNA_ConfigureSweep(s, "Channel2", 201, 4); }, 0xBFFA0012, {}},
      {"no channel", [](ViSession s) { return ZelNA_ConfigureSweep(s, "", 201, 0); }, 0xBFFA5109, {}},
      {"channel 17", [](ViSession s) { return ZelNA_ConfigureSweep(s, "Channel17", 201, 0); }, 0xBFFA5201, {}},
      {"centre and span, every digit",
       [](ViSession s) { return ZelNA_ConfigureFrequencyCenterSpan(s, "Channel1", 1234567891.0, 0.1); }, 0,
       {":SENSe1:FREQuency:CENTer 1.2345678910000000e+09;SPAN 1.0000000000000001e-01\n"}},
      {"start and stop", [](ViSession s) { return ZelNA_ConfigureFrequencyStartStop(s, "Channel3", 3e5, 8.5e9); }, 0,
       {":SENSe3:FREQuency:STARt 3.0000000000000000e+05;STOP 8.5000000000000000e+09\n"}},
      {"power start and stop", [](ViSession s) { return ZelNA_ConfigurePowerStartStop(s, "Channel1", -20, 5.5); },
       0, {":SOURce1:POWer:STARt -2.0000000000000000e+01;STOP 5.5000000000000000e+00\n"}},
      {"power centre and span", [](ViSession s) { return ZelNA_ConfigurePowerCenterSpan(s, "Channel1", -5, 10); },
       0, {":SOURce1:POWer:CENTer -5.0000000000000000e+00;SPAN 1.0000000000000000e+01\n"}},
      {"segments without flags", segments(0, 0, 0, 0), 0,
       {header + "+0.000000000E+00,+0.000000000E+00,+0.000000000E+00,+0.000000000E+00,+2.000000000E+00,"
                 "+1.000000000E+09,+2.000000000E+09,+1.100000000E+01,"
                 "+2.500000000E+09,+3.250000000E+09,+2.100000000E+01\n"}},
      {"segments with every flag, sweep time 0", segments(1, 1, 1, 1), 0,
       {header + "+1.000000000E+00,+1.000000000E+00,+1.000000000E+00,+1.000000000E+00,+2.000000000E+00,"
                 "+1.000000000E+09,+2.000000000E+09,+1.100000000E+01,+1.000000000E+03,-1.000000000E+01,"
                 "+1.000000000E-03,+0.000000000E+00,"
                 "+2.500000000E+09,+3.250000000E+09,+2.100000000E+01,+3.000000000E+02,+5.000000000E+00,"
                 "+0.000000000E+00,+0.000000000E+00\n"}},
      {"a flag of 2 goes as it is, with no values", segments(2, 0, 1, 0), 0,
       {header + "+2.000000000E+00,+0.000000000E+00,+1.000000000E+00,+0.000000000E+00,+2.000000000E+00,"
                 "+1.000000000E+09,+2.000000000E+09,+1.100000000E+01,+1.000000000E-03,"
                 "+2.500000000E+09,+3.250000000E+09,+2.100000000E+01,+0.000000000E+00\n"}},
      {"a negative segment count",
       [&](ViSession s) {
         // The arrays are valid here, so the count of -1 is the one thing that can be refused.
         return ZelNA_SetSegmentData(s, "Channel1", -1, starts, stops, points, 0, ifbws, 0, powers, 0, delays, 0, times);
       },
       0xBFFA000F, {}},
      {"segment file, quotes doubled",
       [](ViSession s) { return ZelNA_SaveSegmentTable(s, nullptr, "a \"b\".seg"); }, 0,
       {":MMEMory:STORe:SEGMent \"a \"\"b\"\".seg\"\n"}},
      {"segment file recalled", [](ViSession s) { return ZelNA_RecallSegmentTable(s, "", "D:/x.seg"); }, 0,
       {":MMEMory:LOAD:SEGMent \"D:/x.seg\"\n"}},
      {"a file name with a line end", [](ViSession s) { return ZelNA_SaveSegmentTable(s, "", "x\n*RST"); },
       0xBFFA0010, {}},
      {"a file name with a carriage return", [](ViSession s) { return ZelNA_RecallSegmentTable(s, "", "x\r"); },
       0xBFFA0010, {}},
      {"hold", [](ViSession s) { return ZelNA_HoldAllChannels(s, ""); }, 0, {":INITiate:CONTinuous:ALL 0\n"}},
      {"continuous", [](ViSession s) { return ZelNA_ContinuousAllChannels(s, nullptr); }, 0,
       {":INITiate:CONTinuous:ALL 1\n"}},
      {"initiate", [](ViSession s) { return ZelNA_TriggerInit(s, "Channel3"); }, 0, {":INITiate3\n"}},
      {"initiate needs a channel", [](ViSession s) { return ZelNA_TriggerInit(s, "Trace3"); }, 0xBFFA5109, {}},
      {"single", [](ViSession s) { return ZelNA_TriggerSingle(s, ""); }, 0, {":TRIGger:SINGle\n"}},
      {"immediate", [](ViSession s) { return ZelNA_TriggerImmediate(s, ""); }, 0, {":TRIGger\n"}},
      {"restart", [](ViSession s) { return ZelNA_TriggerRestart(s, ""); }, 0, {":ABORt\n"}},
      {"single and wait", [](ViSession s) { return ZelNA_TriggerSingleAndWait(s, "", 5000); }, 0,
       {":TRIGger:SINGle;*OPC?\n"}},
      {"wait for hold", [](ViSession s) { return ZelNA_WaitForTriggerState(s, 0, 2000); }, 0,
       {"TRIGger:WAIT HOLD;*OPC?\n"}},
      {"wait for measuring", [](ViSession s) { return ZelNA_WaitForTriggerState(s, 1, 2000); }, 0,
       {"TRIGger:WAIT MEAS;*OPC?\n"}},
      {"wait for the trigger", [](ViSession s) { return ZelNA_WaitForTriggerState(s, 2, 2000); }, 0,
       {"TRIGger:WAIT WAIT;*OPC?\n"}},
      {"unlisted trigger state", [](ViSession s) { return ZelNA_WaitForTriggerState(s, 3, 100); }, 0xBFFA0012, {}},
      {"sweep complete, not continuous", [](ViSession s) { return ZelNA_WaitForSweepComplete(s, 2000); }, 0,
       {"INIT:CONT?\n", "TRIGger:WAIT HOLD;*OPC?\n"}},
      {"sweep complete, continuous", [](ViSession s) { return ZelNA_WaitForSweepComplete(s, 2000); }, 0,
       {"INIT:CONT?\n", "TRIGger:WAIT WAIT;*OPC?\n"}, "1"},
      {"operation complete", [](ViSession s) { return ZelNA_WaitForOperationComplete(s, 2000); }, 0, {"*OPC?\n"}},
  };
  // The rows share one session, so each round sets its own script, empties the record and finally
  // checks that the call left the session's time-out alone.
  for (const Case& c : cases) {
    // Just the continuous query needs an answer that differs by row, because it decides whether
    // the sweep wait asks for HOLD or WAIT. Other texts get the server's default treatment.
    server.SetScript([&c](const std::string& t) -> std::optional<HislipReply> {
      if (t == "INIT:CONT?\n") return HislipReply::Text(std::string(c.continuous) + "\n");
      return std::nullopt;
    });
    // Removes the previous row's texts, including the *IDN? that closed it.
    server.ClearRecord();
    EXPECT_EQ(StatusCode(c.call(vi)), c.status) << c.what;
    ViChar text[256];
    ZelNA_Queryf(vi, "*IDN?\n", "%255[^\n]", text);  // the texts before it have all arrived
    auto texts = server.Texts();
    // The *IDN? was sent last and belongs to the test, not to the function. For a refused call it
    // is the sole text, so the list becomes empty and matches the row's {}.
    texts.pop_back();
    EXPECT_EQ(texts, c.texts) << c.what;
    for (const std::string& text : texts) EXPECT_TRUE(IsKnownProgramMessage(text)) << c.what;
    // The row that waits with 5000 would leave that value behind if the wait did not put the
    // session's own 2000 back.
    EXPECT_EQ(record()->ioTimeout, 2000) << c.what;
  }
}

// With QueryInstrStatus on, the analyzer's first error is each function's status, its text the
// thread's description.
TEST_F(SweepTriggerTest, TheStatusCheckFollowsEachFunction) {
  // The fixture's session was opened without the status check. It is disposed of first because the
  // next line overwrites its handle.
  platform::ivi::DisposeSession(vi);
  vi = makeSession("QueryInstrStatus=true");
  // The error query gets the same error however often it is asked, so each checked function in
  // this test has to fail.
  server.SetScript([](const std::string& t) -> std::optional<HislipReply> {
    if (t == ":SYST:ERR?\n") return HislipReply::Text("-222,\"Data out of range\"\n");
    return std::nullopt;
  });
  // The analyzer's error number ends up as the last digits of the status: -222 gives 0xBFFA5222.
  EXPECT_EQ(StatusCode(ZelNA_TriggerInit(vi, "Channel1")), 0xBFFA5222u);
  // The wait itself is answered in time, so this status can come only from the error query sent
  // after it.
  EXPECT_EQ(StatusCode(ZelNA_WaitForOperationComplete(vi, 100)), 0xBFFA5222u);
  // The error queue is read once per function and after its command, not before it.
  EXPECT_EQ(server.Texts(), (std::vector<std::string>{":INITiate1\n", ":SYST:ERR?\n", "*OPC?\n", ":SYST:ERR?\n"}));
  ViStatus code = 0;
  ViChar text[256];
  // No session is passed, so the description has to come from the calling thread's last error. The
  // text is expected without the error number and the quotes.
  ZelNA_GetError(VI_NULL, &code, sizeof text, text);
  EXPECT_STREQ(text, "Data out of range");
  EXPECT_EQ(record()->ioTimeout, 2000);
}

// A wait past its maximum time: VISA's time-out, the link cleared, the session's time-out back.
// A negative maximum time waits without limit while the query runs.
TEST_F(SweepTriggerTest, TheWaitsTimeOut) {
  // Holds the session's time-out as it was when the server last received a text, that is, in the
  // middle of a call. Looking after the call would show just the restored value.
  std::int32_t during = 0;
  server.SetOnText([&](const std::string&) { during = record()->ioTimeout; });
  // Leaving *OPC? unanswered forces the wait to run into its limit.
  server.SetScript([](const std::string& t) -> std::optional<HislipReply> {
    if (t == "*OPC?\n") return HislipReply::Silence();
    return std::nullopt;
  });
  // 0xBFFF0015 is VISA's own time-out status, passed on unchanged instead of being turned into one
  // of the driver's 0xBFFA codes.
  EXPECT_EQ(StatusCode(ZelNA_WaitForOperationComplete(vi, 150)), 0xBFFF0015u);
  EXPECT_EQ(during, 150);
  // After a time-out the reply may still be on its way. The device clear drops the unfinished
  // exchange, so that a later query does not read an old answer as its own.
  EXPECT_EQ(server.DeviceClears(), 1);
  EXPECT_EQ(description(), "VISA: Timeout expired before operation completed.");
  // Ends the silence before the next call, which has no time limit and returns only once an answer
  // comes.
  server.SetScript({});
  EXPECT_EQ(ZelNA_TriggerSingleAndWait(vi, "", -1), 0);
  EXPECT_EQ(during, -1);
  // Reads the time-out from the VISA link as well, since the value kept in the session's record
  // could be right while the link still had the unlimited one.
  platform::visa::ViAttrState timeout = 0;
  record()->link->GetAttribute(platform::visa::VI_ATTR_TMO_VALUE, timeout);
  EXPECT_EQ(timeout, 2000u);
  EXPECT_EQ(record()->ioTimeout, 2000);
}

// The arrays and flags GetSegmentData writes, each element first a value it never writes.
struct SegmentRead {
  // Lies outside all the values the tests serve, so finding it afterwards proves that the element
  // was not written.
  static constexpr double kUntouched = -777;
  // There is no array for sweep times: the read reports the time flag but has no output for the
  // values.
  std::vector<ViReal64> starts, stops, ifbws, powers, delays;
  std::vector<ViInt32> points;
  ViInt32 count = -7;
  // 9 is neither true nor false, so a flag that was written can be told from one that was not.
  ViBoolean flags[4] = {9, 9, 9, 9};
  // Each array has one element more than the capacity. It shows a write past the end, and with
  // capacity 0 it still gives the tests an element to look at.
  explicit SegmentRead(std::size_t capacity)
      : starts(capacity + 1, kUntouched), stops(capacity + 1, kUntouched), ifbws(capacity + 1, kUntouched),
        powers(capacity + 1, kUntouched), delays(capacity + 1, kUntouched), points(capacity + 1, -7) {}
  // The capacity is passed separately from the arrays' real size, so a test can claim -1 or the
  // largest integer while the arrays stay small.
  ViStatus Read(ViSession vi, ViInt32 capacity) {
    return ZelNA_GetSegmentData(vi, "Channel4", capacity, &count, starts.data(), stops.data(), points.data(), &flags[0],
                                ifbws.data(), &flags[1], powers.data(), &flags[2], delays.data(), &flags[3]);
  }
};

TEST_F(SweepTriggerTest, SegmentTablesWithEveryFlagCombination) {
  // Each bit switches one optional column. Mask 5 sets bandwidth and delay, giving the header 5,
  // 0, 1, 0, 1, 0, 3 and five reals per segment: start, stop, points, bandwidth, delay.
  for (int mask = 0; mask < 16; ++mask) {
    const bool ifbw = mask & 1, power = mask & 2, delay = mask & 4, time = mask & 8;
    std::vector<double> reals = {5, 0, double(ifbw), double(power), double(delay), double(time), 3};
    for (int i = 0; i < 3; ++i) {
      // The values differ by segment, so a column read at the wrong offset is noticed. Segment 1
      // has start 2e9, stop 2.5e9 and 12 points.
      reals.insert(reals.end(), {1e9 * (i + 1), 1e9 * (i + 1.5), 11.0 + i});
      if (ifbw) reals.push_back(100.0 * (i + 1));
      if (power) reals.push_back(-5.0 * i);
      if (delay) reals.push_back(0.001 * i);
      // The time is not handed to the caller, but the read has to step over it. Otherwise the next
      // segment's start would be taken from this 0.25.
      if (time) reals.push_back(0.25);
    }
    server.SetScript([&](const std::string& t) -> std::optional<HislipReply> {
      if (t.find("SEGMent:DATA?") != std::string::npos) return HislipReply::Text(RealBlock(reals));
      return std::nullopt;
    });
    server.ClearRecord();
    SegmentRead r(3);
    ASSERT_EQ(r.Read(vi, 3), 0) << mask;
    // The binary format is pushed, used and popped in one message, so the analyzer's own data
    // format is the same afterwards.
    EXPECT_EQ(server.Texts(), std::vector<std::string>{":FORMat:PUSH REAL,SWAP;:SENSe4:SEGMent:DATA?;:FORMat:POP\n"});
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.flags[0], ifbw);
    EXPECT_EQ(r.flags[1], power);
    EXPECT_EQ(r.flags[2], delay);
    EXPECT_EQ(r.flags[3], time);
    for (int i = 0; i < 3; ++i) {
      // The reals travel as binary, not as decimal text, so exact comparison is right here.
      EXPECT_EQ(r.starts[i], 1e9 * (i + 1)) << mask;
      EXPECT_EQ(r.stops[i], 1e9 * (i + 1.5)) << mask;
      EXPECT_EQ(r.points[i], 11 + i) << mask;
      // Where the flag is off, the caller's array has to keep what it held; it is not filled with
      // zeros.
      EXPECT_EQ(r.ifbws[i], ifbw ? 100.0 * (i + 1) : SegmentRead::kUntouched) << mask;
      EXPECT_EQ(r.powers[i], power ? -5.0 * i : SegmentRead::kUntouched) << mask;
      EXPECT_EQ(r.delays[i], delay ? 0.001 * i : SegmentRead::kUntouched) << mask;
    }
    EXPECT_EQ(r.starts[3], SegmentRead::kUntouched);
  }
}

// A capacity below the table's segments fills what it holds and reports the table's count;
// lists that are no segment table write nothing.
TEST_F(SweepTriggerTest, SegmentReadsBoundedByCapacityAndWhatArrived) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Seven header reals with all flags off and the count 3, then three reals for each segment, 16
  // in all.
  const std::vector<double> three = {5, 0, 0, 0, 0, 0, 3, 1e9, 2e9, 11, 3e9, 4e9, 21, 5e9, 6e9, 31};
  // The script refers to this variable, so assigning a new list changes the server's next answer
  // without a new script.
  std::vector<double> reply = three;
  server.SetScript([&](const std::string& t) -> std::optional<HislipReply> {
    if (t.find("SEGMent:DATA?") != std::string::npos) return HislipReply::Text(RealBlock(reply));
    return std::nullopt;
  });
  SegmentRead one(1);
  ASSERT_EQ(one.Read(vi, 1), 0);
  // The count is the table's, not the number copied, so a caller can see that its arrays were too
  // small and how large they have to be.
  EXPECT_EQ(one.count, 3);
  EXPECT_EQ(one.starts[0], 1e9);
  EXPECT_EQ(one.points[0], 11);
  EXPECT_EQ(one.starts[1], SegmentRead::kUntouched);
  // With capacity 0 the call serves as a plain question for the segment count.
  SegmentRead none(0);
  ASSERT_EQ(none.Read(vi, 0), 0);
  EXPECT_EQ(none.count, 3);
  EXPECT_EQ(none.starts[0], SegmentRead::kUntouched);

  struct Bad {
    const char* what;
    std::vector<double> reals;
  };
  // Most rows break one value in a list that is otherwise in order. 1e300 does not fit a ViInt32,
  // so it has to be refused while still a double. A count of 2 without flags needs 7 + 6 = 13
  // reals, but 10 arrive.
  const Bad bad[] = {
      {"a count that is no number", {5, 0, 0, 0, 0, 0, nan}},
      {"a negative count", {5, 0, 0, 0, 0, 0, -1}},
      {"a count beyond any table", {5, 0, 0, 0, 0, 0, 1e300}},
      {"a count beyond what arrived", {5, 0, 0, 0, 0, 0, 2, 1e9, 2e9, 11}},
      {"fewer reals than the header", {5, 0, 0, 0, 0}},
      {"a flag that is no number", {5, 0, nan, 0, 0, 0, 0}},
      {"points that are no number", {5, 0, 0, 0, 0, 0, 1, 1e9, 2e9, nan}},
  };
  for (const Bad& b : bad) {
    reply = b.reals;
    SegmentRead r(3);
    EXPECT_EQ(StatusCode(r.Read(vi, 3)), 0xBFFA0059u) << b.what;
    // Nothing may be written before the whole list has been checked. In the last row the bad value
    // sits behind a valid header, start and stop, yet count, flags and starts must all be
    // untouched.
    EXPECT_EQ(r.count, -7) << b.what;
    EXPECT_EQ(r.flags[0], 9) << b.what;
    EXPECT_EQ(r.starts[0], SegmentRead::kUntouched) << b.what;
  }
  SegmentRead negative(3);
  EXPECT_EQ(StatusCode(negative.Read(vi, -1)), 0xBFFA000Fu);
  // The server would still send the last bad list, which gave 0xBFFA0059 above, so this different
  // status comes from the capacity itself. 0xBFFF003C is VISA's status for a failed allocation.
  EXPECT_EQ(StatusCode(negative.Read(vi, std::numeric_limits<ViInt32>::max())), 0xBFFF003Cu);
}

// Hostile answers to a segment table query: an error within the time-out, nothing written,
// and the session still closes.
TEST_F(SweepTriggerTest, HostileSegmentAnswers) {
  for (const HostileReply& c : HostileBlockReplies()) {
    // Every reply gets a new session, because the round before closed its own and a broken answer
    // must not affect the next one.
    RenewSessionAnswering("SEGMent:DATA?", c.reply);
    SegmentRead r(3);
    EXPECT_EQ(StatusCode(r.Read(vi, 3)), c.status) << c.what;
    EXPECT_EQ(r.count, -7) << c.what;
    EXPECT_EQ(r.starts[0], SegmentRead::kUntouched) << c.what;
    // A malformed answer must not leave the session in a state that makes closing fail.
    EXPECT_EQ(ZelNA_close(vi), 0) << c.what;
    // The handle is dead after the close, and zero keeps it from being taken for an open session.
    vi = 0;
  }
}

}  // namespace
}  // namespace orbel::test
