// The built program as a child: it serves both servers, enters the instance table, ends on
// SIGTERM with its files saved and its slot cleared; the entry's early ends give their codes.
#include <poll.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/settings/fast_ini.h"
#include "platform/ipc/instance_table.h"
#include "platform/ipc/instance_table_hooks.h"
#include "platform/ipc/process.h"
#include "platform/tcp_socket.h"
#include "support/free_loopback_port.h"
#include "support/remote_clients/hislip_client.h"
#include "support/remote_clients/line_client.h"

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

// Waits a bounded number of rounds of up to 20 ms each until `ready` holds.
template <typename F>
bool PollUntil(F ready, int rounds = 1500) {
  for (int i = 0; i < rounds; ++i) {
    if (ready()) return true;
    ::poll(nullptr, 0, 20);
  }
  return ready();
}

fs::path ModuleFolder(const std::string& resource) {
  return fs::path(std::getenv("ORBEL_DATA_DIR")) / "Stellwicktech" / "PXI Orbel" / resource;
}

class ProgramRun : public ::testing::Test {
protected:
  ProgramRun() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
  }

  platform::ChildProcess Start(std::vector<std::string> words) {
    words.insert(words.begin(), ORBEL_PROGRAM);
    auto child = platform::ChildProcess::spawn(ORBEL_PROGRAM, words, false);
    if (!child) throw std::runtime_error("program not started");
    return *child;
  }

  platform::AnalyzerInstanceTable table{platform::SystemInstanceTableHooks()};
};

struct Running {
  std::string resource;
  std::uint16_t socketPort;
  std::uint16_t hislipPort;
};

TEST_F(ProgramRun, ServesBothServersAndEndsOnSigtermWithItsFilesSavedAndSlotCleared) {
  const Running runs[] = {{"Simulator1", FreeLoopbackPort(), FreeLoopbackPort()}, {"Simulator2", FreeLoopbackPort(), FreeLoopbackPort()}};
  // A stored port that the command line overrides for the run and that the save keeps.
  fs::create_directories(ModuleFolder("Simulator1") / "System");
  {
    TFastIni setup(ModuleFolder("Simulator1") / "System" / "Setup.dat");
    setup.WriteInteger("SocketSvrSetup", "SocketSvrPort", 6000);
    setup.Save();
  }
  std::vector<platform::ChildProcess> children;
  // A failed step must not leave the programs running past the test (ctest would wait on them).
  struct EndChildren {
    std::vector<platform::ChildProcess>& children;
    ~EndChildren() {
      for (auto& child : children) child.terminate();
      for (auto& child : children) child.wait();
    }
  } endChildren{children};
  for (const Running& r : runs)
    children.push_back(Start({"/simulate:on", "/socketserver:on", "/hislipserver:on",
                              "/socketport:" + std::to_string(r.socketPort),
                              "/hislipport:" + std::to_string(r.hislipPort), r.resource}));

  std::vector<int> slots;
  for (const Running& r : runs) {
    std::optional<platform::InstanceSlot> slot;
    ASSERT_TRUE(PollUntil([&] { return (slot = table.Find(r.resource)).has_value(); })) << r.resource;
    EXPECT_EQ(slot->visaResource, "TCPIP0::127.0.0.1::hislip0," + std::to_string(r.hislipPort) + "::INSTR");
    EXPECT_TRUE(slot->simulation);
    slots.push_back(slot->index);

    LineClient line;
    ASSERT_TRUE(PollUntil([&] { return line.Connect(r.socketPort); }));
    ASSERT_TRUE(line.Send("*IDN?\n*ESE?\n"));
    const std::optional<std::string> identification = line.ReadLine();
    ASSERT_TRUE(identification.has_value());
    EXPECT_EQ(std::count(identification->begin(), identification->end(), ','), 3) << *identification;
    EXPECT_EQ(line.ReadLine(), "0");
    // Once the engine's start-up has run the channels sweep; a triggered single sweep then
    // completes the query.
    ASSERT_TRUE(PollUntil([&] {
      return line.Send("TRIG:STAT?\n") && line.ReadLine().value_or("HOLD") != "HOLD";
    })) << r.resource;
    ASSERT_TRUE(line.Send("TRIG:SOUR BUS;:INIT;:TRIG:WAIT WTRG;:TRIG:SING;*OPC?\n"));
    EXPECT_EQ(line.ReadLine(), "1") << r.resource;
    HislipClient hislip;
    ASSERT_TRUE(hislip.Connect(r.hislipPort));
    EXPECT_EQ(hislip.Query("*ESE?"), "0\n");
  }
  EXPECT_NE(slots[0], slots[1]);

  for (auto& child : children) child.terminate();
  for (auto& child : children) EXPECT_EQ(child.wait(), 0);

  for (const Running& r : runs) {
    EXPECT_FALSE(table.Find(r.resource).has_value()) << r.resource;
    EXPECT_FALSE(platform::SystemInstanceTableHooks().isHeld(platform::RunningLockName(r.resource, true)));
    // The shut-down saved it (keys equal to their defaults are left out).
    EXPECT_TRUE(std::filesystem::exists(ModuleFolder(r.resource) / "System" / "Interface.dat")) << r.resource;
  }
  const TFastIni setup(ModuleFolder("Simulator1") / "System" / "Setup.dat");
  EXPECT_EQ(setup.ReadInteger("SocketSvrSetup", "SocketSvrPort", 0), 6000);
}

TEST_F(ProgramRun, EarlyEndsGiveTheirExitCodesAndWriteNothing) {
  struct Case {
    std::vector<std::string> words;
    int exitCode;
  };
  const Case cases[] = {
      {{"/?", "Simulator3"}, 0},
      {{"/simulate:on", "../x"}, 1},
      {{"/regserver"}, 0},
  };
  for (const Case& c : cases) {
    platform::ChildProcess child = Start(c.words);
    EXPECT_EQ(child.wait(), c.exitCode) << c.words[0];
  }
  EXPECT_FALSE(fs::exists(ModuleFolder("Simulator3")));
}

}  // namespace
}  // namespace orbel::test
