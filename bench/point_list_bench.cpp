// Point-list rebuild of a 200001-point range on the PXI synthesizer model and the engine's
// factory tables (neutral tables, so every look-up takes its full path): port frequencies,
// the synthesizer search, power words, receiver factors and factory terms of every point.
// Linear sweep, and a power sweep whose points share one frequency (the neighbour search
// must stay linear). Judged against 5 us per point; the floor is a plain loop that fills the
// same per-point arrays from the frequency.
// The change of a sweeping channel on the emulated module to 200001 points (the point list
// with the DAC fits of the module's own tables, and the engine's programme), judged against
// 1 s of the main thread. The smoke run does all of it on lists of 2001 points.
#include "bench/bench_engine_support.h"
#include "bench/median_collector.h"
#include "bench/target_report.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_services.h"
#include "sweep/sweep_services_impl.h"
#include "tests/support/sweep/measuring_channel.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orbel {
namespace {

int listPoints = 200001;  // the smoke run's lists are of 2001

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
  range.Plan().BeginUpdate();
  range.Plan().SetPoints(listPoints);
  range.Plan().SetSweepType(sweepType);
  range.Plan().SetFixedFrequency(2.5e9);
  range.Plan().EndUpdate();
  if (range.Plan().Count() != listPoints) state.SkipWithError("the model limits the points");
  for (auto _ : state) {
    range.Plan().PlanChanged(true);
    benchmark::DoNotOptimize(range.Raw().RawPoint(listPoints / 2)->RfWords[0].data());
  }
  state.counters["s_per_point"] = benchmark::Counter(static_cast<double>(listPoints),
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
  std::vector<FloorPoint> points(listPoints);
  for (auto _ : state) {
    for (int i = 0; i < listPoints; ++i) {
      FloorPoint& p = points[static_cast<std::size_t>(i)];
      const double f = 300e3 + (9e9 - 300e3) * i / (listPoints - 1);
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
  state.counters["s_per_point"] = benchmark::Counter(static_cast<double>(listPoints),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(PlainLoopFloor)->Unit(benchmark::kMillisecond);

constexpr double kTargetChangeSeconds = 1;

// Page faults of the main thread so far (a fresh page of memory is one).
long MainThreadFaults() {
  rusage u{};
  getrusage(RUSAGE_THREAD, &u);
  return u.ru_minflt + u.ru_majflt;
}

double MainThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// A sweeping two-port channel on the emulated module (its own factory tables) changed from 201
// to 200001 points, as a points command changes it: the new point list with its power words
// and factory data, and the engine's new programme, all on the main thread. The time is the
// main thread's from the setter's call until the engine sweeps the new plan. A new channel
// each time (fresh point storage, the first change a user makes), or one channel changed back
// to 201 points between the timed changes.
void ChangeToListPoints(benchmark::State& state, bool newChannel) {
  static int counter = 0;
  ProgramResourcesEnvironment env("PXI7Slot" + std::to_string(++counter));
  TDevice device;
  device.ModelType = 44;
  device.LoadModelRow();
  BenchLoop loop;
  std::int64_t nowMs = 0;
  TScanner scanner(device, EmulatedModuleContext(device, env, loop), ManualEngineTiming(nowMs, loop));
  auto services = InstallScannerServices(scanner, env);
  const auto newMeasuringChannel = [] {
    auto c = CreateFObject<TChannel>(nullptr, nullptr);
    test::SetUpMeasuringChannel(*c, 201, 1e6);
    return c;
  };
  auto channel = newMeasuringChannel();
  if (!scanner.Connect() || !scanner.Started()) {
    state.SkipWithError(env.errors.empty() ? "the engine did not start" : env.errors.front().c_str());
    return;
  }
  // The channel changed again has had its many points once before.
  if (!newChannel) channel->ScanRange->Plan().SetPoints(listPoints);
  double cpu = 0;
  long faults = 0;
  for (auto _ : state) {
    if (newChannel) {
      channel.reset();
      channel = newMeasuringChannel();
    } else {
      channel->ScanRange->Plan().SetPoints(201);
    }
    loop.RunPending();
    const long faults0 = MainThreadFaults();
    const double cpu0 = MainThreadCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    channel->ScanRange->Plan().SetPoints(listPoints);
    loop.RunPending();
    const auto t1 = std::chrono::steady_clock::now();
    cpu += MainThreadCpuSeconds() - cpu0;
    faults += MainThreadFaults() - faults0;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    if (channel->ScanRange->Plan().Count() != listPoints || scanner.SweepState() != TSweepState::Meas) {
      state.SkipWithError("the engine does not sweep the new plan");
      break;
    }
  }
  const auto iterations = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["main_cpu_s"] = cpu / iterations;
  state.counters["page_faults"] = static_cast<double>(faults) / iterations;
  channel.reset();
  scanner.Disconnect();
}

// The rows of the change, named by the points they change to (registered once those are known).
std::string NewChannelRow() { return "ChangeOfANewChannelTo" + std::to_string(listPoints) + "Points"; }
std::string AgainRow() { return "ChangeTo" + std::to_string(listPoints) + "PointsAgain"; }

void RegisterChangeRows() {
  benchmark::RegisterBenchmark(NewChannelRow().c_str(), [](benchmark::State& s) { ChangeToListPoints(s, true); })
      ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
  benchmark::RegisterBenchmark(AgainRow().c_str(), [](benchmark::State& s) { ChangeToListPoints(s, false); })
      ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
}

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  const auto dir = std::filesystem::temp_directory_path() / ("orbel-point-list-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  setenv("ORBEL_DATA_DIR", dir.c_str(), 1);
  if (orbel::bench::SmokeRun(argc, argv)) orbel::listPoints = 2001;
  orbel::RegisterChangeRows();
  const orbel::bench::RowTimes ns = orbel::bench::RunForMedians(argc, argv, "5");
  const auto seconds = [&](const std::string& name) {
    const auto it = ns.find(name);
    return it == ns.end() ? -1.0 : it->second * 1e-9;
  };
  std::printf("\n");
  const std::string points = std::to_string(orbel::listPoints) + " points";
  orbel::bench::PrintLimitTarget("a new channel changed to " + points + " on the emulated module, main thread",
                                 seconds(orbel::NewChannelRow() + "/iterations:3/manual_time"), "s",
                                 orbel::kTargetChangeSeconds, true);
  orbel::bench::PrintLimitTarget("a channel changed to " + points + " again, main thread",
                                 seconds(orbel::AgainRow() + "/iterations:3/manual_time"), "s",
                                 orbel::kTargetChangeSeconds, true);
  std::filesystem::remove_all(dir);
  return orbel::bench::ExitStatus(ns);
}
