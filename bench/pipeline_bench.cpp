// Per-point pipeline of a two-port channel over 200001 points: full two-port correction, then
// port extension, de-embedding and impedance conversion added stage by stage, next to a plain
// copy of the same raw data (the memory floor). Prints ns per point and the ratio to the floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <fstream>
#include <memory>

#include "foundation/data_folders.h"
#include "model/scan_range.h"

namespace orbel {
namespace {

constexpr int kPoints = 200001;

std::vector<TRawPointData> MakeRecords(int source) {
  std::vector<TRawPointData> v(kPoints);
  for (int i = 0; i < kPoints; ++i) {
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
  for (int k = 0; k <= 10; ++k)
    out << 0.3 + 0.87 * k << " 0.05 0.01 0.9 -0.1 0.9 -0.1 0.03 0.02\n";
  return "bench_fixture";
}

std::unique_ptr<TScanRange> MakeChannelRange(int stages) {
  auto r = std::make_unique<TScanRange>();
  r->SetPoints(kPoints);
  const int req[2][2] = {{1, 1}, {1, 1}};
  r->SetMeasurementRequests(req);
  const int ports[2] = {0, 1};
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) {
      auto t = std::make_unique<TCorrRange>(5, ports, *r);
      for (auto& p : t->Points) {
        p.Tracking = Complex{0.9, 0.05};
        p.Directivity = Complex{0.01, -0.02};
        p.Match = Complex{0.05, 0.03};
      }
      r->SetCorrection(a, b, std::move(t));
    }
  if (stages >= 2) {
    r->SetPortExtensionsEnabled(true);
    r->SetPortExtension(0, 50e-12);
    r->SetPortExtension(1, 70e-12);
  }
  if (stages >= 3) {
    r->SetSimulatorEnabled(true);
    r->SetDmbEnabled(true);
    r->LoadDmbFile(0, FixtureFile());
  }
  if (stages >= 4) {
    r->SetZConvEnabled(true);
    r->SetZConvValueRe(1, 75);
  }
  return r;
}

void RunSweep(benchmark::State& state, int stages) {
  auto r = MakeChannelRange(stages);
  const auto rec0 = MakeRecords(0), rec1 = MakeRecords(1);
  // First sweep builds the resampled tables and networks, as the first sweep after a change does.
  for (int i = 0; i < kPoints; ++i) r->PointArrived(0, i, rec0[static_cast<size_t>(i)]);
  for (int i = 0; i < kPoints; ++i) r->PointArrived(1, i, rec1[static_cast<size_t>(i)]);
  r->ClearReadyPoints();
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) r->PointArrived(0, i, rec0[static_cast<size_t>(i)]);
    for (int i = 0; i < kPoints; ++i) r->PointArrived(1, i, rec1[static_cast<size_t>(i)]);
    state.PauseTiming();
    r->ClearReadyPoints();  // the sweep engine empties the lists once per batch
    state.ResumeTiming();
    benchmark::DoNotOptimize(r->ScanPoint(kPoints / 2)->Data[1][0]);
  }
  state.counters["ns/point"] =
      benchmark::Counter(static_cast<double>(kPoints), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CopyFloor(benchmark::State& state) {
  const auto rec0 = MakeRecords(0), rec1 = MakeRecords(1);
  std::vector<std::unique_ptr<TScanPoint>> points;
  const double pf[2] = {1e9, 1e9};
  for (int i = 0; i < kPoints; ++i) points.push_back(std::make_unique<TScanPoint>(pf, 1e9));
  for (auto _ : state) {
    for (const auto* rec : {&rec0, &rec1})
      for (int i = 0; i < kPoints; ++i) {
        TScanPoint& p = *points[static_cast<size_t>(i)];
        const TRawPointData& d = (*rec)[static_cast<size_t>(i)];
        const int s = rec == &rec0 ? 0 : 1;
        p.R[0][s] = d.ref[0];
        p.R[1][s] = d.ref[1];
        p.T[0][s] = d.test[0];
        p.T[1][s] = d.test[1];
        p.Data[0][s] = d.test[0];
        p.Data[1][s] = d.test[1];
      }
    benchmark::DoNotOptimize(points[kPoints / 2]->Data[1][0]);
  }
  state.counters["ns/point"] =
      benchmark::Counter(static_cast<double>(kPoints), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FullTwoPort(benchmark::State& s) { RunSweep(s, 1); }
void BM_PlusPortExtension(benchmark::State& s) { RunSweep(s, 2); }
void BM_PlusDeembedding(benchmark::State& s) { RunSweep(s, 3); }
void BM_AllStages(benchmark::State& s) { RunSweep(s, 4); }

BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullTwoPort)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlusPortExtension)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlusDeembedding)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllStages)->Unit(benchmark::kMillisecond);

// Prints each stage's share and the ratio of every run to the copy floor. With repetitions,
// the mean and median rows are compared with the rows of the same kind; spreads are skipped.
class RatioReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const std::string kind = r.run_type == Run::RT_Aggregate ? r.aggregate_name : "";
      if (kind != "" && kind != "mean" && kind != "median") continue;
      const double ns = r.iterations ? r.cpu_accumulated_time / static_cast<double>(r.iterations) / kPoints * 1e9 : 0;
      const std::string name = r.benchmark_name();
      const bool floor = name.find("CopyFloor") != std::string::npos;
      Figures& f = figures_[kind];
      if (floor) f.floor = ns;
      std::printf("  %-30s %8.1f ns/point", name.c_str(), ns);
      if (f.floor > 0) std::printf("  (%.1f x floor)", ns / f.floor);
      if (f.prev > 0 && !floor && name.find("FullTwoPort") == std::string::npos)
        std::printf("  stage +%.1f ns", ns - f.prev);
      std::printf("%s\n", name.find("AllStages") != std::string::npos
                              ? (ns < 250 ? "  [target < 250 met]" : ns <= 500 ? "  [over 250 target]" : "  [OVER 500 LIMIT]")
                              : "");
      if (!floor) f.prev = ns;
    }
  }

private:
  struct Figures {
    double floor = 0, prev = 0;
  };
  std::map<std::string, Figures> figures_;
};

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  const auto dir = std::filesystem::temp_directory_path() / "orbel-bench-data";
  std::filesystem::create_directories(dir);
  setenv("ORBEL_DATA_DIR", dir.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  orbel::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::filesystem::remove_all(dir);
  return 0;
}
