#pragma once
// The keys, menu items and status cells that show the modules' settings (the registers, the
// power meter, the miscellaneous setup, the servers, the service, the engine, the cable table,
// the calibration modules, the device, the pulse module), kept in step by the modules' change
// hooks: each hook rewrites at once what shows its module, on whatever page it stands. The
// start-up installs each and runs it once; the shut-down removes them all. Beside them the
// window's side of the calibration-module procedures (their progress panel, the configuration
// page's hide event) and the modules' file dialogs (cable table, module backup). Owned by the
// main window (TMain::Controllers().ModuleKeys()).
#include <functional>
#include <optional>
#include <string>

#include "controls/control.h"

namespace orbel {

class TMain;
class TScanner;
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

  // The "ECal Characterization..." panel of the calibration-module procedures (a status cell):
  // shown or hidden, in its warning colours or not, and its label's text.
  void ShowECalProgress(bool shown);
  void SetECalProgressWarning(bool warning);
  void SetECalProgressText(const std::string& text);
  // The in-line module configuration page's hide event, away while a procedure shows the page
  // and back afterwards; an unhooked event is kept for the hook, a second unhook keeps it.
  void UnhookIcmConfigEditHide();
  void HookIcmConfigEditHide();

  // "Save Cable Table to File..." (save) and "Load Cable Table from File...": the table to or
  // from the file the dialog gives; a loaded file does not mark the table modified.
  void CableTableFileKey(bool save);
  // The module backup's dialog: a save starts on `fileName`, an open on the name it last gave;
  // none when cancelled. The folder is remembered on OK.
  std::optional<std::string> ChooseECalBackupFile(bool save, const std::string& fileName);

private:
  void SetMainKeyModelName();
  // The window's sweep engine (its context's), null while none is made.
  TScanner* Engine() const;

  TMain& main_;
  const MainWindowModules& modules_;
  TNotifyEvent icmConfigEditHide_;
  std::string ecalRecoveryName_;
};

}  // namespace orbel
