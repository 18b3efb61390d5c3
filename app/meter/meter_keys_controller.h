#pragma once
// The main window's operations behind the meter keys that open a dialog or a box: the LO power
// written from a file into the module's memory, the power sensor's connection check, and the
// vector mixer characterization with the calibration module with its save. Owned by the main
// window (TMain::Controllers().MeterKeys()); the meter keys call it.
namespace orbel {

class FileChooser;
class TMain;
struct MainWindowModules;

class MeterKeysController {
public:
  MeterKeysController(TMain& main, const MainWindowModules& modules, const FileChooser& files)
      : main_(main), modules_(modules), files_(files) {}
  MeterKeysController(const MeterKeysController&) = delete;
  MeterKeysController& operator=(const MeterKeysController&) = delete;

  // "Write LO Power from File...": the engine writes the chosen file into the module's memory;
  // a box tells how it went. Cancel changes nothing.
  void WriteLoPowerFromFileKey();
  // "Check Connection...": connects the power meter and shows the sensor type it reports (then
  // disconnects), or the failure box.
  void CheckPowerSensorConnection();
  // The vector mixer characterization with the calibration module on the active channel, then
  // its save; afterwards the running standard measurement ends, the kit chosen before comes
  // back and the standards no longer count as measured by the module.
  void RunVmcCharacterizationWithModule();
  // The characterized mixer into the Touchstone file a save dialog gives.
  void SaveVmcCharacterization();

private:
  TMain& main_;
  const MainWindowModules& modules_;
  const FileChooser& files_;
};

}  // namespace orbel
