#pragma once
// The keys, menu items and status cells that show the modules' settings (the registers, the
// power meter, the miscellaneous setup, the servers, the service, the engine, the cable table,
// the calibration modules, the device, the pulse module), kept in step by the modules' change
// hooks: each hook rewrites at once what shows its module, on whatever page it stands. The
// start-up installs each and runs it once; the shut-down removes them all. Owned by the main
// window (TMain::ModuleKeys()).
#include <functional>

namespace orbel {

class TMain;
struct MainWindowModules;

class ModuleKeysController {
public:
  ModuleKeysController(TMain& main, const MainWindowModules& modules) : main_(main), modules_(modules) {}
  ModuleKeysController(const ModuleKeysController&) = delete;
  ModuleKeysController& operator=(const ModuleKeysController&) = delete;

  // The change hooks of the modules.
  void ECalChanged();
  void IcmConfigChanged();
  void ChannelStoreChanged();
  void MiscSetupChanged();
  void PowerMeterChanged();
  void ServerSettingsChanged();
  void ScannerSettingsChanged();
  void CableTableChanged();
  void CableSelectionChanged();
  void ServiceChanged();
  void DeviceChanged();
  void PulseMeasChanged();
  // The keys that show the device's readouts (the standard and port-extension keys, the
  // calibration modules, the voltmeter, the extender and the power tables).
  void RefreshDeviceReadoutKeys();
  // The in-line module editor's redisplay, which its editor installs.
  std::function<void()> RefreshIcmConfigEditor;

  // The hooks in the start-up's order: registers and power meter; setup, servers and service;
  // engine settings, cable table and its editor, calibration front end and in-line modules;
  // device and pulse module. Each runs its hook once as it installs it.
  void InstallChannelStoreHooks();
  void InstallSetupHooks();
  void InstallEngineHooks();
  void InstallDeviceHooks();
  void RemoveModuleHooks();

private:
  void SetMainKeyModelName();

  TMain& main_;
  const MainWindowModules& modules_;
};

}  // namespace orbel
