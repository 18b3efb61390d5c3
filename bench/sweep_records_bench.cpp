// The sweep records' road on the main thread and sustained.
//   HandlerPerRecord/<averaging>/<two-port correction>: prebuilt batches of point records (336
//       a batch, as the in thread reads them) of a 2001-point two-port channel handed to the
//       engine's data handler, with the end record last: filing into the scan range, averaging
//       (factor 16) on or off, full two-port correction on or off, the traces' ready points,
//       the cycle's restart. Judged against 1 us per record; the floor is a plain loop reading
//       the same records and writing their waves.
//   SustainedOnEmulatedModule: a 200001-point two-port channel swept continuously by the
//       engine on the emulated PXI module through the whole link; records per second (judged
//       against 150,000), every point of every sweep arriving, and the CPU time of each thread
//       per record (main thread apart). The floor beside it is the link alone streaming point
//       commands through the same module.
// The smoke run (--smoke) sweeps 2001 points in the sustained rows.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_engine_support.h"
#include "bench/median_collector.h"
#include "link/device.h"
#include "link/transports/pxi_io.h"
#include "link/threads/scanner_threads.h"
#include "model/channel/channel.h"
#include "model/stages/correction_tables.h"
#include "model/channel/plain_trace.h"
#include "sweep/raw_sweep_range.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_services.h"
#include "sweep/sweep_services_impl.h"
#include "tests/support/sweep/measuring_channel.h"
#include "tests/support/sweep/scanner_test_access.h"

namespace orbel {
namespace {

constexpr int kHandlerPoints = 2001;
constexpr std::size_t kBatchRecords = 336;  // one read block of the in thread
constexpr int kAveragingFactor = 16;
constexpr double kTargetNsPerRecord = 1000;
// The sustained rows' points, set by main before the first benchmark.
int sustainedPoints = 200001;
constexpr double kTargetRecordsPerSecond = 150000;

void ConfigureDevice(TDevice& device) {
  device.ModelType = 44;
  device.LoadModelRow();
}

// A channel of n points from 1 to 3 GHz whose four traces measure every path.
FObjectPtr<TChannel> MeasuringChannel(int points, double ifbw) {
  auto c = CreateFObject<TChannel>(nullptr, nullptr);
  test::SetUpMeasuringChannel(*c, points, ifbw);
  return c;
}

void AddTwoPortCorrection(TScanRange& r) {
  const int ports[2] = {0, 1};
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) {
      auto t = std::make_unique<TCorrRange>(static_cast<int>(CalMethod::TwoPort), ports, r.Plan());
      for (std::size_t i = 0; i < t->Points.size(); ++i) {
        TCorrPoint& p = t->Points[i];
        p.Tracking = {0.9 - 1e-5 * static_cast<double>(i), 0.05};
        p.Directivity = {0.01, -0.02};
        p.Match = {0.05, 0.03};
      }
      r.Corrections().SetCorrection(a, b, std::move(t));
    }
  r.SetCorrectionEnabled(true);
}

// One sweep's point records as the module returns them, port by port in point order, then
// the end record, cut into read blocks.
std::vector<std::vector<TReply>> SweepBatches(int points) {
  std::vector<TReply> all;
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < points; ++i) {
      TReply r;
      r.SetCode(static_cast<std::uint16_t>((i & 0xFF) | s << 8));
      r.SetU16(2, static_cast<std::uint16_t>(i >> 8));
      const float x = 1e-5f * static_cast<float>(i);
      const float waves[8] = {0.3f - x, 0.2f + 0.1f * static_cast<float>(s), 0.6f, -0.3f + x, 0.9f + x, 0.1f, 0.02f, 0.01f};
      for (int k = 0; k < 8; ++k) r.SetF32(static_cast<std::size_t>(4 + 4 * k), waves[k]);
      all.push_back(r);
    }
  TReply end;
  end.SetCode(reply::EndOfRange);
  all.push_back(end);
  std::vector<std::vector<TReply>> batches;
  for (std::size_t at = 0; at < all.size(); at += kBatchRecords)
    batches.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(at),
                         all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), at + kBatchRecords)));
  return batches;
}

std::size_t RecordCount(const std::vector<std::vector<TReply>>& batches) {
  std::size_t n = 0;
  for (const auto& b : batches) n += b.size();
  return n;
}

void PerRecord(benchmark::State& state, std::size_t records) {
  state.counters["s_per_record"] = benchmark::Counter(static_cast<double>(records),
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

// The engine without a link, measuring one channel: the handler takes the batches as the
// link's in thread would hand them over.
void HandlerPerRecord(benchmark::State& state) {
  TDevice device;
  ConfigureDevice(device);
  TScanner scanner(device, TLinkContext{});
  auto services = InstallScannerSweepServices(scanner);
  auto channel = MeasuringChannel(kHandlerPoints, 1e5);
  TScanRange& range = *channel->ScanRange;
  range.Raw().SetAveragingFactor(kAveragingFactor);
  range.Raw().SetAveragingEnabled(state.range(0) != 0);
  if (state.range(1) != 0) AddTwoPortCorrection(range);
  TRawSweepRange view(range, scanner);
  TScannerTestAccess::SetStarted(scanner, true);
  scanner.BuildSweepList();
  scanner.StartItem(0);
  const auto batches = SweepBatches(kHandlerPoints);
  for (auto _ : state) {
    for (const auto& b : batches) scanner.HandleReplies(b);
  }
  if (scanner.SweepState() != TSweepState::Meas || scanner.CycleCount() != static_cast<int>(state.iterations()))
    state.SkipWithError("the cycles did not follow the end records");
  if ((state.range(1) != 0) != (channel->GetCorrectionState() == kStatusAll))
    state.SkipWithError("the two-port correction is not as asked");
  PerRecord(state, RecordCount(batches));
}
BENCHMARK(HandlerPerRecord)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"averaging", "correction"})
    ->Unit(benchmark::kMicrosecond);

// The floor: the same records read and their four waves written out as complex doubles.
void HandlerFloor(benchmark::State& state) {
  const auto batches = SweepBatches(kHandlerPoints);
  std::vector<Complex> out(RecordCount(batches) * 4);
  for (auto _ : state) {
    std::size_t k = 0;
    for (const auto& b : batches)
      for (const TReply& r : b) {
        out[k++] = {r.TestWaveRe(0), r.TestWaveIm(0)};
        out[k++] = {r.TestWaveRe(1), r.TestWaveIm(1)};
        out[k++] = {r.RefWaveRe(0), r.RefWaveIm(0)};
        out[k++] = {r.RefWaveRe(1), r.RefWaveIm(1)};
      }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  PerRecord(state, RecordCount(batches));
}
BENCHMARK(HandlerFloor)->Unit(benchmark::kMicrosecond);

// CPU seconds of every thread of the process, by thread id.
std::map<int, double> ThreadCpuSeconds() {
  std::map<int, double> cpu;
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream in(entry.path() / "stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
      if (i == 14) utime = std::stoull(f);
      if (i == 15) stime = std::stoull(f);
    }
    cpu[std::stoi(entry.path().filename().string())] = static_cast<double>(utime + stime) / tick;
  }
  return cpu;
}

// The engine on the emulated module: start-up on a manual clock, then continuous sweeps.
void SustainedOnEmulatedModule(benchmark::State& state) {
  static int counter = 0;
  ProgramResourcesEnvironment env("PXI5Slot" + std::to_string(++counter));
  TDevice device;
  ConfigureDevice(device);
  BenchLoop loop;
  std::int64_t nowMs = 0;
  TScanner scanner(device, EmulatedModuleContext(device, env, loop), ManualEngineTiming(nowMs, loop));
  auto services = InstallScannerServices(scanner, env);
  auto channel = MeasuringChannel(sustainedPoints, 1e6);
  auto& trace = static_cast<PlainTrace&>(channel->Trace(0));
  if (!scanner.Connect() || !scanner.Started()) {
    state.SkipWithError(env.errors.empty() ? "the engine did not start" : env.errors.front().c_str());
    return;
  }
  // The first sweep may have begun before the clock runs: wait for its end.
  if (!loop.RunUntil([&] { return trace.Calls.sweepEnd >= 1; }))
    state.SkipWithError("the emulated module's first sweep did not end within 30 s");
  const auto cpuBefore = ThreadCpuSeconds();
  const int mainThread = static_cast<int>(getpid());
  long sweeps = 0;
  for (auto _ : state) {
    const int ends = trace.Calls.sweepEnd;
    const long points = trace.Calls.points;
    if (!loop.RunUntil([&] { return trace.Calls.sweepEnd > ends || !scanner.LinkUp(); }) || !scanner.LinkUp()) {
      state.SkipWithError("the sweep did not end within 30 s or the link went down");
      break;
    }
    // Every point of the sweep reached the trace.
    if (trace.Calls.points - points != sustainedPoints) {
      state.SkipWithError("points were dropped");
      break;
    }
    ++sweeps;
  }
  const auto cpuAfter = ThreadCpuSeconds();
  const double records = static_cast<double>(sweeps) * 2 * sustainedPoints;
  state.counters["records_per_s"] = benchmark::Counter(records, benchmark::Counter::kIsRate);
  state.counters["target_records_per_s"] = kTargetRecordsPerSecond;
  double mainCpu = 0, busiestOther = 0, othersCpu = 0;
  for (const auto& [tid, after] : cpuAfter) {
    const auto before = cpuBefore.find(tid);
    const double used = after - (before != cpuBefore.end() ? before->second : 0.0);
    if (tid == mainThread) {
      mainCpu = used;
    } else {
      othersCpu += used;
      busiestOther = std::max(busiestOther, used);
    }
  }
  if (records > 0) {
    state.counters["main_cpu_us_per_record"] = mainCpu / records * 1e6;
    state.counters["busiest_other_thread_cpu_us_per_record"] = busiestOther / records * 1e6;
    state.counters["all_other_threads_cpu_us_per_record"] = othersCpu / records * 1e6;
  }
  channel.reset();
  scanner.Disconnect();
}
BENCHMARK(SustainedOnEmulatedModule)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The floor of the sustained figure: the link alone streaming point commands through the
// same module and handing the records to the main thread.
void LinkAloneOnEmulatedModule(benchmark::State& state) {
  static int counter = 0;
  ProgramResourcesEnvironment env("PXI6Slot" + std::to_string(++counter));
  TDevice device;
  BenchLoop loop;
  TScannerThreads link(EmulatedModuleContext(device, env, loop));
  if (!link.Open()) {
    state.SkipWithError("the emulated module did not open");
    return;
  }
  StreamPointCommands(state, link, loop, 2 * sustainedPoints, sustainedPoints);
}
BENCHMARK(LinkAloneOnEmulatedModule)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  if (orbel::bench::SmokeRun(argc, argv)) orbel::sustainedPoints = 2001;
  const auto dir = std::filesystem::temp_directory_path() / ("orbel-sweep-records-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  setenv("ORBEL_DATA_DIR", dir.c_str(), 1);
  std::printf("targets: handler <= %.0f ns per record (floor: HandlerFloor); sustained >= %.0f records/s "
              "(floor: LinkAloneOnEmulatedModule)\n",
              orbel::kTargetNsPerRecord, orbel::kTargetRecordsPerSecond);
  const orbel::bench::RowTimes rows = orbel::bench::RunForMedians(argc, argv, "5");
  std::filesystem::remove_all(dir);
  return orbel::bench::ExitStatus(rows);
}
