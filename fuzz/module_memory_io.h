#pragma once
// One calibration module as an in-memory transport for the record fuzz targets: device number 0
// answers the collection's vendor requests over a memory image (reads and writes inside it,
// never busy), so the readers meet memory that holds whatever the input put there.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "link/transports/usb_io.h"
#include "platform/poll_event_loop.h"
#include "vovizor/modules/module_collection.h"

namespace orbel::fuzz {

class ModuleMemoryIO final : public TAbstractUsbIO {
public:
  explicit ModuleMemoryIO(std::vector<std::uint8_t>& memory) : memory_(memory) {}
  bool Open(int& handle, const std::string& name, bool) override {
    handle = name == "0" ? 1 : kClosedHandle;
    return handle != kClosedHandle;
  }
  void Close(int) override {}
  bool IsDeviceReady(int handle) override { return handle == 1; }
  TBulkWriteResult BulkWrite(int, const void*, std::size_t) override { return TBulkWriteResult::Error; }
  bool BulkRead(int, void*, std::size_t, std::size_t& received) override {
    received = 0;
    return false;
  }
  bool ControlTransfer(int, std::uint8_t request, std::uint16_t value, std::uint16_t index, std::uint8_t,
                       void* buffer, std::uint16_t length, int* transferred) override {
    const std::size_t address = static_cast<std::size_t>(value) << 16 | index;
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    int done = 0;
    switch (request) {
      case 1: case 6:  // temperature 25 degrees; never busy
        if (length < 2) return false;
        bytes[0] = 0;
        bytes[1] = request == 1 ? 25 : 0;
        done = 2;
        break;
      case 2: case 3:
        if (address > memory_.size() || length > memory_.size() - address) return false;
        if (request == 2) std::memcpy(bytes, memory_.data() + address, length);
        else std::memcpy(memory_.data() + address, bytes, length);
        done = length;
        break;
      case 5: case 7: break;
      default: return false;
    }
    if (transferred) *transferred = done;
    return true;
  }
  bool AbortPipe(int, int) override { return true; }
  bool GetIds(int, std::uint16_t& vendor, std::uint16_t& product, std::uint16_t& revision) override {
    vendor = TECalModuleCollection::kVendorId;
    product = TECalModuleCollection::kProductIds[0];
    revision = 0x0200;
    return true;
  }
  bool WriteRam(int, const void*, std::size_t, std::uint16_t) override { return false; }

private:
  std::vector<std::uint8_t>& memory_;
};

// The collection over that one module, on the manual clock (the identity retry's wait and the
// busy poll's pause take no time).
struct MemoryModule {
  explicit MemoryModule(std::vector<std::uint8_t> image) : memory(std::move(image)) {
    platform::installMainLoop(&loop);
    ModuleCollectionOptions options;
    options.io = std::make_unique<ModuleMemoryIO>(memory);
    options.deviceNumbers = [] { return std::vector<int>{0}; };
    options.sleep = [](int) {};
    modules = std::make_unique<TECalModuleCollection>(std::move(options));
    modules->RefreshModules();
  }
  ~MemoryModule() {
    modules.reset();
    platform::installMainLoop(nullptr);
  }
  MemoryModule(const MemoryModule&) = delete;
  MemoryModule& operator=(const MemoryModule&) = delete;

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  std::vector<std::uint8_t> memory;
  std::unique_ptr<TECalModuleCollection> modules;
};

}  // namespace orbel::fuzz
