// Throughput of the link's record handling: the in thread storing a full read block, the flush
// filter over a long command list, and one command's round trip through the simulation.
#include "link/demo_usb_io.h"
#include "link/device.h"
#include "link/in_thread.h"
#include "link/link_environment.h"
#include "link/link_records.h"

#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace orbel

BENCHMARK_MAIN();
