#include "foundation/instance/pxi_resource_name.h"

#include <mutex>
#include <utility>

namespace orbel {
namespace {

// Set once on the main thread at start-up, read by every thread that builds a file path.
struct ResourceNameSlot {
  std::mutex mutex;
  std::string name;
};

ResourceNameSlot& Slot() {
  static ResourceNameSlot slot;
  return slot;
}

}  // namespace

std::string PxiResourceName() {
  std::lock_guard lock(Slot().mutex);
  return Slot().name;
}

void SetPxiResourceName(std::string name) {
  std::lock_guard lock(Slot().mutex);
  Slot().name = std::move(name);
}

}  // namespace orbel
