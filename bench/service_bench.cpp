// The EEPROM backup on the emulated PXI module.
//   BackupOnEmulatedModule: the 1015808-byte memory read in 248 pieces of 4096 bytes, scrambled
//       and saved atomically (TEEPROM_Backup::Backup); MB/s.
//   BareReadsOnEmulatedModule: the same 248 ReadMemoryBlock reads alone, the floor. Target: the
//       backup takes at most 1.2 times the bare reads.
//   RestoreOnEmulatedModule: that backup written back (TEEPROM_Backup::Restore): the file read
//       and judged whole, then 1015744 bytes in 248 raw pieces, each read back and compared.
//   BareRestoreOnEmulatedModule: the same 248 WriteMemoryBlock writes and ReadMemoryBlock reads
//       alone, the floor. Target: the restore takes at most 1.2 times the bare writes and reads.
//   PowerAreaWriteOnEmulatedModule: both ports' power tables of the service counts (133842 bytes
//       from address 64) written by WritePortPowerCalibration: blocks with CRC and read-back, the
//       stored bytes of each port's area kept first.
//   BarePowerAreaOnEmulatedModule: the same bytes written and read back bare in page pieces
//       (WriteMemoryBlock, ReadMemoryBlock), the floor. Target: at most 1.2 times the bare.
//   KeptBarePowerAreaOnEmulatedModule: the same pieces each read first, then written and read
//       back: the least any write costs that keeps the stored bytes (pieces of at most a page,
//       so a third pass over the link), printed beside the writer's figure.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_engine_support.h"
#include "bench/median_collector.h"
#include "bench/target_report.h"
#include "link/device.h"
#include "service/eeprom_backup.h"
#include "service/factory_table_writers.h"
#include "sweep/factory/frequency_plan.h"
#include "sweep/factory/instrument_memory.h"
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

// In a folder of its own, as the backups' folder is: the save looks through the folder's
// entries for its stale temporaries.
std::filesystem::path BackupFile() {
  const auto folder = std::filesystem::path(std::getenv("ORBEL_DATA_DIR")) / "Backup";
  std::filesystem::create_directories(folder);
  return folder / "20240117.bin";
}

bool Started(benchmark::State& state, const EngineOnModule& m) {
  if (!m.started) state.SkipWithError("the engine did not start");
  return m.started;
}

void BackupOnEmulatedModule(benchmark::State& state) {
  EngineOnModule m;
  if (!Started(state, m)) return;
  const auto file = BackupFile();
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

void RestoreOnEmulatedModule(benchmark::State& state) {
  EngineOnModule m;
  if (!Started(state, m)) return;
  const auto file = BackupFile();
  if (!TEEPROM_Backup().Backup(*m.scanner, file, m.MemorySize())) {
    state.SkipWithError("the backup failed");
    return;
  }
  for (auto _ : state) {
    TEEPROM_Backup backup;
    if (!backup.Restore(*m.scanner, file, m.MemorySize())) {
      state.SkipWithError("the restore failed");
      break;
    }
  }
  std::filesystem::remove(file);
  Megabytes(state, m.MemorySize() - 64);
  state.counters["target_ratio_to_bare_restore"] = kTargetRatio;
}
BENCHMARK(RestoreOnEmulatedModule)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareRestoreOnEmulatedModule(benchmark::State& state) {
  EngineOnModule m;
  if (!Started(state, m)) return;
  const std::uint32_t total = m.MemorySize() - 64;
  std::vector<std::uint8_t> image(m.MemorySize()), back(TEEPROM_Backup::kPiece);
  for (std::uint32_t at = 0; at < image.size(); at += TEEPROM_Backup::kPiece)
    m.scanner->Memory().ReadMemoryBlock(at, std::span(image).subspan(at, TEEPROM_Backup::kPiece));
  for (auto _ : state) {
    for (std::uint32_t at = 0; at < total; at += TEEPROM_Backup::kPiece) {
      const std::uint32_t n = std::min(TEEPROM_Backup::kPiece, total - at);
      m.scanner->Memory().WriteMemoryBlock(at, std::span(image).subspan(at, n));
      if (m.scanner->Memory().ReadMemoryBlock(at, std::span(back).first(n)) != static_cast<int>(n)) {
        state.SkipWithError("a read ended short");
        break;
      }
    }
    benchmark::DoNotOptimize(back.data());
  }
  Megabytes(state, total);
}
BENCHMARK(BareRestoreOnEmulatedModule)->Unit(benchmark::kMillisecond)->UseRealTime();

// The PXI module's service counts: 62 steps, 7 settings, 394 points of sweep plan 33.
PowerTableFormat ServiceFormat() { return {12, 33, 9e9, 15, 62, {0, 1, 3, 6, 10, 15, 21}, 6554}; }
PortPowerTables ServiceTables() {
  std::vector<double> grid;
  BuildFrequencyPlan(33, grid, 9e9);
  std::vector<double> row(grid.size());
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = -3 + grid[i] / 9e9;
  PortPowerTables t;
  t.StepPower.assign(62, row);
  t.HalfCode.assign(7, row);
  t.FullCode.assign(7, row);
  t.FixedCode.assign(7, row);
  t.ReceiverCorrection = row;
  return t;
}
constexpr std::uint32_t kPowerAreaBytes = 133906 - 64;

void PowerAreaWriteOnEmulatedModule(benchmark::State& state) {
  EngineOnModule m;
  if (!m.started) {
    state.SkipWithError("the engine did not start");
    return;
  }
  const auto memory = AnalyzerTableMemory(m.scanner->Memory(), m.MemorySize());
  const PowerTableFormat format = ServiceFormat();
  const PortPowerTables tables = ServiceTables();
  for (auto _ : state)
    for (int port = 0; port < 2; ++port)
      if (WritePortPowerCalibration(*memory, format, port, tables, TableStamp{}) != TableWrite::Written) {
        state.SkipWithError("the write failed");
        return;
      }
  Megabytes(state, kPowerAreaBytes);
  state.counters["target_ratio_to_bare"] = kTargetRatio;
}
BENCHMARK(PowerAreaWriteOnEmulatedModule)->Unit(benchmark::kMillisecond)->UseRealTime();

// The power area's bytes written and read back bare in page pieces, each piece read first
// when `keep` (the stored bytes a failed write would put back).
void BarePowerArea(benchmark::State& state, bool keep) {
  EngineOnModule m;
  if (!Started(state, m)) return;
  std::vector<std::uint8_t> area(kPowerAreaBytes, 0x5A), kept(kPowerAreaBytes), back(kPowerAreaBytes);
  const std::uint32_t page = TInstrumentMemory::kPage;
  TInstrumentMemory& memory = m.scanner->Memory();
  for (auto _ : state) {
    for (std::uint32_t done = 0; done < area.size();) {
      const std::uint32_t n = MemoryPieceLength(64 + done, kPowerAreaBytes - done, page);
      const bool read = !keep || memory.ReadMemoryBlock(64 + done, std::span(kept).subspan(done, n)) == static_cast<int>(n);
      memory.WriteMemoryBlock(64 + done, std::span(area).subspan(done, n));
      if (!read || memory.ReadMemoryBlock(64 + done, std::span(back).subspan(done, n)) != static_cast<int>(n)) {
        state.SkipWithError("a read ended short");
        return;
      }
      done += n;
    }
    benchmark::DoNotOptimize(back.data());
  }
  Megabytes(state, kPowerAreaBytes);
}

void BarePowerAreaOnEmulatedModule(benchmark::State& state) { BarePowerArea(state, false); }
BENCHMARK(BarePowerAreaOnEmulatedModule)->Unit(benchmark::kMillisecond)->UseRealTime();

void KeptBarePowerAreaOnEmulatedModule(benchmark::State& state) { BarePowerArea(state, true); }
BENCHMARK(KeptBarePowerAreaOnEmulatedModule)->Unit(benchmark::kMillisecond)->UseRealTime();

// The row's median beside its floor's of the same run, judged by the target ratio.
void Judge(const std::map<std::string, double>& ns, const std::string& name, const std::string& floor) {
  const auto a = ns.find(name), b = ns.find(floor);
  bench::PrintRatioTarget(name, a == ns.end() ? 0 : a->second / 1e6, "ms", floor, b == ns.end() ? 0 : b->second / 1e6,
                          kTargetRatio);
}

// The row's median beside another's of the same run, no target.
void Beside(const std::map<std::string, double>& ns, const std::string& name, const std::string& other) {
  const auto a = ns.find(name), b = ns.find(other);
  if (a == ns.end() || b == ns.end() || b->second <= 0) return;
  std::printf("figure: %s: median %.4g ms, %s %.4g ms, %.2fx\n", name.c_str(), a->second / 1e6, other.c_str(),
              b->second / 1e6, a->second / b->second);
}

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  const auto dir = std::filesystem::temp_directory_path() / ("orbel-service-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  setenv("ORBEL_DATA_DIR", dir.c_str(), 1);
  std::printf("target: BackupOnEmulatedModule <= %.1f x BareReadsOnEmulatedModule (medians)\n", orbel::kTargetRatio);
  std::printf("target: RestoreOnEmulatedModule <= %.1f x BareRestoreOnEmulatedModule (medians)\n", orbel::kTargetRatio);
  std::printf("target: PowerAreaWriteOnEmulatedModule <= %.1f x BarePowerAreaOnEmulatedModule (medians)\n",
              orbel::kTargetRatio);
  const orbel::bench::RowTimes rows = orbel::bench::RunForMedians(argc, argv, "5");
  std::filesystem::remove_all(dir);
  orbel::Judge(rows, "BackupOnEmulatedModule/real_time", "BareReadsOnEmulatedModule/real_time");
  orbel::Judge(rows, "PowerAreaWriteOnEmulatedModule/real_time", "BarePowerAreaOnEmulatedModule/real_time");
  // Beside the floor of a write that keeps the stored bytes: what the keeping itself costs.
  orbel::Beside(rows, "PowerAreaWriteOnEmulatedModule/real_time", "KeptBarePowerAreaOnEmulatedModule/real_time");
  orbel::Beside(rows, "KeptBarePowerAreaOnEmulatedModule/real_time", "BarePowerAreaOnEmulatedModule/real_time");
  return orbel::bench::ExitStatus(rows);
}
