// The CALCulate analysis commands in process, on traces written with CALC:DATA:SDAT: the
// eight analysis functions' result lists from hand-made traces, the marker statistics against
// numpy, the settings in both addressing forms with their errors, and the order of checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scpi/calculate_channels.h"
#include "scpi/command_cases.h"
#include "support/oracle.h"
#include "support/python_reference.h"

namespace orbel::test {
namespace analysis_commands_test {

// The stimuli of the fixture's points: 1 GHz to 2 GHz in steps of 100 MHz.
double StimulusOf(double i) { return 1e9 + 1e8 * i; }

const std::string kNoError = "0,\"No error\"";
const std::string kNoData = "-403,\"Query error: no data\"";
const std::string kMarkerRange = "-203,\"Marker index out of range\"";

// Two peaks: -10 dB at 1.2 GHz, 20 dB above the valleys on either side, and -22 dB at
// 1.6 GHz, 8 dB above the valley to its left (13 dB above the end on its right); one valley
// between them at 1.4 GHz, 8 dB below its lower neighbouring peak.
const std::vector<double> kTwoPeaks = {-31, -20, -10, -20, -30, -26, -22, -26, -29, -33, -35};
// Ripple of 1 dB peak to peak about -1 dB.
const std::vector<double> kRipple = {-1, -1.5, -0.5, -1.2, -0.8, -1, -1.4, -0.6, -1.1, -0.9, -1};
const std::vector<double> kFlat(11, -7.0);

// The crossing of `level` between points i and i + 1.
double CrossingAfter(const std::vector<double>& db, int i, double level) {
  const double a = db[static_cast<std::size_t>(i)], b = db[static_cast<std::size_t>(i + 1)];
  return StimulusOf(i + (level - a) / (b - a));
}

struct Statistics {
  double mean, deviation, peakToPeak;
};
// The plain sample statistics of a list (n - 1 in the deviation).
Statistics StatisticsOf(const std::vector<double>& v) {
  double sum = 0;
  for (double x : v) sum += x;
  const double mean = sum / static_cast<double>(v.size());
  double squares = 0;
  for (double x : v) squares += (x - mean) * (x - mean);
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  return {mean, std::sqrt(squares / static_cast<double>(v.size() - 1)), *hi - *lo};
}

class AnalysisTraces : public CalculateChannels {
protected:
  // The active trace of channel 1 (S11, MLOG) shows these values in dB.
  void WriteDb(const std::vector<double>& db) {
    std::vector<double> values;
    for (double v : db) {
      values.push_back(std::pow(10.0, v / 20.0));
      values.push_back(0.0);
    }
    ASSERT_EQ(Ask("CALC1:DATA:SDAT " + JoinReals(values) + ";:SYST:ERR?"), kNoError);
  }
  // The first value of each point of FDATa?.
  std::vector<double> FormattedValues() {
    const std::vector<double> pairs = SplitReals(Ask("CALC1:DATA:FDAT?"));
    std::vector<double> out;
    for (std::size_t i = 0; i < pairs.size(); i += 2) out.push_back(pairs[i]);
    return out;
  }
};

// A list of headers below an absolute prefix as one program message: "A;B" becomes "<p>A;<p>B".
std::string Under(const std::string& prefix, const std::string& headers) {
  std::string message;
  for (std::size_t a = 0, b; a <= headers.size(); a = b + 1) {
    b = headers.find(';', a);
    if (b == std::string::npos) b = headers.size();
    message += (message.empty() ? prefix : ";" + prefix) + headers.substr(a, b - a);
  }
  return message;
}

void ExpectNearReals(const std::string& reply, const std::vector<double>& expected) {
  const std::vector<double> got = reply.empty() || reply == "<none>" ? std::vector<double>{} : SplitReals(reply);
  ASSERT_EQ(got.size(), expected.size()) << reply;
  for (std::size_t i = 0; i < got.size(); ++i)
    EXPECT_NEAR(got[i], expected[i], 1e-9 * (1 + std::fabs(expected[i]))) << i << " of " << reply;
}

// Every function type on the hand-made traces: DATA? as (value, stimulus) pairs and POINts? as
// their count; an empty list answers DATA? with 403. Each row runs its settings below CALC1:,
// then FUNC:EXEC.
TEST_F(AnalysisTraces, FunctionResultsOfEveryType) {
  const Statistics ripple = StatisticsOf(kRipple);
  const Statistics peaks = StatisticsOf(kTwoPeaks);
  const struct {
    const char* name;
    const std::vector<double>& db;
    const char* settings;
    std::vector<double> pairs;  // empty: no result
  } cases[] = {
      {"peak to peak of the ripple", kRipple, "FUNC:TYPE PTP", {ripple.peakToPeak, 0}},
      {"deviation of the ripple", kRipple, "FUNC:TYPE STDEV", {ripple.deviation, 0}},
      {"mean of the ripple", kRipple, "FUNC:TYPE MEAN", {ripple.mean, 0}},
      {"mean of the peaks", kTwoPeaks, "FUNC:TYPE MEAN", {peaks.mean, 0}},
      {"maximum", kTwoPeaks, "FUNC:TYPE MAX", {-10, 1.2e9}},
      {"minimum at the axis stop", kTwoPeaks, "FUNC:TYPE MIN", {-35, 2e9}},
      {"both peaks above 5 dB", kTwoPeaks, "FUNC:TYPE APE;FUNC:PEXC 5;FUNC:PPOL POS", {-10, 1.2e9, -22, 1.6e9}},
      {"only the higher excursion above 10 dB", kTwoPeaks, "FUNC:TYPE APE;FUNC:PEXC 10", {-10, 1.2e9}},
      {"no peak above 25 dB", kTwoPeaks, "FUNC:TYPE APE;FUNC:PEXC 25", {}},
      {"the valley as negative peak", kTwoPeaks, "FUNC:TYPE APE;FUNC:PEXC 5;FUNC:PPOL NEG", {-30, 1.4e9}},
      {"peaks and valley in stimulus order", kTwoPeaks, "FUNC:TYPE APE;FUNC:PEXC 5;FUNC:PPOL BOTH",
       {-10, 1.2e9, -30, 1.4e9, -22, 1.6e9}},
      {"the highest peak", kTwoPeaks, "FUNC:TYPE PEAK;FUNC:PEXC 5;FUNC:PPOL POS", {-10, 1.2e9}},
      {"the highest of both polarities", kTwoPeaks, "FUNC:TYPE PEAK;FUNC:PEXC 5;FUNC:PPOL BOTH", {-10, 1.2e9}},
      {"the lowest valley", kTwoPeaks, "FUNC:TYPE PEAK;FUNC:PEXC 5;FUNC:PPOL NEG", {-30, 1.4e9}},
      {"rising crossings", kTwoPeaks, "FUNC:TYPE ATAR;FUNC:TARG -25;FUNC:TTR POS",
       {-25, CrossingAfter(kTwoPeaks, 0, -25), -25, CrossingAfter(kTwoPeaks, 5, -25)}},
      {"falling crossings", kTwoPeaks, "FUNC:TYPE ATAR;FUNC:TARG -25;FUNC:TTR NEG",
       {-25, CrossingAfter(kTwoPeaks, 3, -25), -25, CrossingAfter(kTwoPeaks, 6, -25)}},
      {"crossings both ways", kTwoPeaks, "FUNC:TYPE ATAR;FUNC:TARG -25;FUNC:TTR BOTH",
       {-25, CrossingAfter(kTwoPeaks, 0, -25), -25, CrossingAfter(kTwoPeaks, 3, -25), -25,
        CrossingAfter(kTwoPeaks, 5, -25), -25, CrossingAfter(kTwoPeaks, 6, -25)}},
      {"no crossing above the trace", kTwoPeaks, "FUNC:TYPE ATAR;FUNC:TARG 0", {}},
      // the user range
      {"maximum in the user range", kTwoPeaks, "FUNC:TYPE MAX;FUNC:DOM:STAR 1.5E9;FUNC:DOM:STOP 2E9;FUNC:DOM ON",
       {-22, 1.6e9}},
      {"peaks in the user range", kTwoPeaks, "FUNC:TYPE APE;FUNC:PEXC 5;FUNC:PPOL POS;FUNC:DOM ON", {-22, 1.6e9}},
      {"a range beyond the axis", kTwoPeaks, "FUNC:TYPE MAX;FUNC:DOM:STAR 3E9;FUNC:DOM:STOP 4E9;FUNC:DOM ON", {}},
      {"start above stop", kTwoPeaks, "FUNC:TYPE MEAN;FUNC:DOM:STAR 1.8E9;FUNC:DOM:STOP 1.2E9;FUNC:DOM ON", {}},
      {"the user range off again", kTwoPeaks, "FUNC:TYPE MAX;FUNC:DOM OFF", {-10, 1.2e9}},
      // the flat trace
      {"flat: peak to peak", kFlat, "FUNC:TYPE PTP", {0, 0}},
      {"flat: deviation", kFlat, "FUNC:TYPE STDEV", {0, 0}},
      {"flat: mean", kFlat, "FUNC:TYPE MEAN", {-7, 0}},
      {"flat: maximum at the axis start", kFlat, "FUNC:TYPE MAX", {-7, 1e9}},
      {"flat: minimum at the axis start", kFlat, "FUNC:TYPE MIN", {-7, 1e9}},
      {"flat: no peak", kFlat, "FUNC:TYPE APE;FUNC:PEXC 0;FUNC:PPOL BOTH", {}},
      {"flat: no highest peak", kFlat, "FUNC:TYPE PEAK", {}},
      {"flat: no crossing of its own level", kFlat, "FUNC:TYPE ATAR;FUNC:TARG -7;FUNC:TTR BOTH", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteDb(c.db);
    ASSERT_EQ(Ask(Under(":CALC1:", std::string(c.settings) + ";FUNC:EXEC") + ";:SYST:ERR?"), kNoError);
    EXPECT_EQ(Ask("CALC1:FUNC:POIN?"), std::to_string(c.pairs.size() / 2));
    const std::string data = Ask("CALC1:FUNC:DATA?");
    EXPECT_EQ(Error(), c.pairs.empty() ? kNoData : kNoError);
    ExpectNearReals(data, c.pairs);
    // The TRACe# form reads the same list.
    if (!c.pairs.empty()) {
      EXPECT_EQ(Ask("CALC1:TRAC1:FUNC:DATA?"), data);
    }
  }
}

// DATA? before any execution has no data; the list in the REAL form is a block of 64-bit
// pairs; the results stay what the execution found when the trace changes afterwards.
TEST_F(AnalysisTraces, FunctionDataForms) {
  EXPECT_EQ(Ask("CALC1:FUNC:DATA?"), "<none>");
  EXPECT_EQ(Error(), kNoData);
  EXPECT_EQ(Ask("CALC1:FUNC:POIN?"), "0");
  WriteDb(kTwoPeaks);
  ASSERT_EQ(Ask("CALC1:FUNC:TYPE APE;:CALC1:FUNC:PEXC 5;:CALC1:FUNC:EXEC;:SYST:ERR?"), kNoError);
  WriteDb(kFlat);
  const std::string block = Ask("FORM:DATA REAL;BORD SWAP;:CALC1:FUNC:DATA?");
  EXPECT_EQ(block.substr(0, 10), "#800000032");
  const std::vector<double> values = DecodeRealBlock(block, 8, true);
  ASSERT_EQ(values.size(), 4u);
  const std::vector<double> expected = {-10, 1.2e9, -22, 1.6e9};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(values[i], expected[i], 1e-9 * std::fabs(expected[i])) << i;
  EXPECT_EQ(Ask("FORM:DATA ASC;:CALC1:TRAC1:FUNC:POIN?"), "2");
  // The TRACe# form executes on the trace as it is now.
  EXPECT_EQ(Ask("CALC1:TRAC1:FUNC:TYPE MIN;:CALC1:TRAC1:FUNC:EXEC;:CALC1:FUNC:POIN?"), "1");
  ExpectNearReals(Ask("CALC1:FUNC:DATA?"), {-7, 1e9});
}

// MSTatistics:DATA? is numpy's mean, sample deviation and peak-to-peak of the FDATa? values,
// over the whole axis and between the two range markers (given in either order), with the
// readout switch on or off.
TEST_F(AnalysisTraces, StatisticsAgreeWithNumpy) {
  ORBEL_REQUIRE_ORACLE(PythonHasModule("numpy"), "python3-numpy is not installed");
  WriteDb(kTwoPeaks);
  const std::vector<double> values = FormattedValues();
  ASSERT_EQ(values.size(), kTwoPeaks.size());
  const auto reference = RunPythonOnDoubles(
      "import sys, numpy\n"
      "a = numpy.fromfile(sys.argv[1])\n"
      "b = a[2:9]\n"
      "numpy.array([a.mean(), a.std(ddof=1), numpy.ptp(a), b.mean(), b.std(ddof=1), numpy.ptp(b)]).tofile(sys.argv[2])\n",
      values);
  ASSERT_TRUE(reference);
  ASSERT_EQ(reference->size(), 6u);
  const std::vector<double> whole(reference->begin(), reference->begin() + 3);
  const std::vector<double> between(reference->begin() + 3, reference->end());

  EXPECT_EQ(Ask("CALC1:MST?"), "0");
  ExpectNearReals(Ask("CALC1:MST:DATA?"), whole);
  ASSERT_EQ(Ask(Under(":CALC1:", "MARK:COUN 2;MARK1:X 1.8E9;MARK2:X 1.2E9;MST:DOM:STAR 1;MST:DOM:STOP 2;MST:DOM ON;"
                                 "MST:DOM?")),
            "1");
  ExpectNearReals(Ask("CALC1:MST:DATA?"), between);
  ExpectNearReals(Ask("CALC1:MST ON;:CALC1:TRAC1:MST:DATA?"), between);
  // A range marker switched off ends the marker range: the whole axis again.
  EXPECT_EQ(Ask("CALC1:MARK2 OFF;:CALC1:MST:DOM?"), "0");
  ExpectNearReals(Ask("CALC1:MST:DATA?"), whole);
}

// The settings in both addressing forms: channel 1 in the [:SELected] form (twice, with and
// without the node) and channel 2 in the TRACe# form, on the second of two traces.
TEST_F(AnalysisTraces, SettingsInBothForms) {
  const std::string kDataType = "-104,\"Data type error\"";
  const std::vector<CommandCase> cases = {
      // the function type: the short form of the name is stored
      {"FUNC:TYPE PTPeak;FUNC:TYPE?", "PTP", ""},
      {"FUNC:TYPE STDEV;FUNC:TYPE?", "STDEV", ""},
      {"FUNC:TYPE MEAN;FUNC:TYPE?", "MEAN", ""},
      {"FUNC:TYPE MAXimum;FUNC:TYPE?", "MAX", ""},
      {"FUNC:TYPE MIN;FUNC:TYPE?", "MIN", ""},
      {"FUNC:TYPE PEAK;FUNC:TYPE?", "PEAK", ""},
      {"FUNC:TYPE APEAK;FUNC:TYPE?", "APE", ""},
      {"FUNC:TYPE ATAR;FUNC:TYPE?", "ATAR", ""},
      {"FUNC:TYPE MAXI", "", kDataType},
      {"FUNC:TYPE?", "ATAR", ""},
      // the function range, stored as sent
      {"FUNC:DOM:STAR 1.5GHZ;FUNC:DOM:STAR?", ScpiReal(1.5e9), ""},
      {"FUNC:DOM:STOP 1.2E9;FUNC:DOM:STOP?", ScpiReal(1.2e9), ""},
      {"FUNC:DOM:STAR 1E43;FUNC:DOM:STAR?", ScpiReal(1e43), ""},
      {"FUNC:DOM:STOP -1E43;FUNC:DOM:STOP?", ScpiReal(-1e43), ""},
      {"FUNC:DOM:STAR MIN", "", kDataType},
      {"FUNC:DOM:STOP MAX", "", kDataType},
      {"FUNC:DOM:STAR?;FUNC:DOM:STOP?", ScpiReal(1e43) + ";" + ScpiReal(-1e43), ""},
      {"FUNC:DOM ON;FUNC:DOM?", "1", ""},
      {"FUNC:DOM:STAT OFF;FUNC:DOM:STAT?", "0", ""},
      {"FUNC:DOM:COUP ON;FUNC:DOM:COUP?", "1", ""},
      {"FUNC:DOM:COUP OFF;FUNC:DOM:COUP?", "0", ""},
      // peak and target settings
      {"FUNC:PEXC 6.5;FUNC:PEXC?", ScpiReal(6.5), ""},
      {"FUNC:PEXC 1E43;FUNC:PEXC?", ScpiReal(1e43), ""},
      {"FUNC:PEXC MAX", "", kDataType},
      {"FUNC:PPOL NEG;FUNC:PPOL?", "NEG", ""},
      {"FUNC:PPOL BOTH;FUNC:PPOL?", "BOTH", ""},
      {"FUNC:PPOL POSitive;FUNC:PPOL?", "POS", ""},
      {"FUNC:PPOL NEGA", "", kDataType},
      {"FUNC:TARG -25;FUNC:TARG?", ScpiReal(-25), ""},
      {"FUNC:TARG -1E43;FUNC:TARG?", ScpiReal(-1e43), ""},
      {"FUNC:TTR POS;FUNC:TTR?", "POS", ""},
      {"FUNC:TTR NEGative;FUNC:TTR?", "NEG", ""},
      {"FUNC:TTR BOTH;FUNC:TTR?", "BOTH", ""},
      {"FUNC:TTR UP", "", kDataType},
      // the statistics readout and its marker range: markers 1 to 4 on
      {"MARK:COUN 4;MST:DOM:STAR 1;MST:DOM:STOP 2;MST:DOM OFF", "", ""},
      {"MST ON;MST?", "1", ""},
      {"MST:STAT OFF;MST:STAT?", "0", ""},
      {"MST:DOM:STAR 3;MST:DOM:STAR?", "3", ""},
      {"MST:DOM:STOP 3;MST:DOM ON;MST:DOM?", "0", ""},
      {"MST:DOM:STOP 4;MST:DOM:MARK:STOP?;MST:DOM ON;MST:DOM:STAT?", "4;1", ""},
      // markers outside 1..16 change nothing
      {"MST:DOM:STAR 0", "", kMarkerRange},
      {"MST:DOM:MARK:STAR 17", "", kMarkerRange},
      {"MST:DOM:STOP 99", "", kMarkerRange},
      {"MST:DOM:STOP 1E43", "", kParameterError},
      {"MST:DOM:STAR -1E43", "", kParameterError},
      {"MST:DOM:STAR MIN", "", kDataType},
      {"MST:DOM:STAR?;MST:DOM:STOP?;MST:DOM?", "3;4;1", ""},
      // a range marker that is off, or the same as the other, ends the range
      {"MST:DOM:STOP 16;MST:DOM?;MST:DOM:STOP?", "0;16", ""},
      {"MST:DOM:STOP 4;MST:DOM ON;MST:DOM:STAR 4;MST:DOM?", "0", ""},
  };
  const struct {
    int channel;
    const char* form;
  } forms[] = {{1, ""}, {1, "SEL:"}, {2, "TRAC2:"}};
  for (const auto& f : forms) {
    const std::string channel = "CALC" + std::to_string(f.channel);
    ASSERT_EQ(Ask(channel + ":PAR:COUN 2;:" + channel + ":PAR2:SEL;:SYST:ERR?"), kNoError);
    const std::string prefix = ":" + channel + ":" + f.form;
    for (const CommandCase& k : cases) {
      const std::string message = Under(prefix, k.message);
      SCOPED_TRACE(message);
      EXPECT_EQ(Ask(message), k.reply.empty() ? "<none>" : k.reply);
      EXPECT_EQ(Error(), k.error.empty() ? kNoError : k.error);
      EXPECT_EQ(Error(), kNoError);
    }
  }
  // Each form reached its own trace: trace 1 of each channel kept the defaults.
  EXPECT_EQ(Ask("CALC1:TRAC1:FUNC:TYPE?;:CALC2:TRAC1:FUNC:PPOL?;:CALC2:TRAC1:MST:DOM:STOP?"), "PTP;POS;2");
}

// The coupled function range: the active trace's range goes to the channel's other traces.
TEST_F(AnalysisTraces, CoupledFunctionRange) {
  ASSERT_EQ(Ask(Under(":CALC1:", "PAR:COUN 2;FUNC:DOM:COUP ON;FUNC:DOM:STAR 1.3E9;FUNC:DOM ON;TRAC2:FUNC:DOM:STAR?;"
                                 "TRAC2:FUNC:DOM?")),
            ScpiReal(1.3e9) + ";1");
  EXPECT_EQ(Ask(Under(":CALC1:", "FUNC:DOM:COUP OFF;FUNC:DOM:STAR 1.4E9;TRAC2:FUNC:DOM:STAR?")), ScpiReal(1.3e9));
}

// The switches of the TRACe# form listed with the trace first resolve before the parameter;
// their [:SELected] twins and the other settings read the parameter first.
TEST_F(AnalysisTraces, OrderOfChecksOfTheTwoForms) {
  ExpectFirstNumbers(Parser(), {
      {CommandId::CalculateTraceFunctionDomainState, {1, 5}, 202},
      {CommandId::CalculateSelectedFunctionDomainState, {17, 1}, 220},
      {CommandId::CalculateTraceMstatisticsState, {1, 5}, 202},
      {CommandId::CalculateSelectedMstatisticsState, {17, 1}, 220},
      {CommandId::CalculateTraceMstatisticsDomainState, {17, 1}, 201},
      {CommandId::CalculateTraceMstatisticsDomainMarkerStart, {1, 5}, 202},
      {CommandId::CalculateTraceMstatisticsDomainMarkerStop, {1, 5}, 202},
      {CommandId::CalculateSelectedMstatisticsDomainMarkerStop, {17, 1}, 220},
      {CommandId::CalculateTraceFunctionType, {1, 5}, 220},
      {CommandId::CalculateTraceFunctionDomainStart, {1, 5}, 220},
      {CommandId::CalculateTraceFunctionDomainCouple, {1, 5}, 220},
      {CommandId::CalculateTraceFunctionPexcursion, {1, 5}, 220},
      {CommandId::CalculateTraceFunctionTtransition, {1, 5}, 220},
  });
  // Commands without parameter: the channel, then the trace.
  EXPECT_EQ(Ask("CALC17:FUNC:EXEC;:SYST:ERR?"), "-201,\"Channel index out of range\"");
  EXPECT_EQ(Ask("CALC1:TRAC5:MST:DATA?"), "<none>");
  EXPECT_EQ(Error(), "-202,\"Trace index out of range\"");
}

}  // namespace analysis_commands_test
}  // namespace orbel::test
