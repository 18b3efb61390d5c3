#pragma once
// Running mutexes: they mark an analyzer module, a simulated analyzer or a searched device as
// in use by a running program, across every program of the user (the analyzer instances and
// the power tools). The holder keeps the returned mutex while it uses the module; the system
// frees it when the process ends.
#include "platform/ipc/named_mutex.h"

#include <optional>
#include <string>

namespace orbel {

using TRunningMutex = std::optional<platform::NamedMutex>;

// "PxiKivarRunningMutex-" + the resource name with a-z upper-cased.
std::string PxiRunningMutexName(const std::string& resource);
// "DemoKivarRunningMutex-" + the name with a-z upper-cased.
std::string DemoRunningMutexName(const std::string& name);
// "KivarRunningMutex-" + the device name without any "\", case kept.
std::string DeviceRunningMutexName(const std::string& device);

// Empty when another program (or this one) holds the mutex, or it can't be created.
TRunningMutex CreateRunningMutex(const std::string& resource);
TRunningMutex CreateDemoRunningMutex(const std::string& name);
TRunningMutex CreateDeviceRunningMutex(const std::string& device);

// True when the mutex is held (also by this program) or can't be probed.
bool IsModuleRunning(const std::string& resource);
bool IsDemoRunning(const std::string& name);

}  // namespace orbel
