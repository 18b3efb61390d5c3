// The C client (support/driver_clients/zelna_c_client.c) against the built program, which the
// library starts itself (in simulation, or on the emulated module) and ends when the client's
// session closes.
#include "built_program_fixture.h"

#include "support/emulated_module_env.h"

#include <cstdio>
#include <sstream>

namespace orbel::test {
namespace {

using CClientRun = BuiltProgramTest;

// What the client got back in either mode.
void ExpectDriven(std::map<std::string, std::vector<std::string>>& values) {
  EXPECT_TRUE(values["failed"].empty()) << values["failed"].front();
  ASSERT_EQ(values["identification"].size(), 1u);
  EXPECT_EQ(values["identification"][0].rfind("ZEL,", 0), 0u) << values["identification"][0];
  EXPECT_EQ(values["points"], std::vector<std::string>{"21"});
  EXPECT_EQ(values["sweep type"], std::vector<std::string>{"LIN"});
  EXPECT_EQ(values["start"], std::vector<std::string>{"1234567891.0"});
  EXPECT_EQ(values["segment flags"], std::vector<std::string>{"1,0,0,0"});
  EXPECT_EQ(values["segment"], (std::vector<std::string>{"1000000000,2000000000,11,1000", "3000000000,4000000000,21,3000"}));
  EXPECT_EQ(values["parameter"], std::vector<std::string>{"0,2,1"});
  EXPECT_EQ(values["channels"], std::vector<std::string>{"16"});
  EXPECT_EQ(values["sweep error"], std::vector<std::string>{"0x00000000 No error"});
  EXPECT_EQ(values["frequencies"], std::vector<std::string>{"11 1234567891 2000000000"});
  EXPECT_EQ(values["formatted"], std::vector<std::string>{"11 finite equal"});
  EXPECT_EQ(values["complex"], std::vector<std::string>{"11 finite equal"});
  EXPECT_EQ(values["error"], (std::vector<std::string>{"0xBFFA5110 Command header error", "0x00000000 No error"}));
  EXPECT_EQ(values["attribute"], std::vector<std::string>{"defined 4 ZELNA_ATTR_SYSTEM_TIME_OUT_MILLISECONDS"});
}

TEST_F(CClientRun, SimulatedProgramStartedDrivenAndEnded) {
  auto values = RunClient({ORBEL_ZELNA_C_CLIENT, resource, "Simulate=true"});
  ExpectDriven(values);
  ExpectProgramEnded();
}

// The fetched pairs of "<re>,<im>;..." each within 1e-5 of the expected pair.
void ExpectPairsNear(const std::vector<std::string>& lines, double re, double im) {
  ASSERT_EQ(lines.size(), 1u);
  std::stringstream in(lines[0]);
  std::string pair;
  int count = 0;
  while (std::getline(in, pair, ';')) {
    double a = 0, b = 0;
    ASSERT_EQ(std::sscanf(pair.c_str(), "%lf,%lf", &a, &b), 2) << pair;
    EXPECT_NEAR(a, re, 1e-5) << pair;
    EXPECT_NEAR(b, im, 1e-5) << pair;
    ++count;
  }
  EXPECT_EQ(count, 11);
}

// On an exact module with a thru between the ports, S21 is 1: 0 dB formatted.
TEST_F(CClientRun, ProgramOnTheEmulatedModuleStartedDrivenAndEnded) {
  UseResource("PXI1Slot4");
  UseExactEmulatedModule(home.path(), resource, "connect thru");
  auto values = RunClient({ORBEL_ZELNA_C_CLIENT, resource, "Simulate=false"});
  ExpectDriven(values);
  ExpectPairsNear(values["complex values"], 1, 0);
  ExpectPairsNear(values["formatted values"], 0, 0);
  ExpectProgramEnded();
}

}  // namespace
}  // namespace orbel::test
