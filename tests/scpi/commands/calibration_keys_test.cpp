// The calibration collection keys on the emulated module: the key state each standard key
// stores, a one-port calibration collected from the keys against the same one through the
// commands, the confirmation pages' "OK" and "Cancel", and a standard key with the analyzer not
// ready; a two-port calibration completed from two one-port ones by a thru, and an adapter
// removed from one of two one-port calibrations.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/keys/key_actions.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "calkit/data/class_data.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/alerts/message_boxes.h"
#include "scpi/collect_host.h"

namespace orbel::test {
namespace calibration_keys_test {

struct RecordedBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string&, int flags) override {
    texts.push_back(text);
    return DefaultMessageBoxButton(flags);
  }
  std::vector<std::string> texts;
};

// The emulated module with the kit library and the remote servers, and a main window over its
// channels (the window's start-up does not run: the host's channels stay the program's, and
// the window's session is the host's channels, engine and measurement record).
class KeysHost : public CollectHost {
public:
  KeysHost() {
    SetMessageBoxPresenter(&boxes);
    windowSession = WindowSession();
    MainWindowModules m;
    m.context = &windowSession;
    m.calKits = kits.get();
    m.device = &swept.device;
    windowSession.channels = swept.views.get();
    windowSession.calMeasure = &state;
    m.context = &windowSession;
    main = std::make_unique<TMain>(std::move(m), true);
  }
  ~KeysHost() override {
    main.reset();
    SetMessageBoxPresenter(nullptr);
  }
  void TestBody() override {}

  TKivSpeedButton& Key(KeyId id) { return main->Controllers().SoftKeys().Pages().Key(id); }
  TKivButtonBar& Page(PageId id) { return main->Controllers().SoftKeys().Pages().Page(id); }
  // Connects the standard, presses its key and runs the sweep until the standard is stored.
  void Press(int standard, KeyId key) {
    ConnectReflection(standard);
    Key(key).Execute();
    ASSERT_EQ(state.State, 1) << "no measurement started";
    ASSERT_TRUE(RunUntil([&] { return state.State == 0; }));
    ASSERT_FALSE(state.Failed);
  }

  RecordedBoxes boxes;
  // The window's session works on the host's channels and measurement record.
  AnalyzerContext windowSession;
  std::unique_ptr<TMain> main;
};

class CalibrationKeys : public KeysHost {};

std::vector<double> Reals(const std::string& reply) { return SplitReals(reply); }

// The program's modules are single instances: the key run and the command run take turns,
// each on a fresh analyzer.
TEST(CalibrationKeysAndCommands, AOnePortCalibrationCollectedOnTheKeysEqualsTheCommands) {
  std::string viaKeys, viaCommands;
  {
    KeysHost h;
    h.SetBoxes(false);
    h.Press(h.openStd, KeyId::btCalOpen2);
    h.Press(h.shortStd, KeyId::btCalShort2);
    h.Press(h.loadStd, KeyId::btCalLoad3);
    h.Key(KeyId::btF1Done).Execute();
    EXPECT_TRUE(h.boxes.texts.empty()) << h.boxes.texts.front();
    viaKeys = h.a->Query("SENS1:CORR:COEF? ES,1,1").value_or("");
    // The match is the module's port-1 box.
    const std::vector<double> es = Reals(viaKeys);
    ASSERT_EQ(es.size(), static_cast<std::size_t>(2 * h.Points()));
    for (int i = 0; i < h.Points(); ++i)
      EXPECT_LT(std::abs(KeysHost::C{es[2 * i], es[2 * i + 1]} - h.Term("ES", 1, 1, i)), CollectHost::kTolerance) << i;
  }
  {
    KeysHost h;
    h.SetBoxes(false);
    ASSERT_TRUE(h.Done(*h.a, "SENS1:CORR:COLL:METH:SOLT1 1"));
    const struct {
      int standard;
      const char* command;
    } steps[] = {{h.openStd, "SENS1:CORR:COLL:OPEN 1"},
                 {h.shortStd, "SENS1:CORR:COLL:SHOR 1"},
                 {h.loadStd, "SENS1:CORR:COLL:LOAD 1"}};
    for (const auto& s : steps) {
      h.ConnectReflection(s.standard);
      ASSERT_TRUE(h.Done(*h.a, s.command)) << s.command;
    }
    ASSERT_TRUE(h.Done(*h.a, "SENS1:CORR:COLL:SAVE"));
    ASSERT_EQ(h.Error(*h.a), "0,\"No error\"");
    viaCommands = h.a->Query("SENS1:CORR:COEF? ES,1,1").value_or("");
  }
  const std::vector<double> keys = Reals(viaKeys), commands = Reals(viaCommands);
  ASSERT_EQ(keys.size(), commands.size());
  for (std::size_t k = 0; k < keys.size(); ++k) EXPECT_NEAR(keys[k], commands[k], 1e-9) << k;
}

// One method collected from its page's keys and applied by its "Apply" key: the corrected
// device comes back on the paths the method corrects.
struct MethodRow {
  const char* name;
  bool trackingOnly;  // the response methods correct tracking alone
  bool portTwoTrackingOnly;  // one path corrects port 1's box and tracking into port 2
  bool reflectionsOnly;
  std::function<void(KeysHost&)> collect;
  std::vector<std::array<int, 3>> paths;
};

class MethodKeys : public KeysHost, public ::testing::WithParamInterface<MethodRow> {};

void Thru(KeysHost& h, KeyId key, int standard) {
  h.ConnectKitThru(standard);
  h.Key(key).Execute();
  ASSERT_EQ(h.state.State, 1);
  ASSERT_TRUE(h.RunUntil([&] { return h.state.State == 0; }));
  ASSERT_FALSE(h.state.Failed);
}

const MethodRow kMethods[] = {
    {"ResponseOpen", true, false, true,
     [](KeysHost& h) {
       h.Press(h.openStd, KeyId::btCalOpen1);
       h.Key(KeyId::btRODone).Execute();
     },
     {{0, 0, 0}}},
    {"ResponseShort", true, false, true,
     [](KeysHost& h) {
       h.Key(KeyId::btReflPort1).Execute();  // port 2
       h.Press(h.shortStd, KeyId::btCalShort1);
       h.Key(KeyId::btRSDone).Execute();
     },
     {{1, 1, 3}}},
    {"ResponseThru", true, false, false,
     [](KeysHost& h) {
       Thru(h, KeyId::btCalThru1, h.thruStd);
       h.Key(KeyId::btRTDone).Execute();
     },
     {{1, 0, 1}}},
    {"FullOnePort", false, false, true,
     [](KeysHost& h) {
       h.Press(h.openStd, KeyId::btCalOpen2);
       h.Press(h.shortStd, KeyId::btCalShort2);
       h.Press(h.loadStd, KeyId::btCalLoad3);
       h.Key(KeyId::btF1Done).Execute();
     },
     {{0, 0, 0}}},
    {"OnePath", false, true, false,
     [](KeysHost& h) {
       h.Press(h.openStd, KeyId::btCalOpen3);
       h.Press(h.shortStd, KeyId::btCalShort3);
       h.Press(h.loadStd, KeyId::btCalLoad4);
       Thru(h, KeyId::btCalThru2, h.thruStd);
       h.Key(KeyId::btERDone).Execute();
     },
     {{0, 0, 0}, {1, 0, 1}}},
    // A flush thru, the short as reflect at both ports and a matched line 60 ps longer.
    {"Trl", false, false, false,
     [](KeysHost& h) {
       const int trlThru = h.AddStd(kStdThru), trlLine = h.AddStd(kStdThru);
       h.Kit().GetStd(trlLine).SetOffsetDelay(60e-12);
       h.Kit().SetTRLThruStd(1, 0, 0, trlThru);
       h.Kit().SetTRLLineStd(1, 0, 0, trlLine);
       for (int p = 0; p < 2; ++p) h.Kit().SetTRLReflStd(p, 0, h.shortStd);
       Thru(h, KeyId::btCalTRLThru, trlThru);
       h.Press(h.shortStd, KeyId::btCalTRLRefl1);
       h.Press(h.shortStd, KeyId::btCalTRLRefl2);
       h.ConnectTwoPort("line.txt", [&](int i) {
         const std::complex<double> t = std::polar(1.0, -2 * CollectHost::kPi * h.Frequency(i) * 60e-12);
         return std::array<std::complex<double>, 4>{0.0, t, t, 0.0};
       });
       h.Key(KeyId::btCalTRLLine).Execute();
       ASSERT_EQ(h.state.State, 1);
       ASSERT_TRUE(h.RunUntil([&] { return h.state.State == 0; }));
       ASSERT_FALSE(h.state.Failed);
       h.Key(KeyId::btTRLDone).Execute();
     },
     {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}}},
    {"FullTwoPort", false, false, false,
     [](KeysHost& h) {
       h.Press(h.openStd, KeyId::btCalOpenP1);
       h.Press(h.shortStd, KeyId::btCalShortP1);
       h.Press(h.loadStd, KeyId::btCalLoadP1);
       h.Press(h.openStd, KeyId::btCalOpenP2);
       h.Press(h.shortStd, KeyId::btCalShortP2);
       h.Press(h.loadStd, KeyId::btCalLoadP2);
       Thru(h, KeyId::btCalThru2D, h.thruStd);  // both directions
       h.Key(KeyId::btF2Done).Execute();
     },
     {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}}},
};

TEST_P(MethodKeys, TheCorrectedDeviceComesBack) {
  const MethodRow& row = GetParam();
  SetBoxes(row.trackingOnly, row.portTwoTrackingOnly);
  row.collect(*this);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
  EXPECT_LT(DeviceError(row.paths, row.reflectionsOnly), kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Methods, MethodKeys, ::testing::ValuesIn(kMethods),
                         [](const ::testing::TestParamInfo<MethodRow>& info) { return info.param.name; });

// Full one-port calibrations at both ports through the "Full 1-Port Cal" page, port 1 first.
void BothOnePorts(KeysHost& h) {
  for (int port = 0; port < 2; ++port) {
    if (h.Cal().Setup().F1Port != port) h.Key(KeyId::btReflPort3).Execute();
    ASSERT_EQ(h.Cal().Setup().F1Port, port);
    h.Press(h.openStd, KeyId::btCalOpen2);
    h.Press(h.shortStd, KeyId::btCalShort2);
    h.Press(h.loadStd, KeyId::btCalLoad3);
    h.Key(KeyId::btF1Done).Execute();
    const TCorrRange* installed = h.Range(0).Corrections().GetCorrRange(port, port);
    ASSERT_TRUE(installed && installed->Type == 3) << port;
  }
}

const std::vector<std::array<int, 3>> kAllPaths = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}};

// "Complete 2-Port Calibration" measures a thru between the two one-port calibrations and
// installs full two-port tables on all four paths.
TEST_F(CalibrationKeys, CompleteTwoPortAfterTwoOnePortCalibrationsInstallsAFullTwoPortSet) {
  SetBoxes(false);
  BothOnePorts(*this);
  if (HasFatalFailure()) return;
  ASSERT_EQ(Range(0).Corrections().GetCorrRange(1, 0), nullptr);
  ConnectKitThru(thruStd);
  Key(KeyId::btComplete2Port1).Execute();
  ASSERT_EQ(state.State, 1) << "no measurement started";
  ASSERT_TRUE(RunUntil([&] { return state.State == 0; }));
  ASSERT_FALSE(state.Failed);
  EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
  for (const auto& [r, s, k] : kAllPaths) {
    const TCorrRange* table = Range(0).Corrections().GetCorrRange(r, s);
    ASSERT_TRUE(table) << r << s;
    EXPECT_EQ(table->Type, 5) << r << s;
  }
  EXPECT_LT(DeviceError(kAllPaths), kTolerance);
}

// An adapter fitted to port 2 after both one-port calibrations: its standards measured at the
// far end through the "Adapter Removal / Insertion" page and "Apply" rewrite port 2's one-port
// set alone; port 1 keeps its own and no two-port table appears.
TEST_F(CalibrationKeys, AdapterRemovalFromTwoOnePortSetsRewritesThePortsOnePortSet) {
  SetBoxes(false);
  BothOnePorts(*this);
  if (HasFatalFailure()) return;
  const std::string portOne = a->Query("SENS1:CORR:COEF? ES,1,1").value_or("");
  FitAdapter();
  Key(KeyId::btARPort2).Execute();
  EXPECT_EQ(Cal().Setup().F1Port, 1);
  EXPECT_TRUE(Page(PageId::bbAdapterRemoval).Topmost());
  Press(openStd, KeyId::btCalOpenAR);
  Press(shortStd, KeyId::btCalShortAR);
  Press(loadStd, KeyId::btCalLoadAR);
  if (HasFatalFailure()) return;
  Key(KeyId::btAdapterApply).Execute();
  EXPECT_TRUE(boxes.texts.empty()) << boxes.texts.front();
  for (int port = 0; port < 2; ++port) {
    const TCorrRange* table = Range(0).Corrections().GetCorrRange(port, port);
    ASSERT_TRUE(table) << port;
    EXPECT_EQ(table->Type, 3) << port;
  }
  EXPECT_EQ(Range(0).Corrections().GetCorrRange(1, 0), nullptr);
  EXPECT_EQ(Range(0).Corrections().GetCorrRange(0, 1), nullptr);
  EXPECT_FALSE(Cal().IsOpenMeasured(1) || Cal().IsShortMeasured(1));  // the port's standards are spent
  EXPECT_EQ(a->Query("SENS1:CORR:COEF? ES,1,1").value_or(""), portOne);
  // Port 2's reflection is corrected at the adapter's far end.
  EXPECT_LT(DeviceError({{0, 0, 0}, {1, 1, 3}}, true), kTolerance);
}

// Each standard key stores the state its measurement is made with; with the analyzer not
// ready the key measures nothing and shows nothing.
TEST_F(CalibrationKeys, EachStandardKeyStoresItsClassPortsAndModeAndWithoutTheAnalyzerDoesNothingVisible) {
  InstallScannerModule(nullptr);
  state.Engine = nullptr;
  const struct {
    KeyId key;
    CalKeyState want;
  } rows[] = {
      {KeyId::btCalOpen2, {0, 0, 0, 0, false, false, 0}},
      {KeyId::btCalShortP2, {1, 1, 0, 0, false, false, 0}},
      {KeyId::btCalLoadP2, {2, 1, 0, 0, false, false, 0}},
      {KeyId::btCalThru2D, {3, 0, 1, 2, false, false, 0}},
      {KeyId::btCalRTIsol2D, {4, 0, 1, 2, false, false, 0}},
      {KeyId::btCalThru1, {3, 0, 1, 0, false, false, 0}},
      {KeyId::btCalTRLRefl2, {6, 1, 0, 0, false, false, 0}},
      {KeyId::btCalTRLLine, {7, 0, 1, 2, false, false, 0}},
      // The scalar mixer's port-2 keys measure at port 2 with port 1 as partner.
      {KeyId::btSMCOpenP2F1, {0, 1, 0, 0, true, false, 0}},
      {KeyId::btSMCLoadP1F1, {2, 0, 1, 0, true, false, 0}},
      {KeyId::btVMCShort, {1, 0, 0, 0, false, true, 0}},
  };
  for (const auto& r : rows) {
    main->Controllers().Calibration().CalKeys().CalSubclass = 5;
    Key(r.key).Execute();
    const CalKeyState& k = main->Controllers().Calibration().CalKeys();
    const std::string name = KeyRowOf(r.key).name;
    EXPECT_EQ(k.CalClass, r.want.CalClass) << name;
    EXPECT_EQ(k.CalPort, r.want.CalPort) << name;
    EXPECT_EQ(k.CalOtherPort, r.want.CalOtherPort) << name;
    EXPECT_EQ(k.CalThruMode, r.want.CalThruMode) << name;
    EXPECT_EQ(k.CalScalarMixer, r.want.CalScalarMixer) << name;
    EXPECT_EQ(k.CalVectorMixer, r.want.CalVectorMixer) << name;
    EXPECT_EQ(k.CalSubclass, 0) << name;
    EXPECT_EQ(state.State, 0) << name;
  }
  EXPECT_TRUE(boxes.texts.empty());
  InstallScannerModule(module.get());
  state.Engine = module.get();
}

// "Cancel", "OK" discards the page's standards; "Cancel", "Cancel" keeps them; both show the
// method page again.
TEST_F(CalibrationKeys, ConfirmationOkDiscardsThePagesStandardsAndCancelKeepsThem) {
  const struct {
    const char* name;
    KeyId standard, ok, no;
    PageId page;
    bool (TCalData::*measured)(int) const;
    bool open;
  } rows[] = {
      {"bbF1", KeyId::btCalOpen2, KeyId::btF1CancelOk, KeyId::btF1CancelNo, PageId::bbF1, &TCalData::IsOpenMeasured, true},
      {"bbRO", KeyId::btCalOpen1, KeyId::btROCancelOk, KeyId::btROCancelNo, PageId::bbRO, &TCalData::IsOpenMeasured, true},
      {"bbRS", KeyId::btCalShort1, KeyId::btRSCancelOk, KeyId::btRSCancelNo, PageId::bbRS, &TCalData::IsShortMeasured, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Press(r.open ? openStd : shortStd, r.standard);
    ASSERT_TRUE((Cal().*r.measured)(0));
    Key(r.no).Execute();
    EXPECT_TRUE((Cal().*r.measured)(0));
    EXPECT_TRUE(Page(r.page).Topmost());
    Key(r.ok).Execute();
    EXPECT_FALSE((Cal().*r.measured)(0));
    EXPECT_TRUE(Page(r.page).Topmost());
  }
  EXPECT_TRUE(boxes.texts.empty());
}

// The pages whose "Cancel" returns where their title key leads: the 2-port page keeps both
// ports' standards on "Cancel" and drops them on "OK".
TEST_F(CalibrationKeys, TwoPortCancelReturnsToItsPageAndOkDropsBothPorts) {
  Press(openStd, KeyId::btCalOpenP1);
  Press(openStd, KeyId::btCalOpenP2);
  Key(KeyId::btF2CancelNo).Execute();
  EXPECT_TRUE(Page(PageId::bbF2).Topmost());
  EXPECT_TRUE(Cal().IsOpenMeasured(0) && Cal().IsOpenMeasured(1));
  Key(KeyId::btF2CancelOk).Execute();
  EXPECT_TRUE(Page(PageId::bbF2).Topmost());
  EXPECT_FALSE(Cal().IsOpenMeasured(0) || Cal().IsOpenMeasured(1));
}

// A kit's choice leads through a sub-page (the link the standard-key synchronisation gives the
// key): the page is prepared and opened, nothing is measured until its key is pressed.
TEST_F(CalibrationKeys, ALoadSubclassChoiceLeadsThroughTheSubclassPageAndMeasuresTheChosenOne) {
  const int second = AddStd(kStdLoad);
  Kit().GetStd(loadStd).SetLabel("Load A");
  Kit().GetStd(second).SetLabel("Load B");
  Kit().SetLoadStd(0, 1, second);
  Key(KeyId::btCalLoad3).SetLink(&Page(PageId::bbSubclass));
  Key(KeyId::btCalLoad3).Execute();
  EXPECT_EQ(state.State, 0);
  TKivButtonBar& page = Page(PageId::bbSubclass);
  EXPECT_TRUE(page.Topmost());
  EXPECT_EQ(page.TopButton().Caption(), "Port 1 Load");
  EXPECT_EQ(page.TopButton().Link(), &Page(PageId::bbF1));
  EXPECT_EQ(Key(KeyId::btSubclass1).SubCaption(), "Load A");
  EXPECT_EQ(Key(KeyId::btSubclass2).SubCaption(), "Load B");
  EXPECT_TRUE(Key(KeyId::btSubclass2).Enabled());
  EXPECT_FALSE(Key(KeyId::btSubclass3).Enabled());
  ConnectReflection(second);
  Key(KeyId::btSubclass2).Execute();
  ASSERT_EQ(state.State, 1);
  EXPECT_EQ(state.Subclass, 1);
  ASSERT_TRUE(RunUntil([&] { return state.State == 0; }));
  EXPECT_TRUE(Cal().IsLoadSubclassUsed(0, 1));
  EXPECT_FALSE(Cal().IsLoadSubclassUsed(0, 0));
}

TEST_F(CalibrationKeys, ASlidingLoadLeadsThroughItsPositionsEachMeasuredAtItsPosition) {
  Kit().GetStd(loadStd).SetStdType(kStdSlidingLoad);
  Key(KeyId::btCalLoad3).SetLink(&Page(PageId::bbSlidingLoad));
  Key(KeyId::btCalLoad3).Execute();
  EXPECT_EQ(state.State, 0);
  TKivButtonBar& page = Page(PageId::bbSlidingLoad);
  EXPECT_TRUE(page.Topmost());
  EXPECT_EQ(page.TopButton().Caption(), "Port 1 Sliding Load");
  EXPECT_EQ(page.TopButton().Link(), &Page(PageId::bbF1));
  ConnectReflection(loadStd);
  for (const KeyId key : {KeyId::bbSlidePosition1, KeyId::bbSlidePosition4, KeyId::bbSlidePosition8}) {
    Key(key).Execute();
    ASSERT_EQ(state.State, 1);
    const int position = Key(key).Tag();
    EXPECT_EQ(state.SlidingPosition, position);
    ASSERT_TRUE(RunUntil([&] { return state.State == 0; }));
    EXPECT_TRUE(Cal().IsLoadSlidingMeasured(0, 0, position)) << position;
  }
  EXPECT_FALSE(Cal().IsLoadSlidingMeasured(0, 0, 1));
}

// A TRL line that is a load: "Forward" and "Reverse" measure the match each way, and leaving
// the page by its title key stores both directions again.
TEST_F(CalibrationKeys, ALoadAsTrlLineLeadsThroughTheMatchPage) {
  Kit().SetTRLLineStd(1, 0, 0, loadStd);
  Kit().GetStd(loadStd).SetLabel("Match");
  Key(KeyId::btCalTRLLine).SetLink(&Page(PageId::bbTRLMatch));
  Key(KeyId::btCalTRLLine).Execute();
  EXPECT_EQ(state.State, 0);
  TKivButtonBar& page = Page(PageId::bbTRLMatch);
  EXPECT_TRUE(page.Topmost());
  EXPECT_EQ(page.TopButton().Caption(), "1-2 Line/Match");
  EXPECT_EQ(page.TopButton().SubCaption(), "Match");
  EXPECT_EQ(Key(KeyId::btTRLMatchFwd).SubCaption(), "Port 1");
  EXPECT_EQ(Key(KeyId::btTRLMatchRvs).SubCaption(), "Port 2");
  const struct {
    KeyId key;
    int mode, receiver, source;
  } rows[] = {{KeyId::btTRLMatchRvs, 1, 0, 1}, {KeyId::btTRLMatchFwd, 0, 1, 0}};
  for (const auto& r : rows) {
    ConnectReflection(loadStd);
    Key(r.key).Execute();
    EXPECT_EQ(main->Controllers().Calibration().CalKeys().CalThruMode, r.mode);
    ASSERT_EQ(state.State, 1);
    EXPECT_EQ(state.RcvPort, r.receiver);
    EXPECT_EQ(state.SrcPort, r.source);
    ASSERT_TRUE(RunUntil([&] { return state.State == 0; }));
    EXPECT_FALSE(state.Failed);
  }
  page.TopButton().Click();
  EXPECT_EQ(main->Controllers().Calibration().CalKeys().CalThruMode, 2);
}

// The mixer pages' choice keys store their position and return to their method page; the LO
// frequency key writes the calibration data and ignores a value that is no number.
TEST_F(CalibrationKeys, TheMixerChoiceKeysStoreTheirPositionAndReturn) {
  const struct {
    KeyId key;
    PageId back;
    int want;
    int (*field)(const TCalData&);
  } rows[] = {
      {KeyId::btSMCDirection3, PageId::bbScalarMixerCal, kMixerBoth, [](const TCalData& d) { return d.GetSMCDirection(); }},
      {KeyId::btSMCDirection2, PageId::bbScalarMixerCal, kMixerReverse, [](const TCalData& d) { return d.GetSMCDirection(); }},
      {KeyId::btVMC_LO_Minus_RF, PageId::bbMixerCharacterization, kIfLoMinusRf, [](const TCalData& d) { return int{d.Setup().VMCIFFrequency}; }},
      {KeyId::btVMC_RF_Minus_LO, PageId::bbMixerCharacterization, kIfRfMinusLo, [](const TCalData& d) { return int{d.Setup().VMCIFFrequency}; }},
  };
  for (const auto& r : rows) {
    Key(r.key).Execute();
    EXPECT_EQ(r.field(Cal()), r.want) << KeyRowOf(r.key).name;
    EXPECT_TRUE(Page(r.back).Topmost()) << KeyRowOf(r.key).name;
  }
  auto& lo = dynamic_cast<TKivEditButton&>(Key(KeyId::btVMC_LO_Frequency));
  const KeyActionHandlers& h = KeyActions().Get(KeyAction::VMC_LO_Frequency);
  h.setValue(KeyContext(*main), lo, 2.5e9);
  EXPECT_EQ(Cal().Setup().VMCLOFrequency, 2.5e9);
  EXPECT_EQ(h.getValue(KeyContext(*main), lo), 2.5e9);
  h.setValue(KeyContext(*main), lo, std::nan(""));
  EXPECT_EQ(Cal().Setup().VMCLOFrequency, 2.5e9);
  const bool option = Cal().Setup().VMCSetupOption;
  Key(KeyId::btVMCSetupOption).Execute();
  EXPECT_NE(Cal().Setup().VMCSetupOption, option);
}

// The port keys toggle the calibration data's choices.
TEST_F(CalibrationKeys, ThePortKeysToggleTheReflectionPortThePairAndMultiline) {
  Key(KeyId::btReflPort3).Execute();
  EXPECT_EQ(Cal().Setup().F1Port, 1);
  Key(KeyId::btReflPort1).Execute();
  EXPECT_EQ(Cal().Setup().F1Port, 0);
  Key(KeyId::btTransPort1).Execute();
  EXPECT_EQ(Cal().GetRTPairPort1(), 1);
  EXPECT_EQ(Cal().GetRTPairPort2(), 0);
  Key(KeyId::btMultilineTRL).Execute();
  EXPECT_TRUE(Cal().Setup().MultilineTRL);
  Key(KeyId::btVMCPort).Execute();
  EXPECT_EQ(Cal().Setup().VMCPort, 1);
}

}  // namespace calibration_keys_test
}  // namespace orbel::test
