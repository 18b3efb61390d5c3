// The main window's keys by name: the display hook's rows on a small table of real soft keys and
// pages, the soft-key rows by font size, the RF output key of the power trip, and the footers of
// hidden channel status bars.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/editors/marker_table.h"
#include "calkit/kits/cal_kits_dm.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/channel_window.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "model/channel/channel.h"
#include "platform/poll_event_loop.h"
#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "sweep/scanner/scanner_module.h"
#include "support/sweep/scanner_test_access.h"

namespace orbel::test {
namespace {

// The keys the display hook writes, standing for the soft-key pages' own.
const char* const kKeyNames[] = {
    "btFullScreen",     "btInvertColor",    "btMainMenu",        "btCoupleFonts",      "btFontItem",
    "btFontSize",       "btChanFontSize",   "btChanStateFontSize", "btStatusFontSize", "btBtnFontSize",
    "btFontMenuBarSize", "btColorBkgndR",   "btColorBkgndG",     "btColorBkgndB",      "btColorGridR",
    "btColorMenuFontB", "btTraceWidth",     "btMemWidth",        "btFreqLabel",        "btCycleTimeLink",
    "btCycleTimeEnable", "btMkrCustomColor", "btColorMkrR",      "btMkrColorDlg",      "btColorMemG",
    "btColorTraceR",    "btColorTraceG",    "btColorTraceB",     "btRFOut"};

// Fixture that stands in loose buttons and bars for the window's own. Make registers them under
// their names in the window's key lookup, a test then changes display or the model, and the result
// is read back from the buttons through Key and Sub.
class WindowKeys : public ::testing::Test {
protected:
  WindowKeys() {
    // The loop goes in before a window exists and comes out last in the destructor, so building
    // the window and shutting it down both run with it installed.
    platform::installMainLoop(&loop);
    for (const char* name : kKeyNames) {
      keys[name] = std::make_unique<TKivSpeedButton>();
      // A marker text: a key that still reads "unset" was not written by a hook, which an empty
      // caption could not show.
      keys[name]->SetSubCaption("unset");
    }
    // The four common-size keys carry their sizes as tags.
    for (auto [name, tag] : {std::pair{"btFontSmall", 11}, {"btFontMedium", 14}, {"btFontLarge", 16}, {"btFontMax", 22}}) {
      // These four are not in kKeyNames, so they are created here. The tag is what ties a key to a
      // size: at common size 14 the key tagged 14, btFontMedium, is the checked one.
      keys[name] = std::make_unique<TKivSpeedButton>();
      keys[name]->SetTag(tag);
    }
    MakePage("bbTraceStyle", 4);
    MakePage("bbMain", 3);
  }
  ~WindowKeys() override {
    // main is null when a test has not called Make, and also when a derived fixture has already
    // torn the window down.
    if (main) main->Shutdown();
    main.reset();
    InstallScannerModule(nullptr);
    platform::installMainLoop(nullptr);
  }
  void MakePage(const std::string& name, int n) {
    auto page = std::make_unique<TKivButtonBar>();
    // panel is declared before pages, so it is destroyed after them and the bars do not outlive
    // their parent.
    page->SetParent(&panel);
    for (int i = 0; i < n; ++i) page->CreateButton().SetTop(i * 30);
    page->SetBounds(0, 0, 120, 400);
    // Called last, when the buttons and the bounds are in place.
    page->Loaded();
    pages[name] = std::move(page);
  }
  // Builds and starts the window. With registerKeys false the fixture's buttons stay outside the
  // lookup, so the hooks have to cope with names they cannot find.
  TMain& Make(bool registerKeys = true) {
    MainWindowModules m;
    m.display = &display;
    m.calKits = &kits;
    // Read when the test calls Make, not while the base is constructed, so an engine set in a
    // derived fixture's constructor still arrives.
    m.engine = engine;
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    if (registerKeys) {
      // Registered before DelayedStartup, so the start-up run of the hook already writes the
      // defaults on these keys.
      for (auto& [name, key] : keys) main->Controllers().SoftKeys().Keys().AddKey(name, *key);
      for (auto& [name, page] : pages) main->Controllers().SoftKeys().Keys().AddPage(name, *page);
      main->Controllers().SoftKeys().Keys().AddMenuItem("miHideSoftkeyBar", hideSoftKeys);
      main->Controllers().SoftKeys().Keys().AddMenuItem("miRFOut", rfOut);
    }
    main->DelayedStartup();
    return *main;
  }
  // at() throws on an unknown name, where operator[] would add a null entry that is then
  // dereferenced.
  TKivSpeedButton& Key(const std::string& name) { return *keys.at(name); }
  std::string Sub(const std::string& name) { return Key(name).SubCaption(); }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  // display is built on markers, so markers has to be declared first.
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  TCalKitsDM kits;
  TControlContainer panel;
  std::map<std::string, std::unique_ptr<TKivSpeedButton>> keys;
  std::map<std::string, std::unique_ptr<TKivButtonBar>> pages;
  TMainMenuItem hideSoftKeys, rfOut;
  TScannerModule* engine = nullptr;  // the window's, where the fixture has one
  std::unique_ptr<TMain> main;
};

// Works on a bare lookup without a window: names that find nothing, names registered twice, then
// Clear.
TEST(MainWindowKeyLookup, FindsOnlyWhatIsRegisteredAndItsRowsDoNothingElse) {
  TMainWindowKeys lookup;
  EXPECT_EQ(lookup.Key("btFullScreen"), nullptr);
  EXPECT_EQ(lookup.Page("bbMain"), nullptr);
  EXPECT_EQ(lookup.MenuItem("miRFOut"), nullptr);
  // Rows on names that find nothing change nothing and do not fail.
  lookup.SetChecked("btFullScreen", true);
  lookup.SetSubCaption("btFullScreen", "ON");
  lookup.SetEnabled("btFullScreen", false);
  lookup.SetMenuChecked("miRFOut", true);
  lookup.CheckPageKey("bbMain", 0);
  TKivSpeedButton first, second;
  lookup.AddKey("btFullScreen", first);
  lookup.AddKey("btFullScreen", second);
  EXPECT_EQ(lookup.Key("btFullScreen"), &second) << "a second registration replaces the first";
  EXPECT_EQ(lookup.Key("btfullscreen"), nullptr) << "names are the controls' own, case and all";
  lookup.SetChecked("btFullScreen", true);
  EXPECT_TRUE(second.Checked());
  EXPECT_FALSE(first.Checked());
  TKivButtonBar a, b;
  lookup.AddPage("bbMain", a);
  lookup.AddPage("bbMain", b);
  // The second bar also takes the first one's place in Pages(), so walking the pages does not meet
  // a replaced bar.
  EXPECT_EQ(lookup.Pages(), (std::vector<TKivButtonBar*>{&b}));
  // The buttons and bars are locals declared after the lookup and die before it, and after Clear
  // neither the key nor the page list refers to them.
  lookup.Clear();
  EXPECT_EQ(lookup.Key("btFullScreen"), nullptr);
  EXPECT_TRUE(lookup.Pages().empty());
}

TEST_F(WindowKeys, WithoutRegisteredKeysTheHooksRunAndTheKeysStayUntouched) {
  Make(false);
  display.SetCommonFontSize(16);
  display.SetFullScreen(true);
  EXPECT_EQ(Sub("btFontSize"), "unset");
  EXPECT_FALSE(Key("btFullScreen").Checked());
  // The window's own pages from the page table are there in any case, and size the panel.
  EXPECT_GT(main->Controllers().SoftKeys().PanelWidth(), 0);
}

// Each display change and the keys it must reach.
TEST_F(WindowKeys, EachDisplayChangeReachesItsKeys) {
  // One window serves all the cases below; it is needed by name for the checks on the menu bar.
  TMain& m = Make();
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<void()> check;
  };
  // The cases run in order on the same display and their changes add up. "own channel size" finds
  // btStatusFontSize at 14 because "common size 14" ran just before it.
  const Case cases[] = {
      {"full screen", [&] { display.SetFullScreen(true); }, [&] { EXPECT_TRUE(Key("btFullScreen").Checked()); }},
      {"inverted colours", [&] { display.SetInvertColor(true); },
       [&] { EXPECT_TRUE(Key("btInvertColor").Checked()); }},
      {"menu bar off", [&] { display.SetShowMainMenu(false); },
       [&] {
         EXPECT_EQ(Sub("btMainMenu"), "OFF");
         EXPECT_FALSE(m.Controllers().Menus().Bar().visible);
       }},
      {"common size 14", [&] { display.SetCommonFontSize(14); },
       [&] {
         // The caption runs opposite to the coupling: "OFF" while the sizes are coupled, "ON" once
         // one has its own value.
         EXPECT_EQ(Sub("btCoupleFonts"), "OFF");
         EXPECT_EQ(Sub("btFontItem"), "OFF");
         EXPECT_EQ(Sub("btFontSize"), "14");
         EXPECT_EQ(Sub("btChanFontSize"), "14");
         EXPECT_FALSE(Key("btChanFontSize").Enabled()) << "coupled sizes disable the specific keys";
         EXPECT_TRUE(Key("btFontMedium").Checked());
         EXPECT_FALSE(Key("btFontLarge").Checked());
       }},
      {"own channel size", [&] { display.SetChanFontSize(18); },
       [&] {
         // Setting a specific size is enough to uncouple the sizes; the case makes no separate
         // call for it.
         EXPECT_EQ(Sub("btCoupleFonts"), "ON");
         EXPECT_EQ(Sub("btChanFontSize"), "18");
         EXPECT_EQ(Sub("btStatusFontSize"), "14") << "the other sizes keep the common one";
         EXPECT_TRUE(Key("btChanFontSize").Enabled());
         EXPECT_FALSE(Key("btFontMedium").Checked()) << "no common size is checked while uncoupled";
       }},
      {"background colour", [&] { display.SetBackgroundColor(RGB(1, 2, 3)); },
       [&] {
         // Three different components, so a key showing the wrong one would be noticed.
         EXPECT_EQ(Sub("btColorBkgndR"), "1");
         EXPECT_EQ(Sub("btColorBkgndG"), "2");
         EXPECT_EQ(Sub("btColorBkgndB"), "3");
       }},
      {"system colour", [&] { display.SetGridColor(clBtnFace); },
       [&] { EXPECT_EQ(Sub("btColorGridR"), std::to_string(RedOf(ColorToRGB(clBtnFace)))); }},
      {"line widths", [&] {
         display.SetTraceWidth(3);
         display.SetMemWidth(2);
       },
       [&] {
         EXPECT_EQ(Sub("btTraceWidth"), "3");
         EXPECT_EQ(Sub("btMemWidth"), "2");
       }},
      {"trace style", [&] { display.SetTraceStyle(2); },
       [&] {
         const TKivButtonBar& page = *pages.at("bbTraceStyle");
         // The style is the place of the key on the page: style 2 checks the third of the four
         // buttons and leaves the others clear.
         for (int i = 0; i < page.ButtonCount(); ++i) EXPECT_EQ(page.GetButton(i)->Checked(), i == 2) << i;
       }},
      {"cycle time", [&] { display.SetCycleTimeEnable(true); },
       [&] {
         // One switch reaches three keys, the frequency label's among them.
         EXPECT_EQ(Sub("btCycleTimeLink"), "ON");
         EXPECT_EQ(Sub("btCycleTimeEnable"), "ON");
         EXPECT_EQ(Sub("btFreqLabel"), "ON");
       }},
      {"custom marker colour", [&] { display.SetMkrCustomColorEnable(true); },
       [&] {
         EXPECT_EQ(Sub("btMkrCustomColor"), "ON");
         EXPECT_TRUE(Key("btColorMkrR").Enabled());
         EXPECT_TRUE(Key("btMkrColorDlg").Enabled());
         EXPECT_FALSE(Key("btColorMemG").Enabled()) << "memory colours stay off";
       }},
      {"menu bar colours", [&] {
         display.SetMenuBarColor(RGB(9, 8, 7));
         display.SetMenuBarFontColor(RGB(0, 0, 255));
       },
       [&] {
         EXPECT_EQ(m.Controllers().Menus().Bar().color, RGB(9, 8, 7));
         EXPECT_EQ(m.Controllers().Menus().Bar().fontColor, RGB(0, 0, 255));
         // Blue alone is 255 in the colour set above, so this text cannot come from the red or
         // green part.
         EXPECT_EQ(Sub("btColorMenuFontB"), "255");
       }},
  };
  // The hook ran once at start-up: every key shows the defaults already.
  EXPECT_EQ(Sub("btFontSize"), std::to_string(display.Settings().FontSize));
  EXPECT_EQ(Sub("btCoupleFonts"), "OFF");
  EXPECT_FALSE(Key("btColorMkrR").Enabled());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // No refresh is called between change and check: the display's setter has to reach the keys by
    // itself.
    c.change();
    c.check();
  }
}

TEST_F(WindowKeys, TheColourKeysFollowTheActiveTraceOfTheActiveChannel) {
  TMain& m = Make();
  display.SetTraceColor(3, RGB(10, 20, 30));
  // The index is assigned on the channel, not through display, so the colour keys are refreshed by
  // hand before they are read.
  m.Controllers().ChannelWindows().View(0).Channel().ActiveTraceIndex = 3;
  m.Controllers().DisplayLook().RefreshColorKeys();
  EXPECT_EQ(Sub("btColorTraceR") + "," + Sub("btColorTraceG") + "," + Sub("btColorTraceB"), "10,20,30");
  // An index beyond the colour table (a damaged state) reads the last colour, never beyond.
  m.Controllers().ChannelWindows().View(0).Channel().ActiveTraceIndex = 99;
  // Index 99 falls back to kDisplayColors - 1, the entry written here. No RefreshColorKeys call
  // follows, since setting a trace colour updates the keys itself.
  display.SetTraceColor(kDisplayColors - 1, RGB(1, 1, 1));
  EXPECT_EQ(Sub("btColorTraceR"), "1");
}

// The soft-key rows by the effective soft-key font size, clamped to the table's ends.
TEST_F(WindowKeys, TheSoftKeyFontSizePicksTheRowOfTheTitleHeightAndThePanelWidth) {
  TMain& m = Make();
  struct Row {
    int size, effective, top, width;
  };
  // Columns are the size asked for, the size in effect, the title height and the panel width.
  // Asking for 40 ends at 22 and takes the row of 22 (91, 208); asking for 3 ends at 10 and takes
  // (50, 111).
  const Row rows[] = {{10, 10, 50, 111}, {16, 16, 67, 161}, {22, 22, 91, 208}, {40, 22, 91, 208}, {3, 10, 50, 111}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.size);
    display.SetBtnFontSize(r.size);
    EXPECT_EQ(display.GetBtnFontSize(), r.effective);
    // The row's width covers the keys alone; the panel adds the spacers on both sides, so size 16
    // gives 161 plus the two.
    EXPECT_EQ(m.Controllers().SoftKeys().PanelWidth(), r.width + kBtnSpacerLeftWidth + kBtnSpacerRightWidth);
    for (auto& [name, page] : pages) {
      EXPECT_EQ(page->TopButton().Height(), r.top) << name;
      EXPECT_EQ(page->Font().size, r.effective);
      EXPECT_EQ(page->TopButton().Font().size, r.effective);
      for (int i = 0; i < page->ButtonCount(); ++i) EXPECT_EQ(page->GetButton(i)->Font().size, r.effective);
    }
  }
  // The item says "hide", so its check mark is the inverse of SoftKeysVisible.
  EXPECT_FALSE(hideSoftKeys.checked);
  display.SetSoftKeysVisible(false);
  EXPECT_EQ(m.Controllers().SoftKeys().PanelWidth(), 0);
  EXPECT_TRUE(hideSoftKeys.checked);
}

TEST_F(WindowKeys, HiddenChannelStatusBarsLeaveEveryFooterWithoutHeight) {
  TMain& m = Make();
  m.Controllers().Panels().SetClientSize(800, 600);
  // Both values are taken before hiding, as the later check needs the old bottom edge plus the old
  // footer height.
  const int paintBottom = m.Controllers().ChannelWindows().View(0).PaintAreaRect().bottom;
  const int footer = m.Controllers().ChannelWindows().View(0).FooterRect().Height();
  EXPECT_EQ(footer, display.GetChanStateFontSize() + 3);
  display.SetChannelStatusVisible(false);
  for (int i = 0; i < kChannelWindowCount; ++i) EXPECT_TRUE(m.Controllers().ChannelWindows().View(i).FooterHidden()) << i;
  EXPECT_EQ(m.Controllers().ChannelWindows().View(0).FooterRect().Height(), 0);
  EXPECT_EQ(m.Controllers().ChannelWindows().View(0).PaintAreaRect().bottom, paintBottom + footer) << "the diagrams take the footer's room";
  // Later display changes keep them hidden; showing them brings the windows' own footer back.
  display.SetCommonFontSize(12);
  EXPECT_EQ(m.Controllers().ChannelWindows().View(0).FooterRect().Height(), 0);
  display.SetChannelStatusVisible(true);
  // The size of 12 was set while the footers were hidden and still counts once they are shown: 12
  // + 3 = 15.
  EXPECT_EQ(m.Controllers().ChannelWindows().View(0).FooterRect().Height(), 12 + 3) << "the channel-state font size of 12";
  EXPECT_EQ(m.Controllers().ChannelWindows().View(0).PaintAreaRect().bottom, m.Controllers().ChannelWindows().View(0).FooterRect().top);
  // A window laid out later while hidden has no footer either.
  display.SetChannelStatusVisible(false);
  m.Controllers().Arrangement().SetChannelLayout(3);
  EXPECT_EQ(m.Controllers().ChannelWindows().View(1).FooterRect().Height(), 0);
}

TEST_F(WindowKeys, EveryChannelWindowTakesTheChannelAndChannelStateFontSizes) {
  TMain& m = Make();
  m.Controllers().Panels().SetClientSize(800, 600);
  // Uncoupled first, so that 16 can go to the diagrams and 13 to the footers without one changing
  // the other.
  display.SetCoupleFontSize(false);
  display.SetChanFontSize(16);
  display.SetChanStateFontSize(13);
  for (int i = 0; i < kChannelWindowCount; ++i) {
    EXPECT_EQ(FontPixelHeight(m.Controllers().ChannelWindows().View(i).DiagramFont()), 16) << i;
    EXPECT_EQ(m.Controllers().ChannelWindows().View(i).FooterFontSize(), 13) << i;
  }
  EXPECT_EQ(m.Controllers().ChannelWindows().View(0).FooterRect().Height(), 13 + 3);
  // Coupled, both follow the common size.
  display.SetCoupleFontSize(true);
  display.SetCommonFontSize(20);
  EXPECT_EQ(FontPixelHeight(m.Controllers().ChannelWindows().View(15).DiagramFont()), 20);
  EXPECT_EQ(m.Controllers().ChannelWindows().View(15).FooterFontSize(), 20);
}

TEST_F(WindowKeys, TheMarkerTableAndTheEditorsFollowTheirFontSizesUntilRemoved) {
  TMain& m = Make();
  display.SetCoupleFontSize(false);
  display.SetChanFontSize(15);
  display.SetChanStateFontSize(12);
  TMarkerTable table(m.Analyzer(), display, markers);
  int editorSize = 0;
  // AddFont calls the function at once with the current size and again after each change; the
  // number it returns is what RemoveFont takes.
  const int tableFont = m.Controllers().Cellar().AddFont(CellarController::FontArea::MarkerTable, [&table](int pixels) {
    TFont font = table.Font();
    // Pixels to points at 96 dpi in whole numbers: 15 * 72 / 96 gives 11, and 20 gives 15. Only
    // the size of the copied font changes, so its other attributes are kept.
    font.size = pixels * 72 / 96;
    table.SetFont(font);
  });
  const int editorFont = m.Controllers().Cellar().AddFont(CellarController::FontArea::Editors, [&editorSize](int pixels) { editorSize = pixels; });
  EXPECT_EQ(table.Font().size, 15 * 72 / 96) << "applied at once";
  EXPECT_EQ(editorSize, 12);
  display.SetChanFontSize(20);
  display.SetChanStateFontSize(18);
  EXPECT_EQ(table.Font().size, 20 * 72 / 96);
  EXPECT_EQ(editorSize, 18);
  // Both functions hold references to locals of this test, while the window lives on until the
  // fixture's destructor, so they are removed before those locals go.
  m.Controllers().Cellar().RemoveFont(tableFont);
  m.Controllers().Cellar().RemoveFont(editorFont);
  display.SetChanStateFontSize(10);
  // Still 18 although the size is now 10: a removed function is no longer called.
  EXPECT_EQ(editorSize, 18);
}

// The same fixture with a scanner module on a simulated sweep behind the window.
class WindowKeysOnEngine : public WindowKeys {
protected:
  WindowKeysOnEngine() { engine = &module; }
  ~WindowKeysOnEngine() override {
    // The window has to end here. module and swept are destroyed before the base destructor runs,
    // and a window shut down there would still hold a pointer to the destroyed module.
    if (main) main->Shutdown();
    main.reset();
  }
  SweptChannels swept{SweepBackend::Simulation};
  // Refers to the scanner in swept, so it is declared after it; the installation below comes last
  // and is undone first.
  TScannerModule module{*swept.scanner};
  ScopedInstall moduleSeam{InstallScannerModule, &module};
};

TEST_F(WindowKeysOnEngine, APowerTripShowsTheRFOutputSwitchOnItsKeyAndMenuItem) {
  TMain& m = Make();
  TScanner& s = *swept.scanner;
  for (bool on : {false, true}) {
    TScannerTestAccess::Settings(s).RFOut = on;
    // The trip is set in both rounds, so the key and the menu item can differ between them only
    // through RFOut: they show the switch, not the trip.
    TScannerTestAccess::Status(s).SetPowerTripped({true, false});
    // The settings and status are written directly, so the window is told of the change by hand.
    m.Controllers().Status().PowerTripChanged();
    EXPECT_EQ(Sub("btRFOut"), on ? "ON" : "OFF");
    EXPECT_EQ(rfOut.checked, on);
  }
}

}  // namespace
}  // namespace orbel::test
