#include "powertools/power_tool_world.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace orbel {

TSystemWorld::TSystemWorld(std::span<const resources::ResourceEntry> table) {
  world_.out = [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);  // a line shows while the tool still waits
  };
  world_.sleep = [](unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  world_.findModules = platform::FindPxiModules;
  world_.loadFpga = [this]() -> const platform::fpga::NiFpgaEntryPoints* {
    if (!library_) library_ = platform::fpga::NiFpgaLibrary::Load().library;
    return library_ ? &library_->api() : nullptr;
  };
  world_.resources = table;
}

}  // namespace orbel
