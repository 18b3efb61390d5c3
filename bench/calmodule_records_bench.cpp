// A type-1 module's factory characterization (18 blocks of 3698 points), which users wait for
// at every VoviZor and data query:
// - read, decoded, compensated and built into data-based standards from the emulated module;
// - decoded and compensated from the same bytes in memory, beside a vectorised numpy script
//   (bench/calmodule_records_bench_numpy.py; skipped without numpy): target <= 2x numpy;
// - the blocks read as checked blocks beside a plain TNativeUsbIO read of the same bytes in the
//   same pieces (the floor): target <= 1.2x.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/median_collector.h"
#include "bench/python_times.h"
#include "bench/target_report.h"
#include "calkit/kits/cal_kit.h"
#include "link/transports/native_usb_io.h"
#include "platform/poll_event_loop.h"
#include "support/link/usb_emulator_client.h"
#include "support/vovizor/module_image.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/block_codec.h"
#include "vovizor/records/characterization_records.h"
#include "vovizor/records/module_standards.h"
#include "vovizor/records/thermal_compensation.h"

namespace {

using namespace orbel;

// Measures how fast a module's factory characterization is read, decoded and turned into
// standards. main builds one Bench, which writes a synthetic module image, plugs it into the USB
// emulator and finds its slot. The benchmark rows reach it through gBench, and main then prints
// their medians against the targets. The rows share one device and one set of block bytes, so
// their figures describe the same data.
constexpr int kType = 1, kBlocks = 18, kPoints = 3698;

// Setup runs once, outside all timing. A slot still at -1 afterwards means no module was
// identified, and main then gives up before running any row.
struct Bench {
  Bench() {
    platform::installMainLoop(&loop);
    test::ModuleImage image(kType, "BR000001");
    std::vector<std::vector<Complex>> blocks(kBlocks);
    std::vector<std::pair<std::vector<double>, std::vector<double>>> tables;
    for (int k = 0; k < kBlocks; ++k) {
      // The block number k shifts the phase, so the blocks differ from each other; block 0 starts
      // at (0.5, 0).
      for (int i = 0; i < kPoints; ++i)
        blocks[static_cast<std::size_t>(k)].push_back({0.5 * std::cos(0.01 * i + k), 0.4 * std::sin(0.013 * i - k)});
      // Every block gets the same thermal table over 1 to 9 GHz. BM_DecodeAndCompensate repeats
      // these numbers by hand, so change both together.
      tables.push_back({{0.01, 0.03}, {0.5, 0.2}});
    }
    image.PutCharacterization(0, test::LinearHeader(kPoints, 1e9, 9e9, 25), blocks);
    image.PutThermal({.start = 1e9, .stop = 9e9, .points = 2}, tables);
    // The process id keeps the files of two simultaneous runs apart.
    const auto dir = std::filesystem::temp_directory_path() / ("calmodule_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    imagePath = (dir / "image.bin").string();
    image.Save(imagePath);
    // The blocks' contents alone, for the in-memory figures and the numpy script.
    const std::uint32_t first = CharacterizationAddress(kType, 0) + static_cast<std::uint32_t>(kHeaderRecordSize);
    const std::size_t size = CharacterizationBlockSize(kPoints);
    for (int k = 0; k < kBlocks; ++k) {
      // In the image each block is followed by a 4-byte CRC, which contents leaves out. Block 2
      // therefore starts at first + 2 * size + 8 in the image but at 2 * size in contents.
      const auto* at = image.bytes().data() + first + static_cast<std::size_t>(k) * (size + 4);
      contents.insert(contents.end(), at, at + size);
    }
    blocksPath = (dir / "blocks.bin").string();
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // numpy script opens it.
    std::ofstream(blocksPath, std::ios::binary).write(reinterpret_cast<const char*>(contents.data()),
                                                      static_cast<std::streamsize>(contents.size()));
    emu.plug("records", kType, "BR000001", "image=" + imagePath);
    TNativeUsbIO::TOptions o;
    o.LibraryPath = test::UsbEmulatorLibraryPath();
    o.Loop = &loop;
    auto io = std::make_unique<TNativeUsbIO>(std::move(o));
    // Borrowed pointer, taken before io is moved away; it is valid only while modules lives.
    plain = io.get();
    ModuleCollectionOptions options;
    options.io = std::move(io);
    // Waits requested through this hook return at once and add nothing to the timings.
    options.sleep = [](int) {};
    modules = std::make_unique<TECalModuleCollection>(std::move(options));
    modules->RefreshModules();
    // The loop variable hides the member, hence this->slot. If several slots are identified, the
    // last one is kept.
    for (int slot = 0; slot < TECalModuleCollection::kSlotCount; ++slot)
      if (modules->IsIdentified(slot)) this->slot = slot;
  }
  // The collection goes first, while the loop and the emulator client it works with still exist;
  // plain dangles from then on.
  ~Bench() {
    modules.reset();
    std::filesystem::remove_all(std::filesystem::path(imagePath).parent_path());
    platform::installMainLoop(nullptr);
  }

  // Members are destroyed in reverse order, so the loop, declared first, outlives the rest.
  platform::PollEventLoop loop;
  test::UsbEmulatorClient emu;
  std::string imagePath, blocksPath;
  std::vector<std::uint8_t> contents;
  std::unique_ptr<TECalModuleCollection> modules;
  TNativeUsbIO* plain = nullptr;
  int slot = -1;
};

// Benchmark functions receive only their State, so the shared setup reaches them through this
// pointer.
Bench* gBench = nullptr;

void BM_StandardsFromModule(benchmark::State& state) {
  Bench& b = *gBench;
  const ModuleRecords at{*b.modules, b.slot, nullptr, nullptr};
  // The header, frequencies and kit are made anew in each iteration, so no standards carry over
  // from the one before.
  for (auto _ : state) {
    CharacterizationHeader header;
    std::vector<double> f;
    if (!LoadCharacterizationHeader(at, 0, header)) state.SkipWithError("no header");
    CharacterizationFrequencies(header, f);
    TCalKit kit(nullptr);
    const StandardsRead read{.tNow = 35, .tChar = 25};
    // The bitwise | does not short-circuit, so every build runs whatever the others return. A
    // result bit outside kReadCompensated makes the check below fail the row.
    int r = BuildOnePortStandards(at, read, kit, 0, 1, f) | BuildOnePortStandards(at, read, kit, 1, 2, f) |
            BuildThruStandard(at, read, kit, false, 0, 1, 16, f);
    // The check blocks, as the confidence check reads them.
    std::vector<Complex> values;
    for (int k = 10; k < 14; ++k) r |= ReadCharacterizationBlock(at, 0, k, true, 35, 25, values, f);
    if (r != kReadCompensated) state.SkipWithError("a block did not read");
    benchmark::DoNotOptimize(kit.StdCount());
  }
}

void BM_DecodeAndCompensate(benchmark::State& state) {
  Bench& b = *gBench;
  const std::size_t size = CharacterizationBlockSize(kPoints);
  std::vector<double> f(kPoints);
  // The same 1 to 9 GHz grid as the image's header: point 0 is 1e9, point 3697 is 9e9, the step
  // about 2.164 MHz.
  for (int i = 0; i < kPoints; ++i) f[static_cast<std::size_t>(i)] = 1e9 + 8e9 * i / (kPoints - 1);
  const ThermalCoefficients c{.magnitude = {0.01, 0.03}, .phase = {0.5, 0.2}, .start = 1e9, .stop = 9e9};
  std::vector<Complex> values;
  for (auto _ : state) {
    for (int k = 0; k < kBlocks; ++k) {
      DecodeCharacterizationBlock(b.contents.data() + static_cast<std::size_t>(k) * size, size, values);
      // The 10 is the temperature difference of BM_StandardsFromModule, 35 - 25.
      CompensateTemperature(values, f, c, 10);
    }
    benchmark::DoNotOptimize(values.data());
  }
}

// The blocks' bytes with their CRCs, each block as one checked block / as plain pieces.
void BM_CheckedBlockReads(benchmark::State& state) {
  Bench& b = *gBench;
  const std::uint32_t size = static_cast<std::uint32_t>(CharacterizationBlockSize(kPoints));
  std::vector<std::uint8_t> block(size);
  for (auto _ : state) {
    std::uint32_t address = CharacterizationAddress(kType, 0) + static_cast<std::uint32_t>(kHeaderRecordSize);
    for (int k = 0; k < kBlocks; ++k)
      if (!b.modules->ReadCheckedBlock(b.slot, address, block.data(), size)) state.SkipWithError("read failed");
  }
}

void BM_PlainReads(benchmark::State& state) {
  Bench& b = *gBench;
  int handle = -1;
  b.plain->Open(handle, std::to_string(b.slot), false);
  // Counts the 4 CRC bytes of each block, so the floor covers the blocks' checksums as well as
  // their data.
  const std::uint32_t total = kBlocks * static_cast<std::uint32_t>(CharacterizationBlockSize(kPoints) + 4);
  // Must hold the largest piece cut below, 4096 bytes.
  std::vector<std::uint8_t> bytes(TECalModuleCollection::kPieceBoundary);
  for (auto _ : state) {
    std::uint32_t address = CharacterizationAddress(kType, 0) + static_cast<std::uint32_t>(kHeaderRecordSize);
    for (std::uint32_t left = total; left > 0;) {
      // Pieces end at multiples of 4096: from an address 4000 bytes past one, the first piece is
      // 96 bytes, the next ones 4096, and the last whatever is left.
      const std::uint32_t piece = std::min(left, 4096 - address % 4096);
      int n = 0;
      // The address travels as two 16-bit halves: 0x12345 goes out as 1 and 0x2345.
      if (!b.plain->ControlTransfer(handle, 2, static_cast<std::uint16_t>(address >> 16),
                                    static_cast<std::uint16_t>(address & 0xFFFF), 1, bytes.data(),
                                    static_cast<std::uint16_t>(piece), &n))
        state.SkipWithError("read failed");
      // Advances after a failed transfer too, so the inner loop still ends.
      address += piece;
      left -= piece;
    }
  }
  b.plain->Close(handle);
}

// The rows that talk to the device are judged by wall time, since time spent waiting for a
// transfer would not show as CPU time.
BENCHMARK(BM_StandardsFromModule)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeAndCompensate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckedBlockReads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainReads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  Bench bench;
  gBench = &bench;
  if (bench.slot < 0) {
    std::fprintf(stderr, "no emulated module\n");
    return 1;
  }
  const auto ns = orbel::bench::RunForMedians(argc, argv, "9");
  auto median = [&](const std::string& name) {
    // Matches by prefix because the library appends suffixes such as "/real_time" to row names. A
    // row that was filtered out yields 0.
    for (const auto& [run, value] : ns)
      if (run.rfind(name, 0) == 0) return value;
    return 0.0;
  };
  const auto numpy = orbel::bench::PythonTimes("calmodule_records_bench_numpy.py", {kPoints},
                                               "'" + bench.blocksPath + "' " + std::to_string(kBlocks));
  std::printf("type-1 factory characterization, 18 blocks of 3698 points: standards from the module %.2f ms\n",
              median("BM_StandardsFromModule") / 1e6);
  // Times arrive in nanoseconds, and dividing by 1e6 gives milliseconds. Without a numpy figure, 0
  // is passed as the peer's time.
  orbel::bench::PrintRatioTarget("decode and compensate beside numpy", median("BM_DecodeAndCompensate") / 1e6, "ms",
                                 "numpy", numpy.count(kPoints) ? numpy.at(kPoints) / 1e6 : 0, 2.0);
  orbel::bench::PrintRatioTarget("checked block reads beside plain reads", median("BM_CheckedBlockReads") / 1e6, "ms",
                                 "plain TNativeUsbIO", median("BM_PlainReads") / 1e6, 1.2);
  // Cleared before bench is destroyed on return, so the pointer never outlives its target.
  gBench = nullptr;
  return 0;
}
