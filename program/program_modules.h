#pragma once
// The analyzer program's modules, made in their order, each seam that the lower folders
// declare installed with the program's own part, and everything taken back in reverse order
// when the object goes. The program's entry keeps the Qt application, the forms and the loop
// and hands in what only it has (the front end below); a test composes the same modules
// without a window.
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "app/main_window.h"
#include "app/startup/startup_options.h"
#include "foundation/localisation/resource_font.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "platform/event_loop.h"
#include "verify/factorytest/factory_test_pacing.h"

namespace orbel {

namespace automation {
class AutomationServer;
}
struct CalMeasureState;
class MainWindowOffsetAdjustHost;
class MainWindowServices;
class MessageBoxPresenter;
class RemoteServerControl;
class RemoteStartup;
class ScannerOffsetAdjustHost;
class ScannerServices;
class SweepConnection;
class TCalKitsDM;
class ECalFormPresenter;
class TECalFrontEnd;
class TECalModuleCollection;
class TIcmConfig;
class TDevice;
class TDisplayProperties;
class TLang;
class TMarkerProperties;
class TMiscSetup;
class TProgramLinkEnvironment;
class TPulseMeas;
class TStepSizeDM;
class TScanner;
class TScannerModule;
class TWaitingFor;
class TraceChannelParts;
class CalDataChannelParts;
class TCableTable;
class TChannelStore;
class TVisa;
class Trsnrpz32dll;
class Tni568xDll;
class Tlb_api2dll;
class TPowerMeter;
class TService;
class ServiceDialogPresenter;
class ServiceFormPresenter;
class VerifyFormPresenter;
class PerformanceTestPresenter;
class FactoryTestPresenter;
class TPerformanceTest;
class PowerSensorMeter;
class PointTimeCalHost;
class PrintImagePainter;

// What the program's entry gives the modules: its GUI parts and the main window's hooks.
struct ProgramFrontEnd {
  // Registers the embedded fonts; installed before the localisation, which uses it.
  FontRegistrar fontRegistrar;
  // Shows the program's message boxes (not owned; it must outlive the modules). None leaves
  // the stand-in, which writes to stderr.
  MessageBoxPresenter* messageBoxes = nullptr;
  // The keys' file and colour dialogs (not owned); none cancels every dialog.
  DialogPresenter* dialogs = nullptr;
  // Paints the main window's print image (not owned; it must outlive the modules). None: no
  // screen image can be saved or printed.
  PrintImagePainter* printImages = nullptr;
  // The screen's width, from which the display's default font size follows.
  int screenWidth = 1024;
  // Once the instrument is known and the channel parts exist, before the display settings:
  // where the splash shows.
  std::function<void(const TDevice&)> deviceReady;
  // The main window's hooks (see MainWindowModules).
  std::function<void()> showWindow;
  std::function<MainWindowPlacement()> placement;
  std::function<void(const TRect&)> repaintWindow;
  std::function<std::function<int(std::string_view)>(const TFont&)> textMeasure;
  std::function<std::string(std::time_t)> shortDate;
  std::function<MainWindowScreen()> screen;
  std::function<void(const MainWindowPlacement&)> applyPlacement;
  std::function<void()> closeSplash;
  std::function<void(const MainWindowFrame&)> applyFrame;
  std::function<void()> panelsChanged;
  std::function<void(const std::vector<TKivButtonBar*>&)> adoptSoftKeyPages;
  // The program's normal shut-down (the main window's close, SIGTERM), run from the loop; the
  // main form shown or hidden.
  std::function<void()> terminate;
  std::function<void(bool)> setVisible;
  // The calibration modules' serial editor and progress form (not owned); none: the editor
  // answers Close.
  ECalFormPresenter* ecalForms = nullptr;
  // The service forms (not owned); none: a form opens windowless and closes at once.
  ServiceFormPresenter* serviceForms = nullptr;
  // The verification forms (not owned); none: a form opens windowless and closes at once.
  VerifyFormPresenter* verifyForms = nullptr;
  // The performance test form (not owned); none: it closes at once, and says so in the log.
  PerformanceTestPresenter* performanceTest = nullptr;
  // The factory acceptance test form (not owned); none: it closes at once, and says so in the
  // log. Its pacing: the long pages' sizes, and their clock (none: the loop's).
  FactoryTestPresenter* factoryTest = nullptr;
  FactoryTestPacing factoryPacing;
  // The service procedures' progress dialog (not owned); none: each procedure runs windowless.
  ServiceDialogPresenter* serviceDialog = nullptr;
  // Started by an activation ("/Automation"): the automation server's quit rule applies.
  bool automationStarted = false;
  // Without a main window the analyzer session alone serves the remote clients: its channels
  // are made at once in the first layout, and the clients are served from the start.
  bool mainWindow = true;
};

class ProgramModules {
public:
  ProgramModules(platform::EventLoop& loop, const StartupOptions& options, ProgramFrontEnd frontEnd);
  ~ProgramModules();
  ProgramModules(const ProgramModules&) = delete;
  ProgramModules& operator=(const ProgramModules&) = delete;

  TMain& Main() const { return *main_; }
  bool HasMainWindow() const { return main_ != nullptr; }
  // The analyzer session and the one context the front ends are given.
  TAnalyzer& Analyzer() const { return *analyzer_; }
  const AnalyzerContext& Context() const { return context_; }
  TDevice& Device() const { return *device_; }
  TScanner& Scanner() const;
  TDisplayProperties& Display() const { return *display_; }
  TMarkerProperties& Markers() const { return *markers_; }
  TCalKitsDM& CalKits() const { return *calKits_; }
  CalMeasureState& CalMeasure() const { return *calMeasure_; }
  RemoteStartup& Remote() const { return *remote_; }
  TProgramLinkEnvironment& Environment() const { return *environment_; }
  TLang& Localisation() const { return *lang_; }
  TMiscSetup& Setup() const { return *miscSetup_; }
  TScannerModule& EngineModule() const { return *scannerModule_; }
  TPulseMeas& Pulse() const { return *pulseMeas_; }
  TStepSizeDM& StepSizes() const { return *stepSizes_; }
  TraceChannelParts& ChannelParts() const { return *channelParts_; }
  TWaitingFor& WaitingFor() const { return *waitingFor_; }
  // The performance test form whose calibration hand-over is pending; null when none is.
  TPerformanceTest* PendingPerformanceTest() const { return pendingPerfTest_.get(); }
  TChannelStore& ChannelStore() const { return *channelStore_; }
  TCableTable& CableTable() const { return *cableTable_; }
  TPowerMeter& PowerMeter() const { return *powerMeter_; }
  TService& Service() const { return *service_; }
  // The automation server; its class entries are published once the start-up has run.
  automation::AutomationServer& Automation() const { return *automation_; }

private:
  // The frequency alignment of the engine's start-up and of the "Calibrate VCO" key.
  bool RunFrequencyAlignment();
  // A pending calibration hand-over ends: the keys are the window's again, the form saves its
  // report and is freed.
  void EndPendingPerformanceTest();

  // Runs its function once, when it goes or is replaced: the uninstall of one seam.
  class Undo {
  public:
    Undo() = default;
    explicit Undo(std::function<void()> fn) : fn_(std::move(fn)) {}
    Undo(Undo&& other) noexcept : fn_(std::exchange(other.fn_, nullptr)) {}
    Undo& operator=(Undo&& other) noexcept {
      Run();
      fn_ = std::exchange(other.fn_, nullptr);
      return *this;
    }
    ~Undo() { Run(); }

  private:
    void Run() {
      if (auto fn = std::exchange(fn_, nullptr)) fn();
    }
    std::function<void()> fn_;
  };

  ProgramFrontEnd frontEnd_;
  // Declared in the order of creation, so that they go in reverse.
  std::unique_ptr<TProgramLinkEnvironment> environment_;
  Undo messageBoxesSeam_, fontRegistrarSeam_, printImagesSeam_;
  std::unique_ptr<TLang> lang_;
  Undo langSeam_;
  std::unique_ptr<TDevice> device_;
  Undo deviceSeam_, directAccessSeam_;
  std::unique_ptr<TMiscSetup> miscSetup_;
  Undo miscSetupSeam_;
  std::unique_ptr<TScannerModule> scannerModule_;
  Undo scannerModuleSeam_;
  // The step sizes of the value keys, the footer and the diagrams (not saved).
  std::unique_ptr<TStepSizeDM> stepSizes_;
  std::unique_ptr<TPulseMeas> pulseMeas_;
  Undo pulseSeam_;
  std::unique_ptr<ScannerServices> scannerServices_;
  Undo deviceHostSeam_;
  std::unique_ptr<ScannerOffsetAdjustHost> engineAdjustHost_;
  std::unique_ptr<MainWindowOffsetAdjustHost> offsetAdjustHost_;
  std::unique_ptr<CalDataChannelParts> calDataParts_;
  std::unique_ptr<TraceChannelParts> channelParts_;
  Undo channelPartsSeam_;
  // The channel registers and the cable table, which the channels take their cables from
  // (written at shut-down).
  std::unique_ptr<TChannelStore> channelStore_;
  std::unique_ptr<TCableTable> cableTable_;
  Undo cableTableSave_;
  // The power meter and its libraries.
  std::unique_ptr<TVisa> visa_;
  std::unique_ptr<Trsnrpz32dll> rsnrpz_;
  std::unique_ptr<Tni568xDll> ni568x_;
  std::unique_ptr<Tlb_api2dll> ladybug_;
  std::unique_ptr<TPowerMeter> powerMeter_;
  Undo powerMeterSeam_;
  std::unique_ptr<TMarkerProperties> markers_;
  std::unique_ptr<TDisplayProperties> display_;
  std::unique_ptr<TWaitingFor> waitingFor_;
  std::unique_ptr<RemoteStartup> remote_;
  std::unique_ptr<RemoteServerControl> servers_;
  std::unique_ptr<TCalKitsDM> calKits_;
  std::unique_ptr<CalMeasureState> calMeasure_;
  Undo calMeasureSeam_;
  // The calibration modules and their front end ([ECal] written at shut-down).
  std::unique_ptr<TECalModuleCollection> ecalModules_;
  Undo ecalRefreshSeam_;
  std::unique_ptr<TECalFrontEnd> ecal_;
  Undo ecalSettingsSave_;
  // "Calculate Thermo Coefficients...": the thermal coefficient dialog.
  Undo thermoCoefficientsLauncher_;
  Undo thermoDataLauncher_;
  Undo repeatSaveLauncher_;
  // The in-line modules' configuration ("IcmConfig.dat" written at shut-down).
  std::unique_ptr<TIcmConfig> icmConfig_;
  Undo icmSettingsSave_;
  std::unique_ptr<PowerSensorMeter> meterSensor_;
  std::unique_ptr<TService> service_;
  std::unique_ptr<SweepConnection> connection_;
  std::unique_ptr<TAnalyzer> analyzer_;
  // The sweep events for the automation members' waits, relayed by the global registers.
  std::unique_ptr<SweepEventListeners> sweepEvents_;
  AnalyzerContext context_;
  Undo contextSeam_, windowlessViewsSeam_;
  std::unique_ptr<TMain> main_;
  // The window's services, the context's while the window lives.
  std::unique_ptr<MainWindowServices> window_;
  Undo mainWindowSeams_;
  std::unique_ptr<PointTimeCalHost> pointTimeCalHost_;
  Undo serviceSeams_;
  // The service and verification forms the keys open.
  Undo serviceFormOpeners_;
  // The performance test form kept while its calibration hand-over is pending.
  std::unique_ptr<TPerformanceTest> pendingPerfTest_;
  // Last made, first gone: its clients' objects reach everything above.
  std::unique_ptr<automation::AutomationServer> automation_;
};

}  // namespace orbel
