// Loading and saving a four-port calibration of 200001 points through the settings store:
// 16 correction tables, each a key section and a data section of one line of seven numbers
// per point (some 390 MB). Prints the real time per load and save (a save includes its sync to
// disk) with the throughput from it, the file size, and the peak resident memory of the loads
// or saves alone (the file is written by a child process, so its generation does not count).
// The same at 20001 points in the encrypted form. Next to each, its floor: reading the file's
// bytes, and writing them synced and renamed. The summary gives each median against its floor
// with the load, and the encrypted save's target (within 4x its floor) met or not met.
#include "bench/median_collector.h"
#include "bench/peak_memory.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/security_level.h"
#include "foundation/text/text_format.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kPorts = 4;

std::filesystem::path BenchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbel-ini-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

void WriteCalibration(const std::filesystem::path& path, int points, bool encrypted) {
  orbel::TFastIni ini(path);
  for (int r = 1; r <= kPorts; ++r) {
    for (int s = 1; s <= kPorts; ++s) {
      const std::string section = "Channel1\\Correction\\S" + std::to_string(r) + std::to_string(s);
      ini.WriteString(section, "Date", "2024-05-17 10:42:03");
      ini.WriteInteger(section, "CalPorts[0]", r - 1);
      ini.WriteInteger(section, "CalPorts[1]", s - 1);
      for (int p = 0; p < points; ++p) {
        std::string line;
        const double f = 9e3 + p * (26.5e9 - 9e3) / (points - 1);
        orbel::AppendExpNumber(line, f);
        for (int t = 0; t < 6; ++t) orbel::AppendSignedExpNumber(line, std::sin(1e-9 * f + t) * (t + 1) * 0.1);
        ini.AddLine(section + "\\Data", line);
      }
    }
  }
  orbel::SetSecurityLevel(encrypted ? orbel::Security::High : orbel::Security::None);
  ini.Save();
}

// Writes the calibration file once per point count and form, in a child process: the
// generator's memory stays out of this process's peak.
std::filesystem::path CalibrationFile(int points, bool encrypted) {
  const std::filesystem::path path =
      BenchFolder() / ("FourPort" + std::to_string(points) + (encrypted ? "e" : "") + ".cal");
  if (std::filesystem::exists(path)) return path;
  const pid_t child = fork();
  if (child == 0) {
    WriteCalibration(path, points, encrypted);
    _exit(0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      !std::filesystem::exists(path)) {
    std::fprintf(stderr, "ini_bench: cannot write %s\n", path.c_str());
    std::abort();
  }
  return path;
}

using orbel::bench::PeakMemory;

void Report(benchmark::State& state, const std::filesystem::path& path, const PeakMemory& peak) {
  const auto bytes = static_cast<double>(std::filesystem::file_size(path));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["file_MB"] = bytes / 1e6;
  peak.Report(state);
}

void BM_Load(benchmark::State& state) {
  const auto path = CalibrationFile(static_cast<int>(state.range(0)), state.range(1) != 0);
  const PeakMemory peak;
  for (auto _ : state) {
    orbel::TFastIni ini(path);
    benchmark::DoNotOptimize(ini.SectionExists("Channel1\\Correction\\S44\\Data"));
  }
  Report(state, path, peak);
}

// The loaded store is part of what a save holds: the peak counts it, the start does too.
void BM_Save(benchmark::State& state) {
  const auto path = CalibrationFile(static_cast<int>(state.range(0)), state.range(1) != 0);
  orbel::TFastIni ini(path);
  orbel::SetSecurityLevel(state.range(1) != 0 ? orbel::Security::High : orbel::Security::None);
  const PeakMemory peak;
  for (auto _ : state) ini.Save();
  orbel::SetSecurityLevel(orbel::Security::None);
  Report(state, path, peak);
}

// The floor of both: the file's bytes read into memory, and written to a new file that is
// synced and renamed over the old one, as an atomic save does.
void BM_ReadFloor(benchmark::State& state) {
  const auto path = CalibrationFile(static_cast<int>(state.range(0)), state.range(1) != 0);
  const PeakMemory peak;
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::filesystem::file_size(path), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
  Report(state, path, peak);
}

constexpr std::size_t kFloorChunk = 1 << 16;

void BM_WriteFloor(benchmark::State& state) {
  const auto path = CalibrationFile(static_cast<int>(state.range(0)), state.range(1) != 0);
  std::string bytes(std::filesystem::file_size(path), '\0');
  std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const std::filesystem::path copy = path.string() + ".floor", temporary = path.string() + ".floor.tmp";
  const PeakMemory peak;
  for (auto _ : state) {
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool written = fd >= 0;
    for (std::size_t at = 0; written && at < bytes.size(); at += kFloorChunk)
      written = write(fd, bytes.data() + at, std::min(kFloorChunk, bytes.size() - at)) > 0;
    written = written && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    if (!written) {
      state.SkipWithError("cannot write the floor's copy");
      break;
    }
    std::filesystem::rename(temporary, copy);
    const int folder = open(BenchFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
      fsync(folder);
      close(folder);
    }
  }
  Report(state, path, peak);
  std::filesystem::remove(copy);
}

// The sizes and forms of the file: 200001 points plain and 20001 encrypted, or in the smoke
// run 2001 plain and 201 encrypted.
std::vector<std::pair<int, bool>> Forms(bool smoke) {
  if (smoke) return {{2001, false}, {201, true}};
  return {{200001, false}, {20001, true}};
}

// Real time: a save's sync to disk is spent waiting, not on the CPU. One load or save per run,
// repeated (five times unless the command line says otherwise) for the medians.
void RegisterRows(const std::vector<std::pair<int, bool>>& forms) {
  using Row = void (*)(benchmark::State&);
  for (const auto& [name, row] : {std::pair<const char*, Row>{"BM_ReadFloor", BM_ReadFloor}, {"BM_Load", BM_Load},
                                  {"BM_WriteFloor", BM_WriteFloor}, {"BM_Save", BM_Save}}) {
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name, row)->ArgNames({"points", "encrypted"});
    for (const auto& [points, encrypted] : forms) b->Args({points, encrypted ? 1 : 0});
    b->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::pair<int, bool>> forms = Forms(orbel::bench::SmokeRun(argc, argv));
  RegisterRows(forms);
  const orbel::bench::RowTimes ns = orbel::bench::RunForMedians(argc, argv, "5");
  // The median real time of a row, in seconds (0 when it did not run).
  auto seconds = [&](const char* name, int points, bool encrypted) {
    const std::string prefix =
        std::string(name) + "/points:" + std::to_string(points) + "/encrypted:" + (encrypted ? "1" : "0") + "/";
    for (const auto& [run, value] : ns)
      if (run.rfind(prefix, 0) == 0) return value / 1e9;
    return 0.0;
  };
  std::printf("\nSettings store, medians of real time against the floors of the same run\n");
  for (const auto& [points, encrypted] : forms) {
    const std::string form = std::to_string(points) + " points" + (encrypted ? ", encrypted" : "");
    const double read = seconds("BM_ReadFloor", points, encrypted), load = seconds("BM_Load", points, encrypted);
    const double write = seconds("BM_WriteFloor", points, encrypted), save = seconds("BM_Save", points, encrypted);
    // Only the encrypted save has a target; the others are printed against their floor.
    if (read > 0 && load > 0)
      std::printf("load, %s: median %.4g s, read floor %.4g s, %.2fx (load %.1f)\n", form.c_str(), load, read,
                  load / read, orbel::bench::LoadAverage());
    if (encrypted)
      orbel::bench::PrintRatioTarget("save, " + form, save, "s", "write floor", write, 4);
    else if (write > 0 && save > 0)
      std::printf("save, %s: median %.4g s, write floor %.4g s, %.2fx (load %.1f)\n", form.c_str(), save, write,
                  save / write, orbel::bench::LoadAverage());
  }
  std::filesystem::remove_all(BenchFolder());
  return orbel::bench::ExitStatus(ns);
}
