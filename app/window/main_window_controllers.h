#pragma once
// The main window's controllers, owned here with one reader each (TMain::Controllers()). The
// window makes them in this order, each with what it needs, and several take references to
// earlier ones: they are destroyed in the reverse order, the later ones first.
#include <memory>

namespace orbel {

class AnalyzerWindowPart;
class CalibrationController;
class CellarController;
class ChannelArrangementController;
class ChannelWindowsController;
class CsvExportController;
class DisplayLookController;
class DisplaySetupController;
class LockController;
class MenuController;
class MeterKeysController;
class ModuleKeysController;
class PanelsController;
class PlacementController;
class PrintController;
class SectionsController;
class SecurityLevelController;
class ServiceKeysController;
class SoftKeyController;
class StartupController;
class StatusController;
class TouchstoneController;
class ViewClockController;
class TMain;

class MainWindowControllers final {
public:
  MainWindowControllers();
  ~MainWindowControllers();
  MainWindowControllers(const MainWindowControllers&) = delete;
  MainWindowControllers& operator=(const MainWindowControllers&) = delete;

  // The print options, the print image and the ways it leaves the window.
  PrintController& Print() { return *print_; }
  const PrintController& Print() const { return *print_; }
  // The sixteen channel windows over the analyzer's channels, the installed channel views.
  ChannelWindowsController& ChannelWindows() { return *channelWindows_; }
  const ChannelWindowsController& ChannelWindows() const { return *channelWindows_; }
  // The client size, where the panels lie, remote control's hiding of the window's contents.
  PanelsController& Panels() { return *panels_; }
  const PanelsController& Panels() const { return *panels_; }
  // The keys, panels, windows and frame that show the display and marker settings.
  DisplayLookController& DisplayLook() { return *displayLook_; }
  // The soft keys' refresh countdown and the channel windows' ticks.
  ViewClockController& ViewClock() { return *viewClock_; }
  const ViewClockController& ViewClock() const { return *viewClock_; }
  // The soft-key panel: keys, pages and menu items by name, the page in front, the keyboard, the
  // refresh, the plug-in keys.
  SoftKeyController& SoftKeys() { return *softKeys_; }
  const SoftKeyController& SoftKeys() const { return *softKeys_; }
  // The placement, the print options and the autorecall switch, written at shut-down.
  SectionsController& Sections() { return *sections_; }
  const SectionsController& Sections() const { return *sections_; }
  // The bottom panel: its editors and marker table, which shows in front, its height and fonts.
  CellarController& Cellar() { return *cellar_; }
  const CellarController& Cellar() const { return *cellar_; }
  // The calibration keys: the standard keys' state and sub-pages, the kit, standard, class, limit
  // and loss editors' keys, the channel calibration files.
  CalibrationController& Calibration() { return *calibration_; }
  const CalibrationController& Calibration() const { return *calibration_; }
  // The status bar and the instrument's status it shows.
  StatusController& Status() { return *status_; }
  const StatusController& Status() const { return *status_; }
  // The measurement and offset-adjustment locks, the remote states, the power-sensor zeroing.
  LockController& Locks() { return *locks_; }
  const LockController& Locks() const { return *locks_; }
  // The keys, menu items and cells that show the modules' settings, with their hooks.
  ModuleKeysController& ModuleKeys() { return *moduleKeys_; }
  // The Touchstone files: the export and import keys, the grid check.
  TouchstoneController& Touchstone() { return *touchstone_; }
  // The frequency alignment, the performance test type, the fixture networks, the about box.
  ServiceKeysController& ServiceKeys() { return *serviceKeys_; }
  // The window's placement on the desktop, its defaults and its frame's bounds.
  PlacementController& Placement() { return *placement_; }
  const PlacementController& Placement() const { return *placement_; }
  // The channel windows' arrangement in the graph area, the active window, maximising.
  ChannelArrangementController& Arrangement() { return *arrangement_; }
  const ChannelArrangementController& Arrangement() const { return *arrangement_; }
  // The display and setup keys: screen updating, the save type, the display settings files.
  DisplaySetupController& DisplaySetup() { return *displaySetup_; }
  // The trace export: its CSV file key, the options' remote-control texts and their keys.
  CsvExportController& CsvExport() { return *csvExport_; }
  // The security level's question and the keys that show it.
  SecurityLevelController& Security() { return *security_; }
  // The LO power, power sensor and module mixer characterization keys' dialogs and boxes.
  MeterKeysController& MeterKeys() { return *meterKeys_; }
  // The life cycle's steps that reach other parts: placement, print set-up, autorecall, sweep
  // events.
  StartupController& Startup() { return *startup_; }
  // The main menu and its bar, the step-size popup; registered in SoftKeys().Keys().
  MenuController& Menus() { return *menus_; }
  const MenuController& Menus() const { return *menus_; }

private:
  // The window makes them in its constructor, in the order below.
  friend class TMain;
  std::unique_ptr<PrintController> print_;
  std::unique_ptr<ChannelWindowsController> channelWindows_;
  std::unique_ptr<PanelsController> panels_;
  std::unique_ptr<DisplayLookController> displayLook_;
  std::unique_ptr<ViewClockController> viewClock_;
  std::unique_ptr<SoftKeyController> softKeys_;
  std::unique_ptr<SectionsController> sections_;
  std::unique_ptr<CellarController> cellar_;
  std::unique_ptr<CalibrationController> calibration_;
  std::unique_ptr<StatusController> status_;
  std::unique_ptr<LockController> locks_;
  std::unique_ptr<ModuleKeysController> moduleKeys_;
  std::unique_ptr<TouchstoneController> touchstone_;
  std::unique_ptr<ServiceKeysController> serviceKeys_;
  std::unique_ptr<PlacementController> placement_;
  std::unique_ptr<ChannelArrangementController> arrangement_;
  std::unique_ptr<DisplaySetupController> displaySetup_;
  std::unique_ptr<CsvExportController> csvExport_;
  std::unique_ptr<SecurityLevelController> security_;
  std::unique_ptr<MeterKeysController> meterKeys_;
  std::unique_ptr<AnalyzerWindowPart> analyzerPart_;
  std::unique_ptr<StartupController> startup_;
  std::unique_ptr<MenuController> menus_;
};

}  // namespace orbel
