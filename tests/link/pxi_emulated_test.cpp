// The PXI path on the emulated analyzer module: the FPGA interface library named by
// ORBEL_NIFPGA_LIBRARY (the test points it at the build's emulated module when unset).
#include "foundation/abort.h"
#include "link/device.h"
#include "link/pxi_io.h"
#include "link/scanner_threads.h"
#include "link_test_support.h"
#include "platform/fpga/emulator_control.h"
#include "platform/fpga/nifpga_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <sstream>

namespace orbel::test {
namespace {

namespace fpga = platform::fpga;

std::string EmulatorPath(const char* file) { return std::string(ORBEL_BINARY_DIR) + "/lib/" + file; }

// Gives each test its own emulated module name, a test loop and at most one link, with the
// emulator's command and log functions next to them. Tests inject faults through Command, drive
// the link, then compare replies, errors and the module's call log.
class PxiEmulated : public ::testing::Test {
protected:
  void SetUp() override {
    const char* set = std::getenv(fpga::kNiFpgaLibraryEnv);
    // The overwrite flag has to be 1 because the variable may exist but be empty. The setting
    // stays for the whole process, so a test can read the variable back later without a null
    // check.
    if (!set || !*set) setenv(fpga::kNiFpgaLibraryEnv, EmulatorPath("liborbel_nifpga_emu.so").c_str(), 1);
    library_ = fpga::NiFpgaLibrary::Load().library;
    if (!library_) GTEST_SKIP() << "emulated module not built";
    command_ = reinterpret_cast<fpga::OrbelFpgaEmuCommandFn>(library_->FindSymbol(fpga::kEmuCommandName));
    callLog_ = reinterpret_cast<fpga::OrbelFpgaEmuCallLogFn>(library_->FindSymbol(fpga::kEmuCallLogName));
    // A failed assertion or a skip here keeps the test body from running, but TearDown still runs,
    // which is why it checks command_ first.
    ASSERT_TRUE(command_ && callLog_);
    static int counter = 0;
    // Commands and logs are addressed by resource name, so counting up (PXI9Slot1, PXI9Slot2 and
    // so on) keeps faults and log lines of one test out of the next.
    env.resourceName = "PXI9Slot" + std::to_string(++counter);
    env.programResources = true;
  }
  void TearDown() override {
    // Members are destroyed in reverse order, so library_ and received would go before link.
    // Resetting it here ends the link while everything its callbacks and transports use still
    // exists.
    link.reset();
    if (command_) command_(env.resourceName.c_str(), "fault clear");
  }

  // A failed assertion only leaves this helper; the calling test carries on.
  void Command(const std::string& c) { ASSERT_EQ(command_(env.resourceName.c_str(), c.c_str()), 0) << c; }
  std::vector<std::string> Log() {
    // The 65536 bytes start as zeros, so a log to which nothing was written reads as an empty
    // string and gives no lines.
    std::vector<char> buf(1 << 16);
    callLog_(env.resourceName.c_str(), buf.data(), buf.size());
    std::vector<std::string> lines;
    std::istringstream in(buf.data());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // Whether the wanted lines appear in the log in this order (others may come between).
  static bool InOrder(const std::vector<std::string>& log, const std::vector<std::string>& wanted) {
    // Counts the wanted lines matched so far. With log {open, reset, run} and wanted {open, run},
    // w goes 1, 1, 2 and the result is true. One log line advances w by at most one, so a line
    // wanted twice must be logged twice.
    std::size_t w = 0;
    for (const auto& l : log)
      if (w < wanted.size() && l == wanted[w]) ++w;
    return w == wanted.size();
  }

  // The returned reference is valid until the next MakeLink or TearDown. On a repeated call the
  // new link is constructed before the old one is destroyed, so close the old one first if both
  // use the same resource.
  TScannerThreads& MakeLink() {
    TLinkContext ctx;
    ctx.Device = &device;
    ctx.Environment = &env;
    ctx.Poster = loop.Poster();
    ctx.Transports = [this] { return std::make_unique<TPxiIO>(device, env); };
    link = std::make_unique<TScannerThreads>(std::move(ctx));
    link->OnData = [this] {
      // Replies are touched only after LockReplies succeeds, and are copied before ConsumeReplies
      // gives them up.
      if (link->LockReplies()) {
        received.insert(received.end(), link->Replies().begin(), link->Replies().end());
        link->ConsumeReplies();
      }
    };
    link->OnDisconnected = [this](TScannerThreads&) { ++disconnects; };
    return *link;
  }

  // The link's context holds pointers to device and env, so both are declared before link and
  // outlive it.
  TDevice device;
  TTestEnvironment env;
  TTestLoop loop;
  std::unique_ptr<TScannerThreads> link;
  std::vector<TReply> received;
  int disconnects = 0;
  std::unique_ptr<fpga::NiFpgaLibrary> library_;
  fpga::OrbelFpgaEmuCommandFn command_ = nullptr;
  fpga::OrbelFpgaEmuCallLogFn callLog_ = nullptr;
};

TEST_F(PxiEmulated, BootsAndOpensInTheModulesOrder) {
  // Both values must be set before Open, which reads them during the boot: the revision comes back
  // in the log as "open main rev 2", the serial number through SerialNumber().
  Command("serial 31415926");
  Command("revision 2");
  auto& l = MakeLink();
  ASSERT_TRUE(l.Open()) << (env.errors.empty() ? "" : env.errors[0]);
  EXPECT_EQ(l.SerialNumber(), "31415926");
  EXPECT_EQ(device.ModelType, 44);
  EXPECT_TRUE(env.MutexHeld(SanitizedName(RunningMutexName(TRunningMutexKind::Pxi, env.resourceName))));
  // The connection and both threads share the session.
  EXPECT_TRUE(loop.RunUntil([] { return TPxiSessionState::Instance().UseCount() == 3; }));
  const auto log = Log();
  EXPECT_TRUE(InOrder(log, {"open boot", "reset", "run", "power off", "power on", "dsp boot image started",
                            "read information block", "close (reset)", "open main rev 2", "reset", "run", "power off",
                            "power on", "configure fifo 0 8192", "dsp image started", "fpga image loaded",
                            "read memory 0xf7fc8 8"}))
      << ::testing::PrintToString(log);
  // Compared as a whole, unlike the log: one extra, missing or reordered wait fails.
  EXPECT_EQ(env.waits, (std::vector<int>{100, 10, 100, 10}));
  // Both bitfile files were removed again.
  EXPECT_FALSE(std::filesystem::exists(env.SystemFolder() + "mmPxiVnaBootFirmware.lvbitx"));
  EXPECT_FALSE(std::filesystem::exists(env.SystemFolder() + "voRazEvaVuveduvu.lvbitx"));

  // Commands flow out and records back through both threads.
  std::vector<TCmdRequest> cmds;
  for (std::uint32_t i = 0; i < 300; ++i) cmds.push_back(PointCommand(i));
  cmds.push_back(TCmdRequest(cmd::End));
  l.PushCommands(std::make_shared<const TCommandList>(cmds));
  // 300 points plus the end record make 301 replies; the end record is last, at index 300.
  ASSERT_TRUE(loop.RunUntil([&] { return received.size() >= 301; }));
  for (std::uint32_t i = 0; i < 300; ++i) ASSERT_EQ(received[i].PointIndex(), i);
  EXPECT_EQ(received[300].Code(), 0xFFFF);
  l.Resync();
  EXPECT_TRUE(l.Connected());

  // Close runs on another thread so that the wait for it can be limited to 20 seconds. This thread
  // does not run the loop meanwhile, so Close must finish without it.
  auto done = std::async(std::launch::async, [&] { l.Close(); });
  ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(TPxiSessionState::Instance().UseCount(), 0);
  EXPECT_FALSE(TPxiSessionState::Instance().LibraryLoaded());
  EXPECT_TRUE(env.instances.empty());
  EXPECT_FALSE(env.MutexHeld(SanitizedName(RunningMutexName(TRunningMutexKind::Pxi, env.resourceName))));
  // A requested Close must not be reported as a lost connection.
  EXPECT_EQ(disconnects, 0);
  // A second open of the same link works.
  EXPECT_TRUE(l.Open());
}

TEST_F(PxiEmulated, SecondInstanceIsRefused) {
  auto& l = MakeLink();
  ASSERT_TRUE(l.Open());
  // The context is built by hand because MakeLink would replace the link that has to stay open.
  TLinkContext ctx;
  ctx.Device = &device;
  ctx.Environment = &env;
  ctx.Poster = loop.Poster();
  ctx.Transports = [this] { return std::make_unique<TPxiIO>(device, env); };
  TScannerThreads other(std::move(ctx));
  EXPECT_FALSE(other.Open());
  EXPECT_EQ(env.errors.back(), "Error -- PXI resource is busy: " + env.resourceName);
}

TEST_F(PxiEmulated, MissingLibraryOrEntryPointLeavesAClosedReusableLink) {
  const std::string good = std::getenv(fpga::kNiFpgaLibraryEnv);
  for (const std::string path : {EmulatorPath("no-such-library.so"), EmulatorPath("liborbel_nifpga_emu_partial.so")}) {
    SCOPED_TRACE(path);
    // Errors pile up in env across both rounds, and the comparison below expects exactly one.
    env.errors.clear();
    setenv(fpga::kNiFpgaLibraryEnv, path.c_str(), 1);
    auto& l = MakeLink();
    EXPECT_FALSE(l.Open());
    EXPECT_EQ(env.errors, (std::vector<std::string>{"Error loading module: NiFpga.dll"}));
    EXPECT_FALSE(l.HoldsRunningMutex());
    // Restored before the retry on the same link object, which shows that the library path is
    // looked up at each Open and not kept from the failed one.
    setenv(fpga::kNiFpgaLibraryEnv, good.c_str(), 1);
    EXPECT_TRUE(l.Open());
    l.Close();
  }
}

TEST_F(PxiEmulated, FailedBitfileOpenNamesTheResource) {
  // The fault is used up by one failure: the Open at the end succeeds without a "fault clear".
  Command("fault wrong-signature 1");
  auto& l = MakeLink();
  EXPECT_FALSE(l.Open());
  EXPECT_EQ(env.errors, (std::vector<std::string>{"Error open PXI resource: " + env.resourceName}));
  EXPECT_FALSE(std::filesystem::exists(env.SystemFolder() + "mmPxiVnaBootFirmware.lvbitx"));
  EXPECT_EQ(TPxiSessionState::Instance().UseCount(), 0);
  EXPECT_TRUE(l.Open());
}

TEST_F(PxiEmulated, FailingFirstOpenClosesTheSessionSoTheLinkOpensAgain) {
  // The main bitfile's resource is missing: the open fails after the boot.
  env.resources["voRazEvaVuveduvu"] = "";
  auto& l = MakeLink();
  EXPECT_FALSE(l.Open());
  EXPECT_EQ(env.errors.back(), "Error open PXI resource: " + env.resourceName);
  EXPECT_EQ(TPxiSessionState::Instance().UseCount(), 0);
  EXPECT_FALSE(TPxiSessionState::Instance().LibraryLoaded());
  // Taking the entry out is enough for the same link to open. The use count of 3 below then shows
  // that the failed attempt left no use behind.
  env.resources.erase("voRazEvaVuveduvu");
  EXPECT_TRUE(l.Open());
  EXPECT_TRUE(loop.RunUntil([] { return TPxiSessionState::Instance().UseCount() == 3; }));
}

TEST_F(PxiEmulated, DataFifoTimeoutsAreRetriedOrReadAsNoData) {
  auto& l = MakeLink();
  ASSERT_TRUE(l.Open());
  // Injected after Open, so the boot runs undisturbed and the timeouts fall on the running
  // threads.
  Command("fault instant-timeout 20");
  std::vector<TCmdRequest> cmds;
  for (std::uint32_t i = 0; i < 50; ++i) cmds.push_back(PointCommand(i));
  l.PushCommands(std::make_shared<const TCommandList>(cmds));
  ASSERT_TRUE(loop.RunUntil([&] { return received.size() >= 50; }));
  // The wait above ends at 50 or more; the exact count also catches a record delivered twice by a
  // retry.
  EXPECT_EQ(received.size(), 50u);
  EXPECT_TRUE(l.Connected());
  EXPECT_EQ(disconnects, 0);
}

TEST_F(PxiEmulated, PoweredOffModuleFailsTheBootAndLaterDisconnects) {
  Command("fault power-off on");
  Command("fault instant-timeout on");  // no real waiting for the acknowledgements
  auto& l = MakeLink();
  EXPECT_FALSE(l.Open());
  EXPECT_FALSE(l.HoldsRunningMutex());
  Command("fault clear");
  ASSERT_TRUE(l.Open());
  // The faults are set again on an open link, so this time the failure hits a running connection
  // and not the boot.
  Command("fault power-off on");
  Command("fault instant-timeout on");
  std::uint8_t data[4] = {1, 2, 3, 4};
  l.ControlOut(request::WriteMemory, 0, 0, data, 4);
  EXPECT_FALSE(l.Connected());
  // Exactly one: the failed Open earlier did not count as a disconnect, and the callback has run
  // by the time ControlOut returns.
  EXPECT_EQ(disconnects, 1);
}

TEST_F(PxiEmulated, BadInputToTheTransportFailsCleanly) {
  auto& l = MakeLink();
  ASSERT_TRUE(l.Open());
  // A second transport on the session the link already holds, so bad calls can be made directly
  // without going through the link's threads.
  TPxiIO io(device, env);
  int h = -1;
  ASSERT_TRUE(io.Open(h, env.resourceName, false));
  std::uint8_t small[95];
  // Starts at 9 so that the zero checked below must have been written by BulkRead.
  std::size_t got = 9;
  EXPECT_FALSE(io.BulkRead(h, small, 47, got));  // no room for one record
  EXPECT_EQ(got, 0u);
  Command("fault instant-timeout 1");
  EXPECT_TRUE(io.BulkRead(h, small, 95, got));  // nothing waits: no data
  EXPECT_EQ(got, 0u);
  EXPECT_FALSE(io.ControlTransfer(h, 3, 0, 0, 1, nullptr, 8, nullptr));  // no buffer
  // A read far outside the memory is refused by the module and fails the transfer.
  std::uint8_t buf[8];
  EXPECT_FALSE(io.ControlTransfer(h, 3, 0xFFFF, 0xFFFF, 1, buf, 8, nullptr));
  // Three uses belong to the link and one to io. The link's threads may take theirs after Open has
  // returned, hence the wait before the count is compared.
  ASSERT_TRUE(loop.RunUntil([] { return TPxiSessionState::Instance().UseCount() == 4; }));
  io.Close(h);
  EXPECT_EQ(TPxiSessionState::Instance().UseCount(), 3);
}

}  // namespace
}  // namespace orbel::test
