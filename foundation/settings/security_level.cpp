#include "foundation/settings/security_level.h"

#include <atomic>

namespace orbel {

namespace {
// Atomic so that a save on another thread never sees a torn value; only the GUI thread sets it.
std::atomic<Security> securityLevel{Security::None};
}  // namespace

Security SecurityLevel() { return securityLevel.load(std::memory_order_relaxed); }

void SetSecurityLevel(Security level) { securityLevel.store(level, std::memory_order_relaxed); }

}  // namespace orbel
