#pragma once
// The main window's display settings and their remote twins: screen updating, the save-type
// texts, the display settings files and their defaults, the colour dialog. Owned by the main
// window (TMain::Controllers().DisplaySetup()); the display keys and the remote commands call it.
#include <optional>
#include <string>
#include <string_view>

#include "controls/colors.h"

namespace orbel {

class TMain;
class TAnalyzer;
class PlacementController;
struct MainWindowModules;
class SectionsController;

class DisplaySetupController {
public:
  DisplaySetupController(TMain& main, const MainWindowModules& modules, TAnalyzer& analyzer,
                            PlacementController& placement, SectionsController& sections)
      : main_(main), modules_(modules), analyzer_(analyzer), placement_(placement), sections_(sections) {}
  DisplaySetupController(const DisplaySetupController&) = delete;
  DisplaySetupController& operator=(const DisplaySetupController&) = delete;

  // Screen updating (DISPlay:ENABle and "Update"): the process-wide flag, the "Update" key's
  // second line and the "Update Off" cell, which shows exactly while updating is off.
  void SetDisplayUpdate(bool on);
  // The save type as remote control names it ("STAT" .. "CMST"); an unknown text raises 205.
  std::string GetSaveTypeText() const;
  void SetSaveTypeText(std::string_view text);
  // The file keys of the display-settings page (save or load); Cancel changes nothing.
  void DisplaySettingsFileKey(bool save);
  // A display settings file: saved whole or not at all (a failure raises, the old file stays);
  // a file without the "Interface" section changes nothing and raises "Cannot read file" (200).
  void SaveDisplaySettings(const std::string& path) const;
  void LoadDisplaySettings(const std::string& path);
  // "Set Defaults": the display defaults and the window's default placement.
  void RestoreDisplayDefaults();
  // The colour dialog with the colour given; none when cancelled or without dialogs.
  std::optional<TColor> ChooseColor(TColor initial);

private:
  TMain& main_;
  const MainWindowModules& modules_;
  TAnalyzer& analyzer_;
  PlacementController& placement_;
  SectionsController& sections_;
};

}  // namespace orbel
