// The time-domain, gating, state, file and system functions on a recording server: the exact
// texts, the refused arguments, the Touchstone type read back, the preset under the lock and
// the visible flag.
#include "ividriver/zelna.h"

#include "ividriver/exact_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbel::test {
namespace {

using StateFileCalls = ExactTextsTest;

// The trace in the selector is optional: with Channel2Trace3 the command gains a TRACe3 node, with
// Channel2 it has none, and a trace without a channel is refused. The last two rows fix the order
// of the checks: the bad gate type 2 alone gives 0xBFFA0013, but together with trace 17 the
// selector's error 0xBFFA5202 wins.
TEST_F(StateFileCalls, TimeDomainAndGating) {
  Run({
      {"window by start and stop", Do(ZelNA_ConfigureTimeDomainStartStop, "Channel2", 0.0, 1e-8), 0,
       {":CALCulate2:TRANsform:TIME:STARt 0.0000000000000000e+00;STOP 1.0000000000000000e-08\n"}},
      {"window by centre and span on a trace", Do(ZelNA_ConfigureTimeDomainCenterSpan, "Channel2Trace3", 5e-9, 2e-9), 0,
       {":CALCulate2:TRACe3:TRANsform:TIME:CENTer 5.0000000000000001e-09;SPAN 2.0000000000000001e-09\n"}},
      {"low-pass frequencies", Do(ZelNA_TimeDomainSetFrequencyLowPass, "Channel1Trace2"), 0,
       {":CALCulate1:TRACe2:TRANsform:TIME:LPFRequency\n"}},
      {"no channel", Do(ZelNA_TimeDomainSetFrequencyLowPass, "Trace2"), 0xBFFA5109, {}},
      {"gate by start and stop", Do(ZelNA_ConfigureGatingStartStop, "Channel1", 1e-9, 2e-9, 0), 0,
       {":CALCulate1:FILTer:TIME:STARt 1.0000000000000001e-09;STOP 2.0000000000000001e-09;TYPE BPAS\n"}},
      {"notch gate by centre and span", Do(ZelNA_ConfigureGatingCenterSpan, "Channel1", 1e-9, 2e-9, 1), 0,
       {":CALCulate1:FILTer:TIME:CENTer 1.0000000000000001e-09;SPAN 2.0000000000000001e-09;TYPE NOTC\n"}},
      {"gate type 2", Do(ZelNA_ConfigureGatingCenterSpan, "Channel1", 1e-9, 2e-9, 2), 0xBFFA0013, {}},
      {"gate type 2 on trace 17", Do(ZelNA_ConfigureGatingCenterSpan, "Channel1Trace17", 1e-9, 2e-9, 2), 0xBFFA5202, {}},
  });
}

TEST_F(StateFileCalls, StatesRegistersFilesAndSystem) {
  // Longer than a usual name buffer, to show that names are not cut. The row takes a pointer into
  // it, so it has to live until Run returns.
  const std::string long300(300, 'n');
  // File names go into a quoted string: quotes are doubled, backslashes stay, and a line end is
  // refused because it would end the message and let the rest, here *RST, run as a command.
  // Registers 0 to 3 become the letters A to D, so 2 is sent as C. The selector counts only for
  // Touchstone target 0, which needs a trace; target 1 accepts even Trace17.
  Run({
      {"state saved, backslashes unchanged", Do(ZelNA_SaveStateToFile, "C:\\states\\a.sta"), 0,
       {"MMEMory:STORe \"C:\\states\\a.sta\"\n"}},
      {"an empty name", Do(ZelNA_RecallFromFile, ""), 0, {"MMEMory:LOAD \"\"\n"}},
      {"a name with quotes", Do(ZelNA_SaveStateToFile, "a\"b\".sta"), 0, {"MMEMory:STORe \"a\"\"b\"\".sta\"\n"}},
      {"a name with a line end", Do(ZelNA_SaveImage, "a\n*RST"), 0xBFFA0010, {}},
      {"a name of 300 characters", Do(ZelNA_SaveTraceData, "", long300.c_str()), 0,
       {"MMEMory:STORe:FDATa \"" + long300 + "\"\n"}},
      {"a null name", Do(ZelNA_SaveTouchstoneFile, "", static_cast<const char*>(nullptr)), 0xBFFA0058, {}, {}, {},
       "Null address for fileName"},
      {"register C", Do(ZelNA_SaveChannelToRegister, "", 2), 0, {"MMEMory:STORe:CHANnel C\n"}},
      {"register A recalled", Do(ZelNA_RecallChannelFromRegister, "", 0), 0, {"MMEMory:LOAD:CHANnel A\n"}},
      {"register 4", Do(ZelNA_SaveChannelToRegister, "", 4), 0xBFFA0013, {}},
      {"register -1", Do(ZelNA_RecallChannelFromRegister, "", -1), 0xBFFA0013, {}},
      {"registers cleared", Do(ZelNA_ClearRegisterStates, ""), 0, {"MMEMory:STORe:CHANnel:CLEar\n"}},
      {"image", Do(ZelNA_SaveImage, "shot.png"), 0, {"MMEMory:STORe:IMAGe \"shot.png\"\n"}},
      {"Touchstone file", Do(ZelNA_SaveTouchstoneFile, "", "a.s2p"), 0, {"MMEMory:STORe:SNP \"a.s2p\"\n"}},
      {"Touchstone into trace 3's memory", Do(ZelNA_LoadTouchstoneFile, "Channel5Trace3", 0, "a.s2p"), 0,
       {"MMEMory:LOAD:SNP:TRACe3:MEMory \"a.s2p\"\n"}},
      {"target 0 without a trace", Do(ZelNA_LoadTouchstoneFile, "Channel1", 0, "a.s2p"), 0xBFFA5109, {}},
      {"target 0 on trace 17", Do(ZelNA_LoadTouchstoneFile, "Trace17", 0, "a.s2p"), 0xBFFA5202, {}},
      {"target 1 ignores the selector", Do(ZelNA_LoadTouchstoneFile, "Trace17", 1, "a.s2p"), 0,
       {"MMEMory:LOAD:SNP \"a.s2p\"\n"}},
      {"target 2", Do(ZelNA_LoadTouchstoneFile, "", 2, "a.s2p"), 0xBFFA0013, {}},
      {"print", Do(ZelNA_PrintOut), 0, {"HCOPy\n"}},
      {"print aborted", Do(ZelNA_AbortPrint), 0, {"HCOPy:ABORt\n"}},
      {"beep complete", Do(ZelNA_TestBeepComplete), 0, {"SYSTem:BEEPer:COMPlete:IMMediate\n"}},
      {"beep warning", Do(ZelNA_TestBeepWarning), 0, {"SYSTem:BEEPer:WARNing:IMMediate\n"}},
      {"preset", Do(ZelNA_SystemPreset), 0, {"SYSTem:PRESet\n"}},
  });
}

// Type and ports written, each direction's texts; a reply of no type writes nothing.
TEST_F(StateFileCalls, TouchstoneType) {
  // Makes a reader for a given room for ports. It packs the three outputs into the single number a
  // row can compare: type 1 with ports 2 and 1 gives 100 + 20 + 1 = 121.
  const auto get = [](ViInt32 size) {
    return [=](ViSession s, double& got) {
      // The -7 marks what was not written. A 1-port read of port 3 leaves the second element
      // alone, giving 0 + 30 - 7 = 23.
      ViInt32 type = -7, ports[2] = {-7, -7};
      const ViStatus st = ZelNA_GetTouchstoneFileType(s, "", &type, size, ports);
      got = type * 100 + ports[0] * 10 + ports[1];
      return st;
    };
  };
  const ViInt32 twoPorts[] = {1, 2};
  // The packed number when neither the type nor a port was written, -777.
  const double untouched = -7 * 100 - 70 - 7;
  // Reading takes two queries, since the ports are asked for under the type the first one reports.
  // The type is stored before the later checks, so it is set even when the call fails: S2P with
  // room for one port leaves 100 - 70 - 7, and S4P leaves type 3 and is then refused. S9P is not
  // recognised, so nothing is written and no second query is sent.
  Run({
      {"2-port type", Do(ZelNA_SetTouchstoneFileType, "", 1, twoPorts), 0, {"MMEMory:STORe:SNP:TYPE:S2P 1,2\n"}},
      {"1-port type", Do(ZelNA_SetTouchstoneFileType, "", 0, twoPorts), 0, {"MMEMory:STORe:SNP:TYPE:S1P 1\n"}},
      {"type 2", Do(ZelNA_SetTouchstoneFileType, "", 2, twoPorts), 0xBFFA0013, {}},
      {"no ports", Do(ZelNA_SetTouchstoneFileType, "", 1, static_cast<const ViInt32*>(nullptr)), 0xBFFA000F, {}, {}, {},
       "Null address for ports"},
      {"S2P read", get(2), 0, {"MMEM:STOR:SNP:TYPE?\n", "MMEMory:STORe:SNP:TYPE:S2P?\n"},
       {{"MMEM:STOR:SNP:TYPE?\n", "S2P"}, {"MMEMory:STORe:SNP:TYPE:S2P?\n", "2,1"}}, 100 + 20 + 1},
      {"S1P read", get(1), 0, {"MMEM:STOR:SNP:TYPE?\n", "MMEMory:STORe:SNP:TYPE:S1P?\n"},
       {{"MMEM:STOR:SNP:TYPE?\n", "S1P"}, {"MMEMory:STORe:SNP:TYPE:S1P?\n", "3"}}, 30 - 7},
      {"S2P into room for one", get(1), 0xBFFA000F, {"MMEM:STOR:SNP:TYPE?\n"}, {{"MMEM:STOR:SNP:TYPE?\n", "S2P"}},
       100 - 70 - 7, "Invalid bufferSize for ports"},
      {"S4P", get(2), 0xBFFA0013, {"MMEM:STOR:SNP:TYPE?\n"}, {{"MMEM:STOR:SNP:TYPE?\n", "S4P"}}, 300 - 70 - 7},
      {"S9P is no type", get(2), 0xBFFA0059, {"MMEM:STOR:SNP:TYPE?\n"}, {{"MMEM:STOR:SNP:TYPE?\n", "S9P"}}, untouched},
      {"a null type",
       [](ViSession s, double&) {
         // The ports array is real, so the null type is the sole reason for the refusal, which
         // comes before any query.
         ViInt32 ports[2];
         return ZelNA_GetTouchstoneFileType(s, "", nullptr, 2, ports);
       },
       0xBFFA0058, {}, {}, {}, "Null address for type"},
  });
}

// The preset takes no status check; show and hide keep the visible flag the reset compares.
TEST_F(StateFileCalls, PresetShowAndHide) {
  // The fixture's session is disposed of before its handle is replaced by one with other options.
  platform::ivi::DisposeSession(vi);
  // Visible=true is the state the reset later returns to, and the status check makes the error
  // query appear in the recorded texts.
  vi = makeSession("QueryInstrStatus=true, Visible=true");
  EXPECT_EQ(ZelNA_SystemPreset(vi), 0);
  EXPECT_EQ(ZelNA_SystemShow(vi), 0);
  EXPECT_TRUE(record()->options.visible);
  EXPECT_EQ(ZelNA_SystemHide(vi), 0);
  EXPECT_FALSE(record()->options.visible);
  // The window was hidden just before, which differs from the Visible=true the session was opened
  // with, so the reset has to send a SHOW after its preset.
  EXPECT_EQ(ZelNA_ResetWithDefaults(vi), 0);
  EXPECT_TRUE(record()->options.visible);
  // Neither SYSTem:PRESet is followed by an error query, while each SHOW and HIDE is. The last
  // three texts come from the single reset call.
  EXPECT_EQ(server.Texts(), (std::vector<std::string>{"SYSTem:PRESet\n", "SYSTem:SHOW\n", ":SYST:ERR?\n", "SYSTem:HIDE\n",
                                                      ":SYST:ERR?\n", "SYSTem:PRESet\n", "SYSTem:SHOW\n", ":SYST:ERR?\n"}));
  // An analyzer error still leaves the window hidden; the error is the result.
  server.SetScript([](const std::string& t) -> std::optional<HislipReply> {
    // From here each status check finds an error, although the command before it was sent.
    if (t == ":SYST:ERR?\n") return HislipReply::Text("-200,\"Execution error\"\n");
    return std::nullopt;
  });
  EXPECT_EQ(StatusCode(ZelNA_SystemHide(vi)), 0xBFFA5200u);
  // The reset had set the flag to true, so false here shows that the failed call still updated it.
  EXPECT_FALSE(record()->options.visible);
}

}  // namespace
}  // namespace orbel::test
