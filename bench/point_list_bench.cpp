// Point-list rebuild of a 200001-point range on the PXI synthesizer model and the engine's
// factory tables (neutral tables, so every look-up takes its full path): port frequencies,
// the synthesizer search, power words, receiver factors and factory terms of every point.
// Linear sweep, and a power sweep whose points share one frequency (the neighbour search
// must stay linear). Judged against 5 us per point; the floor is a plain loop that fills the
// same per-point arrays from the frequency.
#include "link/device.h"
#include "model/scan_range.h"
#include "sweep/scanner.h"
#include "sweep/sweep_services_impl.h"

#include "default_repetitions.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace orbel {
namespace {

constexpr int kPoints = 200001;

struct Engine {
  Engine() : scanner(device, TLinkContext{&device, nullptr, {}, {}, nullptr}) {
    device.FrequencyTolerance = 1;
    services = InstallScannerSweepServices(scanner);
  }
  TDevice device;
  TScanner scanner;
  std::unique_ptr<TEngineSweepServices> services;
};

void Rebuild(benchmark::State& state, int sweepType) {
  Engine engine;
  TScanRange range;
  range.BeginUpdate();
  range.SetPoints(kPoints);
  range.SetSweepType(sweepType);
  range.SetFixedFrequency(2.5e9);
  range.EndUpdate();
  if (range.Count() != kPoints) state.SkipWithError("the model limits the points");
  for (auto _ : state) {
    range.PlanChanged(true);
    benchmark::DoNotOptimize(range.RawPoint(kPoints / 2)->RfWords[0].data());
  }
  state.counters["s_per_point"] = benchmark::Counter(static_cast<double>(kPoints),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void LinearSweepRebuildPerPoint(benchmark::State& state) { Rebuild(state, kSweepLin); }
BENCHMARK(LinearSweepRebuildPerPoint)->Unit(benchmark::kMillisecond);

void PowerSweepRebuildPerPoint(benchmark::State& state) { Rebuild(state, kSweepPow); }
BENCHMARK(PowerSweepRebuildPerPoint)->Unit(benchmark::kMillisecond);

// The floor: one pass filling, per point, the port frequencies, both ports' words and power
// settings, the receiver factors and the factory terms.
struct FloorPoint {
  double PortFrequency[2];
  TRawPointWords Words;
  double RcvMagFactor[2];
  Complex Factors[2][6];
};

void PlainLoopFloor(benchmark::State& state) {
  std::vector<FloorPoint> points(kPoints);
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      FloorPoint& p = points[static_cast<std::size_t>(i)];
      const double f = 300e3 + (9e9 - 300e3) * i / (kPoints - 1);
      p.PortFrequency[0] = p.PortFrequency[1] = f;
      for (int port = 0; port < 2; ++port) {
        std::memcpy(p.Words.RfWords[port].data(), &f, sizeof f);
        std::memcpy(p.Words.LoWords[port].data(), &f, sizeof f);
        p.Words.PowerWord[port] = {10, static_cast<std::uint16_t>(i)};
        p.RcvMagFactor[port] = 1;
        for (Complex& c : p.Factors[port]) c = Complex{f, 0};
      }
    }
    benchmark::DoNotOptimize(points.data());
    benchmark::ClobberMemory();
  }
  state.counters["s_per_point"] = benchmark::Counter(static_cast<double>(kPoints),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(PlainLoopFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  std::vector<char*> args = orbel::bench::WithDefaultRepetitions(argc, argv, "5");
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
