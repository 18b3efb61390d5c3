#pragma once
// A client program against the built analyzer program, with no program running at the start:
// the registry's "Path" names what the library starts (the built program, or a launcher of
// it), the resource's settings give its HiSLIP server a free port and switch its beeps off,
// and there is no display. The test process is the subreaper of what the library starts, so
// it sees the program end.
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
#include <string>
#include <vector>

namespace orbel::test {

class BuiltProgramTest : public testing::Test {
protected:
  BuiltProgramTest() {
    SetProgramPath(ORBEL_PROGRAM);
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) unsetenv(name);
    UseResource("Simulator4");
  }

  // The name the clients open, with its settings.
  void UseResource(const std::string& name) {
    resource = name;
    const auto system =
        std::filesystem::path(std::getenv("ORBEL_DATA_DIR")) / "Stellwicktech" / "PXI Orbel" / resource / "System";
    writeFile(system / "Setup.dat", "[HislipSvrSetup]\nHislipSvrPort=" + std::to_string(FreeLoopbackPort()) +
                                        "\n[MiscSetup]\nBeepWarningEnable=0\nBeepCompleteEnable=0\n");
  }

  void SetProgramPath(const std::string& path) {
    writeFile(home / "machine.reg", "[Software\\Stellwicktech\\PXI Orbel]\n\"Path\"=\"" + path + "\"\n");
  }

  // Runs the client and gives its "name=value" lines; it must exit with 0.
  std::map<std::string, std::vector<std::string>> RunClient(const std::vector<std::string>& argv) {
    const std::string out = (home / "client.txt").string();
    EXPECT_EQ(RunTo(argv, out), 0) << readFile(out);
    std::map<std::string, std::vector<std::string>> values;
    std::istringstream lines(readFile(out));
    std::string line;
    while (std::getline(lines, line))
      if (const auto eq = line.find('='); eq != std::string::npos)
        values[line.substr(0, eq)].push_back(line.substr(eq + 1));
    return values;
  }

  // The program the library started has ended well, its slot is free and nothing is left.
  void ExpectProgramEnded() {
    EXPECT_EQ(NextEndedChild(), 0);
    EXPECT_TRUE(RunningChildren().empty());
    EXPECT_FALSE(platform::AnalyzerInstanceTable(platform::SystemInstanceTableHooks()).FindLive(resource));
  }

  SubreaperScope subreaper;
  TempDir home{"orbel-driver-client"};
  ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").string()};
  ScopedEnv machine{"ORBEL_MACHINE_REGISTRY", (home / "machine.reg").string()};
  std::string resource;
};

// A client in Python through ctypes: in a sanitized tree the interpreter runs with the
// sanitizer's runtime preloaded (its leak checks off); the program the library starts is
// reached through a launcher that starts it without that preload, which it does not take.
class PythonClientTest : public BuiltProgramTest {
protected:
  PythonClientTest() {
#ifdef ORBEL_SANITIZER_RUNTIME
    SetProgramPath(ORBEL_PROGRAM_WITHOUT_PRELOAD);
#endif
  }
#ifdef ORBEL_SANITIZER_RUNTIME
  ScopedEnv preload{"LD_PRELOAD", ORBEL_SANITIZER_RUNTIME};
  ScopedEnv leaks{"ASAN_OPTIONS", "detect_leaks=0"};
#endif
};

}  // namespace orbel::test
