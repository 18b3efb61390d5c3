// Per-point pipeline of a two-port channel over 200001 points, both source ports arriving:
//   StreamFloor     a plain loop streaming the bytes the full chain must read and write per
//                   point (raw waves in; error terms, port-extension factors and fixture
//                   networks read; stored waves and the corrected block out): the memory floor
//   Arrival         the range's own arrival with every stage off (storing the waves and
//                   ratios in the range's point layout)
//   FullTwoPort     + full two-port error correction
//   PortExtension   + port extension on both ports
//   Deembedding     + de-embedding on both ports
//   FullChain       + port impedance conversion
// Steady sweeps (tables built) and first sweeps after a change of the sweep (tables built
// during the sweep) are timed apart; the first sweep of a new range is shown beside them. Each
// row runs with repetitions, every row's in one random order (on a shared machine whose speed
// drifts over seconds, a row and the floor it is judged against then meet the same spells); the
// summary gives medians of CPU and wall time per point and each stage's increment, then every
// target with its peer of the same run and the load: the full chain and the arrival against the
// floor, each first sweep against its steady one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/default_repetitions.h"
#include "bench/median_collector.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "model/scan_range.h"

namespace orbel {
namespace {

int sweepPoints = 200001;  // the smoke run sweeps 2001
constexpr double kTargetNsPerPoint = 150;  // full chain, quiet machine
constexpr double kTargetFloorRatio = 8;    // full chain against the streaming floor
constexpr double kTargetArrivalRatio = 4;  // the arrival with every stage off against the floor
constexpr double kTargetFirstSweepRatio = 3;  // the first sweep after a change against a steady one
constexpr double kBandStart = 0.3e9, kBandStop = 9e9;  // the sweep, inside the fixture's band
constexpr double kStartShift = 1e6;  // the change before a first sweep: the start moves this much
constexpr const char* kStateSection = "Bench";

enum Stage { kArrival, kFullTwoPort, kPortExtension, kDeembedding, kFullChain, kStageCount };
const char* const kStageNames[kStageCount] = {"Arrival", "FullTwoPort", "PortExtension", "Deembedding",
                                              "FullChain"};

std::vector<TRawPointData> MakeRecords(int source) {
  std::vector<TRawPointData> v(sweepPoints);
  for (int i = 0; i < sweepPoints; ++i) {
    const double x = 1e-5 * i;
    v[static_cast<size_t>(i)].ref[0] = v[static_cast<size_t>(i)].ref[1] = Complex{0.9 + x, 0.1};
    v[static_cast<size_t>(i)].test[0] = Complex{0.3 - x, 0.2 + source * 0.1};
    v[static_cast<size_t>(i)].test[1] = Complex{0.6, -0.3 + x};
  }
  return v;
}

std::string FixtureFile() {
  const std::string dir = GetDataFolder(DataFolder::Fixture, true);
  std::ofstream out(dir + "bench_fixture.s2p");
  out << "# GHz S RI R 50\n";
  for (int k = 0; k <= 10; ++k) out << 0.3 + 0.87 * k << " 0.05 0.01 0.9 -0.1 0.9 -0.1 0.03 0.02\n";
  return "bench_fixture";
}

// The four tables of a full two-port calibration (both ports, method code 5) as a state file
// holds them, 11 points over the band; the first sweep resamples them to the sweep's points.
TFastIni CalibrationState() {
  TFastIni ini;
  ini.WriteBool(kStateSection, "CorrectionEnabled", true);
  for (int a = 1; a <= 2; ++a)
    for (int b = 1; b <= 2; ++b) {
      const std::string section = std::string(kStateSection) + "\\Correction\\" + std::to_string(a) + std::to_string(b);
      ini.WriteInteger(section, "Type", 5);
      ini.WriteInteger(section, "CalPorts[0]", 0);
      ini.WriteInteger(section, "CalPorts[1]", 1);
      for (int k = 0; k <= 10; ++k) {
        char line[160];
        std::snprintf(line, sizeof line, "%.12e %+.10e %+.10e %+.10e %+.10e %+.10e %+.10e",
                      kBandStart + k * (kBandStop - kBandStart) / 10, 0.9 - 0.001 * k, 0.05, 0.01, -0.02, 0.05, 0.03);
        ini.AddLine(section + "\\Data", line);
      }
    }
  return ini;
}

std::unique_ptr<TScanRange> MakeChannelRange(int stage) {
  auto r = std::make_unique<TScanRange>();
  r->Plan().SetStopFrequency(kBandStop);
  r->Plan().SetStartFrequency(kBandStart);
  r->Plan().SetPoints(sweepPoints);
  const int req[2][2] = {{1, 1}, {1, 1}};
  r->Raw().SetMeasurementRequests(req);
  if (stage >= kFullTwoPort) {
    TFastIni state = CalibrationState();
    r->LoadCorrections(state, kStateSection);
  }
  if (stage >= kPortExtension) {
    r->SetPortExtensionsEnabled(true);
    r->SetPortExtension(0, 50e-12);
    r->SetPortExtension(1, 70e-12);
  }
  if (stage >= kDeembedding) {
    r->SetSimulatorEnabled(true);
    r->SetDmbEnabled(true);
    const std::string fixture = FixtureFile();
    r->LoadDmbFile(0, fixture);
    r->LoadDmbFile(1, fixture);
    r->SetDmbEnabledPort(0, true);
    r->SetDmbEnabledPort(1, true);
  }
  if (stage >= kFullChain) {
    r->SetZConvEnabled(true);
    r->SetZConvValueRe(1, 75);
  }
  return r;
}

struct Records {
  std::vector<TRawPointData> source[2] = {MakeRecords(0), MakeRecords(1)};
};
const Records& SweepRecords() {
  static const Records records;
  return records;
}

// One sweep: both source ports' records arrive, then the sweep engine empties the ready list
// (untimed when a timed loop runs).
void Sweep(TScanRange& r, benchmark::State* timed) {
  const Records& rec = SweepRecords();
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < sweepPoints; ++i) r.PointArrived(s, i, rec.source[s][static_cast<size_t>(i)]);
  if (timed) timed->PauseTiming();
  r.ClearReadyPoints();
  benchmark::DoNotOptimize(r.ScanPoint(sweepPoints / 2)->Data[1][0]);
  if (timed) timed->ResumeTiming();
}

void PerPoint(benchmark::State& state) {
  state.counters["ns/point"] = benchmark::Counter(
      static_cast<double>(sweepPoints), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Steady state: the first sweep (untimed) builds the resampled tables, networks and caches.
// Each stage must change the corrected data, or the row would time a stage that is off.
bool StageChangesTheData(int stage, const TScanRange& r) {
  static Complex previous[kStageCount];
  const Complex now = r.ScanPoint(sweepPoints / 2)->Data[1][0];
  previous[stage] = now;
  return stage == kArrival || !(now == previous[stage - 1]);
}

void BM_Steady(benchmark::State& state) {
  const int stage = static_cast<int>(state.range(0));
  auto r = MakeChannelRange(stage);
  Sweep(*r, nullptr);
  if (!StageChangesTheData(stage, *r)) {
    state.SkipWithError("the stage leaves the corrected data as they were: it is not active");
    return;
  }
  for (auto _ : state) Sweep(*r, &state);
  PerPoint(state);
}

// The first sweep after a change of the sweep (its start moves, so every resampled table,
// network and factor goes and is built again on the way), on a range that has swept before.
void BM_FirstSweep(benchmark::State& state) {
  auto r = MakeChannelRange(static_cast<int>(state.range(0)));
  Sweep(*r, nullptr);
  bool moved = false;
  for (auto _ : state) {
    state.PauseTiming();
    moved = !moved;
    r->Plan().SetStartFrequency(moved ? kBandStart + kStartShift : kBandStart);
    state.ResumeTiming();
    Sweep(*r, &state);
  }
  PerPoint(state);
}

// The first sweep of a range just made (set up untimed), whose tables start in fresh memory:
// shown beside the first sweep after a change, without a target.
void BM_NewRangeSweep(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto r = MakeChannelRange(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    Sweep(*r, &state);
    state.PauseTiming();
    r.reset();
    state.ResumeTiming();
  }
  PerPoint(state);
}

// What the full chain must move per point, as separate streams the way the chain keeps them.
constexpr int kRawIn = 8;     // reference and test waves of both receivers, both sources
constexpr int kTerms = 12;    // the twelve error terms
constexpr int kFactors = 2;   // one port-extension factor per port
constexpr int kNetworks = 8;  // the fixture network of each port (2 x 2)
constexpr int kWavesOut = 8;  // the stored waves
constexpr int kDataOut = 4;   // the corrected 2 x 2 block
constexpr int kFloorBytes = (kRawIn + kTerms + kFactors + kNetworks + kWavesOut + kDataOut) * 16;

void BM_StreamFloor(benchmark::State& state) {
  auto stream = [](int perPoint, double seed) {
    std::vector<Complex> v(static_cast<size_t>(sweepPoints) * perPoint);
    for (size_t k = 0; k < v.size(); ++k) v[k] = Complex{seed + 1e-9 * static_cast<double>(k), seed};
    return v;
  };
  const auto raw = stream(kRawIn, 0.5), terms = stream(kTerms, 0.1), factors = stream(kFactors, 0.9),
             networks = stream(kNetworks, 0.2);
  auto waves = stream(kWavesOut, 0), data = stream(kDataOut, 0);
  for (auto _ : state) {
    for (size_t i = 0; i < static_cast<size_t>(sweepPoints); ++i) {
      const Complex* in = &raw[i * kRawIn];
      Complex sum{};
      for (int k = 0; k < kTerms; ++k) sum = sum + terms[i * kTerms + k];
      for (int k = 0; k < kFactors; ++k) sum = sum + factors[i * kFactors + k];
      for (int k = 0; k < kNetworks; ++k) sum = sum + networks[i * kNetworks + k];
      for (int k = 0; k < kWavesOut; ++k) waves[i * kWavesOut + k] = in[k];
      for (int k = 0; k < kDataOut; ++k) data[i * kDataOut + k] = in[k] + sum;
    }
    benchmark::DoNotOptimize(waves.data());
    benchmark::DoNotOptimize(data.data());
    benchmark::ClobberMemory();
  }
  PerPoint(state);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * sweepPoints * kFloorBytes);
}

BENCHMARK(BM_StreamFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Steady)->DenseRange(kArrival, kFullChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSweep)->DenseRange(kArrival, kFullChain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewRangeSweep)->Arg(kFullChain)->Iterations(1)->Unit(benchmark::kMillisecond);

// Keeps the medians (or the single runs without repetitions) and prints the summary at the end.
class SummaryReporter : public bench::MedianCollector {
public:
  SummaryReporter(int argc, char** argv) : MedianCollector(argc, argv) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    MedianCollector::ReportRuns(runs);
    for (const Run& r : runs) {
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.error_occurred || (r.run_type != Run::RT_Iteration && !median)) continue;
      const std::string name = r.run_name.str();
      if (!median && medians_.count(name)) continue;
      Figures& f = figures_[name];
      if (median) {
        medians_[name] = true;
        f.repetitions = static_cast<int>(r.repetitions);
      } else {
        f.repetitions = std::max(f.repetitions, 1);
      }
      const double toSeconds = 1.0 / benchmark::GetTimeUnitMultiplier(r.time_unit);
      f.cpu = r.GetAdjustedCPUTime() * toSeconds;
      f.real = r.GetAdjustedRealTime() * toSeconds;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const Figures* floor = Find("BM_StreamFloor");
    std::printf("\nPipeline over %d points, two source ports (medians of the repetitions)\n", sweepPoints);
    std::printf("%-34s %12s %12s %10s %10s %12s\n", "row", "cpu ns/pt", "wall ns/pt", "x floor", "stage +ns",
                "wall ms/sweep");
    if (floor) Row("StreamFloor (" + std::to_string(kFloorBytes) + " B/pt)", *floor, floor, nullptr);
    for (const char* kind : {"BM_Steady", "BM_FirstSweep"}) {
      std::printf("%s\n", std::strcmp(kind, "BM_Steady") == 0 ? "steady sweeps (tables built):"
                                                                : "first sweeps after a change (building the tables):");
      const Figures* prev = nullptr;
      for (int s = 0; s < kStageCount; ++s) {
        const Figures* f = Find(std::string(kind) + "/" + std::to_string(s));
        if (!f) continue;
        Row(std::string("  ") + (s > kArrival ? "+ " : "") + kStageNames[s], *f, floor, prev);
        prev = f;
      }
    }
    if (const Figures* f = Find("BM_NewRangeSweep/" + std::to_string(kFullChain)))
      Row(std::string("first sweep of a new range, ") + kStageNames[kFullChain], *f, floor, nullptr);
    // The targets on CPU time per point, each against its peer of this run.
    const Figures* full = Find("BM_Steady/" + std::to_string(kFullChain));
    const Figures* arrival = Find("BM_Steady/" + std::to_string(kArrival));
    const double floorNs = floor ? PerPointNs(floor->cpu) : 0;
    const auto ns = [](const Figures* f) { return f ? PerPointNs(f->cpu) : -1.0; };
    std::printf("\n");
    bench::PrintLimitTarget("full chain on a quiet machine", ns(full), "ns/pt", kTargetNsPerPoint);
    bench::PrintRatioTarget("full chain against the floor", ns(full), "ns/pt", "floor", floorNs, kTargetFloorRatio);
    bench::PrintRatioTarget("arrival, every stage off, against the floor", ns(arrival), "ns/pt", "floor", floorNs,
                            kTargetArrivalRatio);
    for (int s = kFullTwoPort; s < kStageCount; ++s) {
      const Figures* first = Find("BM_FirstSweep/" + std::to_string(s));
      const Figures* steady = Find("BM_Steady/" + std::to_string(s));
      bench::PrintRatioTarget(std::string("first sweep after a change, up to ") + kStageNames[s] + ", against a steady one",
                              ns(first), "ns/pt", "steady", steady ? ns(steady) : 0, kTargetFirstSweepRatio);
    }
  }

private:
  struct Figures {
    double cpu = 0, real = 0;  // seconds per sweep
    int repetitions = 0;
  };

  static double PerPointNs(double seconds) { return seconds / sweepPoints * 1e9; }

  const Figures* Find(const std::string& prefix) const {
    for (const auto& [name, f] : figures_)
      if (name.rfind(prefix, 0) == 0 &&
          (name.size() == prefix.size() || name[prefix.size()] == '/' || name[prefix.size()] == '_'))
        return &f;
    return nullptr;
  }

  static void Row(const std::string& label, const Figures& f, const Figures* floor, const Figures* prev) {
    std::printf("%-34s %12.1f %12.1f", label.c_str(), PerPointNs(f.cpu), PerPointNs(f.real));
    if (floor) std::printf(" %9.2fx", f.cpu / floor->cpu);
    else std::printf(" %10s", "-");
    if (prev) std::printf(" %10.1f", PerPointNs(f.cpu - prev->cpu));
    else std::printf(" %10s", "");
    std::printf(" %12.1f   (%d runs)\n", f.real * 1e3, f.repetitions);
  }

  std::map<std::string, Figures> figures_;
  std::map<std::string, bool> medians_;
};

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  if (orbel::bench::SmokeRun(argc, argv)) orbel::sweepPoints = 2001;
  const auto dir = std::filesystem::temp_directory_path() / "orbel-bench-data";
  std::filesystem::create_directories(dir);
  setenv("ORBEL_DATA_DIR", dir.c_str(), 1);
  orbel::SummaryReporter reporter(argc, argv);
  // The targets compare rows with the floor and with each other: their repetitions interleave.
  orbel::bench::RunRows(reporter, argc, argv, "7", orbel::bench::RepetitionOrder::Interleaved);
  std::filesystem::remove_all(dir);
  return orbel::bench::ExitStatus(reporter.failures);
}
