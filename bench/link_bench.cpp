// Throughput of the link's record handling: the in thread storing a full read block, the flush
// filter over a long command list, one command's round trip through the simulation, and the
// records per second of the whole link on the emulated PXI module and on the simulation.
#include "link/transports/demo_usb_io.h"
#include "link/device.h"
#include "link/threads/in_thread.h"
#include "link/link_environment.h"
#include "link/link_records.h"
#include "link/transports/pxi_io.h"
#include "link/threads/scanner_threads.h"
#include "foundation/files/resource_file.h"
#include "platform/fpga/nifpga_library.h"

#include "bench/bench_link_support.h"
#include "bench/median_collector.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <vector>

namespace orbel {
namespace {

class BenchEnvironment final : public TLinkEnvironment {
public:
  void ShowErrorBox(const std::string&) override {}
  void WaitWithMessages(int) override {}
  std::string Resource(std::string_view) override {
    std::string t;
    for (int i = 0; i < 1601; ++i) t += "1 0 0 0 0 0 1 0\r\n";
    return t;
  }
  std::string SystemFolder() override { return "/tmp/"; }
  bool SaveResourceToFile(std::string_view, const std::string&) override { return false; }
  std::unique_ptr<THeldMutex> CreateRunningMutex(TRunningMutexKind, const std::string&) override { return nullptr; }
  std::string PxiResourceName() override { return "bench"; }
  void RegisterAnalyzerInstance(const std::string&, const std::string&, bool) override {}
  void UnregisterAnalyzerInstance(const std::string&) override {}
};

void StoreReadBlock(benchmark::State& state) {
  const std::size_t recordSize = static_cast<std::size_t>(state.range(0));
  TThreadsWindow window([](std::function<void()>) {}, {});
  TInThread thread("bench", window, [] { return nullptr; }, recordSize);
  thread.WaitFor();
  std::vector<std::uint8_t> block(TInThread::kReadLength / recordSize * recordSize, 0);
  for (auto _ : state) {
    std::lock_guard lock(thread.Lock());
    thread.StoreRecords(block.data(), block.size());
    benchmark::DoNotOptimize(thread.Replies().data());
    thread.Replies().clear();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block.size()));
}
BENCHMARK(StoreReadBlock)->Arg(32)->Arg(48);

void KeptCommandFilter(benchmark::State& state) {
  TCommandList list(20000, TCmdRequest(0x0001));
  for (std::size_t i = 0; i < list.size(); i += 100) list[i].SetCode(cmd::SourceOutput);
  for (auto _ : state) {
    TCommandList kept;
    AppendKeptCommands(list, kept);
    benchmark::DoNotOptimize(kept.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * list.size()));
}
BENCHMARK(KeptCommandFilter);

void SimulationRoundTrip(benchmark::State& state) {
  TDevice device;
  BenchEnvironment env;
  TDemoSimulation::TConfig config;
  config.Device = &device;
  config.Environment = &env;
  config.Sleep = [](std::chrono::milliseconds) {};
  auto sim = std::make_shared<TDemoSimulation>(config);
  TDemoUsbIO io(sim);
  int h = 0;
  io.Open(h, "bench", true);
  const TCmdRequest c(0x0001);
  TReply r;
  for (auto _ : state) {
    io.BulkWrite(h, c.Bytes.data(), TCmdRequest::kSize);
    std::size_t got = 0;
    io.BulkRead(h, r.Bytes.data(), TReply::kSize, got);
    benchmark::DoNotOptimize(r.Bytes.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(SimulationRoundTrip);

// Records per second through both transfer threads, with the whole link running: commands
// queued on the main thread, written by the out thread, answered by the emulated PXI module
// (or the simulation), read back by the in thread and handed to the main thread. The
// analyzer itself measures about 120,000 points per second; the link must keep up with that.
constexpr double kAnalyzerPointsPerSecond = 120000;
constexpr std::uint32_t kBatch = 4096;

// Pushes batches of point commands through an open link and counts the records that return.
void StreamThroughLink(benchmark::State& state, TScannerThreads& link, BenchLoop& loop) {
  StreamPointCommands(state, link, loop, kBatch, kBatch);
  state.counters["analyzer_points_per_s"] = kAnalyzerPointsPerSecond;
}

// A link on the emulated module of that resource name, with everything it refers to.
struct EmulatedLink {
  explicit EmulatedLink(const std::string& resource) : env(resource) {
    link = std::make_unique<TScannerThreads>(EmulatedModuleContext(device, env, loop));
  }
  const char* OpenError() const {
    return env.errors.empty() ? "the emulated module did not open" : env.errors.front().c_str();
  }

  ProgramResourcesEnvironment env;
  TDevice device;
  BenchLoop loop;
  std::unique_ptr<TScannerThreads> link;
};

void LinkRecordsThroughEmulatedModule(benchmark::State& state) {
  EmulatedLink e("PXI1Slot9");
  if (!e.link->Open()) {
    state.SkipWithError(e.OpenError());
    return;
  }
  StreamThroughLink(state, *e.link, e.loop);
}
BENCHMARK(LinkRecordsThroughEmulatedModule)->Unit(benchmark::kMillisecond)->UseRealTime();

// Closing an idle link on the emulated module: both threads wait in their transfers, which
// the close ends through the pipes' aborts instead of their 1000 ms time-outs.
void LinkCloseOnEmulatedModule(benchmark::State& state) {
  EmulatedLink e("PXI1Slot10");
  for (auto _ : state) {
    state.PauseTiming();
    const bool opened = e.link->Open();
    // Both threads hold their share of the session, so both are in their transfers.
    const bool inTransfers = opened && e.loop.RunUntil([] { return TPxiSessionState::Instance().UseCount() == 3; });
    state.ResumeTiming();
    if (!opened) {
      state.SkipWithError(e.OpenError());
      break;
    }
    if (!inTransfers) {
      state.SkipWithError("the link's two threads did not enter their transfers within 30 s");
      break;
    }
    e.link->Close();
  }
}
BENCHMARK(LinkCloseOnEmulatedModule)->Unit(benchmark::kMillisecond)->UseRealTime();

void LinkRecordsThroughSimulation(benchmark::State& state) {
  ProgramResourcesEnvironment env("Sim112");
  TDevice device;
  device.DemoMode = true;
  device.ModelType = 44;
  device.LoadModelRow();
  BenchLoop loop;
  TDemoSimulation::TConfig config;
  config.Device = &device;
  config.Environment = &env;
  config.Sleep = [](std::chrono::milliseconds) {};  // the link's own speed, not the measuring time
  auto simulation = std::make_shared<TDemoSimulation>(config);
  TLinkContext ctx;
  ctx.Device = &device;
  ctx.Environment = &env;
  ctx.Poster = loop.Poster();
  ctx.PacingLoop = &loop.Loop();
  ctx.Transports = [simulation] { return std::make_unique<TDemoUsbIO>(simulation); };
  TScannerThreads link(std::move(ctx));
  if (!link.Open() || !link.Connected()) {
    state.SkipWithError("the simulation did not connect");
    return;
  }
  StreamThroughLink(state, link, loop);
}
BENCHMARK(LinkRecordsThroughSimulation)->Unit(benchmark::kMillisecond)->UseRealTime();


}  // namespace
}  // namespace orbel

int main(int argc, char** argv) { return orbel::bench::ExitStatus(orbel::bench::RunForMedians(argc, argv, "1")); }
