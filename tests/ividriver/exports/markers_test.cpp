// The marker functions on a recording server: the texts of each, the selector checks before
// anything is sent, the marker math lists and the marker table read through the transfer buffer.
#include "ividriver/zelna.h"

#include "ividriver/block_replies.h"
#include "ividriver/exact_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace orbel::test {
namespace {

using MarkerCalls = ExactTextsTest;

// The sum of the outputs a math query wrote (kUntouched when it wrote none).
Call Statistics(const char* selector) {
  // Each output gets its own power of ten, so one number checks the values and their order
  // together. The answer "1,2,3" gives 1 + 10 * 2 + 100 * 3 = 321, and two swapped outputs would
  // give a different sum.
  return [=](ViSession s, double& got) {
    ViReal64 v[3] = {kUntouched, kUntouched, kUntouched};
    const ViStatus st = ZelNA_QueryMarkerMathStatistics(s, selector, &v[0], &v[1], &v[2]);
    // The first output decides for all three. If it still holds kUntouched, the sum is reported as
    // kUntouched, which is what the case with only two values in the answer expects.
    got = v[0] == kUntouched ? kUntouched : v[0] + 10 * v[1] + 100 * v[2];
    return st;
  };
}
// The same packing for four outputs: "1,2,3,4" becomes 1 + 20 + 300 + 4000 = 4321.
Call Bandwidth(const char* selector) {
  return [=](ViSession s, double& got) {
    ViReal64 v[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
    const ViStatus st = ZelNA_QueryMarkerMathBandwidth(s, selector, &v[0], &v[1], &v[2], &v[3]);
    got = v[0] == kUntouched ? kUntouched : v[0] + 10 * v[1] + 100 * v[2] + 1000 * v[3];
    return st;
  };
}

TEST_F(MarkerCalls, ExactTexts) {
  // Packs the two values of a marker as a + 10 * b, so "1,2" gives 21 and "-3.5,0.25" gives -3.5 +
  // 2.5 = -1.
  const auto value = [](const char* selector) {
    return [=](ViSession s, double& got) {
      ViReal64 a = kUntouched, b = kUntouched;
      const ViStatus st = ZelNA_GetMarkerValue(s, selector, &a, &b);
      got = a == kUntouched ? kUntouched : a + 10 * b;
      return st;
    };
  };
  // Wraps the marker functions that take only a session and a selector. The double is left unnamed
  // because these calls return no value.
  const auto command = [](ViStatus (*f)(ViSession, ViConstString), const char* selector) {
    return [=](ViSession s, double&) { return f(s, selector); };
  };
  // A row gives a name, the call, the status, the texts sent, the answers by query, the packed
  // value and the description; trailing fields may be left out. A selector that is refused expects
  // an empty list of texts, with 0xBFFA5109 for a marker that is not given, 0xBFFA5203 for marker
  // 17 and 0xBFFA5202 for trace 17.
  Run({
      {"marker value", value("Channel1Marker2"), 0, {"CALCulate1:MARKer2:Y?\n"},
       {{"CALCulate1:MARKer2:Y?\n", "-3.5,0.25"}}, -3.5 + 2.5},
      {"marker value on a trace", value("Channel1Marker2Trace3"), 0, {"CALCulate1:TRACe3:MARKer2:Y?\n"},
       {{"CALCulate1:TRACe3:MARKer2:Y?\n", "1,2"}}, 21},
      {"marker value, a null second value",
       [](ViSession s, double&) {
         ViReal64 a = 0;
         return ZelNA_GetMarkerValue(s, "Channel1Marker2", &a, nullptr);
       },
       0xBFFA0058, {}, {}, {}, "Null address for secondValue"},
      {"no marker", command(ZelNA_MarkerFunctionExecute, "Channel1"), 0xBFFA5109, {}},
      {"marker 17", command(ZelNA_MarkerFunctionsMarkerStart, "Channel1Marker17"), 0xBFFA5203, {}},
      {"trace 17", command(ZelNA_MarkerFunctionsMarkerStop, "Channel1Marker1Trace17"), 0xBFFA5202, {}},
      {"search", command(ZelNA_MarkerFunctionExecute, "Channel2Marker3"), 0, {"CALCulate2:MARKer3:FUNCtion:EXECute\n"}},
      {"to start", command(ZelNA_MarkerFunctionsMarkerStart, "Channel2Marker3Trace4"), 0,
       {":CALCulate2:TRACe4:MARKer3:SET STAR\n"}},
      {"to stop", command(ZelNA_MarkerFunctionsMarkerStop, "Channel2Marker3"), 0, {":CALCulate2:MARKer3:SET STOP\n"}},
      {"to centre", command(ZelNA_MarkerFunctionsMarkerCenter, "Channel2Marker3"), 0, {":CALCulate2:MARKer3:SET CENT\n"}},
      {"to reference", command(ZelNA_MarkerFunctionsMarkerRefValue, "Channel2Marker3"), 0,
       {":CALCulate2:MARKer3:SET RLEV\n"}},
      {"to delay", command(ZelNA_MarkerFunctionsMarkerDelay, "Channel2Marker3"), 0, {":CALCulate2:MARKer3:SET DEL\n"}},
      {"statistics ignore a marker", Statistics("Channel1Marker17"), 0, {":CALCulate1:MSTatistics:DATA?\n"},
       {{":CALCulate1:MSTatistics:DATA?\n", "1,2,3"}}, 321},
      {"statistics of two values", Statistics("Channel1"), 0xBFFA0059, {":CALCulate1:MSTatistics:DATA?\n"},
       {{":CALCulate1:MSTatistics:DATA?\n", "1,2"}}, kUntouched},
      {"a null sdev before trace 17",
       [](ViSession s, double&) {
         // Two things are wrong in this call, the null sdev and trace 17. The expected status is
         // that of the null pointer, which fixes the order: pointers are checked before the
         // selector.
         ViReal64 a = 0, c = 0;
         return ZelNA_QueryMarkerMathStatistics(s, "Channel1Trace17", &a, nullptr, &c);
       },
       0xBFFA0058, {}, {}, {}, "Null address for sdev"},
      {"bandwidth on a trace", Bandwidth("Channel1Trace2Marker1"), 0, {":CALCulate1:TRACe2:MARKer1:BWIDth:DATA?\n"},
       {{":CALCulate1:TRACe2:MARKer1:BWIDth:DATA?\n", "1,2,3,4"}}, 4321},
      {"bandwidth of three values", Bandwidth("Channel1Marker1"), 0xBFFA0059, {":CALCulate1:MARKer1:BWIDth:DATA?\n"},
       {{":CALCulate1:MARKer1:BWIDth:DATA?\n", "1,2,3"}}, kUntouched},
      {"bandwidth without a marker", Bandwidth("Channel1"), 0xBFFA5109, {}},
      {"flatness",
       [](ViSession s, double& got) {
         // These start at zero because the one scripted answer is complete. "4,3,2,1" packs to 4 +
         // 30 + 200 + 1000 = 1234.
         ViReal64 v[4] = {};
         const ViStatus st = ZelNA_QueryMarkerMathFlatness(s, "Channel3", &v[0], &v[1], &v[2], &v[3]);
         got = v[0] + 10 * v[1] + 100 * v[2] + 1000 * v[3];
         return st;
       },
       0, {":CALCulate3:MARKer:MATH:FLATness:DATA?\n"}, {{":CALCulate3:MARKer:MATH:FLATness:DATA?\n", "4,3,2,1"}}, 1234},
      {"RF filter statistics send nothing",
       [](ViSession s, double&) {
         // The selector and all the outputs are null and the call must still succeed, so this
         // function may not take on the pointer and selector checks of the other queries.
         return ZelNA_QueryMarkerMathRFFilterStats(s, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr);
       },
       0, {}},
  });
}

// The marker table: the count and the whole entries within the caller's arrays, or nothing.
TEST_F(MarkerCalls, MarkerTable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct TableCase {
    const char* what;
    // The count comes first, then three reals for an entry: stimulus, real part, imaginary part.
    std::vector<double> reply;
    ViInt32 size;
    std::uint32_t status;
    ViInt32 count;     // written, or -7 for untouched
    std::size_t filled;  // entries written
  };
  const std::vector<double> three = {3, 1e9, 0.5, -0.5, 2e9, 0.25, -0.25, 3e9, 0.125, -0.125};
  // Entry i holds 1e9 * i, i and -i, which makes 1 + 16 * 3 = 49 reals. The copy below claims 17
  // entries with the same 49 reals, so the claimed count alone must be enough to refuse it.
  std::vector<double> sixteen = {16};
  for (int i = 0; i < 16; ++i) sixteen.insert(sixteen.end(), {1e9 * i, 1.0 * i, -1.0 * i});
  std::vector<double> seventeen = sixteen;
  seventeen[0] = 17;
  // The count reports what the analyzer claims, not what fitted: three entries with room for two
  // give count 3 and two entries written. A count of 1.9 becomes 1. An entry with only its
  // stimulus is left out, so that case gives count 2 and one entry. NaN and 1e300 have no ViInt32
  // value, so they must be refused before any conversion.
  const TableCase cases[] = {
      {"three on, room for two", three, 2, 0, 3, 2},
      {"three on, room for three", three, 3, 0, 3, 3},
      {"none on", {0}, 2, 0, 0, 0},
      {"sixteen on", sixteen, 16, 0, 16, 16},
      {"a count truncated", {1.9, 1e9, 0.5, -0.5}, 2, 0, 1, 1},
      {"an entry cut short", {2, 1e9, 0.5, -0.5, 2e9}, 2, 0, 2, 1},
      {"seventeen claimed", seventeen, 16, 0xBFFA0059, -7, 0},
      {"a count of -1", {-1}, 2, 0xBFFA0059, -7, 0},
      {"a count of NaN", {nan, 1, 2, 3}, 2, 0xBFFA0059, -7, 0},
      {"a count of 1e300", {1e300}, 2, 0xBFFA0059, -7, 0},
      {"an empty block", {}, 2, 0xBFFA0059, -7, 0},
      {"a negative array size", three, -1, 0xBFFA000F, -7, 0},
  };
  for (const TableCase& c : cases) {
    server.SetScript([&](const std::string& t) -> std::optional<HislipReply> {
      if (t.find("MARKer:DATA?") != std::string::npos) return HislipReply::Text(RealBlock(c.reply));
      return std::nullopt;
    });
    server.ClearRecord();
    // Seventeen elements are one more than the largest table accepted, so a write past the
    // sixteenth entry shows up as a changed element.
    std::vector<ViReal64> stimulus(17, kUntouched), re(17, kUntouched), im(17, kUntouched);
    ViInt32 count = -7;
    EXPECT_EQ(StatusCode(ZelNA_QueryMarkerTableData(vi, "Channel2Trace3", &count, c.size, stimulus.data(), re.data(),
                                                    im.data())),
              c.status)
        << c.what;
    EXPECT_EQ(count, c.count) << c.what;
    for (std::size_t i = 0; i < 17; ++i) {
      const bool written = i < c.filled;
      // Entry i starts at reply[1 + 3 * i], so entry 1 is read from elements 4, 5 and 6. The reply
      // is indexed only for entries that were written, because the short replies have no such
      // elements for the others.
      EXPECT_EQ(stimulus[i], written ? c.reply[1 + 3 * i] : kUntouched) << c.what << " " << i;
      EXPECT_EQ(re[i], written ? c.reply[2 + 3 * i] : kUntouched) << c.what << " " << i;
      EXPECT_EQ(im[i], written ? c.reply[3 + 3 * i] : kUntouched) << c.what << " " << i;
    }
  }
  // From here only the text sent matters, so the script is dropped and the status of the call is
  // not looked at.
  server.SetScript({});
  ViInt32 count = 0;
  ViReal64 a[1], b[1], d[1];
  ZelNA_QueryMarkerTableData(vi, "Channel2Trace3", &count, 1, a, b, d);
  // This must be an ASSERT, since back() on an empty vector is undefined.
  ASSERT_FALSE(server.Texts().empty());
  // The format push, the query and the pop travel as one message, so the format is put back
  // without a second call.
  EXPECT_EQ(server.Texts().back(), ":FORMat:PUSH REAL,SWAP;:CALCulate2:TRACe3:MARKer:DATA?;:FORMat:POP\n");
}

}  // namespace
}  // namespace orbel::test
