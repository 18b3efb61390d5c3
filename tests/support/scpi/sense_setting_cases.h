#pragma once
// The SENSe sweep-plan, SOURce power and frequency-offset settings as tables of cases, run against the sweep
// engine in process and, the same rows, against the program in simulation (where the main
// window's channel windows are behind the accessors). What differs between the two hosts is
// given: the model's limits and how many channels are in use.
#include <string>
#include <vector>

#include "support/scpi/command_cases.h"

namespace orbel::test {

struct SenseHostFacts {
  int maxPoints = 0;
  double minFrequency = 0, maxFrequency = 0, minIFBW = 0, minPower = 0, maxPower = 0;
  int channelsInUse = 0;
};

inline std::vector<CommandCase> SweepPlanSettingCases(const SenseHostFacts& m) {
  const std::string last = std::to_string(m.channelsInUse), next = std::to_string(m.channelsInUse + 1);
  return {
      {"SENS:SWE:TYPE SEGM;TYPE?", "SEGM", ""},
      {"SENSE1:SWEEP:TYPE LOG;:SENS1:SWE:TYPE?", "LOG", ""},
      {"SENS:SWE:TYPE POW;TYPE?", "POW", ""},
      {"SENS:SWE:TYPE LIN;TYPE?", "LIN", ""},
      // A word the parameter's items lack goes to the sweep type's own list: a prefix of it
      // selects, anything else is refused with its error.
      {"SENS:SWE:TYPE LINEAR;TYPE?", "LIN", ""},
      {"SENS:SWE:TYPE segments;TYPE?", "SEGM", ""},
      {"SENS:SWE:TYPE CIRC", "", "-206,\"Invalid sweep type specifier\""},
      {"SENS:SWE:TYPE LIN;TYPE?", "LIN", ""},
      {"SENS:SWE:POIN 1;POIN?", "2", ""},
      {"SENS:SWE:POIN 999999;POIN?", std::to_string(m.maxPoints), ""},
      {"SENS:SWE:POIN 201;POIN?", "201", ""},
      {"SENS:SWE:POIN MAX", "", kDataTypeError},
      {"SENS:SWE:POIN?", "201", ""},
      {"SENS:FREQ:STAR 1E9;STOP 2E9;STAR?", ScpiReal(1e9), ""},
      {"SENS:FREQ:STOP?", ScpiReal(2e9), ""},
      {"SENS:FREQ:CENT?", ScpiReal(1.5e9), ""},
      {"SENS:FREQ:SPAN?", ScpiReal(1e9), ""},
      {"SENS:FREQ:STAR 3E9;STOP?", ScpiReal(3e9), ""},  // the stop follows the start up
      {"SENS:FREQ:STAR 1000000.4;STAR?", ScpiReal(1e6), ""},
      {"SENS:FREQ:STAR MIN;STAR?", ScpiReal(m.minFrequency), ""},
      {"SENS:FREQ:STOP MAX;STOP?", ScpiReal(m.maxFrequency), ""},
      {"SENS:FREQ:CENT 2GHZ;SPAN 1E9;:SENS:FREQ:STAR?", ScpiReal(1.5e9), ""},
      {"SENS:FREQ:CW 2.5GHZ;CW?", ScpiReal(2.5e9), ""},
      {"SENS:FREQ 1E9;:SENS:FREQ:FIX?", ScpiReal(1e9), ""},
      {"SENS:FREQ:FIXED 2E9;:SENS:FREQ?", ScpiReal(2e9), ""},
      {"SENS:BAND 900;BAND?", ScpiReal(1000), ""},
      {"SENS:BWID:RES 260;:SENS:BAND:RES?", ScpiReal(300), ""},
      {"SENS:BAND MIN;:SENS:BWID?", ScpiReal(m.minIFBW), ""},
      {"SENS:BAND 1E4;BAND?", ScpiReal(1e4), ""},
      {"SENS:SWE:POIN:TIME 1E-3;TIME?", ScpiReal(1e-3), ""},
      {"SENS:SWE:POIN:TIME 0;TIME?", ScpiReal(0), ""},
      {"SENS:SWE:CW:TIME?", ScpiReal(0), ""},  // the span is not zero
      {"SENS:SWE:REV ON;REV?", "1", ""},
      {"SENS:SWE:REV:STAT OFF;STAT?", "0", ""},
      {"SENS:AVER ON;AVER?", "1", ""},
      {"SENS:AVER:STAT OFF;STAT?", "0", ""},
      {"SENS:AVER:COUN 0;COUN?", "1", ""},
      {"SENS:AVER:COUN 5000;COUN?", "999", ""},
      {"SENS:AVER:COUN 16;COUN?", "16", ""},
      {"SENS:AVER:CLE", "", ""},
      // The last channel in use answers, the next one and 17 and 99 do not; the reference
      // oscillator is the engine's.
      {"SENS" + last + ":FREQ:STAR 2E9;STAR?", ScpiReal(2e9), ""},
      {"SENS" + next + ":FREQ:STAR 1E9", "", kChannelRangeError},
      {"SENS17:SWE:POIN?", "", kChannelRangeError},
      {"SENS99:AVER:COUN 3", "", kChannelRangeError},
      {"SENS3:ROSC:SOUR EXT;SOUR?", "EXT", ""},
      {"SENS:ROSC:SOUR INT;SOUR?", "INT", ""},
      {"SENS:ROSC:EXT:ROUT \"SIDE\"", "", kIllegalValueError},
      {"SENS:VOLT1:DC:RANG:UPP 5;UPP?", ScpiReal(10), ""},
      {"SENS:VOLT2:DC:RANG:UPP 1;UPP?", ScpiReal(1), ""},
      {"SENS:VOLT:DC:RANG:UPP 0.5;UPP?", ScpiReal(1), ""},
      {"SENS:VOLT3:DC:RANG:UPP?", "", "-220,\"Invalid channel index\""},
      {"SENS:VOLT3:DC:RANG:UPP 5", "", "-220,\"Invalid channel index\""},
  };
}

inline std::vector<CommandCase> SourcePowerSettingCases(const SenseHostFacts& m) {
  const std::string next = std::to_string(m.channelsInUse + 1);
  return {
      {"SOUR:POW:PORT:COUP ON;:SOUR:POW:PORT2 -5;:SOUR:POW:PORT1?", ScpiReal(-5), ""},
      {"SOUR:POW -7;:SOUR:POW:PORT2:LEV:IMM:AMPL?", ScpiReal(-7), ""},
      {"SOUR:POW:PORT3:COUP OFF;:SOUR:POW:PORT2 -3;:SOUR:POW:PORT1?", ScpiReal(-7), ""},
      {"SOUR:POW:PORT2?", ScpiReal(-3), ""},
      {"SOUR:POW:PORT:COUP?", "0", ""},
      {"SOUR:POW:PORT2:COUP ON;:SOUR:POW:PORT2?", ScpiReal(-7), ""},  // port 1's power copied
      {"SOUR:POW 100;:SOUR:POW?", ScpiReal(m.maxPower), ""},
      {"SOUR:POW 1MW;:SOUR:POW?", ScpiReal(0), ""},
      {"SOUR:POW -30DBW;:SOUR:POW?", ScpiReal(0), ""},
      {"SOUR:POW MIN;:SOUR:POW?", ScpiReal(m.minPower), ""},
      {"SOUR:POW:PORT3 0", "", kPortIndexError},
      {"SOUR:POW:PORT3?", "", kPortIndexError},
      {"SOUR" + next + ":POW 0", "", kChannelRangeError},
      {"SOUR:POW:STAR -10;STOP 0;STAR?", ScpiReal(-10), ""},
      {"SOUR:POW:CENT?", ScpiReal(-5), ""},
      {"SOUR:POW:SPAN?", ScpiReal(10), ""},
      {"SOUR:POW:STAR 5;:SOUR:POW:STOP?", ScpiReal(5), ""},
      {"SOUR:POW:CENT -5;SPAN 4;:SOUR:POW:STAR?", ScpiReal(-7), ""},
      {"SOUR:POW:SLOP 0.44;SLOP?", ScpiReal(0.4), ""},
      {"SOUR:POW:LEV:SLOP:DATA 5;DATA?", ScpiReal(2), ""},
      {"SOUR:POW:SLOP -5;SLOP?", ScpiReal(-2), ""},
      {"SOUR:POW:SLOP:STAT ON;STAT?", "1", ""},
      {"SOUR:POW:SLOP:STAT OFF;STAT?", "0", ""},
      {"SOUR:AUX ON;:SOUR:AUX?", "0", ""},
      {"SOUR5:AUX:PORT 2;PORT?", "1", ""},
      {"SOUR:AUX:FREQ:DIV 7;DIV?", "1", ""},
      {"SOUR:AUX:FREQ:MULT 3;MULT?", ScpiReal(0), ""},
      {"SOUR:AUX:FREQ:OFFS 1E6;OFFS?", ScpiReal(0), ""},
      {"SOUR:AUX:FREQ:STAR 1E9;STAR?", ScpiReal(0), ""},
      {"SOUR99:AUX:FREQ:STOP 2E9;STOP?", ScpiReal(0), ""},
      {"SOUR:AUX:POW 3;POW?", ScpiReal(0), ""},
  };
}

// The frequency-offset nodes: each index addressed, each value clamped as its setter clamps.
inline std::vector<CommandCase> OffsetNodeSettingCases(const SenseHostFacts& m) {
  const std::string next = std::to_string(m.channelsInUse + 1);
  return {
      {"SENS1:OFFS:PORT3:MULT 2", "", kPortIndexError},
      {"SENS1:OFFS:PORT3:MULT?", "", kPortIndexError},
      {"SENS1:OFFS:SOUR:MULT 2;:SENS1:OFFS:PORT1:MULT?", ScpiReal(2), ""},
      {"SENS:OFFS:PORT:MULT 3;:SENS:OFFS:SOUR:FREQ:MULT?", ScpiReal(3), ""},
      {"SENS:OFFS:REC:MULT 4;:SENS:OFFS:PORT2:FREQ:MULT?", ScpiReal(4), ""},
      {"SENS:OFFS:PORT1:MULT 1E6;MULT?", ScpiReal(1000), ""},
      {"SENS:OFFS:PORT1:MULT 0;MULT?", ScpiReal(0), ""},
      {"SENS:OFFS:PORT1:DIV 2.9;DIV?", "2", ""},
      {"SENS:OFFS:PORT1:DIV 0;DIV?", "1", ""},
      {"SENS:OFFS:PORT1:DIV 5000;DIV?", "1000", ""},
      {"SENS:OFFS:PORT1:DIV -5;DIV?", "1", ""},
      {"SENS:OFFS:SOUR:DIV 1E40;DIV?", "1000", ""},
      {"SENS:OFFS:REC:DIV 3;:SENS:OFFS:PORT2:DIV?", "3", ""},
      {"SENS:OFFS:PORT2:OFFS 1000.4;OFFS?", ScpiReal(1000), ""},
      {"SENS:OFFS:TYPE SRCR;TYPE?", "SRCR", ""},
      {"SENS:OFFS:TYPE PORT;TYPE?", "PORT", ""},
      {"SENS:OFFS:TYPE srcr;TYPE?", "SRCR", ""},
      // A word the parameter's items lack goes to the offset type's own list: its prefix rule.
      {"SENS:OFFS:TYPE SRCRX;TYPE?", "SRCR", ""},
      {"SENS:OFFS:TYPE PORTS;TYPE?", "PORT", ""},
      {"SENS:OFFS:TYPE SRC", "", kIllegalValueError},
      {"SENS:OFFS:TYPE?", "PORT", ""},
      {"SENS:OFFS:TYPE PORT;TYPE?", "PORT", ""},
      {"SENS:OFFS:ADJ:CONT:PER MAX", "", kDataTypeError},
      {"SENS:OFFS ON;:SENS:OFFS?", "1", ""},
      {"SENS:OFFS:STAT OFF;STAT?", "0", ""},
      {"SENS" + next + ":OFFS ON", "", kChannelRangeError},
      {"SENS" + next + ":OFFS:PORT1:MULT?", "", kChannelRangeError},
      {"SENS99:OFFS:TYPE?", "", kChannelRangeError},
  };
}

}  // namespace orbel::test
