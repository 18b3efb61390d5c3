// The limit and ripple limit functions on a recording server: the table lists written, the
// tables and reports read from their blocks (counts checked, whole entries within the caller's
// arrays), the results, the files and the ripple table cleared.
#include "ividriver/zelna.h"

#include "ividriver/block_replies.h"
#include "ividriver/exact_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orbel::test {
namespace {

using LimitCalls = ExactTextsTest;

TEST_F(LimitCalls, ExactTexts) {
  const ViInt32 types[] = {1, 7, 0};
  const ViReal64 a[] = {1e9, 2e9, 3e9}, b[] = {1.5e9, 2.5e9, 3.5e9}, lo[] = {-3, -2, -1}, hi[] = {3, 2, 1};
  const ViInt32 states[] = {0, 5};
  const auto status = [](auto f, const char* selector) {
    return [=](ViSession s, double& got) {
      ViInt16 r = -7;
      const ViStatus st = f(s, selector, &r);
      got = r;
      return st;
    };
  };
  const std::string active = "SERVice:CHANnel:ACTive?\n";
  Run({
      {"limit table: unknown types go as 0", Do(ZelNA_SetLimitTestData, "Channel1", 3, types, a, b, lo, hi), 0,
       {"CALCulate1:LIMit:DATA +3.000000000E+00,"
        "+1.000000000E+00,+1.000000000E+09,+1.500000000E+09,-3.000000000E+00,+3.000000000E+00,"
        "+0.000000000E+00,+2.000000000E+09,+2.500000000E+09,-2.000000000E+00,+2.000000000E+00,"
        "+0.000000000E+00,+3.000000000E+09,+3.500000000E+09,-1.000000000E+00,+1.000000000E+00\n"}},
      {"limit table of one segment on a trace", Do(ZelNA_SetLimitTestData, "Channel2Trace3", 1, types, a, b, lo, hi), 0,
       {"CALCulate2:TRACe3:LIMit:DATA +1.000000000E+00,+1.000000000E+00,+1.000000000E+09,+1.500000000E+09,"
        "-3.000000000E+00,+3.000000000E+00\n"}},
      {"no segments", Do(ZelNA_SetLimitTestData, "Channel1", 0, types, a, b, lo, hi), 0xBFFA000F, {}, {}, {},
       "Zero value for segmentCount"},
      {"-1 segments", Do(ZelNA_SetLimitTestData, "Channel1", -1, types, a, b, lo, hi), 0xBFFA000F, {}},
      {"the arrays before the channel",
       Do(ZelNA_SetLimitTestData, "", 1, types, a, b, lo, static_cast<const ViReal64*>(nullptr)), 0xBFFA0058, {}},
      {"ripple table", Do(ZelNA_SetRippleLimitData, "Channel1", 2, states, a, b, hi), 0,
       {"CALCulate1:RLIMit:DATA +2.000000000E+00,+0.000000000E+00,+1.000000000E+09,+1.500000000E+09,+3.000000000E+00,"
        "+1.000000000E+00,+2.000000000E+09,+2.500000000E+09,+2.000000000E+00\n"}},
      {"ripple table of no bands", Do(ZelNA_SetRippleLimitData, "Channel1", 0, states, a, b, hi), 0xBFFA000F, {}},
      {"ripple table on trace 17", Do(ZelNA_SetRippleLimitData, "Channel1Trace17", 2, states, a, b, hi), 0xBFFA5202, {}},
      {"limit files", Do(ZelNA_SaveLimitTable, "", "lim \"1\".lim"), 0, {"MMEMory:STORe:LIMit \"lim \"\"1\"\".lim\"\n"}},
      {"limit file restored", Do(ZelNA_RestoreLimitTable, "", "a.lim"), 0, {"MMEMory:LOAD:LIMit \"a.lim\"\n"}},
      {"ripple file", Do(ZelNA_SaveRippleLimitTable, "", "a.rlm"), 0, {"MMEMory:STORe:RLIMit \"a.rlm\"\n"}},
      {"ripple file restored", Do(ZelNA_RestoreRippleLimitTable, "", "a.rlm"), 0, {"MMEMory:LOAD:RLIMit \"a.rlm\"\n"}},
      {"ripple file with a line end", Do(ZelNA_RestoreRippleLimitTable, "", "a\nb"), 0xBFFA0010, {}},
      {"ripple table cleared on the active channel", Do(ZelNA_ClearRippleLimitTable, ""), 0,
       {active, "CALCulate3:RLIMit:DATA 0\n"}, {{active, "3"}}},
      {"an active channel of 17", Do(ZelNA_ClearRippleLimitTable, ""), 0xBFFA0059, {active}, {{active, "17"}}},
      {"offset from the marker", Do(ZelNA_MarkerSetLimitLineResponseOffset, "Channel1Trace2"), 0,
       {"CALCulate1:TRACe2:LIMit:OFFSet:MARKer\n"}},
      {"limit test failed", status(ZelNA_GetLimitTestStatus, "Channel1"), 0, {"CALCulate1:LIMit:FAIL?\n"},
       {{"CALCulate1:LIMit:FAIL?\n", "1"}}, 1},
      {"limit result null", Do(ZelNA_GetLimitTestStatus, "Channel1", static_cast<ViInt16*>(nullptr)), 0xBFFA000F, {}},
      {"ripple test passed", status(ZelNA_GetRippleLimitTestStatus, "Channel1Trace2"), 0,
       {"CALCulate1:TRACe2:RLIMit:FAIL?\n"}, {{"CALCulate1:TRACe2:RLIMit:FAIL?\n", "0"}}, 0},
      {"ripple result null", Do(ZelNA_GetRippleLimitTestStatus, "Channel1", static_cast<ViInt16*>(nullptr)), 0xBFFA0058,
       {}, {}, {}, "Null address for result"},
  });
}

// The rejected ripple table is reported: the status check runs after the write.
TEST_F(LimitCalls, ARefusedRippleTableIsNoSuccess) {
  platform::ivi::DisposeSession(vi);
  vi = makeSession("QueryInstrStatus=true");
  server.SetScript([](const std::string& t) -> std::optional<HislipReply> {
    if (t == ":SYST:ERR?\n") return HislipReply::Text("-214,\"Too many segments\"\n");
    return std::nullopt;
  });
  const ViInt32 states[] = {1};
  const ViReal64 v[] = {1};
  EXPECT_EQ(StatusCode(ZelNA_SetRippleLimitData(vi, "Channel1", 1, states, v, v, v)), 0xBFFA5214u);
}

// Counted table blocks: the count written, whole entries within the arrays copied, or nothing.
TEST_F(LimitCalls, TablesRead) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct TableCase {
    const char* what;
    bool ripple;
    std::vector<double> reply;
    ViInt32 size;
    std::uint32_t status;
    ViInt32 count;
    std::vector<ViInt32> types;  // the types (or states) of the entries copied
  };
  std::vector<double> hundredTwenty = {120};
  for (int i = 0; i < 120; ++i) hundredTwenty.insert(hundredTwenty.end(), {1.0, 1e9 + i, 2e9 + i, -1, 1});
  std::vector<double> thirteen = {13};
  for (int i = 0; i < 12; ++i) thirteen.insert(thirteen.end(), {1.0, 1e9, 2e9, 0.5});
  const TableCase cases[] = {
      {"three segments into two", false, {3, 1.6, 1, 2, 3, 4, 0.5, 5, 6, 7, 8, 2.6, 9, 10, 11, 12}, 2, 0, 3, {2, 0}},
      {"120 segments read up to 100", false, hundredTwenty, 200, 0, 120, std::vector<ViInt32>(100, 1)},
      {"a segment cut short", false, {2, 1, 1, 2, 3, 4, 1, 5}, 5, 0, 2, {1}},
      {"a count of NaN", false, {nan, 1, 1, 2, 3, 4}, 5, 0xBFFA0059, -7, {}},
      {"a count of 1e300", false, {1e300}, 5, 0xBFFA0059, -7, {}},
      {"a count of -1", false, {-1}, 5, 0xBFFA0059, -7, {}},
      {"an empty block", false, {}, 5, 0xBFFA0059, -7, {}},
      {"a negative size", false, {1, 1, 1, 2, 3, 4}, -1, 0xBFFA000F, -7, {}},
      {"no segments", false, {0}, 5, 0, 0, {}},
      {"ripple states 0.0 and 0.3", true, {2, 0.0, 1, 2, 3, 0.3, 4, 5, 6}, 5, 0, 2, {0, 1}},
      {"13 ripple bands", true, thirteen, 12, 0xBFFA0059, -7, {}},
  };
  for (const TableCase& c : cases) {
    server.SetScript([&](const std::string& t) -> std::optional<HislipReply> {
      if (t.find("LIMit:DATA?") != std::string::npos) return HislipReply::Text(RealBlock(c.reply));
      return std::nullopt;
    });
    const std::size_t room = 201;
    std::vector<ViInt32> types(room, -7);
    std::vector<ViReal64> v1(room, kUntouched), v2(room, kUntouched), v3(room, kUntouched), v4(room, kUntouched);
    ViInt32 count = -7;
    const ViStatus st =
        c.ripple ? ZelNA_GetRippleLimitData(vi, "Channel1", &count, c.size, types.data(), v1.data(), v2.data(), v3.data())
                 : ZelNA_GetLimitTestData(vi, "Channel1", &count, c.size, types.data(), v1.data(), v2.data(), v3.data(),
                                          v4.data());
    EXPECT_EQ(StatusCode(st), c.status) << c.what;
    EXPECT_EQ(count, c.count) << c.what;
    const std::size_t stride = c.ripple ? 4 : 5;
    for (std::size_t i = 0; i < room; ++i) {
      const bool written = i < c.types.size();
      EXPECT_EQ(types[i], written ? c.types[i] : -7) << c.what << " " << i;
      EXPECT_EQ(v1[i], written ? c.reply[1 + stride * i + 1] : kUntouched) << c.what << " " << i;
      EXPECT_EQ(v3[i], written ? c.reply[1 + stride * i + 3] : kUntouched) << c.what << " " << i;
    }
  }
}

// The reports: the failed points by their count, every point's four values, the ripple bands.
TEST_F(LimitCalls, Reports) {
  // Failed points: the count first; none sends no report query; a negative count is refused.
  const auto failed = [&](const std::string& count, ViInt32 size, std::vector<ViReal64>& values, ViInt32& points) {
    server.SetScript([&, count](const std::string& t) -> std::optional<HislipReply> {
      if (t == "CALCulate1:LIMit:REPort:POINts?\n") return HislipReply::Text(count + "\n");
      if (t.find("LIMit:REPort?") != std::string::npos) return HislipReply::Text(RealBlock({1e9, 2e9, 3e9}));
      return std::nullopt;
    });
    server.ClearRecord();
    return ZelNA_GetLimitTestReport(vi, "Channel1", &points, size, values.data());
  };
  std::vector<ViReal64> values(4, kUntouched);
  ViInt32 points = -7;
  EXPECT_EQ(failed("3", 2, values, points), 0);
  EXPECT_EQ(points, 3);
  EXPECT_EQ(values, (std::vector<ViReal64>{1e9, 2e9, kUntouched, kUntouched}));
  values.assign(4, kUntouched);
  EXPECT_EQ(failed("0", 4, values, points), 0);
  EXPECT_EQ(points, 0);
  EXPECT_EQ(server.Texts().size(), 1u);
  points = -7;
  EXPECT_EQ(StatusCode(failed("-1", 4, values, points)), 0xBFFA0059u);
  EXPECT_EQ(StatusCode(failed("2147483647", 4, values, points)), 0u);
  EXPECT_EQ(values, (std::vector<ViReal64>{1e9, 2e9, 3e9, kUntouched}));

  // Every point: four values a point, each array to its own size, only whole points.
  server.SetScript([](const std::string& t) -> std::optional<HislipReply> {
    if (t == "SENSe1:SWEep:POINts?\n") return HislipReply::Text("3\n");
    if (t.find("REPort:ALL?") != std::string::npos)
      return HislipReply::Text(RealBlock({1e9, 1, 2, -2, 2e9, 0, 3, -3, 3e9, 1}));
    return std::nullopt;
  });
  std::vector<ViReal64> stim(3, kUntouched), upper(3, kUntouched), lower(3, kUntouched);
  std::vector<ViInt32> result(3, -7);
  EXPECT_EQ(ZelNA_GetLimitTestReportAll(vi, "Channel1", 3, stim.data(), 0, result.data(), 3, upper.data(), 1,
                                        lower.data()),
            0);
  EXPECT_EQ(stim, (std::vector<ViReal64>{1e9, 2e9, kUntouched}));
  EXPECT_EQ(result, (std::vector<ViInt32>{-7, -7, -7}));
  EXPECT_EQ(upper, (std::vector<ViReal64>{2, 3, kUntouched}));
  EXPECT_EQ(lower, (std::vector<ViReal64>{-2, kUntouched, kUntouched}));
  // Trace 17 is refused after the sweep point query.
  server.ClearRecord();
  EXPECT_EQ(StatusCode(ZelNA_GetLimitTestReportAll(vi, "Channel1Trace17", 3, stim.data(), 3, result.data(), 3,
                                                   upper.data(), 3, lower.data())),
            0xBFFA5202u);
  EXPECT_EQ(server.Texts(), (std::vector<std::string>{"SENSe1:SWEep:POINts?\n"}));

  // Ripple bands: number, ripple, result; a band number of NaN is no report.
  const auto ripple = [&](const std::vector<double>& reply, ViInt32& bands, std::vector<ViInt32>& numbers) {
    server.SetScript([reply](const std::string& t) -> std::optional<HislipReply> {
      if (t.find("RLIMit:REPort?") != std::string::npos) return HislipReply::Text(RealBlock(reply));
      return std::nullopt;
    });
    std::vector<ViReal64> rip(2, kUntouched);
    std::vector<ViInt32> res(2, -7);
    return ZelNA_GetRippleLimitTestReport(vi, "Channel1", &bands, 2, numbers.data(), rip.data(), res.data());
  };
  ViInt32 bands = -7;
  std::vector<ViInt32> numbers(2, -7);
  EXPECT_EQ(ripple({3, 1.9, 0.5, 0, 2, 0.7, 1, 3, 0.1, 0}, bands, numbers), 0);
  EXPECT_EQ(bands, 3);
  EXPECT_EQ(numbers, (std::vector<ViInt32>{1, 2}));
  bands = -7;
  numbers.assign(2, -7);
  EXPECT_EQ(StatusCode(ripple({1, std::nan(""), 0.5, 0}, bands, numbers)), 0xBFFA0059u);
  EXPECT_EQ(bands, -7);
  EXPECT_EQ(numbers, (std::vector<ViInt32>{-7, -7}));
}

}  // namespace
}  // namespace orbel::test
