#pragma once
// The remote servers with the sweep engine on the emulated PXI module: a steady-clock poll
// loop as the main loop (the link's threads post into it), the engine installed for the
// commands and as the global registers' source, and the servers on free loopback ports.
// Clients on the test's thread pass the loop while they wait; steps that must run inside a
// command's wait are queued with When().
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "foundation/data_folders.h"
#include "foundation/fast_ini.h"
#include "link/pxi_io.h"
#include "model/channel_accessors.h"
#include "platform/fpga/nifpga_library.h"
#include "platform/poll_event_loop.h"
#include "scpi/remote_startup.h"
#include "scpi/sweep_engine_access.h"
#include "scpi/sweep_status_sources.h"
#include "server_fixture.h"
#include "support/link/link_test_support.h"
#include "support/platform/emulated_module_client.h"
#include "support/remote_clients/line_client.h"
#include "sweep/fixed_sweep_range.h"

namespace orbel::test {

// A channel window that shows nothing.
class NoWindow final : public ChannelWindow {
public:
  bool IsMaximized() const override { return false; }
  void SetMaximize(bool) override {}
  void ChannelChanged() override {}
  void RequestRepaint() override {}
  void ScheduleOffsetAdjust() override {}
  void CloseMarkerEditor(const ChannelMarker&) override {}
};

// The sixteen channel windows, the first `inUse` of them in use, installed while they live.
struct ChannelWindows {
  explicit ChannelWindows(int inUse) {
    std::vector<TChannel*> list;
    for (int i = 0; i < kMaxChannelCount; ++i) {
      channels.push_back(CreateFObject<TChannel>(nullptr, &window));
      list.push_back(channels.back().get());
    }
    views = std::make_unique<ChannelsInUse>(list, inUse);
    InstallChannelViews(views.get());
  }
  ~ChannelWindows() { InstallChannelViews(nullptr); }
  TScanRange& Range(int i) { return *channels[static_cast<std::size_t>(i)]->ScanRange; }

  NoWindow window;
  std::vector<FObjectPtr<TChannel>> channels;
  std::unique_ptr<ChannelsInUse> views;
};

class SweepHost : public ::testing::Test {
protected:
  SweepHost() {
    namespace fpga = platform::fpga;
    platform::installMainLoop(&loop);
    const char* set = std::getenv(fpga::kNiFpgaLibraryEnv);
    if (!set || !*set) setenv(fpga::kNiFpgaLibraryEnv, EmulatorLibraryPath().c_str(), 1);
    static int counter = 0;
    env.resourceName = "PXI11Slot" + std::to_string(++counter);
    env.programResources = true;
    module = std::make_unique<EmulatedModuleClient>(env.resourceName);

    range.Mode = 2;
    range.Points.resize(5);
    for (std::size_t i = 0; i < range.Points.size(); ++i) {
      range.Points[i].IFBW = 1e4;
      range.Points[i].Stimulus = 1e9 + 1e6 * static_cast<double>(i);
    }
    scanner = std::make_unique<TScanner>(device, Context(), Timing());
    scanner->Add(range);
    InstallSweepEngine(scanner.get());

    // The servers' own settings as other tests of this process left them are not ours.
    TFastIni setup(GetSetupFilePath(true));
    setup.EraseSection("SocketSvrSetup");
    setup.EraseSection("HislipSvrSetup");
    setup.Save();
    StartupOptions options;
    options.socketServerGiven = options.socketServerOn = true;
    options.socketPortGiven = true;
    options.socketPort = FreeLoopbackPort();
    options.hislipPortGiven = true;
    options.hislipPort = FreeLoopbackPort();
    remote = std::make_unique<RemoteStartup>(loop, options, std::vector<std::uint16_t>{}, nullptr,
                                             SweepEngineStatusSources(*scanner));
  }
  ~SweepHost() override {
    remote.reset();
    InstallSweepEngine(nullptr);
    module->command("fault clear");
    scanner.reset();
    platform::installMainLoop(nullptr);
  }

  ClientIdle Idle() {
    return [this](int, bool) { loop.processEvents(std::chrono::milliseconds(2)); };
  }
  std::unique_ptr<LineClient> Client() {
    auto c = std::make_unique<LineClient>(Idle());
    EXPECT_TRUE(c->Connect(remote->SocketServer().Port()));
    return c;
  }
  void Connect() {
    ASSERT_TRUE(scanner->Connect());
    ASSERT_TRUE(scanner->Started);
  }
  void Command(const std::string& c) { ASSERT_TRUE(module->command(c)) << c; }

  // Passes the loop until pred holds; false after a generous bound.
  bool RunUntil(const std::function<bool()>& pred, int passes = 20000) {
    for (int i = 0; i < passes; ++i) {
      if (pred()) return true;
      loop.processEvents(std::chrono::milliseconds(2));
    }
    return pred();
  }
  // Runs fn from the loop once pred holds: inside whatever command waits at that moment.
  void When(std::function<bool()> pred, std::function<void()> fn) {
    loop.startTimer(std::chrono::milliseconds(1), [this, pred = std::move(pred), fn = std::move(fn)]() mutable {
      if (pred())
        fn();
      else
        When(std::move(pred), std::move(fn));
    });
  }
  // Connections whose message is running (waiting, as the tests use it).
  int Waiting() {
    int n = 0;
    remote->ForEachParser([&](CScpiParser& p) { n += p.Processing() ? 1 : 0; });
    return n;
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Steady};
  ChannelWindows windows{2};
  TDevice device;
  TTestEnvironment env;
  TFixedSweepRange range;
  std::unique_ptr<EmulatedModuleClient> module;
  std::unique_ptr<TScanner> scanner;
  std::unique_ptr<RemoteStartup> remote;
  std::int64_t nowMs = 1000000;

private:
  TLinkContext Context() {
    TLinkContext ctx;
    ctx.Device = &device;
    ctx.Environment = &env;
    ctx.Poster = [this](std::function<void()> fn) { loop.post(std::move(fn)); };
    ctx.Transports = [this] { return std::make_unique<TPxiIO>(device, env); };
    return ctx;
  }
  // The engine's own waits run on a clock of their own, passing the loop once.
  TScannerTiming Timing() {
    TScannerTiming timing;
    timing.NowMs = [this] { return nowMs; };
    timing.Sleep = [this](int ms) { nowMs += ms; };
    timing.WaitWithMessages = [this](int ms) {
      nowMs += ms;
      loop.processEvents(std::chrono::milliseconds(0));
    };
    timing.NowSeconds = [this] { return static_cast<double>(nowMs) / 1000.0; };
    return timing;
  }
};

}  // namespace orbel::test
