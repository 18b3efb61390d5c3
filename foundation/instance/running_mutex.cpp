/*
 * Turns a module, a simulated analyzer or a device into a mutex name, then creates or probes the
 * named mutex behind it. Creating and probing a module or a simulated analyzer go through the same
 * name function, so both refer to one mutex. For a device there is only creation.
 */
#include "foundation/instance/running_mutex.h"

#include "platform/ipc/instance_table.h"

#include <algorithm>

namespace orbel {

// The instance table judges slots stale by these same names, so both come from one place.

std::string PxiRunningMutexName(const std::string& resource) {
  return platform::RunningLockName(resource, false);
}

std::string DemoRunningMutexName(const std::string& name) {
  return platform::RunningLockName(name, true);
}

std::string DeviceRunningMutexName(const std::string& device) {
  std::string name = device;
  // Only the backslashes go: "\\.\COM3" gives "KivarRunningMutex-.COM3".
  name.erase(std::remove(name.begin(), name.end(), '\\'), name.end());
  return "KivarRunningMutex-" + name;
}

TRunningMutex CreateRunningMutex(const std::string& resource) {
  return platform::NamedMutex::tryCreate(PxiRunningMutexName(resource));
}

TRunningMutex CreateDemoRunningMutex(const std::string& name) {
  return platform::NamedMutex::tryCreate(DemoRunningMutexName(name));
}

TRunningMutex CreateDeviceRunningMutex(const std::string& device) {
  return platform::NamedMutex::tryCreate(DeviceRunningMutexName(device));
}

bool IsModuleRunning(const std::string& resource) {
  return platform::NamedMutex::isHeld(PxiRunningMutexName(resource));
}

bool IsDemoRunning(const std::string& name) {
  return platform::NamedMutex::isHeld(DemoRunningMutexName(name));
}

}  // namespace orbel
