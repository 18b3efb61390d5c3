// The module hooks of the main window: each, installed by the start-up and run once, writes at
// once the keys and cells of its module's settings; the shut-down removes them all. The keys
// and pages are hand-made under the real names, standing for the soft-key pages' own.
#include "app/main_window.h"

#include "app/editors/cable_table_edit.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calkit/kits/cal_kits_dm.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "display/channel_window.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "foundation/alerts/misc_setup.h"
#include "instrument/analyzer_context.h"
#include "link/device.h"
#include "link/power_meter/power_meter.h"
#include "model/cable_table.h"
#include "model/channel/channel_store.h"
#include "platform/poll_event_loop.h"
#include "service/service.h"
#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "sweep/options/pulse_meas.h"
#include "support/recording_beeper.h"
#include "sweep/scanner/scanner_module.h"
#include "support/vovizor/front_end_fixture.h"
#include "vovizor/icm_config.h"
#include "support/sweep/scanner_test_access.h"

namespace orbel::test {
namespace main_window_hooks_test {

using namespace std::chrono_literals;

// The constructor makes one key under each of these names, and a test can only ask for a key
// listed here. A hook that gains a key needs its name added, or its test stops at the lookup.
const char* const kKeyNames[] = {
    "btSocketServer", "btSocketPort", "btSocketDefault", "btHislipServer", "btHislipPort", "btHislipDefault",
    "btRFOut", "btTriggerManual", "btAnalyzerSerialValue", "btDemoMode", "btPow", "btPowerLink",
    "btFreqExtLOPower", "btFreqExtRFSlope", "btFreqExtPowerDefault", "btFreqExtender", "bt2PortTRL",
    "btTransform", "btPulseTrigger", "btExtPulseEnable", "btPulsePeriod", "btPulseWidth", "btPulseDelay",
    "btECalInfo", "btECal1Port", "btECal2Port", "btECalErase", "btECalCharacterization", "btRemoteMeasPort",
    "btRemoteCycleTime", "btECalPort1Orient", "btIcmAutoConfig", "btRecorrectionScope", "btIcmConfigLink",
    "btIcmSameChar", "btBeepComplete", "btSelectCable", "btVoltageLink", "btCalibrateSens", "btFactoryF2Cal",
    "btWritePortF2Cal", "btVoltmeterCal",
    // the service keys
    "btPwrTunPort", "btPwrTRcvCompPort", "btAttControl", "btStepAtt", "btDACCode2", "btStepRamp", "btDDSSweep",
    "btDDSmin", "btDDSmax", "btTestLevel", "btAdapterDelay", "btT1Sensitivity", "btR2Sensitivity",
    "btSensMeander", "btLODACMeander", "btLODACValue", "btLODACRampAmp", "btUltimateDelayValue",
    "btUltimateDelayEnable", "btTermS", "btTermR", "btVXTPortLOEnable"};

// A servers' stand-in whose state the test sets.
class StubServers final : public RemoteServerControl {
public:
  // The state is returned by value, so assigning to the fields below changes nothing on the keys
  // until Change() runs the hook again.
  RemoteServerState SocketServer() const override { return socket; }
  RemoteServerState HislipServer() const override { return hislip; }
  void SaveAndClose() override {}
  // The guard matters after the shut-down, when a test still calls this with the hook removed.
  void Change() {
    if (OnChange) OnChange();
  }
  // Each state holds the switch, whether the server is listening, and the port. Switched on but
  // not listening is the combination that reads as not available.
  RemoteServerState socket{false, false, 5025}, hislip{false, false, 4880};
};

// A test sets some state, calls Make(), and reads the keys to see what the first run of the hooks
// wrote; changes made after Make() show the hooks following their modules. The window keeps
// pointers to the members below, so it has to go before they do.
class ModuleHooks : public ::testing::Test {
protected:
  ModuleHooks() {
    platform::installMainLoop(&loop);
    TDevice::Install(&device);
    for (const char* name : kKeyNames) {
      keys[name] = std::make_unique<TKivSpeedButton>();
      // A marker no hook writes: a key that later reads an empty text, OFF or a default value was
      // really written and not just left alone.
      keys[name]->SetSubCaption("unset");
    }
    MakePage("bbSaveChannel", 4);
    MakePage("bbRecallChannel", 4);
    MakePage("bbTrigger", 1);
    MakePage("bbTriggerSource", 4, true);
    MakePage("bbPowerMeterType", 8, true);
    MakePage("bbFreqExtender", 6, true);
    MakePage("bbPulseMode", 3, true);
    MakePage("bbECalCharacterization", 4, true);
    MakePage("bbECal", 1);
    MakePage("bbMain", 1);
    MakePage("bbVxtPortLo", 3);
    // These tags are model type numbers, so the checked key is found by its tag and not by its
    // position: type 41 checks key 2.
    MakePage("bbAnalyzerModel", 3, true, {4, 25, 41});
    // The trigger page's parent key shows the checked source.
    TKivSpeedButton& opener = *pages["bbTrigger"]->GetButton(0);
    // The two links tie the pages together in both directions. With the sub-captions exported, the
    // checked source's caption travels up to this key, so source 3 makes it read "bbTriggerSource
    // 3".
    opener.SetLink(pages["bbTriggerSource"].get());
    pages["bbTriggerSource"]->TopButton().SetLink(pages["bbTrigger"].get());
    for (int i = 0; i < 4; ++i) pages["bbTriggerSource"]->GetButton(i)->SetExportSubCaption(true);
  }
  ~ModuleHooks() override {
    // The window shuts down while the modules it is hooked to are still alive, and the device and
    // loop are uninstalled only afterwards. A test may already have shut the window down itself,
    // so a second Shutdown() has to do no harm.
    if (main) main->Shutdown();
    main.reset();
    TDevice::Install(nullptr);
    platform::installMainLoop(nullptr);
  }
  // A page of n keys; radio pages tag their keys 0..n-1 unless tags are given.
  void MakePage(const std::string& name, int n, bool radio = false, std::vector<int> tags = {}) {
    auto page = std::make_unique<TKivButtonBar>();
    page->SetParent(&panel);
    for (int i = 0; i < n; ++i) {
      TKivSpeedButton& key = page->CreateButton();
      key.SetTop(i * 30);
      key.SetCaption(name + " " + std::to_string(i));
      key.SetRadioItem(radio);
      // A tag list must hold at least n entries, because the index is not checked.
      key.SetTag(tags.empty() ? i : tags[static_cast<std::size_t>(i)]);
    }
    page->SetBounds(0, 0, 120, 400);
    page->Loaded();
    // The page lives on the heap, so the references handed to the window and the links between
    // pages stay good while the map grows. Making a page twice under one name would destroy the
    // first one.
    pages[name] = std::move(page);
  }
  // Builds and starts the window; call it once in a test, after setting whatever the first run of
  // the hooks should see. Every module is passed as a plain pointer to a fixture member, so the
  // fixture keeps the ownership.
  TMain& Make() {
    MainWindowModules m;
    m.display = &display;
    m.calKits = &kits;
    m.device = &device;
    m.engine = &module;
    m.servers = &servers;
    m.channelStore = &store;
    m.powerMeter = &meter;
    m.pulse = &pulse;
    m.service = &service;
    m.ecal = &ecal;
    m.icmConfig = &icm;
    m.cableTable = &cables;
    m.cableTableEdit = &cableEdit;
    // A start-up step that fails is recorded as a test failure without ending the test, so the
    // expectations after it still run and show what else went wrong.
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    // Keys, pages and menu items are registered before the delayed start-up, since that is when
    // the hooks are installed and first write to them. Registered later, they would miss that
    // first run.
    for (auto& [name, key] : keys) main->Controllers().SoftKeys().Keys().AddKey(name, *key);
    for (auto& [name, page] : pages) main->Controllers().SoftKeys().Keys().AddPage(name, *page);
    main->Controllers().SoftKeys().Keys().AddMenuItem("miTriggerManual", triggerManual);
    main->Controllers().SoftKeys().Keys().AddMenuItem("miRFOut", rfOut);
    main->DelayedStartup();
    return *main;
  }
  // The lookup throws on an unknown name, where the map's index operator would quietly insert a
  // null key and crash at the dereference.
  TKivSpeedButton& Key(const std::string& name) { return *keys.at(name); }
  std::string Sub(const std::string& name) { return Key(name).SubCaption(); }
  TKivSpeedButton& PageKey(const std::string& page, int i) { return *pages.at(page)->GetButton(i); }
  // One flag for each key in page order, so a comparison with a whole vector also proves that no
  // other key is checked.
  std::vector<bool> Checks(const std::string& page) {
    std::vector<bool> out;
    for (int i = 0; i < pages.at(page)->ButtonCount(); ++i) out.push_back(PageKey(page, i).Checked());
    return out;
  }
  // Moves the manual clock and then handles what has become due, without waiting. Moving the clock
  // alone would not run the timers.
  void Advance(std::chrono::milliseconds t) {
    loop.advanceClock(t);
    loop.processEvents(0ms);
  }

  // With a manual clock the five-second status test takes no real time. Being declared first, the
  // loop is also destroyed last, after everything that may hold a timer on it.
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  SweptChannels swept{SweepBackend::Simulation};
  // A reference into the swept channels, as is the scanner used by the next member, so both must
  // stay declared after them.
  TDevice& device{swept.device};
  TScannerModule module{*swept.scanner};
  ScopedInstall moduleSeam{InstallScannerModule, &module};
  TMiscSetup setup{std::make_shared<RecordingBeeper>()};
  ScopedInstall setupSeam{InstallMiscSetup, &setup};
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  TCalKitsDM kits;
  StubServers servers;
  TChannelStore store;
  TPowerMeter meter;
  TPulseMeas pulse{device};
  // The service restarts the window's engine after a change.
  AnalyzerContext serviceSession = [this] {
    AnalyzerContext c;
    c.engine = &module;
    return c;
  }();
  // Made on the fixture's model, whose values it keeps.
  TService service = [this] {
    // Members are initialised before the constructor's body runs, so the device has to be
    // installed here already; the installation in the body would come too late for the service.
    TDevice::Install(&device);
    return TService{nullptr, &serviceSession};
  }();
  FrontEndWithoutModules noModule;
  TECalFrontEnd& ecal = noModule.ecal;
  TInLineModuleConfig icm{noModule.modules, noModule.ecal, nullptr};
  TCableTable cables;
  TCableTableEdit cableEdit{cables};
  TControlContainer panel;
  std::map<std::string, std::unique_ptr<TKivSpeedButton>> keys;
  std::map<std::string, std::unique_ptr<TKivButtonBar>> pages;
  TMainMenuItem triggerManual, rfOut;
  // Declared last, so that even without the explicit reset the window would be destroyed before
  // the modules, keys and pages it refers to.
  std::unique_ptr<TMain> main;
};

TEST_F(ModuleHooks, TheRawSocketServerOnWhileItsPortIsTakenReadsNotAvailableAndKeepsItsPortKey) {
  // Set before Make(), so the texts below come from the run at installation and not from a change.
  servers.socket = {true, false, 5025};
  Make();
  EXPECT_EQ(Sub("btSocketServer"), "ON (Not Available)");
  EXPECT_EQ(Sub("btSocketPort"), "5025");
  // The port stays editable because the server is not listening, although it is switched on:
  // choosing another port is the way out of a taken one.
  EXPECT_TRUE(Key("btSocketPort").Enabled());
  EXPECT_TRUE(Key("btSocketDefault").Enabled());
  EXPECT_EQ(Sub("btHislipServer"), "OFF");

  // Once it listens the suffix goes and its port can no longer change.
  servers.socket.active = true;
  servers.hislip = {true, true, 4881};
  // One notification refreshes both servers, so the two states are changed together first.
  servers.Change();
  EXPECT_EQ(Sub("btSocketServer"), "ON");
  EXPECT_FALSE(Key("btSocketPort").Enabled());
  EXPECT_FALSE(Key("btSocketDefault").Enabled());
  EXPECT_EQ(Sub("btHislipServer"), "ON");
  EXPECT_EQ(Sub("btHislipPort"), "4881");
  EXPECT_FALSE(Key("btHislipPort").Enabled());
}

TEST_F(ModuleHooks, APowerMeterStatusKeepsItsCellUntilFiveSecondsAfterTheLast) {
  TMain& m = Make();
  const TStatusBar& bar = m.Controllers().Status().Bar();
  EXPECT_FALSE(bar.Visible(StatusCell::PowerSensor));
  // No sensor library: every connection attempt reports its status (and fails).
  for (int i = 0; i < 3; ++i) {
    meter.Connect();
    EXPECT_TRUE(bar.Visible(StatusCell::PowerSensor)) << i;
    EXPECT_EQ(bar.Text(StatusCell::PowerSensor), " Power Meter: Connection Error ");
    EXPECT_TRUE(bar.Warning(StatusCell::PowerSensor));
    Advance(2s);
    EXPECT_TRUE(bar.Visible(StatusCell::PowerSensor)) << i;
  }
  // The clock now goes from 6 to 8 seconds, still inside the last status's time. The next second
  // reaches 9, which is 4 plus 5, and the cell is cleared.
  Advance(2s);
  EXPECT_TRUE(bar.Visible(StatusCell::PowerSensor));
  Advance(1s);
  EXPECT_FALSE(bar.Visible(StatusCell::PowerSensor));
  EXPECT_EQ(bar.Text(StatusCell::PowerSensor), "");
}

TEST_F(ModuleHooks, AStoredChannelRegisterChecksItsKeyAndEnablesItsRecallKey) {
  TMain& m = Make();
  EXPECT_EQ(Checks("bbSaveChannel"), (std::vector<bool>{false, false, false, false}));
  EXPECT_FALSE(PageKey("bbRecallChannel", 2).Enabled()) << "run once at installation";
  store.Store(2, m.Controllers().ChannelWindows().View(0), 0);
  EXPECT_EQ(Checks("bbSaveChannel"), (std::vector<bool>{false, false, true, false}));
  // Only the register just stored may be recalled; the other three keys must stay disabled.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PageKey("bbRecallChannel", i).Enabled(), i == 2) << i;
  store.ClearAll();
  EXPECT_FALSE(PageKey("bbSaveChannel", 2).Checked());
  EXPECT_FALSE(PageKey("bbRecallChannel", 2).Enabled());
}

TEST_F(ModuleHooks, TheEngineSettingsShowAtOnce) {
  TMain& m = Make();
  TScanner& s = *swept.scanner;
  EXPECT_EQ(Sub("btRFOut"), "ON");
  EXPECT_FALSE(m.Controllers().Status().Bar().Visible(StatusCell::RFOff));
  s.SetRfOut(false);
  EXPECT_EQ(Sub("btRFOut"), "OFF");
  EXPECT_FALSE(rfOut.checked);
  EXPECT_TRUE(m.Controllers().Status().Bar().Visible(StatusCell::RFOff));
  EXPECT_EQ(m.Controllers().Status().Bar().Text(StatusCell::RFOff), "RF Off");

  // Manual is visited twice, so the key and the menu item are seen switching both on and off. The
  // source's number is also its key's position on the page.
  for (int source : {kTriggerSourceManual, kTriggerSourceBus, kTriggerSourceManual, kTriggerSourceInternal}) {
    s.SetTriggerSource(source);
    const bool manual = source == kTriggerSourceManual;
    EXPECT_EQ(Key("btTriggerManual").Enabled(), manual) << source;
    EXPECT_EQ(triggerManual.enabled, manual) << source;
    EXPECT_TRUE(PageKey("bbTriggerSource", source).Checked()) << source;
  }
}

TEST_F(ModuleHooks, DeviceRowsFollowTheModel) {
  TMain& m = Make();
  const struct {
    const char* name;
    int type;
    int serial;
    int extender;
    std::string serialText;
    // The position on the model page and not the type: the page's tags 4, 25 and 41 give positions
    // 0, 1 and 2.
    int modelKey;  // the checked key of the model page
    bool powerKeys, extenderPowerKeys, trl;
  } rows[] = {
      {"serial 0 autodetects", 41, 0, 0, "Autodetect", 2, true, false, true},
      {"serial in eight digits", 41, 1234, 0, "00001234", 2, true, false, true},
      {"basic family: no TRL", 4, 7, 0, "00000007", 0, true, false, false},
      {"extender of the second family keeps the power keys", 25, 1, 4, "00000001", 1, true, true, true},
      {"extender of the first family drives the power", 25, 1, 2, "00000001", 1, false, true, true},
  };
  for (const auto& r : rows) {
    // Every key starts enabled, so a disabled key must have been disabled by this row's update and
    // is not left over from the row before.
    for (auto& [name, key] : keys) key->SetEnabled(true);
    device.SetModelType(r.type);
    device.LoadModelRow();
    // The serial number and extender type are assigned directly, after the model's row is loaded,
    // and one DeviceChanged() call then shows them all together.
    device.AnalyzerSerial = r.serial;
    device.FreqExtType = r.extender;
    m.Controllers().ModuleKeys().DeviceChanged();
    EXPECT_EQ(Sub("btAnalyzerSerialValue"), r.serialText) << r.name;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PageKey("bbAnalyzerModel", i).Checked(), i == r.modelKey) << r.name;
    // With type 25, extender 4 leaves these two keys enabled while extender 2 disables them; the
    // three extender keys below are enabled for both and disabled when the extender is 0.
    EXPECT_EQ(Key("btPow").Enabled(), r.powerKeys) << r.name;
    EXPECT_EQ(Key("btPowerLink").Enabled(), r.powerKeys) << r.name;
    for (const char* k : {"btFreqExtLOPower", "btFreqExtRFSlope", "btFreqExtPowerDefault"})
      EXPECT_EQ(Key(k).Enabled(), r.extenderPowerKeys) << r.name << " " << k;
    EXPECT_EQ(Key("bt2PortTRL").Enabled(), r.trl) << r.name;
    EXPECT_EQ(Key("btFreqExtender").Enabled(), device.FreqExtCapable) << r.name;
    // The extender type is used as an index here, so the rows must keep it within the page's six
    // keys, 0 to 5.
    EXPECT_EQ(Checks("bbFreqExtender")[static_cast<std::size_t>(r.extender)], true) << r.name;
    EXPECT_EQ(pages["bbMain"]->TopButton().SubCaption(), device.GetModelName()) << r.name;
  }
  device.FreqExtRFSlope = -0.125;
  m.Controllers().ModuleKeys().DeviceChanged();
  EXPECT_EQ(Sub("btFreqExtRFSlope"), "-0.125 dB/GHz");
}

TEST_F(ModuleHooks, WithoutPulseHardwareTheAsyncSourceRulesAndTheModeShowsNotAvailable) {
  Make();
  // The expectations below hold only without pulse hardware, so the test stops here if the device
  // reports it.
  ASSERT_FALSE(device.HasPulseMeas);
  EXPECT_TRUE(Key("btExtPulseEnable").Enabled());
  EXPECT_FALSE(Key("btPulseTrigger").Enabled());
  EXPECT_FALSE(Key("btPulseDelay").Enabled());
  EXPECT_TRUE(Key("btPulseWidth").Enabled()) << "internal asynchronous source";
  EXPECT_EQ(Checks("bbPulseMode"), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Sub("btPulseTrigger"), "Internal");
  EXPECT_EQ(Sub("btPulsePeriod"), "1 ms");
  // The width key was enabled a moment ago under the internal source; going external must disable
  // it together with the period.
  pulse.SetExtPulseEnable(true);
  EXPECT_EQ(Sub("btExtPulseEnable"), "External");
  EXPECT_FALSE(Key("btPulsePeriod").Enabled());
  EXPECT_FALSE(Key("btPulseWidth").Enabled());
}

TEST_F(ModuleHooks, TheServiceHookShowsEachSettingInItsRowsForm) {
  device.MaxPower = 10;
  Make();
  // 3 is 11 in binary, so its lowest bit is 1, and the key counts ports from one: it reads 2. Port
  // 0 on the next line reads 1 in the same way.
  service.SetPowerTuningPort(3);  // only the lowest bit counts
  service.SetTReceiverPort(0);
  service.SetRfPowerControlState(true);
  service.SetRfPowerAtten(15);
  service.SetRfPowerDac2(4095);
  service.SetDdsSweep(true);
  service.SetDdsMaxFrequency(1.25e9);
  service.SetTestPowerLevel(-7.5);
  // Receiver 3 is the one behind the R2 key; the T1 key must go on reading Normal, which shows
  // that only the addressed receiver changed.
  service.SetReceiverGain(3, true);
  service.SetGainMeander(true);
  service.SetLoDacMeander(true);
  // Above the sixteen-bit range on purpose: 70000 is held at 65535, and that is what the key
  // shows.
  service.SetLoDacValue(70000);
  service.SetLoDacRampAmplitude(-12);
  service.SetExploreRcvPort(5);
  service.SetExtenderLoControl(true);
  // Rows whose setting is not touched above, such as the lower sweep limit of 80 MHz or the 150 ps
  // delay, check the starting values.
  const std::pair<const char*, const char*> rows[] = {
      {"btPwrTunPort", "2"},         {"btPwrTRcvCompPort", "1"},      {"btAttControl", "ON"},
      {"btStepAtt", "15 dB"},        {"btDACCode2", "4095"},          {"btStepRamp", "OFF"},
      {"btDDSSweep", "ON"},          {"btDDSmin", "80 MHz"},          {"btDDSmax", "1.25 GHz"},
      {"btTestLevel", "-7.5 dBm"},   {"btAdapterDelay", "150 ps"},    {"btT1Sensitivity", "Normal"},
      {"btR2Sensitivity", "High"},   {"btSensMeander", "ON"},         {"btLODACMeander", "ON"},
      {"btLODACValue", "65535"},     {"btLODACRampAmp", "-12"},       {"btUltimateDelayValue", "0 s"},
      {"btUltimateDelayEnable", "OFF"}, {"btTermS", "1"},             {"btTermR", "2"},
      {"btVXTPortLOEnable", "ON"}};
  for (const auto& [key, text] : rows) EXPECT_EQ(Sub(key), text) << key;
  // One service setting is shown in three places: its own service key and the second and third
  // keys of this page.
  EXPECT_EQ(PageKey("bbVxtPortLo", 1).SubCaption(), "ON");
  EXPECT_EQ(PageKey("bbVxtPortLo", 2).SubCaption(), "ON");
  EXPECT_EQ(PageKey("bbVxtPortLo", 0).SubCaption(), "") << "the page's first key is the switch itself";
}

TEST_F(ModuleHooks, WithoutACalibrationModuleTheModuleKeysAreDisabledAndTheOptionsShow) {
  Make();
  EXPECT_FALSE(Key("btECalInfo").Enabled());
  EXPECT_FALSE(Key("btECal1Port").Enabled());
  EXPECT_FALSE(Key("btECal2Port").Enabled());
  EXPECT_EQ(pages["bbECal"]->TopButton().SubCaption(), "");
  EXPECT_EQ(Sub("btECalPort1Orient"), "A") << "module port A at analyzer port 1 until a module says otherwise";
  EXPECT_EQ(Checks("bbECalCharacterization"), (std::vector<bool>{true, false, false, false}));
  ecal.SetCharacterization(2);
  // There is no port 7; the setting ends up as the second port, and the key reads 2.
  ecal.SetRemotePort(7);
  EXPECT_EQ(Checks("bbECalCharacterization"), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(Sub("btRemoteMeasPort"), "2");
  EXPECT_EQ(Sub("btRemoteCycleTime"), "2.1 s");
  EXPECT_FALSE(Key("btECalErase").Enabled());

  // Both switches start on: off first, so the keys follow a change.
  icm.SetAutoConfig(false);
  icm.SetSameCharacterization(false);
  icm.SetAutoConfig(true);
  icm.SetRecorrectionScope(4);
  icm.SetSameCharacterization(true);
  EXPECT_EQ(Sub("btIcmAutoConfig"), "ON");
  EXPECT_EQ(Sub("btIcmConfigLink"), "AUTO");
  EXPECT_EQ(Sub("btRecorrectionScope"), "All Channels");
  EXPECT_TRUE(Key("btIcmSameChar").Checked());
}

TEST_F(ModuleHooks, TheDeviceReadoutsEnableTheKeysOfTheBlocksAndTablesFound) {
  TMain& m = Make();
  TScanner& s = *swept.scanner;
  // No power tables may be loaded, because the last group of keys below is expected to stay
  // disabled in both passes.
  ASSERT_FALSE(s.Power().AllRfPowerLoaded());
  for (bool found : {false, true}) {
    // Each key is preset to the opposite of what the found blocks call for, so the refresh has to
    // write both the enabled and the disabled state itself.
    for (auto& [name, key] : keys) key->SetEnabled(!found);
    TScannerTestAccess::Status(s).SetVoltmeterBlock(found);
    // The second flag of the pair is the one that enables key 4 of the extender page; the first
    // stays false throughout.
    TScannerTestAccess::Status(s).SetExtenderBlock({false, found});
    m.Controllers().Status().RefreshDeviceReadouts();
    EXPECT_EQ(Key("btVoltageLink").Enabled(), found);
    EXPECT_EQ(Key("btVoltmeterCal").Enabled(), found);
    EXPECT_EQ(PageKey("bbFreqExtender", 4).Enabled(), found);
    // No factory tables were read.
    for (const char* k : {"btCalibrateSens", "btFactoryF2Cal", "btWritePortF2Cal"}) EXPECT_FALSE(Key(k).Enabled()) << k;
    EXPECT_EQ(pages["bbMain"]->TopButton().SubCaption(), device.GetModelName());
  }
}

TEST_F(ModuleHooks, TheSetupAndTheCableEditorsSelectionShowAtOnce) {
  TMain& m = Make();
  EXPECT_EQ(Sub("btBeepComplete"), OnOffText(setup.BeepCompleteEnable()));
  // Inverting the current value makes this a change whatever the setup started with.
  setup.SetBeepCompleteEnable(!setup.BeepCompleteEnable());
  EXPECT_EQ(Sub("btBeepComplete"), OnOffText(setup.BeepCompleteEnable()));

  cables.InsertEntry(0);
  cables.InsertEntry(1);
  TChannel& channel = m.Controllers().ChannelWindows().View(0).Channel();
  channel.SelectCable(1);
  cableEdit.Fill(channel);
  for (int row : {0, 1, 2}) {
    // Rows and columns are counted from behind the grid's fixed cells, so row 0 is the first cable
    // and not the heading.
    cableEdit.sgCableTable.MoveTo(cableEdit.sgCableTable.FixedCols(), cableEdit.sgCableTable.FixedRows() + row);
    // Moving the selection is followed by calling the click handler directly, as no real mouse
    // event reaches the form in this test.
    cableEdit.OnClick(cableEdit);
    EXPECT_EQ(Key("btSelectCable").Checked(), row == 1) << row;
  }
}

TEST_F(ModuleHooks, ModelValuesOutsideAPageCheckNoKeyAndLeaveNoStaleChoice) {
  TMain& m = Make();
  TScanner& s = *swept.scanner;
  s.SetTriggerSource(kTriggerSourceBus);
  // Makes sure there is a choice on show before the bad values arrive; otherwise the empty texts
  // below would prove nothing about stale ones.
  ASSERT_EQ(pages["bbTrigger"]->GetButton(0)->SubCaption(), "bbTriggerSource 3");
  const auto none = std::vector<bool>(4, false);
  // The page has keys 0 to 3, so 4 is the first value past its end; the others try a negative and
  // a very large one.
  for (int bad : {4, -1, 1 << 30}) {
    // Written straight into the settings, past the setter, so the update has to be run by hand on
    // the next line.
    TScannerTestAccess::Settings(s).TriggerSource = bad;
    m.Controllers().ModuleKeys().ScannerSettingsChanged();
    EXPECT_EQ(Checks("bbTriggerSource"), none) << bad;
    EXPECT_EQ(pages["bbTriggerSource"]->TopButton().SubCaption(), "") << bad;
    EXPECT_EQ(pages["bbTrigger"]->GetButton(0)->SubCaption(), "") << bad;
    EXPECT_FALSE(Key("btTriggerManual").Enabled()) << bad;
  }
  device.SetModelType(25);
  device.LoadModelRow();
  for (int bad : {6, -3}) {
    device.FreqExtType = bad;
    m.Controllers().ModuleKeys().DeviceChanged();
    EXPECT_EQ(Checks("bbFreqExtender"), std::vector<bool>(6, false)) << bad;
  }
  // No key of the model page carries this tag, so none may be checked.
  device.ModelType = 999;
  m.Controllers().ModuleKeys().DeviceChanged();
  EXPECT_EQ(Checks("bbAnalyzerModel"), std::vector<bool>(3, false));
  // The page has eight keys, so the meter's last kind is key 7.
  meter.SetPowerMeterType(99);  // clamped by the meter to its last kind
  EXPECT_TRUE(PageKey("bbPowerMeterType", 7).Checked());
}

TEST_F(ModuleHooks, AfterTheShutDownRemovedThemNoModuleChangeWritesAKey) {
  icm.SetAutoConfig(false);  // so that setting it below is a change
  TMain& m = Make();
  m.Shutdown();
  // A second marker, written after the shut-down: any hook still installed would overwrite it when
  // its module changes below.
  for (auto& [name, key] : keys) key->SetSubCaption("after");
  // The page keys are disabled as well, so that a hook enabling one of them would be noticed.
  for (auto& [name, page] : pages)
    for (int i = 0; i < page->ButtonCount(); ++i) page->GetButton(i)->SetEnabled(false);
  servers.socket = {true, true, 6000};
  servers.Change();
  swept.scanner->SetRfOut(false);
  swept.scanner->SetTriggerSource(kTriggerSourceManual);
  service.SetDdsSweep(true);
  meter.Connect();
  ecal.SetRemotePort(1);
  icm.SetAutoConfig(true);
  pulse.SetExtPulseEnable(true);
  store.ClearAll();
  setup.SetBeepCompleteEnable(!setup.BeepCompleteEnable());
  for (auto& [name, key] : keys) EXPECT_EQ(key->SubCaption(), "after") << name;
  EXPECT_FALSE(PageKey("bbRecallChannel", 0).Enabled());
  EXPECT_FALSE(m.Controllers().Status().Bar().Visible(StatusCell::PowerSensor));
  // Beyond the keys staying untouched, the modules' own callbacks must be empty, so that none is
  // left pointing into a window that is gone.
  EXPECT_FALSE(device.OnChange);
  EXPECT_FALSE(cables.OnChange);
  EXPECT_FALSE(swept.scanner->OnSweepStateChange);
}

}  // namespace main_window_hooks_test
}  // namespace orbel::test
