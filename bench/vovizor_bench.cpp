// A 2-port VoviZor of a 20001-point channel from a type-1 module's 3698-point factory
// characterization, on the emulated PXI module with the emulated calibration module cabled to
// it. The settle times pass on the main loop's manual clock, which the bench advances, so the
// figure is the program's own work: the kit prepared with thermal compensation (the module
// 10 degrees above its characterization) and interpolation onto the channel, the switching,
// the sweeps, the measurement records and the computation.
// Floor in the same run: the same sweeps, the module switched to the same states, measured as
// mechanical standards with MeasureCalStandard and installed by ApplyCalibration. Target: the
// VoviZor within 1.5x the floor (medians, interleaved repetitions). The smoke run (--smoke)
// calibrates 201 points from a 101-point characterization.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/median_collector.h"
#include "bench/target_report.h"
#include "calkit/cal_measure.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calsolve/apply/apply_calibration.h"
#include "calsolve/calibration_record.h"
#include "support/calkit/solt_kit.h"
#include "support/vovizor/procedure_bench.h"
#include "vovizor/front_end/switch_states.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_types.h"

namespace {

using namespace orbel;

constexpr int kType = 1;
constexpr double kCharacterizationTemperature = 25, kModuleTemperature = 35;

struct Sizes {
  int points = 20001, rows = 3698;
};
Sizes sizes;

// The bench with the module cabled straight (A to port 1, B to port 2), the orientation set
// (no search: the floor sweeps the same standards), compensation on, and the user's kit a
// mechanical SOLT kit for the floor.
struct Bench {
  Bench() : b(nullptr, sizes.points) {
    ok = b.Plug({.type = kType, .rows = sizes.rows, .characterizationTemperature = kCharacterizationTemperature,
                 .dBPerDegree = 0.002, .degreesPerDegree = 0.05}) &&
         b.Cable("A=1 B=2") && b.emu.command("temperature bench " + std::to_string(kModuleTemperature));
    b.ecal->SetAutoOrientation(false);
    b.ecal->SetOrientation(0, 0);
    b.ecal->SetOrientation(1, 1);
    b.ecal->SetThermoCompensation(true);
    test::DefineSoltKit(b.h.kits->SelectedKit());
  }

  // Both figures wait alike: the engine's posts run as they come, and the main loop's manual
  // clock moves at once, so a settle time costs only the procedure's checks of it.
  bool DriveWhile(const std::function<bool()>& pending) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (pending()) {
      if (std::chrono::steady_clock::now() > bound) return false;
      b.h.swept.loop.RunPending();
      b.loop.processEvents(std::chrono::milliseconds(100));
    }
    return true;
  }

  bool VoviZor() {
    if (!b.ecal->StartVoviZor(2, {0, 1}, false)) return false;
    return DriveWhile([&] { return b.ecal->ProcedureRunning(); }) && b.ecal->FinishProcedure();
  }

  // One standard as the user measures it, the module switched first.
  bool Mechanical(int state, CalStandardRequest request) {
    if (b.modules->SetSwitchState(0, state) < 0) return false;
    const std::uint64_t number = MeasureCalStandard(b.h.state, b.h.Channel(), request);
    if (number == 0) return false;
    return DriveWhile([&] { return CalMeasurementRunning(b.h.state, number); }) &&
           !CalMeasurementOutcome(b.h.state, number);
  }
  bool Floor() {
    TChannel& channel = b.h.Channel();
    GetTCalData(channel).ClearTwoPortData(0, 1);
    for (int p = 0; p < 2; ++p)
      if (!Mechanical(ShortStateForPort(kType, p), {.stdClass = kCalShort, .receiver = p, .source = p}) ||
          !Mechanical(OpenStateForPort(kType, p), {.stdClass = kCalOpen, .receiver = p, .source = p}) ||
          !Mechanical(LoadStateForPort(kType, p), {.stdClass = kCalLoad, .receiver = p, .source = p}))
        return false;
    if (!Mechanical(ThruStateOfPairMask(PairMask(ModulePairIndex(0, 1))),
                    {.stdClass = kCalThru, .receiver = 1, .source = 0, .mode = kCalBothDirections}))
      return false;
    ApplyCalibration(CalibrationRecordOf(channel), channel, CalMethod::TwoPort, {0, 1}, false);
    return true;
  }

  test::ProcedureBench b;
  bool ok = false;
};

Bench* gBench = nullptr;

void BM_VoviZor(benchmark::State& state) {
  for (auto _ : state)
    if (!gBench->VoviZor()) state.SkipWithError(("VoviZor failed: " + gBench->b.ecal->LastError().message).c_str());
}

void BM_MechanicalFloor(benchmark::State& state) {
  for (auto _ : state)
    if (!gBench->Floor()) state.SkipWithError("a mechanical standard did not measure");
}

BENCHMARK(BM_VoviZor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MechanicalFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (orbel::bench::SmokeRun(argc, argv)) sizes = {.points = 201, .rows = 101};
  // The kit library's files in a folder of this run.
  const std::string root = "/tmp/orbel-vovizor-bench-" + std::to_string(getpid());
  setenv("ORBEL_DATA_DIR", root.c_str(), 1);
  int status = 0;
  {
    Bench bench;
    if (!bench.ok) {
      std::fprintf(stderr, "the emulated calibration module could not be plugged\n");
      return 1;
    }
    gBench = &bench;
    const auto ns = orbel::bench::RunForMedians(argc, argv, "7", orbel::bench::RepetitionOrder::Interleaved);
    auto median = [&](const std::string& name) {
      for (const auto& [run, value] : ns)
        if (run.rfind(name, 0) == 0) return value;
      return 0.0;
    };
    std::printf("2-port VoviZor, %d points from a type-1 characterization of %d points\n", sizes.points,
                sizes.rows);
    orbel::bench::PrintRatioTarget("VoviZor beside the same sweeps as mechanical standards", median("BM_VoviZor") / 1e6,
                                   "ms", "floor", median("BM_MechanicalFloor") / 1e6, 1.5);
    status = orbel::bench::ExitStatus(ns);
    gBench = nullptr;
  }
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return status;
}
