// Header matching as one table: forms, optional nodes, suffixes, the path of compound
// headers, queries, case and the headers that must not match.
#include <gtest/gtest.h>

#include "scpi/parser/program_unit.h"

namespace orbel {
namespace {

struct MatchCase {
  const char* path;     // header path before the unit ("" = absolute)
  const char* unit;     // the unit as received
  int result;           // 0 or the error number
  const char* pattern;  // the pattern selected when result is 0
  HeaderSuffixes suffixes;
  const char* pathAfter;
};

const MatchCase kCases[] = {
    // Short and long forms in any case, queries, optional nodes.
    {"", "SYST:ERR?", 0, "SYSTem:ERRor[:NEXT]?", {1, 1, 1}, "SYST:"},
    {"", "SYSTEM:ERROR?", 0, "SYSTem:ERRor[:NEXT]?", {1, 1, 1}, "SYSTEM:"},
    {"", "syst:err:next?", 0, "SYSTem:ERRor[:NEXT]?", {1, 1, 1}, "syst:err:"},
    {"", "SYST:ERR", 110, nullptr, {}, ""},
    {"", "SYST:ERROR:NEX?", 110, nullptr, {}, ""},
    {"", "TRIG:SOUR BUS", 0, "TRIGger[:SEQuence]:SOURce", {1, 1, 1}, "TRIG:"},
    {"", "TRIG:SEQ:SOUR BUS", 0, "TRIGger[:SEQuence]:SOURce", {1, 1, 1}, "TRIG:SEQ:"},
    {"", "TRIGGER:SEQU:SOUR BUS", 110, nullptr, {}, ""},
    {"", "FREQ", 110, nullptr, {}, ""},
    {"", "SENS:FREQU:STAR 1", 110, nullptr, {}, ""},
    {"", "sens:frequency:start 1E9", 0, "SENSe#:FREQuency:STARt", {1, 1, 1}, "sens:frequency:"},
    {"", "Sense:Freq:Star\t1E9", 0, "SENSe#:FREQuency:STARt", {1, 1, 1}, "Sense:Freq:"},
    // Suffixes after either form; 0 and above 99 are header errors; digits where no "#" is.
    {"", "CALC:PAR:COUN 2", 0, "CALCulate#:PARameter:COUNt", {1, 1, 1}, "CALC:PAR:"},
    {"", "CALCULATE12:PAR3:DEF S21", 0, "CALCulate#:PARameter#:DEFine", {12, 3, 1}, "CALCULATE12:PAR3:"},
    {"", "CALC100:PAR:COUN 2", 110, nullptr, {}, ""},
    {"", "CALC0:PAR:COUN 2", 110, nullptr, {}, ""},
    {"", "SYST2:ERR?", 110, nullptr, {}, ""},
    {"", "CALC2:TRAC3:MARK4:X?", 0, "CALCulate#:TRACe#:MARKer#:X?", {2, 3, 4}, "CALC2:TRAC3:MARK4:"},
    {"", "CALC:MARK4:X 1E9", 0, "CALCulate#[:SELected]:MARKer#:X", {1, 4, 1}, "CALC:MARK4:"},
    {"", "CALC:SEL:MARK:X?", 0, "CALCulate#[:SELected]:MARKer#:X?", {1, 1, 1}, "CALC:SEL:MARK:"},
    // Digits that belong to a node name are literal.
    {"", "MMEM:STOR:SNP:TYPE:S2P 1,2", 0, "MMEMory:STORe:SNP:TYPE:S2P", {1, 1, 1}, "MMEM:STOR:SNP:TYPE:"},
    {"", "SOUR2:POW:LEV:IMM:AMPL -10", 0, "SOURce#:POWer[:LEVel][:IMMediate][:AMPLitude]", {2, 1, 1},
     "SOUR2:POW:LEV:IMM:"},
    {"", "SOUR:POW:AMPL -10", 0, "SOURce#:POWer[:LEVel][:IMMediate][:AMPLitude]", {1, 1, 1}, "SOUR:POW:"},
    // Compound headers: relative to the path; "*" ignores and keeps it; ":" is absolute.
    {"SENS:FREQ:", "STOP 2E9", 0, "SENSe#:FREQuency:STOP", {1, 1, 1}, "SENS:FREQ:"},
    {"SENS:FREQ:", "*CLS", 0, "*CLS", {1, 1, 1}, "SENS:FREQ:"},
    {"TRIG:", "SOUR?", 0, "TRIGger[:SEQuence]:SOURce?", {1, 1, 1}, "TRIG:"},
    {"TRIG:", ":TRIG:SOUR?", 0, "TRIGger[:SEQuence]:SOURce?", {1, 1, 1}, "TRIG:"},
    {"TRIG:", "TRIG:SOUR?", 110, nullptr, {}, "TRIG:"},
    // A relative compound header extends the path: its own nodes follow the path it was taken under.
    {"CALC1:LIM:", "OFFS:STIM 0", 0, "CALCulate#[:SELected]:LIMit:OFFSet:STIMulus", {1, 1, 1}, "CALC1:LIM:OFFS:"},
    {"CALC1:LIM:OFFS:", "AMPL 0", 0, "CALCulate#[:SELected]:LIMit:OFFSet:AMPLitude", {1, 1, 1}, "CALC1:LIM:OFFS:"},
    {"CALC2:", "TRAC3:MARK4:X?", 0, "CALCulate#:TRACe#:MARKer#:X?", {2, 3, 4}, "CALC2:TRAC3:MARK4:"},
    {"CALC1:LIM:", "OFFS:XXX 0", 110, nullptr, {}, "CALC1:LIM:"},
    // A header that matches with wrong parameters reports the parameter error.
    {"", "SENS:FREQ:STAR", 109, nullptr, {}, ""},
    {"", "SENS:FREQ:STAR 1,2", 108, nullptr, {}, ""},
    {"", "*IDN? 5", 108, nullptr, {}, ""},
    {"", "QQQQ", 110, nullptr, {}, ""},
};

TEST(HeaderMatching, Cases) {
  for (const MatchCase& c : kCases) {
    SCOPED_TRACE(std::string(c.path) + c.unit);
    std::string path = c.path;
    const bool absolute = path.empty();
    ParsedUnit unit;
    const int result = ParseProgramUnit(c.unit, absolute, path, unit);
    EXPECT_EQ(result, c.result);
    if (c.result == 0) {
      EXPECT_EQ(CommandPattern(unit.id), c.pattern);
      EXPECT_EQ(unit.suffixes, c.suffixes);
    }
    EXPECT_EQ(path, c.pathAfter);
  }
}

TEST(HeaderMatching, HashUsesOnlyThreeCharactersPerNode) {
  EXPECT_EQ(HashHeader({{}, "FREQ"}, 0), HashHeader({{}, "FREQUENCY"}, 0));
  EXPECT_EQ(HashHeader({"SENS:", "FREQ"}, 0), HashHeader({{}, "SENSE:FREQUENCY"}, 0));
  EXPECT_NE(HashHeader({{}, "FREQ?"}, 0), HashHeader({{}, "FREQ"}, 0));
  EXPECT_LT(HashHeader({{}, "A:B:C:D:E:F:G:H:I:J:K:L:M:N:O:P:Q:R:S:T:U:V:W"}, 0), 4096u);
}

}  // namespace
}  // namespace orbel
