// The main window's panels: the bottom panel's one operation and its height, the layout of the
// soft-key panel, graph area, bottom panel and status bar, the marker table shown through the
// marker settings, and the start-up's and the channel windows' ways into the soft-key pages.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "calkit/kits/cal_kits_dm.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/channel_window.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "platform/poll_event_loop.h"

namespace orbel::test {
namespace {

using E = CellarEditor;

// Each step shows or hides one editor; after it the panel shows the front editor given.
TEST(Cellar, ShowsTheLastShownEditorAndStaysWhileAnotherShows) {
  struct Step {
    E editor;
    bool show;
    std::optional<E> front;
  };
  const Step steps[] = {
      {E::MarkerTable, true, E::MarkerTable},
      {E::SegmEdit, true, E::SegmEdit},
      {E::SegmEdit, true, E::SegmEdit},        // shown again: no change
      {E::MarkerTable, true, E::MarkerTable},  // shown again: to the front
      {E::MarkerTable, false, E::SegmEdit},    // the panel stays with the other editor
      {E::LimitEdit, false, E::SegmEdit},      // not shown: nothing
      {E::SegmEdit, false, std::nullopt},      // the last one gone: the panel hides
      {static_cast<E>(99), true, std::nullopt},
      {static_cast<E>(-1), true, std::nullopt},
  };
  TCellar cellar;
  int changes = 0;
  cellar.OnChange = [&] { ++changes; };
  const int expectedChanges[] = {1, 2, 2, 3, 4, 4, 5, 5, 5};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    cellar.ShowEditor(steps[i].editor, steps[i].show);
    EXPECT_EQ(cellar.Front(), steps[i].front);
    EXPECT_EQ(cellar.Visible(), steps[i].front.has_value());
    EXPECT_EQ(changes, expectedChanges[i]);
  }
}

TEST(Cellar, IsAShareOfTheClientHeightThatTheSplitterSets) {
  TCellar cellar;
  EXPECT_EQ(cellar.Ratio(), 0.312);
  EXPECT_EQ(cellar.Height(768), 239) << "239.6 truncated";
  EXPECT_EQ(cellar.Height(700), 218);
  EXPECT_EQ(cellar.Height(-5), 0);
  cellar.SplitterMoved(350, 700);
  EXPECT_EQ(cellar.Ratio(), 0.5);
  EXPECT_EQ(cellar.Height(1000), 500) << "kept through a resize";
  cellar.SplitterMoved(900, 700);
  EXPECT_EQ(cellar.Ratio(), 1.0);
  cellar.SplitterMoved(-40, 700);
  EXPECT_EQ(cellar.Ratio(), 0.0);
  cellar.SplitterMoved(100, 0);
  EXPECT_EQ(cellar.Ratio(), 0.0) << "an empty client area changes nothing";
}

TEST(MainWindowLayout, PlacesThePanelsAroundTheGraphArea) {
  TCellar hidden, shown;
  shown.ShowEditor(E::MarkerTable, true);
  struct Case {
    const char* what;
    int w, h, keys, status;
    const TCellar& cellar;
    TRect graph, cellarRect, softKeys;
  };
  const Case cases[] = {
      {"no bottom panel", 1000, 700, 128, 18, hidden, {0, 0, 872, 682}, {}, {872, 0, 1000, 682}},
      {"bottom panel", 1000, 700, 128, 18, shown, {0, 0, 872, 461}, {0, 464, 872, 682}, {872, 0, 1000, 682}},
      {"panel taller than the room", 1000, 100, 128, 90, shown, {0, 0, 872, 0}, {0, 3, 872, 10}, {872, 0, 1000, 10}},
      {"no soft keys", 800, 600, 0, 0, hidden, {0, 0, 800, 600}, {}, {800, 0, 800, 600}},
      {"negative and oversized inputs", -4, 50, 900, 70, shown, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MainWindowLayout l = LayOutMainWindow(c.w, c.h, c.keys, c.status, c.cellar);
    EXPECT_EQ(l.graphArea, c.graph);
    EXPECT_EQ(l.cellar, c.cellarRect);
    EXPECT_EQ(l.softKeys, c.softKeys);
    EXPECT_EQ(l.statusBar.bottom, std::max(0, c.h));
    EXPECT_EQ(l.splitter.bottom, l.cellar.top);
    if (c.cellar.Visible() && l.leftFrame.Height() >= kCellarSplitterHeight) {
      EXPECT_EQ(l.splitter.Height(), kCellarSplitterHeight);
    }
  }
}

class MainWindowPanels : public ::testing::Test {
protected:
  MainWindowPanels() {
    platform::installMainLoop(&loop);
    // A handler already on the marker settings (the readout digits' binding) keeps running.
    markers.OnChange = [this](TMarkerProperties&) { ++earlierHandlerRuns; };
  }
  ~MainWindowPanels() override {
    if (main) main->Shutdown();
    main.reset();
    platform::installMainLoop(nullptr);
  }
  TMain& Make(bool hidden = true) {
    MainWindowModules m;
    m.display = &display;
    m.markers = &markers;
    m.calKits = &kits;
    m.panelsChanged = [this] { ++panelChanges; };
    m.adoptSoftKeyPages = [this](const std::vector<TKivButtonBar*>& p) { adopted = p; };
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), hidden);
    main->Controllers().SoftKeys().Keys().AddKey("btMarkerTable", markerTableKey);
    main->Controllers().SoftKeys().Keys().AddKey("btStimulusPrecision", stimulusKey);
    main->DelayedStartup();
    return *main;
  }
  // The window's own pages, built from the page table.
  TKivButtonBar& Page(const std::string& name) { return *main->Controllers().SoftKeys().Keys().Page(name); }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  TCalKitsDM kits;
  TKivSpeedButton markerTableKey, stimulusKey;
  std::vector<TKivButtonBar*> adopted;
  int panelChanges = 0;
  int earlierHandlerRuns = 0;
  std::unique_ptr<TMain> main;
};

// The graph area is the client area less the soft-key panel, the status bar and, while it
// shows, the bottom panel with its splitter; the marker settings show and hide the table.
TEST_F(MainWindowPanels, TheGraphAreaGivesWayToThePanelsAndTheMarkerTableShowsBelowIt) {
  TMain& m = Make();
  m.Controllers().Panels().SetClientSize(1000, 700);
  const int keys = m.Controllers().SoftKeys().PanelWidth(), status = m.Controllers().Status().Bar().Height();
  ASSERT_GT(keys, 0);
  ASSERT_GT(status, 0);
  const TRect full{0, 0, 1000 - keys, 700 - status};
  EXPECT_EQ(m.Controllers().Panels().Layout().graphArea, full);
  EXPECT_EQ(m.Controllers().Panels().Layout().softKeys, (TRect{1000 - keys, 0, 1000, 700 - status}));
  EXPECT_EQ(m.Controllers().Arrangement().ViewBounds(0), full) << "the channel window fills the graph area";

  panelChanges = 0;
  markers.SetMarkerTable(true);
  EXPECT_TRUE(markerTableKey.Checked());
  EXPECT_EQ(m.Controllers().Cellar().Panel().Front(), CellarEditor::MarkerTable);
  EXPECT_EQ(m.Controllers().Panels().Layout().cellar.Height(), 218) << "0.312 of the client height";
  EXPECT_EQ(m.Controllers().Panels().Layout().cellar.bottom, 700 - status);
  EXPECT_EQ(m.Controllers().Panels().Layout().graphArea.bottom, 700 - status - 218 - kCellarSplitterHeight);
  EXPECT_EQ(m.Controllers().Arrangement().ViewBounds(0), m.Controllers().Panels().Layout().graphArea);
  EXPECT_GE(panelChanges, 1);
  EXPECT_EQ(earlierHandlerRuns, 1);

  // Another editor keeps the panel when the marker table goes.
  m.Controllers().Cellar().Show(CellarEditor::SegmEdit, true);
  markers.SetMarkerTable(false);
  EXPECT_FALSE(markerTableKey.Checked());
  EXPECT_EQ(m.Controllers().Cellar().Panel().Front(), CellarEditor::SegmEdit);
  EXPECT_EQ(m.Controllers().Panels().Layout().cellar.Height(), 218);
  m.Controllers().Cellar().Show(CellarEditor::SegmEdit, false);
  EXPECT_FALSE(m.Controllers().Cellar().Panel().Visible());
  EXPECT_EQ(m.Controllers().Panels().Layout().graphArea, full);

  m.Controllers().Cellar().Show(CellarEditor::LimitEdit, true);
  m.Controllers().Cellar().SplitterMoved(350);
  EXPECT_EQ(m.Controllers().Cellar().Panel().Ratio(), 0.5);
  m.Controllers().Panels().SetClientSize(1000, 360);
  EXPECT_EQ(m.Controllers().Panels().Layout().cellar.Height(), 180) << "the splitter's share, kept through a resize";
  display.SetStatusFontSize(20);
  EXPECT_EQ(m.Controllers().Panels().Layout().statusBar.Height(), m.Controllers().Status().Bar().Height());
  EXPECT_EQ(m.Controllers().Panels().Layout().cellar.bottom, 360 - m.Controllers().Status().Bar().Height()) << "a taller status bar moves the panels";
}

TEST_F(MainWindowPanels, TheLocksAndTheHiddenDisplayTellTheFrontEnd) {
  TMain& m = Make();
  panelChanges = 0;
  m.Controllers().Locks().BeginOffsetAdjustLock();
  EXPECT_FALSE(m.Controllers().Locks().SoftKeysEnabled());
  EXPECT_FALSE(m.Controllers().Locks().LeftPartEnabled());
  m.Controllers().Locks().EndOffsetAdjustLock(true);
  m.Controllers().Locks().SetRemoteState(1);
  m.Controllers().Panels().HideDisplay();
  m.Controllers().Panels().ShowDisplay();
  EXPECT_EQ(panelChanges, 5);
}

// The start-up hands the pages to the panel and brings the root page to the front when the
// window shows; a hidden window leaves every page where it was.
TEST_F(MainWindowPanels, TheStartupShowsTheRootPageWhenTheWindowShows) {
  Make(false);
  EXPECT_EQ(adopted, main->Controllers().SoftKeys().Keys().Pages());
  EXPECT_TRUE(Page("bbMain").Topmost());
  EXPECT_TRUE(Page("bbMain").TopButton().Focused());
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page("bbMain"));
}

TEST_F(MainWindowPanels, AHiddenWindowShowsNoPage) {
  Make(true);
  EXPECT_EQ(adopted, main->Controllers().SoftKeys().Keys().Pages());
  for (const TKivButtonBar* page : adopted) EXPECT_FALSE(page->Topmost()) << page->Name();
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), nullptr);
}

// The channel windows' events: a press gives the page in front the focus, the segment request
// opens the segment page, a refresh repaints the marker table only while it shows.
TEST_F(MainWindowPanels, ChannelWindowsReachThePagesAndTheMarkerTable) {
  TMain& m = Make(false);
  TView& view = m.Controllers().ChannelWindows().View(0);
  Page("bbFormat").SetTopmost(true);
  Page("bbMain").TopButton().SetFocus();
  ASSERT_FALSE(Page("bbFormat").TopButton().Focused());
  view.OnMouseDown(view);
  EXPECT_TRUE(Page("bbFormat").TopButton().Focused());
  view.OnSegmEdit(view);
  EXPECT_TRUE(Page("bbSegmEdit").Topmost());

  int repaints = 0;
  m.Controllers().ChannelWindows().RepaintMarkerTable = [&] { ++repaints; };
  view.OnRefresh(view);
  EXPECT_EQ(repaints, 0);
  markers.SetMarkerTable(true);
  view.OnRefresh(view);
  EXPECT_EQ(repaints, 1);
}

// After the shut-down the marker settings reach only the handler that was there before.
TEST_F(MainWindowPanels, TheShutdownGivesTheMarkerSettingsTheirEarlierHandlerBack) {
  TMain& m = Make();
  m.Shutdown();
  earlierHandlerRuns = 0;
  markers.SetMarkerTable(true);
  EXPECT_EQ(earlierHandlerRuns, 1);
  EXPECT_FALSE(m.Controllers().Cellar().Panel().Visible());
  EXPECT_FALSE(markerTableKey.Checked());
  markers.SetStimulusPrecision(6);
  EXPECT_EQ(stimulusKey.SubCaption(), "8") << "as the installation's run left it";
}

TEST(LayoutPictures, EachLayoutKeyHasItsOwnOneGlyphPicture) {
  for (int i = 1; i <= 16; ++i)
    for (const char* kind : {"chan_layout_", "trace_layout_"}) {
      const std::string name = kind + std::to_string(i);
      const TPicture picture = TPicture::FromResource(name.c_str());
      ASSERT_FALSE(picture.Empty()) << name;
      EXPECT_EQ(picture.Width() / picture.Height(), 1) << name;
    }
}

}  // namespace
}  // namespace orbel::test
