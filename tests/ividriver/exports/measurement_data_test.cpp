// The measurement and trace data functions: the exact texts the analyzer gets, the optional
// trace, the definition read back, and the arrays read from binary blocks, bounded by the
// caller's sizes and written only from a whole answer.
#include "ividriver/frame/measurement_parameter.h"
#include "ividriver/zelna.h"

#include "platform/visa/visa_status.h"
#include "ividriver/block_replies.h"
#include "ividriver/recorded_session.h"
#include "ividriver/status_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace orbel::test {
namespace {

using MeasurementDataTest = RecordedSessionTest;

// The texts the analyzer received for one call, the status it returned.
struct Sent {
  // Held unsigned, so it compares directly with the hexadecimal codes in the tables; ViStatus
  // itself is signed.
  std::uint32_t status;
  std::vector<std::string> texts;
};

class MeasurementCalls : public MeasurementDataTest {
protected:
  // Records what a single call sends. The record is cleared first, then the call is made, and a
  // closing *IDN? query waits for its answer before the texts are read. Without that wait, a
  // command that has no answer might not be in the record yet.
  Sent run(const std::function<ViStatus(ViSession)>& call) {
    server.ClearRecord();
    const std::uint32_t status = StatusCode(call(vi));
    // The format reads at most 255 characters, which leaves one for the terminator.
    ViChar text[256];
    ZelNA_Queryf(vi, "*IDN?\n", "%255[^\n]", text);  // the texts before it have all arrived
    auto texts = server.Texts();
    // Takes off the *IDN? text itself. Exactly one text is dropped, so the closing query must add
    // no other, even on a session that checks the instrument status.
    texts.pop_back();
    // Checked here so that the tests that go through run also check the wording of what they send,
    // on top of their own expectations.
    for (const std::string& t : texts) EXPECT_TRUE(IsKnownProgramMessage(t));
    return {status, texts};
  }
};

TEST_F(MeasurementCalls, ExactTexts) {
  struct Case {
    const char* what;
    std::function<ViStatus(ViSession)> call;
    std::uint32_t status;
    std::vector<std::string> texts;
  };
  // The type picks the letter sent: 0 gives S, 1 gives T, 2 gives R and 3 gives V. For S the
  // receiver comes before the source, so receiver 2 and source 1 give S21.
  const auto define = [](const char* selector, ViInt32 type, ViInt32 receiver, ViInt32 source) {
    return [=](ViSession s) { return ZelNA_MeasurementSetParameter(s, selector, type, receiver, source); };
  };
  // Several rows have two faults and so fix the order of the checks. Receiver 9 with an empty
  // selector reports the port, 0xBFFA5221, and Channel0Trace17 reports the channel, 0xBFFA5201.
  // For V the source port is not sent, yet 5 is still refused. Clearing the average uses only the
  // channel, so Trace99 passes there, while executing a function refuses trace 0 and trace 17.
  const Case cases[] = {
      {"S21 on channel 1, trace 3", define("Channel1Trace3", 0, 2, 1), 0, {"CALCulate1:PARameter3:DEFine S21\n"}},
      {"a measurement selector", define("Channel2Measurement4", 0, 4, 4), 0, {"CALCulate2:PARameter4:DEFine S44\n"}},
      {"test receiver with its source port", define("Channel1Trace1", 1, 3, 2), 0,
       {"CALCulate1:PARameter1:DEFine T3\n", "CALCulate1:PARameter1:SPORt 2\n"}},
      {"reference receiver with its source port", define("Channel5Trace2", 2, 1, 4), 0,
       {"CALCulate5:PARameter2:DEFine R1\n", "CALCulate5:PARameter2:SPORt 4\n"}},
      {"V with no source port sent", define("Channel1Trace1", 3, 1, 3), 0, {"CALCulate1:PARameter1:DEFine V1\n"}},
      {"source port 5, S-parameter", define("Channel1Trace3", 0, 2, 5), 0xBFFA5221, {}},
      {"source port 5, V", define("Channel1Trace3", 3, 1, 5), 0xBFFA5221, {}},
      {"V on the second auxiliary input", define("Channel1Trace1", 3, 2, 1), 0, {"CALCulate1:PARameter1:DEFine V2\n"}},
      {"V on a third input, which the analyzer lacks", define("Channel1Trace1", 3, 3, 1), 0xBFFA5221, {}},
      {"V on a fourth input, before the selector", define("Channel1Trace17", 3, 4, 1), 0xBFFA5221, {}},
      {"receiver port 0", define("Channel1Trace3", 1, 0, 1), 0xBFFA5221, {}},
      {"ports before the selector", define("", 0, 9, 1), 0xBFFA5221, {}},
      {"no trace", define("Channel1", 0, 2, 1), 0xBFFA5109, {}},
      {"trace 17", define("Channel1Trace17", 0, 2, 1), 0xBFFA5202, {}},
      {"channel before trace", define("Channel0Trace17", 0, 2, 1), 0xBFFA5201, {}},
      {"unlisted type", define("Channel1Trace1", 4, 1, 1), 0xBFFA0013, {}},
      {"auto scale", [](ViSession s) { return ZelNA_MeasurementAutoScale(s, "Channel2Trace5"); }, 0,
       {"DISPlay:WINDow2:TRACe5:Y:AUTO\n"}},
      {"auto scale needs a trace", [](ViSession s) { return ZelNA_MeasurementAutoScale(s, "Channel2"); }, 0xBFFA5109,
       {}},
      {"auto reference value", [](ViSession s) { return ZelNA_MeasurementAutoRefValue(s, "Channel16Trace16"); }, 0,
       {"DISPlay:WINDow16:TRACe16:Y:RLEVel:AUTO\n"}},
      {"clear average", [](ViSession s) { return ZelNA_ClearAverage(s, "Channel3Trace99"); }, 0,
       {"SENSe3:AVERage:CLEar\n"}},
      {"clear average needs a channel", [](ViSession s) { return ZelNA_ClearAverage(s, nullptr); }, 0xBFFA5109, {}},
      {"execute, active trace", [](ViSession s) { return ZelNA_FunctionExecute(s, "Channel1"); }, 0,
       {"CALCulate1:FUNCtion:EXECute\n"}},
      {"execute, named trace", [](ViSession s) { return ZelNA_FunctionExecute(s, "Channel1Trace2"); }, 0,
       {"CALCulate1:TRACe2:FUNCtion:EXECute\n"}},
      {"execute, trace 17", [](ViSession s) { return ZelNA_FunctionExecute(s, "Channel1Trace17"); }, 0xBFFA5202, {}},
      {"execute, trace 0", [](ViSession s) { return ZelNA_FunctionExecute(s, "Channel1Trace0"); }, 0xBFFA5202, {}},
      {"memorize, active trace", [](ViSession s) { return ZelNA_MeasurementDataToMemory(s, "Channel4"); }, 0,
       {"CALCulate4:MATH:MEMorize\n"}},
      {"memorize, named trace", [](ViSession s) { return ZelNA_MeasurementDataToMemory(s, "Channel4Trace1"); }, 0,
       {"CALCulate4:TRACe1:MATH:MEMorize\n"}},
      {"hold restart, active trace", [](ViSession s) { return ZelNA_TraceHoldRestart(s, "Channel2"); }, 0,
       {"CALCulate2:HOLD:CLEar\n"}},
      {"hold restart, named trace", [](ViSession s) { return ZelNA_TraceHoldRestart(s, "Channel2Measurement3"); },
       0, {"CALCulate2:TRACe3:HOLD:CLEar\n"}},
      {"hold restart, channel 17", [](ViSession s) { return ZelNA_TraceHoldRestart(s, "Channel17Trace1"); },
       0xBFFA5201, {}},
      {"display defaults", [](ViSession s) { return ZelNA_DisplaySetDefaults(s); }, 0, {"DISPlay:COLor:RESet\n"}},
  };
  for (const Case& c : cases) {
    const Sent sent = run(c.call);
    EXPECT_EQ(sent.status, c.status) << c.what;
    EXPECT_EQ(sent.texts, c.texts) << c.what;
  }
}

// The definition the analyzer names, by its first letter; an answer of none of the forms
// writes nothing.
TEST_F(MeasurementCalls, DefinitionReadBack) {
  // The script below refers to this variable, so assigning to it changes the next answer without
  // setting a new script.
  std::string answer;
  server.SetScript([&](const std::string& t) -> std::optional<HislipReply> {
    if (t.find("DEFine?") != std::string::npos) return HislipReply::Text(answer + "\n");
    return std::nullopt;
  });
  struct Case {
    const char* answer;
    ViInt32 type, receiver, source;  // -1: untouched
  };
  // A, B and D name test receivers 1, 2 and 4 and read back as type 1, just as T3 does. The number
  // in parentheses is the source port. S43 means receiver 4 and source 3. A bare V1 carries no
  // source, so the call succeeds and leaves the source at -1.
  const Case good[] = {
      {"B(1)", 1, 2, 1}, {"A(3)", 1, 1, 3}, {"D(4)", 1, 4, 4}, {"S12", 0, 1, 2}, {"S43", 0, 4, 3},
      {"T3(1)", 1, 3, 1}, {"R1(2)", 2, 1, 2}, {"V2(1)", 3, 2, 1}, {"V1", 3, 1, -1},
  };
  for (const Case& c : good) {
    answer = c.answer;
    ViInt32 type = -1, receiver = -1, source = -1;
    const Sent sent = run([&](ViSession s) { return ZelNA_MeasurementGetParameter(s, "Channel3Trace2", &type, &receiver, &source); });
    EXPECT_EQ(sent.status, 0u) << c.answer;
    EXPECT_EQ(sent.texts, std::vector<std::string>{"CALCulate3:PARameter2:DEFine?\n"});
    EXPECT_EQ(type, c.type) << c.answer;
    EXPECT_EQ(receiver, c.receiver) << c.answer;
    EXPECT_EQ(source, c.source) << c.answer;
  }
  // Most of these begin like a valid form and then break off or go wrong: S2 lacks its source,
  // "B(1" its closing parenthesis, and "R1(x)" has no digit. "V1(" must fail although a bare V1 is
  // accepted. All three outputs must stay at -1, so nothing may be stored until the whole answer
  // has been matched.
  for (const char* bad : {"Power Sensor(1)", "X11", "S2", "S", "B", "B(", "B(1", "T3", "R1(x)", "V", "V1("}) {
    answer = bad;
    ViInt32 type = -1, receiver = -1, source = -1;
    EXPECT_EQ(StatusCode(ZelNA_MeasurementGetParameter(vi, "Channel1Trace1", &type, &receiver, &source)), 0xBFFA0059u)
        << bad;
    EXPECT_EQ(description(), "Unexpected response from instrument.") << bad;
    EXPECT_EQ(type, -1) << bad;
    EXPECT_EQ(receiver, -1) << bad;
    EXPECT_EQ(source, -1) << bad;
  }
  ViInt32 type = -1, receiver = -1, source = -1;
  answer = "";  // an empty line matches no read of the answer
  // The status differs from the 0xBFFA0059 of the loop above because here the read fails, whereas
  // there a line was read and its content refused.
  EXPECT_EQ(StatusCode(ZelNA_MeasurementGetParameter(vi, "Channel1Trace1", &type, &receiver, &source)), 0xBFFF003Fu);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(StatusCode(ZelNA_MeasurementGetParameter(vi, "Channel1", &type, &receiver, &source)), 0xBFFA5109u);
}

// With QueryInstrStatus on, a refused definition is the definition's own failure; the getters
// read only their answer.
TEST_F(MeasurementCalls, StatusCheckOfTheDefinitionAndNoneForTheGetters) {
  // The status check is chosen by the options a session is made with, so the fixture's session is
  // disposed of and replaced. It has to go before vi is overwritten, or its handle would be lost.
  platform::ivi::DisposeSession(vi);
  vi = makeSession("QueryInstrStatus=true");
  server.SetScript([](const std::string& t) -> std::optional<HislipReply> {
    // The error is reported on every request, so any call that asks for the status must fail. That
    // is how the success of the getters below shows that they do not ask.
    if (t == ":SYST:ERR?\n") return HislipReply::Text("-224,\"Illegal parameter value\"\n");
    if (t == "SERVice:CHANnel:COUNt?\n") return HislipReply::Text("16\n");
    if (t == "SERVice:CHANnel:TRACe:COUNt?\n") return HislipReply::Text("16\n");
    if (t.find("DEFine?") != std::string::npos) return HislipReply::Text("S21\n");
    return std::nullopt;
  });
  // This first call looks only at the texts, a definition followed by the status query. The same
  // call is made again below for its status.
  EXPECT_EQ(run([](ViSession s) { return ZelNA_MeasurementSetParameter(s, "Channel1Trace1", 3, 2, 1); }).texts,
            (std::vector<std::string>{"CALCulate1:PARameter1:DEFine V2\n", ":SYST:ERR?\n"}));
  EXPECT_EQ(StatusCode(ZelNA_MeasurementSetParameter(vi, "Channel1Trace1", 3, 2, 1)), 0xBFFA5224u);
  ViInt32 channels = 0, traces = 0, type = 0, receiver = 0, source = 0;
  // The getters are called directly, without run. Each of them waits for its own answer, so its
  // text has arrived by the time the record is read.
  server.ClearRecord();
  EXPECT_EQ(ZelNA_GetMaxChannelCount(vi, &channels), 0);
  EXPECT_EQ(ZelNA_GetMaxTraceCount(vi, &traces), 0);
  EXPECT_EQ(ZelNA_MeasurementGetParameter(vi, "Channel1Trace1", &type, &receiver, &source), 0);
  EXPECT_EQ(server.Texts(), (std::vector<std::string>{"SERVice:CHANnel:COUNt?\n", "SERVice:CHANnel:TRACe:COUNt?\n",
                                                      "CALCulate1:PARameter1:DEFine?\n"}));
  EXPECT_EQ(channels, 16);
  EXPECT_EQ(traces, 16);
  // A command without an answer goes through the same status check as the definition.
  EXPECT_EQ(StatusCode(ZelNA_DisplaySetDefaults(vi)), 0xBFFA5224u);
}

// The arrays a read writes, each element first a value no read writes.
struct Arrays {
  // Negative, so it cannot be mistaken for the counting values used as answers, and different from
  // the small negative reals in the pair tests.
  static constexpr double kUntouched = -777;
  std::vector<ViReal64> first, second;
  ViInt32 firstCount = -7, secondCount = -7;
  // Both arrays get one element beyond the stated capacity. It belongs to no read, so a write one
  // past the end changes it and the comparison of the whole array fails.
  explicit Arrays(std::size_t capacity) : first(capacity + 1, kUntouched), second(capacity + 1, kUntouched) {}
  // True only if both arrays, including the extra elements, and both counts still hold their
  // starting values. A refused call has to leave all four alone.
  bool untouched() const {
    for (const std::vector<ViReal64>* v : {&first, &second})
      for (const double x : *v)
        if (x != kUntouched) return false;
    return firstCount == -7 && secondCount == -7;
  }
};

// The reals 1, 2, 3, ... n.
std::vector<double> counting(std::size_t n) {
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = double(i + 1);
  return v;
}

using Fetch = ViStatus (*)(ViSession, ViConstString, ViInt32, ViReal64[], ViInt32*, ViInt32, ViReal64[], ViInt32*);

// Each read with its selector and sizes against an analyzer that answers with the given reals:
// the one text sent, what arrived where, the counts.
TEST_F(MeasurementCalls, ArrayReads) {
  std::vector<double> reply;
  // Only messages that begin with the format push get the block. The *IDN? query that run sends at
  // the end does not match and falls through. The reply is captured by reference, so the blocks
  // below just assign a new one.
  server.SetScript([&](const std::string& t) -> std::optional<HislipReply> {
    if (t.rfind(":FORMat:PUSH", 0) == 0) return HislipReply::Text(RealBlock(reply));
    return std::nullopt;
  });
  // Adapts the reads that fill one array to what run takes. The function, selector and size are
  // copied, but the arrays are captured by reference and so must outlive the returned call.
  const auto single = [&](auto function, const char* selector, ViInt32 size, Arrays& a) {
    return [=, &a](ViSession s) { return function(s, selector, size, a.first.data(), &a.firstCount); };
  };
  {  // More points than the buffer holds: as many as it holds.
    // Five reals are offered to a buffer of three. The count must be 3, the number written; the
    // pair reads further down report the number of points instead, even when an array is too
    // small.
    reply = counting(5);
    Arrays a(3);
    const Sent sent = run(single(ZelNA_ChannelFrequencyData, "Channel2", 3, a));
    EXPECT_EQ(sent.status, 0u);
    EXPECT_EQ(sent.texts, std::vector<std::string>{":FORMat:PUSH REAL,SWAP;:SENSe2:FREQuency:DATA?;:FORMat:POP\n"});
    EXPECT_EQ(a.firstCount, 3);
    EXPECT_EQ(a.first, (std::vector<double>{1, 2, 3, Arrays::kUntouched}));
  }
  struct XCase {
    const char* selector;
    std::uint32_t status;
    std::vector<std::string> texts;
  };
  // The trace is optional and adds its own part to the query, but the channel is required: Trace1
  // alone gives 0xBFFA5109. A trace that is named must still be in range.
  const XCase xCases[] = {
      {"Channel1", 0, {":FORMat:PUSH REAL,SWAP;:CALCulate1:DATA:XAXis?;:FORMat:POP\n"}},
      {"Channel7Trace2", 0, {":FORMat:PUSH REAL,SWAP;:CALCulate7:TRACe2:DATA:XAXis?;:FORMat:POP\n"}},
      {"Channel1Trace17", 0xBFFA5202, {}},
      {"Trace1", 0xBFFA5109, {}},
  };
  for (const XCase& c : xCases) {
    reply = counting(4);
    Arrays a(4);
    const Sent sent = run(single(ZelNA_MeasurementFetchX, c.selector, 4, a));
    EXPECT_EQ(sent.status, c.status) << c.selector;
    EXPECT_EQ(sent.texts, c.texts) << c.selector;
    if (c.status == 0) EXPECT_EQ(a.first, (std::vector<double>{1, 2, 3, 4, Arrays::kUntouched})) << c.selector;
    if (c.status != 0) EXPECT_TRUE(a.untouched()) << c.selector;
  }
  // Each array filled to its own size (the trace's pairs are 1,2 3,4 ...), the rest untouched.
  struct SizeCase {
    ViInt32 real, imag, points;
  };
  // The first case stores no imaginary parts, yet both counts must be 201. In the second, four
  // points arrive as eight reals: the real array takes 1 and 3, the imaginary one 2, 4, 6 and 8,
  // and both counts are 4.
  for (const SizeCase& c : {SizeCase{201, 0, 201}, SizeCase{2, 4, 4}}) {
    reply = counting(2 * static_cast<std::size_t>(c.points));
    // Both arrays are made as large as the bigger of the two sizes. The array with the smaller
    // size then has spare elements, where a read that used the wrong size would leave a trace.
    Arrays a(static_cast<std::size_t>(std::max(c.real, c.imag)));
    const Sent sent = run([&](ViSession s) {
      return ZelNA_MeasurementFetchFormatted(s, "Channel1", c.real, a.first.data(), &a.firstCount, c.imag,
                                             a.second.data(), &a.secondCount);
    });
    const std::string sizes = std::to_string(c.real) + " and " + std::to_string(c.imag);
    EXPECT_EQ(sent.status, 0u) << sizes;
    EXPECT_EQ(sent.texts, std::vector<std::string>{":FORMat:PUSH REAL,SWAP;:CALCulate1:DATA:FDATa?;:FORMat:POP\n"});
    EXPECT_EQ(a.firstCount, c.points) << sizes;
    EXPECT_EQ(a.secondCount, c.points) << sizes;
    for (std::size_t i = 0; i < a.first.size(); ++i) {
      // Filled up to the smaller of the array's size and the points received. The pair at index i
      // is 2i + 1 and 2i + 2, so index 1 must hold 3 and 4.
      const bool realFilled = i < static_cast<std::size_t>(std::min(c.real, c.points));
      const bool imagFilled = i < static_cast<std::size_t>(std::min(c.imag, c.points));
      EXPECT_EQ(a.first[i], realFilled ? 2.0 * i + 1 : Arrays::kUntouched) << sizes << " at " << i;
      EXPECT_EQ(a.second[i], imagFilled ? 2.0 * i + 2 : Arrays::kUntouched) << sizes << " at " << i;
    }
  }
  struct PairCase {
    Fetch fetch;
    const char* query;  // trace form
  };
  // The four reads share one signature and differ only in the query sent, so the loop below puts
  // them through the same checks.
  const PairCase family[] = {
      {ZelNA_MeasurementFetchFormatted, "CALCulate2:TRACe4:DATA:FDATa?"},
      {ZelNA_MeasurementFetchComplex, "CALCulate2:TRACe4:DATA:SDATa?"},
      {ZelNA_MeasurementFetchMemoryFormatted, "CALCulate2:TRACe4:DATA:FMEMory?"},
      {ZelNA_MeasurementFetchMemoryComplex, "CALCulate2:TRACe4:DATA:SMEMory?"},
  };
  for (const PairCase& c : family) {
    // Real parts are positive and imaginary parts negative, so a swapped or shifted pair is seen
    // at once.
    reply = {1, -1, 2, -2, 3, -3};  // three points
    Arrays a(3);
    const Sent sent = run([&](ViSession s) {
      // The sizes differ on purpose. The real array has room for two of the three points and the
      // imaginary one for all three, while both counts must still be 3.
      return c.fetch(s, "Channel2Trace4", 2, a.first.data(), &a.firstCount, 3, a.second.data(), &a.secondCount);
    });
    EXPECT_EQ(sent.status, 0u) << c.query;
    EXPECT_EQ(sent.texts, std::vector<std::string>{":FORMat:PUSH REAL,SWAP;:" + std::string(c.query) + ";:FORMat:POP\n"});
    EXPECT_EQ(a.first, (std::vector<double>{1, 2, Arrays::kUntouched, Arrays::kUntouched})) << c.query;
    EXPECT_EQ(a.second, (std::vector<double>{-1, -2, -3, Arrays::kUntouched})) << c.query;
    EXPECT_EQ(a.firstCount, 3) << c.query;
    EXPECT_EQ(a.secondCount, 3) << c.query;
    // Fresh arrays for a call with trace 17, because the ones above have already been written. The
    // refusal must leave these as they were.
    Arrays none(3);
    EXPECT_EQ(run([&](ViSession s) {
                return c.fetch(s, "Channel2Trace17", 2, none.first.data(), &none.firstCount, 3, none.second.data(),
                               &none.secondCount);
              }).status,
              0xBFFA5202u)
        << c.query;
    EXPECT_TRUE(none.untouched()) << c.query;
  }
  {  // Analysis results: pairs of response and stimulus, as many as the buffer holds (the rest
     // read away).
    reply = {10, 1e9, 20, 2e9, 30, 3e9};
    Arrays a(2);
    const Sent sent = run([&](ViSession s) {
      return ZelNA_GetCalculatedFunctionData(s, "Channel3", 2, a.first.data(), a.second.data(), &a.firstCount);
    });
    EXPECT_EQ(sent.status, 0u);
    EXPECT_EQ(sent.texts, std::vector<std::string>{":FORMat:PUSH REAL,SWAP;:CALCulate3:FUNCtion:DATA?;:FORMat:POP\n"});
    EXPECT_EQ(a.first, (std::vector<double>{10, 20, Arrays::kUntouched}));
    EXPECT_EQ(a.second, (std::vector<double>{1e9, 2e9, Arrays::kUntouched}));
    EXPECT_EQ(a.firstCount, 2);
  }
}

// Sizes the reads refuse before anything is sent: the status and description on the session.
TEST_F(MeasurementCalls, RefusedSizes) {
  // Shared by all the cases, so the single check after the loop covers them together. No case may
  // write to it.
  Arrays a(4);
  struct Case {
    const char* what;
    std::function<ViStatus(ViSession)> call;
    std::uint32_t status;
    const char* description;
  };
  // The sizes given here can be far larger than the arrays really are, so these calls are only
  // valid as long as they are refused before any value is stored.
  const auto pair = [&](ViInt32 real, ViInt32 imag) {
    return [&a, real, imag](ViSession s) {
      return ZelNA_MeasurementFetchComplex(s, "Channel1", real, a.first.data(), &a.firstCount, imag, a.second.data(),
                                           &a.secondCount);
    };
  };
  // The description names the parameter at fault, so a null array and a bad size can be told
  // apart, and so can the real and imaginary sides.
  const Case cases[] = {
      {"frequencies, size 0",
       [&](ViSession s) { return ZelNA_ChannelFrequencyData(s, "Channel1", 0, a.first.data(), &a.firstCount); },
       0xBFFA000F, "Zero value for both buffersSize"},
      {"X axis, negative size",
       [&](ViSession s) { return ZelNA_MeasurementFetchX(s, "Channel1", -1, a.first.data(), &a.firstCount); },
       0xBFFA000F, "Negative value for bufferSize"},
      {"X axis, null values", [&](ViSession s) { return ZelNA_MeasurementFetchX(s, "Channel1", 4, nullptr, &a.firstCount); },
       0xBFFA0058, "Null address for retValues"},
      {"pairs, both sizes 0", pair(0, 0), 0xBFFA000F, "Zero value for both BuffersSize"},
      // An array of size 0 is still one of the four pointers every pair read checks.
      {"pairs, imaginary size 0 and no imaginary array",
       [&](ViSession s) {
         return ZelNA_MeasurementFetchFormatted(s, "Channel1", 4, a.first.data(), &a.firstCount, 0, nullptr,
                                                &a.secondCount);
       },
       0xBFFA0058, "Null address for imagValues"},
      {"pairs, real size 0 and no real array",
       [&](ViSession s) {
         return ZelNA_MeasurementFetchMemoryComplex(s, "Channel1", 0, nullptr, &a.firstCount, 4, a.second.data(),
                                                    &a.secondCount);
       },
       0xBFFA0058, "Null address for realValues"},
      {"pairs, a negative real size", pair(-1, 4), 0xBFFA000F, "Negative value for realBufferSize"},
      {"pairs, a negative imaginary size", pair(4, std::numeric_limits<ViInt32>::min()), 0xBFFA000F,
       "Negative value for imagBufferSize"},
      {"pairs beyond 32-bit sizes", pair(std::numeric_limits<ViInt32>::max(), 1), 0xBFFF003C,
       "VISA: Could not allocate necessary memory."},
      {"frequencies beyond 32-bit sizes",
       [&](ViSession s) {
         // At eight bytes a real, 2147483647 of them would need about 17 GB, more than a 32-bit
         // size can express. The request must fail as an allocation error before the query is
         // sent.
         return ZelNA_ChannelFrequencyData(s, "Channel1", std::numeric_limits<ViInt32>::max(), a.first.data(),
                                           &a.firstCount);
       },
       0xBFFF003C, "VISA: Could not allocate necessary memory."},
      {"analysis results, size 0",
       [&](ViSession s) {
         return ZelNA_GetCalculatedFunctionData(s, "Channel1", 0, a.first.data(), a.second.data(), &a.firstCount);
       },
       0xBFFA000F, "Zero value for bufferSize"},
      {"analysis results, negative size",
       [&](ViSession s) {
         return ZelNA_GetCalculatedFunctionData(s, "Channel1", -3, a.first.data(), a.second.data(), &a.firstCount);
       },
       0xBFFA000F, "Negative value for bufferSize"},
      {"analysis results, channel before sizes",
       [&](ViSession s) {
         // Both the channel and the size are wrong here. The expected status is the channel's, so
         // the selector is checked before the size.
         return ZelNA_GetCalculatedFunctionData(s, "Channel17", 0, a.first.data(), a.second.data(), &a.firstCount);
       },
       0xBFFA5201, "Invalid channel index"},
  };
  for (const Case& c : cases) {
    const Sent sent = run(c.call);
    EXPECT_EQ(sent.status, c.status) << c.what;
    // Read after run has already sent its closing *IDN? query, so the description of the failed
    // call must survive a later successful one.
    EXPECT_EQ(description(), c.description) << c.what;
    EXPECT_TRUE(sent.texts.empty()) << c.what;
  }
  EXPECT_TRUE(a.untouched());
  // The transfer buffer must still be empty. A refused size, even the largest, may not make it
  // grow first.
  EXPECT_EQ(record()->transfer.size(), 0u);
}

// Hostile answers to the data queries: an error within the time-out, the caller's arrays and
// counts untouched, the transfer buffer no larger than the caller's sizes need, and the session
// still closes.
TEST_F(MeasurementCalls, HostileDataAnswers) {
  std::vector<HostileReply> cases = HostileBlockReplies();
  // In a block, the digit after # tells how many digits of length follow. "#3800" therefore
  // announces 800 bytes, of which 40 come. "#17" announces seven, which all arrive but do not make
  // up one eight-byte real. Three reals are one and a half pairs. The first two cases fail with
  // 0xBFFF003F, the last two with 0xBFFA0059.
  cases.insert(cases.end(),
               {{"a short block", HislipReply::Text("#3800" + std::string(40, '\x01') + "\n"), 0xBFFF003F},
                {"garbage", HislipReply::Text("not a block\n"), 0xBFFF003F},
                {"a block of seven bytes", HislipReply::Text("#17abcdefg\n"), 0xBFFA0059},
                {"an odd number of reals for pairs", HislipReply::Text(RealBlock({1, 2, 3})), 0xBFFA0059}});
  for (const HostileReply& c : cases) {
    // A new session for each answer, since the previous one was closed at the end of the loop
    // body. The transfer buffer checked below is therefore the result of this one read.
    RenewSessionAnswering(":FORMat:PUSH", c.reply);
    Arrays a(4);
    EXPECT_EQ(StatusCode(ZelNA_MeasurementFetchFormatted(vi, "Channel1Trace1", 4, a.first.data(), &a.firstCount, 4,
                                                         a.second.data(), &a.secondCount)),
              c.status)
        << c.what;
    EXPECT_TRUE(a.untouched()) << c.what;
    // The four points asked for must fit in the buffer's first size, whatever length the answer
    // claims, so the buffer may not have grown.
    EXPECT_EQ(record()->transfer.size(), zelna::kTransferBufferFirstSize) << c.what;
    EXPECT_EQ(ZelNA_close(vi), 0) << c.what;
    // The handle is no longer valid after the close, so it is cleared to keep later code from
    // using it.
    vi = 0;
  }
  // A count that is no number leaves the count as it was.
  server.SetScript([](const std::string& t) -> std::optional<HislipReply> {
    if (t == "SERVice:CHANnel:COUNt?\n") return HislipReply::Text("many\n");
    return std::nullopt;
  });
  // The loop leaves no open session behind, so one is made for this last check.
  vi = makeSession();
  ViInt32 count = -7;
  // Only failure is required here, not a particular code. What matters is that the count keeps its
  // starting value.
  EXPECT_LT(ZelNA_GetMaxChannelCount(vi, &count), 0);
  EXPECT_EQ(count, -7);
}

}  // namespace
}  // namespace orbel::test
