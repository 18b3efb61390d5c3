#include "platform/syscfg/module_enumeration.h"

#include "platform/syscfg/ni_syscfg_library.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace orbel::platform {

namespace {

// Property identifiers of the system configuration interface.
constexpr int kFilterIsDevice = 0x1001000;
constexpr int kFilterIsPresent = 0x1002000;
constexpr int kFilterMatchAll = 1;
constexpr int kPropertyProductId = 0x1005000;
constexpr int kPropertyProductName = 0x1006000;
constexpr int kPropertySerialNumber = 0x1007000;
constexpr int kPropertyLinkName = 0x100A000;
constexpr int kPropertySlotNumber = 0x100B000;
constexpr int kIndexedResourceName = 0x101D000;
constexpr int kIndexedUserAlias = 0x101F000;
constexpr unsigned kConnectTimeoutMs = 10000;

void copyText(char (&field)[kModuleTextSize], const std::string& text) {
  std::size_t n = std::min(text.size(), kModuleTextSize - 1);
  std::memcpy(field, text.data(), n);
  field[n] = 0;
}

bool listEmulated(const char* list, PxiModuleInfo* records, int limit, int& count, const ModuleRunningTest& isRunning) {
  std::stringstream in(list);
  int slot = 2;
  for (std::string name; count < limit && std::getline(in, name, ',');) {
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.empty()) continue;
    PxiModuleInfo& r = records[count];
    r = PxiModuleInfo{};
    r.productId = kAnalyzerProductId;
    r.slotNumber = slot++;
    copyText(r.resourceName, name);
    copyText(r.productName, "DEVo-Z7312 (emulated)");
    copyText(r.serialNumber, "EMU" + std::to_string(r.slotNumber));
    copyText(r.linkName, "PXI1");
    r.running = isRunning && isRunning(ModuleName(r));
    ++count;
  }
  return true;
}

}  // namespace

std::string ModuleName(const PxiModuleInfo& m) {
  return std::string(m.userAlias[0] ? m.userAlias : m.resourceName, 0,
                     strnlen(m.userAlias[0] ? m.userAlias : m.resourceName, kModuleTextSize));
}

bool FindPxiModules(PxiModuleInfo* records, int limit, int& count, const ModuleRunningTest& isRunning) {
  count = 0;
  if (const char* list = std::getenv("ORBEL_EMULATED_MODULES"); list && *list)
    return listEmulated(list, records, limit, count, isRunning);

  TNiSysCfgDll dll;
  if (!dll.Load()) return false;
  NiSysCfgHandle session = nullptr, filter = nullptr, resources = nullptr;
  NiSysCfgStatus status = dll.InitializeSession("", nullptr, nullptr, 0, 1, kConnectTimeoutMs, nullptr, &session);
  if (status >= 0) status = dll.CreateFilter(session, &filter);
  if (status >= 0) status = dll.SetFilterProperty(filter, kFilterIsDevice, 1);
  if (status >= 0) status = dll.SetFilterProperty(filter, kFilterIsPresent, 1);
  if (status >= 0) status = dll.FindHardware(session, kFilterMatchAll, filter, nullptr, &resources);
  while (status >= 0 && count < limit) {
    NiSysCfgHandle resource = nullptr;
    status = dll.NextResource(session, resources, &resource);
    if (status != 0) break;  // the end of the enumeration included
    std::uint32_t productId = 0;
    dll.GetResourceProperty(resource, kPropertyProductId, &productId);
    if (productId == kAnalyzerProductId) {
      PxiModuleInfo& r = records[count];
      r = PxiModuleInfo{};
      r.productId = productId;
      // Property reads that fail leave their field as it was.
      dll.GetResourceIndexedProperty(resource, kIndexedUserAlias, 0, r.userAlias);
      dll.GetResourceIndexedProperty(resource, kIndexedResourceName, 0, r.resourceName);
      dll.GetResourceProperty(resource, kPropertyProductName, r.productName);
      dll.GetResourceProperty(resource, kPropertySerialNumber, r.serialNumber);
      dll.GetResourceProperty(resource, kPropertySlotNumber, &r.slotNumber);
      dll.GetResourceProperty(resource, kPropertyLinkName, r.linkName);
      for (auto* text : {r.userAlias, r.resourceName, r.productName, r.serialNumber, r.linkName})
        text[kModuleTextSize - 1] = 0;
      r.running = isRunning && isRunning(ModuleName(r));
      ++count;
    }
    dll.CloseHandle(resource);
  }
  const bool ok = status >= 0;
  if (!ok && session) {
    char* description = nullptr;
    dll.GetStatusDescription(session, status, &description);
    if (description) dll.FreeDetailedString(description);
  }
  if (filter) dll.CloseHandle(filter);
  if (resources) dll.CloseHandle(resources);
  if (session) dll.CloseHandle(session);
  return ok;
}

}  // namespace orbel::platform
