#pragma once
// The remote servers with the sweep engine on the emulated PXI module sweeping the channels'
// scan ranges: a steady-clock poll loop as the main loop (it runs what the link's threads
// post), sixteen channel windows of which two are in use, the engine installed for the
// commands (a scanner module lent the test's engine) and as the global registers' source, and the servers on free loopback ports.
// The servers' parsers share one session context, which a test fills with what its commands
// reach (a calibration module front end, an analyzer); it is empty, as a tool's, until then.
// Clients on the test's thread pass the loop while they wait; steps that must run while a
// command is parked are queued with When().
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel_accessors.h"
#include "platform/poll_event_loop.h"
#include "scpi/servers/remote_startup.h"
#include "scpi/commands/sweep_engine_access.h"
#include "sweep/scanner/scanner_module.h"
#include "scpi/status/sweep_status_sources.h"
#include "support/scpi/engine_servers.h"
#include "support/scpi/server_fixture.h"
#include "support/remote_clients/line_client.h"
#include "support/sweep/swept_channels.h"

namespace orbel::test {

class SweepHost : public ::testing::Test {
protected:
  // A manual clock moves only while the loop is idle (platform/poll_event_loop.h).
  explicit SweepHost(platform::PollEventLoop::ClockKind clock = platform::PollEventLoop::ClockKind::Steady)
      : loop(clock) {
    platform::installMainLoop(&loop);
    // The engine's link posts into a queue of its own; the main loop runs it.
    bridge = loop.startPeriodic(std::chrono::milliseconds(1), [this] { swept.loop.RunPending(); });
    // Sixteen channel windows, two in use; the others hold.
    swept.AddChannels(kMaxChannelCount);
    swept.SetChannelsInUse(2);
    for (int i = 0; i < kMaxChannelCount; ++i) {
      TScanRange& r = swept.Range(i);
      r.Plan().BeginUpdate();
      r.Plan().SetPoints(5);
      r.Plan().SetStartFrequency(1e9);
      r.Plan().SetStopFrequency(1.4e9);
      const int needs[2][2] = {{kMeasSParameter, 0}, {0, 0}};  // S11 measured
      r.Raw().SetMeasurementRequests(needs);
      if (i >= 2) r.Raw().SetTriggerMode(0);
      r.Plan().EndUpdate();
    }
    scanner = swept.scanner.get();
    // The commands reach the engine through the one module, here lent the test's engine.
    module = std::make_unique<TScannerModule>(*scanner);
    InstallScannerModule(module.get());

    remote = StartEngineServers(loop, *scanner);
    remote->SetContext(&context);
  }
  ~SweepHost() override {
    remote.reset();
    InstallScannerModule(nullptr);
    module.reset();
    swept.Command("fault clear");
    loop.stopTimer(bridge);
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
    ASSERT_TRUE(swept.Connect()) << (swept.env.errors.empty() ? "" : swept.env.errors[0]);
  }
  void Command(const std::string& c) { ASSERT_TRUE(swept.Command(c)) << c; }
  TScanRange& Range(int channel) { return swept.Range(channel); }

  // Passes the loop until pred holds; false after a generous bound.
  bool RunUntil(const std::function<bool()>& pred, int passes = 20000) {
    for (int i = 0; i < passes; ++i) {
      if (pred()) return true;
      loop.processEvents(std::chrono::milliseconds(2));
    }
    return pred();
  }
  // Runs fn from the loop once pred holds, while whatever command is parked at that moment.
  void When(std::function<bool()> pred, std::function<void()> fn) {
    loop.startTimer(std::chrono::milliseconds(1), [this, pred = std::move(pred), fn = std::move(fn)]() mutable {
      if (pred())
        fn();
      else
        When(std::move(pred), std::move(fn));
    });
  }
  // Connections whose message is parked or running.
  int Waiting() {
    int n = 0;
    remote->ForEachParser([&](CScpiParser& p) { n += p.Processing() ? 1 : 0; });
    return n;
  }

  platform::PollEventLoop loop;
  SweptChannels swept{SweepBackend::EmulatedModule};
  TScanner* scanner = nullptr;
  std::unique_ptr<TScannerModule> module;
  AnalyzerContext context;
  std::unique_ptr<RemoteStartup> remote;

private:
  platform::TimerId bridge{};
};

}  // namespace orbel::test
