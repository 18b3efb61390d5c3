// The main menu on the real pages and the program's table: each kind of item does what its key
// does (the key pressed, then the item clicked, checked on the model), the items that stand for
// a page's key by place resolve to that key, and a damaged table names its line.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/keys/page_table.h"
#include "app/keys/soft_key_pages.h"
#include "app/keys/main_menu.h"
#include "app/main_window.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "foundation/files/data_folders.h"
#include "foundation/alerts/message_boxes.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_store.h"
#include "model/scan_range.h"
#include "support/controls/editor_fakes.h"
#include "support/scoped_install.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace {
namespace main_menu_test {

namespace fs = std::filesystem;

// Keeps the texts of the boxes: a menu item that fails shows its error as its key would.
struct RecordedBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string&, int flags) override {
    texts.push_back(text);
    return UnattendedMessageBoxAnswer(flags);
  }
  std::vector<std::string> texts;
};

class MainMenu : public ::testing::Test {
protected:
  MainMenu() {
    SetMessageBoxPresenter(&boxes);
    ClearStateFolder();
    MainWindowModules m;
    m.calKits = &kits;
    m.channelStore = &store;
    m.dialogs = &dialogs;
    m.display = &display;
    m.markers = &markers;
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
  }
  ~MainMenu() override {
    main->Shutdown();
    main.reset();
    SetMessageBoxPresenter(nullptr);
    ClearStateFolder();
  }
  static void ClearStateFolder() {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(GetDataFolder(DataFolder::State, true), ec)) fs::remove_all(e.path(), ec);
  }

  TMainMenu& Menu() { return main->Controllers().Menus().MainMenu(); }
  void Click(const std::string& item) { ASSERT_TRUE(Menu().Click(item)) << item; }
  TKivSpeedButton& Key(KeyId id) { return main->Controllers().SoftKeys().Pages().Key(id); }
  TKivButtonBar& Page(PageId id) { return main->Controllers().SoftKeys().Pages().Page(id); }
  bool InFront(PageId id) { return main->Controllers().SoftKeys().FrontPage() == &Page(id); }
  const MainMenuRow& Row(const std::string& item) { return Menu().Row(Menu().Find(item).value()); }

  ManualMainLoop loop;
  RecordedBoxes boxes;
  PaintingKeyEditorHost host;
  QueuedDialogs dialogs;
  CalDataChannelParts calDataParts;
  TraceChannelParts parts{&calDataParts};
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  TCalKitsDM kits;
  TChannelStore store;
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  std::unique_ptr<TMain> main;
};

TEST_F(MainMenu, TheProgramsTableHasTheNineMenusAndResolvesItsItemsToTheKeysTheyStandFor) {
  std::vector<std::string> tops;
  for (std::size_t i : Menu().Items(std::nullopt)) tops.push_back(Menu().Row(i).caption);
  EXPECT_EQ(tops, (std::vector<std::string>{"&Trace/Channel", "&Stimulus", "&Response", "&Display", "&Calibration",
                                            "&Markers", "&Analysis", "Sa&ve/Recall", "S&ystem"}));
  EXPECT_EQ(Row("miRespOpen").caption, "Response (Open) ") << "the trailing blank stays";
  // Items standing for a page's key by their place are the keys at those places.
  const struct {
    const char* item;
    KeyId key;
  } byPlace[] = {
      {"miRecallState3", KeyId::btRecallState3}, {"miRecallStateAuto", KeyId::btRecallStateAuto},
      {"miSaveState10", KeyId::btSaveState10},   {"miEraseMemoryAll", KeyId::btEraseMemoryAll},
      {"miActTr16", KeyId::btActiveTrace16},     {"miExtTrigOutput1", KeyId::btExtTrigOutput1},
  };
  for (const auto& c : byPlace) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(Row(c.item).kind, MenuActionKind::Key);
    EXPECT_EQ(Row(c.item).key, c.key) << KeyName(Row(c.item).key);
  }
  EXPECT_EQ(Row("miSmithGjB").position + Row("miSmithGjB").offset, 12) << "the fifth Smith format";
  EXPECT_TRUE(Row("miAllocChan25").columnBreak);
  // Every named item is in the window's lookup, where the rules and hooks write it.
  for (std::size_t i = 0; i < Menu().Count(); ++i) {
    if (!Menu().Row(i).Separator()) EXPECT_NE(main->Controllers().SoftKeys().Keys().MenuItem(Menu().Row(i).name), nullptr) << Menu().Row(i).name;
  }
}

TEST_F(MainMenu, EachKindOfItemDoesWhatItsKeyDoes) {
  const struct {
    const char* item;
    KeyId key;                  // pressed first
    std::function<int()> read;  // the model value both change
    int expected;
  } cases[] = {
      // key: the key's own handler (a toggle, so the item turns it back)
      {"miAverEnabled", KeyId::btAverEnabled,
       [] { return GetActiveScanRange().Raw().AveragingEnabled ? 1 : 0; }, 0},
      // key by place on a page: the active trace's hold type "Maximum"
      {"miHoldType2", KeyId::btHoldType2,
       [] { return GetActiveTraceOfActiveChannel().Settings().HoldType; }, 1},
      // setter: the sweep type, the format (Smith R + jX) and the trace count by place
      {"miLog", KeyId::btLog, [] { return GetActiveScanRange().Plan().SweepType; }, 1},
      {"miSmithRiX", KeyId::btSmithRiX,
       [] { return GetActiveTraceOfActiveChannel().Settings().FormatType; }, 11},
      {"miTrNum3", KeyId::btNumTraces3,
       [] { return GetActiveChannel().TraceCount(); }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    const int before = c.read();
    Key(c.key).Execute();
    const int byKey = c.read();
    EXPECT_NE(byKey, before) << "the key changed it";
    if (std::string(c.item) == "miAverEnabled") {
      Click(c.item);
      EXPECT_EQ(c.read(), before) << "the toggle turned back";
      continue;
    }
    main->Analyzer().Preset();
    ASSERT_EQ(c.read(), before);
    Click(c.item);
    EXPECT_EQ(c.read(), byKey);
    EXPECT_EQ(c.read(), c.expected);
  }
}

TEST_F(MainMenu, EditPageAndLinkItemsOpenTheKeysEditorOrBringThePageToTheFront) {
  // edit: the value key's editor opens on its page, brought to the front
  auto& start = dynamic_cast<TKivEditButton&>(Key(KeyId::btStart));
  start.SetEditorHost(&host);
  start.SetBounds(0, 0, 120, 40);
  const double sweepStart = GetActiveScanRange().Plan().GetSweepStart();
  Click("miStart");
  EXPECT_TRUE(InFront(PageId::bbStimulus));
  ASSERT_NE(start.InplacedEdit(), nullptr);
  EXPECT_DOUBLE_EQ(GetActiveScanRange().Plan().GetSweepStart(), sweepStart);
  // page: "Response (Open) " brings the open-response page and changes nothing else
  const int points = GetActiveScanRange().Plan().Points;
  Click("miRespOpen");
  EXPECT_TRUE(InFront(PageId::bbRO));
  EXPECT_EQ(GetActiveScanRange().Plan().Points, points);
  // link: the page the key opens
  ASSERT_NE(Key(KeyId::btNetwkSetup).Link(), nullptr);
  Click("miNetworkSetup");
  EXPECT_EQ(main->Controllers().SoftKeys().FrontPage(), Key(KeyId::btNetwkSetup).Link());
}

TEST_F(MainMenu, ATopLevelMenuWithTheSoftKeysHiddenBringsTheRootPageToTheFront) {
  Page(PageId::bbMarkers).SetTopmost(true);
  Click("miAnalysis");
  EXPECT_TRUE(InFront(PageId::bbMarkers)) << "shown soft keys keep their page";
  display.SetSoftKeysVisible(false);
  Click("miAnalysis");
  EXPECT_TRUE(InFront(PageId::bbMain));
}

TEST_F(MainMenu, HideSoftkeyBarTwiceRestoresThePanel) {
  main->Controllers().Panels().SetClientSize(1000, 700);
  const int width = main->Controllers().SoftKeys().PanelWidth();
  const MainWindowLayout layout = main->Controllers().Panels().Layout();
  ASSERT_GT(width, 0);
  Click("miHideSoftkeyBar");
  EXPECT_FALSE(display.SoftKeysVisible());
  EXPECT_EQ(main->Controllers().SoftKeys().PanelWidth(), 0);
  EXPECT_TRUE(main->Controllers().SoftKeys().Keys().MenuItem("miHideSoftkeyBar")->checked);
  Click("miHideSoftkeyBar");
  EXPECT_TRUE(display.SoftKeysVisible());
  EXPECT_EQ(main->Controllers().SoftKeys().PanelWidth(), width);
  EXPECT_EQ(main->Controllers().Panels().Layout(), layout);
  EXPECT_FALSE(main->Controllers().SoftKeys().Keys().MenuItem("miHideSoftkeyBar")->checked);
}

TEST_F(MainMenu, RecallStateThirdItemRecallsTheFileOfTheThirdKey) {
  // Opening "Save/Recall" runs the state page's show event: the delete items follow the files.
  Click("miState");
  EXPECT_FALSE(main->Controllers().SoftKeys().Keys().MenuItem("miDeleteStateFile")->enabled);
  TScanRange& range = GetActiveScanRange();
  range.Plan().SetPoints(101);
  main->Analyzer().SaveState(TAnalyzer::LocalStatePath("State03", ".sta"), 0, false);
  range.Plan().SetPoints(301);
  main->Analyzer().SaveState(TAnalyzer::LocalStatePath("State02", ".sta"), 0, false);
  range.Plan().SetPoints(51);
  Click("miRecallState3");
  EXPECT_EQ(GetActiveScanRange().Plan().Points, 101);
  // Saving through the menu names the file by the key at the same place.
  GetActiveScanRange().Plan().SetPoints(201);
  Click("miSaveState05");
  EXPECT_TRUE(fs::exists(fs::path(GetDataFolder(DataFolder::State, true)) / "State05.sta"));
  Click("miState");
  EXPECT_TRUE(main->Controllers().SoftKeys().Keys().MenuItem("miDeleteStateFile")->enabled);
}

TEST_F(MainMenu, ADisabledItemDoesNothingAndTheRefreshKeepsItsCheckMarkWithItsKey) {
  const bool before = GetActiveScanRange().Raw().AveragingEnabled;
  main->Controllers().SoftKeys().Keys().SetMenuEnabled("miAverEnabled", false);
  Click("miAverEnabled");
  EXPECT_EQ(GetActiveScanRange().Raw().AveragingEnabled, before);
  main->Controllers().SoftKeys().Keys().SetMenuEnabled("miAverEnabled", true);
  Click("miAverEnabled");
  EXPECT_NE(GetActiveScanRange().Raw().AveragingEnabled, before);
  main->Controllers().SoftKeys().RefreshAll();
  EXPECT_EQ(main->Controllers().SoftKeys().Keys().MenuItem("miAverEnabled")->checked, !before);
  // Without an engine the trigger-scope setter ends as the trigger keys do: silently, no box.
  Click("miTrigActiveChannel");
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_FALSE(Menu().Click("miNoSuchItem"));
  Menu().Click(Menu().Count());  // outside the menu: nothing
}

// A radio item shows the check its key shows: a click through the menu, then the refresh,
// marks the chosen item and clears its neighbours, and a change by the key marks the menu too.
TEST_F(MainMenu, RadioItemsCarryTheChecksOfTheKeysTheyStandFor) {
  const struct {
    const char* chosen;
    std::vector<const char*> others;
  } cases[] = {
      {"miLog", {"miLin", "miSegm", "miPow"}},
      {"miPow", {"miLin", "miLog", "miSegm"}},
      {"miPhase", {"miLogMag", "miSWR", "miSmithLog", "miPolarLin"}},
      {"miSmithRiX", {"miLogMag", "miSmithLog", "miPolarLog"}},
      {"miPolarLin", {"miLogMag", "miSmithRiX", "miPolarLog"}},
      {"miDispMemory", {"miDispData", "miDispDataMemory", "miDispOff"}},
      {"miDataSubMem", {"miDataDivMem", "miDataMathOff"}},
      {"miTrNum20", {"miTrNum17", "miTrNum18"}},
      {"miAllocChan20", {"miAllocChan17", "miAllocChan32"}},
      {"miSaveTypeAll", {"miSaveTypeState", "miSaveTypeStateCal", "miSaveTypeStateCalMem"}},
      {"miTouchType2", {"miTouchType1"}},
      {"miS2PFormat3", {"miS2PFormat1", "miS2PFormat2"}},
      {"miS2PSeparator2", {"miS2PSeparator1"}},
      {"miS1PPort2", {"miS1PPort1"}},
      {"miS1PPort1", {"miS1PPort2"}},
      {"miActiveChannel2", {"miActiveChannel1", "miActiveChannel3"}},
      {"miActiveChannel1", {"miActiveChannel2"}},
  };
  auto checked = [&](const char* item) {
    const auto i = Menu().Find(item);
    return i && Menu().State(*i).Checked();
  };
  Click("miMemorize");  // the memory choices need a memory
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    Click(c.chosen);
    main->Controllers().SoftKeys().RefreshAll();
    EXPECT_TRUE(checked(c.chosen));
    for (const char* other : c.others) EXPECT_FALSE(checked(other)) << other;
  }
  // The key's own click marks the item that stands for it.
  Key(KeyId::btLin).Execute();
  main->Controllers().SoftKeys().RefreshAll();
  EXPECT_TRUE(checked("miLin"));
  EXPECT_FALSE(checked("miPow"));
  // An item that stands for no key keeps its own mark.
  main->Controllers().SoftKeys().Keys().SetMenuChecked("miHideSoftkeyBar", true);
  EXPECT_TRUE(checked("miHideSoftkeyBar"));
}

TEST(MainMenuTable, DamagedTablesNameTheirLine) {
  const struct {
    const char* text;
    const char* message;  // a part of the error
  } cases[] = {
      {"miA\t-\tA\t-\t-\nmiB\tmiA\tB\t-\tkey:btNoSuchKey\n", "line 2: no key \"btNoSuchKey\""},
      {"miA\t-\tA\t-\tpage:bbNoSuchPage\n", "line 1: no page"},
      {"miA\t-\tA\t-\t-\nmiA\t-\tB\t-\t-\n", "line 2: \"miA\" given twice"},
      {"miB\tmiA\tB\t-\t-\nmiA\t-\tA\t-\t-\n", "line 1: no sub-menu \"miA\" above"},
      {"miA\t-\tA\tbold\t-\n", "unknown flag \"bold\""},
      {"miA\t-\tA\t-\tset:Colour\n", "no setter \"Colour\""},
      {"miA\t-\tA\t-\tset:Format+x\n", "bad setter offset"},
      {"miA\t-\tA\t-\n", "5 columns expected, 4 found"},
      {"miA\t-\tA\t-\tedit:btSweepType\n", "is no value key"},
      {"miA\t-\tA\t-\tjump:bbMain\n", "unknown action \"jump\""},
      {"miA\t-\tA\t-\tpage:bbRO\nmiB\tmiA\tB\t-\t-\n", "has an action and cannot hold items"},
      // the root page has eleven keys: a twelfth item finds none
      {"# comment\n\nmiA\t-\tA\t-\t-\n"
       "m0\tmiA\t0\t-\tkeyat:bbMain\nm1\tmiA\t1\t-\tkeyat:bbMain\nm2\tmiA\t2\t-\tkeyat:bbMain\n"
       "m3\tmiA\t3\t-\tkeyat:bbMain\nm4\tmiA\t4\t-\tkeyat:bbMain\nm5\tmiA\t5\t-\tkeyat:bbMain\n"
       "m6\tmiA\t6\t-\tkeyat:bbMain\nm7\tmiA\t7\t-\tkeyat:bbMain\nm8\tmiA\t8\t-\tkeyat:bbMain\n"
       "m9\tmiA\t9\t-\tkeyat:bbMain\n-\tmiA\t-\t-\t-\nm11\tmiA\t11\t-\tkeyat:bbMain\n",
       "line 15: page \"bbMain\" has no key at place 11"},
      {"-\t-\t-\t-\t-\n", "a separator belongs to a sub-menu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ReadMainMenuTable(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace main_menu_test
}  // namespace
}  // namespace orbel::test
