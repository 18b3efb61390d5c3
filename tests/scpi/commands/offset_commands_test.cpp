// The frequency-offset commands on the sweep engine of the emulated module, over the raw
// socket: the three frequency nodes, the derived lists, and the adjustment's settings.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "scpi/command_cases.h"
#include "support/scpi/sense_setting_cases.h"
#include "scpi/sweep_host.h"

namespace orbel::test {
namespace offset_commands_test {

using Case = CommandCase;

const std::string kNone;
const std::string& kChannel = kChannelRangeError;
const std::string& kParameter = kParameterError;
const std::string& kPort = kPortIndexError;
const std::string& kIllegal = kIllegalValueError;

class OffsetHost : public SweepHost {
protected:
  OffsetHost() { c = Client(); }
  void RunCases(const std::vector<Case>& cases) { RunCommandCases(*c, cases); }
  std::unique_ptr<LineClient> c;
};

TEST_F(OffsetHost, NodesAddressTheirIndexAndClampAsTheirSetters) {
  RunCases(OffsetNodeSettingCases(SenseHostFacts{.channelsInUse = 2}));
}

TEST_F(OffsetHost, StartAndStopKeepTheOtherEnd) {
  RunCases({
      {"SENS:FREQ:STAR 1E9;STOP 2E9", "", kNone},
      {"SENS:OFFS:PORT2:MULT 1;DIV 1;OFFS 0", "", kNone},
      {"SENS:OFFS:PORT2:STAR 1.5E9;MULT?", ScpiReal(0.5), kNone},
      {"SENS:OFFS:PORT2:OFFS?", ScpiReal(1e9), kNone},
      {"SENS:OFFS:PORT2:STOP?", ScpiReal(2e9), kNone},
      {"SENS:OFFS:PORT2:STAR?", ScpiReal(1.5e9), kNone},
      {"SENS:OFFS:PORT2:STOP 3E9;STAR?", ScpiReal(1.5e9), kNone},
      {"SENS:OFFS:PORT2:MULT?", ScpiReal(1.5), kNone},
      // Start equal to stop: only the offset moves.
      {"SENS:FREQ:SPAN 0;:SENS:OFFS:REC:STAR 2.5E9;:SENS:OFFS:REC:MULT?", ScpiReal(1.5), kNone},
      {"SENS:OFFS:REC:STOP?", ScpiReal(2.5e9), kNone},
      // The adjustment value adds to the adjusted port's ends.
      {"SENS:FREQ:STAR 1E9;STOP 2E9;:SENS:OFFS:PORT1:MULT 1;DIV 1;OFFS 0", "", kNone},
      {"SENS:OFFS:PORT2:MULT 1;DIV 1;OFFS 0", "", kNone},
      {"SENS:OFFS:ADJ ON;:SENS:OFFS:ADJ:VAL 250;PORT 1;:SENS:OFFS:PORT1:STAR?", ScpiReal(1e9 + 250), kNone},
      {"SENS:OFFS:PORT2:STAR?", ScpiReal(1e9), kNone},
      {"SENS:OFFS:ADJ OFF;:SENS:OFFS:PORT1:STAR?", ScpiReal(1e9), kNone},
  });
}

TEST_F(OffsetHost, ListsFollowTheTypeAndTheSettings) {
  RunCases({
      {"SENS:SWE:POIN 3;:SENS:FREQ:STAR 1E9;STOP 2E9", "", kNone},
      {"SENS:OFFS:PORT2:MULT 1;DIV 2;OFFS 300E6", "", kNone},
      // Offset mode off: both lists are the stimulus.
      {"SENS:OFFS:PORT2:DATA?", ScpiReals({1e9, 1.5e9, 2e9}), kNone},
      {"SENS:OFFS ON;:SENS:OFFS:PORT2:DATA?", ScpiReals({8e8, 1.05e9, 1.3e9}), kNone},
      {"SENS:OFFS:REC:DATA?", ScpiReals({8e8, 1.05e9, 1.3e9}), kNone},
      {"SENS:OFFS:PORT1:DATA?", ScpiReals({1e9, 1.5e9, 2e9}), kNone},
      {"SENS:OFFS:SOUR:DATA?", ScpiReals({1e9, 1.5e9, 2e9}), kNone},
      {"SENS:OFFS:PORT3:DATA?", "", kPort},
      // Under SRCR a port's list is the source list whatever the suffix; the receiver node reads
      // the receiver list.
      {"SENS:OFFS:TYPE SRCR;:SENS:OFFS:PORT2:DATA?", ScpiReals({1e9, 1.5e9, 2e9}), kNone},
      {"SENS:OFFS:PORT3:DATA?", ScpiReals({1e9, 1.5e9, 2e9}), kNone},
      {"SENS:OFFS:REC:DATA?", ScpiReals({8e8, 1.05e9, 1.3e9}), kNone},
      // The adjustment under SRCR applies to the receiver.
      {"SENS:OFFS:ADJ ON;ADJ:VAL 333;:SENS:OFFS:REC:DATA?", ScpiReals({8e8 + 333, 1.05e9 + 333, 1.3e9 + 333}), kNone},
      {"SENS:OFFS:TYPE PORT;ADJ OFF;:SENS:OFFS OFF", "", kNone},
  });
}

TEST_F(OffsetHost, AdjustmentSettings) {
  RunCases({
      {"SENS:OFFS:ADJ ON;ADJ?", "1", kNone},
      {"SENS:OFFS:ADJ:STAT OFF;STAT?", "0", kNone},
      {"SENS:OFFS:ADJ:VAL 600000;VAL?", ScpiReal(500000), kNone},
      {"SENS:OFFS:ADJ:VAL -600000;VAL?", ScpiReal(-500000), kNone},
      {"SENS:OFFS:ADJ:VAL 10.4;VAL?", ScpiReal(10), kNone},
      {"SENS:OFFS:ADJ:PORT?", "2", kNone},
      {"SENS:OFFS:ADJ:PORT 1,2", "", kParameter},
      {"SENS:OFFS:ADJ:PORT 3", "", kParameter},
      {"SENS:OFFS:ADJ:PORT 0", "", kParameter},
      {"SENS:OFFS:ADJ:PORT", "", "-109,\"Missing parameter\""},
      {"SENS:OFFS:ADJ:PATH 1", "", "-109,\"Missing parameter\""},
      {"SENS:OFFS:ADJ:PORT?", "2", kNone},
      {"SENS:OFFS:ADJ:PORT 1;PORT?", "1", kNone},
      {"SENS:OFFS:ADJ:PORT 2.7;PORT?", "2", kNone},
      {"SENS3:OFFS:ADJ:PORT 1", "", kChannel},
      {"SENS:OFFS:ADJ:PATH 1,1", "", kPort},
      {"SENS:OFFS:ADJ:PATH 1,3", "", kPort},
      {"SENS:OFFS:ADJ:PATH 0,2", "", kPort},
      {"SENS3:OFFS:ADJ:PATH 1,3", "", kPort},  // the ports are checked before the channel
      {"SENS:OFFS:ADJ:PATH 2,1;PATH?", "2,1", kNone},
      {"SENS:OFFS:ADJ:PATH 1,2;PATH?", "1,2", kNone},
      {"SENS3:OFFS:ADJ:PATH 1,2", "", kChannel},
      {"SENS:OFFS:ADJ:CONT:PER 3;PER?", "5", kNone},
      {"SENS:OFFS:ADJ:CONT:PER -1;PER?", "0", kNone},
      {"SENS:OFFS:ADJ:CONT:PER 20000;PER?", "10000", kNone},
      // The continuous state is the period: on keeps a period, or takes the smallest.
      {"SENS:OFFS:ADJ:CONT?", "1", kNone},
      {"SENS:OFFS:ADJ:CONT ON;CONT:PER?", "10000", kNone},
      {"SENS:OFFS:ADJ:CONT OFF;CONT:PER?", "0", kNone},
      {"SENS:OFFS:ADJ:CONT:STAT?", "0", kNone},
      {"SENS:OFFS:ADJ:CONT:STAT ON;:SENS:OFFS:ADJ:CONT:PER?", "5", kNone},
      {"SENS:OFFS:ADJ:CONT?", "1", kNone},
      {"SENS:OFFS:ADJ:CONT OFF", "", kNone},
      // Without a started engine the adjustment does nothing, whatever the channel.
      {"SENS:OFFS:ADJ:EXEC", "", kNone},
      {"SENS17:OFFS:ADJ:EXEC", "", kNone},
  });
  Connect();
  RunCases({{"SENS17:OFFS:ADJ:EXEC", "", kChannel}, {"SENS:OFFS:ADJ:EXEC", "", kNone}});
}

}  // namespace offset_commands_test
}  // namespace orbel::test
