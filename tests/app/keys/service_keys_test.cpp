// The service, extender and fixture simulator keys on the main window: the fixture network files
// copied into the fixture folder (or loaded where they lie, whatever the path's spelling), the
// service object's value keys held to their ranges, the remote-state page, soft keys pressed by
// number, and "Select VCO" on the emulated PXI module.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/files/data_folders.h"
#include "instrument/analyzer_context.h"
#include "instrument/service_access.h"
#include "link/device.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "sweep/scanner/scanner_module.h"
#include "sweep/synth/synth_model.h"
#include "sweep/synth/synth_word.h"
#include "trace/trace_fixture.h"

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

// The tests click keys or type values on a real main window and read the outcome from the scan
// range, the device or a recording service object. The fixture hands the window its device,
// dialogs, display and session by pointer, and installs the message boxes, device, channel parts
// and scanner module for the whole process. A file dialog's answer has to be queued before the
// click that asks for it. At the end the window is shut down and freed first, then the device and
// boxes are taken out. Box texts are kept so that a test can also demand that none was shown.
struct ServiceKeyBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string&, int flags) override {
    texts.push_back(text);
    return UnattendedMessageBoxAnswer(flags);
  }
  std::vector<std::string> texts;
};

// The service object's settings as the keys hand them on: stored unclamped, so that what
// arrives is what the key made of the typed value.
struct KeyStoringService final : ServiceAccess {
  // A setter with an empty body drops its value, so a test that wants to read such a setting back
  // must first give it a store here.
  void SaveRawDataFile(const std::string&) override {}
  // Returns the live struct by reference, so a value that a setter has just stored is in the next
  // read.
  const ServiceAdjustments& Adjustments() const override { return a; }
  void SetRfPowerControlState(bool on) override { a.RfPowerControlState = on; }
  void SetRfPowerAttenMeander(bool) override {}
  void SetRfPowerAttenRamp(bool) override {}
  void SetRfPowerDacMeander(bool) override {}
  void SetRfPowerDacRamp(bool) override {}
  void SetRfPowerAtten(int v) override { a.RfPowerAtten = v; }
  void SetRfPowerAtten2(int) override {}
  void SetRfPowerDac(int) override {}
  void SetRfPowerDac2(int) override {}
  void SetSynthDelayState(bool) override {}
  void SetSynthDelayValue(double) override {}
  void SetExtenderLoControl(bool) override {}
  bool GetExtenderPortLo(int) const override { return false; }
  void SetExtenderPortLo(int, bool) override {}
  void SetLoDacControl(bool) override {}
  void SetLoDacRamp(bool) override {}
  void SetLoDacValue(int v) override { a.LoDacValue = v; }
  void SetLoDacRampAmplitude(int v) override { a.LoDacRampAmplitude = v; }
  void SetFactorySweep() override {}
  void SetFactorySweep2() override {}
  // Keeps the low bit, unlike the other stores, which take the value as it comes: 0 and 1 stay, 2
  // becomes 0 and 3 becomes 1.
  void SetPowerTuningPort(int port) override { a.PowerTuningPort = port & 1; }
  void SetTestPowerLevel(double dBm) override { a.TestPowerLevel = dBm; }
  void BeginAdapterCal() override { adapterCal = true; }
  void EndAdapterCal() override { adapterCal = false; }
  ServiceAdjustments a;
  // True between BeginAdapterCal and EndAdapterCal, which lets a test see that both ends of the
  // calibration reached the service.
  bool adapterCal = false;
};

class ServiceKeys : public ::testing::Test {
protected:
  // Started, the window makes its own channels, which join the engine, and refreshes its keys;
  // otherwise one channel of the engine's stands for them.
  explicit ServiceKeys(SweepBackend backend = SweepBackend::Simulation, bool started = false)
      : swept(backend), module(*swept.scanner) {
    // The presenter and the device are process-wide, so they are in place before the window is
    // built and could reach for either.
    SetMessageBoxPresenter(&boxes);
    TDevice::Install(&swept.device);
    if (!started) {
      swept.AddChannels(1);
      // A plain pointer into swept, which owns the views; session does not keep them alive.
      session.channels = swept.views.get();
    }
    MainWindowModules m;
    m.device = &swept.device;
    m.dialogs = &dialogs;
    m.display = &display;
    m.markers = &markers;
    m.calKits = &kits;
    // The session is filled before the window gets it as its context, so the window finds the
    // service and the engine in it from the start.
    session.service = &service;
    session.engine = &module;
    m.context = &session;
    // A step that fails during start-up becomes a failure of the running test, with the step's
    // name and the reason.
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    if (started) main->DelayedStartup();
    else swept.InstallViews();
  }
  ~ServiceKeys() override {
    // The window goes before anything it was given: shut down, then freed, and only then are the
    // device and the presenter uninstalled. The other members it points to are destroyed after
    // this body.
    if (main) main->Shutdown();
    main.reset();
    TDevice::Install(nullptr);
    SetMessageBoxPresenter(nullptr);
  }

  TKivSpeedButton& Key(KeyId id) { return main->Controllers().SoftKeys().Pages().Key(id); }
  TKivButtonBar& Page(PageId id) { return main->Controllers().SoftKeys().Pages().Page(id); }
  // The cast to a reference throws std::bad_cast for a key that is not a value key, which ends the
  // test there instead of working on a wrong object.
  TKivEditButton& Edit(KeyId id) { return dynamic_cast<TKivEditButton&>(Key(id)); }
  void Click(KeyId id) { Key(id).Execute(); }
  // A value typed into a key's editor.
  void Enter(KeyId id, double value) { Edit(id).OnSetValue(value); }

  // A 2-port Touchstone file over the whole model range whose S11 real part is `mark`.
  static void WriteNetwork(const fs::path& path, double mark) {
    // The parent may not exist yet, as for the "outside" folder, and an ofstream does not create
    // folders.
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    // Frequencies in Hz, S-parameters as real and imaginary pairs, 50 ohm reference.
    out << "# Hz S RI R 50\n";
    // A row reads S11, S21, S12, S22. With a mark of 0.1 that is S11 = 0.1, S21 = S12 = 1 and S22
    // = 0, the same at all three frequencies.
    for (double f : {1e3, 1e9, 1e12}) out << f << ' ' << mark << " 0 1 0 1 0 0 0\n";
  }
  // Reads the bytes unchanged for exact comparison; a file that cannot be opened gives an empty
  // string.
  static std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // 0 stands for a file that is not there, as with the target of a copy not made yet. An unchanged
  // number shows that no other file was renamed over this one.
  static ino_t Inode(const fs::path& path) {
    struct stat s {};
    return ::stat(path.c_str(), &s) == 0 ? s.st_ino : 0;
  }
  static fs::path FixtureFolder() { return GetDataFolder(DataFolder::Fixture, true); }
  static fs::path Outside() { return fs::path(GetDataFolder(DataFolder::Temp, true)) / "outside"; }

  // Members are built from here down and destroyed from the bottom up, so the order matters: what
  // a later member points to stands above it, as calDataParts does for parts and markers for
  // display.
  ServiceKeyBoxes boxes;
  CalDataChannelParts calDataParts;
  TraceChannelParts parts{&calDataParts};
  // Installed above swept, so the parts are there while the swept channels are built and until
  // they are gone.
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  SweptChannels swept;
  TScannerModule module;
  // Being declared after module, the seam is released before the module it points to.
  ScopedInstall moduleSeam{InstallScannerModule, &module};
  // The keys' session carries the service object.
  KeyStoringService service;
  AnalyzerContext session;
  QueuedDialogs dialogs;
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  TCalKitsDM kits;
  // The last member, so even without the reset in the destructor it would go before the objects it
  // borrows.
  std::unique_ptr<TMain> main;
};

TEST_F(ServiceKeys, AFixtureFileIsCopiedInOnlyWhenItLiesOutsideTheFixtureFolder) {
  const fs::path folder = FixtureFolder();
  struct Case {
    const char* what;
    fs::path written;  // where the test puts the file
    std::string chosen;  // the path the dialog gives
    // Whether the file has to be brought into the folder. When false, the inode check below
    // applies as well.
    bool copied;
  };
  const Case cases[] = {
      {"outside: copied in", Outside() / "net_a.s2p", (Outside() / "net_a.s2p").string(), true},
      {"inside: loaded where it lies", folder / "net_b.s2p", (folder / "net_b.s2p").string(), false},
      {"inside, through \"./\"", folder / "net_c.s2p", (folder / "." / "net_c.s2p").string(), false},
      {"inside, through \"//\"", folder / "net_d.s2p", folder.string() + "//net_d.s2p", false},
  };
  // Each file gets its own S11, 0.1, 0.2, 0.3 and 0.4 in turn, so the contents of one cannot pass
  // for those of another.
  double mark = 0.1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteNetwork(c.written, mark);
    const std::string text = ReadText(c.written);
    const fs::path placed = folder / c.written.filename();
    // Taken before the click. For the outside file nothing of that name has been placed yet; for
    // the inside ones it is the file just written.
    const ino_t before = Inode(placed);
    dialogs.QueueFile(c.chosen);
    Click(KeyId::btDmbPort1File);
    const TScanRange& range = GetActiveScanRange();
    // The scan range keeps the bare file name without its folder, and port 1 is index 0.
    EXPECT_EQ(range.Fixture().DmbFile[0], c.written.filename().string());
    EXPECT_TRUE(range.Fixture().DmbEnabledPort[0]);
    EXPECT_EQ(ReadText(placed), text) << "the folder holds the chosen file whole";
    if (!c.copied) {
      EXPECT_EQ(Inode(placed), before) << "a file in the folder is not rewritten";
    }
    // For a file chosen inside the folder, source and target are the same file, so a copy onto
    // itself could empty it; the text is compared again for that reason.
    EXPECT_EQ(ReadText(c.written), text) << "the chosen file is not lost";
    mark += 0.1;
  }
  // back() on an empty list is undefined, so the list is checked with an ASSERT first.
  ASSERT_FALSE(dialogs.FileRequests().empty());
  const FileDialogRequest& request = dialogs.FileRequests().back();
  EXPECT_FALSE(request.save);
  EXPECT_EQ(request.filter, "2-Port Touchstone files (*.s2p)|*.s2p|All files (*.*)|*.*");
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(ServiceKeys, AFixtureFileOfANameTheFolderHoldsReplacesItOnlyWhenTheCopyIsWhole) {
  // Holds 0.5 where the replacement below holds 0.25, so the text tells which of the two is in the
  // folder.
  const fs::path inFolder = FixtureFolder() / "clash.s2p";
  WriteNetwork(inFolder, 0.5);
  const std::string old = ReadText(inFolder);
  // A file that cannot be read leaves the folder's file and the scan range as they were.
  dialogs.QueueFile((Outside() / "missing" / "clash.s2p").string());
  Click(KeyId::btEmbPort2File);
  // The failed load must leave three traces right: the old file whole, no name in the port's slot
  // and exactly one box.
  EXPECT_EQ(ReadText(inFolder), old);
  EXPECT_TRUE(GetActiveScanRange().Fixture().EmbFile[1].empty());
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_NE(boxes.texts[0].find("Cannot open file"), std::string::npos) << boxes.texts[0];
  // A readable one of the same name replaces the folder's and is loaded on port 2 (the key's tag).
  WriteNetwork(Outside() / "clash.s2p", 0.25);
  dialogs.QueueFile((Outside() / "clash.s2p").string());
  Click(KeyId::btEmbPort2File);
  EXPECT_EQ(ReadText(inFolder), ReadText(Outside() / "clash.s2p"));
  EXPECT_EQ(GetActiveScanRange().Fixture().EmbFile[1], "clash.s2p");
  // Port 2 is index 1; the empty index 0 shows that the file did not land on port 1 as well.
  EXPECT_TRUE(GetActiveScanRange().Fixture().EmbFile[0].empty());
  // Cancel changes nothing.
  dialogs.QueueFile(std::nullopt);
  // An empty optional is the dialog's Cancel. The name from the load before has to be there still.
  Click(KeyId::btEmbPort2File);
  EXPECT_EQ(GetActiveScanRange().Fixture().EmbFile[1], "clash.s2p");
}

// The key loads into the active channel of its window's session, whatever channels the
// process has installed for the lower floors.
TEST_F(ServiceKeys, AFixtureFileReachesTheWindowsSessionChannelNotTheInstalledOne) {
  // other, its views and the seam are declared in this order so that they are released in reverse,
  // the seam first.
  FObjectPtr<TChannel> other = CreateFObject<TChannel>(nullptr, nullptr);
  ChannelsInUse otherViews({other.get()});
  // From here the installed views name other, while session.channels still points to the swept
  // ones, so the two ways to an active channel give different answers.
  ScopedInstall otherSeam{InstallChannelViews, &otherViews};
  const fs::path chosen = Outside() / "session.s2p";
  WriteNetwork(chosen, 0.3);
  dialogs.QueueFile(chosen.string());
  Click(KeyId::btDmbPort1File);
  EXPECT_EQ(swept.Range(0).Fixture().DmbFile[0], "session.s2p");
  EXPECT_TRUE(other->ScanRange->Fixture().DmbFile[0].empty());
}

// Fractions are cut towards zero, 12.9 to 12 and -7.8 to -7. The NaN row expects the 12 left by
// the row above it, so the order of the rows matters.
TEST_F(ServiceKeys, IntegerServiceValuesAreHeldToTheirRangesAndNaNChangesNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    KeyId key;
    double typed;
    // A pointer to member, so that one loop can check a different setting in each row.
    int ServiceAdjustments::*field;
    int stored;
  };
  const Case cases[] = {
      {KeyId::btLODACValue, 1e9, &ServiceAdjustments::LoDacValue, 65535},
      {KeyId::btLODACValue, 12.9, &ServiceAdjustments::LoDacValue, 12},
      {KeyId::btLODACValue, nan, &ServiceAdjustments::LoDacValue, 12},
      {KeyId::btLODACRampAmp, -1e300, &ServiceAdjustments::LoDacRampAmplitude, -65536},
      {KeyId::btLODACRampAmp, -7.8, &ServiceAdjustments::LoDacRampAmplitude, -7},
      {KeyId::btStepAtt, 1e300, &ServiceAdjustments::RfPowerAtten, std::numeric_limits<int>::max()},
  };
  for (const Case& c : cases) {
    Enter(c.key, c.typed);
    EXPECT_EQ(service.a.*c.field, c.stored) << static_cast<int>(c.key) << " " << c.typed;
    // The key's editor must show the value as held to the range, not as typed.
    EXPECT_EQ(Edit(c.key).OnGetValue(), c.stored);
  }
  // The LO DAC keys step ten per count onto the grid; the attenuator one per count.
  double v = 13;
  // OnIncrement changes v in place, and the second call starts from the 20 that the first one
  // left.
  Edit(KeyId::btLODACValue).OnIncrement(v, 2);
  EXPECT_EQ(v, 20);
  Edit(KeyId::btLODACValue).OnIncrement(v, 1);
  EXPECT_EQ(v, 30);
  v = 3.5;
  Edit(KeyId::btStepAtt).OnIncrement(v, -1);
  // From 3.5 one count down gives the whole number 3, not 2.5.
  EXPECT_EQ(v, 3);
}

TEST_F(ServiceKeys, SelectPortAlternatesAndTheAdapterPagesReturnWhereTheirCalibrationWants) {
  // The setting starts at 0, so the first click gives 1. As the stub keeps the low bit, a key that
  // simply counted up would pass here too.
  for (int expected : {1, 0, 1}) {
    Click(KeyId::btPwrTunPort);
    EXPECT_EQ(service.a.PowerTuningPort, expected);
  }
  Click(KeyId::btAttControl);
  EXPECT_TRUE(service.a.RfPowerControlState);
  Click(KeyId::btAdapterCalibrate);
  EXPECT_TRUE(service.adapterCal);
  // While the adapter calibration runs, this page's title key leads to the adapter page; ending
  // the calibration puts the calibration page back as its link.
  EXPECT_EQ(Page(PageId::bbF1).TopButton().Link(), &Page(PageId::bbAdapterMeasure));
  EXPECT_TRUE(Page(PageId::bbCalibration).Topmost()) << "the key's link";
  Page(PageId::bbAdapterMeasure).SetTopmost(true);
  // Leaving the adapter page by its title key is what ends the calibration, so the page is first
  // brought to the front by hand.
  Page(PageId::bbAdapterMeasure).TopButton().Click();
  EXPECT_FALSE(service.adapterCal);
  EXPECT_EQ(Page(PageId::bbF1).TopButton().Link(), &Page(PageId::bbCalibration));
}

TEST_F(ServiceKeys, TheRemoteStatesShowTheirPageAndTheReturnKeyGoesBackToLocal) {
  struct Step {
    int state;
    PageId front;
    bool returnEnabled;
    bool leftPart;
  };
  // The lockout comes first, so that the step to 1 has to enable the return key again and the step
  // to 0 has to bring back the left part.
  const Step steps[] = {
      {2, PageId::bbRemoteState, false, false},
      {1, PageId::bbRemoteState, true, false},
      {0, PageId::bbMain, true, true},
  };
  for (const Step& s : steps) {
    main->Controllers().Locks().SetRemoteState(s.state);
    EXPECT_TRUE(Page(s.front).Topmost()) << s.state;
    EXPECT_EQ(Key(KeyId::btRemoteState1).Enabled(), s.returnEnabled) << s.state;
    EXPECT_EQ(main->Controllers().Locks().LeftPartEnabled(), s.leftPart) << s.state;
  }
  // The steps above ended in local, so remote is entered again. State 1 is used because the
  // lockout disables the return key.
  main->Controllers().Locks().SetRemoteState(1);
  Click(KeyId::btRemoteState1);
  EXPECT_EQ(main->Controllers().Locks().LockState(), 0);
  EXPECT_TRUE(Page(PageId::bbMain).Topmost());
}

TEST_F(ServiceKeys, ASoftKeyPressedByNumberClicksThatKeyOfTheFrontPage) {
  TKivButtonBar& perf = Page(PageId::bbPerfTest);
  // The page gets a size so that its keys have their places, as key presses by number are about to
  // be sent to it.
  perf.SetBounds(0, 0, 120, 600);
  perf.SetTopmost(true);
  // Numbers count from the title key: 0 is the title, 1 the first key below it.
  main->Controllers().SoftKeys().Press(1);  // "Type"
  EXPECT_TRUE(main->Controllers().ServiceKeys().PerfTestPrimary());
  EXPECT_EQ(Key(KeyId::btPerfType).SubCaption(), "Primary");
  // The same key switches back, so two presses return the type to "Periodic".
  main->Controllers().SoftKeys().Press(1);
  EXPECT_EQ(Key(KeyId::btPerfType).SubCaption(), "Periodic");
  // Three past the last key, and still counted from the page's own size, so the test holds when
  // keys are added.
  main->Controllers().SoftKeys().Press(perf.ButtonCount() + 3);
  EXPECT_TRUE(perf.Topmost()) << "a number beyond the page's keys does nothing";
  main->Controllers().SoftKeys().Press(0);
  EXPECT_FALSE(perf.Topmost());
  EXPECT_TRUE(perf.TopButton().Link()->Topmost()) << "the title key returns to the parent page";
}

TEST_F(ServiceKeys, ExtenderDriveKeysClampThroughTheDeviceAndTheDefaultKeyRestoresAllFour) {
  TDevice& d = swept.device;
  d.FreqExtCapable = true;
  d.FreqExtType = 1;
  d.SetFreqExtDefaults();
  // Read from the device instead of written out, in the same order as the array compared at the
  // end, so other defaults need no change here.
  const double defaults[] = {d.FreqExtRFPower, d.FreqExtLOPower, d.FreqExtRFSlope, d.FreqExtLOSlope};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Slopes are held to 0.3 either way, so 1 becomes 0.3 and -1 becomes -0.3. The NaN row expects
  // the minimum that the row before it stored.
  const struct {
    KeyId key;
    double typed;
    double TDevice::*field;
    double stored;
  } cases[] = {
      {KeyId::btFreqExtRFSlope, 1, &TDevice::FreqExtRFSlope, 0.3},
      {KeyId::btFreqExtLOSlope, -1, &TDevice::FreqExtLOSlope, -0.3},
      {KeyId::btFreqExtLOPower, -100, &TDevice::FreqExtLOPower, TDevice::GetMinExtLOPower()},
      {KeyId::btFreqExtLOPower, nan, &TDevice::FreqExtLOPower, TDevice::GetMinExtLOPower()},
  };
  for (const auto& c : cases) {
    Enter(c.key, c.typed);
    EXPECT_DOUBLE_EQ(d.*c.field, c.stored) << static_cast<int>(c.key) << " " << c.typed;
  }
  // Powers step by half a dB, slopes by a hundredth.
  double v = 1;
  Edit(KeyId::btFreqExtRFPower).OnIncrement(v, 1);
  EXPECT_DOUBLE_EQ(v, 1.5);
  v = 0.1;
  Edit(KeyId::btFreqExtLOSlope).OnIncrement(v, -1);
  EXPECT_NEAR(v, 0.09, 1e-12);
  // By now the rows above have typed into both slopes and the LO power; one click has to bring
  // back all the values.
  Click(KeyId::btFreqExtPowerDefault);
  const double now[] = {d.FreqExtRFPower, d.FreqExtLOPower, d.FreqExtRFSlope, d.FreqExtLOSlope};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(now[i], defaults[i]) << i;
}

class ServiceKeysOnEmulatedModule : public ServiceKeys {
protected:
  // Started, so the active channel is one the window made itself and joined to the engine, not one
  // added by the fixture.
  ServiceKeysOnEmulatedModule() : ServiceKeys(SweepBackend::EmulatedModule, true) {}
};

TEST_F(ServiceKeysOnEmulatedModule, SelectVcoForcesTheCoreIntoTheActiveChannelsWords) {
  // The words read below come from the emulated module's services, so nothing further makes sense
  // without a connection.
  ASSERT_TRUE(swept.Connect());
  // Looks up the active range's view on every call, so each check sees the words as they stand
  // after the latest entry.
  const auto firstRfWord = [&] { return swept.services->RangeHost().ViewOf(GetActiveScanRange())->Point(0).RfWords[0]; };
  TKivEditButton& key = Edit(KeyId::btVCOCalNum);
  Enter(KeyId::btVCOCalNum, 3);
  EXPECT_EQ(key.OnGetValue(), 3);
  // Decodes the word itself, which shows that the choice went beyond the key's own value.
  EXPECT_EQ(U7312Core(firstRfWord()), 3u);
  EXPECT_EQ(U7312Band(firstRfWord()), 1u);
  // The key's sub-caption is compared after a refresh, while OnGetValue is read straight after the
  // entry.
  main->Controllers().SoftKeys().RefreshAll();
  EXPECT_EQ(key.SubCaption(), "3");
  // 0 is no core number here but the automatic choice, shown as "AUTO".
  Enter(KeyId::btVCOCalNum, 0);
  main->Controllers().SoftKeys().RefreshAll();
  EXPECT_EQ(key.SubCaption(), "AUTO");
  // The highest core is 7, so 300 is held to it; the NaN below must then leave that 7 both in the
  // key and in the word.
  Enter(KeyId::btVCOCalNum, 300);
  EXPECT_EQ(key.OnGetValue(), 7);
  Enter(KeyId::btVCOCalNum, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(key.OnGetValue(), 7) << "NaN changes nothing";
  EXPECT_EQ(U7312Core(firstRfWord()), 7u);
}

}  // namespace
}  // namespace orbel::test
