#include "platform/ipc/instance_table_hooks.h"

#include "platform/ipc/named_mutex.h"

#include <memory>

namespace orbel::platform {

AnalyzerInstanceTable::Hooks SystemInstanceTableHooks() {
  AnalyzerInstanceTable::Hooks hooks;
  hooks.acquire = [](const std::string& name, std::chrono::milliseconds timeout) -> AnalyzerInstanceTable::LockHolder {
    auto mutex = NamedMutex::acquireFor(name, timeout);
    if (!mutex) return nullptr;
    return std::make_shared<NamedMutex>(std::move(*mutex));
  };
  hooks.isHeld = [](const std::string& lockName) { return NamedMutex::isHeld(lockName); };
  return hooks;
}

}  // namespace orbel::platform
