// Trace data and memories through the CALCulate data commands in process: the formatted data
// through every format, memories and the display they switch, the stimulus axis, the measured
// data write of an S-parameter trace, blocks in both byte orders, counts and bounds, and the
// correction indicator over installed tables.
#include <gtest/gtest.h>

#include <cmath>

#include "scpi/calculate_channels.h"
#include "model/stages/correction_tables.h"
#include "model/measurement_kind.h"

namespace orbel::test {
namespace calculate_data_test {

// re, im of every point: a smooth curve of magnitudes below 1, varied per seed.
std::vector<double> Curve(int points, double seed) {
  std::vector<double> v;
  for (int i = 0; i < points; ++i) {
    const double a = 0.2 + 0.5 * std::abs(std::sin(seed + 0.3 * i)), phase = seed * (1.0 + 0.3 * i);
    v.push_back(a * std::cos(phase));
    v.push_back(a * std::sin(phase));
  }
  return v;
}

void ExpectNearLists(const std::vector<double>& got, const std::vector<double>& want, double tol) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], want[i], tol * std::max(1.0, std::abs(want[i]))) << "element " << i;
}

using CalculateData = CalculateChannels;

// A list written in a format reads back the same through that format's conversion; the
// next recompute from the scan range replaces it.
TEST_F(CalculateData, FormattedDataRoundTripsThroughEveryFormat) {
  const char* formats[] = {"MLOG", "PHAS", "GDEL", "SLIN", "SLOG", "SCOM", "SMIT", "SADM",
                           "PLIN", "PLOG", "POL",  "MLIN", "SWR",  "REAL", "IMAG", "UPH"};
  for (const char* format : formats) {
    SCOPED_TRACE(format);
    ASSERT_EQ(Ask(std::string("CALC1:FORM ") + format + ";:SYST:ERR?"), "0,\"No error\"");
    SetS(0, 0, 0, Curve(kPoints, 1.0));
    const std::vector<double> first = SplitReals(Ask("CALC1:DATA:FDAT?"));
    SetS(0, 0, 0, Curve(kPoints, 2.0));
    const std::string before = Ask("CALC1:DATA:FDAT?");
    ASSERT_NE(SplitReals(before), first);
    // The first curve's values, written back, are what the trace shows.
    EXPECT_EQ(Ask("CALC1:DATA:FDAT " + JoinReals(first) + ";:SYST:ERR?"), "0,\"No error\"");
    ExpectNearLists(SplitReals(Ask("CALC1:TRAC1:DATA:FDAT?")), first, 1e-9);
    Trace(0, 0).Recalculate();
    EXPECT_EQ(Ask("CALC1:DATA:FDAT?"), before);
  }
}

// Writes of every list with counts other than 2 x points are refused whole.
TEST_F(CalculateData, DataWritesRefuseWrongCountsAndKeepWhatWasThere) {
  SetS(0, 0, 0, Curve(kPoints, 1.0));
  ASSERT_EQ(Ask("CALC1:DATA:SMEM " + JoinReals(Curve(kPoints, 3.0)) + ";:SYST:ERR?"), "0,\"No error\"");
  const std::string queries = "CALC1:DATA:FDAT?;SDAT?;FMEM?;SMEM?";
  const std::string kept = Ask(queries);
  const std::vector<double> good = Curve(kPoints, 5.0);
  const std::vector<std::vector<double>> lists = {
      std::vector<double>(good.begin(), good.end() - 1),
      [&] { auto v = good; v.push_back(0.5); return v; }(),
      {0.25},
  };
  for (const char* header : {"FDAT", "FMEM", "SDAT", "SMEM"})
    for (const char* form : {"CALC1:", "CALC1:TRAC1:"})
      for (const auto& list : lists) {
        SCOPED_TRACE(std::string(form) + header + " with " + std::to_string(list.size()) + " values");
        EXPECT_EQ(Ask(std::string(form) + "DATA:" + header + " " + JoinReals(list)), "<none>");
        EXPECT_EQ(Errors(), std::vector<std::string>{"-200,\"Execution error\""});
        EXPECT_EQ(Ask(queries), kept);
      }
  // No list at all, and a list that is no list of numbers.
  EXPECT_EQ(Ask("CALC1:DATA:SDAT"), "<none>");
  EXPECT_EQ(Errors(), std::vector<std::string>{"-109,\"Missing parameter\""});
  EXPECT_EQ(Ask("CALC1:DATA:SDAT ABC"), "<none>");
  EXPECT_EQ(Errors(), std::vector<std::string>{"-104,\"Data type error\""});
  EXPECT_EQ(Ask(queries), kept);
}

// Memories: the queries without one give 403; a written memory reads back and switches a
// trace that shows data only to data and memory; memorizing does so too, but a trace that
// shows its memory only keeps that.
TEST_F(CalculateData, MemoriesAndTheDisplayTheySwitch) {
  for (const char* q : {"CALC1:DATA:FMEM?", "CALC1:DATA:SMEM?", "CALC1:TRAC1:DATA:FMEM?", "CALC1:TRAC1:DATA:SMEM?"}) {
    SCOPED_TRACE(q);
    EXPECT_EQ(Ask(q), "<none>");
    EXPECT_EQ(Errors(), std::vector<std::string>{"-403,\"Query error: no data\""});
  }
  ASSERT_EQ(Ask("CALC1:PAR:COUN 3;:CALC2:PAR:COUN 2;:CALC1:FORM REAL;:CALC1:TRAC2:FORM REAL;:SYST:ERR?"),
            "0,\"No error\"");
  // Complex memory: as written; formatted, its real parts in the REAL format.
  const std::vector<double> memory = Curve(kPoints, 4.0);
  EXPECT_EQ(Ask("CALC1:DATA:SMEM " + JoinReals(memory) + ";:SYST:ERR?"), "0,\"No error\"");
  ExpectNearLists(SplitReals(Ask("CALC1:TRAC1:DATA:SMEM?")), memory, 1e-10);
  std::vector<double> reals;
  for (std::size_t i = 0; i < memory.size(); i += 2) {
    reals.push_back(memory[i]);
    reals.push_back(0.0);
  }
  ExpectNearLists(SplitReals(Ask("CALC1:DATA:FMEM?")), reals, 1e-10);
  EXPECT_EQ(Trace(0, 0).Settings().TraceDisplay, kDisplayDataAndMemory);
  // Formatted memory: read back after the round trip through the format; no complex values.
  EXPECT_EQ(Ask("CALC1:TRAC2:DATA:FMEM " + JoinReals(reals) + ";:SYST:ERR?"), "0,\"No error\"");
  ExpectNearLists(SplitReals(Ask("CALC1:TRAC2:DATA:FMEM?")), reals, 1e-10);
  EXPECT_EQ(Trace(0, 1).Settings().TraceDisplay, kDisplayDataAndMemory);
  // Memorize: data only becomes data and memory, memory only stays.
  EXPECT_EQ(Ask("CALC2:TRAC2:MATH:MEM;:CALC1:TRAC3:MATH:MEM;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(Trace(1, 1).Settings().TraceDisplay, kDisplayDataAndMemory);
  EXPECT_EQ(Trace(1, 1).Memories().MemoryCount(), 1);
  Trace(0, 2).SetTraceDisplay(kDisplayMemory);
  ASSERT_EQ(Trace(0, 2).Settings().TraceDisplay, kDisplayMemory);
  EXPECT_EQ(Ask("CALC1:TRAC3:MATH:MEM;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(Trace(0, 2).Settings().TraceDisplay, kDisplayMemory);
}

// The x-axis: the sweep's points from start to stop, or the time window while transformed.
TEST_F(CalculateData, StimulusAxisFollowsTheSweepAndTheTransform) {
  std::vector<double> linear;
  for (int i = 0; i < kPoints; ++i) linear.push_back(1e9 + 1e8 * i);
  ExpectNearLists(SplitReals(Ask("CALC1:DATA:XAX?")), linear, 1e-12);
  Range(0).Plan().SetStopFrequency(3e9, true);
  EXPECT_NEAR(SplitReals(Ask("CALC1:TRAC1:DATA:XAX?")).back(), 3e9, 1e-3);
  Trace(0, 0).TimeDomain().SetTransform(true);
  const std::vector<double> time = SplitReals(Ask("CALC1:DATA:XAX?"));
  ASSERT_EQ(time.size(), static_cast<std::size_t>(kPoints));
  EXPECT_NEAR(time.front(), Trace(0, 0).Settings().TransformStart, 1e-20);
  EXPECT_NEAR(time.back(), Trace(0, 0).Settings().TransformStop, 1e-20);
}

// Measured data written to an S21 trace: that port pair's data, shown by that trace alone
// until the others are recomputed; a trace of a receiver refuses and stores nothing.
TEST_F(CalculateData, MeasuredDataOfAnSParameterTraceOnly) {
  ASSERT_EQ(Ask("CALC1:PAR:COUN 3;:CALC1:PAR2:DEF S21;:CALC1:PAR3:DEF S21;:CALC1:PAR2:SEL;:SYST:ERR?"),
            "0,\"No error\"");
  SetS(0, 0, 0, Curve(kPoints, 1.0));
  SetS(0, 1, 0, Curve(kPoints, 2.0));
  const std::string s11 = Ask("CALC1:TRAC1:DATA:SDAT?;FDAT?");
  const std::string thirdShown = Ask("CALC1:TRAC3:DATA:FDAT?");
  const std::vector<double> written = Curve(kPoints, 7.0);
  for (const char* form : {"CALC1:", "CALC1:TRAC2:"}) {
    SCOPED_TRACE(form);
    EXPECT_EQ(Ask(std::string(form) + "DATA:SDAT " + JoinReals(written) + ";:SYST:ERR?"), "0,\"No error\"");
    ExpectNearLists(SplitReals(Ask("CALC1:TRAC2:DATA:SDAT?")), written, 1e-10);
    EXPECT_EQ(Ask("CALC1:TRAC1:DATA:SDAT?;FDAT?"), s11);
    EXPECT_EQ(Ask("CALC1:TRAC3:DATA:FDAT?"), thirdShown);
  }
  std::vector<double> magnitudes;
  for (std::size_t i = 0; i < written.size(); i += 2) {
    magnitudes.push_back(20 * std::log10(std::hypot(written[i], written[i + 1])));
    magnitudes.push_back(0.0);
  }
  ExpectNearLists(SplitReals(Ask("CALC1:DATA:FDAT?")), magnitudes, 1e-9);

  // Receivers: refused, no S-parameter of any port pair touched.
  const auto sParameters = [&] {
    std::vector<Complex> all;
    for (int i = 0; i < kPoints; ++i)
      for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 2; ++s) all.push_back(Range(0).ScanPoint(i)->Data[r][s]);
    return all;
  };
  const std::vector<Complex> stored = sParameters();
  const std::string before = Ask("CALC1:TRAC2:DATA:SDAT?");
  for (const char* parameter : {"A", "R1", "T2"}) {
    SCOPED_TRACE(parameter);
    ASSERT_EQ(Ask(std::string("CALC1:PAR3:DEF ") + parameter + ";:SYST:ERR?"), "0,\"No error\"");
    EXPECT_EQ(Ask("CALC1:TRAC3:DATA:SDAT " + JoinReals(Curve(kPoints, 9.0))), "<none>");
    EXPECT_EQ(Errors(), std::vector<std::string>{"-200,\"Execution error\""});
    EXPECT_EQ(Ask("CALC1:TRAC2:DATA:SDAT?"), before);
    EXPECT_EQ(sParameters(), stored);
  }
}

// Blocks: "#8", the byte count, the values in the order FORMat:BORDer names, 64 or 32 bits;
// the same values as the ASCII list to its digits, NaN as 9.91E+37 there.
TEST_F(CalculateData, BlocksInBothByteOrdersAgreeWithTheAsciiList) {
  std::vector<double> data = Curve(kPoints, 1.5);
  data[4] = std::nan("");
  SetS(0, 0, 0, data);
  const std::string ascii = Ask("CALC1:DATA:SDAT?");
  const std::vector<double> listed = SplitReals(ascii);
  EXPECT_NE(ascii.find("+9.9100000000E+37"), std::string::npos);
  const struct {
    const char* format;
    const char* order;
    std::size_t size;
    double tol;
  } blocks[] = {{"REAL", "NORM", 8, 1e-10}, {"REAL", "SWAP", 8, 1e-10}, {"REAL32", "NORM", 4, 1e-6}, {"REAL32", "SWAP", 4, 1e-6}};
  for (const auto& b : blocks) {
    SCOPED_TRACE(std::string(b.format) + " " + b.order);
    ASSERT_EQ(Ask(std::string("FORM:DATA ") + b.format + ";BORD " + b.order + ";:SYST:ERR?"), "0,\"No error\"");
    for (const char* q : {"CALC1:DATA:SDAT?", "CALC1:TRAC1:DATA:SDAT?"}) {
      const std::string reply = Ask(q);
      ASSERT_EQ(reply.substr(0, 10), "#8" + std::string(8 - std::to_string(listed.size() * b.size).size(), '0') +
                                         std::to_string(listed.size() * b.size));
      const std::vector<double> values = DecodeRealBlock(reply, b.size, std::string(b.order) == "SWAP");
      ASSERT_EQ(values.size(), listed.size());
      for (std::size_t i = 0; i < values.size(); ++i) {
        if (i == 4) {
          EXPECT_TRUE(std::isnan(values[i]));
          EXPECT_EQ(listed[i], 9.91e37);
        } else {
          EXPECT_NEAR(values[i], listed[i], b.tol * std::max(1.0, std::abs(listed[i])));
        }
      }
    }
  }
}

// The largest sweep's list is admitted in ASCII, one more pair is refused; a reply beyond the
// response bound is cut with 404.
TEST_F(CalculateData, TheLargestListsAndTheResponseBound) {
  constexpr int kLargest = 200001;
  Range(0).Plan().SetPoints(kLargest);
  ASSERT_EQ(Range(0).Plan().Count(), kLargest);
  std::vector<double> values(2 * static_cast<std::size_t>(kLargest));
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = 1e-3 * static_cast<double>(i % 1000) - 0.4;
  const std::string list = JoinReals(values);
  ASSERT_LT(list.size(), 20'000'000u);
  EXPECT_EQ(Ask("CALC1:DATA:SDAT " + list + ";:SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(Range(0).ScanPoint(kLargest - 1)->Data[0][0], (Complex{values[values.size() - 2], values.back()}));
  EXPECT_EQ(Ask("CALC1:DATA:SDAT " + list + ",0.5,0.5"), "<none>");
  EXPECT_EQ(Errors(), std::vector<std::string>{"-200,\"Execution error\""});
  const std::string reply = Ask("CALC1:DATA:SDAT?");
  EXPECT_EQ(std::count(reply.begin(), reply.end(), ','), 2 * kLargest - 1);
}

class CalculateSmallResponse : public CalculateChannels {
protected:
  CalculateSmallResponse() : CalculateChannels(200) {}
};

TEST_F(CalculateSmallResponse, AReplyBeyondTheBoundIsCutWith404) {
  Range(0).Plan().SetPoints(51);
  const std::string cut = Ask("CALC1:DATA:XAX?");
  EXPECT_LT(cut.size(), 200u);
  EXPECT_EQ(cut.substr(0, 18), "+1.0000000000E+09,");
  EXPECT_EQ(Errors(), std::vector<std::string>{"-404,\"Query truncated\""});
  EXPECT_EQ(Ask("FORM:DATA REAL;:CALC1:DATA:XAX?").substr(0, 10), "#800000184");
  EXPECT_EQ(Errors(), std::vector<std::string>{"-404,\"Query truncated\""});
}

// The correction indicator over installed tables, the sweep on, between and beyond the
// calibration points: a plain S-parameter follows its pair's table, a receiver trace the
// receiver table of its own kind.
TEST_F(CalculateData, CorrectionIndicatorFollowsTheTablesOfTheTracesKind) {
  ASSERT_EQ(Ask("CALC1:PAR:COUN 4;:CALC1:PAR2:DEF S21;:CALC1:PAR3:DEF R1;:CALC1:PAR4:DEF A;:SYST:ERR?"),
            "0,\"No error\"");
  TScanRange& r = Range(0);
  const auto status = [&] { return Ask("CALC1:TRAC1:CORR:STAT?;:CALC1:TRAC2:CORR:STAT?;:CALC1:TRAC3:CORR:STAT?;:CALC1:TRAC4:CORR:STAT?"); };
  EXPECT_EQ(status(), "NONE;NONE;NONE;NONE");
  // A transmission table for S21 only, on the present sweep.
  const int ports[2] = {0, 1};
  r.Corrections().SetCorrection(1, 0, std::make_unique<TCorrRange>(5, ports, r.Plan()));
  r.SetCorrectionEnabled(true);
  EXPECT_EQ(status(), "NONE;COR;NONE;NONE");
  // The reference receiver's table of port 1 alone: the R1 trace follows it, A does not.
  r.Corrections().SetRefRcvCorrection(0, std::make_unique<TRcvCorrRange>(r.Plan()));
  r.SetRcvCorrEnabled(0, true);
  EXPECT_EQ(status(), "NONE;COR;RC;NONE");
  // Then the test receiver's table of port 1 (A).
  r.Corrections().SetTestRcvCorrection(0, std::make_unique<TRcvCorrRange>(r.Plan()));
  EXPECT_EQ(status(), "NONE;COR;RC;RC");
  EXPECT_EQ(Ask("CALC1:PAR2:SEL;:CALC1:CORR:STAT?"), "COR");
  r.Plan().SetStartFrequency(1.05e9, true);  // points between the calibration points
  EXPECT_EQ(status(), "NONE;C?;RC?;RC?");
  r.Plan().SetStartFrequency(0.5e9, true);  // points beyond them
  EXPECT_EQ(status(), "NONE;C!;RC!;RC!");
  r.SetRcvCorrEnabled(0, false);
  r.SetCorrectionEnabled(false);
  EXPECT_EQ(status(), "NONE;NONE;NONE;NONE");
}

}  // namespace calculate_data_test
}  // namespace orbel::test
