// The calibration keys against kits of the kit library: what each standard key shows and where
// it leads, the sub-pages' check marks after measured standards, the kit library's change
// event, and the kit, standard, limit and loss keys that follow their editors.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calkit/data/cal_data_parts.h"
#include "calkit/cal_measure.h"
#include "calkit/kits/cal_kits_dm.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/media_code.h"
#include "model/scan_range.h"
#include "platform/poll_event_loop.h"
#include "support/calkit/emulated_cal_host.h"
#include "support/calkit/solt_kit.h"
#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_fixture.h"

namespace orbel::test {
namespace {

// Slots the library fills with nothing built in, set up by each test.
constexpr int kSlotA = 40, kSlotB = 41;

// The pages these keys stand on, each key by its real name (an empty name: a key without one).
const std::map<std::string, std::vector<std::string>> kPages = {
    {"bbF1", {"btCalShort2", "btCalOpen2", "btCalLoad3"}},
    {"bbRT", {"btCalThru1"}},
    {"bbF2", {"btCalOpenP1", "btCalLoadP1", "btCalLoadP2", "btCalThru2D", "btComplete2Port1"}},
    {"bbTRL", {"btCalTRLLine", "btCalTRLRefl1"}},
    {"bbSubclass", {"", "", "", "", "", "", "", ""}},
    {"bbSlidingLoad", {"", "", "", "", "", "", "", ""}},
    {"bbTRLMatch", {"btTRLMatchFwd", "btTRLMatchRvs"}},
    {"bbCalKitsEdit", {"btCalKit", "btRestoreKit", "btCalKitSelect", "btCopyAllSTDs", "btAddStd", "btPasteSTDs",
                       "btPort1Z0", "btPort2Z0", "btSystemZ0", "btAutoSelectZ0"}},
    {"bbDefineSTDs", {"btDeleteSTD", "btCopySTD", "btStdDataEdit", "btSetAllPorts"}},
    {"bbSpecifyCLSs", {"btStrictAssign"}},
    {"bbStdDataEdit", {"btStdDataClear", "btStdReversePorts", "btStdDataDelLine"}},
    {"bbStdDataFormat", {"", "", ""}},
    {"bbOffsetUnit", {"", ""}},
    {"bbOffset", {"btOffsetEpsilon"}},
    {"bbLimit", {"btLimitDelete", "btRippleLimitDelete", "btLossCompenDelete"}},
};

class CalKeys : public ::testing::Test {
protected:
  CalKeys() {
    platform::installMainLoop(&loop);
    for (int slot : {kSlotA, kSlotB}) kits.GetKit(slot).Reset();
    for (const auto& [name, keyNames] : kPages) {
      auto page = std::make_unique<TKivButtonBar>();
      page->SetParent(&panel);
      for (std::size_t i = 0; i < keyNames.size(); ++i) page->CreateButton().SetTop(static_cast<int>(i) * 30);
      page->SetBounds(0, 0, 120, 400);
      page->Loaded();
      pages[name] = std::move(page);
    }
  }
  ~CalKeys() override {
    if (main) main->Shutdown();
    main.reset();
    InstallScannerModule(nullptr);
    platform::installMainLoop(nullptr);
  }

  TMain& Make() {
    MainWindowModules m;
    m.calKits = &kits;
    m.engine = engine;
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    for (const auto& [name, keyNames] : kPages) {
      main->Controllers().SoftKeys().Keys().AddPage(name, *pages[name]);
      for (std::size_t i = 0; i < keyNames.size(); ++i)
        if (!keyNames[i].empty()) main->Controllers().SoftKeys().Keys().AddKey(keyNames[i], *pages[name]->GetButton(static_cast<int>(i)));
    }
    main->DelayedStartup();
    return *main;
  }

  // A standard appended to a kit.
  static int AddStd(TCalKit& kit, int type, const std::string& label, int media = kMediaCoaxial, double fmin = 0) {
    TCalStd& s = *kit.AddStd(kit.StdCount());
    s.SetStdType(type);
    s.SetLabel(label);
    s.SetStdMedia(media);
    s.SetFmin(fmin);
    return kit.StdCount() - 1;
  }

  TKivSpeedButton& Key(const std::string& name) { return *main->Controllers().SoftKeys().Keys().Key(name); }
  TKivButtonBar& Page(const std::string& name) { return *pages.at(name); }
  TCalData& Cal() { return GetTCalData(GetActiveChannel()); }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  CalDataChannelParts calDataParts;
  TraceChannelParts parts{&calDataParts};
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  TCalKitsDM kits;
  TControlContainer panel;
  std::map<std::string, std::unique_ptr<TKivButtonBar>> pages;
  std::unique_ptr<TMain> main;
  // The window's session's engine, when a test gives one.
  TScannerModule* engine = nullptr;
};

TEST_F(CalKeys, EachStandardKeyShowsTheKitsChoiceAndLeadsWhereTheKitOffersOne) {
  TCalKit& kit = kits.GetKit(kSlotA);
  const int open = AddStd(kit, kStdOpen, "Open A");
  const int slide = AddStd(kit, kStdSlidingLoad, "Slide");
  const int unknown = AddStd(kit, kStdUnknownThru, "Unknown");
  const int thru = AddStd(kit, kStdThru, "Flush");
  const int lineLoad = AddStd(kit, kStdLoad, "Match");
  const int open2 = AddStd(kit, kStdOpen, "Open B");
  for (int port : {0, 1}) kit.SetLoadStd(port, 0, slide);
  kit.SetOpenStd(0, 0, open);
  kit.SetOpenStd(0, 3, open2);
  // Subclass 0 an unknown thru (not a choice of the response-thru key), subclass 1 a flush thru.
  kit.SetThruStd(1, 0, 0, unknown);
  kit.SetThruStd(1, 0, 1, thru);
  kit.SetTRLLineStd(1, 0, 0, lineLoad);
  kits.SetSelectedKit(kSlotA);
  Make();

  struct Row {
    const char* key;
    const char* second;
    const char* link;  // "" none
    bool defined;
  } const rows[] = {
      {"btCalShort2", "Not Def", "", false},         // no short at all
      {"btCalOpen2", "", "bbSubclass", true},         // two subclasses
      {"btCalOpenP1", "", "bbSubclass", true},
      {"btCalLoad3", "Slide", "bbSlidingLoad", true}, // one sliding load
      {"btCalLoadP2", "Slide", "bbSlidingLoad", true},
      {"btCalThru1", "", "bbSubclass", true},         // the unknown thru in the first subclass
      {"btCalThru2D", "", "bbSubclass", true},        // every thru counts there
      {"btCalTRLLine", "Match", "bbTRLMatch", true},
      {"btCalTRLRefl1", "Not Def", "", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    TKivSpeedButton& k = Key(r.key);
    EXPECT_EQ(k.SubCaption(), r.second);
    EXPECT_EQ(k.Link(), *r.link ? &Page(r.link) : nullptr);
    // Not connected: even a defined key waits for the analyzer.
    EXPECT_FALSE(k.Enabled());
  }

  // A kit with one fixed load shows its label and leads nowhere.
  TCalKit& other = kits.GetKit(kSlotB);
  other.SetLoadStd(0, 0, AddStd(other, kStdLoad, "Fixed"));
  // An unknown thru alone is no choice of the response-thru key; the two-port thru measures it.
  other.SetThruStd(1, 0, 0, AddStd(other, kStdUnknownThru, "Unknown"));
  kits.SetSelectedKit(kSlotB);
  EXPECT_EQ(Key("btCalThru1").SubCaption(), "Not Def");
  EXPECT_EQ(Key("btCalThru2D").SubCaption(), "Unknown");
  EXPECT_EQ(Key("btCalThru2D").Link(), nullptr);
  EXPECT_EQ(Key("btCalLoad3").SubCaption(), "Fixed");
  EXPECT_EQ(Key("btCalLoad3").Link(), nullptr);
  EXPECT_EQ(Key("btCalOpen2").SubCaption(), "Not Def");
  EXPECT_EQ(Page("bbF1").TopButton().SubCaption(), other.Label);

  // A selection outside the slots (a damaged settings file) names no kit: every key "Not Def".
  kits.SelectedKitIndex = 99;
  kits.OnChange(nullptr);
  EXPECT_EQ(Key("btCalLoad3").SubCaption(), "Not Def");
  EXPECT_EQ(Key("btCalKit").SubCaption(), "");
  kits.SelectedKitIndex = kSlotB;
}

TEST_F(CalKeys, AConnectedAnalyzerEnablesTheKeysOfDefinedClassesOnly) {
  SweptChannels swept{SweepBackend::Simulation};
  TScannerModule module{*swept.scanner};
  InstallScannerModule(&module);
  engine = &module;
  ASSERT_TRUE(swept.Connect());
  TCalKit& kit = kits.GetKit(kSlotA);
  kit.SetOpenStd(0, 0, AddStd(kit, kStdOpen, "Open"));
  kits.SetSelectedKit(kSlotA);
  Make();
  EXPECT_TRUE(Key("btCalOpen2").Enabled());
  EXPECT_FALSE(Key("btCalShort2").Enabled());
  EXPECT_EQ(Key("btCalShort2").SubCaption(), "Not Def");
  main->Shutdown();
  main.reset();
  InstallScannerModule(nullptr);
}

TEST_F(CalKeys, TheSubPagesCheckWhatIsMeasuredAndTheInformationPanelShowsItsRanges) {
  TCalKit& kit = kits.GetKit(kSlotA);
  for (int i = 0; i < 3; ++i) kit.SetOpenStd(0, i, AddStd(kit, kStdOpen, "Open " + std::to_string(i)));
  // Subclass 2, measured last, covers the sweep up to 1 GHz; subclass 0 supplies the rest.
  kit.GetStd(0).SetFmin(1e9);
  kit.GetStd(2).SetFmax(1e9);
  const int slide = AddStd(kit, kStdSlidingLoad, "Slide");
  kit.SetLoadStd(0, 0, slide);
  kits.SetSelectedKit(kSlotA);
  TMain& m = Make();
  const TScanRange& range = GetActiveScanRange();
  const DataVector data(static_cast<std::size_t>(range.Plan().Count()), Complex{1, 0});
  Cal().PutOpenData(0, range, data, 0);
  Cal().PutOpenData(0, range, data, 2);
  Cal().PutLoadData(0, range, 3, data, 0);

  m.Controllers().Calibration().CalKeys() = {};  // the open at port 1
  m.Controllers().Calibration().SyncSubclassKeys();
  const TSubclassInfo& info = m.Controllers().Cellar().Editors().SubclassInfo1;
  for (int i = 0; i < kKitSubclasses; ++i) {
    SCOPED_TRACE(i);
    const bool measured = i == 0 || i == 2;
    EXPECT_EQ(Page("bbSubclass").GetButton(i)->Checked(), measured);
    // Row i + 2 of the panel (two header rows): the used mark, then the range.
    EXPECT_EQ(info.Grid().Cell(1, i + 2), measured ? "Checked" : "Unchecked");
    EXPECT_EQ(info.Grid().Cell(3, i + 2).empty(), !measured);
  }
  EXPECT_NE(info.Grid().Cell(3, 2), info.Grid().Cell(3, 4)) << "each subclass its own part of the sweep";

  m.Controllers().Calibration().CalKeys().CalClass = 2;
  m.Controllers().Calibration().SyncSlidingLoadKeys();
  for (int i = 0; i < kSlidingPositions; ++i) EXPECT_EQ(Page("bbSlidingLoad").GetButton(i)->Checked(), i == 3) << i;

  // Ports that form no pair for a pair class check nothing and raise nothing.
  m.Controllers().Calibration().CalKeys() = {.CalClass = 7, .CalPort = 0, .CalOtherPort = 0, .CalThruMode = 2};
  m.Controllers().Calibration().SyncSubclassKeys();
  m.Controllers().Calibration().SyncTRLMatchKeys();
  m.Controllers().Calibration().SyncSlidingLoadKeys();
  EXPECT_FALSE(Page("bbSubclass").GetButton(0)->Checked());
  EXPECT_FALSE(Key("btTRLMatchFwd").Checked());

  // Pages shorter than the eight subclasses and positions: the keys they have, nothing beyond.
  TKivButtonBar shortPage;
  shortPage.SetParent(&panel);
  shortPage.CreateButton();
  shortPage.Loaded();
  m.Controllers().SoftKeys().Keys().AddPage("bbSubclass", shortPage);
  m.Controllers().SoftKeys().Keys().AddPage("bbSlidingLoad", shortPage);
  m.Controllers().Calibration().CalKeys() = {};
  m.Controllers().Calibration().SyncSubclassKeys();
  EXPECT_TRUE(shortPage.GetButton(0)->Checked());
  m.Controllers().Calibration().CalKeys().CalClass = 2;
  m.Controllers().Calibration().SyncSlidingLoadKeys();
  EXPECT_FALSE(shortPage.GetButton(0)->Checked());
  m.Controllers().SoftKeys().Keys().AddPage("bbSubclass", Page("bbSubclass"));
  m.Controllers().SoftKeys().Keys().AddPage("bbSlidingLoad", Page("bbSlidingLoad"));
}

// The sliding-load page of a TRL line's match: its synchronisation also checks the direction
// keys of the match page behind it; for a load at a port it leaves them alone.
TEST_F(CalKeys, TheSlidingLoadPageOfATrlLineAlsoSyncsTheMatchDirections) {
  TCalKit& kit = kits.GetKit(kSlotA);
  const int match = AddStd(kit, kStdLoad, "Match");
  kit.SetTRLLineStd(1, 0, 0, match);
  kits.SetSelectedKit(kSlotA);
  TMain& m = Make();
  const TScanRange& range = GetActiveScanRange();
  Cal().Standards().Get(PairKey(StdClass::TRLLineTrans, 1, 0)).StoreVector(0, range, 0, DataVector(static_cast<std::size_t>(range.Plan().Count())), match, kit);
  Page("bbSlidingLoad").SetTopmost(true);
  m.Controllers().Calibration().CalKeys() = {.CalClass = 2};
  m.Controllers().SoftKeys().Sync();
  EXPECT_FALSE(Key("btTRLMatchFwd").Checked());
  m.Controllers().Calibration().CalKeys() = {.CalClass = 7, .CalPort = 0, .CalOtherPort = 1, .CalThruMode = 0};
  m.Controllers().SoftKeys().Sync();
  EXPECT_TRUE(Key("btTRLMatchFwd").Checked());
  EXPECT_FALSE(Key("btTRLMatchRvs").Checked());
}

TEST_F(CalKeys, EditingTheSelectedKitDiscardsTheActiveChannelsStandardsAndAnotherKitDoesNot) {
  TCalKit& kit = kits.GetKit(kSlotA);
  kit.SetOpenStd(0, 0, AddStd(kit, kStdOpen, "Open"));
  kits.SetSelectedKit(kSlotA);
  Make();
  const TScanRange& range = GetActiveScanRange();
  const DataVector data(static_cast<std::size_t>(range.Plan().Count()), Complex{1, 0});
  Cal().PutOpenData(0, range, data, 0);
  ASSERT_TRUE(Cal().IsOpenSubclassUsed(0, 0));
  kits.GetKit(kSlotB).SetLabel("Other");
  EXPECT_TRUE(Cal().IsOpenSubclassUsed(0, 0));
  kit.SetLabel("Renamed");
  EXPECT_FALSE(Cal().IsOpenSubclassUsed(0, 0));
  EXPECT_EQ(Key("btCalKit").SubCaption(), "Renamed");
  EXPECT_EQ(Page("bbTRL").TopButton().SubCaption(), "Renamed");
}

TEST_F(CalKeys, AnAllWaveguideKitSetsTheAdapterAndAKitWithoutStandardsChangesNothing) {
  TCalKit& guide = kits.GetKit(kSlotA);
  AddStd(guide, kStdShort, "WG Short", kMediaWaveguide, 6.5e9);
  AddStd(guide, kStdOpen, "WG Open", kMediaWaveguide, 7e9);
  Make();
  TCalData& cal = Cal();
  cal.SetAdapterMedia(kMediaCoaxial);
  cal.SetAdapterUnit(kOffsetSeconds);
  cal.SetAdapterCutoff(3e9);
  kits.SetSelectedKit(kSlotB);  // no standards
  EXPECT_EQ(cal.Setup().AdapterMedia, kMediaCoaxial);
  EXPECT_EQ(cal.Setup().AdapterUnit, kOffsetSeconds);
  EXPECT_EQ(cal.Setup().AdapterCutoff, 3e9);
  kits.SetSelectedKit(kSlotA);
  EXPECT_EQ(cal.Setup().AdapterMedia, kMediaWaveguide);
  EXPECT_EQ(cal.Setup().AdapterUnit, kOffsetMeters);
  EXPECT_EQ(cal.Setup().AdapterCutoff, 6.5e9);
}

TEST_F(CalKeys, TheKitAndStandardPagesFollowTheEditorsRows) {
  TCalKit& kit = kits.GetKit(kSlotA);
  kit.SetLabel("Kit A");
  AddStd(kit, kStdOpen, "Open");
  const int data = AddStd(kit, kStdDataBased, "Data");
  kit.GetStd(data).SetTwoPortPointCount(4);
  kit.GetStd(data).SetViewFormat(kViewRealImag);
  kit.SetOffsetUnit(kOffsetMeters);
  kits.SetSelectedKit(kSlotA);
  TMain& m = Make();
  MainWindowEditors& e = m.Controllers().Cellar().Editors();
  // The kit list opens on the selected kit.
  EXPECT_EQ(e.CalKitsEdit1.GetCurrentKit(), kSlotA);
  EXPECT_EQ(m.Controllers().Calibration().SelectedKit(), &kit);
  EXPECT_EQ(Page("bbCalKitsEdit").TopButton().SubCaption(), "Kit A");
  EXPECT_TRUE(Key("btCalKitSelect").Checked());
  EXPECT_TRUE(Key("btCopyAllSTDs").Enabled());
  EXPECT_TRUE(Key("btOffsetEpsilon").Enabled());
  EXPECT_TRUE(Page("bbOffsetUnit").GetButton(1)->Checked());
  // The system impedance: one text for equal ports, both joined by "/" otherwise.
  EXPECT_EQ(Key("btSystemZ0").SubCaption(), Key("btPort1Z0").SubCaption());
  kits.SetSystemZ0(1, 75);
  EXPECT_NE(Key("btPort1Z0").SubCaption(), Key("btPort2Z0").SubCaption());
  EXPECT_EQ(Key("btSystemZ0").SubCaption(), Key("btPort1Z0").SubCaption() + "/" + Key("btPort2Z0").SubCaption());
  EXPECT_EQ(Key("btRestoreKit").Caption(), "Erase Cal Kit") << "no built-in kit in the slot";
  EXPECT_TRUE(Key("btRestoreKit").Enabled()) << "the kit was changed";

  // The data-based standard's row.
  e.CalStdsEdit1.Grid().MoveTo(1, data + e.CalStdsEdit1.Grid().FixedRows());
  e.CalStdsEdit1.OnRowChange();
  EXPECT_EQ(m.Controllers().Calibration().SelectedStandard(), &kit.GetStd(data));
  EXPECT_TRUE(Key("btStdDataEdit").Enabled());
  EXPECT_TRUE(Key("btStdDataClear").Enabled());
  EXPECT_TRUE(Key("btStdReversePorts").Enabled());
  EXPECT_TRUE(Page("bbStdDataFormat").GetButton(kViewRealImag)->Checked());
  EXPECT_EQ(Page("bbStdDataEdit").TopButton().SubCaption(), "Data");
  EXPECT_TRUE(Key("btStdDataDelLine").Enabled()) << "the data editor starts on its first point";

  // Another kit's row: it is not the selected one.
  e.CalKitsEdit1.Grid().MoveTo(1, kSlotB + 1);
  e.CalKitsEdit1.OnRowChange(kSlotB + 1);
  EXPECT_FALSE(Key("btCalKitSelect").Checked());
  EXPECT_FALSE(Key("btCopyAllSTDs").Enabled());
  // Its standards row names no standard (the slot is empty): the standard keys show nothing.
  EXPECT_EQ(m.Controllers().Calibration().SelectedStandard(), nullptr);
  for (const char* k : {"btStdDataEdit", "btDeleteSTD", "btCopySTD", "btStdDataClear", "btStdReversePorts",
                        "btStdDataDelLine"})
    EXPECT_FALSE(Key(k).Enabled()) << k;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Page("bbStdDataFormat").GetButton(i)->Checked());
  EXPECT_EQ(Page("bbStdDataEdit").TopButton().SubCaption(), "");
}

TEST_F(CalKeys, AStandardClearedWhileItsPageIsShownLeavesItsKeysEmptyAndDisabled) {
  TCalKit& kit = kits.GetKit(kSlotA);
  for (int i = 0; i < 3; ++i) AddStd(kit, kStdDataBased, "Data " + std::to_string(i));
  kit.GetStd(2).SetOnePortPointCount(3);
  kits.SetSelectedKit(kSlotA);
  TMain& m = Make();
  m.Controllers().Cellar().Editors().CalStdsEdit1.Grid().MoveTo(1, 2 + m.Controllers().Cellar().Editors().CalStdsEdit1.Grid().FixedRows());
  m.Controllers().Cellar().Editors().CalStdsEdit1.OnRowChange();
  ASSERT_TRUE(Key("btDeleteSTD").Enabled());
  // As a remote command clears the kit's standards: the kit's change event refills the pages.
  kit.ClearStds(true);
  EXPECT_EQ(m.Controllers().Calibration().SelectedStandard(), nullptr);
  EXPECT_FALSE(Key("btDeleteSTD").Enabled());
  EXPECT_FALSE(Key("btStdDataEdit").Enabled());
  EXPECT_FALSE(Key("btStdDataDelLine").Enabled());
  EXPECT_EQ(Page("bbStdDataEdit").TopButton().SubCaption(), "");
  EXPECT_FALSE(Key("btCopyAllSTDs").Enabled());
}

TEST_F(CalKeys, TheDeleteKeysFollowTheTableEditorsRowsOnceClicked) {
  TMain& m = Make();
  TTrace& trace = AsTrace(GetActiveTraceOfActiveChannel());
  trace.Limits().GetLimitLine().InsertSegment(0);
  MainWindowEditors& e = m.Controllers().Cellar().Editors();
  // Installed without being run: the key keeps its state until a row is chosen.
  Key("btLimitDelete").SetEnabled(false);
  e.LimitEdit1.Fill(&trace);
  ASSERT_TRUE(e.LimitEdit1.OnSelect);
  struct Row {
    int gridRow;
    bool enabled;
  } const rows[] = {{1, true}, {2, false}};  // the segment, then the empty appending row
  for (const Row& r : rows) {
    e.LimitEdit1.Grid().MoveTo(1, r.gridRow);
    e.LimitEdit1.OnSelect();
    EXPECT_EQ(Key("btLimitDelete").Enabled(), r.enabled) << r.gridRow;
  }
  e.LossCompenEdit1.OnSelect();
  EXPECT_FALSE(Key("btLossCompenDelete").Enabled()) << "an empty loss table";
  e.RippleLimitEdit1.OnSelect();
  EXPECT_FALSE(Key("btRippleLimitDelete").Enabled());

  m.Shutdown();
  EXPECT_FALSE(e.LimitEdit1.OnSelect);
  EXPECT_FALSE(e.CalKitsEdit1.OnRowChange);
  EXPECT_FALSE(kits.OnChange);
  // A kit changed after the shut-down reaches no key.
  const std::string before = Key("btCalKit").SubCaption();
  kits.SelectedKit().SetLabel("After shut-down");
  EXPECT_EQ(Key("btCalKit").SubCaption(), before);
}

// The standards measured on the emulated module as a user measures them: the module connects
// each standard at port 1 in turn, the engine runs the calibration sweep, and the keys follow.
TEST(CalKeysOnModule, StandardsMeasuredInTurnCheckTheirSubclassAndFillTheInformationPanel) {
  EmulatedCalHost h;
  // The installed engine drives the measurement; the window's keys ask its session's.
  ScopedInstall moduleSeam{InstallScannerModule, h.module.get()};
  for (const char* c : {"noise 0", "tables neutral", "errors identity"}) ASSERT_TRUE(h.swept.Command(c));
  ASSERT_TRUE(h.swept.Connect());
  DefineSoltKit(h.kits->SelectedKit());
  TControlContainer panel;
  TKivButtonBar subclass, f1;
  for (TKivButtonBar* page : {&subclass, &f1}) {
    page->SetParent(&panel);
    for (int i = 0; i < (page == &subclass ? kKitSubclasses : 3); ++i) page->CreateButton();
    page->Loaded();
  }
  MainWindowModules modules;
  modules.calKits = h.kits.get();
  AnalyzerContext windowSession;  // the window's session works on the host's channels and record
  windowSession.channels = h.swept.views.get();
  windowSession.calMeasure = &h.state;
  windowSession.engine = h.module.get();
  modules.context = &windowSession;
  auto main = std::make_unique<TMain>(std::move(modules), true);
  main->Controllers().SoftKeys().Keys().AddPage("bbSubclass", subclass);
  main->Controllers().SoftKeys().Keys().AddPage("bbF1", f1);
  const char* const f1Keys[] = {"btCalShort2", "btCalOpen2", "btCalLoad3"};
  for (int i = 0; i < 3; ++i) main->Controllers().SoftKeys().Keys().AddKey(f1Keys[i], *f1.GetButton(i));
  main->DelayedStartup();
  // The measuring channel of the host is the one in front.
  h.swept.InstallViews();

  const struct {
    const char* connect;
    int stdClass;
    bool (TCalData::*measured)(int) const;
  } standards[] = {{"connect port1=open port2=load", 0, &TCalData::IsOpenMeasured},
                   {"connect port1=short port2=load", 1, &TCalData::IsShortMeasured},
                   {"connect port1=load port2=load", 2, &TCalData::IsLoadMeasured}};
  for (const auto& s : standards) {
    SCOPED_TRACE(s.connect);
    ASSERT_TRUE(h.swept.Command(s.connect));
    MeasureCalStandard(h.state, h.Channel(), {.stdClass = s.stdClass, .receiver = 0, .source = 0});
    ASSERT_TRUE(h.RunMeasurement());
    ASSERT_FALSE(h.state.Failed);
    EXPECT_TRUE((h.Cal().*s.measured)(0));
    main->Controllers().Calibration().CalKeys() = {.CalClass = s.stdClass};
    main->Controllers().Calibration().SyncSubclassKeys();
    EXPECT_TRUE(subclass.GetButton(0)->Checked());
    EXPECT_FALSE(subclass.GetButton(1)->Checked());
    const TSubclassInfo& info = main->Controllers().Cellar().Editors().SubclassInfo1;
    EXPECT_EQ(info.Grid().Cell(1, 2), "Checked");
    EXPECT_FALSE(info.Grid().Cell(3, 2).empty());
    EXPECT_FALSE(info.Grid().Cell(4, 2).empty());
  }
  // The analyzer is ready: each key names its one standard and measures it at once.
  main->Controllers().Calibration().SyncCalStandardKeys();
  for (const char* k : f1Keys) {
    EXPECT_TRUE(main->Controllers().SoftKeys().Keys().Key(k)->Enabled()) << k;
    EXPECT_EQ(main->Controllers().SoftKeys().Keys().Key(k)->Link(), nullptr) << k;
  }
  main->Shutdown();
  main.reset();
}

}  // namespace
}  // namespace orbel::test
