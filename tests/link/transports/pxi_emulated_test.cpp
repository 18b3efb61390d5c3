// The PXI path on the emulated analyzer module: the FPGA interface library named by
// ORBEL_NIFPGA_LIBRARY (the test points it at the build's emulated module when unset).
#include "foundation/abort.h"
#include "link/device.h"
#include "link/transports/pxi_io.h"
#include "link/threads/scanner_threads.h"
#include "support/link/link_test_support.h"
#include "platform/fpga/analyzer_module.h"
#include "platform/fpga/emulator_control.h"
#include "platform/fpga/nifpga_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

namespace orbel::test {
namespace {

namespace fpga = platform::fpga;

std::string EmulatorPath(const char* file) { return std::string(ORBEL_BINARY_DIR) + "/lib/" + file; }

// What the transfer threads' transports were asked and answered.
struct TTransferCounts {
  std::atomic<int> writesStarted{0};
  std::atomic<int> writesEnded{0};
  std::atomic<int> writeTimeouts{0};
  std::atomic<int> readsStarted{0};
  std::atomic<int> emptyReads{0};
};

// The PXI transport, counting its data transfers.
class TCountingPxi final : public TPxiTransport {
public:
  TCountingPxi(TDevice& device, TLinkEnvironment& env, TTransferCounts& counts) : io_(device, env), counts_(counts) {}
  bool Open(int& h, const std::string& n, bool f) override { return io_.Open(h, n, f); }
  void Close(int h) override { io_.Close(h); }
  bool IsDeviceReady(int h) override { return io_.IsDeviceReady(h); }
  TBulkWriteResult BulkWrite(int h, const void* b, std::size_t c) override {
    ++counts_.writesStarted;
    const TBulkWriteResult r = io_.BulkWrite(h, b, c);
    ++counts_.writesEnded;
    if (r == TBulkWriteResult::Timeout) ++counts_.writeTimeouts;
    return r;
  }
  bool BulkRead(int h, void* b, std::size_t c, std::size_t& r) override {
    ++counts_.readsStarted;
    const bool ok = io_.BulkRead(h, b, c, r);
    if (ok && r == 0) ++counts_.emptyReads;
    return ok;
  }
  bool ControlTransfer(int h, std::uint8_t rq, std::uint16_t v, std::uint16_t i, std::uint8_t d, void* b,
                       std::uint16_t l, int* t) override {
    return io_.ControlTransfer(h, rq, v, i, d, b, l, t);
  }
  bool AbortPipe(int h, int p) override { return io_.AbortPipe(h, p); }
  bool GetIds(int h, std::uint16_t& v, std::uint16_t& p, std::uint16_t& r) override { return io_.GetIds(h, v, p, r); }
  bool WriteRam(int h, const void* b, std::size_t l, std::uint16_t a) override { return io_.WriteRam(h, b, l, a); }
  bool Boot(const std::string& resource) override { return io_.Boot(resource); }
  void FlushInput(int h) override { io_.FlushInput(h); }
  void SetCloseSession(bool close) override { io_.SetCloseSession(close); }
  int HardwareRevision() const override { return io_.HardwareRevision(); }
  bool SetTriggerLines(int h, std::uint32_t in, std::uint32_t out) override { return io_.SetTriggerLines(h, in, out); }

private:
  TPxiIO io_;
  TTransferCounts& counts_;
};


class PxiEmulated : public ::testing::Test {
protected:
  void SetUp() override {
    const char* set = std::getenv(fpga::kNiFpgaLibraryEnv);
    if (!set || !*set) setenv(fpga::kNiFpgaLibraryEnv, EmulatorPath("liborbel_nifpga_emu.so").c_str(), 1);
    library_ = fpga::NiFpgaLibrary::Load().library;
    if (!library_) GTEST_SKIP() << "emulated module not built";
    command_ = reinterpret_cast<fpga::OrbelFpgaEmuCommandFn>(library_->FindSymbol(fpga::kEmuCommandName));
    callLog_ = reinterpret_cast<fpga::OrbelFpgaEmuCallLogFn>(library_->FindSymbol(fpga::kEmuCallLogName));
    ASSERT_TRUE(command_ && callLog_);
    static int counter = 0;
    env.resourceName = "PXI9Slot" + std::to_string(++counter);
    env.programResources = true;
  }
  void TearDown() override {
    if (benchClockSet_) benchClockSet_(nullptr, nullptr);
    env.RunTransferClock();  // a link that failed to stop ends by its time-outs
    link.reset();
    if (command_) command_(env.resourceName.c_str(), "fault clear");
  }

  // The emulator's bench clock reads BenchNow() (seconds, 0 at first) until the test ends; the
  // setter comes back (null when the emulator has none).
  static std::atomic<double>& BenchNow() {
    static std::atomic<double> now{0};
    return now;
  }
  fpga::OrbelFpgaEmuSetClockFn InstallBenchClock() {
    benchClockSet_ = reinterpret_cast<fpga::OrbelFpgaEmuSetClockFn>(library_->FindSymbol(fpga::kEmuSetClockName));
    BenchNow() = 0;
    if (benchClockSet_) benchClockSet_([](void*) { return BenchNow().load(); }, nullptr);
    return benchClockSet_;
  }

  void Command(const std::string& c) { ASSERT_EQ(command_(env.resourceName.c_str(), c.c_str()), 0) << c; }
  bool Logged(const std::string& line) {
    const auto log = Log();
    return std::find(log.begin(), log.end(), line) != log.end();
  }
  // Elements waiting in the data FIFO of the shared session.
  std::size_t DataFifoRemaining() {
    std::size_t remaining = 0;
    library_->api().readFifoU32(TPxiSessionState::Instance().SharedSession(), fpga::kDataFifo, nullptr, 0, 0,
                                &remaining);
    return remaining;
  }
  std::vector<std::string> Log() {
    std::vector<char> buf(1 << 16);
    callLog_(env.resourceName.c_str(), buf.data(), buf.size());
    std::vector<std::string> lines;
    std::istringstream in(buf.data());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  // Whether the wanted lines appear in the log in this order (others may come between).
  static bool InOrder(const std::vector<std::string>& log, const std::vector<std::string>& wanted) {
    std::size_t w = 0;
    for (const auto& l : log)
      if (w < wanted.size() && l == wanted[w]) ++w;
    return w == wanted.size();
  }

  TScannerThreads& MakeLink() {
    TLinkContext ctx;
    ctx.Device = &device;
    ctx.Environment = &env;
    ctx.Poster = loop.Poster();
    ctx.Transports = [this] { return std::make_unique<TCountingPxi>(device, env, counts); };
    link = std::make_unique<TScannerThreads>(std::move(ctx));
    link->OnData = [this] {
      if (link->LockReplies()) {
        received.insert(received.end(), link->Replies().begin(), link->Replies().end());
        link->ConsumeReplies();
      }
    };
    link->OnDisconnected = [this](TScannerThreads&) { ++disconnects; };
    return *link;
  }

  TDevice device;
  TTestEnvironment env;
  TTestLoop loop;
  TTransferCounts counts;  // before the link, whose transports count into it
  std::unique_ptr<TScannerThreads> link;
  std::vector<TReply> received;
  int disconnects = 0;
  std::unique_ptr<fpga::NiFpgaLibrary> library_;
  fpga::OrbelFpgaEmuSetClockFn benchClockSet_ = nullptr;
  fpga::OrbelFpgaEmuCommandFn command_ = nullptr;
  fpga::OrbelFpgaEmuCallLogFn callLog_ = nullptr;
};

TEST_F(PxiEmulated, BootsAndOpensInTheModulesOrder) {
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
  EXPECT_EQ(env.waits, (std::vector<int>{100, 10, 100, 10}));
  // Both bitfile files were removed again.
  EXPECT_FALSE(std::filesystem::exists(env.SystemFolder() + "mmPxiVnaBootFirmware.lvbitx"));
  EXPECT_FALSE(std::filesystem::exists(env.SystemFolder() + "voRazEvaVuveduvu.lvbitx"));

  // Commands flow out and records back through both threads.
  std::vector<TCmdRequest> cmds;
  for (std::uint32_t i = 0; i < 300; ++i) cmds.push_back(PointCommand(i));
  cmds.push_back(TCmdRequest(cmd::End));
  l.PushCommands(std::make_shared<const TCommandList>(cmds));
  ASSERT_TRUE(loop.RunUntil([&] { return received.size() >= 301; }));
  for (std::uint32_t i = 0; i < 300; ++i) ASSERT_EQ(received[i].PointIndex(), i);
  EXPECT_EQ(received[300].Code(), 0xFFFF);
  l.Resync();
  EXPECT_TRUE(l.Connected());

  auto done = std::async(std::launch::async, [&] { l.Close(); });
  ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(TPxiSessionState::Instance().UseCount(), 0);
  EXPECT_FALSE(TPxiSessionState::Instance().LibraryLoaded());
  EXPECT_TRUE(env.instances.empty());
  EXPECT_FALSE(env.MutexHeld(SanitizedName(RunningMutexName(TRunningMutexKind::Pxi, env.resourceName))));
  EXPECT_EQ(disconnects, 0);
  // A second open of the same link works.
  EXPECT_TRUE(l.Open());
}

TEST_F(PxiEmulated, SecondInstanceIsRefused) {
  auto& l = MakeLink();
  ASSERT_TRUE(l.Open());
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
  for (const std::string& path : {EmulatorPath("no-such-library.so"), EmulatorPath("liborbel_nifpga_emu_partial.so")}) {
    SCOPED_TRACE(path);
    env.errors.clear();
    setenv(fpga::kNiFpgaLibraryEnv, path.c_str(), 1);
    auto& l = MakeLink();
    EXPECT_FALSE(l.Open());
    EXPECT_EQ(env.errors, (std::vector<std::string>{"Error loading module: NiFpga.dll"}));
    EXPECT_FALSE(l.HoldsRunningMutex());
    setenv(fpga::kNiFpgaLibraryEnv, good.c_str(), 1);
    EXPECT_TRUE(l.Open());
    l.Close();
  }
}

TEST_F(PxiEmulated, FailedBitfileOpenNamesTheResource) {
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
  env.resources.erase("voRazEvaVuveduvu");
  EXPECT_TRUE(l.Open());
  EXPECT_TRUE(loop.RunUntil([] { return TPxiSessionState::Instance().UseCount() == 3; }));
}

TEST_F(PxiEmulated, HardwareRevisionChoosesModelTypeAndFirmware) {
  struct Case { int revision; int modelType; const char* design; };
  const Case cases[] = {{1, 41, "open main rev 1"}, {2, 44, "open main rev 2"}, {3, 44, "open main rev 1"}};
  auto& l = MakeLink();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.revision);
    Command("log clear");
    Command("revision " + std::to_string(c.revision));
    ASSERT_TRUE(l.Open());
    EXPECT_EQ(device.ModelType, c.modelType);
    EXPECT_TRUE(Logged(c.design));
    EXPECT_TRUE(Logged("fpga image loaded"));
    l.Close();
  }
}

TEST_F(PxiEmulated, StreamOfListsFlowsThroughBothThreadsInOrderWithoutLoss) {
  auto& l = MakeLink();
  ASSERT_TRUE(l.Open());
  // Lists short and long, together more than either FIFO holds.
  std::uint32_t next = 0;
  for (std::uint32_t n : {1u, 3u, 17u, 600u, 1u, 1u, 1500u, 2u, 5u, 64u, 2000u}) {
    l.PushCommands(std::make_shared<const TCommandList>(PointCommands(next, n)));
    next += n;
  }
  ASSERT_TRUE(loop.RunUntil([&] { return received.size() >= next; }));
  ASSERT_EQ(received.size(), next);
  for (std::uint32_t i = 0; i < next; ++i) ASSERT_EQ(received[i].PointIndex(), i) << i;
  EXPECT_EQ(disconnects, 0);
}

// On the bench clock a point goes out once the clock has reached its stamp: the points of one
// list follow each other by the point time (100 us at the default IF bandwidth) from the moment
// they were written, and those behind a held one wait.
TEST_F(PxiEmulated, PointsWaitForTheBenchClockToReachTheirStamps) {
  ASSERT_NE(InstallBenchClock(), nullptr);
  std::atomic<double>& now = BenchNow();
  auto& l = MakeLink();
  ASSERT_TRUE(l.Open());
  counts.writesEnded = 0;
  // A step record of no settling delay at 10 kHz (mantissa 10, exponent 3) before the points.
  TCmdRequest step(0xFFFC);
  step.SetU16(8, 0x030A);
  std::vector<TCmdRequest> list{step};
  for (const TCmdRequest& c : PointCommands(0, 10)) list.push_back(c);
  l.PushCommands(std::make_shared<const TCommandList>(std::move(list)));
  // The list is written on the link's own thread: the clock moves once it is in the module.
  ASSERT_TRUE(loop.RunUntil([&] { return counts.writesEnded >= 1; }));
  now = 3.5e-4;
  ASSERT_TRUE(loop.RunUntil([&] { return received.size() >= 3; }));
  EXPECT_EQ(received.size(), 3u);
  now = 1.0;
  ASSERT_TRUE(loop.RunUntil([&] { return received.size() >= 10; }));
  for (std::uint32_t i = 0; i < 10; ++i) EXPECT_EQ(received[i].PointIndex(), i);
  EXPECT_EQ(disconnects, 0);
}

// A test driving the bench clock moves it once the writer is idle and the module settled:
// then the host holds exactly the points the clock has reached, however late the threads ran.
TEST_F(PxiEmulated, TheModuleSettlesOnlyOnceTheHostHoldsEveryPointDue) {
  auto activity = reinterpret_cast<fpga::OrbelFpgaEmuActivityFn>(library_->FindSymbol(fpga::kEmuActivityName));
  ASSERT_TRUE(InstallBenchClock() && activity);
  std::atomic<double>& now = BenchNow();
  auto& l = MakeLink();
  ASSERT_TRUE(l.Open());
  TCmdRequest step(0xFFFC);
  step.SetU16(8, 0x030A);  // 10 kHz: 100 us a point
  std::vector<TCmdRequest> list{step};
  for (const TCmdRequest& c : PointCommands(0, 10)) list.push_back(c);
  const auto settled = [&] { return l.OutThread()->Idle() && activity(env.resourceName.c_str()) == fpga::kEmuSettled; };
  l.PushCommands(std::make_shared<const TCommandList>(std::move(list)));
  for (const auto& [clock, due] : std::vector<std::pair<double, std::size_t>>{{0, 0}, {3.5e-4, 3}, {7.05e-4, 7}, {1, 10}}) {
    SCOPED_TRACE(clock);
    now = clock;
    ASSERT_TRUE(PollUntil(settled));
    loop.RunPending();
    EXPECT_EQ(received.size(), due);
  }
  EXPECT_EQ(disconnects, 0);
}

// The points held for a clock that is removed go out at once: nothing waits for a time that
// no longer comes.
TEST_F(PxiEmulated, HeldPointsGoOutWhenTheBenchClockIsRemoved) {
  const auto setClock = InstallBenchClock();
  ASSERT_NE(setClock, nullptr);
  auto& l = MakeLink();
  ASSERT_TRUE(l.Open());
  counts.writesEnded = 0;
  l.PushCommands(std::make_shared<const TCommandList>(PointCommands(0, 10)));
  ASSERT_TRUE(loop.RunUntil([&] { return counts.writesEnded >= 1; }));
  EXPECT_TRUE(received.empty());
  setClock(nullptr, nullptr);
  ASSERT_TRUE(loop.RunUntil([&] { return received.size() >= 10; }));
  EXPECT_EQ(disconnects, 0);
}

// The remote module's line: a type-10 module's standards file taken, what it can't take refused.
TEST_F(PxiEmulated, RemoteModuleLineTakesAStandardsFileAndRefusesTheRest) {
  const auto path = std::filesystem::temp_directory_path() / ("remote_" + env.resourceName + ".txt");
  {
    std::ofstream out(path);
    out << "25\n";
    for (double f : {1e9, 2e9}) {
      out << f;
      for (int b = 0; b < 14; ++b) out << " 0.1 0.2 0 0";
      out << "\n";
    }
  }
  const std::string base = "remote port=1 type=10 standards=" + path.string();
  for (const std::string line : {base + " serial=1234567 dwell=667", base + " serial=1 dwell=500 facing=b temperature=-20.5 fault=weak",
                                 std::string("remote off")})
    EXPECT_EQ(command_(env.resourceName.c_str(), line.c_str()), 0) << line;
  for (const std::string line :
       {base + " serial=1234567", base + " serial=12a dwell=667", base + " serial=4294967296 dwell=667",
        base + " serial=1 dwell=0", base + " serial=1 dwell=65536", base + " serial=1 dwell=5 facing=c",
        base + " serial=1 dwell=5 fault=late", base + " serial=1 dwell=5 colour=red",
        base + " serial=1 dwell=5 serial=2", base + " serial=1 dwell=5 temperature=200",
        base + " serial=1 dwell=5 cable=" + path.string(),  // rows of 57 numbers are no two-port
        "remote port=1 type=3 standards=" + path.string() + " serial=1 dwell=5",  // another type's blocks
        std::string("remote port=1 type=10 standards=/nonexistent serial=1 dwell=5")})
    EXPECT_NE(command_(env.resourceName.c_str(), line.c_str()), 0) << line;
  std::filesystem::remove(path);
}

TEST_F(PxiEmulated, CloseEndsTransfersThatWaitOnTheModule) {
  auto& l = MakeLink();
  ASSERT_TRUE(l.Open());
  // The transfer clock stands still: nothing but an abort ends a transfer that waits.
  env.StopTransferClock();
  Command("fault stall");
  l.PushCommands(std::make_shared<const TCommandList>(PointCommands(0, 2000)));  // more than the command FIFO holds
  // Two pieces of 16384 bytes fill the FIFO; the third waits for room, the in thread for data.
  ASSERT_TRUE(loop.RunUntil([&] { return counts.writesStarted >= 3 && counts.readsStarted >= 1; }));
  auto done = std::async(std::launch::async, [&] { l.Close(); });
  const bool prompt = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  env.RunTransferClock();  // a close that hangs ends by the time-outs now
  done.wait();
  EXPECT_TRUE(prompt);
  EXPECT_EQ(l.OutThread(), nullptr);
  EXPECT_EQ(l.InThread(), nullptr);
  EXPECT_EQ(TPxiSessionState::Instance().UseCount(), 0);
  EXPECT_EQ(disconnects, 0);

  // Again while records stream: the in thread ends up waiting for data that no longer comes.
  Command("fault clear");
  env.RunTransferClock();
  ASSERT_TRUE(l.Open());
  env.StopTransferClock();
  l.PushCommands(std::make_shared<const TCommandList>(PointCommands(0, 20000)));
  ASSERT_TRUE(loop.RunUntil([&] { return !received.empty(); }));
  auto again = std::async(std::launch::async, [&] { l.Close(); });
  const bool promptAgain = again.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  env.RunTransferClock();
  again.wait();
  EXPECT_TRUE(promptAgain);
  EXPECT_EQ(TPxiSessionState::Instance().UseCount(), 0);
}

TEST_F(PxiEmulated, DataFifoTimeoutsAreRetriedOrReadAsNoData) {
  auto& l = MakeLink();
  ASSERT_TRUE(l.Open());
  Command("fault stall");
  env.StopTransferClock(TPxiIO::kTransferTimeoutMs);  // each transfer that waits times out
  l.PushCommands(std::make_shared<const TCommandList>(PointCommands(0, 2000)));
  ASSERT_TRUE(loop.RunUntil([&] { return counts.writeTimeouts >= 2 && counts.emptyReads >= 2; }));
  EXPECT_TRUE(l.Connected());
  // FIFO calls that time out at once are waited out as well, not taken for failures.
  Command("fault instant-timeout 20");
  Command("fault stall off");
  ASSERT_TRUE(loop.RunUntil([&] { return received.size() >= 2000; }));
  ASSERT_EQ(received.size(), 2000u);
  for (std::uint32_t i = 0; i < 2000; ++i) ASSERT_EQ(received[i].PointIndex(), i) << i;
  EXPECT_TRUE(l.Connected());
  EXPECT_EQ(disconnects, 0);
}

TEST_F(PxiEmulated, ControlTimeoutOrPoweredOffModuleFailsTheBootAndLaterDisconnects) {
  for (const char* fault : {"power-off", "stall"}) {
    SCOPED_TRACE(fault);
    disconnects = 0;
    const std::string on = std::string("fault ") + fault + " on";
    Command(on);
    Command("fault instant-timeout on");  // no real waiting for the acknowledgements
    auto& l = MakeLink();
    EXPECT_FALSE(l.Open());
    EXPECT_FALSE(l.HoldsRunningMutex());
    EXPECT_EQ(TPxiSessionState::Instance().UseCount(), 0);
    Command("fault clear");
    ASSERT_TRUE(l.Open());
    Command(on);
    Command("fault instant-timeout on");
    std::uint8_t data[4] = {1, 2, 3, 4};
    l.ControlOut(request::WriteMemory, 0, 0, data, 4);
    EXPECT_FALSE(l.Connected());
    EXPECT_EQ(disconnects, 1);
    Command("fault clear");
  }
}

TEST_F(PxiEmulated, WholeRecordGarbageIsDroppedByTheResync) {
  auto& l = MakeLink();
  ASSERT_TRUE(l.Open());
  Command("fault garbage-record 3");
  l.PushCommands(std::make_shared<const TCommandList>(PointCommands(0, 5)));
  ASSERT_TRUE(loop.RunUntil([&] { return received.size() >= 5; }));
  l.Resync();
  ASSERT_TRUE(l.Connected());
  received.clear();
  l.PushCommands(std::make_shared<const TCommandList>(PointCommands(40, 3)));
  ASSERT_TRUE(loop.RunUntil([&] { return received.size() >= 3; }));
  ASSERT_EQ(received.size(), 3u);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(received[i].PointIndex(), 40 + i);
  EXPECT_EQ(disconnects, 0);
}

TEST_F(PxiEmulated, PartialRecordDisconnectsAfterTheResyncTimeout) {
  auto& l = MakeLink();
  ASSERT_TRUE(l.Open());
  Command("fault partial-record 1");
  l.PushCommands(std::make_shared<const TCommandList>(PointCommands(0, 4)));
  ASSERT_TRUE(loop.RunUntil([&] { return Logged("fault partial-record"); }));
  // The marker wait on a stopped clock: once the module has answered the marker and the
  // reader has taken and stored every whole record, the 5000 ms pass without the marker.
  // The reader's waits for the rest of a record end after one slice each.
  env.StopTransferClock(TPxiIO::kTransferTimeoutMs);
  std::size_t leftOver = 0;
  env.markerWait = [&](TLinkEvent& e) {
    if (!PollUntil([&] { return Logged("marker 1") && (leftOver = DataFifoRemaining()) < 12; })) return false;
    const int reads = counts.readsStarted.load();
    return PollUntil([&] { return counts.readsStarted.load() > reads; }) && e.TryTake();
  };
  l.Resync();
  EXPECT_FALSE(l.Connected());
  EXPECT_EQ(disconnects, 1);
  EXPECT_EQ(env.markerTimeouts.back(), std::chrono::milliseconds(TScannerThreads::kResyncTimeoutMs));
  // The transport never hands out part of a record: half of one stayed in the FIFO.
  EXPECT_EQ(leftOver, 6u);
  // The closed link opens again.
  Command("fault clear");
  EXPECT_TRUE(l.Open());
}

TEST_F(PxiEmulated, BadInputToTheTransportFailsCleanly) {
  auto& l = MakeLink();
  ASSERT_TRUE(l.Open());
  TPxiIO io(device, env);
  int h = -1;
  ASSERT_TRUE(io.Open(h, env.resourceName, false));
  std::uint8_t small[95];
  std::size_t got = 9;
  EXPECT_FALSE(io.BulkRead(h, small, 47, got));  // no room for one record
  EXPECT_EQ(got, 0u);
  env.StopTransferClock(TPxiIO::kTransferTimeoutMs);
  EXPECT_TRUE(io.BulkRead(h, small, 95, got));  // nothing waits: no data
  EXPECT_EQ(got, 0u);
  EXPECT_FALSE(io.ControlTransfer(h, 3, 0, 0, 1, nullptr, 8, nullptr));  // no buffer
  // A read far outside the memory is refused by the module and fails the transfer.
  std::uint8_t buf[8];
  EXPECT_FALSE(io.ControlTransfer(h, 3, 0xFFFF, 0xFFFF, 1, buf, 8, nullptr));
  ASSERT_TRUE(loop.RunUntil([] { return TPxiSessionState::Instance().UseCount() == 4; }));
  io.Close(h);
  EXPECT_EQ(TPxiSessionState::Instance().UseCount(), 3);
}

// A module that never stops streaming: flushing takes what waited when it began and returns.
TEST_F(PxiEmulated, FlushingAStreamingModuleEnds) {
  auto& l = MakeLink();
  ASSERT_TRUE(l.Open());
  TPxiIO io(device, env);
  int h = -1;
  ASSERT_TRUE(io.Open(h, env.resourceName, false));
  Command("fault flood on");
  auto flushed = std::async(std::launch::async, [&] { io.FlushInput(h); });
  const bool ended = flushed.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  Command("fault flood off");
  EXPECT_TRUE(ended);
  flushed.wait();
  io.Close(h);
}

}  // namespace
}  // namespace orbel::test
