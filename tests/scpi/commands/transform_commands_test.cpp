// The CALCulate time-domain commands in process: the transform and gate settings in both
// addressing forms with their text rules, clamps and unit conversion, and the harmonic grid of
// the channel's sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/plan/model_limits.h"
#include "scpi/calculate_channels.h"
#include "scpi/command_cases.h"

namespace orbel::test {
namespace transform_commands_test {

using TransformTraces = CalculateChannels;

// Run on channel 1 in the [:SELected] form and on channel 2 in the TRACe# form ("%" repeats
// the form's prefix after an absolute header).
TEST_F(TransformTraces, SettingsInBothForms) {
  const double c = 299792458.0;
  std::vector<CommandCase> cases = {
      {"TRAN:TIME:KBES 20;KBES?", "+1.3000000000E+01", ""},
      {"TRAN:TIME:KBES -1;KBES?", "+0.0000000000E+00", ""},
      {"TRAN:TIME:KBES 1E43;KBES?", "+1.3000000000E+01", ""},
      {"TRAN:TIME:KBES -1E43;KBES?", "+0.0000000000E+00", ""},
      // a width or rise time far beyond the table asks for a beta that is clamped the same way
      {"TRAN:TIME:KBES 6;IMP:WIDT 1E43;:CALC%:%TRAN:TIME:KBES?", "+1.3000000000E+01", ""},
      {"TRAN:TIME:KBES 6;IMP:WIDT -1E43;:CALC%:%TRAN:TIME:KBES?", "+0.0000000000E+00", ""},
      {"TRAN:TIME:KBES 6;STEP:RTIM 1E43;:CALC%:%TRAN:TIME:KBES?", "+1.3000000000E+01", ""},
      {"TRAN:TIME:KBES 6;STEP:RTIM -1E43;:CALC%:%TRAN:TIME:KBES?", "+0.0000000000E+00", ""},
      {"TRAN:TIME:KBES 6;KBES?", "+6.0000000000E+00", ""},
      // type and stimulus texts
      {"TRAN:TIME BPAS;:CALC%:%TRAN:TIME?;:CALC%:%TRAN:TIME:STIM?", "BPAS;IMP", ""},
      {"TRAN:TIME:STIM IMP;:CALC%:%TRAN:TIME:TYPE?", "BPAS", ""},
      {"TRAN:TIME:STIM STEP;:CALC%:%TRAN:TIME?;:CALC%:%TRAN:TIME:STIM?", "LPAS;STEP", ""},
      {"TRAN:TIME LPAS;:CALC%:%TRAN:TIME:STIM?", "STEP", ""},
      {"TRAN:TIME BPAS;:CALC%:%TRAN:TIME LPAS;:CALC%:%TRAN:TIME:STIM?", "IMP", ""},
      {"TRAN:TIME:STIM STEP;:CALC%:%TRAN:TIME:STIM IMP;:CALC%:%TRAN:TIME:STIM?", "IMP", ""},
      {"TRAN:TIME LPASX", "", kDataTypeError},
      // the window in seconds, then converted with the unit (metres: c x the time, the relative
      // velocity 1); a value sent is in the unit
      {"TRAN:TIME:STAR -2NS;:CALC%:%TRAN:TIME:STOP 3E-9;:CALC%:%TRAN:TIME:STAR?;:CALC%:%TRAN:TIME:STOP?",
       ScpiReal(-2e-9) + ";" + ScpiReal(3e-9), ""},
      {"TRAN:TIME:CENT?;:CALC%:%TRAN:TIME:SPAN?", ScpiReal(0.5e-9) + ";" + ScpiReal(5e-9), ""},
      {"TRAN:TIME:SPAN 2E-9;:CALC%:%TRAN:TIME:STAR?;:CALC%:%TRAN:TIME:STOP?", ScpiReal(-0.5e-9) + ";" + ScpiReal(1.5e-9),
       ""},
      {"TRAN:TIME:CENT 1E-9;:CALC%:%TRAN:TIME:STAR?;:CALC%:%TRAN:TIME:STOP?", ScpiReal(0) + ";" + ScpiReal(2e-9), ""},
      {"FILT:TIME:STAR -1E-9;:CALC%:%FILT:GATE:TIME:STOP 1E-9;:CALC%:%FILT:TIME:CENT?;:CALC%:%FILT:TIME:SPAN?",
       ScpiReal(0) + ";" + ScpiReal(2e-9), ""},
      {"TRAN:TIME:UNIT MET;:CALC%:%TRAN:TIME:UNIT?;:CALC%:%TRAN:TIME:STOP?;:CALC%:%FILT:TIME:STAR?",
       "MET;" + ScpiReal(2e-9 * c) + ";" + ScpiReal(-1e-9 * c), ""},
      {"TRAN:TIME:STAR 0.1;:CALC%:%TRAN:TIME:STAR?", ScpiReal(0.1), ""},
      // stored to 6 significant digits
      {"TRAN:TIME:UNIT FEET;:CALC%:%TRAN:TIME:UNIT?;:CALC%:%TRAN:TIME:STAR?", "FEET;" + ScpiReal(0.328084), ""},
      {"TRAN:TIME:UNIT SEC;:CALC%:%TRAN:TIME:STAR?", ScpiReal(0.1 / c), ""},
      // reflection type, DC handling
      {"TRAN:TIME:REFL:TYPE OWAY;TYPE?", "OWAY", ""},
      {"TRAN:TIME:REFL:TYPE RTR;TYPE?", "RTR", ""},
      {"TRAN:TIME:EXTR:DC OFF;DC?", "0", ""},
      {"TRAN:TIME:EXTR:DC:STAT ON;STAT?", "1", ""},
      {"TRAN:TIME:DC:VAL -0.5;VAL?", "-5.0000000000E-01", ""},
      // the DC value has no range: it keeps what was sent
      {"TRAN:TIME:DC:VAL 1E43;VAL?", "+1.0000000000E+43", ""},
      {"TRAN:TIME:DC:VAL -1E43;VAL?", "-1.0000000000E+43", ""},
      // switches
      {"TRAN:TIME:STAT ON;STAT?", "1", ""},
      {"TRAN:TIME:STAT OFF;STAT?", "0", ""},
      {"FILT:TIME:STAT ON;STAT?", "1", ""},
      {"FILT:GATE:TIME:STAT OFF;STAT?", "0", ""},
      // gate type and shape
      {"FILT:TIME NOTC;:CALC%:%FILT:TIME?", "NOTC", ""},
      {"FILT:GATE:TIME:TYPE BPAS;TYPE?", "BPAS", ""},
      {"FILT:TIME:SHAP MIN;SHAP?", "MIN", ""},
      {"FILT:TIME:SHAP WIDE;SHAP?", "WIDE", ""},
      {"FILT:TIME:SHAP MAX;SHAP?", "MAX", ""},
      {"FILT:TIME:SHAP NORM;SHAP?", "NORM", ""},
      {"FILT:TIME:SHAP NORMALS", "", kDataTypeError},
  };
  // ±1E43 on the windows, from -2 ns..3 ns: an end goes to the alias-free range (11 points over
  // 1 GHz, round trip: 10 ns; the table ends in seconds) and pushes the other end along; a
  // centre closes the window at the range's end; a span takes 0..2 x the range about the
  // window's centre, kept inside.
  const double af = (kPoints - 1) / 1e9;
  const struct {
    const char* edit;
    double start, stop;
  } clamps[] = {{"STAR 1E43", af, af},   {"STAR -1E43", -af, 3e-9}, {"STOP 1E43", -2e-9, af},
                {"STOP -1E43", -af, -af}, {"CENT 1E43", af, af},     {"CENT -1E43", -af, -af},
                {"SPAN 1E43", -af, af},   {"SPAN -1E43", 0.5e-9, 0.5e-9}};
  for (const char* window : {"TRAN:TIME:", "FILT:TIME:"}) {
    const std::string w = window;
    for (const auto& k : clamps)
      cases.push_back({w + "STAR -2E-9;:CALC%:%" + w + "STOP 3E-9;:CALC%:%" + w + k.edit + ";:CALC%:%" + w +
                           "STAR?;:CALC%:%" + w + "STOP?",
                       ScpiReal(k.start) + ";" + ScpiReal(k.stop), ""});
  }
  const struct {
    int channel;
    const char* form;
  } forms[] = {{1, ""}, {1, "SEL:"}, {2, "TRAC2:"}};
  for (const auto& f : forms) {
    const std::string channel = "CALC" + std::to_string(f.channel);
    ASSERT_EQ(Ask(channel + ":PAR:COUN 1;COUN 2;:" + channel + ":PAR2:SEL;:SYST:ERR?"), "0,\"No error\"");
    const std::string prefix = channel + ":" + f.form;
    for (const CommandCase& k : cases) {
      std::string tail = k.message;
      for (std::size_t p; (p = tail.find("CALC%:%")) != std::string::npos;) tail.replace(p, 7, prefix);
      SCOPED_TRACE(prefix + tail);
      EXPECT_EQ(Ask(prefix + tail), k.reply.empty() ? "<none>" : k.reply);
      EXPECT_EQ(Error(), k.error.empty() ? "0,\"No error\"" : k.error);
    }
  }
  EXPECT_EQ(Ask("CALC1:TRAC1:TRAN:TIME:KBES?;:CALC2:TRAC1:FILT:TIME:SHAP?"), "+6.0000000000E+00;NORM");
}

// The impulse width and the step rise time are one setting, through the Kaiser beta: each
// reads back what the other set, and a narrower width asks for a smaller beta.
TEST_F(TransformTraces, ImpulseWidthAndRiseTimeAreOneSetting) {
  ASSERT_EQ(Ask("CALC1:TRAN:TIME:KBES 13;:SYST:ERR?"), "0,\"No error\"");
  const double widest = std::stod(Ask("CALC1:TRAN:TIME:IMP:WIDT?"));
  ASSERT_EQ(Ask("CALC1:TRAN:TIME:KBES 0;:SYST:ERR?"), "0,\"No error\"");
  const double narrowest = std::stod(Ask("CALC1:TRAN:TIME:STEP:RTIM?"));
  ASSERT_LT(narrowest, widest);
  const double width = (widest + narrowest) / 2;
  ASSERT_EQ(Ask("CALC1:TRAN:TIME:IMP:WIDT " + JoinReals({width}) + ";:SYST:ERR?"), "0,\"No error\"");
  const double beta = std::stod(Ask("CALC1:TRAN:TIME:KBES?"));
  EXPECT_GT(beta, 0);
  EXPECT_LT(beta, 13);
  EXPECT_NEAR(std::stod(Ask("CALC1:TRAN:TIME:STEP:RTIM?")), width, 1e-3 * width);
  ASSERT_EQ(Ask("CALC1:TRAN:TIME:STEP:RTIM " + JoinReals({widest * 2}) + ";:SYST:ERR?"), "0,\"No error\"");
  EXPECT_EQ(Ask("CALC1:TRAN:TIME:KBES?"), ScpiReal(13));
  EXPECT_NEAR(std::stod(Ask("CALC1:TRAN:TIME:IMP:WIDT?")), widest, 1e-9 * widest);
}

// LPFRequency: the start on the frequency step below stop / N (or the lowest frequency) and the
// stop N times it; 222 and no change when N times the lowest frequency is beyond the highest.
TEST_F(TransformTraces, HarmonicGrid) {
  const ModelLimits m = CurrentModelLimits();
  const double step = m.frequencyStep;
  const int tooMany = static_cast<int>(std::floor(m.maxFrequency / m.minFrequency)) + 1;
  ASSERT_LE(tooMany, m.maxPoints) << "no point count reaches beyond the highest frequency";
  const struct {
    const char* name;
    int points;
    double stop;
    double start;  // expected; 0: the sweep stays
    double stopAfter;
  } cases[] = {
      {"201 points to 2.01 GHz", 201, 2.01e9, 10e6, 2.01e9},
      {"stop / N rounded down to the step", 3, 1e9 + step, std::floor((1e9 + step) / 3 / step) * step,
       3 * std::floor((1e9 + step) / 3 / step) * step},
      {"stop / N below the lowest frequency", 201, 50 * m.minFrequency, m.minFrequency, 201 * m.minFrequency},
      {"N x the lowest frequency beyond the highest", tooMany, 2e9, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* form : {"CALC1:TRAN:TIME:LPFR", "CALC1:TRAC9:TRAN:TIME:LPFR"}) {
      SCOPED_TRACE(form);
      Range(0).Plan().SetPoints(c.points);
      Range(0).Plan().SetStartFrequency(1e9);
      Range(0).Plan().SetStopFrequency(c.stop);
      const double startBefore = Range(0).Plan().FrequencyStart, stopBefore = Range(0).Plan().FrequencyStop;
      EXPECT_EQ(Ask(form), "<none>");
      if (c.start == 0) {
        EXPECT_EQ(Error(), "-222,\"Data out of range\"");
        EXPECT_EQ(Range(0).Plan().FrequencyStart, startBefore);
        EXPECT_EQ(Range(0).Plan().FrequencyStop, stopBefore);
      } else {
        EXPECT_EQ(Error(), "0,\"No error\"");
        EXPECT_DOUBLE_EQ(Range(0).Plan().FrequencyStart, c.start);
        EXPECT_DOUBLE_EQ(Range(0).Plan().FrequencyStop, c.stopAfter);
        EXPECT_LE(Range(0).Plan().FrequencyStop, std::max(c.stop, c.points * m.minFrequency));
        EXPECT_LE(Range(0).Plan().FrequencyStop, m.maxFrequency);
      }
    }
  }
  EXPECT_EQ(Ask("CALC3:TRAN:TIME:LPFR"), "<none>");
  EXPECT_EQ(Error(), "-201,\"Channel index out of range\"");
}

TEST_F(TransformTraces, OrderOfChecksOfTheTwoForms) {
  ExpectFirstNumbers(Parser(), {
      {CommandId::CalculateTraceTransformTimeState, {1, 5, 1}, 202},
      {CommandId::CalculateSelectedTransformTimeState, {17, 1, 1}, 220},
      {CommandId::CalculateTraceTransformTimeExtrapolateDcState, {1, 5, 1}, 202},
      {CommandId::CalculateTraceFilterGateTimeState, {1, 5, 1}, 202},
      {CommandId::CalculateTraceTransformTimeStart, {1, 5, 1}, 220},
      {CommandId::CalculateTraceFilterGateTimeShape, {1, 5, 1}, 220},
  });
}

}  // namespace transform_commands_test
}  // namespace orbel::test
