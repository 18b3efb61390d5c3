#pragma once
// The test side of the emulated power sensor library: its path, its four library switches set
// for a test's life, and its steering and call log.
#include "platform/powersensor/emulator_control.h"
#include "platform/powersensor/ladybug.h"
#include "platform/powersensor/ni568x.h"
#include "platform/powersensor/rsnrpz.h"
#include "platform/visa/visa.h"
#include "support/scoped_env.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace orbel::test {

inline std::string SensorLibraryPath(bool partial = false) {
  return std::string(ORBEL_BINARY_DIR) +
         (partial ? "/lib/liborbel_powersensor_emu_partial.so" : "/lib/liborbel_powersensor_emu.so");
}

class EmulatedSensor {
public:
  // Points every switch at the library, resets the bench and clears its log.
  explicit EmulatedSensor(const std::string& path = SensorLibraryPath())
      : visa_(platform::visa::kVisaLibraryEnv, path),
        rsnrpz_(platform::powersensor::kRsnrpzLibraryEnv, path),
        ni568x_(platform::powersensor::kNi568xLibraryEnv, path),
        ladybug_(platform::powersensor::kLadyBugLibraryEnv, path),
        handle_(::dlopen(SensorLibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) throw std::runtime_error("emulated sensor library not built: " + SensorLibraryPath());
    command_ = reinterpret_cast<platform::powersensor::OrbelPowerSensorEmuCommandFn>(
        ::dlsym(handle_, platform::powersensor::kPowerSensorEmuCommandName));
    callLog_ = reinterpret_cast<platform::powersensor::OrbelPowerSensorEmuCallLogFn>(
        ::dlsym(handle_, platform::powersensor::kPowerSensorEmuCallLogName));
    Run("reset");
    Run("log clear");
  }
  ~EmulatedSensor() {
    if (command_) command_("reset");
    ::dlclose(handle_);
  }
  EmulatedSensor(const EmulatedSensor&) = delete;
  EmulatedSensor& operator=(const EmulatedSensor&) = delete;

  bool Command(const std::string& line) { return command_(line.c_str()) == 0; }
  // Any entry point of the library, for tests that call them directly.
  template <class Fn>
  Fn Symbol(const char* name) const {
    return reinterpret_cast<Fn>(::dlsym(handle_, name));
  }
  // A command the test relies on: a refusal fails the test.
  void Run(const std::string& line) { ASSERT_TRUE(Command(line)) << line; }
  std::string Log() const {
    const std::size_t n = callLog_(nullptr, 0);
    std::string text(n + 1, '\0');
    callLog_(text.data(), text.size());
    text.resize(n);
    return text;
  }

private:
  ScopedEnv visa_, rsnrpz_, ni568x_, ladybug_;
  void* handle_;
  platform::powersensor::OrbelPowerSensorEmuCommandFn command_ = nullptr;
  platform::powersensor::OrbelPowerSensorEmuCallLogFn callLog_ = nullptr;
};

}  // namespace orbel::test
