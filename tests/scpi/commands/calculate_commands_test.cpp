// The CALCulate trace commands in process: every row of the family has its handler, the
// trace parameters of a channel, and the settings of a trace in both addressing forms, which
// must agree, with their clamps, refused texts and errors.
#include <gtest/gtest.h>

#include "scpi/commands/command_handlers.h"
#include "scpi/calculate_channels.h"

namespace orbel::test {
namespace calculate_commands_test {

TEST(CalculateCommands, EveryRowOfTheFamilyHasAHandler) {
  const CommandHandlerTable& table = CommandHandlers();
  int rows = 0;
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    if (kCommandRows[i].family != CommandFamily::Calculate) continue;
    ++rows;
    EXPECT_NE(table.Get(static_cast<CommandId>(i)), nullptr) << kCommandRows[i].pattern;
  }
  EXPECT_GT(rows, 0);
}

using CalculateSettings = CalculateChannels;

struct Exchange {
  const char* message;  // in the settings' table after "CALC<n>:" and the form's own part
  const char* reply;    // "<none>" for none
  const char* error;    // the first queued error, "" for none
};

// Settings and queries of one trace, each run on channel 1 in the [:SELected] form and on
// channel 2 in the TRACe# form; on both the trace is trace 2 of two and the active one.
TEST_F(CalculateSettings, BothFormsSetAndReadTheSameWithTheirClampsAndErrors) {
  const Exchange exchanges[] = {
      // formats: the reply is the short form, in the model's own order of prefix tests
      {"FORM MLOG;FORM?", "MLOG", ""},
      {"FORM PHASe;FORM?", "PHAS", ""},
      {"FORM GDEL;FORM?", "GDEL", ""},
      {"FORM SLIN;FORM?", "SLIN", ""},
      {"FORM SLOG;FORM?", "SLOG", ""},
      {"FORM SCOM;FORM?", "SCOM", ""},
      {"FORM SMITH;FORM?", "SMIT", ""},
      {"FORM SADM;FORM?", "SADM", ""},
      {"FORM PLIN;FORM?", "PLIN", ""},
      {"FORM PLOG;FORM?", "PLOG", ""},
      {"FORM POL;FORM?", "POL", ""},
      {"FORM MLIN;FORM?", "MLIN", ""},
      {"FORM SWR;FORM?", "SWR", ""},
      {"FORM REAL;FORM?", "REAL", ""},
      {"FORM IMAG;FORM?", "IMAG", ""},
      {"FORM UPH;FORM?", "UPH", ""},
      {"FORM MLO", "<none>", "-104,\"Data type error\""},
      {"FORM SMITHS", "<none>", "-104,\"Data type error\""},
      {"FORM?", "UPH", ""},
      // data math needs a memory: without one the choice is ignored
      {"MATH:FUNC DIV;FUNC?", "OFF", ""},
      {"MATH:MEM;:CALC%:%MATH:FUNC DIV;FUNC?", "DIV", ""},
      {"MATH:FUNC MULT;FUNC?", "MULT", ""},
      {"MATH:FUNC SUBT;FUNC?", "SUBT", ""},
      {"MATH:FUNC ADD;FUNC?", "ADD", ""},
      {"MATH:FUNC NORM;FUNC?", "OFF", ""},
      {"MATH:FUNC DIVI", "<none>", "-104,\"Data type error\""},
      // smoothing
      {"SMO:APER 50;APER?", "+2.0000000000E+01", ""},
      {"SMO:APER 0;APER?", "+1.0000000000E-02", ""},
      {"SMO:APER 2.5;APER?", "+2.5000000000E+00", ""},
      {"SMO ON;SMO?", "1", ""},
      {"SMO:STAT OFF;STAT?", "0", ""},
      // hold
      {"HOLD:TYPE MAX;TYPE?", "MAX", ""},
      {"HOLD:TYPE MINimum;TYPE?", "MIN", ""},
      {"HOLD:CLE;:CALC%:%HOLD:TYPE?", "MIN", ""},
      {"HOLD:TYPE OFF;TYPE?", "OFF", ""},
      {"HOLD:TYPE MINI", "<none>", "-104,\"Data type error\""},
      // electrical delay, its distance, units, media, velocity and cut-off
      {"CORR:EDEL:TIME 11;TIME?", "+1.0000000000E+01", ""},
      {"CORR:EDEL:TIME -11;TIME?", "-1.0000000000E+01", ""},
      {"CORR:EDEL:TIME 1.5NS;TIME?", "+1.5000000000E-09", ""},
      {"CORR:EDEL:RVEL 2;RVEL?", "+1.0000000000E+00", ""},
      {"CORR:EDEL:RVEL 0;RVEL?", "+1.0000000000E-06", ""},
      {"CORR:EDEL:RVEL 0.66;RVEL?", "+6.6000000000E-01", ""},
      {"CORR:EDEL:DIST:UNIT FEET;UNIT?", "FEET", ""},
      {"CORR:EDEL:DIST:UNIT 'inches';UNIT?", "INCH", ""},
      {"CORR:EDEL:DIST:UNIT METERS;UNIT?", "MET", ""},
      {"CORR:EDEL:DIST:UNIT YARD", "<none>", "-220,\"Invalid distance unit specifier\""},
      {"CORR:EDEL:DIST:UNIT ME", "<none>", "-220,\"Invalid distance unit specifier\""},
      {"CORR:EDEL:DIST:UNIT?", "MET", ""},
      {"CORR:EDEL:DIST 0.1234567891;DIST?", "+1.2345700000E-01", ""},
      {"CORR:EDEL:MED WAV;MED?", "WAV", ""},
      {"CORR:EDEL:MED COAX;MED?", "COAX", ""},
      {"CORR:EDEL:MED WAVE", "<none>", "-104,\"Data type error\""},
      {"CORR:EDEL:WAV:CUT 2GHZ;CUT?", "+2.0000000000E+09", ""},
      {"CORR:EDEL:WAV:CUT -5;CUT?", "+0.0000000000E+00", ""},
      {"CORR:EDEL:WAV:CUT 1E20;CUT?", "+1.0000000000E+19", ""},
      // phase offset
      {"CORR:OFFS:PHAS -400;PHAS?", "-3.6000000000E+02", ""},
      {"CORR:OFFS:PHAS 400DEG;PHAS?", "+3.6000000000E+02", ""},
      {"CORR:OFFS:PHAS 12.5;PHAS?", "+1.2500000000E+01", ""},
      // conversion
      {"CONV:FUNC ZTR;FUNC?", "ZTR", ""},
      {"CONV:FUNC YREF;FUNC?", "YREF", ""},
      {"CONV:FUNC YTR;FUNC?", "YTR", ""},
      {"CONV:FUNC INV;FUNC?", "INV", ""},
      {"CONV:FUNC ZTSH;FUNC?", "ZTSH", ""},
      {"CONV:FUNC YTSH;FUNC?", "YTSH", ""},
      {"CONV:FUNC CONJ;FUNC?", "CONJ", ""},
      {"CONV:FUNC ZREF;FUNC?", "ZREF", ""},
      {"CONV:FUNC ZT", "<none>", "-104,\"Data type error\""},
      {"CONV ON;CONV?", "1", ""},
      {"CONV:STAT 0;STAT?", "0", ""},
      // an uncorrected S11 trace
      {"CORR:STAT?", "NONE", ""},
  };
  const struct {
    int channel;
    const char* form;
  } forms[] = {{1, ""}, {1, "SEL:"}, {2, "TRAC2:"}};
  for (const auto& f : forms) {
    // A fresh trace 2 for every form: the count drops to one and grows again.
    const std::string channel = "CALC" + std::to_string(f.channel);
    ASSERT_EQ(Ask(channel + ":PAR:COUN 1;COUN 2;:" + channel + ":PAR2:SEL;:SYST:ERR?"), "0,\"No error\"");
    for (const Exchange& e : exchanges) {
      // "%" in a message repeats the channel and the form after an absolute header.
      std::string tail = e.message;
      const std::string prefix = "CALC" + std::to_string(f.channel) + ":" + f.form;
      for (std::size_t k; (k = tail.find("CALC%:%")) != std::string::npos;) tail.replace(k, 7, prefix);
      const std::string message = prefix + tail;
      SCOPED_TRACE(message);
      EXPECT_EQ(Ask(message), e.reply);
      EXPECT_EQ(Error(), *e.error ? e.error : "0,\"No error\"");
      EXPECT_EQ(Error(), "0,\"No error\"");
    }
  }
  // Only the addressed traces changed: trace 1 of both channels kept its defaults.
  EXPECT_EQ(Ask("CALC1:TRAC1:FORM?;CORR:EDEL:TIME?"), "MLOG;+0.0000000000E+00");
  EXPECT_EQ(Ask("CALC2:TRAC1:FORM?;CORR:EDEL:TIME?"), "MLOG;+0.0000000000E+00");
  EXPECT_EQ(Ask("CALC2:FORM?;CORR:OFFS:PHAS?"), "UPH;+1.2500000000E+01");
}

// Channel and trace suffixes, the trace count and the measurement parameters.
TEST_F(CalculateSettings, TargetsTraceCountAndParameters) {
  const Exchange cases[] = {
      {"CALC3:PAR:COUN?", "<none>", "-201,\"Channel index out of range\""},
      {"CALC17:FORM?", "<none>", "-201,\"Channel index out of range\""},
      {"CALC99:TRAC1:FORM?", "<none>", "-201,\"Channel index out of range\""},
      {"CALC0:FORM?", "<none>", "-110,\"Command header error\""},
      {"CALC1:TRAC0:FORM?", "<none>", "-110,\"Command header error\""},
      {"CALC1:PAR:COUN 4;COUN?", "4", ""},
      {"CALC1:TRAC5:FORM?", "<none>", "-202,\"Trace index out of range\""},
      {"CALC1:TRAC17:FORM MLIN", "<none>", "-202,\"Trace index out of range\""},
      {"CALC1:TRAC99:DATA:FDAT?", "<none>", "-202,\"Trace index out of range\""},
      {"CALC1:PAR5:DEF S21", "<none>", "-202,\"Trace index out of range\""},
      {"CALC1:PAR:COUN?", "4", ""},
      {"CALC1:PAR:COUN 0;COUN?", "1", ""},
      {"CALC1:PAR:COUN 17;COUN?", "16", ""},
      {"CALC1:PAR:COUN 20;COUN?", "16", ""},
      {"CALC1:PAR:COUN -3;COUN?", "1", ""},
      {"CALC1:PAR:COUN 1E43", "<none>", "-220,\"Parameter error\""},
      {"CALC1:PAR:COUN?", "1", ""},
      {"CALC1:PAR:COUN 3;:CALC1:PAR2:DEF S21;DEF?", "S21", ""},
      // a receiver keeps the trace's source port, which its name carries (trace 3 is added as S12)
      {"CALC1:PAR3:DEF A;DEF?", "A(2)", ""},
      {"CALC1:PAR3:DEF R2;DEF?", "R2(2)", ""},
      {"CALC1:PAR3:DEF T1;DEF?", "A(2)", ""},
      {"CALC1:PAR2:DEF S13", "<none>", "-208,\"Invalid measurement parameter specifier\""},
      {"CALC1:PAR2:DEF C", "<none>", "-208,\"Invalid measurement parameter specifier\""},
      {"CALC1:PAR2:DEF S1", "<none>", "-104,\"Data type error\""},
      {"CALC1:PAR2:DEF?", "S21", ""},
      {"CALC1:PAR2:SPOR?", "1", ""},
      {"CALC1:PAR2:SPOR 2;SPOR?", "2", ""},
      {"CALC1:PAR2:DEF?", "S22", ""},
      {"CALC1:PAR2:SPOR 3", "<none>", "-208,\"Invalid measurement parameter specifier\""},
      {"CALC1:PAR2:SPOR -1", "<none>", "-208,\"Invalid measurement parameter specifier\""},
      {"CALC1:PAR2:SPOR 0", "<none>", "-208,\"Invalid measurement parameter specifier\""},
      {"CALC1:PAR2:SPOR?", "2", ""},
      {"CALC1:PAR4:SPOR?", "<none>", "-202,\"Trace index out of range\""},
      {"CALC1:PAR2:SEL;:CALC1:FORM SWR;:CALC1:TRAC2:FORM?;:CALC1:TRAC1:FORM?", "SWR;MLOG", ""},
      {"CALC1:PAR4:SEL", "<none>", "-202,\"Trace index out of range\""},
      {"CALC3:PAR1:SEL", "<none>", "-201,\"Channel index out of range\""},
  };
  for (const Exchange& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Ask(c.message), c.reply);
    EXPECT_EQ(Error(), *c.error ? c.error : "0,\"No error\"");
    EXPECT_EQ(Error(), "0,\"No error\"");
  }
  EXPECT_EQ(Channel(0).TraceCount(), 3);
  EXPECT_EQ(Channel(0).ActiveTraceIndex, 1);
}

// Smoothing and conversion switches of the TRACe# form resolve the trace before they read the
// parameter; their [:SELected] twins and the other settings read it first.
TEST_F(CalculateSettings, OrderOfChecksOfTheTwoForms) {
  ExpectFirstNumbers(Parser(), {
      {CommandId::CalculateTraceSmoothingState, {1, 5, 1}, 202},
      {CommandId::CalculateTraceSmoothingState, {17, 1, 1}, 201},
      {CommandId::CalculateTraceSmoothingState, {1, 1, 1}, 220},
      {CommandId::CalculateSelectedSmoothingState, {17, 1, 1}, 220},
      {CommandId::CalculateTraceConversionState, {1, 5, 1}, 202},
      {CommandId::CalculateSelectedConversionState, {17, 1, 1}, 220},
      {CommandId::CalculateTraceFormat, {1, 5, 1}, 220},
      {CommandId::CalculateTraceHoldType, {17, 1, 1}, 220},
      {CommandId::CalculateSelectedSmoothingAperture, {17, 1, 1}, 220},
  });
}

}  // namespace calculate_commands_test
}  // namespace orbel::test
