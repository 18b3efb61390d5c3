// The engine on the simulated analyzer: the simulation reads the points the engine publishes.
#include "simulated_analyzer.h"
#include "sweep/fixed_sweep_range.h"

#include <gtest/gtest.h>

namespace orbel::test {
namespace {

TEST(ScannerOnSimulation, SweepsEndToEndOnThePublishedPoints) {
  TDevice device;
  device.DemoMode = true;
  device.ModelType = 44;
  device.LoadModelRow();
  TScannerSeams seams;
  int alignments = 0;
  seams.RunFrequencyAlignment = [&] { return ++alignments, false; };
  SimulatedAnalyzer analyzer(device, "Sim7", seams);
  TScanner& scanner = *analyzer.scanner;
  TTestEnvironment& env = analyzer.env;
  TTestLoop& loop = analyzer.loop;

  TFixedSweepRange range;
  range.Points.resize(4);
  for (std::size_t i = 0; i < 4; ++i) {
    range.Points[i].Stimulus = 1e9 * static_cast<double>(i + 1);
    range.Points[i].IFBW = 1e3;
  }
  scanner.Add(range);
  const std::int64_t t0 = analyzer.now;
  ASSERT_TRUE(scanner.Connect()) << (env.errors.empty() ? "" : env.errors[0]);
  EXPECT_TRUE(scanner.Started());
  // The simulation answers at once: the start-up waits for no power-up or zeroing time.
  EXPECT_LT(analyzer.now - t0, 100);
  // No frequency alignment in simulation; the sweep starts from the built list.
  EXPECT_EQ(alignments, 0);
  EXPECT_TRUE(scanner.Status().Checks().FreqAlignOk);
  ASSERT_TRUE(loop.RunUntil([&] { return range.SweepEnds >= 2; }));
  // Only point records were stored (the replies to step records are control codes), one per
  // point and pass, in order.
  ASSERT_GE(range.Stored.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(range.Stored[i].second, i % 4);
  // The simulation measured the published frequencies: points at different frequencies
  // answer with different waves.
  EXPECT_NE(range.Records[0].TestWaveRe(0), range.Records[3].TestWaveRe(0));
  scanner.Disconnect();
  EXPECT_FALSE(scanner.PointBoard()->Started());
}

}  // namespace
}  // namespace orbel::test
