// The soft-key refresh on the countdown: the page in front shows what running every page's rules
// shows, a refresh without a change repaints nothing, a burst of changes costs one refresh, a
// choice climbs from the format sub-pages to the main page, and the keys follow the model.
// Hand-made pages under the real names stand for the page table.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/editors/main_window_editors.h"
#include "app/main_window.h"
#include "app/keys/soft_key_refresh.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/channel_window.h"
#include "foundation/localisation/lang.h"
#include "foundation/settings/security_level.h"
#include "link/device.h"
#include "model/cable_table.h"
#include "model/channel/channel.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "platform/poll_event_loop.h"
#include "support/scoped_install.h"
#include "sweep/options/pulse_meas.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace {

// Counts the repaint requests of every key and title it is attached to.
struct CountingPeer final : TControlPeer {
  // One peer serves the keys and titles of the fixture, so count is a total over the pages. The
  // tests set it to 0 after a first refresh and then read what the second one asked for.
  void Invalidate() override { ++count; }
  int count = 0;
};

// A key as data. A null link means the key opens no page; a named link is looked up in a second
// pass of MakePages(), so it may name a page that stands later in the table.
struct KeySpec {
  const char* name;
  const char* caption = "";
  bool radio = false;
  int tag = 0;
  const char* link = nullptr;
  const char* shortSub = "";
};

// The name is both the caption of the page title and the key under which the page is registered
// and looked up. A null parent leaves the title without a link, as on the main page.
struct PageSpec {
  const char* name;
  const char* parent;
  std::vector<KeySpec> keys;
};

// For a format key the tag is the format number: SetFormat(9) checks the key with tag 9. The short
// text is what pages further up show in place of the caption, so "Log / Phase" on the Smith page
// reads "Smith(Log)" on the main page.
KeySpec Radio(const char* name, const char* caption, int tag, const char* shortSub = "") {
  return {name, caption, true, tag, nullptr, shortSub};
}
// A radio key that opens a sub-page gets tag -1, so btSmith cannot be mistaken for btLogMag, whose
// format number is 0. A link that is no choice keeps tag 0.
KeySpec LinkKey(const char* name, const char* caption, const char* link, bool radio = false) {
  return {name, caption, radio, radio ? -1 : 0, link};
}
// The name doubles as the caption. The key is no radio item, has tag 0 and opens nothing.
KeySpec Plain(const char* name) { return {name, name}; }

// The pages of the tests, under their real names: the main page with its format branch, and a
// page from each group of rules.
const std::vector<PageSpec>& Pages() {
  // Built once and kept for the whole run, because MakePages() walks the table twice. Page names
  // must be unique: the fixture stores pages by name, and a second one would replace and destroy
  // the first.
  static const std::vector<PageSpec> pages = {
      {"bbMain", nullptr,
       {LinkKey("btFormat", "Format", "bbFormat"), LinkKey("btTriggerLink", "Trigger", "bbTrigger"),
        LinkKey("btStimulusLink", "Stimulus", "bbStimulus"), LinkKey("btMarkerLink", "Marker", "bbMarker")}},
      {"bbFormat", "bbMain",
       {Radio("btLogMag", "Log Mag", 0), Radio("btPhase", "Phase", 1), Radio("btLinMag", "Lin Mag", 5),
        LinkKey("btSmith", "Smith", "bbSmith", true), LinkKey("btPolar", "Polar", "bbPolar", true)}},
      {"bbSmith", "bbFormat",
       {Radio("btSmithLin", "Lin / Phase", 8, "Smith(Lin)"), Radio("btSmithLog", "Log / Phase", 9, "Smith(Log)"),
        Radio("btSmithReIm", "Re / Im", 10, "Smith(Re/Im)")}},
      {"bbPolar", "bbFormat",
       {Radio("btPolarLin", "Lin / Phase", 13, "Polar(Lin)"), Radio("btPolarLog", "Log / Phase", 14, "Polar(Log)")}},
      {"bbTrigger", "bbMain",
       {Radio("btHold", "Hold", 0), Radio("btSingle", "Single", 0), Radio("btContinuous", "Continuous", 0)}},
      {"bbStimulus", "bbMain",
       {Plain("btStart"), Plain("btStop"), Plain("btCenter"), Plain("btSpan"), Plain("btPoints"), Plain("btIFBW2"),
        Plain("btFixFreq"), LinkKey("btSweepTypeLink", "Sweep Type", "bbSweepType")}},
      {"bbSweepType", "bbStimulus",
       {Radio("btLinFreq", "Lin Freq", 0), Radio("btLogFreq", "Log Freq", 0), Radio("btSegment", "Segment", 0),
        Radio("btPowerSweep", "Power Sweep", 0)}},
      {"bbAverage", "bbMain", {Plain("btIFBW"), Plain("btAverEnabled"), Plain("btAverFactor")}},
      {"bbMarker", "bbMain",
       {Plain("btMarkerAdd"), Plain("btMarkerDelete"), Plain("btMarkerDelAll"), Plain("btRefMarker"),
        Plain("btMarkerSelect"), Plain("btMarkerXPos"), Plain("btMarkerYPos"),
        LinkKey("btActiveMarkerLink", "Active Marker", "bbActiveMarker")}},
      {"bbActiveMarker", "bbMarker",
       {Radio("btMarker1", "Marker 1", 0), Radio("btMarker2", "Marker 2", 1), Radio("btMarker3", "Marker 3", 2)}},
      {"bbMemory", "bbMain", {Plain("btTraceMemory"), Plain("btTraceDataMemory"), Plain("btTraceMath"), Plain("btEraseMemoryLink")}},
      {"bbEraseMemory", "bbMemory",
       {Radio("btEraseMem1", "Memory 1", 0), Radio("btEraseMem2", "Memory 2", 1), Radio("btEraseMem3", "Memory 3", 2)}},
      {"bbAnalysis", "bbMain",
       {Plain("btTransform"), Plain("btGating"), Plain("btFixtureSim"), Plain("btConversion"), Plain("btVectirMixerCal"),
        Plain("btFreqOffset")}},
      {"bbLimitFailSign", "bbMain", {Plain("btFailSignOn"), Plain("btFailSignXPos1"), Plain("btFailSignYPos1")}},
      {"bbActiveChanTrace", "bbMain",
       {Plain("btActiveChanTrace"), Plain("btActiveTrace"), Plain("btNextTrace"), Plain("btPrevTrace")}},
      {"bbMarkerAlign", "bbMain", {Radio("btAlignVert", "Vertical", 0), Radio("btAlignHorz", "Horizontal", 0), Radio("btAlignOff", "OFF", 0)}},
      {"bbExtensionLoss", "bbMain",
       {Plain("btExtLossPort"), Plain("btExtLoss1Enable"), Plain("btExtLoss1"), Plain("btExtFreq1"), Plain("btExtLoss2Enable"),
        Plain("btExtLoss2"), Plain("btExtFreq2")}},
      {"bbDeEmbedding", "bbMain", {Plain("btDmbEnabled"), Plain("btDmbPort1File"), Plain("btDmbPort1On")}},
      {"bbVoltRange", "bbMain", {Radio("btVoltRange1", "1 V", 0), Radio("btVoltRange10", "10 V", 1)}},
      {"bbWindow", "bbMain", {Plain("btWindowMax"), Plain("btWindowNorm"), Plain("btWindowMin"), Plain("btKaiserBeta")}},
      {"bbAdapterRemoval", "bbMain",
       {LinkKey("btARPortSelect", "Select Port", "bbARPortSelect"), Plain("btCalOpenAR"), Plain("btCalShortAR"),
        Plain("btCalLoadAR"), Plain("btAdapterLength"), Plain("btAdapterUnit"), Plain("btAdapterEpsilon"),
        Plain("btAdapterApply"), Plain("btAdapterCancel"), Plain("btAdapRemoveAcm")}},
      {"bbARPortSelect", "bbAdapterRemoval", {Radio("btARPort1", "1", 0), Radio("btARPort2", "2", 1)}},
      {"bbLimitEdit", "bbMain", {Plain("btLimitDelete"), Plain("btLimitClear")}},
      {"bbRippleLimitEdit", "bbMain", {Plain("btRippleLimitDelete"), Plain("btRippleLimitClear")}},
      {"bbLossCompenEdit", "bbMain", {Plain("btLossCompenDelete"), Plain("btLossCompenClear")}},
      {"bbSegmEdit", "bbMain", {Plain("btSegmAdd"), Plain("btSegmDelete")}},
      {"bbCableTable", "bbMain", {Plain("btSelectCable"), Plain("btCableType")}},
      {"bbPulseMeas", "bbMain",
       {LinkKey("btPulseModeLink", "Pulse Mode", "bbPulseMode"), Plain("btPulseAcqDelay"), Plain("btPulseAcqTime"),
        Plain("btProfileWidth")}},
      {"bbPulseMode", "bbPulseMeas",
       {Radio("btPulseMode1", "Point-in-Pulse", 0), Radio("btPulseMode2", "Pulse Profile", 1),
        Radio("btPulseMode3", "Asynchronous", 2)}},
      {"bbMeas", "bbMain",
       {Radio("btS11", "S11", 0), Radio("btS21", "S21", 0), Radio("btS12", "S12", 0), Radio("btS22", "S22", 0)}},
  };
  return pages;
}

// What a key shows, for comparing pages.
struct Shown {
  // Holds copies of the texts, not references to the key, so a snapshot taken before a second
  // refresh still shows the old look when the two are compared.
  std::string caption, sub, shortSub;
  bool checked, enabled;
  friend bool operator==(const Shown&, const Shown&) = default;
};
// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so a
// mismatch reads as captions and states. Checked and disabled are named only when they apply.
void PrintTo(const Shown& s, std::ostream* out) {
  *out << "{" << s.caption << " | " << s.sub << " | " << s.shortSub << (s.checked ? " checked" : "")
       << (s.enabled ? "" : " disabled") << "}";
}
Shown Look(const TKivSpeedButton& k) { return {k.Caption(), k.SubCaption(), k.ShortSubCaption(), k.Checked(), k.Enabled()}; }

// Builds a whole main window around a manual clock and hand-made pages. The tests change the model
// through the accessors below, let the countdown run out with Refresh() and read the keys. The
// window gets raw pointers to members of this fixture, so their lifetimes matter.
class SoftKeyRefreshTest : public ::testing::Test {
protected:
  SoftKeyRefreshTest() {
    // The loop is in place before the main window is built and is taken away only after the window
    // is destroyed.
    platform::installMainLoop(&loop);
    // The level is global state that outlives a test. It is set here and again in the destructor,
    // so a test that raises it does not hide values in the next one.
    SetSecurityLevel(Security::None);
    MainWindowModules m;
    m.device = &device;
    m.pulse = &pulse;
    m.cableTable = &cables;
    // A failure reported by the window is recorded as a test failure with its step and text.
    // ADD_FAILURE does not stop the test, so later checks still run.
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    // The pages are registered before the delayed start-up runs, and the main page comes to the
    // front last, once both are done. Tests may therefore assume that bbMain is in front at their
    // start.
    MakePages();
    main->DelayedStartup();
    main->Controllers().SoftKeys().Keys().Page("bbMain")->SetTopmost(true);
  }
  ~SoftKeyRefreshTest() override {
    // The registry refers to keys and pages that the fixture owns, so it is emptied before
    // anything is taken down. Shutdown and destruction of the window follow while the loop is
    // still installed.
    main->Controllers().SoftKeys().Keys().Clear();
    main->Shutdown();
    main.reset();
    SetSecurityLevel(Security::None);
    platform::installMainLoop(nullptr);
  }

  // Works in two passes: the first creates and registers pages and keys, the second connects them.
  // One pass would not do, since bbMain links to bbFormat and bbFormat names bbMain as its parent.
  void MakePages() {
    for (const PageSpec& spec : Pages()) {
      auto page = std::make_unique<TKivButtonBar>();
      page->SetParent(&panel);
      page->TopButton().SetCaption(spec.name);
      page->TopButton().SetPeer(&peer);
      int top = 0;
      for (const KeySpec& k : spec.keys) {
        TKivSpeedButton& key = page->CreateButton();
        // The step is added before use, so keys stand at 30, 60, 90 and so on. The longest page
        // has ten keys and ends at 300, well inside the height of 1000 set below.
        key.SetTop(top += 30);
        key.SetCaption(k.caption);
        key.SetRadioItem(k.radio);
        key.SetTag(k.tag);
        key.SetShortSubCaption(k.shortSub);
        key.SetPeer(&peer);
        keyNames[&key] = k.name;
        main->Controllers().SoftKeys().Keys().AddKey(k.name, key);
      }
      page->SetBounds(0, 0, 120, 1000);
      page->Loaded();
      // The registry takes the page by reference just before the pointer moves into the map.
      // Moving a unique_ptr leaves the object where it is, so the reference stays good.
      main->Controllers().SoftKeys().Keys().AddPage(spec.name, *page);
      pages[spec.name] = std::move(page);
    }
    // The links, once every page exists.
    for (const PageSpec& spec : Pages()) {
      // The title links upwards to the parent page and a key links downwards to its sub-page. The
      // at() lookup throws on a misspelt page name instead of leaving a link out.
      if (spec.parent) pages.at(spec.name)->TopButton().SetLink(pages.at(spec.parent).get());
      for (const KeySpec& k : spec.keys)
        if (k.link) main->Controllers().SoftKeys().Keys().Key(k.name)->SetLink(pages.at(k.link).get());
    }
  }

  // The countdown runs out.
  void Refresh() {
    // The request sets the countdown to its full length, whatever was left of it, so exactly
    // kRefreshTicks ticks bring one refresh. The explicit request also covers model fields that a
    // test writes directly.
    main->Controllers().ViewClock().RequestRefresh();
    for (int i = 0; i < kRefreshTicks; ++i) main->Controllers().ViewClock().Tick();
  }
  // Coming to the front already brings the page's keys up to date, without waiting for the
  // countdown. Tests that want to see the countdown at work must therefore change the model after
  // this call.
  void Front(const char* page) { pages.at(page)->SetTopmost(true); }
  // The lookup gives null for a name that is not registered, and this dereferences it. Use it only
  // with names from Pages(), and not after the registry has been cleared.
  TKivSpeedButton& Key(const char* name) { return *main->Controllers().SoftKeys().Keys().Key(name); }
  std::string Sub(const char* name) { return Key(name).SubCaption(); }
  TChannel& Channel() { return main->Controllers().ChannelWindows().View(0).Channel(); }
  TScanRange& Range() { return *Channel().ScanRange; }
  // An unchecked downcast: it holds as long as the active trace really is a TTrace. The reference
  // is fetched anew on each call, so it follows a change of the active trace.
  TTrace& Trace() { return static_cast<TTrace&>(Channel().ActiveTrace()); }

  // Everything a page and its title show.
  std::vector<Shown> Snapshot(const char* name) {
    // The title comes first, with an empty short text and fixed states, and then the keys in page
    // order. Two snapshots of one page can so be compared element by element.
    const TKivButtonBar& page = *pages.at(name);
    std::vector<Shown> shown{{page.TopButton().Caption(), page.TopButton().SubCaption(), {}, false, true}};
    for (int k = 0; k < page.ButtonCount(); ++k) shown.push_back(Look(*page.GetButton(k)));
    return shown;
  }
  // Every key a stale look, as an old state would have left it.
  void Scramble() {
    // Writes to the keys of every page but leaves the titles alone. Any key that a later refresh
    // misses stays unchecked, disabled and "stale", which a comparison can see.
    for (auto& [key, name] : keyNames) {
      key->SetChecked(false);
      key->SetSubCaption("stale");
      key->SetEnabled(false);
    }
  }

  // The order of the members matters from here on: they are built downwards and destroyed upwards.
  // Pulse is built on device, parts on calParts, and the pages go before the panel and the peer
  // they point to.
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TLang lang;
  ScopedInstall langSeam{InstallLang, &lang};
  TDevice device;
  TPulseMeas pulse{device};
  TCableTable cables;
  CalDataChannelParts calParts;
  TraceChannelParts parts{&calParts};
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  TControlContainer panel;
  CountingPeer peer;
  std::map<std::string, std::unique_ptr<TKivButtonBar>> pages;
  std::map<TKivSpeedButton*, std::string> keyNames;
  // Declared last so that it would be destroyed first, since it keeps pointers to device, pulse
  // and cables above. The destructor of the fixture already resets it explicitly.
  std::unique_ptr<TMain> main;
};

// The model changes of the front-page tests; each writes keys of several pages.
struct Change {
  const char* what;
  std::function<void(SoftKeyRefreshTest&)> apply;
};

class FrontPage : public SoftKeyRefreshTest {
protected:
  // The tests apply these one after another without a preset between them, so the effects add up:
  // the polar format is tried with the trigger still on hold. The lambdas capture this and ignore
  // their argument.
  std::vector<Change> Changes() {
    return {
        {"none", [](SoftKeyRefreshTest&) {}},
        {"Smith format and hold",
         [this](SoftKeyRefreshTest&) {
           // Format 9 belongs to btSmithLog on a sub-page, so the choice has to pass through
           // bbSmith and bbFormat to reach the main page. The trigger mode touches a separate
           // branch.
           Trace().Scales().SetFormat(9);
           Range().Raw().SetTriggerMode(0);
         }},
        {"polar format, segment sweep",
         [this](SoftKeyRefreshTest&) {
           Trace().Scales().SetFormat(14);
           Range().Plan().SweepType = kSweepSegm;
         }},
        {"markers on, security level",
         [this](SoftKeyRefreshTest&) {
           // Marker indexes count from 0, so index 1 is the marker of btMarker2. The security
           // level is no channel setting and affects keys that show frequencies.
           SetMarkerEnabled(Trace(), 1, true);
           SetSecurityLevel(Security::Low);
         }},
        {"two traces, frequency offset",
         [this](SoftKeyRefreshTest&) {
           Channel().SetTraceCount(2);
           Range().Raw().FomState = true;
         }},
    };
  }
};

// The front refresh runs only part of the rules. Here its result is compared with a run of all of
// them, so a rule wrongly left out shows up as a difference on the page.
TEST_F(FrontPage, EachPageInFrontShowsWhatEveryPagesRulesGive) {
  const char* const shownPages[] = {"bbMain",     "bbFormat",   "bbSmith",          "bbTrigger",
                                    "bbStimulus", "bbMarker",   "bbMemory",         "bbAnalysis",
                                    "bbActiveChanTrace", "bbAdapterRemoval", "bbLimitEdit", "bbPulseMeas"};
  for (const Change& change : Changes()) {
    change.apply(*this);
    for (const char* name : shownPages) {
      // Another page goes to the front first, so that bringing the tested page forward is a real
      // change of page. The stale look is written while the tested page is behind.
      Front("bbAverage");
      Scramble();
      Front(name);
      Refresh();
      const std::vector<Shown> front = Snapshot(name);
      // The full run writes over the same keys after the snapshot was taken. A key that the front
      // refresh missed was still "stale" then and differs now; a key that no rule writes is stale
      // both times and does not fail.
      main->Controllers().SoftKeys().RefreshAll();
      EXPECT_EQ(Snapshot(name), front) << change.what << ", " << name << " in front";
    }
  }
}

// The first refresh brings the page into line with the model and may repaint. Only the second is
// counted, after the counter is set to 0.
TEST_F(FrontPage, ARefreshWithoutAChangeRepaintsNothing) {
  for (const Change& change : Changes()) {
    change.apply(*this);
    for (const char* name : {"bbMain", "bbStimulus", "bbMarker", "bbAnalysis"}) {
      Front(name);
      Refresh();
      peer.count = 0;
      Refresh();
      EXPECT_EQ(peer.count, 0) << change.what << ", " << name << " in front";
      // The pages behind may still hold older values, so the full refresh also needs one uncounted
      // run before the counted one.
      main->Controllers().SoftKeys().RefreshAll();
      peer.count = 0;
      main->Controllers().SoftKeys().RefreshAll();
      EXPECT_EQ(peer.count, 0) << change.what << ": the full refresh";
    }
  }
}

// Every key any rule writes, on one page: no rule writes a key twice with different values in
// one run, so a second run repaints nothing whatever the model holds.
TEST_F(FrontPage, NoRuleWritesAKeyBackAndForth) {
  // A local page takes the rule targets that the page table lacks, so rules that would otherwise
  // find no key get one to write to.
  TKivButtonBar all;
  all.SetParent(&panel);
  // A target that already names a key or a page is skipped. Since a new key is registered at once,
  // a target shared by several rules also gets just one key.
  for (const SoftKeyRule& rule : SoftKeyRules())
    for (const char* name : rule.targets)
      if (!main->Controllers().SoftKeys().Keys().Key(name) && !main->Controllers().SoftKeys().Keys().Page(name)) {
        TKivSpeedButton& key = all.CreateButton();
        key.SetPeer(&peer);
        main->Controllers().SoftKeys().Keys().AddKey(name, key);
      }
  all.Loaded();
  main->Controllers().SoftKeys().Keys().AddPage("bbEveryKey", all);
  for (const Change& change : Changes()) {
    change.apply(*this);
    main->Controllers().SoftKeys().RefreshAll();
    peer.count = 0;
    main->Controllers().SoftKeys().RefreshAll();
    EXPECT_EQ(peer.count, 0) << change.what;
    // Bringing the page forward may repaint, so the counter is set to 0 afterwards and counts the
    // refresh alone.
    all.SetTopmost(true);
    peer.count = 0;
    Refresh();
    EXPECT_EQ(peer.count, 0) << change.what << ": the page in front";
  }
  // The registry still refers to the local page and its keys, which end with this scope. It must
  // let go of them here; the clearing in the fixture's destructor would come too late.
  main->Controllers().SoftKeys().Keys().Clear();
}

TEST_F(FrontPage, ABurstOfChangesGivesOneRefresh) {
  int refreshes = 0;
  // The replacement only counts. The keys of the front page are still written when the countdown
  // ends, as the check of btSingle below shows, so they do not depend on this hook.
  main->Controllers().SoftKeys().FullRefresh = [&] { ++refreshes; };
  Front("bbTrigger");
  // Two ticks per round are fewer than the countdown needs, and the next request starts it again.
  // The modes end on 1, which is the single trigger.
  for (int mode : {0, 1, 0, 1}) {
    Range().Raw().SetTriggerMode(mode);
    main->Controllers().ViewClock().RequestRefresh();
    main->Controllers().ViewClock().Tick();
    main->Controllers().ViewClock().Tick();
  }
  EXPECT_EQ(refreshes, 0) << "each change restarts the countdown";
  // Mode 1 was already set twice by now, but the page keeps its old look until the countdown has
  // run out.
  EXPECT_FALSE(Key("btSingle").Checked());
  for (int i = 0; i < kRefreshTicks; ++i) main->Controllers().ViewClock().Tick();
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(Key("btSingle").Checked()) << "the last change shows";
  // One tick more shows that a finished countdown stays finished and does not start again without
  // a request.
  main->Controllers().ViewClock().Tick();
  EXPECT_EQ(refreshes, 1);
}

// No RequestRefresh() is called here: setting the format has to start the countdown by itself. The
// tick after each change uses up one step, so the next check for the full length proves a real
// restart.
TEST_F(FrontPage, AChangeOfTheChannelAsksForTheRefreshItself) {
  int refreshes = 0;
  main->Controllers().SoftKeys().FullRefresh = [&] { ++refreshes; };
  Front("bbFormat");
  for (int format : {1, 5, 1}) {
    Trace().Scales().SetFormat(format);
    EXPECT_EQ(main->Controllers().ViewClock().RefreshCountdown(), kRefreshTicks) << "each change restarts the countdown";
    main->Controllers().ViewClock().Tick();
  }
  EXPECT_EQ(refreshes, 0);
  // Starts at 1 because the last round of the loop above has already ticked once after its change.
  for (int i = 1; i < kRefreshTicks; ++i) main->Controllers().ViewClock().Tick();
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(Key("btPhase").Checked());
}

// The main page is in front while the choice lies two pages below it. One refresh has to work from
// the lowest page upwards: btSmithLog gives bbSmith its title text, then its short text goes to
// bbFormat and on to btFormat.
TEST_F(FrontPage, ASmithFormatSetByTheModelClimbsToTheMainPageInOneRefresh) {
  Front("bbMain");
  Trace().Scales().SetFormat(9);
  Refresh();
  EXPECT_EQ(Sub("btFormat"), "Smith(Log)");
  EXPECT_EQ(pages.at("bbFormat")->TopButton().SubCaption(), "Smith(Log)");
  EXPECT_EQ(pages.at("bbSmith")->TopButton().SubCaption(), "Log / Phase");
  EXPECT_TRUE(Key("btSmith").Checked());
  // Format 5 is a key of bbFormat itself and has no short text, so its caption "Lin Mag" is what
  // appears on the main page.
  Trace().Scales().SetFormat(5);
  Refresh();
  EXPECT_EQ(Sub("btFormat"), "Lin Mag");
  EXPECT_FALSE(Key("btSmith").Checked());
  EXPECT_FALSE(Key("btSmithLog").Checked()) << "leaving the Smith page clears its choice";
}

// There is no Refresh() in this test. The handler records the key state at the moment of the
// event, so the test fails if the keys are written only after the event or by the countdown.
TEST_F(FrontPage, APageComingToTheFrontShowsCurrentValuesBeforeItsShowEvent) {
  Front("bbMain");
  Range().Raw().SetTriggerMode(0);
  bool holdAtShow = false;
  pages.at("bbTrigger")->OnShow = [&](TControl&) { holdAtShow = Key("btHold").Checked(); };
  Front("bbTrigger");
  EXPECT_TRUE(holdAtShow);
}

// The bandwidth key stands on bbAverage, which passes nothing up to the trigger page, so a refresh
// with the trigger page in front leaves it alone. Afterwards Front() is enough to bring it up to
// date.
TEST_F(FrontPage, OnlyThePageInFrontAndItsExportingPagesAreRefreshed) {
  Front("bbTrigger");
  Range().Plan().SetIFBW(1000);
  Refresh();
  EXPECT_NE(Sub("btIFBW"), "1 kHz") << "a page behind waits until it comes to the front";
  Front("bbAverage");
  EXPECT_EQ(Sub("btIFBW"), "1 kHz");
}

// The synchronisation through the model: each case changes the model, brings its page to the
// front and checks its keys after one refresh.
TEST_F(SoftKeyRefreshTest, TheKeysFollowTheModel) {
  // The change runs while bbMain is in front and the check runs after the refresh. Both are stored
  // functions that read the fixture when called, so building the table changes nothing.
  struct Case {
    const char* what;
    const char* page;
    std::function<void()> change;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"format", "bbFormat", [&] { Trace().Scales().SetFormat(1); },
       [&] {
         EXPECT_TRUE(Key("btPhase").Checked());
         EXPECT_EQ(pages.at("bbFormat")->TopButton().SubCaption(), "Phase");
       }},
      {"trigger mode", "bbTrigger", [&] { Range().Raw().SetTriggerMode(1); },
       [&] {
         // The trigger keys share tag 0, so the tag cannot tell them apart; the rule has to pick
         // the key by the mode.
         EXPECT_TRUE(Key("btSingle").Checked());
         EXPECT_FALSE(Key("btContinuous").Checked());
       }},
      {"sweep type", "bbSweepType", [&] { Range().Plan().SweepType = kSweepLog; },
       [&] { EXPECT_TRUE(Key("btLogFreq").Checked()); }},
      {"points and IF bandwidth", "bbStimulus",
       [&] {
         Range().Plan().SetPoints(401);
         Range().Plan().SetIFBW(3000);
       },
       [&] {
         EXPECT_EQ(Sub("btPoints"), "401");
         EXPECT_EQ(Sub("btIFBW2"), "3 kHz");
       }},
      {"one memory", "bbMemory", [&] { Trace().Memories().Memorize(); },
       [&] {
         EXPECT_TRUE(Key("btTraceMemory").Enabled());
         EXPECT_EQ(Key("btEraseMemoryLink").Link(), nullptr) << "one memory is erased at once";
       }},
      {"two memories", "bbMemory",
       [&] {
         // Stacking is switched on before the two memories are stored. With two of them the erase
         // key opens a page to choose from, and only the keys of memories 1 and 2 are enabled
         // there.
         Trace().Memories().SetStackMemory(true);
         Trace().Memories().Memorize();
         Trace().Memories().Memorize();
       },
       [&] {
         EXPECT_EQ(Key("btEraseMemoryLink").Link(), pages.at("bbEraseMemory").get());
         EXPECT_TRUE(Key("btEraseMem2").Enabled());
         EXPECT_FALSE(Key("btEraseMem3").Enabled()) << "only the first M memory keys";
       }},
      {"markers", "bbMarker",
       [&] {
         SetMarkerEnabled(Trace(), 0, true);
         SetMarkerEnabled(Trace(), 1, true);
       },
       [&] {
         EXPECT_TRUE(Key("btMarkerDelete").Enabled());
         EXPECT_TRUE(Key("btMarkerAdd").Enabled());
         EXPECT_EQ(Sub("btRefMarker"), "OFF");
       }},
      {"active marker", "bbActiveMarker",
       [&] {
         // The marker has to be on before it is made active. Index 1 matches tag 1 of btMarker2,
         // while index 2 was never switched on and leaves btMarker3 disabled.
         SetMarkerEnabled(Trace(), 1, true);
         Trace().Markers().SetActiveMarker(1);
       },
       [&] {
         EXPECT_TRUE(Key("btMarker2").Checked());
         EXPECT_TRUE(Key("btMarker2").Enabled());
         EXPECT_FALSE(Key("btMarker3").Enabled()) << "marker 3 is off";
       }},
      {"frequency offset", "bbAnalysis", [&] { Range().Raw().FomState = true; },
       [&] {
         for (const char* key : {"btTransform", "btGating", "btFixtureSim", "btConversion", "btVectirMixerCal"})
           EXPECT_FALSE(Key(key).Enabled()) << key;
         EXPECT_EQ(Sub("btFreqOffset"), "ON");
       }},
      {"fail-sign position", "bbLimitFailSign",
       [&] {
         // The positions are percentages. 37 is shown as a number, while the end of the vertical
         // range, 100, is shown as the word "Bottom".
         main->Controllers().ChannelWindows().View(0).SetFailSignXPos(37);
         main->Controllers().ChannelWindows().View(0).SetFailSignYPos(100);
       },
       [&] {
         EXPECT_EQ(Sub("btFailSignXPos1"), "37 %");
         EXPECT_EQ(Sub("btFailSignYPos1"), "Bottom");
       }},
      {"marker readout position", "bbMarker",
       [&] {
         // The positions are fractions and both values fall on a half percent: 12.5 becomes 13 and
         // 0.5 becomes 1. Rounding halves to the even number would give 12 and 0, so the case pins
         // rounding up.
         Trace().SetMarkerXPos(0.125);
         Trace().SetMarkerYPos(0.005);
       },
       [&] {
         EXPECT_EQ(Sub("btMarkerXPos"), "13 %");
         EXPECT_EQ(Sub("btMarkerYPos"), "1 %");
       }},
      {"security level", "bbStimulus", [&] { SetSecurityLevel(Security::High); },
       [&] {
         // Hiding a frequency does two things: it replaces the value with asterisks and disables
         // the key, so the value can be neither read nor edited from here.
         for (const char* key : {"btStart", "btStop", "btCenter", "btSpan", "btFixFreq"}) {
           EXPECT_EQ(Sub(key), "******") << key;
           EXPECT_FALSE(Key(key).Enabled()) << key;
         }
       }},
      {"segment sweep", "bbStimulus", [&] { Range().Plan().SweepType = kSweepSegm; },
       [&] {
         for (const char* key : {"btStart", "btStop", "btCenter", "btSpan", "btPoints"})
           EXPECT_FALSE(Key(key).Enabled()) << key;
       }},
      {"security level in a power sweep", "bbStimulus",
       [&] {
         SetSecurityLevel(Security::High);
         Range().Plan().SetSweepType(kSweepPow);
       },
       [&] {
         // In a power sweep the start key holds a power, so the same security level leaves it
         // readable and enabled. The fixed frequency is still a frequency and stays hidden.
         EXPECT_TRUE(Key("btStart").Enabled());
         EXPECT_NE(Sub("btStart"), "******") << "a power range is not hidden";
         EXPECT_EQ(Sub("btFixFreq"), "******");
       }},
      {"Kaiser beta 6", "bbWindow", [&] { Trace().TimeDomain().SetKaiserBeta(6.0); },
       [&] {
         // A beta of exactly 6 is the normal window. The next case shows that a value between the
         // presets checks none of the three, though the number itself is still displayed.
         EXPECT_TRUE(Key("btWindowNorm").Checked());
         EXPECT_FALSE(Key("btWindowMax").Checked());
       }},
      {"Kaiser beta 6.5", "bbWindow", [&] { Trace().TimeDomain().SetKaiserBeta(6.5); },
       [&] {
         for (const char* key : {"btWindowMax", "btWindowNorm", "btWindowMin"}) EXPECT_FALSE(Key(key).Checked()) << key;
         EXPECT_EQ(Sub("btKaiserBeta"), "6.5");
       }},
      {"adapter delay 0", "bbAdapterRemoval", [] {},
       [&] {
         // A delay of 0 means that the length is to be found automatically, so there is no length
         // whose unit or permittivity could be set.
         EXPECT_EQ(Sub("btAdapterLength"), "AUTO");
         EXPECT_FALSE(Key("btAdapterUnit").Enabled());
         EXPECT_FALSE(Key("btAdapterEpsilon").Enabled());
       }},
      {"adapter delay in meters", "bbAdapterRemoval",
       [&] {
         auto& cal = static_cast<TCalData&>(*Channel().CalData);
         // A delay other than 0 enables the unit, and unit 1 shows the length in meters. The check
         // looks only for the unit in the text, so it does not fix the computed length or its
         // format.
         cal.SetAdapterDelay(1e-9);
         cal.SetAdapterUnit(1);
       },
       [&] {
         EXPECT_TRUE(Key("btAdapterUnit").Enabled());
         EXPECT_TRUE(Key("btAdapterEpsilon").Enabled()) << "meters enable the permittivity";
         EXPECT_NE(Sub("btAdapterLength").find(" m"), std::string::npos) << Sub("btAdapterLength");
       }},
      {"one trace in one window", "bbActiveChanTrace", [] {},
       [&] { EXPECT_FALSE(Key("btActiveChanTrace").Enabled()); }},
      {"one trace in two windows", "bbActiveChanTrace", [&] { main->Controllers().Arrangement().SetChannelLayout(1); },
       [&] {
         // The two keys depend on different counts: the first needs a second window to switch to,
         // the other a second trace. Here there are two windows but one trace.
         EXPECT_TRUE(Key("btActiveChanTrace").Enabled());
         EXPECT_FALSE(Key("btNextTrace").Enabled());
       }},
      {"port extension loss off", "bbExtensionLoss", [] {},
       [&] {
         // The keys depend on each other in steps: the values of term 1 and the switch of term 2
         // wait for term 1, and the values of term 2 wait for their own switch.
         for (const char* key : {"btExtLoss1", "btExtFreq1", "btExtLoss2Enable", "btExtLoss2", "btExtFreq2"})
           EXPECT_FALSE(Key(key).Enabled()) << key;
         EXPECT_EQ(Sub("btExtLossPort"), "1");
       }},
      {"port extension loss 1 on, hidden", "bbExtensionLoss",
       [&] {
         Range().SetExtLoss1Enabled(true);  // of port 1, the selected
         SetSecurityLevel(Security::Low);
       },
       [&] {
         // Switching term 1 on would enable both its loss and its frequency, but the security
         // level takes the frequency back. The loss is no frequency and stays editable.
         EXPECT_TRUE(Key("btExtLoss1").Enabled());
         EXPECT_TRUE(Key("btExtLoss2Enable").Enabled());
         EXPECT_FALSE(Key("btExtFreq1").Enabled()) << "hidden";
         EXPECT_EQ(Sub("btExtFreq1"), "******");
         EXPECT_FALSE(Key("btExtLoss2").Enabled()) << "loss term 2 is off";
       }},
      {"no de-embedding file", "bbDeEmbedding", [] {},
       [&] {
         EXPECT_EQ(Sub("btDmbPort1File"), "--");
         EXPECT_FALSE(Key("btDmbPort1On").Enabled());
         EXPECT_EQ(Sub("btDmbEnabled"), "OFF");
       }},
      {"adapter port 2 with its short and open", "bbAdapterRemoval",
       [&] {
         auto& cal = static_cast<TCalData&>(*Channel().CalData);
         // Ports count from 0 here, so 1 is the port of btARPort2. The standards are stored under
         // the same index, or the keys would not find them.
         cal.SetF1Port(1);
         cal.Standards().Get(PortKey(StdClass::Short, 1)).Complete = true;
         cal.Standards().Get(PortKey(StdClass::Open, 1)).Complete = true;
       },
       [&] {
         EXPECT_TRUE(Key("btARPort2").Checked());
         EXPECT_FALSE(Key("btARPort1").Checked());
         EXPECT_TRUE(Key("btCalShortAR").Checked());
         EXPECT_TRUE(Key("btCalOpenAR").Checked());
         EXPECT_FALSE(Key("btCalLoadAR").Checked());
         // Applying needs short, open and load, and only two are there. Cancelling is already
         // possible, because there is something to discard.
         EXPECT_FALSE(Key("btAdapterApply").Enabled()) << "the load is missing";
         EXPECT_TRUE(Key("btAdapterCancel").Enabled());
         EXPECT_FALSE(Key("btAdapRemoveAcm").Enabled()) << "no calibration module";
       }},
      {"adapter port 1 complete", "bbAdapterRemoval",
       [&] {
         auto& cal = static_cast<TCalData&>(*Channel().CalData);
         // The port is not set here: the preset before each case has brought it back to index 0,
         // even after the case that chose port 2.
         cal.Standards().Get(PortKey(StdClass::Short, 0)).Complete = true;
         cal.Standards().Get(PortKey(StdClass::Open, 0)).Complete = true;
         cal.Standards().Get(PortKey(StdClass::Load, 0)).Complete = true;
       },
       [&] {
         EXPECT_TRUE(Key("btARPort1").Checked());
         EXPECT_TRUE(Key("btAdapterApply").Enabled());
       }},
      {"adapter port 1, standards on port 2 only", "bbAdapterRemoval",
       [&] { static_cast<TCalData&>(*Channel().CalData).Standards().Get(PortKey(StdClass::Load, 1)).Complete = true; },
       [&] {
         EXPECT_FALSE(Key("btCalLoadAR").Checked()) << "port 2's load is not the adapter port's";
         EXPECT_FALSE(Key("btAdapterCancel").Enabled());
       }},
      {"no pulse hardware", "bbPulseMeas", [&] { pulse.SetChannelMode(0, 1); },
       [&] {
         // Mode 1 was asked for, but without the hardware the page shows asynchronous and disables
         // the timing keys. The link key of the next case shows the chosen mode's caption.
         EXPECT_TRUE(Key("btPulseMode3").Checked()) << "not available";
         for (const char* key : {"btPulseAcqDelay", "btPulseAcqTime", "btProfileWidth"})
           EXPECT_FALSE(Key(key).Enabled()) << key;
       }},
      {"pulse profile", "bbPulseMeas",
       [&] {
         device.HasPulseMeas = true;
         pulse.SetChannelMode(0, 1);
       },
       [&] {
         EXPECT_TRUE(Key("btPulseMode2").Checked());
         EXPECT_EQ(Sub("btPulseModeLink"), "Pulse Profile");
         // Delay and profile width belong to the pulse profile, the acquisition time to
         // point-in-pulse. The next case checks the opposite combination.
         EXPECT_TRUE(Key("btPulseAcqDelay").Enabled());
         EXPECT_FALSE(Key("btPulseAcqTime").Enabled());
         EXPECT_TRUE(Key("btProfileWidth").Enabled());
       }},
      {"point in pulse", "bbPulseMeas",
       [&] {
         device.HasPulseMeas = true;
         pulse.SetChannelMode(0, 0);
       },
       [&] {
         EXPECT_TRUE(Key("btPulseMode1").Checked());
         EXPECT_TRUE(Key("btPulseAcqTime").Enabled());
         EXPECT_FALSE(Key("btProfileWidth").Enabled());
       }},
      {"measurement parameter", "bbMeas", [&] { Channel().SetTraceMeasurement(0, kMeasSParameter, 0, 1); },
       [&] { EXPECT_TRUE(Key("btS12").Checked()); }},
  };
  for (const Case& c : cases) {
    // Each case from the preset look of the model.
    main->Analyzer().Preset();
    // These are put back by hand because cases change them: the pulse cases leave the hardware
    // flag on, others leave a raised security level or a second window.
    device.HasPulseMeas = false;
    SetSecurityLevel(Security::None);
    main->Controllers().Arrangement().SetChannelLayout(0);
    // Neighbouring cases often use the same page. Going back to the main page first makes each of
    // them see its page come to the front after the change.
    Front("bbMain");
    c.change();
    Front(c.page);
    Refresh();
    SCOPED_TRACE(c.what);
    c.check();
  }
}

// The row keys of the table editors follow the editor's current row: an entry of the table
// deletes, the empty append row does not. The editor is refilled only while its page is in front.
TEST_F(SoftKeyRefreshTest, TheEditorsRowKeysFollowTheirCurrentRowAndOnlyTheEditorInFrontRefills) {
  TCalData& cal = static_cast<TCalData&>(*Channel().CalData);
  // The table of one port is taken once, before the cases, and the functions below keep using this
  // reference. The port must therefore stay the same throughout the test.
  TLossCompen& loss = cal.LossTable(cal.Setup().PowerCalPort);
  // A fatal check, because building the table of cases below already dereferences this editor.
  ASSERT_NE(main->Controllers().Cellar().CableTableEditor(), nullptr);
  struct Case {
    const char* page;
    TEmiStringGrid& grid;
    std::function<int()> entries;
    std::function<void()> addRow;
    // The key that deletes the current row's entry; none where no key follows the row.
    const char* deleteKey = nullptr;
    // The empty row below the entries that appends.
    int appendRows = 1;
  };
  // The last two editors have no key that follows the row. The segment editor also has no append
  // row, hence its 0; the cable editor keeps the default of 1.
  const Case cases[] = {
      {"bbLimitEdit", main->Controllers().Cellar().Editors().LimitEdit1.Grid(), [&] { return Trace().Limits().GetLimitLine().SegmentCount(); },
       [&] { Trace().Limits().GetLimitLine().InsertSegment(0); }, "btLimitDelete"},
      {"bbRippleLimitEdit", main->Controllers().Cellar().Editors().RippleLimitEdit1.Grid(), [&] { return Trace().Limits().GetRippleLimit().BandCount(); },
       [&] { Trace().Limits().GetRippleLimit().InsertBand(0); }, "btRippleLimitDelete"},
      {"bbLossCompenEdit", main->Controllers().Cellar().Editors().LossCompenEdit1.Grid(), [&] { return loss.Count(); },
       [&] { loss.AddPoint(loss.Count() - 1); }, "btLossCompenDelete"},
      {"bbSegmEdit", main->Controllers().Cellar().Editors().SegmEdit1.sgSegm, [&] { return Range().Plan().GetSegmentCount(); },
       [&] { Range().Plan().InsertSegment(0); }, nullptr, 0},
      {"bbCableTable", main->Controllers().Cellar().CableTableEditor()->sgCableTable, [&] { return cables.Count(); },
       [&] { cables.InsertEntry(0); }},
  };
  // Each editor goes through three stages: filled while in front, left alone while behind, and
  // refilled on its return. The bookkeeping counts rows, so it works without knowing the contents.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    TEmiStringGrid& grid = c.grid;
    // Header and append rows are taken off to leave the entries. With one header row, one entry
    // and one append row, 3 - 1 - 1 gives 1.
    const auto shownRows = [&] { return grid.RowCount() - grid.FixedRows() - c.appendRows; };
    c.addRow();
    Front(c.page);
    Refresh();
    EXPECT_EQ(shownRows(), c.entries()) << "filled in front";
    if (c.deleteKey) {
      // The tables with a delete key must start empty, so that data row 0 is the single entry and
      // data row 1 is the append row in the moves below.
      ASSERT_EQ(c.entries(), 1);
      EXPECT_EQ(grid.Cell(0, 1), "1");
      grid.MoveTo(grid.Col(), grid.FixedRows());
      Refresh();
      EXPECT_TRUE(Key(c.deleteKey).Enabled()) << "row 0 names an entry";
      // The cursor is left here on purpose: the end of the case relies on it still standing on
      // data row 1.
      grid.MoveTo(grid.Col(), grid.FixedRows() + 1);
      Refresh();
      EXPECT_FALSE(Key(c.deleteKey).Enabled()) << "the empty append row";
    }

    // The new entry is added with the page behind. Neither the countdown nor the full refresh may
    // refill the grid, so it lags the table by exactly one row.
    Front("bbMain");
    c.addRow();
    Refresh();
    main->Controllers().SoftKeys().RefreshAll();
    EXPECT_EQ(shownRows(), c.entries() - 1) << "a page behind does not refill its editor";
    // No Refresh() follows, so the refill has to come from the page moving to the front.
    Front(c.page);
    EXPECT_EQ(shownRows(), c.entries()) << "coming to the front refills it";
    if (c.deleteKey) {
      EXPECT_EQ(grid.Cell(0, 2), "2");
      // The cursor has not moved since the append row was current. The refill put an entry under
      // it, so the same row now enables the key.
      EXPECT_TRUE(Key(c.deleteKey).Enabled()) << "row 1 is now the second entry";
    }
  }
}

// The cable editor's "Select" key is checked while the current row is the channel's cable.
TEST_F(SoftKeyRefreshTest, TheSelectCableKeyFollowsTheCableEditorsCurrentRow) {
  ASSERT_NE(main->Controllers().Cellar().CableTableEditor(), nullptr);
  // The cases use rows up to 2, so the table must bring at least three entries with it.
  ASSERT_GE(cables.Count(), 3);
  TEmiStringGrid& grid = main->Controllers().Cellar().CableTableEditor()->sgCableTable;
  struct Case {
    const char* what;
    int selected;
    // Counted from the first row below the header. A value equal to the number of cables is the
    // append row.
    int row;
    bool checked;
  };
  const Case cases[] = {
      {"the selected cable's row", 2, 2, true},
      {"another entry", 2, 1, false},
      {"the first entry selected", 0, 0, true},
      {"no cable selected", -1, 0, false},
      {"the append row, no cable selected", -1, cables.Count(), false},
  };
  Front("bbCableTable");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Channel().SelectedCable = c.selected;
    grid.MoveTo(grid.Col(), grid.FixedRows() + c.row);
    // The append row must report its own position and not -1. Otherwise it would equal the -1 of
    // "no cable selected" and the key would be checked by accident.
    ASSERT_EQ(main->Controllers().Cellar().CableTableEditor()->GetCurrentRow(), c.row);
    Refresh();
    EXPECT_EQ(Key("btSelectCable").Checked(), c.checked);
  }
}

// Values from a damaged state or a remote command that name no key of their page check none,
// and the page title and its opener show no stale choice.
TEST_F(SoftKeyRefreshTest, AValueOutsideItsPageChecksNoKey) {
  // The values are written straight into the fields, as they would arrive from outside. The
  // optional first step is for pages that show no choice by themselves, such as the markers while
  // all are off.
  struct Case {
    const char* what;
    const char* page;
    std::function<void()> change;
    // What makes the page show a choice first.
    std::function<void()> before = [] {};
  };
  const Case cases[] = {
      {"trigger mode", "bbTrigger", [&] { Range().Raw().TriggerMode = 7; }},
      {"sweep type", "bbSweepType", [&] { Range().Plan().SweepType = -3; }},
      {"active marker", "bbActiveMarker", [&] { static_cast<TraceMarkerSetSettings&>(Trace().Markers()).ActiveMarkerIndex = 99; },
       [&] { SetMarkerEnabled(Trace(), 0, true); }},
      {"marker alignment", "bbMarkerAlign", [&] { Channel().MarkerAlign = 12; }},
      {"voltmeter range", "bbVoltRange", [&] { Range().Raw().VoltRange[0] = 40; },
       [&] { Channel().SetTraceMeasurement(0, kMeasVoltmeter1, 0, 0); }},
  };
  // There is no preset between the cases, so earlier outside values stay in the model. The later
  // full refreshes therefore meet several of them at once.
  for (const Case& c : cases) {
    c.before();
    Front(c.page);
    Refresh();
    bool chosen = false;
    for (int i = 0; i < pages.at(c.page)->ButtonCount(); ++i) chosen |= pages.at(c.page)->GetButton(i)->Checked();
    // Guards the rest of the case: without a choice beforehand, finding no checked key would prove
    // nothing about clearing it.
    EXPECT_TRUE(chosen) << c.what << ": a choice before the change";
    c.change();
    Refresh();
    const TKivButtonBar& page = *pages.at(c.page);
    for (int i = 0; i < page.ButtonCount(); ++i) EXPECT_FALSE(page.GetButton(i)->Checked()) << c.what << " key " << i;
    EXPECT_EQ(page.TopButton().SubCaption(), "") << c.what;
    // Has no check of its own. It runs the rules of the pages behind as well, which must get
    // through without using the value as an index to a key.
    main->Controllers().SoftKeys().RefreshAll();  // every page's rules, with the value still outside
  }
}

TEST_F(SoftKeyRefreshTest, NothingIsWrittenBeforeTheStartUpOrWithoutRegisteredKeys) {
  // This window gets no modules and its delayed start-up is never run. Both calls have to return
  // without touching a key or a missing module; there is nothing further to compare.
  TMain early(MainWindowModules{}, true);
  early.Controllers().SoftKeys().RefreshAll();
  early.Controllers().SoftKeys().Sync();
  // Rules whose keys are not registered do nothing.
  main->Controllers().SoftKeys().Keys().Clear();
  // The page still exists but the registry no longer knows it. With its rules active, format 9
  // would put "Smith(Log)" here, so an unchanged text shows that they were skipped.
  pages.at("bbFormat")->TopButton().SetSubCaption("as before");
  Trace().Scales().SetFormat(9);
  main->Controllers().SoftKeys().RefreshAll();
  Refresh();
  EXPECT_EQ(pages.at("bbFormat")->TopButton().SubCaption(), "as before");
}

}  // namespace
}  // namespace orbel::test
