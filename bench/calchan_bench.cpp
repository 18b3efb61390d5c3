// The snapshot that every standard measurement takes of its channel before the calibration
// sweep and puts back afterwards: TChannel::Save and Load of the in-memory section
// "CalChan" with the measured data (save type 3), at 200001 points with both source ports'
// waves, the calibration set-up and both loss tables of the channel's calibration data.
//   Save, Restore   the two steps, real time, medians of repetitions
//   FormatFloor     the floor of a save: the snapshot's numbers (24 per point: four
//                   S-parameters and eight waves, complex) written as shortest text with
//                   std::to_chars into one string, nothing else
//   ParseFloor      the floor of a restore's reading: the same text read back with
//                   std::from_chars
//   PointFloor      the rest of a restore's floor, which rebuilds the point list: making and
//                   freeing 200001 points of the range's point type
// The smoke run (--smoke) does the same at 2001 points.
// Save gives the snapshot's size as text; Save and Restore give the most one step added to the
// resident memory (the high-water mark reset just before it). Targets: restore within 3x its
// floor, save within 1.5x, printed with the load and met or not.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/median_collector.h"
#include "bench/peak_memory.h"
#include "calkit/data/cal_data_parts.h"
#include "foundation/settings/fast_ini.h"
#include "model/channel/channel.h"
#include "model/measurement_kind.h"

namespace orbel {
namespace {

// The channel's points, set by main before the first benchmark: the largest sweep, or the
// smoke run's.
int channelPoints = 200001;
constexpr const char* kSection = "CalChan";

// The memory each measured step added at its peak, by benchmark name.
std::map<std::string, double>& AddedMegabytes() {
  static std::map<std::string, double> added;
  return added;
}

// Runs step once per iteration with the peak memory of each run taken alone.
template <class Step>
void MeasureSteps(benchmark::State& state, const char* name, Step step) {
  bench::StepPeakMemory memory;
  for (auto _ : state) {
    state.PauseTiming();
    memory.Begin();
    state.ResumeTiming();
    step();
    state.PauseTiming();
    memory.End();
    state.ResumeTiming();
  }
  memory.Report(state);
  AddedMegabytes()[name] = memory.Added();
}

struct Setup {
  Setup() {
    InstallChannelParts(&parts);
    channel = CreateFObject<TChannel>(nullptr, nullptr);
    TScanRange& r = *channel->ScanRange;
    r.Plan().BeginUpdate();
    r.Plan().SetStopFrequency(9e9);
    r.Plan().SetStartFrequency(0.3e9);
    r.Plan().SetPoints(channelPoints);
    r.Plan().EndUpdate();
    // Every path as S-parameters and waves, so the snapshot holds both.
    const int requests[2][2] = {{kMeasSParameter | kMeasWaves, kMeasSParameter | kMeasWaves},
                                {kMeasSParameter | kMeasWaves, kMeasSParameter | kMeasWaves}};
    r.Raw().SetMeasurementRequests(requests);
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < r.Plan().Count(); ++i) {
        TRawPointData rec;
        const double x = 1e-6 * i;
        rec.ref[0] = rec.ref[1] = Complex{0.9 + x, 0.1 * s};
        rec.test[0] = Complex{0.3 - x, 0.2};
        rec.test[1] = Complex{0.6, -0.3 + x};
        r.PointArrived(s, i, rec);
      }
    TCalData& cal = GetTCalData(*channel);
    cal.SetRcvPowerOffset(-3);
    cal.SetAdapterDelay(1e-10);
    for (int port = 0; port < 2; ++port)
      for (int i = 0; i < 20; ++i) cal.LossTable(port).AddPoint(i - 1);
    channel->Save(snapshot, kSection, kSaveCalDataState);
  }
  ~Setup() {
    channel.reset();
    InstallChannelParts(nullptr);
  }
  // The snapshot's size as text: what a save writes and a restore reads.
  std::size_t SnapshotBytes() const {
    const auto path = std::filesystem::temp_directory_path() / ("orbel-calchan-" + std::to_string(getpid()) + ".ini");
    std::size_t bytes = 0;
    {
      TFastIni file(path);
      channel->Save(file, kSection, kSaveCalDataState);
      file.Save();
      bytes = static_cast<std::size_t>(std::filesystem::file_size(path));
    }
    std::filesystem::remove(path);
    return bytes;
  }

  CalDataChannelParts parts;
  FObjectPtr<TChannel> channel;
  TFastIni snapshot;
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void BM_Save(benchmark::State& state) {
  Setup& s = Shared();
  MeasureSteps(state, "Save", [&] {
    TFastIni snapshot;
    s.channel->Save(snapshot, kSection, kSaveCalDataState);
    benchmark::DoNotOptimize(snapshot.SectionExists(kSection));
  });
  state.counters["snapshot_kB"] = static_cast<double>(s.SnapshotBytes()) / 1e3;
}

void BM_Restore(benchmark::State& state) {
  Setup& s = Shared();
  MeasureSteps(state, "Restore", [&] { s.channel->Load(s.snapshot, kSection, kSaveCalDataState); });
}

constexpr int kNumbersPerPoint = 24;

std::string NumbersText() {
  std::string text;
  text.reserve(static_cast<std::size_t>(channelPoints) * kNumbersPerPoint * 24);
  char buffer[32];
  for (int i = 0; i < channelPoints; ++i)
    for (int k = 0; k < kNumbersPerPoint; ++k) {
      const double x = 0.3 + 1e-6 * i - 0.01 * k;
      const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
      text.append(buffer, end);
      text.push_back(' ');
    }
  return text;
}

void BM_FormatFloor(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = NumbersText();
    benchmark::DoNotOptimize(text.data());
  }
}

void BM_ParseFloor(benchmark::State& state) {
  const std::string text = NumbersText();
  for (auto _ : state) {
    double sum = 0;
    for (const char *p = text.data(), *end = p + text.size(); p < end;) {
      double x = 0;
      p = std::from_chars(p, end, x).ptr + 1;
      sum += x;
    }
    benchmark::DoNotOptimize(sum);
  }
}

void BM_PointFloor(benchmark::State& state) {
  const double frequencies[2] = {1e9, 1e9};
  std::vector<std::unique_ptr<TScanPoint>> points(static_cast<std::size_t>(channelPoints));
  Complex values[4];  // the points' Data, which a range keeps beside them
  RawPointColumns columns;  // the points' raw fields, which the range keeps in columns
  columns.Reset(static_cast<std::size_t>(channelPoints));
  for (auto _ : state) {
    std::size_t i = 0;
    for (auto& p : points)
      p = std::make_unique<TScanPoint>(frequencies, 1e9, columns, i++, PointValues(values, 1), PointValues(values, 1));
    benchmark::DoNotOptimize(points.data());
    for (auto& p : points) p.reset();
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FormatFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParseFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PointFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  if (orbel::bench::SmokeRun(argc, argv)) orbel::channelPoints = 2001;
  const orbel::bench::RowTimes medians = orbel::bench::RunForMedians(argc, argv, "5");
  const auto ms = [&](const char* name) {
    const auto it = medians.find(name);
    return it == medians.end() ? 0.0 : it->second / 1e6;
  };
  const double formatFloor = ms("BM_FormatFloor/real_time");
  const double restoreFloor = ms("BM_ParseFloor/real_time") + ms("BM_PointFloor/real_time");
  std::printf("\nload average %.2f (1 min)\n", orbel::bench::LoadAverage());
  std::printf("%-10s %12s %12s %12s %10s %8s %12s\n", "step", "median ms", "floor ms", "x floor", "target", "", "peak add MB");
  const auto row = [](const char* label, double value, double floor, double target) {
    const double ratio = floor > 0 ? value / floor : 0.0;
    std::printf("%-10s %12.1f %12.1f %12.1f %9.1fx %8s %12.0f\n", label, value, floor, ratio, target,
                ratio > 0 && ratio <= target ? "met" : "not met", orbel::AddedMegabytes()[label]);
  };
  row("Save", ms("BM_Save/real_time"), formatFloor, 1.5);
  row("Restore", ms("BM_Restore/real_time"), restoreFloor, 3.0);
  std::printf("(peak add: the most one save or restore added to the resident memory)\n");
  return orbel::bench::ExitStatus(medians);
}
