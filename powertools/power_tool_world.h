#pragma once
// What the power tools take from the world outside, in one struct: tests inject each part and
// the programs pass the real ones (TSystemWorld).
#include "platform/fpga/nifpga_library.h"
#include "platform/syscfg/module_enumeration.h"
#include "resources/resource_table.h"

#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace orbel {

using TModuleFinder = std::function<bool(platform::PxiModuleInfo* records, int limit, int& count,
                                         const platform::ModuleRunningTest& isRunning)>;

struct TPowerToolWorld {
  std::function<void(std::string_view text)> out;  // the tool's messages
  std::function<void(unsigned ms)> sleep;
  TModuleFinder findModules;
  // Loads the FPGA library and binds its entry points; null when that fails. What it returns
  // stays valid as long as the world lives.
  std::function<const platform::fpga::NiFpgaEntryPoints*()> loadFpga;
  std::span<const resources::ResourceEntry> resources;  // where the bitfile and firmware are
};

// The programs' world: standard output (flushed per message), real sleeps, the system's modules
// (platform::FindPxiModules), the FPGA library of NiFpgaLibrary::Load(), kept loaded until the
// object ends, and the given resource table.
class TSystemWorld {
public:
  explicit TSystemWorld(std::span<const resources::ResourceEntry> table);
  TSystemWorld(const TSystemWorld&) = delete;
  TSystemWorld& operator=(const TSystemWorld&) = delete;

  TPowerToolWorld& World() { return world_; }

private:
  std::unique_ptr<platform::fpga::NiFpgaLibrary> library_;
  TPowerToolWorld world_;
};

}  // namespace orbel
