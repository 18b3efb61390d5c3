/*
 * Builds the names of system-wide mutexes that mark a resource, demo or device as in use, then
 * creates or queries them. Creating and querying go through the same name function, so both sides
 * agree on the name; the prefixes keep the three kinds apart.
 */
#include "foundation/running_mutex.h"

#include <algorithm>

namespace orbel {
namespace {

// Changes ASCII letters only, whatever the locale, so "dev1" and "DEV1" share one mutex.
std::string upperAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

}  // namespace

std::string PxiRunningMutexName(const std::string& resource) {
  return "PxiKivarRunningMutex-" + upperAscii(resource);
}

std::string DemoRunningMutexName(const std::string& name) {
  return "DemoKivarRunningMutex-" + upperAscii(name);
}

std::string DeviceRunningMutexName(const std::string& device) {
  std::string name = device;
  // Backslashes are dropped but case is kept, so here "dev1" and "DEV1" stay distinct.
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
