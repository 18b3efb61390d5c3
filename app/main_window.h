#pragma once
// The main window's life cycle: the delayed start-up that runs once after every global module
// exists, and the orderly shut-down that runs exactly once however the program ends (close
// query, session end, signal, destruction). Each step runs on its own: a failing step is
// reported and the rest still run, the window still shows and the instrument still connects;
// the link is closed in any case. The main window holds the sixteen channels behind the
// checked channel accessors.
#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/calibration/calibration_controller.h"
#include "app/editors/cellar_controller.h"
#include "app/editors/main_window_editors.h"
#include "app/file_dialogs.h"
#include "app/instrument_status.h"
#include "app/main_window_keys.h"
#include "app/main_window_links.h"
#include "instrument/state_keys.h"
#include "app/plugins.h"
#include "app/service/service_keys_controller.h"
#include "app/startup/life_cycle_steps.h"
#include "app/touchstone/touchstone_controller.h"
#include "app/window/channel_arrangement_controller.h"
#include "app/window/channel_windows_controller.h"
#include "app/window/display_look_controller.h"
#include "app/window/display_setup_controller.h"
#include "app/window/lock_controller.h"
#include "app/window/main_window_layout.h"
#include "app/window/main_window_sections.h"
#include "app/window/placement_controller.h"
#include "app/window/sections_controller.h"
#include "app/window/module_keys_controller.h"
#include "app/window/panels_controller.h"
#include "app/window/status_bar.h"
#include "app/window/status_controller.h"
#include "app/window/view_clock.h"
#include "app/window/view_clock_controller.h"
#include "app/window/window_bounds.h"
#include "calkit/cal_hosts.h"
#include "controls/canvas.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "model/channel_services.h"
#include "platform/event_loop.h"

namespace orbel {

class TChannel;
class TView;
class TCalKitsDM;
class TDevice;
class TDisplayProperties;
class TMarkerProperties;
class TFastIni;
class TCableTable;
class TCalKit;
class TCalStd;
class TCableTableEdit;
class TChannelStore;
class TPowerMeter;
class TPulseMeas;
class TECal;
class TECalCollection;
class TIcmConfig;
class ServiceAccess;

inline constexpr int kChannelWindowCount = kChannelCount;
inline constexpr const char* kAutorecallName = "Autorecall";
// Hardware family of the scripted module, which reports its temperature only when asked.
inline constexpr int kTemperatureRequestFamily = 1;
inline constexpr std::chrono::milliseconds kTemperatureInterval{10000};
inline constexpr std::chrono::milliseconds kSystemTimeInterval{1000};
inline constexpr std::chrono::milliseconds kPowerMeterStatusTimeout{5000};

// How the window's frame is to be: full screen (maximised, no border), or normal with a
// sizeable border or none.
struct MainWindowFrame {
  bool fullScreen = false;
  bool border = true;
  friend bool operator==(const MainWindowFrame&, const MainWindowFrame&) = default;
};

// The screens as the window's placement sees them: the primary screen's size (the defaults'
// centre), the virtual desktop, and what the window's frame adds to its client size.
struct MainWindowScreen {
  int width = 1024, height = 768;
  DesktopRect desktop{0, 0, 1024, 768};
  int frameWidth = 0, frameHeight = 0;
};

// The modules the life cycle reaches; any may be null (tests, tools), its steps then do nothing.
struct MainWindowModules {
  // The analyzer session whose channels the windows show; none: the window makes its own.
  TAnalyzer* analyzer = nullptr;
  // The program's context, which the key handlers are given; none: the window composes one
  // of its analyzer and the modules below.
  const AnalyzerContext* context = nullptr;
  TDevice* device = nullptr;
  TDisplayProperties* display = nullptr;
  TMarkerProperties* markers = nullptr;
  TCalKitsDM* calKits = nullptr;
  SweepConnection* sweep = nullptr;
  RemoteServerControl* servers = nullptr;
  // Shows the window (unless it stays hidden) and tells where it is.
  std::function<void()> showWindow;
  // The program's normal shut-down (run from the loop), and the main form shown or hidden.
  std::function<void()> terminate;
  std::function<void(bool)> setVisible;
  std::function<MainWindowPlacement()> placement;
  // The screens (QScreen's in the program); without it a 1024 x 768 desktop.
  std::function<MainWindowScreen()> screen;
  // Gives the window the placement read at start-up (client size, centre, state).
  std::function<void(const MainWindowPlacement&)> applyPlacement;
  // A part of the graph area is to be painted again: a channel window's bounds when its
  // diagrams changed, all of it when the windows moved. Only that part is painted.
  std::function<void(const TRect&)> repaintWindow;
  // Makes the measure of texts in a font (Qt's in the program), with which the windows size
  // their footer tags; without it they count a fixed pitch.
  std::function<std::function<int(std::string_view)>(const TFont&)> textMeasure;
  // Reports a failed step; the default shows an error box naming the step.
  StepFailureReport reportFailure;
  // The user's regional short date of a moment (Qt's in the program); without it
  // "yyyy-mm-dd". Times of day are always "hh:mm" or "hh:mm:ss".
  std::function<std::string(std::time_t)> shortDate;
  // The moment the date cell shows; without it the system's clock.
  std::function<std::time_t()> wallClock;
  // The splash is to close soon (the instrument is ready).
  std::function<void()> closeSplash;
  // Brings the window's frame to the form given (full screen, border).
  std::function<void(const MainWindowFrame&)> applyFrame;
  // The file and colour dialogs; without them every dialog is cancelled.
  DialogPresenter* dialogs = nullptr;
  // The program's cable table, which the cable file keys load and save.
  TCableTable* cableTable = nullptr;
  // The panels moved, showed, hid or changed their enabled state (Layout, SoftKeysEnabled,
  // LeftPartEnabled, DisplayHidden): the front end places its panels again.
  std::function<void()> panelsChanged;
  // The start-up hands the soft-key pages to the soft-key panel, which shows them.
  std::function<void(const std::vector<TKivButtonBar*>&)> adoptSoftKeyPages;
  // The modules whose change hooks the start-up installs and runs once, and the shut-down
  // removes. The miscellaneous setup is MiscSetup(), the sweep engine InstalledScanner().
  TChannelStore* channelStore = nullptr;
  TPowerMeter* powerMeter = nullptr;
  TPulseMeas* pulse = nullptr;
  ServiceAccess* service = nullptr;
  TECal* ecal = nullptr;
  TIcmConfig* icmConfig = nullptr;
  // The connected calibration modules, scanned once the engine is connected.
  TECalCollection* ecalModules = nullptr;
  // The cable table editor, whose selection the "Select" key follows.
  TCableTableEdit* cableTableEdit = nullptr;
};

// The menu tool bar as the display settings give it; the main menu paints it.
struct MainMenuBarLook {
  bool visible = true;
  TColor color = 0;
  TColor fontColor = 0;
  int fontSize = 0;
  friend bool operator==(const MainMenuBarLook&, const MainMenuBarLook&) = default;
};


class MainWindowServices;
class MeasurementLock;
struct MainWindowEditors;
class PrintController;
class TSoftKeyPages;
class TMainMenu;
class SoftKeyRefresh;

class TMain final : public AnalyzerWindow, public CalMainWindow {
public:
  TMain(MainWindowModules modules, bool hideMainWindow);
  ~TMain() override;
  TMain(const TMain&) = delete;
  TMain& operator=(const TMain&) = delete;

  // The delayed start-up; runs once. Returns the number of steps that failed.
  int DelayedStartup();
  // The shut-down; runs once, later calls return at once.
  void Shutdown();
  bool ShutdownDone() const { return shutdownRan_; }
  // Posts the normal shut-down on the loop, so that the caller's reply leaves first.
  void Terminate();
  // Shows or hides the main form; the program goes on running and serving.
  void SetMainWindowVisible(bool visible);
  // True from construction until the start-up made the channels, and again from the shut-down.
  bool StartupGuard() const { return startupGuard_; }
  bool WindowShown() const { return windowShown_; }

  // The analyzer session whose channels the windows show.
  TAnalyzer& Analyzer() const { return *analyzer_; }
  // The context the key handlers work on.
  const AnalyzerContext& Context() const { return context_; }

  // ---- AnalyzerWindow: the analyzer's layout and active-channel requests arranged
  void SetActiveChannel(int channel) override;
  void ChangeChannelLayout(int layout) override;

  // The sixteen channel windows over the analyzer's channels.
  ChannelWindowsController& ChannelWindows() { return *channelWindows_; }
  const ChannelWindowsController& ChannelWindows() const { return *channelWindows_; }
  // The soft keys' refresh countdown and the channel windows' ticks.
  ViewClockController& ViewClock() { return *viewClock_; }
  const ViewClockController& ViewClock() const { return *viewClock_; }
  // The soft-key refresh, run when the countdown reaches 0: the rules of the page in front and
  // of the pages whose choice its keys show (nothing before the start-up made the channels),
  // then FullSoftKeyRefresh where set.
  void RefreshSoftKeys();
  std::function<void()> FullSoftKeyRefresh;
  // Every page's rules, in their order; the front-page refresh shows what this shows.
  void RefreshAllSoftKeys();
  // The rules of one page (and of the pages whose choice its keys show); a page that comes to
  // the front runs them before its OnShow.
  void RefreshPageKeys(const TKivButtonBar& page);
  // The synchronisation of the measurement, calibration, marker, analysis, power and
  // frequency-offset keys with the port extension, and its own part of the port extension.
  void SyncSoftKeys();
  void SyncPortExtensionKeys();

  // ---- the status bar and the instrument's status it shows
  StatusController& Status() { return *status_; }
  const StatusController& Status() const { return *status_; }
  // The keys, panels, windows and frame that show the display and marker settings.
  DisplayLookController& DisplayLook() { return *displayLook_; }

  // ---- keys, pages and menu items by name (none until the soft-key pages and the menu exist)
  TMainWindowKeys& Keys() { return keys_; }
  const TMainWindowKeys& Keys() const { return keys_; }
  const MainMenuBarLook& MenuBar() const { return menuBar_; }
  // Every soft-key page of the page table, built with the window and registered in Keys().
  TSoftKeyPages& SoftKeyPages() { return *softKeyPages_; }
  // The soft-key panel's width from the soft-key font (0 while the soft keys are hidden).
  int SoftKeyPanelWidth() const { return softKeyPanelWidth_; }
  // The page in front of the soft-key panel, none before one came to the front.
  TKivButtonBar* FrontPage() const;
  // The page in front gets the keyboard focus on its title key; with the soft keys hidden the
  // root page comes to the front first.
  void FocusSoftKeys();

  // ---- the panels
  // The client size, where the panels lie, remote control's hiding of the window's contents.
  PanelsController& Panels() { return *panels_; }
  const PanelsController& Panels() const { return *panels_; }
  // The bottom panel: its editors and marker table, which shows in front, its height and fonts.
  CellarController& Cellar() { return *cellar_; }
  const CellarController& Cellar() const { return *cellar_; }

  // ---- the calibration keys: the standard keys' state and sub-pages, the kit, standard, class,
  // limit and loss editors' keys, the channel calibration files
  CalibrationController& Calibration() { return *calibration_; }
  const CalibrationController& Calibration() const { return *calibration_; }
  // ---- analysis keys
  // The limit-folder file dialog of the limit and ripple table keys; none when cancelled.
  std::optional<std::string> ChooseLimitTableFile(bool save, const char* filter, const char* extension);
  // ---- end of the analysis keys

  // ---- marker keys
  // Opens the marker stimulus editor of the active channel window's active diagram for the
  // active trace's active marker; the front end sets it (without one the keys open nothing).
  std::function<void()> EditActiveMarkerStimulus;
  // ---- end of the marker keys

  // ---- time domain, cable, pulse and standard keys
  // The modules these keys act on; null in a window built without them.
  TCableTable* CableTable() const { return modules_.cableTable; }
  TPulseMeas* PulseMeas() const { return modules_.pulse; }
  TCalKitsDM* CalKits() const { return modules_.calKits; }
  // ---- end of the time domain, cable, pulse and standard keys


  // ---- the Touchstone files: the export and import keys, the grid check
  TouchstoneController& Touchstone() { return *touchstone_; }
  // ---- the display and setup keys: screen updating, the save type, the display settings files
  DisplaySetupController& DisplaySetup() { return *displaySetup_; }
  // ---- end of the display keys

  // ---- the keys, menu items and cells that show the modules' settings, with their hooks
  ModuleKeysController& ModuleKeys() { return *moduleKeys_; }

  // Remote Touchstone loads first adapt the sweep to the file's frequencies; the analyzer's
  // switch, not stored.
  bool GetTouchLoadFrequency() const { return analyzer_->TouchLoadFrequency(); }
  void SetTouchLoadFrequency(bool on) { analyzer_->SetTouchLoadFrequency(on); }
  // The channel windows' arrangement in the graph area, the active window, maximising.
  ChannelArrangementController& Arrangement() { return *arrangement_; }
  const ChannelArrangementController& Arrangement() const { return *arrangement_; }


  // "Save Cable Table to File..." (save) and "Load Cable Table from File...": the table to or
  // from the file the dialog gives; a loaded file does not mark the table modified.
  void CableTableFileKey(bool save);
  // ---- AnalyzerWindow: the window's keys and section of a state, the keys that show the
  // security level and the export options.
  bool StateDisplayUpdate() const override;
  void SetStateDisplayUpdate(bool on) override;
  bool StateChannelMaximized() const override;
  void SetStateChannelMaximize(bool on) override;
  void ShowSecurityLevel(int level, bool changed) override;
  void ShowCsvOptions() override;
  void SaveStatePart(TFastIni& store) const override;
  void LoadStatePart(TFastIni& store) override;
  // The save type of "Autorecall" at shut-down, or none: 0 for a restart when asked or when
  // the file exists, else 4 when asked.
  static std::optional<int> AutorecallSaveType(bool restartPending, bool saveAtClose, bool fileExists);
  // What the remote commands reach of this window (the program installs it).
  std::unique_ptr<MainWindowServices> Services();

  // ---- value-key stepping: the step-size popup and the Touchstone type query
  // A right press on a main value key keeps its step key here until the next one and pops the
  // "Step Size" menu up at (x, y) through the front end's hook (none offscreen).
  int StepSizeTag() const { return stepSizeTag_; }
  void PopupStepSizeMenu(int stepKey, int x, int y);
  std::function<void(int x, int y)> ShowStepSizeMenu;
  // The menu's "Step Size" item: the step-size dialog of the kept step key.
  void OpenStepSizeDialog();
  // ---- end of value-key stepping

  // ---- CalMainWindow (main_window_kit.cpp): the calibration progress cell "Calibration in
  // Progress..." shows while any user is left; a surplus hide keeps the count at 0.
  void ShowCalProgress() override;
  void HideCalProgress() override;
  // The kit list, standards and class editors show the kit library again.
  void RefreshCalKits() override;
  bool CalProgressShown() const { return calProgressUsers_ > 0; }

  // Steps that wait for later work keep their places in the sequence; these name them.
  std::function<void()> LoadMainWindowPlacement, LoadPrintAndAutorecall, RecallAutorecallState,
      InstallSweepEvents, SaveAutorecallState;
  // The placement, the print options and the autorecall switch, written at shut-down.
  SectionsController& Sections() { return *sections_; }
  const SectionsController& Sections() const { return *sections_; }
  // The print options, the print image and the ways it leaves the window.
  PrintController& Print() { return *print_; }
  const PrintController& Print() const { return *print_; }
  // The window's placement on the desktop, its defaults and its frame's bounds.
  PlacementController& Placement() { return *placement_; }
  const PlacementController& Placement() const { return *placement_; }
  TDisplayProperties* Display() const { return modules_.display; }
  TDevice* Device() const { return modules_.device; }
  TMarkerProperties* Markers() const { return modules_.markers; }

  // ---- stimulus and save/recall keys
  // The file dialog of a data folder's kind for the keys' own files: its last folder, the
  // filter and, for a save, the default extension; none when cancelled.
  std::optional<std::string> ChooseKeyFile(bool save, int folderKind, const char* filter, const char* extension);
  // ---- end of the stimulus and save/recall keys

  // ---- frequency offset, power and receiver calibration, port extension and correction keys
  // The factory system correction of all sixteen channels' scan ranges, whatever each had: the
  // one operation behind the "System Correction" key and menu item, SYSTem:CORRection and the
  // services row.
  void SetSystemCorrection(bool on);
  // The receiver-correction switch of all sixteen channels (a switch without effect here).
  void SetRcvCorrection(bool on);
  // ---- end of the frequency offset, power and receiver calibration, port extension and
  // correction keys
  // ---- power meter, calibration module, trace export, active channel, security and server
  // keys (main_window_meter.cpp)
  TPowerMeter* PowerMeter() const { return modules_.powerMeter; }
  TIcmConfig* IcmConfig() const { return modules_.icmConfig; }
  RemoteServerControl* Servers() const { return modules_.servers; }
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
  // "Save..." of the trace export: the CSV file a save dialog gives, with the five options.
  void SaveTraceDataKey();
  // The export options as remote control names them: "ACT"/"ALL", "DISP"/"RI"/"DB",
  // "LOC"/"POIN". A text that begins with one of them (any case) sets it; any other raises
  // "Parameter error" (220).
  std::string GetCsvScopeStr() const;
  void SetCsvScopeStr(std::string_view text);
  std::string GetCsvFormatStr() const;
  void SetCsvFormatStr(std::string_view text);
  std::string GetCsvSeparatorStr() const;
  void SetCsvSeparatorStr(std::string_view text);
  // High (2) asks first; every other level is agreed at once.
  bool ConfirmSecurityLevel(int level);
  // ---- end of the power meter, module, export, active channel, security and server keys
  // ---- kit, class, ADC and calibration module keys (main_window_kit.cpp)
  // The modules these keys act on; null in a window built without them.
  ServiceAccess* ServiceObject() const { return modules_.service; }
  // The module backup's dialog: a save starts on `fileName`, an open on the name it last gave;
  // none when cancelled. The folder is remembered on OK.
  std::optional<std::string> ChooseECalBackupFile(bool save, const std::string& fileName);

private:
  std::string ecalRecoveryName_;

public:
  // ---- end of the kit, class, ADC and calibration module keys

private:

  // The start-up's trim of the pages and the status cells this system never shows.
  void TrimPages();
  // Reads "Print Setup" and "Autorecall" (a file that cannot be read raises, the defaults stay).
  void LoadPrintSettings();
  // After the status refreshed the device readouts: their keys, the traces' axes, the soft keys.
  void DeviceReadoutsChanged();
  void ApplyState(TFastIni& store);
  // The file dialog of a data folder's kind: its last folder, the filter, for a save dialog the
  // default extension; none when cancelled or without dialogs.
  std::optional<std::string> ChooseDataFile(bool save, int folderKind, const char* filter, const char* extension,
                                            const std::string& fileName = {});
  void Report(const std::string& step, const std::string& what) const;

  MainWindowModules modules_;
  std::unique_ptr<PrintController> print_;
  // Made when the modules give no analyzer.
  std::unique_ptr<TAnalyzer> ownAnalyzer_;
  TAnalyzer* analyzer_;
  AnalyzerContext context_;
  bool hideMainWindow_;
  bool startupRan_ = false;
  bool shutdownRan_ = false;
  bool startupGuard_ = true;
  bool windowShown_ = false;
  std::unique_ptr<ChannelWindowsController> channelWindows_;
  std::unique_ptr<PanelsController> panels_;
  std::unique_ptr<DisplayLookController> displayLook_;
  std::unique_ptr<SectionsController> sections_;
  std::unique_ptr<ViewClockController> viewClock_;
  int calProgressUsers_ = 0;
  TMainWindowKeys keys_;
  std::unique_ptr<TSoftKeyPages> softKeyPages_;
  std::unique_ptr<SoftKeyRefresh> softKeyRefresh_;
  MainMenuBarLook menuBar_;
  int softKeyPanelWidth_ = 0;
  std::unique_ptr<CellarController> cellar_;
  int stepSizeTag_ = 0;  // value-key stepping
  std::unique_ptr<CalibrationController> calibration_;
  std::unique_ptr<StatusController> status_;
  std::unique_ptr<LockController> locks_;
  std::unique_ptr<ModuleKeysController> moduleKeys_;
  std::unique_ptr<TouchstoneController> touchstone_;
  std::unique_ptr<ServiceKeysController> serviceKeys_;
  std::unique_ptr<PlacementController> placement_;
  std::unique_ptr<ChannelArrangementController> arrangement_;
  std::unique_ptr<DisplaySetupController> displaySetup_;

  // ---- measurement keys
public:
  // The measurement and offset-adjustment locks, the remote states, the power-sensor zeroing.
  LockController& Locks() { return *locks_; }
  const LockController& Locks() const { return *locks_; }
  // Opens the in-place title editor of a channel window (the front end sets it).
  std::function<void(TView&)> OpenTitleEditor;

private:
  // ---- end of the measurement keys

  // ---- main-window services (main_window_window_services.cpp)
public:
  // The "ECal Characterization..." panel of the calibration-module procedures (a status cell):
  // shown or hidden, in its warning colours or not, and its label's text.
  void ShowECalProgress(bool shown);
  void SetECalProgressWarning(bool warning);
  void SetECalProgressText(const std::string& text);
  // The in-line module configuration page's hide event, away while a procedure shows the page
  // and back afterwards; an unhooked event is kept for the hook, a second unhook keeps it.
  void UnhookIcmConfigEditHide();
  void HookIcmConfigEditHide();

private:
  TNotifyEvent icmConfigEditHide_;
  // ---- end of the main-window services
  // ---- the main menu: its items, made with the window and registered in Keys()
public:
  TMainMenu& MainMenu() { return *mainMenu_; }

private:
  std::unique_ptr<TMainMenu> mainMenu_;
  // ---- end of the main menu
  // ---- service, fixture simulator and remote-state keys
public:
  // The frequency alignment, the performance test type, the fixture networks, the about box.
  ServiceKeysController& ServiceKeys() { return *serviceKeys_; }
  // The page in front: 0 clicks its title key (back to its parent page), n from 1 the key at
  // position n under the title, when there is one (Alt+F1 to Alt+F12).
  void PressSoftKey(int number);

private:
  // ---- end of the service keys
  // ---- plug-ins and the keyboard (main_window_plugins.cpp, main_window_keyboard.cpp)
public:
  // The plug-in programs, listed when the window is made; their labels are saved when it goes.
  TPlugins& Plugins() { return *plugins_; }
  // The plug-in list changed: the label editor refilled, the first ten plug-ins' labels on the
  // keys of "Plugins" (enabled), the keys beyond them empty and disabled, and "Edit Button
  // Labels" and "Plugins" enabled exactly while there is a plug-in.
  void PluginsChanged();
  // A key pressed anywhere in the main form, before the focused control sees it: true when it
  // is swallowed. Remote with local lockout swallows every key, remote every key but Alt+F2;
  // Alt+F1..F12 press the front page's soft keys, Ctrl+Alt+A..M bring the main pages to the
  // front; any other key passes on.
  bool FormKeyDown(int key, TShiftState shift);

private:
  std::unique_ptr<TPlugins> plugins_ = std::make_unique<TPlugins>();
  // ---- end of the plug-ins and the keyboard
};

}  // namespace orbel
