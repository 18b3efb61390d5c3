// The program's modules composed without a window: every seam that the lower folders declare
// holds the program's own part while the modules live, the main window's services answer the
// remote commands, and every seam is back on its stand-in once the modules are gone.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/tcp_socket.h"

#include "app/keys/key_actions.h"
#include "app/keys/key_context.h"
#include "app/keys/page_table.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "app/main_window_services.h"
#include "app/window/status_bar.h"
#include "calkit/cal_hosts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/cal_measure.h"
#include "calkit/ecal_front_end.h"
#include "controls/soft_keys/soft_key.h"
#include "display/step_sizes.h"
#include "foundation/files/data_folders.h"
#include "foundation/localisation/lang.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/alerts/misc_setup.h"
#include "foundation/instance/pxi_resource_name.h"
#include "instrument/analyzer.h"
#include "link/device.h"
#include "link/power_meter/power_meter.h"
#include "link/program_link_environment.h"
#include "model/cable_table.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_services.h"
#include "model/channel/channel_store.h"
#include "model/plan/sweep_services.h"
#include "platform/event_loop.h"
#include "platform/poll_event_loop.h"
#include "program/program_modules.h"
#include "scpi/servers/remote_startup.h"
#include "support/free_loopback_port.h"
#include "support/remote_clients/hislip_client.h"
#include "support/remote_clients/line_client.h"
#include "sweep/options/freq_ext_setup.h"
#include "sweep/adjust/point_time_cal.h"
#include "sweep/options/pulse_meas.h"
#include "app/form_hooks.h"
#include "service/eeprom_tool.h"
#include "service/freq_cal.h"
#include "service/needle_test.h"
#include "foundation/text/number_text.h"
#include "service/service.h"
#include "service/service_forms.h"
#include "support/service/scripted_service_dialog.h"
#include "platform/usb/libusb_library.h"
#include "service/vovizor_coefficients.h"
#include "support/link/usb_emulator_client.h"
#include "support/scoped_env.h"
#include "support/service/thermo_file_writer.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/characterization_header.h"
#include "verify/calver/cal_and_ver_dates.h"
#include "verify/calver/cal_ver3.h"
#include "verify/calver/verify_forms.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace_parts.h"
#include "support/sweep/scanner_test_access.h"

namespace orbel {
namespace {


// Answers every box with its default and counts the questions.
struct CountingBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string& caption, int flags) override {
    ++shown;
    questions += caption + ": " + text + "\n";
    return DefaultMessageBoxButton(flags);
  }
  int shown = 0;
  std::string questions;
};

struct Composed : ::testing::Test {
  Composed() {
    platform::installMainLoop(&loop);
    // What the entry's gate sets before the modules are made.
    options.resourceName = "Simulator4";
    SetPxiResourceName(options.resourceName);
    options.simulateGiven = options.simulate = true;
    options.hideMainWindow = true;
    // The raw socket on a free port of its own; HiSLIP stays off for the run.
    options.socketServerGiven = options.socketServerOn = options.socketPortGiven = true;
    options.socketPort = test::FreeLoopbackPort();
    options.hislipServerGiven = true;
    frontEnd.messageBoxes = &boxes;
    frontEnd.fontRegistrar = [this](const std::string&, std::span<const unsigned char>) { ++fonts; };
  }
  ~Composed() override {
    SetPxiResourceName("");
    platform::installMainLoop(nullptr);
  }

  platform::PollEventLoop loop;
  StartupOptions options;
  ProgramFrontEnd frontEnd;
  CountingBoxes boxes;
  int fonts = 0;
};

// The server keys follow the program's own servers: switched on while its port is taken the
// raw socket reads "Not Available" and keeps its port key, which goes once it listens.
TEST_F(Composed, TheServerKeysShowTheServersStateAtOnce) {
  platform::UniqueFd taken = platform::listenTcp("127.0.0.1", 0);
  ASSERT_TRUE(taken);
  options.socketPort = platform::localPort(taken.get());
  ProgramModules m(loop, options, std::move(frontEnd));
  TMain& main = m.Main();
  TKivSpeedButton server, port;
  main.Controllers().SoftKeys().Keys().AddKey("btSocketServer", server);
  main.Controllers().SoftKeys().Keys().AddKey("btSocketPort", port);
  EXPECT_EQ(main.DelayedStartup(), 0);
  ASSERT_TRUE(m.Remote().SocketServer().Enabled());
  EXPECT_FALSE(m.Remote().SocketServer().Active());
  EXPECT_EQ(server.SubCaption(), "ON (Not Available)");
  EXPECT_EQ(port.SubCaption(), std::to_string(options.socketPort));
  EXPECT_TRUE(port.Enabled());

  const std::uint16_t free = test::FreeLoopbackPort();
  m.Remote().SocketServer().SetPort(free);
  EXPECT_TRUE(m.Remote().SocketServer().Active());
  EXPECT_EQ(server.SubCaption(), "ON");
  EXPECT_EQ(port.SubCaption(), std::to_string(free));
  EXPECT_FALSE(port.Enabled());
  main.Shutdown();
  main.Controllers().SoftKeys().Keys().Clear();
}

// Two nested calibration sweeps (on two channels) reach the main window's progress cell
// through the installed seam: it shows until the second has ended.
TEST_F(Composed, CalibrationInProgressStaysUntilBothNestedSweepsEnd) {
  ProgramModules m(loop, options, std::move(frontEnd));
  TMain& main = m.Main();
  ASSERT_EQ(main.DelayedStartup(), 0);
  const auto shown = [&main] { return main.Controllers().Status().Bar().Visible(StatusCell::CalProgress); };
  CalMeasureState outer, inner;
  outer.Channel = main.Analyzer().Views()[0];
  inner.Channel = main.Analyzer().Views()[1];
  PrepareCalSweep(outer, false, 0, false);
  PrepareCalSweep(inner, false, 0, false);
  EXPECT_TRUE(shown());
  EndCalSweep(inner);
  EXPECT_TRUE(shown()) << "the outer sweep still runs";
  EndCalSweep(outer);
  EXPECT_FALSE(shown());
  main.Shutdown();
}

// Both servers on, and a client of each connected before the start-up (the HiSLIP handshake is
// answered then already).
struct ComposedEarlyClients : Composed {
  void UseHislip() {
    options.hislipServerOn = options.hislipPortGiven = true;
    options.hislipPort = test::FreeLoopbackPort();
  }
  void ConnectEarly(ProgramModules& m) {
    ASSERT_TRUE(line.Connect(m.Remote().SocketServer().Port()));
    ASSERT_TRUE(session.Connect(m.Remote().HislipServer().Port()));
  }
  test::ClientIdle pump = [this](int, bool) { loop.processEvents(std::chrono::milliseconds(2)); };
  test::LineClient line{pump};
  test::HislipClient session{pump};
};

// Clients that connect while the program starts are accepted at once but served only once the
// start-up has ended: what they set is not undone by the autorecall, and their queries answer
// afterwards, in order, without the errors of channels that did not exist yet.
TEST_F(ComposedEarlyClients, AreServedOnlyOnceTheStartUpHasEnded) {
  UseHislip();
  ProgramModules m(loop, options, std::move(frontEnd));
  TMain& main = m.Main();
  ConnectEarly(m);
  ASSERT_TRUE(line.Send("TRIG:SOUR BUS\nTRIG:SOUR?\nSYST:ERR?\n"));
  ASSERT_TRUE(session.Write("TRIG:SOUR BUS;:TRIG:SOUR?"));
  EXPECT_FALSE(line.ReadLine(50)) << "answered before the start-up";
  EXPECT_FALSE(session.Read(test::HislipClient::Channel::Sync, 50)) << "answered before the start-up";

  ASSERT_EQ(main.DelayedStartup(), 0);
  EXPECT_EQ(line.ReadLine(), "BUS");
  EXPECT_EQ(line.ReadLine(), "0,\"No error\"");
  EXPECT_EQ(session.ReadResponse(), "BUS\n");
  EXPECT_EQ(session.Query("SYST:ERR?"), "0,\"No error\"\n");
  EXPECT_EQ(line.Query("TRIG:SOUR?"), "BUS") << "the start-up's state did not undo it";
  main.Shutdown();
}

// A shut-down before the start-up has ended closes the early connections; nothing they sent ran.
TEST_F(ComposedEarlyClients, AShutDownBeforeTheStartUpEndsClosesThem) {
  UseHislip();
  ProgramModules m(loop, options, std::move(frontEnd));
  TMain& main = m.Main();
  ConnectEarly(m);
  ASSERT_TRUE(line.Send("*RST;*OPC?\n"));
  ASSERT_TRUE(session.Write("*RST;*OPC?"));
  EXPECT_FALSE(line.ReadLine(20));
  main.Shutdown();
  EXPECT_TRUE(line.WaitClosed());
  EXPECT_TRUE(session.WaitClosed(test::HislipClient::Channel::Sync));
  EXPECT_EQ(main.Analyzer().PresetCount(), 0);
  EXPECT_EQ(main.DelayedStartup(), 0) << "no start-up after the shut-down";
}

// Without a main window the analyzer session is the program's channels and serves the raw
// socket from the start: a remote reset presets it, its states save and recall.
TEST_F(Composed, WithoutAMainWindowTheRemoteResetPresetsTheAnalyzer) {
  frontEnd.mainWindow = false;
  {
    ProgramModules m(loop, options, std::move(frontEnd));
    ASSERT_FALSE(m.HasMainWindow());
    EXPECT_EQ(&InstalledChannelViews(), static_cast<ChannelViews*>(&m.Analyzer()));
    EXPECT_EQ(m.Context().analyzer, &m.Analyzer());
    EXPECT_EQ(m.Context().engine, &m.EngineModule());
    EXPECT_EQ(m.Context().window, nullptr) << "no main window: its rows take the stand-in";
    test::LineClient client([this](int, bool) { loop.processEvents(std::chrono::milliseconds(2)); });
    ASSERT_TRUE(client.Connect(m.Remote().SocketServer().Port()));
    EXPECT_EQ(client.Query("SENS:SWE:POIN 11;*OPC?"), "1");
    EXPECT_EQ(client.Query("SENS:SWE:POIN?"), "11");
    EXPECT_EQ(client.Query("*RST;*OPC?"), "1");
    EXPECT_EQ(m.Analyzer().PresetCount(), 1);
    EXPECT_EQ(client.Query("SENS:SWE:POIN?"), "201") << "the preset's point count";
    EXPECT_EQ(client.Query("SYST:PRES;*OPC?"), "1");
    EXPECT_EQ(m.Analyzer().PresetCount(), 2);
    // The session's states: saved with 11 points, recalled after a preset.
    EXPECT_EQ(client.Query("SENS:SWE:POIN 11;:MMEM:STOR:STAT \"windowless\";*OPC?"), "1");
    EXPECT_EQ(client.Query("*RST;:MMEM:LOAD:STAT \"windowless\";*OPC?"), "1");
    EXPECT_EQ(client.Query("SENS:SWE:POIN?"), "11");
    EXPECT_EQ(client.Query("SYST:ERR?"), "0,\"No error\"");
  }
  EXPECT_EQ(InstalledChannelViews().ViewCount(), 0) << "the stand-in again";
}

// Without a main window the analyzer's files and options answer on the raw socket as they do
// with one: the calibration file of a channel saves and recalls, the Touchstone, CSV and save
// type options are kept by the session, a Touchstone file is written.
TEST_F(Composed, WithoutAMainWindowTheCalibrationFilesAndFileOptionsWorkOnTheAnalyzer) {
  frontEnd.mainWindow = false;
  {
    ProgramModules m(loop, options, std::move(frontEnd));
    ASSERT_FALSE(m.HasMainWindow());
    test::LineClient client([this](int, bool) { loop.processEvents(std::chrono::milliseconds(2)); });
    ASSERT_TRUE(client.Connect(m.Remote().SocketServer().Port()));
    // The calibration file keeps the channel's port extension.
    EXPECT_EQ(client.Query("SENS1:CORR:EXT:PORT1:TIME 1E-9;:MMEM:STOR:CHAN1:CAL \"windowless\";*OPC?"), "1");
    EXPECT_TRUE(std::filesystem::is_regular_file(GetDataFilePath(DataFolder::State, "windowless", ".cal", false)));
    EXPECT_EQ(client.Query("SENS1:CORR:EXT:PORT1:TIME 0;:MMEM:LOAD:CHAN1:CAL \"windowless\";*OPC?"), "1");
    EXPECT_EQ(std::stod(client.Query("SENS1:CORR:EXT:PORT1:TIME?").value_or("0")), 1e-9);
    // The options, kept by the session.
    EXPECT_EQ(client.Query("MMEM:STOR:SNP:TYPE:S1P 2;:MMEM:STOR:SNP:FORM MA;:MMEM:STOR:SNP:TYPE?;:MMEM:STOR:SNP:TYPE:S1P?;"
                           ":MMEM:STOR:SNP:FORM?"),
              "S1P;2;MA");
    EXPECT_EQ(client.Query("MMEM:STOR:FDAT:SCOP \"ALL\";SCOP?;:MMEM:STOR:STYP CST;STYP?;:MMEM:LOAD:SNP:FREQ ON;FREQ?"),
              "ALL;CST;1");
    const AnalyzerStateKeys& keys = m.Analyzer().StateKeys();
    EXPECT_EQ(keys.TouchType, 0);
    EXPECT_EQ(keys.S1PPort, 1);
    EXPECT_EQ(keys.TouchFormat, 1);
    EXPECT_EQ(keys.SourceCSV, 1);
    EXPECT_EQ(keys.SaveTypeSelect, 1);
    EXPECT_TRUE(m.Analyzer().TouchLoadFrequency());
    EXPECT_EQ(client.Query("MMEM:STOR:SNP \"windowless\";*OPC?"), "1");
    EXPECT_TRUE(std::filesystem::is_regular_file(GetDataFilePath(DataFolder::Touchstone, "windowless", ".s1p", false)));
    // The service object is the session's as with a window.
    EXPECT_EQ(client.Query("SERV:RFCTL:POW:ATT 5;:SERV:RFCTL:POW:ATT?"), "5");
    EXPECT_EQ(m.Service().Adjustments().RfPowerAtten, 5);
    EXPECT_EQ(client.Query("SYST:ERR?"), "0,\"No error\"");
  }
}

TEST_F(Composed, EverySeamHoldsTheProgramsPartAndGoesBackAtTheEnd) {
  const void* mainWindow = nullptr;
  const void* calWindow = nullptr;
  const PointTimeCalHost* pointTimeHost = nullptr;
  {
    ProgramModules m(loop, options, std::move(frontEnd));
    TMain& main = m.Main();
    mainWindow = &main;
    calWindow = static_cast<CalMainWindow*>(&main.Controllers().Calibration());
    TScanner& scanner = m.Scanner();

    EXPECT_EQ(InstalledMessageBoxPresenter(), &boxes);
    EXPECT_GT(fonts, 0) << "the localisation registers the fonts through the registrar given";
    ASSERT_TRUE(HasLang());
    EXPECT_EQ(&Lang(), &m.Localisation());
    ASSERT_TRUE(TDevice::Installed());
    EXPECT_EQ(&TDevice::Instance(), &m.Device());
    ASSERT_TRUE(HasMiscSetup());
    EXPECT_EQ(&MiscSetup(), &m.Setup());
    ASSERT_TRUE(ScannerModuleInstalled());
    EXPECT_EQ(&ScannerModule(), &m.EngineModule());
    EXPECT_EQ(&PulseMeasurement(), static_cast<const IPulseMeasurement*>(&m.Pulse()));
    EXPECT_NE(InstalledScanRangeHost(), nullptr);
    EXPECT_EQ(&InstalledChannelParts(), static_cast<const ChannelParts*>(&m.ChannelParts()));
    EXPECT_EQ(InstalledScanner(), &scanner) << "the one way to the engine";
    EXPECT_TRUE(scanner.StatusHooks().SweepStateChanged) << "the global registers follow the engine";
    EXPECT_TRUE(m.Environment().HislipVisaResourceHook);
    EXPECT_TRUE(m.CalKits().OnSystemZ0Change);
    EXPECT_EQ(InstalledCalMeasureState(), &m.CalMeasure());
    EXPECT_EQ(&InstalledCalMainWindow(), static_cast<CalMainWindow*>(&main.Controllers().Calibration()));
    EXPECT_FALSE(m.ChannelStore().IsFilled(0));
    // The service object serves the calibrations; the engine's dialogs have their hosts.
    EXPECT_EQ(m.CalMeasure().Service, static_cast<CalService*>(&m.Service()));
    // The record of a standard's measurement sweeps on the session's engine and channels.
    EXPECT_EQ(m.CalMeasure().Engine, &m.EngineModule());
    EXPECT_EQ(m.CalMeasure().Channels, static_cast<ChannelViews*>(&m.Analyzer()));
    pointTimeHost = &InstalledPointTimeCalHost();
    EXPECT_NE(dynamic_cast<TFreqExtDeviceHost*>(&m.Device().Host()), nullptr);
    EXPECT_EQ(main.Modules().stepSizes, &m.StepSizes()) << "the value keys' step sizes are the window's";
    // The one power meter, its adapter files read through the program's Touchstone reader.
    EXPECT_EQ(InstalledPowerMeter(), &m.PowerMeter());
    const std::filesystem::path adapter = std::filesystem::path(GetDataRoot()) / "adapter.s2p";
    std::filesystem::create_directories(adapter.parent_path());
    std::ofstream(adapter) << "# Hz S RI R 50\n1e9 0 0 0.5 0 0.5 0 0 0\n2e9 0 0 0.25 0 0.25 0 0 0\n";
    m.PowerMeter().LoadAdapterFile(adapter.string());
    EXPECT_EQ(m.PowerMeter().AdapterFrequencies(), (std::vector<double>{1e9, 2e9}));
    EXPECT_EQ(m.PowerMeter().AdapterGains(), (std::vector<double>{0.25, 0.0625})) << "|S21|² of each row";
    EXPECT_NE(m.PowerMeter().AdapterFileName(), "None");

    // The direct receiver access follows the model in use.
    for (bool offered : {true, false}) {
      m.Device().HasRcvDirectAccess = offered;
      EXPECT_EQ(DirectReceiverAccessOffered(), offered);
    }
    // The remote commands reach the main window's services through the session's context.
    MainWindowServices& window = WindowOf(&m.Context());
    window.GoToRemoteLockout();
    EXPECT_EQ(main.Controllers().Locks().LockState(), 2);
    window.GoToLocal();
    EXPECT_EQ(main.Controllers().Locks().LockState(), 0);
    EXPECT_FALSE(window.HasHardwareWarnings());

    // The start-up makes the channels and installs them as the program's channel windows; a
    // *RST over the raw socket then reaches the main window's preset.
    EXPECT_EQ(main.DelayedStartup(), 0);
    EXPECT_EQ(boxes.shown, 0) << boxes.questions;
    EXPECT_EQ(&InstalledChannelViews(), static_cast<ChannelViews*>(&main.Controllers().ChannelWindows()));
    // The session's channels take their cables from the program's table.
    ASSERT_GT(m.CableTable().Count(), 1);
    main.Analyzer().Channel(0).SelectCable(1);
    EXPECT_EQ(main.Analyzer().Channel(0).CableName, m.CableTable().Entry(1).name);
    test::LineClient client([this](int, bool) { loop.processEvents(std::chrono::milliseconds(2)); });
    ASSERT_TRUE(client.Connect(m.Remote().SocketServer().Port()));
    EXPECT_EQ(client.Query("*RST;*OPC?"), "1");
    EXPECT_EQ(main.Analyzer().PresetCount(), 1);
    // The self test answers the status bar's hardware warnings.
    EXPECT_EQ(client.Query("*TST?"), "0");
    TScannerTestAccess::Status(scanner).SetPowerTripped({true, true});
    main.Controllers().Status().PowerTripChanged();
    EXPECT_EQ(client.Query("*TST?"), "1");
    main.Controllers().Status().PowerTripCleared();
    EXPECT_EQ(client.Query("*TST?"), "0");
    main.Shutdown();
  }
  EXPECT_EQ(InstalledMessageBoxPresenter(), nullptr);
  EXPECT_FALSE(HasLang());
  EXPECT_FALSE(TDevice::Installed());
  EXPECT_FALSE(HasMiscSetup());
  EXPECT_FALSE(ScannerModuleInstalled());
  EXPECT_EQ(InstalledScanRangeHost(), nullptr);
  EXPECT_EQ(InstalledScanner(), nullptr);
  EXPECT_EQ(InstalledCalMeasureState(), nullptr);
  EXPECT_NE(static_cast<const void*>(&InstalledCalMainWindow()), calWindow);
  EXPECT_NE(static_cast<const void*>(&InstalledChannelViews()), mainWindow);
  EXPECT_FALSE(DirectReceiverAccessOffered());
  EXPECT_NE(&InstalledPointTimeCalHost(), pointTimeHost);
  EXPECT_EQ(InstalledPowerMeter(), nullptr);
}

// The key handlers reach the program's modules through the window's context: the objects the
// program composed, each the same the lower floors have installed.
TEST_F(Composed, TheKeysReachTheProgramsModulesThroughTheContext) {
  ProgramModules m(loop, options, std::move(frontEnd));
  const AnalyzerContext& session = m.Context();
  const KeyContext ctx(m.Main());
  // The program's own, none left to the installed fallback.
  EXPECT_EQ(session.channels, static_cast<ChannelViews*>(&m.Analyzer()));
  EXPECT_NE(session.calMeasure, nullptr);
  EXPECT_NE(session.channelStore, nullptr);
  EXPECT_NE(session.calService, nullptr);
  EXPECT_NE(session.ecal, nullptr);
  EXPECT_NE(session.ecalModules, nullptr);
  EXPECT_EQ(ctx.Engine(), &m.Scanner());
  EXPECT_EQ(ctx.PowerMeter(), InstalledPowerMeter());
  EXPECT_EQ(&ctx.CalMeasure(), InstalledCalMeasureState());
  EXPECT_EQ(&ctx.ChannelStore(), &m.ChannelStore());
  EXPECT_EQ(&ctx.CalibrationService(), static_cast<CalService*>(&m.Service()));
  EXPECT_EQ(ctx.CalMeasure().Service, static_cast<CalService*>(&m.Service())) << "the measurements' too";
  EXPECT_EQ(session.service, static_cast<ServiceAccess*>(&m.Service()));
  EXPECT_EQ(&ctx.Service(), session.service);
  EXPECT_EQ(&ctx.ECal(), session.ecal);
  EXPECT_EQ(ctx.Kits(), TCalKitsDM::Current());
  EXPECT_EQ(m.Main().DelayedStartup(), 0);
  EXPECT_EQ(&ctx.ActiveChannel(), &GetActiveChannel());
  m.Main().Shutdown();
}

// The service object's parts in the program: every preset resets its settings, the engine's
// programmes read its overrides, the frequency adjustment and the dates dialog open through
// the front end's presenters, filled first, and the service dialog shows through its presenter
// (the T-receiver compression from its key, which the start-up takes off its page).
TEST_F(Composed, TheServiceSettingsResetInAPresetAndTheServiceFormsOpen) {
  struct Forms final : ServiceFormPresenter {
    void ShowFreqCal(TFreqCal& form) override {
      ++shown;
      form.SetCoefficient(200);
      coefficient = form.Coefficient();
    }
    void ShowEEPROM(TEEPROMFrm& form) override { serial = form.SerialNumber(); }
    void ShowVoviZorCoefficients(TVoviZorCoefficients&) override {}
    void ShowNeedleTest(TNeedleTest& form) override {
      spurEnd = form.EditText(TNeedleTest::edFend);
      form.ExitClick();
    }
    std::string serial, spurEnd;
    int shown = 0, coefficient = 0;
  } forms;
  frontEnd.serviceForms = &forms;
  struct Dates final : VerifyFormPresenter {
    void ShowCalAndVerDates(TCalAndVerDates& form) override {
      ++shown;
      preamble = form.Preamble();
    }
    void ShowCalVer3(std::unique_ptr<TCalVer3>) override {}
    int shown = 0;
    std::string preamble;
  } dates;
  frontEnd.verifyForms = &dates;
  test::ScriptedServiceDialog serviceDialog;
  frontEnd.serviceDialog = &serviceDialog;
  {
    ProgramModules m(loop, options, std::move(frontEnd));
    ASSERT_EQ(m.Main().DelayedStartup(), 0);
    TService& service = m.Service();
    service.SetRfPowerAtten(3);
    service.SetRfPowerControlState(true);
    EXPECT_TRUE(TScannerTestAccess::Seams(m.Scanner()).ServiceOverrides().Power.On);
    m.Analyzer().Preset();
    EXPECT_EQ(service.Adjustments().RfPowerAtten, 10);
    EXPECT_FALSE(TScannerTestAccess::Seams(m.Scanner()).ServiceOverrides().Power.On);
    EXPECT_TRUE(OpenForm(m.Main(), "TFreqCal", FormShow::Modal));
    EXPECT_EQ(forms.shown, 1);
    EXPECT_EQ(forms.coefficient, 127);
    EXPECT_TRUE(OpenForm(m.Main(), "TEEPROMFrm", FormShow::Modal));
    EXPECT_EQ(forms.serial.size(), 8u);
    EXPECT_TRUE(OpenForm(m.Main(), "TNeedleTest", FormShow::Modal));
    EXPECT_EQ(forms.spurEnd, FormatGeneral(m.Scanner().Device().MaxFrequency / 1e6, 15)) << "the model's top";
    EXPECT_TRUE(OpenForm(m.Main(), "TCalAndVerDates", FormShow::Modal));
    EXPECT_EQ(dates.shown, 1);
    EXPECT_NE(dates.preamble.find("Simulation mode."), std::string::npos) << "filled before it shows";
    // The T test refuses until an R test of the source port measured its step.
    const KeyAction compress = KeyRowOf(KeyId::btTCompress).action;
    EXPECT_TRUE(DispatchKeyAction(compress, [&] {
      KeyActions().Get(compress).click(KeyContext(m.Main()), m.Main().Controllers().SoftKeys().Pages().Key(KeyId::btTCompress));
    }));
    ASSERT_EQ(serviceDialog.showings.size(), 1u);
    EXPECT_EQ(serviceDialog.showings[0].caption, "Port 1 T-Receiver Compression");
    EXPECT_EQ(serviceDialog.showings[0].message, "Not Measured Compression Receiver R1");
    EXPECT_EQ(service.Dialog().Result(), ModalResult::Cancel);
    m.Main().Shutdown();
  }
}

// "Calculate Thermo Coefficients..." on the emulated module: the key opens the dialog through
// the front end's presenter with the module temperature folder's serials in name order, and
// "Calculate" then "Write to ACM" leave the coefficients behind the module's characterizations.
TEST_F(Composed, TheThermoCoefficientKeyOpensTheDialogAndItsWriteReachesTheModule) {
  test::ScopedEnv usb(platform::usb::kLibusbLibraryEnv, test::UsbEmulatorLibraryPath());
  test::UsbEmulatorClient emu;
  ASSERT_TRUE(emu.plug("thermo", 0, "TH000001"));
  const std::string folder = GetDataFolder(DataFolder::VoviZorTemperature, true);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::vector<double> temperatures{15, 22.5, 30};
  const auto file = test::ThermoFile(temperatures, 11, 1e6, 3e9, 0, [&](int r, int k, int p) {
    const double t = temperatures[static_cast<std::size_t>(r)];
    const double amp = std::pow(10.0, (-3 + 0.002 * (k + 1) * (t - 15)) / 20), rad = 0.01 * p * (t - 15);
    return Complex{amp * std::cos(rad), amp * std::sin(rad)};
  });
  for (const char* serial : {"TH2", "TH1"})
    std::ofstream(folder + serial + ".dat", std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                                    static_cast<std::streamsize>(file.size()));
  struct Forms final : ServiceFormPresenter {
    void ShowFreqCal(TFreqCal&) override {}
    void ShowEEPROM(TEEPROMFrm&) override {}
    void ShowVoviZorCoefficients(TVoviZorCoefficients& form) override {
      serials = form.SerialList();
      form.SetSerialText("TH2");
      calculated = form.btCalculateClick();
      written = form.btWriteTCoeffACMClick();
      slope = form.sgTable().Cell(1, 1);
    }
    std::vector<std::string> serials;
    bool calculated = false, written = false;
    std::string slope;
  } forms;
  frontEnd.serviceForms = &forms;
  ProgramModules m(loop, options, std::move(frontEnd));
  ASSERT_EQ(m.Main().DelayedStartup(), 0);
  ASSERT_TRUE(m.Context().ecal->IsModulePresent());
  const KeyAction key = KeyRowOf(KeyId::btECalTemperCalc).action;
  EXPECT_TRUE(DispatchKeyAction(key, [&] {
    KeyActions().Get(key).click(KeyContext(m.Main()), m.Main().Controllers().SoftKeys().Pages().Key(KeyId::btECalTemperCalc));
  }));
  EXPECT_EQ(forms.serials, (std::vector<std::string>{"TH1", "TH2"}));
  EXPECT_TRUE(forms.calculated);
  EXPECT_TRUE(forms.written);
  EXPECT_EQ(forms.slope, "0.0020000");
  auto* modules = dynamic_cast<TECalModuleCollection*>(m.Context().ecalModules);
  ASSERT_NE(modules, nullptr);
  std::uint32_t address = ModuleCapacity(0);
  ThermalHeaderBytes header{};
  ASSERT_TRUE(modules->ReadCheckedBlock(0, address, header.data(), kThermalHeaderSize));
  const ThermalHeader h = DecodeThermalHeader(header);
  EXPECT_EQ(h.serial, "TH2");
  EXPECT_EQ(h.points, 11);
  EXPECT_EQ(h.stop, 3e9);
  m.Main().Shutdown();
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orbel
