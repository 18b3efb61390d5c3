// The SENSe, SOURce and frequency-offset setting tables of the sweep engine's suites, run once more against the
// built program in simulation: there the main window's channel windows stand behind the
// accessors. The facts the tables take (the model's limits, the channels in use) are read from
// the program itself.
#include <gtest/gtest.h>

#include <string>

#include "program_host.h"
#include "support/scpi/sense_setting_cases.h"

namespace orbel::test {
namespace sense_simulation_e2e_test {

class SimulatedProgram : public ProgramHost {
protected:
  static void SetUpTestSuite() { NextLaunch().simulate = true; }
};

double AskReal(LineClient& c, const std::string& message) { return std::stod(c.Query(message).value_or("nan")); }

TEST_F(SimulatedProgram, SenseSourceAndOffsetSettingTablesRunOnTheMainWindowChannels) {
  auto c = Client();
  // Settings only: the channels wait for a bus trigger, so no sweep runs beside the tables.
  ASSERT_EQ(c->Query("TRIG:SOUR BUS;:SYST:ERR?"), "0,\"No error\"");
  SenseHostFacts facts;
  for (int n = 1; n <= 16; ++n) {
    const std::string reply = c->Query("SENS" + std::to_string(n) + ":SWE:POIN?;:SYST:ERR?").value_or("");
    if (reply.rfind("-201,", 0) == 0) break;
    ASSERT_NE(reply.find(";0,\"No error\""), std::string::npos) << reply;
    facts.channelsInUse = n;
  }
  ASSERT_GE(facts.channelsInUse, 1);
  ASSERT_LT(facts.channelsInUse, 16);
  facts.maxPoints = std::stoi(c->Query("SENS:SWE:POIN 999999;POIN?;POIN 201;POIN?").value_or("0"));
  facts.minFrequency = AskReal(*c, "SENS:FREQ:STAR MIN;STAR?");
  facts.maxFrequency = AskReal(*c, "SENS:FREQ:STOP MAX;STOP?");
  facts.minIFBW = AskReal(*c, "SENS:BAND MIN;BAND?");
  facts.minPower = AskReal(*c, "SOUR:POW MIN;:SOUR:POW?");
  facts.maxPower = AskReal(*c, "SOUR:POW MAX;:SOUR:POW?");
  ASSERT_EQ(c->Query("SYST:ERR?"), "0,\"No error\"");
  ASSERT_GT(facts.maxPoints, 201);
  ASSERT_LT(facts.minFrequency, 1e6) << "the tables set 1 MHz";
  ASSERT_GT(facts.maxFrequency, 3e9) << "the tables set 3 GHz";

  RunCommandCases(*c, SweepPlanSettingCases(facts));
  RunCommandCases(*c, SourcePowerSettingCases(facts));
  RunCommandCases(*c, OffsetNodeSettingCases(facts));
}

}  // namespace sense_simulation_e2e_test
}  // namespace orbel::test
