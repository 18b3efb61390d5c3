#pragma once
// An engine on the simulated analyzer: the link's simulation transport reading the points the
// engine publishes, a manual millisecond clock whose waits run the posted callbacks.
#include "link/transports/demo_usb_io.h"
#include "link/device.h"
#include "support/link/link_test_support.h"
#include "sweep/scanner/scanner.h"

#include <memory>
#include <string>

namespace orbel::test {

struct SimulatedAnalyzer {
  SimulatedAnalyzer(TDevice& device, const std::string& resourceName, TScannerSeams seams = {}) {
    env.resourceName = resourceName;
    env.programResources = true;
    TLinkContext ctx;
    ctx.Device = &device;
    ctx.Environment = &env;
    ctx.Poster = loop.Poster();
    ctx.Transports = [this] { return std::make_unique<TDemoUsbIO>(sim); };
    TScannerTiming timing;
    timing.NowMs = [this] { return now; };
    timing.Sleep = [this](int ms) { now += ms; };
    timing.WaitWithMessages = [this](int ms) {
      now += ms;
      loop.RunPending();
    };
    scanner = std::make_unique<TScanner>(device, std::move(ctx), timing, std::move(seams));
    TDemoSimulation::TConfig config;
    config.Device = &device;
    config.Environment = &env;
    config.Points = scanner->PointBoard().get();
    config.Sleep = [](std::chrono::milliseconds) {};
    sim = std::make_shared<TDemoSimulation>(config);
  }

  TTestEnvironment env;
  TTestLoop loop;
  std::shared_ptr<TDemoSimulation> sim;
  std::int64_t now = 0;
  std::unique_ptr<TScanner> scanner;
};

}  // namespace orbel::test
