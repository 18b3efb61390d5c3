// Loading and saving a four-port calibration of 200001 points through the settings store:
// 16 correction tables, each a key section and a data section of one line of seven numbers
// per point (some 390 MB). Prints the time per load and save, the file size and the process's
// peak resident memory. The same at 20001 points in the encrypted form.
#include "foundation/fast_ini.h"
#include "foundation/security_level.h"
#include "foundation/text_format.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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

// Writes the calibration file once per point count and form.
std::filesystem::path CalibrationFile(int points, bool encrypted) {
  const std::filesystem::path path =
      BenchFolder() / ("FourPort" + std::to_string(points) + (encrypted ? "e" : "") + ".cal");
  if (std::filesystem::exists(path)) return path;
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
  orbel::SetSecurityLevel(orbel::Security::None);
  return path;
}

void Report(benchmark::State& state, const std::filesystem::path& path) {
  const auto bytes = static_cast<double>(std::filesystem::file_size(path));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
  state.counters["file_MB"] = bytes / 1e6;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_RSS_MB"] = static_cast<double>(usage.ru_maxrss) / 1e3;
}

void BM_Load(benchmark::State& state) {
  const auto path = CalibrationFile(static_cast<int>(state.range(0)), state.range(1) != 0);
  for (auto _ : state) {
    orbel::TFastIni ini(path);
    benchmark::DoNotOptimize(ini.SectionExists("Channel1\\Correction\\S44\\Data"));
  }
  Report(state, path);
}

void BM_Save(benchmark::State& state) {
  const auto path = CalibrationFile(static_cast<int>(state.range(0)), state.range(1) != 0);
  orbel::TFastIni ini(path);
  orbel::SetSecurityLevel(state.range(1) != 0 ? orbel::Security::High : orbel::Security::None);
  for (auto _ : state) ini.Save();
  orbel::SetSecurityLevel(orbel::Security::None);
  Report(state, path);
}

BENCHMARK(BM_Load)->ArgNames({"points", "encrypted"})->Args({200001, 0})->Args({20001, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Save)->ArgNames({"points", "encrypted"})->Args({200001, 0})->Args({20001, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(BenchFolder());
  return 0;
}
