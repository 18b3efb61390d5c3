#pragma once
// Enumeration of the analyzer modules of the PXI system (product id 0x7A36) through the vendor's
// system configuration library, loaded at run time for each enumeration. When
// $ORBEL_EMULATED_MODULES is set (comma-separated resource names) those emulated modules are
// listed instead and no library is loaded.
#include <cstdint>
#include <functional>
#include <string>

namespace orbel::platform {

inline constexpr std::uint32_t kAnalyzerProductId = 0x7A36;
inline constexpr const char* kNiSysCfgLibraryEnv = "ORBEL_NISYSCFG_LIBRARY";
inline constexpr const char* kVendorNiSysCfgLibrary = "libnisyscfg.so";
inline constexpr std::size_t kModuleTextSize = 1024;

struct PxiModuleInfo {
  std::uint32_t productId = 0;
  std::int32_t slotNumber = 0;
  bool running = false;
  char userAlias[kModuleTextSize] = {};
  char resourceName[kModuleTextSize] = {};
  char productName[kModuleTextSize] = {};
  char serialNumber[kModuleTextSize] = {};
  char linkName[kModuleTextSize] = {};
};

// The module's name: its user alias when not empty, else its resource name.
std::string ModuleName(const PxiModuleInfo& module);

// Whether another program holds a module, by name (the link's running lock).
using ModuleRunningTest = std::function<bool(const std::string& name)>;

// Fills up to limit records and sets count (0 first). True when the enumeration ran to its end
// or stopped at the limit; false when the library or one of its entry points is missing or a
// call failed (records found before stay filled and counted).
bool FindPxiModules(PxiModuleInfo* records, int limit, int& count, const ModuleRunningTest& isRunning);

}  // namespace orbel::platform
