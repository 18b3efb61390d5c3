// The analyzer program: the entry gate, the global modules in their order, the main window's
// delayed start-up on the loop, and one shut-down however the program ends.
#include <QApplication>
#include <QScreen>

#include <chrono>
#include <exception>
#include <iostream>
#include <memory>
#include <thread>

#include "app/about_texts.h"
#include "app/command_line.h"
#include "app/intro.h"
#include "app/main_window.h"
#include "app/main_window_offset_adjust.h"
#include "app/module_selection.h"
#include "app/program_entry.h"
#include "app/qt/about_form.h"
#include "app/qt/font_registrar.h"
#include "app/qt/graph_area_painting.h"
#include "app/qt/intro_form.h"
#include "app/qt/main_window_form.h"
#include "app/qt/pxi_launcher_form.h"
#include "app/waiting_for.h"
#include "calkit/cal_data_parts.h"
#include "calkit/cal_kits_dm.h"
#include "calkit/cal_measure.h"
#include "controls/qt/qt_text_width.h"
#include "display/channel_window.h"
#include "display/display_properties.h"
#include "display/display_settings.h"
#include "display/marker_properties.h"
#include "foundation/abort.h"
#include "foundation/beeper.h"
#include "foundation/lang.h"
#include "foundation/message_boxes.h"
#include "foundation/misc_setup.h"
#include "foundation/resource_font.h"
#include "link/demo_usb_io.h"
#include "link/device.h"
#include "link/device_host.h"
#include "link/hardware_settings.h"
#include "link/program_link_environment.h"
#include "link/pxi_io.h"
#include "platform/qt/qt_event_loop.h"
#include "scpi/remote_startup.h"
#include "scpi/sweep_status_sources.h"
#include "shutdown_signals.h"
#include "trace/trace_parts.h"
#include "sweep/offset_adjust.h"
#include "sweep/scanner.h"
#include "sweep/pulse_meas.h"
#include "sweep/scanner_module.h"
#include "sweep/scanner_device_host.h"
#include "sweep/scanner_services.h"

namespace orbel {
namespace {

// The program's channel parts below the traces: each channel's calibration data store and its
// frequency-offset adjustment over the engine.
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
class RemoteServers final : public RemoteServerControl {
public:
  explicit RemoteServers(RemoteStartup& remote) : remote_(remote) {}
  void SaveAndClose() override { remote_.SaveAndClose(); }

private:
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
      if (loop.finalizing()) throw EAbort("Finalized");
      loop.processEvents(end - steady_clock::now());
    } while (steady_clock::now() < end);
  };
  t.NowSeconds = [] { return duration<double>(steady_clock::now().time_since_epoch()).count(); };
  return t;
}

int RunProgram(int argc, char** argv) {
  UseOffscreenPlatformWithoutDisplay();
  QApplication application(argc, argv);
  // One loop over Qt's: widgets, dialogs, servers, link and timers all pump on it.
  platform::QtEventLoop loop;
  platform::installMainLoop(&loop);
  struct LoopUninstall {
    ~LoopUninstall() { platform::installMainLoop(nullptr); }
  } loopUninstall;

  QtLauncherPresenter launcher;
  EntryHooks hooks;
  hooks.selectModule = [&](StartupOptions& o) { return SelectPxiModule(o, FindSystemModules, launcher); };
  EntryGate gate = PassEntryGate(CommandLineText(argc, argv), hooks);
  if (gate.outcome != EntryOutcome::Run) return ExitCodeOf(gate.outcome);
  const StartupOptions& options = gate.options;

  TProgramLinkEnvironment environment;
  // The embedded fonts stand in for the families the forms name; TLang registers them.
  SetFontRegistrar(QtFontRegistrar());
  struct FontRegistrarUninstall {
    ~FontRegistrarUninstall() { SetFontRegistrar(nullptr); }
  } fontRegistrarUninstall;
  TLang lang;
  InstallLang(&lang);
  TDevice device;
  TDevice::Install(&device);
  TDeviceOverrides overrides;
  if (options.simulateGiven) overrides.DemoMode = options.simulate;
  if (options.serialNumberGiven) overrides.AnalyzerSerial = options.serialNumber;
  CreateDeviceFromSetup(device, overrides);
  TMiscSetup miscSetup(MakeSoundBeeper());
  InstallMiscSetup(&miscSetup);

  TLinkContext context;
  context.Device = &device;
  context.Environment = &environment;
  context.Poster = [&loop](std::function<void()> fn) { loop.post(std::move(fn)); };
  context.PacingLoop = &loop;
  context.Transports = [&device, &environment]() -> std::unique_ptr<TAbstractUsbIO> {
    if (device.DemoMode) return std::make_unique<TDemoUsbIO>();
    return std::make_unique<TPxiIO>(device, environment);
  };
  // The one scanner module owns the program's engine; it goes after everything that uses it.
  TScannerModule scannerModule(device, std::move(context), ProgramTiming(loop));
  InstallScannerModule(&scannerModule);
  struct ScannerModuleUninstall {
    ~ScannerModuleUninstall() { InstallScannerModule(nullptr); }
  } scannerModuleUninstall;
  TScanner& scanner = *scannerModule.Scanner;
  // The pulse module: the sweep plan asks it, the engine sends its set-ups.
  TPulseMeas pulseMeas(device);
  pulseMeas.Install();
  scanner.AttachPulseMeas(&pulseMeas);
  struct PulseDetach {
    TScanner& scanner;
    ~PulseDetach() { scanner.AttachPulseMeas(nullptr); }
  } pulseDetach{scanner};
  auto services = InstallScannerServices(scanner, environment, {});
  device.SetHost(std::make_shared<TDeviceHost>(std::make_shared<ScannerDeviceHost>(scanner)));
  // The adjustment holds the engine's update bracket and locks the main window while it runs.
  ScannerOffsetAdjustHost engineAdjustHost(scanner);
  MainWindowOffsetAdjustHost offsetAdjustHost(engineAdjustHost);
  ProgramChannelParts calDataParts(offsetAdjustHost);
  TraceChannelParts channelParts(&calDataParts);
  InstallChannelParts(&channelParts);

  // The splash: the logo written to the System folder and shown where the main window will be.
  std::unique_ptr<TIntroForm> introForm;
  if (!options.hideMainWindow) {
    if (const std::string logo = SaveIntroLogo(); !logo.empty())
      introForm = std::make_unique<TIntroForm>(QString::fromStdString(logo), MakeIntroTexts(device.GetModelName()));
    if (introForm && !introForm->Loaded()) introForm.reset();
  }
  TIntro intro(loop, options.hideMainWindow, introForm != nullptr, [&introForm] { introForm.reset(); });
  if (intro.Shown()) {
    const QSize screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->size() : QSize(1024, 768);
    const IntroCentre centre = IntroCentreOnScreen(screen.width(), screen.height());
    introForm->CentreAt(centre.x, centre.y);
    introForm->show();
  }

  const int screenWidth = QApplication::primaryScreen() ? QApplication::primaryScreen()->size().width() : 1024;
  SetDefaultFontSize(DefaultFontSizeForScreenWidth(screenWidth));
  TMarkerProperties markers;
  BindReadoutDigits(markers, channelParts.ReadoutDigits);
  TDisplayProperties display(markers);
  display.DataModuleCreate();
  TWaitingFor waitingFor(loop);

  // The global registers follow the engine's sweep state and events.
  RemoteStartup remote(loop, options, THislipSvr::DefaultFallbackPorts(), &environment,
                       SweepEngineStatusSources(scanner));
  RemoteServers servers(remote);
  TCalKitsDM calKits;
  // The one record of a standard's measurement.
  CalMeasureState calMeasure;
  InstallCalMeasureState(&calMeasure);
  struct CalMeasureUninstall {
    ~CalMeasureUninstall() { InstallCalMeasureState(nullptr); }
  } calMeasureUninstall;

  auto connection = MakeScannerConnection(scanner);
  std::unique_ptr<TMainForm> form;
  MainWindowModules modules;
  modules.device = &device;
  modules.display = &display;
  modules.calKits = &calKits;
  modules.sweep = connection.get();
  modules.servers = &servers;
  modules.showWindow = [&form] { form->show(); };
  modules.repaintWindow = [&form](const TRect& r) {
    if (form) form->update(r.left, r.top, r.Width(), r.Height());
  };
  modules.textMeasure = QtTextWidth;
  modules.placement = [&form] {
    MainWindowPlacement p;
    p.width = form->width();
    p.height = form->height();
    p.centreX = form->x() + form->width() / 2;
    p.centreY = form->y() + form->height() / 2;
    return p;
  };
  auto main = std::make_unique<TMain>(std::move(modules), options.hideMainWindow);
  offsetAdjustHost.SetMainWindow(main.get());
  const auto endProgram = [&] {
    main->Shutdown();
    loop.quit();
  };
  TMainForm::Hooks formHooks;
  formHooks.onClose = endProgram;
  formHooks.paint = [&](QPainter& painter, const QRegion& dirty) {
    return PaintGraphArea(painter, *main, display.Settings().BkgndColor, dirty);
  };
  formHooks.resized = [&](int w, int h) { main->SetGraphArea({0, 0, w, h}); };
  form = std::make_unique<TMainForm>(std::move(formHooks));
  // The about box, made last; its texts follow the instrument each time it is shown.
  auto about = std::make_unique<TAboutForm>(
      [&] {
        return MakeAboutTexts(AboutFactsOf(device, scanner.Ready(), scanner.Temperature,
                                           scanner.SupplyCurrent));
      },
      form.get());
  ShutdownSignals shutdownSignals(loop, endProgram);
  int startupFailures = 0;
  const platform::TimerId delayInit =
      loop.startTimer(std::chrono::milliseconds(20), [&] {
        main->SetGraphArea({0, 0, form->width(), form->height()});
        startupFailures = main->DelayedStartup();
      });

  loop.run();
  loop.stopTimer(delayInit);
  main->Shutdown();
  about.reset();
  form.reset();
  main.reset();
  InstallChannelParts(nullptr);
  device.SetHost(nullptr);
  services.reset();
  InstallMiscSetup(nullptr);
  TDevice::Install(nullptr);
  InstallLang(nullptr);
  return startupFailures > 0 ? kStartupFailedExitCode : 0;
}

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  try {
    return orbel::RunProgram(argc, argv);
  } catch (const std::exception& e) {
    orbel::ShowErrorBox(e.what());
  } catch (...) {
    orbel::ShowErrorBox("");
  }
  return orbel::kStartupFailedExitCode;
}
