/*
 * Counts the locks of living objects in one process-wide state and calls the unlocked handler each
 * time a release brings the count to 0. The count is not atomic, so locking and releasing first
 * check the thread.
 */
#include "platform/com/com_object.h"

#include <cassert>
#include <thread>
#include <utility>

namespace orbel::com {
namespace {

// The automation server's one lock count and the thread its objects belong to.
struct ModuleState {
  std::int32_t locks = 0;
  std::thread::id owner;
  std::function<void()> unlocked;
};

ModuleState& Module() {
  static ModuleState state;
  return state;
}

}  // namespace

void AssertObjectThread() {
  auto& owner = Module().owner;
  // The first caller becomes the owner for good; the check itself disappears in builds that define
  // NDEBUG.
  if (owner == std::thread::id{}) owner = std::this_thread::get_id();
  assert(owner == std::this_thread::get_id() && "automation objects live on the main thread");
}

void AddModuleLock() {
  AssertObjectThread();
  ++Module().locks;
}

void ReleaseModuleLock() {
  AssertObjectThread();
  if (--Module().locks == 0 && Module().unlocked) Module().unlocked();
}

void SetModuleUnlockedHandler(std::function<void()> handler) { Module().unlocked = std::move(handler); }

std::int32_t ModuleLockCount() { return Module().locks; }

}  // namespace orbel::com
