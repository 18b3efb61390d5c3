// The main window's state files at their largest: one save and one recall of sixteen channel
// windows (layout 15, 1601 points each, full two-port calibrations, save type 4 with two
// memories per trace), then a preset from that state. Beside them, in the same run, the floor:
// the same file's text written and read through the settings store alone. Medians.
#include "app/main_window.h"
#include "bench/median_collector.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "display/channel_window.h"
#include "display/display_properties.h"
#include "display/layout_cells.h"
#include "display/marker_properties.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "model/channel/channel.h"
#include "model/stages/correction_tables.h"
#include "model/scan_range.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using namespace orbel;

// Read once, when States is built, so main has to change it before the first benchmark runs.
int windowPoints = 1601;  // the smoke run's windows have 201
constexpr int kSaveType = 4;  // state, calibration and memories

// The window of sixteen channels, each calibrated and with two memories on every trace.
struct States {
  // Members are built from top to bottom, which the later ones rely on: parts takes the address of
  // calData and display takes markers.
  std::filesystem::path root;
  CalDataChannelParts calData;
  TraceChannelParts parts{&calData};
  TMarkerProperties markers;
  std::unique_ptr<TDisplayProperties> display;
  std::unique_ptr<TCalKitsDM> kits;
  std::unique_ptr<TMain> main;
  std::string path, floorPath;

  States() {
    root = std::filesystem::temp_directory_path() / ("orbel_app_states_bench_" + std::to_string(getpid()));
    // Must come before anything that asks for a data path, such as the window and the state files
    // below.
    setenv("ORBEL_DATA_DIR", root.c_str(), 1);
    InstallChannelParts(&parts);
    display = std::make_unique<TDisplayProperties>(markers);
    kits = std::make_unique<TCalKitsDM>();
    // The module pointers are plain addresses; States keeps ownership and has to outlive the
    // window's use of them.
    MainWindowModules m;
    m.display = display.get();
    m.markers = &markers;
    m.calKits = kits.get();
    // A failing step is only printed, so the set-up goes on; the check of the saved file below
    // catches missing data.
    m.reportFailure = [](const std::string& step, const std::string& what) {
      std::fprintf(stderr, "%s: %s\n", step.c_str(), what.c_str());
    };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
    main->Controllers().ChannelWindows().ChangeChannelLayout(15);
    // The fixed seed gives the same coefficients on each run, so file sizes and times can be
    // compared between runs.
    std::mt19937 g(5);
    std::uniform_real_distribution<double> u(-1, 1);
    const int ports[2] = {0, 1};
    for (int c = 0; c < main->Analyzer().ViewCount(); ++c) {
      TChannel& channel = main->Controllers().ChannelWindows().View(c).Channel();
      TScanRange& r = *channel.ScanRange;
      // Set before the corrections, which are constructed from this plan.
      r.Plan().SetPoints(windowPoints);
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
          // The two loops make one set for each pair of a and b, four a channel and 64 for sixteen
          // channels.
          auto t = std::make_unique<TCorrRange>(5, ports, r.Plan());  // a full two-port set
          for (TCorrPoint& p : t->Points) {
            // With u in -1 to 1 the real part stays within 0.75 to 0.95, so tracking is never near
            // zero. Directivity and match stay small, within 0.02 and 0.08.
            p.Tracking = {0.85 + 0.1 * u(g), 0.1 * u(g)};
            p.Directivity = {0.02 * u(g), 0.02 * u(g)};
            p.Match = {0.08 * u(g), 0.08 * u(g)};
          }
          r.Corrections().SetCorrection(a, b, std::move(t));
        }
      r.SetCorrectionEnabled(true);
      for (int t = 0; t < channel.TraceCount(); ++t) {
        TTrace& trace = GetTrace(c, t);
        // Stacking is switched on before the two Memorize calls, so that the second adds a memory;
        // the check below looks for it as Memory\1.
        trace.Memories().SetStackMemory(true);
        trace.Memories().Memorize();
        trace.Memories().Memorize();
      }
    }
    path = GetDataFilePath(DataFolder::State, "Bench16", ".sta", true);
    floorPath = GetDataFilePath(DataFolder::State, "BenchFloor", ".sta", true);
    main->Analyzer().SaveState(path, kSaveType, false);
    // What the figures stand for: the last window's second memory and calibration are in the file.
    const TFastIni saved{std::filesystem::path(path)};
    // Channels, traces and memories count from 0, so these are the sixteenth channel and its first
    // trace's second memory. Each section needs at least one line a point; otherwise the run ends
    // here rather than time a smaller file.
    if (saved.SectionLineCount("Channel15\\Trace0\\Memory\\1") < windowPoints ||
        saved.SectionLineCount("Channel15\\Correction\\12\\Data") < windowPoints) {
      std::fprintf(stderr, "the state file lacks its memories or calibration\n");
      std::exit(1);
    }
    // The floor works on its own copy, so its writes never touch the file that the recall
    // benchmarks read.
    std::filesystem::copy_file(path, floorPath, std::filesystem::copy_options::overwrite_existing);
  }
  // The window goes first, while the display, markers and kits it was given still exist. The parts
  // are then uninstalled before their members die, and the folder is removed last.
  ~States() {
    main->Shutdown();
    main.reset();
    InstallChannelParts(nullptr);
    std::filesystem::remove_all(root);
  }
};

// The benchmarks call this before their loops, so building the sixteen windows is not timed.
States& Shared() {
  static States states;
  return states;
}

void BM_StateSave(benchmark::State& state) {
  States& s = Shared();
  for (auto _ : state) s.main->Analyzer().SaveState(s.path, kSaveType, false);
  // The file size, which shows how much text the time stands for.
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(s.path));
}

void BM_StateRecall(benchmark::State& state) {
  States& s = Shared();
  for (auto _ : state) benchmark::DoNotOptimize(s.main->Analyzer().RecallState(s.path));
}

void BM_PresetFromState(benchmark::State& state) {
  States& s = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    // Recalled with the clock stopped, so that each preset starts from the full state and not from
    // the result of the preset before it.
    s.main->Analyzer().RecallState(s.path);
    state.ResumeTiming();
    s.main->Analyzer().Preset();
  }
}

// The floor: the same text through the store alone, written whole and read whole.
void BM_StoreWriteFloor(benchmark::State& state) {
  States& s = Shared();
  // Opened outside the loop, so that only Save is timed.
  TFastIni store{std::filesystem::path(s.floorPath)};
  for (auto _ : state) store.Save();
}

void BM_StoreReadFloor(benchmark::State& state) {
  States& s = Shared();
  for (auto _ : state) {
    // A new store in each iteration makes it go back to the file; the section lookup gives a
    // result to hold on to.
    TFastIni store{std::filesystem::path(s.floorPath)};
    benchmark::DoNotOptimize(store.SectionExists("Channel15"));
  }
}

BENCHMARK(BM_StateSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreWriteFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StateRecall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreReadFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresetFromState)->Unit(benchmark::kMillisecond);

void Judge(const std::map<std::string, double>& ns, const std::string& name, const std::string& floor,
           double targetMs) {
  // A row that did not run prints nothing. A floor that is not found only leaves out the ratio,
  // which is how the preset row, having no floor, is printed.
  const auto a = ns.find(name);
  if (a == ns.end()) return;
  std::printf("%-22s %9.2f ms  target under %.0f ms", name.c_str(), a->second / 1e6, targetMs);
  if (const auto b = ns.find(floor); b != ns.end())
    std::printf("  floor %9.2f ms  ratio %.2f", b->second / 1e6, a->second / b->second);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before RunForMedians, since the first benchmark builds the windows with this
  // count.
  if (orbel::bench::SmokeRun(argc, argv)) windowPoints = 201;
  const orbel::bench::RowTimes ns = orbel::bench::RunForMedians(argc, argv, "5");
  std::printf("\nmedians (sixteen windows, %d points, full two-port calibrations, two memories a trace):\n", windowPoints);
  Judge(ns, "BM_StateSave", "BM_StoreWriteFloor", 500);
  Judge(ns, "BM_StateRecall", "BM_StoreReadFloor", 500);
  Judge(ns, "BM_PresetFromState", "", 300);
  return orbel::bench::ExitStatus(ns);
}
