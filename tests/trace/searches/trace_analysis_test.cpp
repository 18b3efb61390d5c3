// The trace's analysis function over its displayed values, and external data loaded into its
// memory.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "trace/markers/marker_functions.h"
#include "trace/trace_fixture.h"

namespace orbel {
namespace {

using test::TraceFixture;

// The steps run in a fixed order on one trace: the SPLINE step checks the single result left by
// the MAX step, so a step moved between them would change what is being counted.
TEST(TraceAnalysis, TypeTextsSettingsAndExecution) {
  TraceFixture f(81, 1e9, 2e9);
  TTrace& t = f.Trace();
  std::vector<double> y;
  // The 81 points lie 12.5 MHz apart and a period takes 40 of them, so the maxima fall on points
  // 10 and 50 and the minima on points 30 and 70. Extremes therefore sit on measured points and
  // need no interpolation.
  for (int i = 0; i < 81; ++i) y.push_back(std::sin(2 * std::numbers::pi * i / 40.0));  // two periods
  f.RealValues(y);

  t.Searches().ExecuteFunction();  // the initial type
  ASSERT_EQ(t.Searches().GetFuncResults().size(), 1u);
  // 2 is the sine's peak-to-peak value, 1 - (-1).
  EXPECT_NEAR(t.Searches().GetFuncResults()[0].Value, 2, 1e-12);

  t.Searches().SetFuncTypeText("maxim");
  EXPECT_EQ(t.Searches().GetFuncTypeText(), "MAX");
  t.Searches().ExecuteFunction();
  ASSERT_EQ(t.Searches().GetFuncResults().size(), 1u);
  EXPECT_NEAR(t.Searches().GetFuncResults()[0].Value, 1, 1e-9);
  // Points 10 and 50 are equally high. The first one is reported: 1e9 + 10 * 12.5e6 = 1.125e9.
  EXPECT_NEAR(t.Searches().GetFuncResults()[0].Stimulus, 1.125e9, 1);

  // A text that matches no function is stored as given instead of being refused. Execution then
  // has nothing to run and leaves the result of MAX in place.
  t.Searches().SetFuncTypeText("SPLINE");
  EXPECT_EQ(t.Searches().GetFuncTypeText(), "SPLINE");
  t.Searches().ExecuteFunction();
  EXPECT_EQ(t.Searches().GetFuncResults().size(), 1u) << "an unknown type keeps the results";

  t.Searches().SetFuncTypeText("ATAR");
  // The sine equals 0.5 at a twelfth and at five twelfths of a period, near points 3.3 and 16.7,
  // and again 40 points later.
  t.Searches().SetFuncTarget(0.5);
  t.Searches().ExecuteFunction();
  EXPECT_EQ(t.Searches().GetFuncResults().size(), 4u) << "two periods cross 0.5 twice each";
  // Code 0 is the rising direction, which keeps the crossings near points 3.3 and 43.3 and drops
  // the two falling ones.
  t.Searches().SetFuncTargetTransition(0);
  t.Searches().ExecuteFunction();
  EXPECT_EQ(t.Searches().GetFuncResults().size(), 2u);

  t.Searches().SetFuncTypeText("APE");
  t.Searches().SetFuncPeakExcursion(0.5);
  // Code 2 takes maxima and minima together. They come in stimulus order, points 10, 30, 50 and
  // 70, so the values alternate 1, -1, 1, -1.
  t.Searches().SetFuncPeakPolarity(2);
  t.Searches().ExecuteFunction();
  ASSERT_EQ(t.Searches().GetFuncResults().size(), 4u);
  for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(t.Searches().GetFuncResults()[k].Value, k % 2 == 0 ? 1 : -1, 1e-9) << k;

  t.Searches().SetFuncTypeText("PEAK");
  // With code 1 PEAK looks for minima and returns one result, with the minimum's own negative
  // value and not a mirrored one.
  t.Searches().SetFuncPeakPolarity(1);
  t.Searches().ExecuteFunction();
  ASSERT_EQ(t.Searches().GetFuncResults().size(), 1u);
  EXPECT_NEAR(t.Searches().GetFuncResults()[0].Value, -1, 1e-9);

  // The user range 0..0 lies below the sweep: nothing.
  t.Searches().SetFuncTypeText("MEAN");
  t.Searches().SetFuncDomain(true);
  t.Searches().ExecuteFunction();
  // A known function that finds nothing empties the result list, unlike the unknown type above,
  // which leaves it alone.
  EXPECT_TRUE(t.Searches().GetFuncResults().empty());
}

// Points that are no number: the marker statistics and the PTP, STDEV and MEAN functions pass
// them over alike, giving the finite points' own mean, sample deviation and spread.
TEST(TraceAnalysis, StatisticsReadoutAndFunctionsAgreeOnPointsThatAreNoNumber) {
  TraceFixture f(11, 1e9, 2e9);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TTrace& t = f.RealValues({1, 3, nan, 2, 5, nan, 4, 0, 2, nan, 1});
  // The same values with the three gaps left out: sum 18 over 8 points gives a mean of 2.25, and
  // the squared deviations add up to 19.5.
  const std::vector<double> finite = {1, 3, 2, 5, 4, 0, 2, 1};
  double mean = 0, squares = 0;
  for (double y : finite) mean += y / static_cast<double>(finite.size());
  for (double y : finite) squares += (y - mean) * (y - mean);
  // The divisor is the count less one, taken from the finite points: sqrt(19.5 / 7), about 1.669.
  // Counting the gaps as points would give sqrt(19.5 / 10) instead.
  const double deviation = std::sqrt(squares / static_cast<double>(finite.size() - 1));

  const MarkerStatisticsReadout readout = CalcMarkerStatistics(t);
  ASSERT_TRUE(readout.found);
  EXPECT_NEAR(readout.mean, mean, 1e-12);
  EXPECT_NEAR(readout.deviation, deviation, 1e-12);
  EXPECT_NEAR(readout.peakToPeak, 5, 1e-12);
  const struct {
    const char* type;
    double want;
  } functions[] = {{"PTP", readout.peakToPeak}, {"STDEV", readout.deviation}, {"MEAN", readout.mean}};
  for (const auto& k : functions) {
    t.Searches().SetFuncTypeText(k.type);
    t.Searches().ExecuteFunction();
    ASSERT_EQ(t.Searches().GetFuncResults().size(), 1u) << k.type;
    // The comparison is exact, where the checks against the hand-made values allow 1e-12: readout
    // and function must agree to the last bit. A NaN on either side would fail too, since it
    // equals nothing.
    EXPECT_EQ(t.Searches().GetFuncResults()[0].Value, k.want) << k.type;
  }
}

// The polarity and transition texts: a text selects the code it begins with, any other text
// keeps the code, and a code outside 0..2 reads as POS, as which the functions run it.
TEST(TraceAnalysis, PolarityAndTransitionTexts) {
  TraceFixture f(11);
  TTrace& t = f.Trace();
  // Pointers to members let the polarity and the transition run through the same cases, as both
  // use the same three codes and texts.
  const struct {
    void (TraceSearches::*set)(const std::string&);
    std::string (TraceSearches::*get)() const;
    void (TraceSearches::*setCode)(int);
    int (TraceSearches::*code)() const;
  } settings[] = {{&TraceSearches::SetFuncPeakPolarityText, &TraceSearches::GetFuncPeakPolarityText,
                   &TraceSearches::SetFuncPeakPolarity, &TraceSearches::GetFuncPeakPolarity},
                  {&TraceSearches::SetFuncTargetTransitionText, &TraceSearches::GetFuncTargetTransitionText,
                   &TraceSearches::SetFuncTargetTransition, &TraceSearches::GetFuncTargetTransition}};
  // The order matters, because the code carries over from case to case: "UP" and the empty text
  // expect the 2 that "BOTH" left behind. "POSitive" comes last so that selecting 0 is a visible
  // change.
  const struct {
    const char* text;
    int code;
    const char* reads;
  } cases[] = {{"negative", 1, "NEG"}, {"BOTH", 2, "BOTH"}, {"UP", 2, "BOTH"}, {"", 2, "BOTH"}, {"POSitive", 0, "POS"}};
  for (const auto& s : settings) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.text);
      (t.Searches().*s.set)(c.text);
      EXPECT_EQ((t.Searches().*s.code)(), c.code);
      EXPECT_EQ((t.Searches().*s.get)(), c.reads);
    }
    (t.Searches().*s.setCode)(7);
    EXPECT_EQ((t.Searches().*s.get)(), "POS");
  }
}

TEST(TraceAnalysis, CoupledFunctionRangeFollowsTheActiveTrace) {
  TraceFixture f(11);
  f.channel->SetTraceCount(2);
  // The coupling is switched on before the start is written. The value set through trace 0 must
  // then read back through trace 1, which is given none of its own.
  f.channel->SetFunctionDomainCouple(true);
  f.Trace(0).Searches().SetFuncStart(1.2e9);
  EXPECT_EQ(f.Trace(1).Searches().GetFuncStart(), 1.2e9);
}

TEST(TraceExternalData, MemoryFromAFrequencyList) {
  TraceFixture f(6, 0.5e9, 3e9);  // 0.5, 1, 1.5, 2, 2.5, 3 GHz
  TTrace& t = f.Trace();
  const std::vector<double> freqs = {1e9, 2e9};
  const std::vector<Complex> values = {{1, 0}, {3, 0}};
  ASSERT_TRUE(t.Memories().LoadMemoryData(freqs, values));
  ASSERT_EQ(t.Memories().MemoryCount(), 1);
  // Between the listed frequencies the memory is interpolated linearly: 1.5 GHz lies halfway
  // between 1 and 3 and gives 2. Beyond the list the nearest end value is held, so 0.5 GHz gives 1
  // and 2.5 and 3 GHz give 3.
  const double expected[] = {1, 1, 2, 3, 3, 3};
  for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(t.Memories().GetRawMemories()[0][i].re, expected[i], 1e-12) << i;

  // One value for two frequencies: the lists must pair up.
  const std::vector<Complex> shorter = {{1, 0}};
  EXPECT_FALSE(t.Memories().LoadMemoryData(freqs, shorter));
  EXPECT_FALSE(t.Memories().LoadMemoryData({2e9, 1e9}, values)) << "unsorted frequencies";
  EXPECT_FALSE(t.Memories().LoadMemoryData({}, {}));
  // The frequencies and values below are the pair that loaded at the start, so the refusal comes
  // from the trace's parameter alone.
  t.SetMeasParameter(2, 0, 0);
  EXPECT_FALSE(t.Memories().LoadMemoryData(freqs, values)) << "a receiver trace";
  // The refused loads neither added a memory nor removed the first one.
  EXPECT_EQ(t.Memories().MemoryCount(), 1);
}

TEST(TraceExternalData, TouchstoneParameterOfTheTrace) {
  TraceFixture f(3, 1e9, 2e9);
  TTouchstoneData two;
  two.Ports = 2;
  two.Frequencies = {1e9, 2e9};
  // Each parameter holds its own constant, so the value found in the memory tells which one was
  // picked.
  two.S11 = {{1, 0}, {1, 0}};
  two.S21 = {{2, 0}, {2, 0}};
  two.S12 = {{3, 0}, {3, 0}};
  two.S22 = {{4, 0}, {4, 0}};
  TTrace& t = f.Trace();
  t.SetMeasParameter(1, 1, 0);
  ASSERT_TRUE(t.Memories().LoadTouchstoneIntoMemory(two, 0));
  // Point 1 is 1.5 GHz, between the two file frequencies; interpolating between equal values still
  // gives exactly 2.
  EXPECT_EQ(t.Memories().GetRawMemories()[0][1].re, 2);

  TTouchstoneData one;
  one.Ports = 1;
  one.Frequencies = two.Frequencies;
  one.S11 = two.S11;
  EXPECT_FALSE(t.Memories().LoadTouchstoneIntoMemory(one, 0)) << "a one-port file into S21";
  // S11 is the one parameter that a one-port file carries, so the data refused for S21 now loads.
  t.SetMeasParameter(1, 0, 0);
  EXPECT_TRUE(t.Memories().LoadTouchstoneIntoMemory(one, 0));
  t.SetMeasParameter(2, 0, 0);
  EXPECT_FALSE(t.Memories().LoadTouchstoneIntoMemory(two, 0));
}

}  // namespace
}  // namespace orbel
