// The CALCulate marker commands in process, on traces whose data the test injects: the marker
// rules in both addressing forms, the order of checks, the searches and tracking, and the
// bandwidth, flatness and all-markers readouts against the test's own evaluation of the points.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scpi/commands/command_handlers.h"
#include "scpi/calculate_channels.h"
#include "scpi/command_cases.h"

namespace orbel::test {
namespace marker_commands_test {

TEST(MarkerCommands, EveryRowOfTheAnalysisFamiliesHasAHandler) {
  const CommandFamily families[] = {CommandFamily::Analysis, CommandFamily::Fixture, CommandFamily::Limit,
                                    CommandFamily::Marker, CommandFamily::Transform};
  const CommandHandlerTable& table = CommandHandlers();
  for (CommandFamily family : families) {
    int rows = 0;
    for (std::size_t i = 0; i < kCommandCount; ++i) {
      if (kCommandRows[i].family != family || kCommandRows[i].noEffect) continue;
      ++rows;
      EXPECT_NE(table.Get(static_cast<CommandId>(i)), nullptr) << kCommandRows[i].pattern;
    }
    EXPECT_GT(rows, 0) << kCommandFamilyNames[static_cast<std::size_t>(family)];
  }
}

// The stimuli of the fixture's points: 1 GHz to 2 GHz in steps of 100 MHz.
double StimulusOf(int i) { return 1e9 + 1e8 * i; }

// A crossing of the level between two points, linear in the formatted values, searched from
// point `from` in the direction `step`; NaN when there is none.
double Crossing(const std::vector<double>& db, int from, int step, double level) {
  for (int i = from; i + step >= 0 && i + step < static_cast<int>(db.size()); i += step) {
    const double a = db[static_cast<std::size_t>(i)], b = db[static_cast<std::size_t>(i + step)];
    if ((a - level) * (b - level) <= 0 && a != b)
      return StimulusOf(i) + (level - a) / (b - a) * (StimulusOf(i + step) - StimulusOf(i));
  }
  return NAN;
}

class MarkerTraces : public CalculateChannels {
protected:
  // S11 of channel c as real values of the given magnitudes in dB (the MLOG format shows them).
  void SetDb(int c, const std::vector<double>& db) {
    std::vector<double> values;
    for (double v : db) {
      values.push_back(std::pow(10.0, v / 20.0));
      values.push_back(0.0);
    }
    SetS(c, 0, 0, values);
  }
  void Run(const std::vector<CommandCase>& cases, const std::string& prefix) {
    for (const CommandCase& k : cases) {
      // "%" repeats the form's prefix after an absolute header.
      std::string tail = k.message;
      for (std::size_t p; (p = tail.find("CALC%:%")) != std::string::npos;) tail.replace(p, 7, prefix);
      const std::string message = prefix + tail;
      SCOPED_TRACE(message);
      EXPECT_EQ(Ask(message), k.reply.empty() ? "<none>" : k.reply);
      EXPECT_EQ(Error(), k.error.empty() ? "0,\"No error\"" : k.error);
      EXPECT_EQ(Error(), "0,\"No error\"");
    }
  }
};

const std::string kMarkerRange = "-203,\"Marker index out of range\"";
const std::string kMarkerOff = "-204,\"Marker not enabled\"";

// A triangle: 0 dB at 1.5 GHz, 4 dB down a step on either side.
const std::vector<double> kTriangle = {-20, -16, -12, -8, -4, 0, -4, -8, -12, -16, -20};

// The marker rules, run on channel 1 in the [:SELected] form and on channel 2 in the TRACe#
// form; on both the addressed trace is trace 2 of two and the active one.
TEST_F(MarkerTraces, MarkerRulesInBothForms) {
  const std::vector<CommandCase> cases = {
      // count: markers 1..n on one by one, the reference marker only for 16
      {"MARK:COUN?", "0", ""},
      {"MARK:COUN 3;COUN?", "3", ""},
      {"MARK1?;MARK3?;MARK4?;MARK16?", "1;1;0;0", ""},
      {"MARK16 ON;:CALC%:%MARK:COUN?", "4", ""},
      {"MARK:COUN 16;COUN?;:CALC%:%MARK16?", "16;1", ""},
      {"MARK:COUN 99;COUN?", "16", ""},
      {"MARK:COUN 0;COUN?;:CALC%:%MARK16?", "0;0", ""},
      {"MARK:COUN 1E43", "", kParameterError},
      // the lower and higher marker rule; the reference marker alone
      {"MARK4 ON;:CALC%:%MARK:COUN?;:CALC%:%MARK3?", "4;1", ""},
      {"MARK16:STAT ON;:CALC%:%MARK5?;:CALC%:%MARK:COUN?", "0;5", ""},
      {"MARK2 OFF;:CALC%:%MARK:COUN?;:CALC%:%MARK1?;:CALC%:%MARK16?", "2;1;1", ""},
      {"MARK16 OFF;:CALC%:%MARK:COUN?", "1", ""},
      {"MARK17?", "", kMarkerRange},
      {"MARK17 ON", "", kMarkerRange},
      {"MARK17:X?", "", kMarkerRange},
      {"MARK16:X?", "+1.5000000000E+09", ""},
      // placing: MINimum and MAXimum clamp to the axis, relative to the reference marker while on
      {"MARK1:X 1.234GHZ;X?", "+1.2340000000E+09", ""},
      {"MARK1:X MIN;X?", "+1.0000000000E+09", ""},
      {"MARK1:X MAX;X?", "+2.0000000000E+09", ""},
      {"MARK1:X 1E43;X?", "+2.0000000000E+09", ""},
      {"MARK1:X 1.6E9;Y?", "-4.0000000000E+00,+0.0000000000E+00", ""},
      {"MARK16 ON;:CALC%:%MARK1:X?;Y?", "+1.0000000000E+08;-4.0000000000E+00,+0.0000000000E+00", ""},
      {"MARK1:X -2E8;:CALC%:%MARK16 OFF;:CALC%:%MARK1:X?", "+1.3000000000E+09", ""},
      {"MARK16:X 1.45E9;:CALC%:%MARK16:X?", "+1.4500000000E+09", ""},
      // discrete mode snaps to the points
      {"MARK:DISC ON;DISC?;:CALC%:%MARK1:X 1.234GHZ;X?", "1;+1.2000000000E+09", ""},
      {"MARK:DISC OFF;DISC?", "0", ""},
      // search settings and their texts
      {"MARK1:FUNC:TYPE LPE;TYPE?", "LPE", ""},
      {"MARK1:FUNC:TYPE RTAR;TYPE?", "RTAR", ""},
      {"MARK1:FUNC:TYPE PEAK;TYPE?", "PEAK", ""},
      {"MARK1:FUNC:TYPE MAX;TYPE?", "MAX", ""},
      {"MARK1:FUNC:TYPE MAXI", "", kDataTypeError},
      {"MARK1:FUNC:TTR NEG;TTR?", "NEG", ""},
      {"MARK1:FUNC:PPOL BOTH;PPOL?", "BOTH", ""},
      {"MARK1:FUNC:TARG -3DB;TARG?", "-3.0000000000E+00", ""},
      {"MARK1:FUNC:PEXC 2.5;PEXC?", "+2.5000000000E+00", ""},
      {"MARK1:FUNC:TRAC ON;TRAC?", "1", ""},
      {"MARK3:FUNC:EXEC", "", kMarkerOff},
      {"MARK3:FUNC:TRAC?", "", kMarkerOff},
      {"MARK3:FUNC:TRAC ON", "", kMarkerOff},
      {"MARK17:FUNC:TYPE MIN", "", kMarkerRange},
      // the search range: each end moves the other past it
      {"MARK:FUNC:DOM ON;DOM?", "1", ""},
      {"MARK:FUNC:DOM:STOP 1.5E9;STAR 1.7E9;STAR?;STOP?", "+1.7000000000E+09;+1.7000000000E+09", ""},
      {"MARK:FUNC:DOM:STOP 1.2E9;STAR?;STOP?", "+1.2000000000E+09;+1.2000000000E+09", ""},
      {"MARK:FUNC:DOM:STAT OFF;STAT?", "0", ""},
      // channel switches
      {"MARK:COUP OFF;COUP?", "0", ""},
      {"MARK:FUNC:DOM:COUP OFF;COUP?", "0", ""},
      // the bandwidth settings; the marker reference is refused while the active marker is off
      {"MARK:BWID ON;BWID?", "1", ""},
      {"MARK:BWID:TYPE NOTC;TYPE?", "NOTC", ""},
      {"MARK:BWID:TYPE BPAS;TYPE?", "BPAS", ""},
      {"MARK:BWID:REF MIN;REF?", "MIN", ""},
      {"MARK:BWID:REF MARK;REF?", "MARK", ""},
      {"MARK1 OFF;:CALC%:%MARK:BWID:REF MAX;REF MARK;REF?", "MAX", ""},
      {"MARK40:BWID:THR -6;:CALC%:%MARK1:BWID:THR?", "-6.0000000000E+00", ""},
      // the flatness range names markers 1..16; others are 203 and change nothing
      {"MARK:MATH:FLAT:DOM:STAR 3;STAR?", "3", ""},
      {"MARK:MATH:FLAT:DOM:STAR 0", "", kMarkerRange},
      {"MARK:MATH:FLAT:DOM:STAR 17", "", kMarkerRange},
      {"MARK:MATH:FLAT:DOM:STOP 99", "", kMarkerRange},
      {"MARK:MATH:FLAT:DOM:STAR?;STOP?", "3;2", ""},
      {"MARK:MATH:FLAT:STAT ON;STAT?", "0", ""},
      {"MARK:MATH:FLAT:DATA?", "", "-200,\"Execution error\""},
      {"MARK:MATH:FLAT:DOM:STAR 16;STAR?", "16", ""},
  };
  const struct {
    int channel;
    const char* form;
  } forms[] = {{1, ""}, {1, "SEL:"}, {2, "TRAC2:"}};
  for (const auto& f : forms) {
    const std::string channel = "CALC" + std::to_string(f.channel);
    ASSERT_EQ(Ask(channel + ":PAR:COUN 1;COUN 2;:" + channel + ":PAR2:SEL;:SYST:ERR?"), "0,\"No error\"");
    // S11 like trace 1, and markers not coupled, so that only the addressed trace changes.
    ASSERT_EQ(Ask(channel + ":PAR2:DEF S11;:" + channel + ":MARK:COUP OFF;FUNC:DOM:COUP ON;:SYST:ERR?"),
              "0,\"No error\"");
    SetDb(f.channel - 1, kTriangle);
    Run(cases, channel + ":" + f.form);
  }
  // Only the addressed traces changed.
  EXPECT_EQ(Ask("CALC1:TRAC1:MARK:COUN?;:CALC2:TRAC1:MARK:COUN?"), "0;0");
}

// MARKer:DATA? counts the leading markers that are on plus the reference marker, which comes
// last; in a REAL,64 block the same values.
TEST_F(MarkerTraces, AllMarkersReadout) {
  SetDb(0, kTriangle);
  TMarkers& set = Trace(0, 0).Markers();
  EXPECT_EQ(Ask("CALC1:MARK:DATA?"), "+0.0000000000E+00");
  ASSERT_EQ(Ask("CALC1:MARK2 ON;:CALC1:MARK1:X 1.2E9;:CALC1:MARK2:X 1.5E9;:SYST:ERR?"), "0,\"No error\"");
  set.Marker(4).SetEnabled(true);  // marker 5 on, marker 3 and 4 off: not in use
  EXPECT_EQ(Ask("CALC1:MARK:COUN?"), "2");
  EXPECT_EQ(Ask("CALC1:MARK:DATA?"), ScpiReals({2, 1.2e9, -12, 0, 1.5e9, 0, 0}));
  ASSERT_EQ(Ask("CALC1:MARK16:X 1.5E9;:CALC1:MARK16 ON;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(Ask("CALC1:TRAC1:MARK:DATA?"), ScpiReals({3, -3e8, -12, 0, 0, 0, 0, 1.5e9, 0, 0}));

  const std::string block = Ask("FORM:DATA REAL;BORD NORM;:CALC1:MARK:DATA?");
  const std::vector<double> expected = {3, -3e8, -12, 0, 0, 0, 0, 1.5e9, 0, 0};
  EXPECT_EQ(block.substr(0, 10), "#800000080");
  const std::vector<double> values = DecodeRealBlock(block, 8, false);
  ASSERT_EQ(values.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(values[i], expected[i], 1e-6 * (1 + std::fabs(expected[i]))) << i;
}

// Two peaks (-5 dB at 1.3 GHz, -8 dB at 1.7 GHz) with a valley of -30 dB between them.
const std::vector<double> kTwoPeaks = {-20, -10, -15, -5, -18, -30, -18, -8, -12, -25, -22};

TEST_F(MarkerTraces, SearchesFindTheHandMadeFeatures) {
  SetDb(0, kTwoPeaks);
  // Each message is a list of headers below CALC1:, sent as one program message.
  const std::vector<CommandCase> cases = {
      {"MARK1 ON;MARK1:FUNC:TYPE MAX;MARK1:FUNC:EXEC;MARK1:X?", ScpiReal(1.3e9), ""},
      {"MARK1:FUNC:TYPE MIN;MARK1:FUNC:EXEC;MARK1:X?", ScpiReal(1.5e9), ""},
      // the peak nearest the marker, then the next peak to its left and right
      {"MARK1:X 1.65E9;MARK1:FUNC:TYPE PEAK;MARK1:FUNC:EXEC;MARK1:X?", ScpiReal(1.7e9), ""},
      {"MARK1:X 1.6E9;MARK1:FUNC:TYPE LPE;MARK1:FUNC:EXEC;MARK1:X?", ScpiReal(1.3e9), ""},
      {"MARK1:X 1.4E9;MARK1:FUNC:TYPE RPE;MARK1:FUNC:EXEC;MARK1:X?", ScpiReal(1.7e9), ""},
      // an excursion above the left peak's 10 dB fall to its left leaves only the right one
      {"MARK1:FUNC:PEXC 12;MARK1:X 1.35E9;MARK1:FUNC:TYPE PEAK;MARK1:FUNC:EXEC;MARK1:X?", ScpiReal(1.7e9), ""},
      {"MARK1:FUNC:PEXC 1;MARK1:X 1.35E9;MARK1:FUNC:TYPE PEAK;MARK1:FUNC:EXEC;MARK1:X?", ScpiReal(1.3e9), ""},
      // -20 dB crossings: falling and rising ones, to the left and to the right of the marker
      {"MARK1:FUNC:TARG -20;MARK1:FUNC:TTR NEG;MARK1:X 1.42E9;MARK1:FUNC:TYPE RTAR;MARK1:FUNC:EXEC;MARK1:X?",
       ScpiReal(Crossing(kTwoPeaks, 8, 1, -20)), ""},
      {"MARK1:FUNC:TTR POS;MARK1:X 1.42E9;MARK1:FUNC:TYPE RTAR;MARK1:FUNC:EXEC;MARK1:X?",
       ScpiReal(Crossing(kTwoPeaks, 5, 1, -20)), ""},
      {"MARK1:FUNC:TTR BOTH;MARK1:X 1.42E9;MARK1:FUNC:TYPE LTAR;MARK1:FUNC:EXEC;MARK1:X?",
       ScpiReal(Crossing(kTwoPeaks, 4, 1, -20)), ""},
      // no crossing of -40 dB: nothing found is no error, the marker stays
      {"MARK1:FUNC:TARG -40;MARK1:FUNC:TYPE TARG;MARK1:FUNC:EXEC;MARK1:X?", ScpiReal(Crossing(kTwoPeaks, 4, 1, -20)),
       ""},
      // inside the search range only
      {"MARK:FUNC:DOM:STAR 1.5E9;MARK:FUNC:DOM:STOP 2E9;MARK:FUNC:DOM ON;MARK1:FUNC:TYPE MAX;MARK1:FUNC:EXEC;MARK1:X?",
       ScpiReal(1.7e9), ""},
      {"MARK:FUNC:DOM OFF", "", ""},
  };
  for (const CommandCase& k : cases) {
    SCOPED_TRACE(k.message);
    std::string message;
    for (std::size_t a = 0, b; a <= k.message.size(); a = b + 1) {
      b = k.message.find(';', a);
      if (b == std::string::npos) b = k.message.size();
      message += (message.empty() ? ":CALC1:" : ";:CALC1:") + k.message.substr(a, b - a);
    }
    EXPECT_EQ(Ask(message), k.reply.empty() ? "<none>" : k.reply);
    EXPECT_EQ(Error(), "0,\"No error\"");
  }
}

// BWIDth:DATA? gives bandwidth, center, Q and loss, from the marker set's reference kind;
// the test finds the crossings of the level from the points itself.
TEST_F(MarkerTraces, BandwidthReadoutForEachReferenceKind) {
  // The notch's search starts on a shoulder and takes the falling and then the rising crossing
  // to its right; the band-pass's the crossings on either side of the reference.
  const std::vector<double> notch = {0, -2, -4, -8, -12, -20, -12, -8, -4, -2, 0};
  const struct {
    const char* name;
    const std::vector<double>& db;
    const char* setup;
    int reference;  // the point the reference kind finds
    double level;
    bool isNotch;
  } cases[] = {
      {"band-pass at the maximum", kTriangle, "MARK:BWID:TYPE BPAS;REF MAX;:CALC1:MARK1:BWID:THR -3", 5, -3, false},
      {"band-pass at marker 2", kTriangle, "MARK2:X 1.4E9;:CALC1:MARK:BWID:TYPE BPAS;REF MARK;:CALC1:MARK2:BWID:THR -6", 4,
       -6, false},
      {"notch at the maximum", notch, "MARK:BWID:TYPE NOTC;REF MAX;:CALC1:MARK1:BWID:THR -6", 0, -6, true},
      {"notch at marker 2", notch, "MARK2:X 1.1E9;:CALC1:MARK:BWID:TYPE NOTC;REF MARK;:CALC1:MARK1:BWID:THR -3", 1, -3,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetDb(0, c.db);
    ASSERT_EQ(Ask("CALC1:MARK2 ON;:CALC1:MARK2:ACT;:CALC1:" + std::string(c.setup) + ";:SYST:ERR?"), "0,\"No error\"");
    const double reference = c.db[static_cast<std::size_t>(c.reference)];
    const double level = reference + c.level;
    const double lower = c.isNotch ? Crossing(c.db, c.reference, 1, level) : Crossing(c.db, c.reference, -1, level);
    const double upper = c.isNotch ? Crossing(c.db, 5, 1, level) : Crossing(c.db, c.reference, 1, level);
    const double bandwidth = upper - lower, center = (upper + lower) / 2;
    EXPECT_EQ(Ask("CALC1:MARK2:BWID:DATA?"), ScpiReals({bandwidth, center, center / bandwidth, reference}));
    // The marker set's switch is not consulted, and the TRACe# form reads the same.
    EXPECT_EQ(Ask("CALC1:TRAC1:MARK2:BWID:DATA?"), ScpiReals({bandwidth, center, center / bandwidth, reference}));
  }
  // No crossing: zeros and the value at the reference.
  SetDb(0, std::vector<double>(11, -7.0));
  ASSERT_EQ(Ask("CALC1:MARK:BWID:TYPE BPAS;REF MAX;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(Ask("CALC1:MARK1:BWID:DATA?"), ScpiReals({0, 0, 0, -7}));
  // With the marker reference: the command's marker must exist and be on.
  ASSERT_EQ(Ask("CALC1:MARK:BWID:REF MARK;REF?"), "MARK");
  EXPECT_EQ(Ask("CALC1:MARK3:BWID:DATA?"), "<none>");
  EXPECT_EQ(Error(), "-204,\"Marker not active\"");
  EXPECT_EQ(Ask("CALC1:MARK17:BWID:DATA?"), "<none>");
  EXPECT_EQ(Error(), kMarkerRange);
  // The other kinds neither use nor check the number.
  ASSERT_EQ(Ask("CALC1:MARK:BWID:REF MAX;:CALC1:MARK40:BWID:DATA?"), ScpiReals({0, 0, 0, -7}));
}

// FLATness:DATA?: the span between the two range markers, the value at the lower, the slope
// to the higher, and the largest less the smallest deviation from the line between them.
TEST_F(MarkerTraces, FlatnessReadout) {
  const std::vector<double> ripple = {-30, -9, -10.5, -9.5, -11, -10, -12, -10.2, -11.4, -14, -30};
  SetDb(0, ripple);
  ASSERT_EQ(Ask("CALC1:MARK3 ON;:CALC1:MARK3:X 1.8E9;:CALC1:MARK1:X 1.1E9;:CALC1:MARK:MATH:FLAT:DOM:STAR 3;STOP 1;:CALC1:MARK:MATH:"
                "FLAT:STAT ON;STAT?"),
            "1");
  const double a = ripple[1], b = ripple[8], slope = b - a;
  double low = 0, high = 0;
  for (int i = 1; i <= 8; ++i) {
    const double deviation = ripple[static_cast<std::size_t>(i)] - (a + slope * (i - 1) / 7.0);
    low = std::min(low, deviation);
    high = std::max(high, deviation);
  }
  const std::string reply = Ask("CALC1:MARK:MATH:FLAT:DATA?");
  EXPECT_EQ(reply, ScpiReals({0.7e9, a, slope, high - low}));
  EXPECT_EQ(Ask("CALC1:TRAC1:MARK:MATH:FLAT:DATA?"), reply);
  // A range marker switched off switches the readout off.
  EXPECT_EQ(Ask("CALC1:MARK3 OFF;:CALC1:MARK:MATH:FLAT:STAT?"), "0");
  EXPECT_EQ(Ask("CALC1:MARK:MATH:FLAT:DATA?"), "<none>");
  EXPECT_EQ(Error(), "-200,\"Execution error\"");
}

// ACTivate switches the marker on (and the lower ones) and makes it active; the TRACe# form
// also makes its trace the channel's active one, the [:SELected] form keeps it.
TEST_F(MarkerTraces, ActivateInBothForms) {
  ASSERT_EQ(Ask("CALC1:PAR:COUN 3;:CALC1:PAR3:SEL;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(Ask("CALC1:TRAC1:MARK4:ACT;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(Channel(0).ActiveTraceIndex, 0);
  EXPECT_EQ(Trace(0, 0).Markers().ActiveMarkerIndex(), 3);
  EXPECT_EQ(Ask("CALC1:TRAC1:MARK:COUN?"), "4");
  EXPECT_EQ(Ask("CALC1:PAR2:SEL;:CALC1:MARK16:ACT;:SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(Channel(0).ActiveTraceIndex, 1);
  EXPECT_EQ(Trace(0, 1).Markers().ActiveMarkerIndex(), 15);
  EXPECT_EQ(Ask("CALC1:MARK:COUP?"), "1");
  // Coupled markers (the default): trace 2 took trace 1's markers 1 to 4 as well.
  EXPECT_EQ(Ask("CALC1:TRAC2:MARK:COUN?"), "5");
  EXPECT_EQ(Ask("CALC1:TRAC3:MARK17:ACT"), "<none>");
  EXPECT_EQ(Error(), kMarkerRange);
  EXPECT_EQ(Ask("CALC1:TRAC4:MARK1:ACT"), "<none>");
  EXPECT_EQ(Error(), "-202,\"Trace index out of range\"");
  EXPECT_EQ(Channel(0).ActiveTraceIndex, 1);
}

// The switches of the TRACe# form listed with the trace first resolve before the parameter;
// their [:SELected] twins read it first; the reference marker switch resolves first in both,
// and tracking resolves its marker (on) first.
TEST_F(MarkerTraces, OrderOfChecksOfTheTwoForms) {
  ExpectFirstNumbers(Parser(), {
      {CommandId::CalculateTraceMarkerState, {1, 5, 1}, 202},
      {CommandId::CalculateSelectedMarkerState, {17, 1, 1}, 220},
      {CommandId::CalculateTraceMarkerDiscrete, {17, 1, 1}, 201},
      {CommandId::CalculateSelectedMarkerDiscrete, {17, 1, 1}, 220},
      {CommandId::CalculateTraceMarkerBwidthState, {1, 5, 1}, 202},
      {CommandId::CalculateTraceMarkerFunctionDomainState, {1, 5, 1}, 202},
      {CommandId::CalculateTraceMarkerMathFlatnessState, {1, 5, 1}, 202},
      {CommandId::CalculateTraceMarkerMathFlatnessDomainStart, {1, 5, 1}, 202},
      {CommandId::CalculateSelectedMarkerMathFlatnessDomainStop, {17, 1, 1}, 220},
      {CommandId::CalculateSelectedMarkerReferenceState, {17, 1, 1}, 201},
      {CommandId::CalculateTraceMarkerReferenceState, {1, 5, 1}, 202},
      {CommandId::CalculateSelectedMarkerFunctionTracking, {1, 3, 1}, 204},
      {CommandId::CalculateTraceMarkerFunctionTracking, {1, 1, 17}, 203},
      {CommandId::CalculateTraceMarkerX, {1, 5, 1}, 220},
      {CommandId::CalculateTraceMarkerCount, {1, 5, 1}, 220},
      {CommandId::CalculateTraceMarkerCouple, {1, 5, 1}, 220},
  });
}

}  // namespace marker_commands_test
}  // namespace orbel::test
