// A calibration module's whole image (4 MiB) read in 4096-byte pieces: through TNativeUsbIO
// over the loaded emulated modules, and, as the floor, the same pieces through the emulator's
// libusb entry points called directly. Target: the transport costs at most 2x the floor.
#include <benchmark/benchmark.h>

#include "bench/median_collector.h"
#include "link/transports/native_usb_io.h"
#include "platform/poll_event_loop.h"
#include "platform/usb/emulator_control.h"
#include "platform/usb/libusb_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kImage = 4u << 20;
// The image is 4 MiB / 4096 = 1024 pieces, and 0x3F0000 bytes are exactly 1008 of them. No piece
// straddles the end, and pieces 1008 to 1023 read addresses 0 to 0xF000 again.
constexpr std::uint16_t kPiece = 4096;

std::string EmulatorPath() { return std::string(ORBEL_BINARY_DIR) + "/lib/liborbel_libusb_emu.so"; }

// Type 3 holds 0x3F0000 bytes: the last pieces of the 4 MiB wrap to the start.
std::uint32_t PieceAddress(std::size_t i) { return static_cast<std::uint32_t>((i * kPiece) % 0x3F0000); }

// Must run before either row, since both expect the module to be there already. The dlopen handle
// is kept open so that the emulator stays loaded with its plugged module; opening the same path
// again gives the same loaded copy.
void Plug() {
  void* h = dlopen(EmulatorPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  auto command = h ? reinterpret_cast<orbel::platform::usb::OrbelUsbEmuCommandFn>(
                         dlsym(h, orbel::platform::usb::kUsbEmuCommandName))
                   : nullptr;
  if (!command || command("plug bench type=3 serial=BE000001") != 0) std::fprintf(stderr, "no emulated module\n");
}

void BM_ImageThroughTransport(benchmark::State& state) {
  // Declared before io, which gets a bare pointer to it, so the loop is destroyed last.
  orbel::platform::PollEventLoop loop;
  orbel::TNativeUsbIO::TOptions o;
  o.LibraryPath = EmulatorPath();
  o.Loop = &loop;
  orbel::TNativeUsbIO io(std::move(o));
  int handle = -1;
  io.Open(handle, "0", true);
  std::vector<std::uint8_t> piece(kPiece);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kImage / kPiece; ++i) {
      const std::uint32_t a = PieceAddress(i);
      int n = 0;
      // The address travels as two 16-bit halves, high one first: piece 17 is at 0x11000, sent as
      // 1 and 0x1000. A short read counts as a failure too.
      if (!io.ControlTransfer(handle, 2, static_cast<std::uint16_t>(a >> 16), static_cast<std::uint16_t>(a & 0xFFFF), 1,
                              piece.data(), kPiece, &n) || n != kPiece)
        state.SkipWithError("transfer failed");
    }
    benchmark::DoNotOptimize(piece.data());
  }
  io.Close(handle);
}

void BM_ImageThroughEntryPoints(benchmark::State& state) {
  // The api reference comes from the loaded library, so this object has to outlive the last call
  // below.
  auto loaded = orbel::platform::usb::LibusbLibrary::Load(EmulatorPath());
  const auto& api = loaded.library->api();
  libusb_context* ctx = nullptr;
  api.init(&ctx);
  libusb_device** list = nullptr;
  api.get_device_list(ctx, &list);
  libusb_device_handle* h = nullptr;
  // Takes the first listed device without checking its identity.
  api.open(list[0], &h);
  std::vector<std::uint8_t> piece(kPiece);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kImage / kPiece; ++i) {
      const std::uint32_t a = PieceAddress(i);
      if (api.control_transfer(h, 0xC0, 2, static_cast<std::uint16_t>(a >> 16), static_cast<std::uint16_t>(a & 0xFFFF),
                               piece.data(), kPiece, 1000) != kPiece)
        state.SkipWithError("transfer failed");
    }
    benchmark::DoNotOptimize(piece.data());
  }
  // The handle and the list belong to the context, so exit comes last.
  api.close(h);
  api.free_device_list(list, 1);
  api.exit(ctx);
}

BENCHMARK(BM_ImageThroughTransport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImageThroughEntryPoints)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  Plug();
  const orbel::bench::RowTimes ns = orbel::bench::RunForMedians(argc, argv, "9");
  // UseRealTime adds a suffix to the row names, hence the match by prefix. A row that did not run,
  // for instance one filtered out, gives 0.
  auto median = [&](const std::string& name) {
    for (const auto& [run, value] : ns)
      if (run.rfind(name, 0) == 0) return value;  // "<name>/real_time"
    return 0.0;
  };
  const double transport = median("BM_ImageThroughTransport"), floor = median("BM_ImageThroughEntryPoints");
  // Without both medians there is no ratio to print, and the check also keeps the division from a
  // zero floor. Medians are in nanoseconds, so 3e6 prints as 3.00 ms.
  if (transport > 0 && floor > 0)
    std::printf("4 MiB image in 4096-byte pieces: transport %.2f ms, entry points (floor) %.2f ms, ratio %.2f "
                "(target at most 2)\n",
                transport / 1e6, floor / 1e6, transport / floor);
  return orbel::bench::ExitStatus(ns);
}
