/*
 * Builds the main window's controllers and takes the window through one start-up and one
 * shut-down. The constructor wires the controllers to each other and to the analyzer,
 * DelayedStartup then runs two lists of named steps, and Shutdown runs a third that takes the
 * hooks off, saves, disconnects and frees. Both methods hand their lists to RunEachStep with a
 * callback that ends in Report, so a failed step is told by its name. The flags startupRan_ and
 * shutdownRan_ tie them together: each method runs once, and a shut-down that begins during the
 * start-up cuts the start-up short.
 */
#include "app/main_window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/keys/soft_key_pages.h"
#include "app/editors/cellar_controller.h"
#include "app/editors/main_window_editors.h"
#include "app/editors/marker_table.h"
#include "app/main_window_services.h"
#include "app/print/print_controller.h"
#include "app/window/channel_arrangement_controller.h"
#include "app/window/status_controller.h"
#include "calkit/cal_abort.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/cal_measure.h"
#include "calkit/ecal_front_end.h"
#include "controls/colors.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/errors.h"
#include "display/channel_window.h"
#include "display/diagram_cursors.h"
#include "display/display_properties.h"
#include "display/display_update.h"
#include "display/marker_properties.h"
#include "display/layout_cells.h"
#include "foundation/files/data_folders.h"
#include "foundation/localisation/lang.h"
#include "foundation/text/text_format.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/alerts/misc_setup.h"
#include "instrument/session_operations.h"
#include "link/device.h"
#include "link/hardware_settings.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "platform/event_loop.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace_accessors.h"
#include "trace/export/trace_touchstone_export.h"

namespace orbel {
namespace {

// An empty folder goes; one that holds a file or cannot be removed stays, silently.
void RemoveFolderWhenEmpty(TDataFolderKind kind) {
  // The error_code overloads keep the checks and the removal from throwing. A check that fails
  // answers false, so a folder that cannot be read counts as one to keep.
  std::error_code ec;
  const std::filesystem::path folder = GetDataFolder(kind, false);
  // The directory test has to come first: is_empty is also true for a zero-byte file, which would
  // then be removed if it stood at this path.
  if (std::filesystem::is_directory(folder, ec) && std::filesystem::is_empty(folder, ec))
    std::filesystem::remove(folder, ec);
}

// The program's context with this window's analyzer, or one of the window's modules.
AnalyzerContext ComposeContext(const MainWindowModules& modules, TAnalyzer& analyzer) {
  // Works on a copy, so filling the gaps below leaves the program's own context as it was.
  AnalyzerContext context;
  if (modules.context) context = *modules.context;
  // The analyzer is replaced whatever the program's context holds, so that the keys act on the
  // channels this window shows. The members below are filled from the modules just where the
  // context left them null, so the context wins over a module.
  context.analyzer = &analyzer;
  if (!context.kits) context.kits = modules.calKits;
  if (!context.powerMeter) context.powerMeter = modules.powerMeter;
  if (!context.channelStore) context.channelStore = modules.channelStore;
  if (!context.ecal) context.ecal = modules.ecal;
  if (!context.ecalModules) context.ecalModules = modules.ecalModules;
  if (!context.service) context.service = modules.service;
  if (!context.engine) context.engine = modules.engine;
  if (!context.calMeasure) context.calMeasure = modules.calMeasure;
  return context;
}

}  // namespace

// The initialisers depend on the order in which the header declares the members: modules_ first,
// then ownAnalyzer_, analyzer_ and context_, each reading the ones before it. They read modules_
// and not the parameter, which has been moved from by then. controllers_ is declared last and so
// is destroyed first, while the analyzer and the context it refers to still exist.
TMain::TMain(MainWindowModules modules, bool hideMainWindow)
    : modules_(std::move(modules)),
      // A window composed without the program's session (tools, tests) is handed no engine:
      // its own analyzer reaches the installed one.
      ownAnalyzer_(modules_.analyzer ? nullptr : std::make_unique<TAnalyzer>([] { return InstalledScanner(); })),
      analyzer_(modules_.analyzer ? modules_.analyzer : ownAnalyzer_.get()),
      context_(ComposeContext(modules_, *analyzer_)),
      hideMainWindow_(hideMainWindow) {
  // The order of construction matters from here on: a controller passed as a dereferenced pointer
  // must already exist. For example, sections_ needs softKeys_, placement_ needs sections_, and
  // displaySetup_ needs both placement_ and sections_.
  controllers_.print_ = std::make_unique<PrintController>(*this, modules_);
  controllers_.channelWindows_ = std::make_unique<ChannelWindowsController>(*this, modules_, *analyzer_);
  controllers_.panels_ = std::make_unique<PanelsController>(*this, modules_);
  controllers_.displayLook_ = std::make_unique<DisplayLookController>(*this, modules_);
  // The callback looks softKeys_ up when it is called, because that controller is made on the next
  // line. It must therefore not be called before softKeys_ exists.
  controllers_.viewClock_ = std::make_unique<ViewClockController>(*analyzer_, *controllers_.channelWindows_, [this] { controllers_.softKeys_->Refresh(); });
  controllers_.softKeys_ = std::make_unique<SoftKeyController>(*this, modules_);
  controllers_.sections_ = std::make_unique<SectionsController>(controllers_.softKeys_->Keys());
  // SessionChannels gets the address of the window's own context_, not of the program's. The hooks
  // reach panels_ through the window, so the cellar's editors can ask for a new layout without
  // knowing the panels controller.
  controllers_.cellar_ = std::make_unique<CellarController>(
      SessionChannels(&context_), modules_.display, modules_.markers, modules_.cableTable, modules_.cableTableEdit,
      modules_.icmConfig, CellarController::WindowHooks{[this] { controllers_.panels_->Relayout(); }, [this] { controllers_.panels_->Changed(); },
                                    [this] { return controllers_.panels_->ClientHeight(); }});
  controllers_.calibration_ = std::make_unique<CalibrationController>(*this, modules_);
  controllers_.status_ = std::make_unique<StatusController>(*this, modules_, [this] { DeviceReadoutsChanged(); });
  controllers_.locks_ = std::make_unique<LockController>(*this, modules_, [this] { controllers_.panels_->Changed(); });
  controllers_.moduleKeys_ = std::make_unique<ModuleKeysController>(*this, modules_);
  // The editor can be missing, and the hook is then left as it was. The captured raw pointer
  // belongs to cellar_, so the hook must not be called once that controller is gone.
  if (TIcmConfigEdit* icmEdit = controllers_.cellar_->Editors().IcmConfigEdit1.get())
    controllers_.moduleKeys_->RefreshIcmConfigEditor = [icmEdit] { icmEdit->UpdateGrid(); };
  controllers_.touchstone_ = std::make_unique<TouchstoneController>(*this);
  controllers_.serviceKeys_ = std::make_unique<ServiceKeysController>(*this);
  controllers_.placement_ = std::make_unique<PlacementController>(modules_, *controllers_.sections_);
  controllers_.arrangement_ = std::make_unique<ChannelArrangementController>(modules_, *analyzer_, controllers_.channelWindows_->All(), *controllers_.viewClock_);
  controllers_.displaySetup_ = std::make_unique<DisplaySetupController>(*this, modules_, *analyzer_, *controllers_.placement_, *controllers_.sections_);
  controllers_.csvExport_ = std::make_unique<CsvExportController>(*analyzer_, controllers_.softKeys_->Keys(), files_);
  controllers_.security_ = std::make_unique<SecurityLevelController>(*this);
  controllers_.meterKeys_ = std::make_unique<MeterKeysController>(*this, modules_, files_);
  controllers_.analyzerPart_ = std::make_unique<AnalyzerWindowPart>(*this, modules_, *controllers_.channelWindows_, *controllers_.displaySetup_, *controllers_.arrangement_);
  controllers_.startup_ = std::make_unique<StartupController>(modules_, *analyzer_, *controllers_.sections_, *controllers_.print_, *controllers_.placement_, *controllers_.status_);
  // Attached once the window's part is complete, since the analyzer can reach the window through
  // it from now on.
  analyzer_->AttachWindow(controllers_.analyzerPart_.get());
  controllers_.displaySetup_->SetDisplayUpdate(true);
  controllers_.softKeys_->MakePages();
  controllers_.menus_ = std::make_unique<MenuController>(*this, controllers_.softKeys_->Keys(), modules_.stepSizes);
  controllers_.status_->Bar().OnChange = [this] {
    // A client width of 0 means that the window has no layout yet, so there is no status bar
    // rectangle to repaint.
    if (modules_.repaintWindow && controllers_.panels_->ClientWidth() > 0) modules_.repaintWindow(controllers_.panels_->StatusBarRect());
  };
}

// Shutdown returns at once if it ran earlier, for example on a close query. Free is called here as
// well as in the shut-down's own step, so it has to bear a second call.
TMain::~TMain() {
  Shutdown();
  controllers_.channelWindows_->Free();
  // An analyzer handed in by the modules can outlive this window and must not keep a pointer to
  // its part. The comparison leaves the attachment alone if another window has taken it over
  // meanwhile.
  if (analyzer_->Window() == controllers_.analyzerPart_.get()) analyzer_->AttachWindow(nullptr);
}

// The installed handler replaces the error box. Without one, a step "connect" that failed with
// "timeout" is shown as "connect: timeout".
void TMain::Report(const std::string& step, const std::string& what) const {
  if (modules_.reportFailure) {
    modules_.reportFailure(step, what);
    return;
  }
  ShowErrorBox(step + ": " + what);
}

// Returns 0 without doing anything on a second call, or once the shut-down has begun. Otherwise it
// returns the count of reported failures: if "full screen" and "connect" fail, the result is 2,
// and the window is still shown.
int TMain::DelayedStartup() {
  if (startupRan_ || shutdownRan_) return 0;
  startupRan_ = true;
  int failed = 0;
  // A wait that ends because the shut-down began is no failure of the start-up.
  const StepFailureReport report = [this, &failed](const std::string& s, const std::string& w) {
    // Such a failure is neither counted nor shown, so the returned number covers the time before
    // the shut-down.
    if (shutdownRan_) return;
    ++failed;
    Report(s, w);
  };
  // Up to the guard check; a shut-down that began while these pumped messages stops the rest.
  const LifeCycleStep early[] = {
      {"synthesizer", {}},  // the sweep engine made its synthesizer of the model's family
      {"channel windows", [this] { controllers_.channelWindows_->Create(); }},
      {"channel layout", [this] { controllers_.arrangement_->SetChannelLayout(0); controllers_.arrangement_->SetActiveView(0); }},
      {"view clock", [this] { controllers_.viewClock_->Start(); }},
      {"calibration records", {}},
      {"start-up guard", [this] { startupGuard_ = false; }},
      {"soft-key panel", [this] {
         if (modules_.adoptSoftKeyPages) modules_.adoptSoftKeyPages(controllers_.softKeys_->Keys().Pages());
       }},
      {"display settings", [this] { controllers_.displayLook_->InstallDisplayEvents(); }},
      {"window placement", [this] { RunIfSet(controllers_.startup_->LoadMainWindowPlacement); }},
      {"full screen", [this] { controllers_.displayLook_->InstallFrameEvents(); }},
      // The bottom panel takes its share of the client height; its editors fill it.
      {"bottom panel", [this] { controllers_.panels_->Relayout(); }},
      {"editor events", [this] { controllers_.calibration_->InstallCalEditorEvents(); }},
      // The pages were translated as they were built.
      {"language key", [this] { controllers_.softKeys_->Pages().EnableLanguageKey(HasLang() ? Lang().Languages().size() : 1); }},
      {"print set-up and autorecall", [this] { RunIfSet(controllers_.startup_->LoadPrintAndAutorecall); }},
      {"trim pages", [this] {
         // Trimming comes after the autorecall set-up was read and before the window is shown, so
         // the user does not see the untrimmed pages.
         controllers_.softKeys_->TrimPages();
         controllers_.status_->Bar().SetVisible(StatusCell::Temperature, false);
         controllers_.status_->Bar().SetVisible(StatusCell::SerialN, false);
       }},
      {"performance test type", [this] { controllers_.serviceKeys_->SetPerformanceTestType(controllers_.serviceKeys_->PerfTestPrimary()); }},
      {"marker settings", [this] { controllers_.displayLook_->InstallMarkerEvents(); }},
      {"register and power meter hooks", [this] { controllers_.moduleKeys_->InstallChannelStoreHooks(); }},
  };
  RunEachStep(early, report);
  if (shutdownRan_) return failed;
  // The order carries meaning: hooks and sweep events are installed ahead of "connect", so what
  // the connection sets off finds them in place, and the scan for calibration modules follows the
  // connection.
  const LifeCycleStep late[] = {
      {"setup, server and service hooks", [this] { controllers_.moduleKeys_->InstallSetupHooks(); }},
      {"kit library events", [this] { controllers_.calibration_->InstallCalKitEvents(); }},
      {"engine, cable and calibration module hooks", [this] { controllers_.moduleKeys_->InstallEngineHooks(); }},
      {"device and pulse hooks", [this] { controllers_.moduleKeys_->InstallDeviceHooks(); }},
      {"autorecall state", [this] { RunIfSet(controllers_.startup_->RecallAutorecallState); }},
      {"diagram cursors", [] { LoadDiagramCursors(); }},
      {"show window", [this] {
         // A hidden window leaves windowShown_ false and skips the main page, but the steps after
         // this one still run, so the instrument is connected all the same.
         if (hideMainWindow_) return;
         RunIfSet(modules_.showWindow);
         // Set after the call, so the flag stays false if showing the window throws.
         windowShown_ = true;
         controllers_.softKeys_->Pages().ShowMainPage();
       }},
      {"sweep events", [this] { RunIfSet(controllers_.startup_->InstallSweepEvents); }},
      {"not ready", [this] {
         controllers_.status_->Bar().SetState(StatusCell::Ready, TranslateText("Not Ready"), true);
       }},
      {"system time", [this] { controllers_.status_->StartSystemClock(); }},
      {"connect", [this] { if (modules_.sweep) modules_.sweep->Connect(); }},
      {"calibration module scan", [this] { if (modules_.ecalModules) modules_.ecalModules->RefreshModules(); }},
  };
  // Unlike the early list, this one is given a check of shutdownRan_, because showing the window
  // or connecting can let a shut-down begin between two steps.
  RunEachStep(late, report, [this] { return shutdownRan_; });
  // The remote clients are served only now: the autorecall above would undo what they set.
  if (!shutdownRan_ && modules_.servers) modules_.servers->StartupEnded();
  return failed;
}

void TMain::Shutdown() {
  if (shutdownRan_) return;
  // Set before the steps run, so that a step which leads back here returns at once, and a start-up
  // still in progress sees that it has to stop.
  shutdownRan_ = true;
  startupGuard_ = true;
  const StepFailureReport report = [this](const std::string& s, const std::string& w) { Report(s, w); };
  auto* sweep = modules_.sweep;
  // The order protects the data: callbacks go first, then the clock and the sweep stop, then the
  // settings are saved while the channels still exist, and the channel windows are freed after the
  // link is closed. The selected kit is restored ahead of the autorecall and kit library saves, so
  // both see it restored.
  const LifeCycleStep steps[] = {
      {"remove events", [this] {
         // Hooks come off before anything is saved or freed, so that later steps do not call back
         // into controllers whose channels are going away.
         controllers_.status_->RemoveScannerEvents();
         controllers_.displayLook_->RemoveDisplayEvents();
         controllers_.calibration_->RemoveCalEditorEvents();
         controllers_.calibration_->RemoveCalKitEvents();
         controllers_.displayLook_->RemoveMarkerEvents();
         controllers_.moduleKeys_->RemoveModuleHooks();
       }},
      {"view clock", [this] {
         controllers_.viewClock_->Stop();
         controllers_.status_->StopTimers();
       }},
      {"stop sweep", [sweep] { if (sweep) sweep->StopSweep(); }},
      {"end calibration sweep", [] {
         if (CalMeasureState* cal = InstalledCalMeasureState()) EndCalSweep(*cal);
       }},
      {"restore selected kit", [this] { if (modules_.calKits) modules_.calKits->RestoreSelectedKit(); }},
      {"save autorecall state", [this] { RunIfSet(controllers_.startup_->SaveAutorecallState); }},
      {"save kit library", [this] { if (modules_.calKits) modules_.calKits->SaveAll(); }},
      {"save display settings", [this] {
         // SaveInterfaceFile tells of a failure by returning false. Throwing turns that into a
         // failed step, which is reported like the others.
         if (modules_.display && !modules_.display->SaveInterfaceFile()) throw SettingsFileNotSaved(kInterfaceFileName);
       }},
      {"save miscellaneous setup", [] { if (HasMiscSetup()) ShutDownMiscSetup(); }},
      {"save hardware settings", [this] { if (modules_.device) SaveDeviceSettings(*modules_.device); }},
      {"save servers", [this] { if (modules_.servers) modules_.servers->SaveAndClose(); }},
      {"save interface sections", [this] {
         // Starts from the values the sections controller holds and overwrites those that live
         // elsewhere: the print options and the window's placement. Without a placement function,
         // the placement already in the sections is saved.
         MainWindowSections sections = controllers_.sections_->Values();
         sections.printTime = controllers_.print_->DateStamp();
         sections.printInverted = controllers_.print_->Inverted();
         if (modules_.placement) sections.placement = modules_.placement();
         SaveMainWindowSections(sections, controllers_.placement_->PlacementDefaults());
       }},
      {"status indicator", [sweep] { if (sweep) sweep->SetStatusIndicator(0); }},
      {"disconnect", [sweep] { if (sweep) sweep->Disconnect(); }},
      {"free calibration record", [] {
         // Its snapshot and channel belong to the windows freed next.
         if (CalMeasureState* cal = InstalledCalMeasureState()) {
           ResetCalMeasureState(*cal);
           cal->Channel = nullptr;
         }
       }},
      {"free channel windows", [this] { controllers_.channelWindows_->Free(); }},
      {"remove empty folders", [] {
         // Comes after the save steps, so a folder that one of them wrote into is no longer empty
         // and stays.
         for (TDataFolderKind kind : {DataFolder::Segment, DataFolder::Limit, DataFolder::State, DataFolder::CalKit})
           RemoveFolderWhenEmpty(kind);
       }},
  };
  RunEachStep(steps, report);
  // The window can also be used without a main loop, hence the check. The loop is marked after the
  // steps, which may still need it.
  if (platform::hasMainLoop()) platform::mainLoop().setFinalizing();
}

void TMain::DeviceReadoutsChanged() {
  controllers_.moduleKeys_->RefreshDeviceReadoutKeys();
  // The list of views can hold null entries, which are skipped. The axes are refreshed before the
  // view clock is asked for a refresh, so the redraw finds them up to date.
  for (TChannel* channel : analyzer_->Views())
    if (channel)
      for (int t = 0; t < channel->TraceCount(); ++t) channel->Trace(t).RefreshAxis();
  controllers_.viewClock_->RequestRefresh();
}

void TMain::Terminate() {
  if (!modules_.terminate) return;
  // The task holds its own copy of the function and not the window, so it stays valid even if the
  // window is destroyed before the loop gets to it.
  platform::mainLoop().post([terminate = modules_.terminate] { terminate(); });
}

// Leaves windowShown_ alone: WindowShown() goes on telling whether the start-up showed the window,
// not whether it is visible now.
void TMain::SetMainWindowVisible(bool visible) {
  if (modules_.setVisible) modules_.setVisible(visible);
}

}  // namespace orbel
