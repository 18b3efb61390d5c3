#include "program/program_modules.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/form_hooks.h"
#include "app/window/offset_adjust_host.h"
#include "foundation/files/data_folders.h"
#include "model/channel/channel_services.h"
#include "platform/system_clock.h"
#include "app/main_window_services.h"
#include "app/print/print_image.h"
#include "instrument/service_access.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/cal_hosts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/cal_measure.h"
#include "calkit/ecal_front_end.h"
#include "calkit/kits/system_z0_link.h"
#include "app/waiting_for.h"
#include "automation/automation_server.h"
#include "display/display_properties.h"
#include "display/display_settings.h"
#include "display/marker_properties.h"
#include "display/step_sizes.h"
#include "foundation/alerts/beeper.h"
#include "foundation/errors.h"
#include "foundation/localisation/lang.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/alerts/misc_setup.h"
#include "link/transports/demo_usb_io.h"
#include "link/device.h"
#include "link/device_host.h"
#include "link/hardware_settings.h"
#include "link/power_meter/power_meter.h"
#include "link/program_link_environment.h"
#include "link/transports/pxi_io.h"
#include "model/cable_table.h"
#include "model/channel/channel.h"
#include "model/channel/channel_store.h"
#include "model/touchstone_read.h"
#include "platform/event_loop.h"
#include "scpi/servers/remote_startup.h"
#include "sweep/sweep_event_listeners.h"
#include "scpi/status/sweep_status_sources.h"
#include "service/power_sensor_meter.h"
#include "service/eeprom_tool.h"
#include "service/freq_cal.h"
#include "service/needle_test.h"
#include "service/voltmeter_cal.h"
#include "verify/calver/cal_and_ver_dates.h"
#include "verify/calver/cal_ver3.h"
#include "verify/calver/verify_forms.h"
#include "verify/factorytest/factory_test.h"
#include "verify/perftest/performance_test.h"
#include "service/service.h"
#include "service/frequency_alignment.h"
#include "service/service_forms.h"
#include "service/vovizor_coefficients.h"
#include "display/display_update.h"
#include "sweep/options/freq_ext_setup.h"
#include "sweep/adjust/point_time_cal.h"
#include "sweep/adjust/offset_adjust.h"
#include "sweep/options/pulse_meas.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_device_host.h"
#include "sweep/scanner/scanner_module.h"
#include "sweep/scanner/scanner_services.h"
#include "trace/trace_parts.h"
#include "link/transports/native_usb_io.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/drift/cal_ver_stat.h"
#include "vovizor/drift/ecal_temperature.h"
#include "vovizor/drift/vovizor_save.h"
#include "vovizor/icm_config.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_forms.h"
#include "vovizor/remote/remote_module_test.h"

namespace orbel {
namespace {

// The program's channel parts below the traces: each channel's calibration data store and its
// frequency-offset adjustment over the engine.
// What the point time calibration asks above the engine.
class ProgramPointTimeCalHost final : public PointTimeCalHost {
public:
  ProgramPointTimeCalHost(TService& service, TAnalyzer& analyzer, MainWindowServices& window)
      : service_(service), analyzer_(analyzer), window_(window) {}
  void PresetAnalyzer() override { analyzer_.Preset(); }
  void SetDisplayUpdate(bool on) override { window_.SetDisplayUpdate(on); }
  void SetSynthDelayState(bool on) override { service_.SetSynthDelayState(on); }
  void SetSynthDelayValue(double seconds) override { service_.SetSynthDelayValue(seconds); }

private:
  TService& service_;
  TAnalyzer& analyzer_;
  MainWindowServices& window_;
};

class ProgramChannelParts final : public CalDataChannelParts {
public:
  explicit ProgramChannelParts(OffsetAdjustHost& host) : host_(host) {}
  std::unique_ptr<OffsetAdjustRunner> CreateOffsetAdjust(TChannel& channel) const override {
    return CreateOffsetAdjustExecutor(channel, host_);
  }

private:
  OffsetAdjustHost& host_;
};

// The servers of the SCPI layer behind the main window's interface.
// The servers as the main window shows them: each server's switch, listening state and port,
// and one change event for both.
class RemoteServers final : public RemoteServerControl {
public:
  // Made right after the servers opened, before the loop ran: no client has been read yet.
  explicit RemoteServers(RemoteStartup& remote) : remote_(remote) {
    remote_.SocketServer().OnChange = [this] { Changed(); };
    remote_.HislipServer().OnChange = [this] { Changed(); };
    // A client's commands would race the start-up, whose autorecall undoes them.
    remote_.SetClientInputHeld(true);
  }
  ~RemoteServers() override {
    remote_.SocketServer().OnChange = nullptr;
    remote_.HislipServer().OnChange = nullptr;
  }
  RemoteServers(const RemoteServers&) = delete;
  RemoteServers& operator=(const RemoteServers&) = delete;

  RemoteServerState SocketServer() const override {
    const TSocketSvr& s = remote_.SocketServer();
    return {s.Enabled(), s.Active(), s.Port()};
  }
  RemoteServerState HislipServer() const override {
    const THislipSvr& s = remote_.HislipServer();
    return {s.Enabled(), s.Active(), s.Port()};
  }
  void SetSocketEnabled(bool on) override { remote_.SocketServer().SetEnabled(on); }
  void SetSocketPort(std::uint16_t port) override { remote_.SocketServer().SetPort(port); }
  void ShowSocketInfo() const override { remote_.SocketServer().ShowInfo(); }
  void SetHislipEnabled(bool on) override { remote_.HislipServer().SetEnabled(on); }
  void SetHislipPort(std::uint16_t port) override { remote_.HislipServer().SetPort(port); }
  void ShowHislipInfo() const override { remote_.HislipServer().ShowInfo(); }
  void SaveAndClose() override { remote_.SaveAndClose(); }
  void StartupEnded() override { remote_.SetClientInputHeld(false); }

private:
  void Changed() const {
    if (OnChange) OnChange();
  }
  RemoteStartup& remote_;
};

// The engine's clock and waits on the program's loop; a wait raises "Finalized" at shut-down.
TScannerTiming ProgramTiming(platform::EventLoop& loop) {
  using namespace std::chrono;
  TScannerTiming t;
  t.NowMs = [] { return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count(); };
  t.Sleep = [](int ms) { std::this_thread::sleep_for(milliseconds(ms)); };
  t.WaitWithMessages = [&loop](int ms) {
    const auto end = steady_clock::now() + milliseconds(ms);
    do {
      if (loop.finalizing()) throw Finalized();
      loop.processEvents(end - steady_clock::now());
    } while (steady_clock::now() < end);
  };
  t.NowSeconds = [] { return duration<double>(steady_clock::now().time_since_epoch()).count(); };
  return t;
}

}  // namespace

ProgramModules::ProgramModules(platform::EventLoop& loop, const StartupOptions& options, ProgramFrontEnd frontEnd)
    : frontEnd_(std::move(frontEnd)) {
  environment_ = std::make_unique<TProgramLinkEnvironment>();
  // The boxes show from the first module on; the embedded fonts stand in for the families the
  // forms name, and TLang registers them.
  if (frontEnd_.messageBoxes) {
    SetMessageBoxPresenter(frontEnd_.messageBoxes);
    messageBoxesSeam_ = Undo([] { SetMessageBoxPresenter(nullptr); });
  }
  if (frontEnd_.printImages) {
    InstallPrintImagePainter(frontEnd_.printImages);
    printImagesSeam_ = Undo([] { InstallPrintImagePainter(nullptr); });
  }
  SetFontRegistrar(frontEnd_.fontRegistrar);
  fontRegistrarSeam_ = Undo([] { SetFontRegistrar(nullptr); });
  lang_ = std::make_unique<TLang>();
  InstallLang(lang_.get());
  langSeam_ = Undo([] { InstallLang(nullptr); });

  device_ = std::make_unique<TDevice>();
  TDevice::Install(device_.get());
  deviceSeam_ = Undo([] { TDevice::Install(nullptr); });
  TDeviceOverrides overrides;
  if (options.simulateGiven) overrides.DemoMode = options.simulate;
  if (options.serialNumberGiven) overrides.AnalyzerSerial = options.serialNumber;
  CreateDeviceFromSetup(*device_, overrides);
  // The model in use decides whether the receivers can be reached directly.
  SetDirectReceiverAccessQuery([device = device_.get()] { return device->HasRcvDirectAccess; });
  directAccessSeam_ = Undo([] { SetDirectReceiverAccessQuery(nullptr); });
  miscSetup_ = std::make_unique<TMiscSetup>(MakeSoundBeeper());
  InstallMiscSetup(miscSetup_.get());
  miscSetupSeam_ = Undo([] { InstallMiscSetup(nullptr); });

  TLinkContext context;
  TDevice& device = *device_;
  TProgramLinkEnvironment& environment = *environment_;
  context.Device = &device;
  context.Environment = &environment;
  context.Poster = [&loop](std::function<void()> fn) { loop.post(std::move(fn)); };
  context.PacingLoop = &loop;
  // The engine's services, made after the engine, own the simulation; transports are made
  // only when the engine connects.
  context.Transports = [this, &device, &environment]() -> std::unique_ptr<TAbstractUsbIO> {
    if (device.DemoMode) return std::make_unique<TDemoUsbIO>(scannerServices_ ? scannerServices_->Simulation() : nullptr);
    return std::make_unique<TPxiIO>(device, environment);
  };
  // The engine's start-up runs the frequency alignment, with or without a main window.
  TScannerSeams seams;
  seams.RunFrequencyAlignment = [this] { return RunFrequencyAlignment(); };
  // The service object, made later, gives every programme its manual overrides.
  seams.ServiceOverrides = [this] { return service_ ? service_->Overrides() : TServiceOverrides{}; };
  // The one scanner module owns the program's engine; it goes after everything that uses it.
  scannerModule_ = std::make_unique<TScannerModule>(device, std::move(context), ProgramTiming(loop), std::move(seams));
  InstallScannerModule(scannerModule_.get());
  scannerModuleSeam_ = Undo([] { InstallScannerModule(nullptr); });
  TScanner& scanner = Scanner();
  stepSizes_ = std::make_unique<TStepSizeDM>();
  // The pulse module: the sweep plan asks it, the engine sends its set-ups.
  pulseMeas_ = std::make_unique<TPulseMeas>(device);
  pulseMeas_->Install();
  scanner.AttachPulseMeas(pulseMeas_.get());
  pulseSeam_ = Undo([&scanner] { scanner.AttachPulseMeas(nullptr); });
  scannerServices_ = InstallScannerServices(scanner, environment, {});
  // The host shows the custom extender's set-up dialog through the installed presenter.
  device.SetHost(std::make_shared<TFreqExtDeviceHost>(std::make_shared<ScannerDeviceHost>(scanner), device));
  deviceHostSeam_ = Undo([&device] { device.SetHost(nullptr); });
  // The adjustment holds the engine's update bracket and locks the main window while it runs.
  engineAdjustHost_ = std::make_unique<ScannerOffsetAdjustHost>(scanner);
  offsetAdjustHost_ = std::make_unique<MainWindowOffsetAdjustHost>(*engineAdjustHost_);
  calDataParts_ = std::make_unique<ProgramChannelParts>(*offsetAdjustHost_);
  channelParts_ = std::make_unique<TraceChannelParts>(calDataParts_.get());
  InstallChannelParts(channelParts_.get());
  channelPartsSeam_ = Undo([] { InstallChannelParts(nullptr); });
  channelStore_ = std::make_unique<TChannelStore>();
  // Loaded before the session's channels, whose selected cables it gives; every change reaches
  // the channels that follow an entry, and shut-down writes it when it was changed.
  // The main window's start-up installs the table's change hook, which reaches the channels.
  cableTable_ = std::make_unique<TCableTable>();
  cableTableSave_ = Undo([table = cableTable_.get()] {
    table->OnChange = nullptr;
    try {
      table->Save();
    } catch (const EAbort& e) {
      std::fprintf(stderr, "orbel: cable table not saved: %s\n", e.what());
    }
  });
  // The power meter's vendor libraries (loaded when first used) and the meter over them: its
  // settings from "Setup.dat", its adapter files read as Touchstone files, saved at shut-down.
  visa_ = std::make_unique<TVisa>();
  rsnrpz_ = std::make_unique<Trsnrpz32dll>();
  ni568x_ = std::make_unique<Tni568xDll>();
  ladybug_ = std::make_unique<Tlb_api2dll>();
  powerMeter_ = std::make_unique<TPowerMeter>(TPowerMeterLibraries{visa_.get(), rsnrpz_.get(), ni568x_.get(), ladybug_.get()});
  powerMeter_->SetAdapterFileReader(
      [](const std::string& path, std::vector<double>& frequencies, std::vector<std::complex<double>>& s21) {
        TTouchstoneData data = ReadTouchstone2Port(path);
        frequencies = std::move(data.Frequencies);
        s21.clear();
        for (const Complex& s : data.S21) s21.emplace_back(s.re, s.im);
        return true;
      });
  powerMeter_->DataModuleCreate();
  InstallPowerMeter(powerMeter_.get());
  powerMeterSeam_ = Undo([meter = powerMeter_.get()] {
    InstallPowerMeter(nullptr);
    meter->Disconnect();
    meter->OnChange = nullptr;
    meter->SaveSettings();
  });
  if (frontEnd_.deviceReady) frontEnd_.deviceReady(device);

  SetDefaultFontSize(DefaultFontSizeForScreenWidth(frontEnd_.screenWidth));
  markers_ = std::make_unique<TMarkerProperties>();
  BindReadoutDigits(*markers_, channelParts_->ReadoutDigits);
  display_ = std::make_unique<TDisplayProperties>(*markers_);
  display_->DataModuleCreate();
  waitingFor_ = std::make_unique<TWaitingFor>(loop);
  waitingFor_->SetEngineSweeping([&scanner] { return scanner.Run().Sweeping(); });

  // The global registers follow the engine's sweep state and events.
  remote_ = std::make_unique<RemoteStartup>(loop, options, THislipSvr::DefaultFallbackPorts(), &environment,
                                            SweepEngineStatusSources(scanner));
  servers_ = std::make_unique<RemoteServers>(*remote_);
  calKits_ = std::make_unique<TCalKitsDM>();
  // The one record of a standard's measurement.
  calMeasure_ = std::make_unique<CalMeasureState>();
  InstallCalMeasureState(calMeasure_.get());
  calMeasureSeam_ = Undo([] { InstallCalMeasureState(nullptr); });
  // The calibration modules on USB: plugs, unplugs and the link's device changes rescan them.
  {
    TNativeUsbIO::TOptions usb;
    usb.Loop = &loop;
    usb.Environment = &environment;
    usb.Log = [](const std::string& line) { std::fprintf(stderr, "orbel: %s\n", line.c_str()); };
    auto io = std::make_unique<TNativeUsbIO>(std::move(usb));
    TNativeUsbIO* native = io.get();
    ModuleCollectionOptions modules;
    modules.io = std::move(io);
    modules.deviceNumbers = [native] { return native->DeviceNumbers(); };
    modules.forms = frontEnd_.ecalForms;
    ecalModules_ = std::make_unique<TECalModuleCollection>(std::move(modules));
  }
  environment.RefreshCalibrationModulesHook = [modules = ecalModules_.get()] { modules->RefreshModules(); };
  ecalRefreshSeam_ = Undo([&environment] { environment.RefreshCalibrationModulesHook = nullptr; });
  // Its settings beside the kit library's, loaded after it.
  ecal_ = std::make_unique<TECalFrontEnd>(*ecalModules_, &context_);
  ecal_->LoadSettings();
  ecalSettingsSave_ = Undo([ecal = ecal_.get()] {
    ecal->OnChange = nullptr;
    ecal->SaveSettings();
  });
  ecal_->SetThermoCoefficientsLauncher([this] {
    TVoviZorCoefficients::Execute(*ecal_, *display_, context_.clock ? *context_.clock : platform::InstalledSystemClock(),
                                  frontEnd_.serviceForms);
  });
  thermoCoefficientsLauncher_ = Undo([ecal = ecal_.get()] { ecal->SetThermoCoefficientsLauncher(nullptr); });
  ecal_->SetThermoDataLauncher([this] {
    TECalTemperature form(*ecal_, *ecalModules_, &context_,
                          context_.clock ? *context_.clock : platform::InstalledSystemClock());
    form.Run(frontEnd_.ecalForms);
  });
  thermoDataLauncher_ = Undo([ecal = ecal_.get()] { ecal->SetThermoDataLauncher(nullptr); });
  ecal_->SetRepeatSaveLauncher([this] {
    TVoviZorSave form(*ecal_, *analyzer_, &context_, context_.clock ? *context_.clock : platform::InstalledSystemClock());
    form.Run(frontEnd_.ecalForms);
  });
  repeatSaveLauncher_ = Undo([ecal = ecal_.get()] { ecal->SetRepeatSaveLauncher(nullptr); });
  // Loaded at once; the window's hooks set its OnChange later, and the first module scan stays
  // the start-up's last step.
  icmConfig_ = std::make_unique<TInLineModuleConfig>(*ecalModules_, *ecal_, &context_);
  icmConfig_->LoadSettings();
  icmSettingsSave_ = Undo([icm = icmConfig_.get()] {
    icm->OnChange = nullptr;
    try {
      icm->SaveSettings();
    } catch (const EAbort& e) {
      std::fprintf(stderr, "orbel: in-line module configuration not saved: %s\n", e.what());
    }
  });
  // The service object: the calibrations' power-sensor sweeps and the synthesizer-delay switch,
  // which the point time calibration sets through its host with the preset and the display.
  // Made before the window, whose service hook reads it.
  meterSensor_ = std::make_unique<TPowerMeterSensor>(*powerMeter_);
  service_ = std::make_unique<TService>(meterSensor_.get(), &context_);
  service_->SetDialogPresenter(frontEnd_.serviceDialog);
  service_->SetFormPresenter(frontEnd_.serviceForms);

  connection_ = MakeScannerConnection(scanner);
  // The analyzer session; it goes right after the window, as its channels did with the
  // window's. Its channels take the program's parts and join the engine (the same objects
  // that are installed for the channels made outside the session) and the program's cables.
  analyzer_ = std::make_unique<TAnalyzer>(
      [module = scannerModule_.get()] { return module->Scanner.get(); },
      ChannelSupply{channelParts_.get(), &scannerServices_->RangeHost(), cableTable_.get()});
  context_.analyzer = analyzer_.get();
  context_.engine = scannerModule_.get();
  context_.kits = calKits_.get();
  context_.powerMeter = powerMeter_.get();
  context_.channels = analyzer_.get();
  context_.calMeasure = calMeasure_.get();
  context_.channelStore = channelStore_.get();
  context_.calService = service_.get();
  context_.service = service_.get();
  // Every preset resets the service settings.
  analyzer_->ResetServiceState = [service = service_.get()] { service->Reset(); };
  context_.ecal = ecal_.get();
  context_.ecalModules = ecalModules_.get();
  context_.messageBoxes = frontEnd_.messageBoxes;
  context_.clock = &platform::InstalledSystemClock();
  context_.dataRoot = GetDataRoot();
  // The automation members' waits hear the sweep events the global registers receive.
  sweepEvents_ = std::make_unique<SweepEventListeners>();
  context_.sweepEvents = sweepEvents_.get();
  remote_->GlobalRegisters().SetSweepListener(SweepEventsFor(*sweepEvents_));
  // The parts made before the session work on its engine and channels: the record of a
  // standard's measurement, the pulse set-ups, the cable selections and the system impedance.
  calMeasure_->Engine = scannerModule_.get();
  calMeasure_->Channels = analyzer_.get();
  pulseMeas_->AttachChannels(analyzer_.get());
  cableTable_->AttachChannels(analyzer_.get());
  ConnectSystemZ0(*calKits_, *analyzer_);
  remote_->SetContext(&context_);
  contextSeam_ = Undo([this] {
    analyzer_->ResetServiceState = nullptr;
    remote_->SetContext(nullptr);
    remote_->GlobalRegisters().SetSweepListener({});
    calMeasure_->Engine = nullptr;
    calMeasure_->Channels = nullptr;
    pulseMeas_->AttachChannels(nullptr);
    cableTable_->AttachChannels(nullptr);
    calKits_->OnSystemZ0Change = nullptr;
  });
  if (!frontEnd_.mainWindow) {
    InstallChannelViews(analyzer_.get());
    windowlessViewsSeam_ = Undo([analyzer = analyzer_.get()] {
      if (&InstalledChannelViews() == analyzer) InstallChannelViews(nullptr);
      analyzer->FreeChannels();
    });
    analyzer_->CreateChannels();
    analyzer_->ChangeChannelLayout(0);
    analyzer_->SetActiveChannel(0);
    servers_->StartupEnded();
    // No start-up runs the module scan without a window.
    ecalModules_->RefreshModules();
    automation_ = std::make_unique<automation::AutomationServer>(loop, frontEnd_.automationStarted, frontEnd_.terminate,
                                                                 &context_);
    return;
  }
  MainWindowModules modules;
  modules.analyzer = analyzer_.get();
  modules.context = &context_;
  modules.device = &device;
  modules.display = display_.get();
  modules.markers = markers_.get();
  modules.calKits = calKits_.get();
  modules.sweep = connection_.get();
  modules.servers = servers_.get();
  modules.showWindow = frontEnd_.showWindow;
  modules.terminate = frontEnd_.terminate;
  modules.setVisible = frontEnd_.setVisible;
  modules.repaintWindow = frontEnd_.repaintWindow;
  modules.textMeasure = frontEnd_.textMeasure;
  modules.placement = frontEnd_.placement;
  modules.shortDate = frontEnd_.shortDate;
  modules.screen = frontEnd_.screen;
  modules.applyPlacement = frontEnd_.applyPlacement;
  modules.closeSplash = frontEnd_.closeSplash;
  modules.applyFrame = frontEnd_.applyFrame;
  modules.panelsChanged = frontEnd_.panelsChanged;
  modules.adoptSoftKeyPages = frontEnd_.adoptSoftKeyPages;
  modules.dialogs = frontEnd_.dialogs;
  modules.cableTable = cableTable_.get();
  modules.channelStore = channelStore_.get();
  modules.powerMeter = powerMeter_.get();
  modules.pulse = pulseMeas_.get();
  modules.service = service_.get();
  modules.ecal = ecal_.get();
  modules.stepSizes = stepSizes_.get();
  modules.icmConfig = icmConfig_.get();
  modules.ecalModules = ecalModules_.get();
  main_ = std::make_unique<TMain>(std::move(modules), options.hideMainWindow);
  // The main window's parts: the offset adjustment's lock, the calibration progress cell and
  // the services of the remote commands.
  offsetAdjustHost_->SetMainWindow(main_.get());
  InstallCalMainWindow(&main_->Controllers().Calibration());
  window_ = WindowServicesOf(*main_);
  context_.window = window_.get();
  // The "Calibrate VCO" key runs the one alignment the engine's start-up runs.
  main_->Controllers().ServiceKeys().SetFrequencyAlignment([this] { return RunFrequencyAlignment(); });
  mainWindowSeams_ = Undo([this] {
    context_.window = nullptr;
    InstallCalMainWindow(nullptr);
    offsetAdjustHost_->SetMainWindow(nullptr);
  });

  calMeasure_->Service = service_.get();
  pointTimeCalHost_ = std::make_unique<ProgramPointTimeCalHost>(*service_, *analyzer_, *window_);
  InstallPointTimeCalHost(pointTimeCalHost_.get());
  serviceSeams_ = Undo([state = calMeasure_.get()] {
    InstallPointTimeCalHost(nullptr);
    state->Service = nullptr;
  });
  InstallFormOpener("TFreqCal", [this](TMain&, FormShow, const FormRequest&) {
    TFreqCal form(scannerModule_->Engine());
    form.FormShow();
    if (frontEnd_.serviceForms) frontEnd_.serviceForms->ShowFreqCal(form);
  });
  InstallFormOpener("TVoltmeterCal", [this](TMain&, FormShow, const FormRequest&) {
    TVoltmeterCal form(&context_, waitingFor_.get());
    form.FormShow();
    if (frontEnd_.serviceForms) frontEnd_.serviceForms->ShowVoltmeterCal(form);
    form.FormHide();
  });
  InstallFormOpener("TNeedleTest", [this](TMain&, FormShow, const FormRequest&) {
    TNeedleTest form(&context_);
    form.ShowModal(frontEnd_.serviceForms);
  });
  InstallFormOpener("TEEPROMFrm", [this](TMain&, FormShow, const FormRequest&) {
    TEEPROMFrm form(Scanner(), *device_);
    if (frontEnd_.serviceForms) frontEnd_.serviceForms->ShowEEPROM(form);
  });
  InstallFormOpener("TCalAndVerDates", [this](TMain&, FormShow, const FormRequest&) {
    TCalAndVerDates form(Scanner(), *device_);
    form.FormShow();
    if (frontEnd_.verifyForms) frontEnd_.verifyForms->ShowCalAndVerDates(form);
  });
  // A report's form for the request, on the session and the window's measurement wait. A form
  // whose calibration hand-over is pending is kept until its resumed showing has ended; a new
  // report ends a pending one first.
  InstallFormOpener("TPerformanceTest", [this](TMain& main, FormShow, const FormRequest& request) {
    EndPendingPerformanceTest();
    PerfTestSession session{&context_, waitingFor_.get(), [&main] { main.Controllers().Locks().ZeroPowerSensor(); },
                            &main.Controllers().SoftKeys().Pages(), &main.Files()};
    pendingPerfTest_ = std::make_unique<TPerformanceTest>(std::move(session), frontEnd_.performanceTest);
    TPerformanceTest& form = *pendingPerfTest_;
    form.SetFinishedHandler([this] { pendingPerfTest_.reset(); });
    if (request.open)
      form.OpenReport(request.path, request.primary);
    else
      form.NewReport(request.primary);
    if (pendingPerfTest_ && !pendingPerfTest_->HandOverPending()) pendingPerfTest_.reset();
  });
  // A new report or the chosen one, shown modally with the front end's pacing on the loop's clock.
  InstallFormOpener("TFactoryTest", [this, &loop](TMain& main, FormShow, const FormRequest& request) {
    PerfTestSession session{&context_, waitingFor_.get(), [&main] { main.Controllers().Locks().ZeroPowerSensor(); },
                            nullptr, &main.Files()};
    FactoryTestPacing pacing = frontEnd_.factoryPacing;
    if (!pacing.now) pacing.now = [&loop] { return loop.now(); };
    TFactoryTest form(std::move(session), std::move(pacing), frontEnd_.factoryTest);
    if (request.open)
      form.OpenReport(request.path);
    else
      form.NewReport();
  });
  // Modeless: the window keeps its logic; the windows still open close before the engine goes.
  InstallFormOpener("TVXT3267_Temperature", [this](TMain&, FormShow, const FormRequest&) {
    auto form = std::make_unique<TVXT3267_Temperature>(scannerModule_->Engine());
    form->FormShow();
    if (frontEnd_.serviceForms) frontEnd_.serviceForms->ShowExtenderTemperatures(std::move(form));
  });
  InstallFormOpener("TCalVer3", [this](TMain& owner, FormShow, const FormRequest&) {
    auto dialog = std::make_unique<TCalVer3>(owner, *waitingFor_, std::make_unique<CalVerPanelChart>(*display_));
    if (frontEnd_.verifyForms) frontEnd_.verifyForms->ShowCalVer3(std::move(dialog));
  });
  InstallFormOpener("TCalVerStat", [this](TMain& owner, FormShow, const FormRequest&) {
    TCalVerStat form(owner);
    if (frontEnd_.ecalForms) frontEnd_.ecalForms->RunCalVerStat(form);
  });
  InstallFormOpener("TRemoteModuleTest", [this](TMain&, FormShow, const FormRequest&) {
    TRemoteModuleTest form(*ecal_, &context_);
    form.Run(frontEnd_.ecalForms);
  });
  serviceFormOpeners_ = Undo([this] {
    InstallFormOpener("TRemoteModuleTest", {});
    InstallFormOpener("TCalVerStat", {});
    EndPendingPerformanceTest();
    if (frontEnd_.serviceForms) frontEnd_.serviceForms->CloseExtenderWindows();
    InstallFormOpener("TVXT3267_Temperature", {});
    InstallFormOpener("TPerformanceTest", {});
    InstallFormOpener("TFactoryTest", {});
    InstallFormOpener("TCalVer3", {});
    InstallFormOpener("TCalAndVerDates", {});
    InstallFormOpener("TEEPROMFrm", {});
    InstallFormOpener("TNeedleTest", {});
    InstallFormOpener("TVoltmeterCal", {});
    InstallFormOpener("TFreqCal", {});
  });

  automation_ = std::make_unique<automation::AutomationServer>(loop, frontEnd_.automationStarted, frontEnd_.terminate,
                                                                 &context_);
}

bool ProgramModules::RunFrequencyAlignment() {
  // The service object comes after the engine; a link opened before it keeps the built-in bands.
  return service_ ? TFrequencyAlignment(*service_, &context_).Execute() : true;
}

ProgramModules::~ProgramModules() {
  // The window's shut-down runs first (once, however the program ended), then every module and
  // seam goes in reverse order of creation.
  if (main_) main_->Shutdown();
}

TScanner& ProgramModules::Scanner() const { return *scannerModule_->Scanner; }

void ProgramModules::EndPendingPerformanceTest() {
  if (!pendingPerfTest_) return;
  pendingPerfTest_->EndHandOver();
  pendingPerfTest_.reset();
}

}  // namespace orbel
