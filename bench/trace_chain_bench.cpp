// The trace's whole chain over a measured trace (data math DIV with a memory, phase offset,
// electrical delay, format, smoothing), as every recompute and a sweep's points run it:
//   Chain/<points>/<format>   TTrace::Recalculate on a channel's trace
//   Floor/<points>            a plain loop reading the measured values and memory and writing
//                             the chain's four arrays: the memory floor of the same bytes
//   RangeFloor/<points>       the same loop reading the measured values where the scan range
//                             keeps them (the array of the trace's path, in point order)
// 200001 and 500001 points with a 1 % aperture (the running mean), 4474 points with 20 %
// (the widest weighted mean). Medians of the repetitions; the summary judges each row
// against its target per point (50 ns, 80 ns for the phase formats) and prints the floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/default_repetitions.h"
#include "bench/median_collector.h"
#include "bench/target_report.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "trace/parameter_names.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel {
namespace {

struct Size {
  int points;
  double aperture;
};
constexpr Size kSizes[] = {{4474, 20.0}, {200001, 1.0}, {500001, 1.0}};
struct FormatRow {
  int index;
  const char* name;
  double targetNs;
};
constexpr FormatRow kFormats[] = {{0, "LogMag", 50}, {5, "LinMag", 50}, {2, "Phase", 80}, {3, "ExpPhase", 80},
                                  {4, "GDelay", 80}};

// The module a tool plans for holds at most 200001 points: the bench's analyzer holds the
// 500001 of the largest models, so every row sweeps the points it names.
struct LargeModule {
  TDevice device;
  LargeModule() {
    device.LoadModelRow();
    device.MaxPoints = 500001;
    TDevice::Install(&device);
  }
  ~LargeModule() { TDevice::Install(nullptr); }
};

struct Bench {
  LargeModule module;
  TraceChannelParts parts;
  FObjectPtr<TChannel> channel;
  TTrace* trace = nullptr;

  explicit Bench(const Size& size) {
    InstallChannelParts(&parts);
    channel = CreateFObject<TChannel>(nullptr, nullptr);
    TScanRange& r = *channel->ScanRange;
    r.Plan().SetStartFrequency(1e9, true);
    r.Plan().SetStopFrequency(2e9, true);
    r.Plan().SetPoints(size.points);
    std::vector<double> values;
    for (int i = 0; i < r.Plan().Count(); ++i) {
      values.push_back(0.5 + 1e-6 * i);
      values.push_back(0.3 - 2e-6 * i);
    }
    r.SetMeasuredData(0, 0, values);
    trace = &AsTrace(channel->Trace(0));
    trace->Memories().Memorize();
    r.SetMeasuredData(0, 0, std::vector<double>(values.rbegin(), values.rend()));
    trace->Memories().SetDataMath(kMathDivide);
    trace->Response().SetPhaseOffset(12.5);
    trace->Response().SetElectricalDelay(1.3e-9);
    trace->Response().SetSmoothAperture(size.aperture);
    trace->Response().SetSmoothing(true);
    if (r.Plan().Count() != size.points) std::fprintf(stderr, "sweep holds %d points, not %d\n", r.Plan().Count(), size.points);
  }
  ~Bench() {
    channel.reset();
    InstallChannelParts(nullptr);
  }
};

void BM_Chain(benchmark::State& state, int s, int f) {
  const Size& size = kSizes[s];
  Bench b(size);
  b.trace->Scales().SetFormat(kFormats[f].index);
  for (auto _ : state) {
    b.trace->Recalculate();
    benchmark::DoNotOptimize(b.trace->GetDisplayData().data());
  }
}

void BM_Floor(benchmark::State& state, int s) {
  const size_t n = static_cast<size_t>(kSizes[s].points);
  std::vector<Complex> measured(n, Complex{0.5, 0.3}), memory(n, Complex{0.4, 0.1}), points(n), domain(n);
  std::vector<ValuePair> formatted(n), display(n);
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) points[i] = measured[i] + memory[i];
    for (size_t i = 0; i < n; ++i) domain[i] = points[i];
    for (size_t i = 0; i < n; ++i) formatted[i] = {domain[i].re, domain[i].im};
    for (size_t i = 0; i < n; ++i) display[i] = formatted[i];
    benchmark::DoNotOptimize(display.data());
    benchmark::ClobberMemory();
  }
}

void BM_RangeFloor(benchmark::State& state, int s) {
  Bench b(kSizes[s]);
  const TScanRange& r = *b.channel->ScanRange;
  const size_t n = static_cast<size_t>(r.Plan().Count());
  std::vector<Complex> memory(n, Complex{0.4, 0.1}), points(n), domain(n);
  std::vector<ValuePair> formatted(n), display(n);
  for (auto _ : state) {
    const Complex* measured = r.PathValues(0, 0);
    for (size_t i = 0; i < n; ++i) points[i] = measured[i] + memory[i];
    for (size_t i = 0; i < n; ++i) domain[i] = points[i];
    for (size_t i = 0; i < n; ++i) formatted[i] = {domain[i].re, domain[i].im};
    for (size_t i = 0; i < n; ++i) display[i] = formatted[i];
    benchmark::DoNotOptimize(display.data());
    benchmark::ClobberMemory();
  }
}

std::string ChainName(int s, int f) {
  return "Chain/" + std::to_string(kSizes[s].points) + "/" + kFormats[f].name;
}
std::string FloorName(int s) { return "Floor/" + std::to_string(kSizes[s].points); }
std::string RangeFloorName(int s) { return "RangeFloor/" + std::to_string(kSizes[s].points); }
// How the reporter names a row timed in real time.
std::string Reported(const std::string& name) { return name + "/real_time"; }

void Register() {
  for (int s = 0; s < 3; ++s) {
    benchmark::RegisterBenchmark(FloorName(s).c_str(), BM_Floor, s)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(RangeFloorName(s).c_str(), BM_RangeFloor, s)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int f = 0; f < 5; ++f)
      benchmark::RegisterBenchmark(ChainName(s, f).c_str(), BM_Chain, s, f)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
}

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  orbel::Register();
  const orbel::bench::RowTimes medians =
      orbel::bench::RunForMedians(argc, argv, "5", orbel::bench::RepetitionOrder::Grouped, "/4474(/|$)");
  using namespace orbel;
  std::printf("\nTrace chain, medians of wall time per point (ns), load %.1f\n%-28s %10s %10s %11s %8s %8s\n",
              bench::LoadAverage(), "row", "ns/pt", "floor", "range floor", "target", "");
  for (int s = 0; s < 3; ++s) {
    const double n = kSizes[s].points;
    const auto floor = medians.find(Reported(FloorName(s)));
    const double floorNs = floor == medians.end() ? 0 : floor->second / n;
    const auto rangeFloor = medians.find(Reported(RangeFloorName(s)));
    const double rangeFloorNs = rangeFloor == medians.end() ? 0 : rangeFloor->second / n;
    for (int f = 0; f < 5; ++f) {
      const auto it = medians.find(Reported(ChainName(s, f)));
      if (it == medians.end()) continue;
      const double ns = it->second / n;
      std::printf("%-28s %10.1f %10.2f %11.2f %8.0f %8s\n", ChainName(s, f).c_str(), ns, floorNs, rangeFloorNs,
                  kFormats[f].targetNs, ns <= kFormats[f].targetNs ? "met" : "not met");
    }
  }
  return orbel::bench::ExitStatus(medians);
}
