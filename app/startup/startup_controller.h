#pragma once
// The life cycle's steps that reach other parts of the window: the window placement, the print
// set-up and the autorecall switch, the autorecall state recalled at the start-up and saved at
// the shut-down, the sweep events. Each is a hook a test may replace; the steps that wait for
// later work keep their places in the sequence. Owned by the main window (TMain::Controllers().Startup()).
#include <functional>
#include <optional>

namespace orbel {

class TAnalyzer;
class PlacementController;
class PrintController;
class StatusController;
struct MainWindowModules;
class SectionsController;

inline constexpr const char* kAutorecallName = "Autorecall";

class StartupController {
public:
  StartupController(const MainWindowModules& modules, TAnalyzer& analyzer, SectionsController& sections,
                    PrintController& print, PlacementController& placement, StatusController& status);
  StartupController(const StartupController&) = delete;
  StartupController& operator=(const StartupController&) = delete;

  // The save type of "Autorecall" at shut-down, or none: 0 for a restart when asked or when
  // the file exists, else 4 when asked.
  static std::optional<int> AutorecallSaveType(bool restartPending, bool saveAtClose, bool fileExists);

  // The window's placement read at the start-up.
  std::function<void()> LoadMainWindowPlacement;
  // Reads "Print Setup" and "Autorecall" (a file that cannot be read raises, the defaults stay).
  std::function<void()> LoadPrintAndAutorecall;
  // "Autorecall.sta" recalled; a damaged one is reported and leaves the preset state.
  std::function<void()> RecallAutorecallState;
  // The status bar follows the sweep engine.
  std::function<void()> InstallSweepEvents;
  // "Autorecall.sta" saved with the save type AutorecallSaveType gives.
  std::function<void()> SaveAutorecallState;
};

}  // namespace orbel
