#pragma once
// The main window on the emulated module, in-process, as the test forms measure with it: exact
// tables, no noise, identity error boxes; the calibration measurement record; the session's
// context with the window's analyzer holding the channels, and the window's wait.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/main_window.h"
#include "app/waiting_for.h"
#include "calkit/cal_hosts.h"
#include "calkit/cal_measure.h"
#include "calkit/data/cal_data_parts.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "link/device.h"
#include "platform/poll_event_loop.h"
#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace_parts.h"

namespace orbel::test {

class MainWindowOnModule : public ::testing::Test {
protected:
  MainWindowOnModule() {
    platform::installMainLoop(&loop);
    bridge = loop.startPeriodic(std::chrono::milliseconds(1), [this] { swept->loop.RunPending(); });
    swept = std::make_unique<SweptChannels>(SweepBackend::EmulatedModule);
    TDevice::Install(&swept->device);
    for (const char* c : {"tables neutral", "noise 0", "errors identity"}) EXPECT_TRUE(swept->Command(c)) << c;
    module = std::make_unique<TScannerModule>(*swept->scanner);
    InstallScannerModule(module.get());
    state.Engine = module.get();
    MainWindowModules m;
    m.device = &swept->device;
    m.engine = module.get();
    m.calMeasure = &state;
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
    EXPECT_TRUE(swept->Connect()) << (swept->env.errors.empty() ? "" : swept->env.errors[0]);
    // The session as the program composes it: the window's analyzer holds the channels.
    context = main->Context();
    context.channels = &main->Analyzer();
    // A wait ends once the engine stops sweeping (a module that stalled and was dropped).
    waits.SetEngineSweeping([this] { return swept->scanner->Run().Sweeping(); });
  }
  // A derived fixture's form is gone before this runs.
  ~MainWindowOnModule() override {
    if (state.State == 1) EndCalSweep(state);
    main->Shutdown();
    main.reset();
    InstallScannerModule(nullptr);
    module.reset();
    swept.reset();
    loop.stopTimer(bridge);
    TDevice::Install(nullptr);
    platform::installMainLoop(nullptr);
  }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Steady};
  platform::TimerId bridge = 0;
  CalDataChannelParts cal;
  TraceChannelParts traces{&cal};
  ScopedInstall tracesSeam{InstallChannelParts, &traces};
  std::unique_ptr<SweptChannels> swept;
  std::unique_ptr<TScannerModule> module;
  CalMeasureState state;
  ScopedInstall stateSeam{InstallCalMeasureState, &state};
  std::unique_ptr<TMain> main;
  AnalyzerContext context;
  TWaitingFor waits{loop};
};

}  // namespace orbel::test
