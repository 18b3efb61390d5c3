// The C client (support/driver_clients/zelna_c_client.c) against the built program, which the
// library starts itself and ends when the client's session closes.
#include "built_program_fixture.h"

namespace orbel::test {
namespace {

using CClientRun = BuiltProgramTest;

TEST_F(CClientRun, SimulatedProgramStartedDrivenAndEnded) {
  auto values = RunClient({ORBEL_ZELNA_C_CLIENT, resource, "Simulate=true"});
  EXPECT_TRUE(values["failed"].empty());
  ASSERT_EQ(values["identification"].size(), 1u);
  EXPECT_EQ(values["identification"][0].rfind("ZEL,", 0), 0u) << values["identification"][0];
  EXPECT_EQ(values["points"], std::vector<std::string>{"21"});
  EXPECT_EQ(values["sweep type"], std::vector<std::string>{"LIN"});
  EXPECT_EQ(values["start"], std::vector<std::string>{"1234567891.0"});
  EXPECT_EQ(values["segment flags"], std::vector<std::string>{"1,0,0,0"});
  EXPECT_EQ(values["segment"], (std::vector<std::string>{"1000000000,2000000000,11,1000", "3000000000,4000000000,21,3000"}));
  EXPECT_EQ(values["sweep error"], std::vector<std::string>{"0x00000000 No error"});
  EXPECT_EQ(values["error"], (std::vector<std::string>{"0xBFFA5110 Command header error", "0x00000000 No error"}));
  ExpectProgramEnded();
}

}  // namespace
}  // namespace orbel::test
