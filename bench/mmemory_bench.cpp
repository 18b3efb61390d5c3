// MMEMory:TRANsfer? of a 16 MB file over the raw socket on loopback, read by our line client,
// beside a plain TCP sender of the same bytes (header, file, line feed) served by the same loop
// in the same run: MB/s of the medians of five repetitions (unless --benchmark_repetitions
// says otherwise) and their ratio. Target: the transfer at least 0.70 of the plain sender.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/block_sender.h"
#include "bench/default_repetitions.h"
#include "bench/median_collector.h"
#include "bench/target_report.h"
#include "foundation/files/atomic_file.h"
#include "foundation/files/data_folders.h"
#include "platform/poll_event_loop.h"
#include "scpi/servers/socket_server.h"

namespace orbel {
namespace {

constexpr std::size_t kFileBytes = 16u << 20;
constexpr const char* kFileName = "transfer.bin";

std::string FileBytes() {
  std::string bytes(kFileBytes, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131) ^ (i >> 11));
  return bytes;
}

// The raw-socket server and the plain sender on one steady poll loop on its own thread.
struct Servers {
  Servers() {
    platform::installMainLoop(&loop);
    socket.SetPort(bench::FreePort());
    socket.SetEnabled(true);
    char header[16];
    std::snprintf(header, sizeof header, "#8%08zu", kFileBytes);
    plain.SetResponse(header + FileBytes() + "\n");
    thread = std::thread([this] { loop.run(); });
  }
  ~Servers() {
    loop.post([this] {
      socket.Close();
      loop.quit();
    });
    thread.join();
    platform::installMainLoop(nullptr);
  }
  platform::PollEventLoop loop;
  TSocketSvr socket{loop};
  bench::BlockSender plain{loop, 0};
  std::thread thread;
};

Servers& TheServers() {
  static Servers servers;
  return servers;
}

void BM_MmemoryTransfer(benchmark::State& state) {
  bench::ReadBlocks(state, TheServers().socket.Port(), "the raw-socket server", "",
                    std::string("MMEM:TRAN? \"") + kFileName + "\"",
                    10 + kFileBytes);
}
void BM_PlainTcp(benchmark::State& state) {
  bench::ReadBlocks(state, TheServers().plain.Port(), "the plain sender", "", "next", 10 + kFileBytes);
}

BENCHMARK(BM_MmemoryTransfer)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTcp)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  // A data root of its own, removed at the end.
  char dir[] = "/tmp/orbel-mmemory-bench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  setenv("ORBEL_DATA_DIR", dir, 1);
  if (orbel::WriteFileAtomic(orbel::GetDataRoot() + orbel::kFileName, orbel::FileBytes())) return 1;

  const orbel::bench::RowTimes medians = orbel::bench::RunForMedians(argc, argv, "5");
  const auto median = [&](const char* name) {
    const auto it = medians.find(std::string(name) + "/real_time");
    return it == medians.end() ? 0.0 : it->second;
  };
  const double bytes = 10 + orbel::kFileBytes + 1;
  const double plain = median("BM_PlainTcp");
  std::printf("\n%-20s %10s %12s\n", "16 MB file", "MB/s", "vs plain");
  for (const char* name : {"BM_MmemoryTransfer", "BM_PlainTcp"}) {
    const double ns = median(name);
    if (ns <= 0) continue;
    if (plain > 0)
      std::printf("%-20s %10.0f %12.2f\n", name, bytes * 1e3 / ns, plain / ns);
    else
      std::printf("%-20s %10.0f %12s\n", name, bytes * 1e3 / ns, "-");
  }
  const double transfer = median("BM_MmemoryTransfer");
  if (transfer > 0 && plain > 0)
    std::printf("target: MMEMory:TRANsfer? at least 0.70 of the plain TCP sender: %.2f (load %.1f): %s\n",
                plain / transfer, orbel::bench::LoadAverage(), orbel::bench::Verdict(plain / transfer >= 0.70));
  else
    std::printf("target: MMEMory:TRANsfer? at least 0.70 of the plain TCP sender: not measured (load %.1f)\n",
                orbel::bench::LoadAverage());
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return orbel::bench::ExitStatus(medians);
}
