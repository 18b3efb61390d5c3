// The engine on the simulated analyzer: the simulation reads the points the engine publishes.
#include "link/demo_usb_io.h"
#include "link/device.h"
#include "support/link/link_test_support.h"
#include "sweep/fixed_sweep_range.h"
#include "sweep/scanner.h"

#include <gtest/gtest.h>

namespace orbel::test {
namespace {

TEST(ScannerOnSimulation, SweepsEndToEndOnThePublishedPoints) {
  TDevice device;
  device.DemoMode = true;
  device.ModelType = 44;
  device.LoadModelRow();
  TTestEnvironment env;
  env.resourceName = "Sim7";
  env.programResources = true;
  TTestLoop loop;
  std::shared_ptr<TDemoSimulation> sim;
  TLinkContext ctx;
  ctx.Device = &device;
  ctx.Environment = &env;
  ctx.Poster = loop.Poster();
  ctx.Transports = [&sim] { return std::make_unique<TDemoUsbIO>(sim); };
  std::int64_t now = 0;
  TScannerTiming timing;
  timing.NowMs = [&] { return now; };
  timing.Sleep = [&](int ms) { now += ms; };
  timing.WaitWithMessages = [&](int ms) {
    now += ms;
    loop.RunPending();
  };
  TScannerSeams seams;
  int alignments = 0;
  seams.RunFrequencyAlignment = [&] { return ++alignments, false; };
  TScanner scanner(device, std::move(ctx), timing, seams);
  TDemoSimulation::TConfig config;
  config.Device = &device;
  config.Environment = &env;
  config.Points = scanner.PointBoard.get();
  config.Sleep = [](std::chrono::milliseconds) {};
  sim = std::make_shared<TDemoSimulation>(config);

  TFixedSweepRange range;
  range.Points.resize(4);
  for (std::size_t i = 0; i < 4; ++i) {
    range.Points[i].Stimulus = 1e9 * static_cast<double>(i + 1);
    range.Points[i].IFBW = 1e3;
  }
  scanner.Add(range);
  ASSERT_TRUE(scanner.Connect()) << (env.errors.empty() ? "" : env.errors[0]);
  EXPECT_TRUE(scanner.Started);
  // No frequency alignment in simulation; the sweep starts from the built list.
  EXPECT_EQ(alignments, 0);
  EXPECT_TRUE(scanner.FreqAlignOk);
  ASSERT_TRUE(loop.RunUntil([&] { return range.SweepEnds >= 2; }));
  // Only point records were stored (the replies to step records are control codes), one per
  // point and pass, in order.
  ASSERT_GE(range.Stored.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(range.Stored[i].second, i % 4);
  // The simulation measured the published frequencies: points at different frequencies
  // answer with different waves.
  EXPECT_NE(range.Records[0].TestWaveRe(0), range.Records[3].TestWaveRe(0));
  scanner.Disconnect();
  EXPECT_FALSE(scanner.PointBoard->Started());
}

}  // namespace
}  // namespace orbel::test
