/*
 * Wires the life-cycle hooks to the window's other parts and decides how the autorecall state is
 * saved. The constructor only stores the closures; nothing is read, recalled or saved until a hook
 * is called. They hold references, so the objects passed in must outlive the last call of a hook.
 */
#include "app/startup/startup_controller.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "app/main_window.h"
#include "app/print/print_controller.h"
#include "app/window/placement_controller.h"
#include "app/window/status_controller.h"
#include "foundation/files/data_folders.h"
#include "instrument/analyzer.h"
#include "link/device.h"

namespace orbel {

StartupController::StartupController(const MainWindowModules& modules, TAnalyzer& analyzer,
                                     MainWindowSections& sections, PrintController& print,
                                     PlacementController& placement, StatusController& status) {
  InstallSweepEvents = [&status] { status.InstallScannerEvents(); };
  LoadMainWindowPlacement = [&placement] { placement.LoadWindowPlacement(); };
  LoadPrintAndAutorecall = [&sections, &print, &placement] {
    // The values are read into a local first, so a read that throws leaves the print set-up and
    // the sections unchanged.
    const MainWindowSections read = LoadMainWindowSections(placement.PlacementDefaults());
    print.SetDateStamp(read.printTime);
    print.SetInverted(read.printInverted);
    sections.printColor = read.printColor;
    sections.saveAtClose = read.saveAtClose;
  };
  RecallAutorecallState = [&analyzer] {
    try {
      analyzer.RecallState(GetDataFilePath(DataFolder::State, kAutorecallName, ".sta", false));
    } catch (...) {
      // The preset replaces whatever a failed recall left behind; the exception then goes on to
      // the caller.
      analyzer.Preset();
      throw;
    }
  };
  SaveAutorecallState = [&modules, &analyzer, &sections] {
    const std::string path = GetDataFilePath(DataFolder::State, kAutorecallName, ".sta", false);
    std::error_code ec;
    const bool restart = modules.device && modules.device->RestartPending;
    // Save type 0 still passes this test, because the optional is checked for having a value. A
    // file query that fails counts as no file instead of throwing.
    if (auto type = AutorecallSaveType(restart, sections.saveAtClose, std::filesystem::is_regular_file(path, ec)))
      analyzer.SaveState(GetDataFilePath(DataFolder::State, kAutorecallName, ".sta", true), *type, false);
  };
}

std::optional<int> StartupController::AutorecallSaveType(bool restartPending, bool saveAtClose, bool fileExists) {
  if (restartPending) return saveAtClose || fileExists ? std::optional<int>(0) : std::nullopt;
  return saveAtClose ? std::optional<int>(4) : std::nullopt;
}

}  // namespace orbel
