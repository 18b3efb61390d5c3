// The EEPROM backup on the emulated PXI module.
//   BackupOnEmulatedModule: the 1015808-byte memory read in 248 pieces of 4096 bytes, scrambled
//       and saved atomically (TEEPROM_Backup::Backup); MB/s.
//   BareReadsOnEmulatedModule: the same 248 ReadMemoryBlock reads alone, the floor. Target: the
//       backup takes at most 1.2 times the bare reads.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_engine_support.h"
#include "bench/median_collector.h"
#include "link/device.h"
#include "service/eeprom_backup.h"
#include "sweep/scanner/scanner_services.h"

namespace orbel {
namespace {

constexpr double kTargetRatio = 1.2;

// The engine started on an emulated module of its own.
struct EngineOnModule {
  EngineOnModule() : env("PXI6Slot" + std::to_string(++counter)) {
    device.ModelType = 44;
    device.LoadModelRow();
    scanner = std::make_unique<TScanner>(device, EmulatedModuleContext(device, env, loop), ManualEngineTiming(nowMs, loop));
    services = InstallScannerServices(*scanner, env);
    started = scanner->Connect() && scanner->Started();
  }
  ~EngineOnModule() {
    scanner->Disconnect();
    services.reset();
  }
  std::uint32_t MemorySize() const { return static_cast<std::uint32_t>(TDevice::GetMemorySize(device.ModelType)); }

  static inline int counter = 0;
  ProgramResourcesEnvironment env;
  TDevice device;
  BenchLoop loop;
  std::int64_t nowMs = 0;
  std::unique_ptr<TScanner> scanner;
  std::unique_ptr<ScannerServices> services;
  bool started = false;
};

void Megabytes(benchmark::State& state, std::uint32_t size) {
  state.counters["MB_per_s"] =
      benchmark::Counter(static_cast<double>(size) * static_cast<double>(state.iterations()) / 1e6,
                         benchmark::Counter::kIsRate);
}

void BackupOnEmulatedModule(benchmark::State& state) {
  EngineOnModule m;
  if (!m.started) {
    state.SkipWithError("the engine did not start");
    return;
  }
  // In a folder of its own, as the backups' folder is: the save looks through the folder's
  // entries for its stale temporaries.
  const auto folder = std::filesystem::path(std::getenv("ORBEL_DATA_DIR")) / "Backup";
  std::filesystem::create_directories(folder);
  const auto file = folder / "20240117.bin";
  for (auto _ : state) {
    TEEPROM_Backup backup;
    if (!backup.Backup(*m.scanner, file, m.MemorySize())) {
      state.SkipWithError("the backup failed");
      break;
    }
  }
  std::filesystem::remove(file);
  Megabytes(state, m.MemorySize());
  state.counters["target_ratio_to_bare_reads"] = kTargetRatio;
}
BENCHMARK(BackupOnEmulatedModule)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareReadsOnEmulatedModule(benchmark::State& state) {
  EngineOnModule m;
  if (!m.started) {
    state.SkipWithError("the engine did not start");
    return;
  }
  std::vector<std::uint8_t> image(m.MemorySize());
  for (auto _ : state) {
    for (std::uint32_t at = 0; at < image.size(); at += TEEPROM_Backup::kPiece)
      if (m.scanner->Memory().ReadMemoryBlock(at, std::span(image).subspan(at, TEEPROM_Backup::kPiece)) !=
          static_cast<int>(TEEPROM_Backup::kPiece)) {
        state.SkipWithError("a read ended short");
        break;
      }
    benchmark::DoNotOptimize(image.data());
  }
  Megabytes(state, m.MemorySize());
}
BENCHMARK(BareReadsOnEmulatedModule)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  const auto dir = std::filesystem::temp_directory_path() / ("orbel-service-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  setenv("ORBEL_DATA_DIR", dir.c_str(), 1);
  std::printf("target: BackupOnEmulatedModule <= %.1f x BareReadsOnEmulatedModule (medians)\n", orbel::kTargetRatio);
  const orbel::bench::RowTimes rows = orbel::bench::RunForMedians(argc, argv, "5");
  std::filesystem::remove_all(dir);
  return orbel::bench::ExitStatus(rows);
}
