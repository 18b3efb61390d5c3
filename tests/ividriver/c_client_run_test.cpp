// The C client (support/driver_clients/zelna_c_client.c) against the built program, with no
// program running at the start: the library finds the program through the registry's
// "Path", starts it in simulation, and ends it when the client's session closes. The test
// process is the subreaper of what the library starts, so it sees the program end.
#include "platform/ipc/instance_table.h"
#include "platform/ipc/instance_table_hooks.h"
#include "support/child_process.h"
#include "support/descendants.h"
#include "support/free_loopback_port.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

// The registry's "Path" is the built program; the resource's settings give its HiSLIP server
// a free port and switch its beeps off; no display.
class CClientRun : public testing::Test {
protected:
  CClientRun() {
    writeFile(home / "machine.reg",
              "[Software\\Stellwicktech\\PXI Orbel]\n\"Path\"=\"" + std::string(ORBEL_PROGRAM) + "\"\n");
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) unsetenv(name);
    const fs::path system = fs::path(std::getenv("ORBEL_DATA_DIR")) / "Stellwicktech" / "PXI Orbel" / resource / "System";
    writeFile(system / "Setup.dat", "[HislipSvrSetup]\nHislipSvrPort=" + std::to_string(FreeLoopbackPort()) +
                                        "\n[MiscSetup]\nBeepWarningEnable=0\nBeepCompleteEnable=0\n");
  }

  // The client's "name=value" lines.
  std::map<std::string, std::vector<std::string>> Run(const std::string& options) {
    const std::string out = (home / "client.txt").string();
    EXPECT_EQ(RunTo({ORBEL_ZELNA_C_CLIENT, resource, options}, out), 0) << readFile(out);
    std::map<std::string, std::vector<std::string>> values;
    std::istringstream lines(readFile(out));
    std::string line;
    while (std::getline(lines, line))
      if (const auto eq = line.find('='); eq != std::string::npos)
        values[line.substr(0, eq)].push_back(line.substr(eq + 1));
    return values;
  }

  SubreaperScope subreaper;
  TempDir home{"orbel-c-client"};
  ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").string()};
  ScopedEnv machine{"ORBEL_MACHINE_REGISTRY", (home / "machine.reg").string()};
  std::string resource = "Simulator4";
};

TEST_F(CClientRun, SimulatedProgramStartedDrivenAndEnded) {
  auto values = Run("Simulate=true");
  EXPECT_TRUE(values["failed"].empty());
  ASSERT_EQ(values["identification"].size(), 1u);
  EXPECT_EQ(values["identification"][0].rfind("ZEL,", 0), 0u) << values["identification"][0];
  EXPECT_EQ(values["points"], std::vector<std::string>{"21"});
  EXPECT_EQ(values["sweep type"], std::vector<std::string>{"LIN"});
  EXPECT_EQ(values["error"], (std::vector<std::string>{"0xBFFA5110 Command header error", "0x00000000 No error"}));
  // The program the library started has ended, its slot is free and nothing is left.
  EXPECT_EQ(NextEndedChild(), 0);
  EXPECT_TRUE(RunningChildren().empty());
  EXPECT_FALSE(platform::AnalyzerInstanceTable(platform::SystemInstanceTableHooks()).FindLive(resource));
}

}  // namespace
}  // namespace orbel::test
