#pragma once
// The link's environment in the program: the foundation's message boxes, waits, resources,
// data folders and running mutexes, the cross-process instance table, and hooks through which
// the upper layers (remote control, calibration modules, settings) answer.
#include "link/link_environment.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orbel {

namespace platform {
class AnalyzerInstanceTable;
}

class TProgramLinkEnvironment final : public TLinkEnvironment {
public:
  TProgramLinkEnvironment();
  ~TProgramLinkEnvironment() override;

  void ShowErrorBox(const std::string& text) override;
  void WaitWithMessages(int milliseconds) override;
  std::string Resource(std::string_view name) override;
  std::string SystemFolder() override;
  bool SaveResourceToFile(std::string_view name, const std::string& path) override;
  std::unique_ptr<THeldMutex> CreateRunningMutex(TRunningMutexKind kind, const std::string& name) override;
  bool RemoteUsbEnable() override { return RemoteUsbEnableHook ? RemoteUsbEnableHook() : false; }
  std::string PxiResourceName() override;
  void RegisterAnalyzerInstance(const std::string& resource, const std::string& visa, bool simulation) override;
  void UnregisterAnalyzerInstance(const std::string& resource) override;
  std::string HislipVisaResource() override;
  // While the link holds its slot: the slot entered again with the present HiSLIP resource
  // (the table keeps the slot and its driver bytes). Nothing otherwise.
  void ReenterAnalyzerInstance();
  void RefreshCalibrationModules() override {
    if (RefreshCalibrationModulesHook) RefreshCalibrationModulesHook();
  }

  // Installed by the upper layers at start-up.
  std::function<bool()> RemoteUsbEnableHook;
  std::function<std::string()> HislipVisaResourceHook;
  std::function<void()> RefreshCalibrationModulesHook;

private:
  std::unique_ptr<platform::AnalyzerInstanceTable> table_;
  // The slot the link entered, until it leaves it.
  struct Entered {
    std::string resource;
    bool simulation = false;
  };
  std::optional<Entered> entered_;
};

}  // namespace orbel
