#pragma once
// The simulated analyzer program started by the library in this process (the sanitized program
// starts slower: three times the passes), with a client of the program's own beside the
// driver on the HiSLIP port the fixture gave it.
#include "ividriver/built_program_fixture.h"
#include "ividriver/session/driver_timing.h"
#include "platform/visa/visa_session.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace orbel::test {

class SimulatedProgramTest : public BuiltProgramTest {
protected:
  SimulatedProgramTest() {
    zelna::DriverTiming t = zelna::CurrentDriverTiming();
    t.passes *= 3;
    zelna::SetDriverTiming(t);
  }
  ~SimulatedProgramTest() override { zelna::SetDriverTiming({}); }

  // The resource's folder of that name in the program's data root.
  std::filesystem::path DataFolder(const std::string& name) const {
    return std::filesystem::path(std::getenv("ORBEL_DATA_DIR")) / "Stellwicktech" / "PXI Orbel" / resource / name;
  }

  // The value of a key of the resource's Setup.dat ("" when absent).
  std::string SetupValue(const std::string& key) const {
    std::ifstream in(DataFolder("System") / "Setup.dat");
    std::string line;
    while (std::getline(in, line))
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return {};
  }

  std::unique_ptr<platform::visa::VisaSession> DirectClient() {
    std::unique_ptr<platform::visa::VisaSession> direct;
    EXPECT_EQ(platform::visa::VisaSession::Open(
                  "TCPIP0::127.0.0.1::hislip0," + SetupValue("HislipSvrPort") + "::INSTR", direct),
              0);
    return direct;
  }
};

}  // namespace orbel::test
