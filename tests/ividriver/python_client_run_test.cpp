// The Python client (support/driver_clients/zelna_client.py) through ctypes against the built
// program, which the library starts itself; the script ends without closing its session, and
// the library's unload ends the program.
#include "built_program_fixture.h"

namespace orbel::test {
namespace {

using PythonClientRun = PythonClientTest;

TEST_F(PythonClientRun, FetchesReadsErrorsAndEndsWithoutClosing) {
  auto values = RunClient({"/usr/bin/python3", ORBEL_SOURCE_DIR "/tests/support/driver_clients/zelna_client.py",
                           ORBEL_BINARY_DIR "/lib/libzelna.so", resource, "Simulate=true"});
  EXPECT_TRUE(values["failed"].empty()) << values["failed"].front();
  EXPECT_EQ(values["frequencies"], std::vector<std::string>{"1000000000,1250000000,1500000000,1750000000,2000000000"});
  EXPECT_EQ(values["fetched frequencies"], values["frequencies"]);
  EXPECT_EQ(values["formatted"], std::vector<std::string>{"5,5 finite"});
  EXPECT_EQ(values["error"], std::vector<std::string>{"0xBFFA0058 Null address for value"});
  EXPECT_EQ(values["message"], std::vector<std::string>{"Null pointer passed."});
  ExpectProgramEnded();
}

}  // namespace
}  // namespace orbel::test
