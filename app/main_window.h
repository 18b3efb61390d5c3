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
#include "app/export/csv_export_controller.h"
#include "app/file_dialogs.h"
#include "app/instrument_status.h"
#include "app/keys/main_window_keys.h"
#include "app/keys/menu_controller.h"
#include "app/keys/soft_key_controller.h"
#include "app/main_window_links.h"
#include "app/meter/meter_keys_controller.h"
#include "instrument/state_keys.h"
#include "app/service/service_keys_controller.h"
#include "app/startup/life_cycle_steps.h"
#include "app/startup/startup_controller.h"
#include "app/touchstone/touchstone_controller.h"
#include "app/window/analyzer_window_part.h"
#include "app/window/channel_arrangement_controller.h"
#include "app/window/channel_windows_controller.h"
#include "app/window/display_look_controller.h"
#include "app/window/display_setup_controller.h"
#include "app/window/lock_controller.h"
#include "app/window/main_window_controllers.h"
#include "app/window/main_window_layout.h"
#include "app/window/main_window_sections.h"
#include "app/window/panels_controller.h"
#include "app/window/placement_controller.h"
#include "app/window/sections_controller.h"
#include "app/window/security_level_controller.h"
#include "app/window/module_keys_controller.h"
#include "app/window/status_bar.h"
#include "app/window/status_controller.h"
#include "app/window/view_clock.h"
#include "app/window/view_clock_controller.h"
#include "app/window/window_bounds.h"
#include "calkit/cal_hosts.h"
#include "controls/canvas.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel_services.h"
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
class TStepSizeDM;
class ServiceAccess;
class TScannerModule;
struct CalMeasureState;

inline constexpr int kChannelWindowCount = kChannelCount;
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
  // removes. The miscellaneous setup is MiscSetup().
  TChannelStore* channelStore = nullptr;
  TPowerMeter* powerMeter = nullptr;
  TPulseMeas* pulse = nullptr;
  ServiceAccess* service = nullptr;
  // The value keys' step sizes and their dialog; none: the keys step by defaults.
  TStepSizeDM* stepSizes = nullptr;
  TECal* ecal = nullptr;
  TIcmConfig* icmConfig = nullptr;
  // The connected calibration modules, scanned once the engine is connected.
  TECalCollection* ecalModules = nullptr;
  // Without the program's context: the sweep engine the window's keys and status follow, and
  // the record of a calibration standard's measurement.
  TScannerModule* engine = nullptr;
  CalMeasureState* calMeasure = nullptr;
  // The cable table editor, whose selection the "Select" key follows.
  TCableTableEdit* cableTableEdit = nullptr;
};


class MainWindowServices;
class MeasurementLock;
struct MainWindowEditors;
class PrintController;

class TMain final {
public:
  TMain(MainWindowModules modules, bool hideMainWindow);
  ~TMain();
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

  // The controllers of the window's keys, panels and parts, made with the window.
  MainWindowControllers& Controllers() { return controllers_; }
  const MainWindowControllers& Controllers() const { return controllers_; }
  // The file dialogs of the data folders that the keys and the window's parts open.
  const FileChooser& Files() const { return files_; }
  // The modules the window was made with (any may be null), which its keys and parts act on.
  const MainWindowModules& Modules() const { return modules_; }

  // Opens the marker stimulus editor of the active channel window's active diagram for the
  // active trace's active marker; the front end sets it (without one the keys open nothing).
  std::function<void()> EditActiveMarkerStimulus;
  // Opens the in-place title editor of a channel window (the front end sets it).
  std::function<void(TView&)> OpenTitleEditor;

private:
  // After the status refreshed the device readouts: their keys, the traces' axes, the soft keys.
  void DeviceReadoutsChanged();
  void Report(const std::string& step, const std::string& what) const;

  MainWindowModules modules_;
  FileChooser files_{modules_.dialogs};
  // Made when the modules give no analyzer.
  std::unique_ptr<TAnalyzer> ownAnalyzer_;
  TAnalyzer* analyzer_;
  AnalyzerContext context_;
  bool hideMainWindow_;
  bool startupRan_ = false;
  bool shutdownRan_ = false;
  bool startupGuard_ = true;
  bool windowShown_ = false;
  // After the analyzer and its context, which several controllers take.
  MainWindowControllers controllers_;
};

}  // namespace orbel
