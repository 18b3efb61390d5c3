// Word building per point of a 200001-point PXI sweep (both words of one source port, as the
// point-list builder makes them: RF word, its frequency, LO word), against the floor of a plain
// loop over the same points that writes 32 bytes per point. Judged against 0.2 us per point.
// Programme building of the same sweep (the step and point records of one port), against the
// floor of a plain loop writing one 32-byte record per point; judged against 0.2 us per point.
#include "link/device.h"
#include "sweep/fixed_sweep_range.h"
#include "sweep/scanner/scanner.h"
#include "sweep/synth/synt_u7312.h"

#include "bench/median_collector.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace orbel {
namespace {

constexpr int kPoints = 200001;

std::vector<double> SweepFrequencies() {
  std::vector<double> f(kPoints);
  for (int i = 0; i < kPoints; ++i) f[static_cast<std::size_t>(i)] = 300e3 + (9e9 - 300e3) * i / (kPoints - 1);
  return f;
}

void WordBuildingPerPoint(benchmark::State& state) {
  const std::vector<double> f = SweepFrequencies();
  TSyntU7312 model(6.04e6);
  std::vector<TSynthWord> words(2 * f.size());
  TSynthWord warm;
  model.ComputeRfWord(warm, 1e9);  // the spur tables are built on first use
  for (auto _ : state) {
    for (std::size_t i = 0; i < f.size(); ++i) {
      TSynthWord& rf = words[2 * i];
      model.ComputeRfWord(rf, f[i]);
      model.ComputeLoWord(words[2 * i + 1], f[i], TSyntU7312::WordFrequency(rf));
    }
    benchmark::DoNotOptimize(words.data());
    benchmark::ClobberMemory();
  }
  state.counters["s_per_point"] = benchmark::Counter(static_cast<double>(kPoints),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(WordBuildingPerPoint)->Unit(benchmark::kMillisecond);

// The floor: one pass over the same points writing two 16-byte words from the frequency.
void PlainLoopFloor(benchmark::State& state) {
  const std::vector<double> f = SweepFrequencies();
  std::vector<TSynthWord> words(2 * f.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < f.size(); ++i) {
      std::memcpy(words[2 * i].data(), &f[i], sizeof(double));
      std::memcpy(words[2 * i + 1].data(), &f[i], sizeof(double));
    }
    benchmark::DoNotOptimize(words.data());
    benchmark::ClobberMemory();
  }
  state.counters["s_per_point"] = benchmark::Counter(static_cast<double>(kPoints),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(PlainLoopFloor)->Unit(benchmark::kMillisecond);

void ProgrammeBuildingPerPoint(benchmark::State& state) {
  const std::vector<double> f = SweepFrequencies();
  TDevice device;
  TScanner scanner(device, TLinkContext{&device, nullptr, {}, {}, nullptr});
  TFixedSweepRange range;
  range.Points.resize(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    TProgrammePoint& p = range.Points[i];
    scanner.Synth().ComputeRfWord(p.RfWords[0], f[i]);
    scanner.Synth().ComputeLoWord(p.LoWords[0], f[i], TSyntU7312::WordFrequency(p.RfWords[0]));
    p.PortFrequency = {f[i], f[i]};
    p.IFBW = 1e4;
    p.Stimulus = f[i];
  }
  scanner.Add(range);
  for (auto _ : state) {
    scanner.BuildSweepList();
    benchmark::DoNotOptimize(scanner.SweepList().front().Commands->data());
  }
  state.counters["s_per_point"] = benchmark::Counter(static_cast<double>(kPoints),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ProgrammeBuildingPerPoint)->Unit(benchmark::kMillisecond);

// The floor: one 32-byte record per point appended to a fresh list.
void RecordAppendFloor(benchmark::State& state) {
  const std::vector<double> f = SweepFrequencies();
  for (auto _ : state) {
    TCommandList list;
    list.reserve(2 * f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
      TCmdRequest r(static_cast<std::uint16_t>(i & 0xFF));
      std::memcpy(r.Bytes.data() + 2, &f[i], sizeof(double));
      list.push_back(r);
    }
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["s_per_point"] = benchmark::Counter(static_cast<double>(kPoints),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(RecordAppendFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) { return orbel::bench::ExitStatus(orbel::bench::RunForMedians(argc, argv, "9")); }
