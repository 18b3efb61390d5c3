// The main window's sections of "Interface.dat": the round trip with keys equal to their
// defaults left out, damaged values taking their defaults, the print colour's texts, the
// placement on the desktop, and the start-up reading them back.
#include "app/window/main_window_sections.h"
#include "app/window/window_bounds.h"

#include <gtest/gtest.h>

#include "controls/soft_keys/soft_key.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/print/print_controller.h"
#include "calkit/kits/cal_kits_dm.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "foundation/settings/fast_ini.h"
#include "support/app/full_hd_screen.h"

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

// The defaults depend on the soft-key size and the screen, here size 10 on 1920 by 1080, so reader
// and writer both take them as an argument.
const MainWindowPlacement kDefaults = DefaultPlacement(DefaultClientHeight(10), 1920, 1080);

TEST(MainWindowSections, RoundTripWithKeysEqualToTheirDefaultsLeftOut) {
  TFastIni store;
  MainWindowSections defaults;
  defaults.placement = kDefaults;
  WriteMainWindowSections(store, defaults, kDefaults);
  for (const char* section : {"Main Window", "Print Setup", "Autorecall"})
    EXPECT_EQ(store.SectionLineCount(section), 0) << section;

  MainWindowSections changed;
  // The values are state, width, height, centre X and centre Y; the position is the window's
  // centre, not its corner.
  changed.placement = {2, 900, 700, 640, 480};
  changed.printTime = false;
  changed.printColor = "COL";
  changed.saveAtClose = true;
  WriteMainWindowSections(store, changed, kDefaults);
  // This option was left at its default, so it has no key; the read below must supply true by
  // itself.
  EXPECT_FALSE(store.ValueExists("Print Setup", "PrintInverted"));
  const MainWindowSections read = ReadMainWindowSections(store, kDefaults);
  EXPECT_EQ(read.placement, changed.placement);
  EXPECT_FALSE(read.printTime);
  EXPECT_TRUE(read.printInverted);
  EXPECT_EQ(read.printColor, "COL");
  EXPECT_TRUE(read.saveAtClose);
  // Back to the defaults: the keys go again.
  WriteMainWindowSections(store, defaults, kDefaults);
  // Writing a default has to remove the old key. Merely skipping it would leave the width of 900
  // in the store, to be read back next time.
  EXPECT_EQ(store.SectionLineCount("Main Window"), 0);
}

TEST(MainWindowSections, DamagedValuesTakeTheirDefaults) {
  // Not every odd text falls back: "GRAYSCALE" is read as GRAY and "col" as COL, while "B" matches
  // nothing and gives BW.
  const struct {
    const char* key;
    const char* value;
    std::string color;
  } cases[] = {
      {"PrintColor", "GRAYSCALE", "GRAY"}, {"PrintColor", "B", "BW"}, {"PrintColor", "col", "COL"},
      {"PrintColor", "", "BW"},
  };
  for (const auto& c : cases) {
    TFastIni store;
    store.WriteString("Print Setup", c.key, c.value);
    EXPECT_EQ(ReadMainWindowSections(store, kDefaults).printColor, c.color) << c.value;
  }
  TFastIni store;
  for (const char* key : {"State", "X", "Y"}) store.WriteString("Main Window", key, "abc");
  // Zero and -5 are valid numbers but no usable sizes; they are replaced by the default size, not
  // raised to some minimum.
  store.WriteString("Main Window", "W", "0");
  store.WriteString("Main Window", "H", "-5");
  EXPECT_EQ(ReadMainWindowSections(store, kDefaults).placement, kDefaults);
}

TEST(MainWindowSections, ThePlacementComesBackOntoTheDesktop) {
  const DesktopRect desktop{0, 0, 1920, 1080};
  const struct {
    const char* name;
    // The centre is moved until the whole window fits. A width of 800 needs 400 on each side, so
    // centre X stays within 400 to 1520 and 1700 becomes 1520. A height of 940 needs 470, so
    // centre Y 695 becomes 610. State 1, minimised, turns into 0, while 2, maximised, is kept.
    MainWindowPlacement stored, placed;
  } cases[] = {
      {"inside stays", {0, 800, 600, 900, 500}, {0, 800, 600, 900, 500}},
      {"X far beyond the right edge", {0, 800, 600, 5000, 500}, {0, 800, 600, 1920 - 400, 500}},
      {"X far beyond the left edge", {0, 800, 600, -3000, 500}, {0, 800, 600, 400, 500}},
      {"Y below the bottom", {0, 800, 600, 900, 4000}, {0, 800, 600, 900, 1080 - 300}},
      {"top above the desktop", {0, 800, 600, 900, 100}, {0, 800, 600, 900, 300}},
      {"minimised comes back normal", {1, 800, 600, 900, 500}, {0, 800, 600, 900, 500}},
      {"maximised stays", {2, 800, 600, 900, 500}, {2, 800, 600, 900, 500}},
      {"larger than the desktop", {0, 4000, 3000, 960, 540}, {0, 1920, 1080, 960, 540}},
      {"partly past the right edge comes whole", {0, 800, 600, 1700, 500}, {0, 800, 600, 1920 - 400, 500}},
      {"partly past the bottom comes whole", {0, 800, 600, 900, 900}, {0, 800, 600, 900, 1080 - 300}},
      {"saved on a larger screen", {0, 1400, 940, 1162, 695}, {0, 1400, 940, 1162, 1080 - 470}},
  };
  // The two zeros are the extra width and height of the frame. With 10 and 30, as below, the
  // client area is limited to 1920 - 10 = 1910 by 1080 - 30 = 1050.
  for (const auto& c : cases) EXPECT_EQ(PlaceOnDesktop(c.stored, desktop, 0, 0), c.placed) << c.name;
  // The frame counts: the outer window is limited to the desktop.
  EXPECT_EQ(PlaceOnDesktop({0, 4000, 3000, 960, 540}, desktop, 10, 30), (MainWindowPlacement{0, 1910, 1050, 960, 540}));
}

TEST(MainWindowSections, RemoteBoundsAreKeptOnTheDesktopWithTheLeastSize) {
  // The four numbers are edges, not a size: from -1280 to 1920 the desktop is 3200 wide, the width
  // the oversized rows are cut to.
  const DesktopRect desktop{-1280, 0, 1920, 1080};
  // Bounds are left, top, width and height, unlike the centred placement above. The size is
  // limited first, then the corner is moved: 1800 + 400 passes 1920, so left becomes 1520, and
  // 1000 + 300 passes 1080, so top becomes 780. The left edge of -100 stays because this desktop
  // reaches further left.
  const std::pair<WindowBounds, WindowBounds> cases[] = {
      {{0, 0, 800, 600}, {0, 0, 800, 600}},                      // as asked
      {{-100, -100, 0, 0}, {-100, 0, 320, 240}},                 // the least size, top on the desktop
      {{1000000000, 1000000000, 1000000000, 1000000000}, {-1280, 0, 3200, 1080}},
      {{-2147483647 - 1, 5, 2147483647, -7}, {-1280, 5, 3200, 240}},  // no overflow at the ends
      {{1800, 1000, 400, 300}, {1520, 780, 400, 300}},           // moved back in from the corner
  };
  for (const auto& [wanted, kept] : cases)
    EXPECT_EQ(ClampWindowBounds(wanted, desktop), kept) << wanted.left << "," << wanted.top;
  // A desktop smaller than the least size still gives the least size, at its corner.
  EXPECT_EQ(ClampWindowBounds({50, 50, 100, 100}, {0, 0, 200, 100}), (WindowBounds{0, 0, 320, 240}));
}

TEST(MainWindowSections, TheSoftKeyRowsAreClampedToTheirTable) {
  const struct {
    int size, top, width;
  } cases[] = {{9, 50, 111}, {10, 50, 111}, {16, 67, 161}, {22, 91, 208}, {40, 91, 208}};
  // Size 9 gives the same values as 10, and 40 the same as 22, so sizes outside the table use its
  // nearest end.
  for (const auto& c : cases) {
    EXPECT_EQ(SoftKeyTopHeight(c.size), c.top) << c.size;
    EXPECT_EQ(SoftKeyBarWidth(c.size), c.width) << c.size;
  }
  EXPECT_EQ(DefaultClientHeight(10), 12 * 50 + kBtnSpacerTopHeight + kBtnSpacerBottomHeight);
  // The width follows from the height as 8 to 6 in integer arithmetic, multiplied before dividing
  // so that less is lost.
  EXPECT_EQ(kDefaults, (MainWindowPlacement{0, DefaultClientHeight(10) * 8 / 6, DefaultClientHeight(10), 960, 539}));
}

// Starts a real main window object on a full HD screen and records what it applies, shows and
// reports. A test prepares the settings file first, then calls Make and DelayedStartup.
class SectionsAtStartup : public ::testing::Test {
protected:
  std::unique_ptr<TMain> Make() {
    MainWindowModules m;
    m.display = &display;
    m.calKits = &kits;
    m.screen = FullHdScreen;
    m.applyPlacement = [this](const MainWindowPlacement& p) { applied.push_back(p); };
    m.showWindow = [this] { ++shown; };
    m.reportFailure = [this](const std::string& step, const std::string&) { failures.push_back(step); };
    // The window keeps pointers to the fixture's modules. Each test holds it in a local variable,
    // so it is gone before they are.
    return std::make_unique<TMain>(std::move(m), false);
  }
  fs::path InterfaceFile() { return TDisplayProperties::InterfaceFilePath(true); }

  TMarkerProperties markers;
  // This is built on the marker settings, so they have to be declared before it.
  TDisplayProperties display{markers};
  TCalKitsDM kits;
  std::vector<MainWindowPlacement> applied;
  std::vector<std::string> failures;
  int shown = 0;
};

TEST_F(SectionsAtStartup, TheWindowComesBackWhereItWasClosedWithItsOptions) {
  {
    TFastIni store(InterfaceFile());
    store.WriteInteger("Main Window", "X", 5000);
    store.WriteInteger("Main Window", "W", 700);
    store.WriteInteger("Main Window", "State", 2);
    store.WriteString("Print Setup", "PrintColor", "GRAYSCALE");
    store.WriteBool("Autorecall", "SaveAtClose", true);
    store.Save();
  }
  auto main = Make();
  const MainWindowPlacement d = main->Controllers().Placement().PlacementDefaults();
  main->DelayedStartup();
  EXPECT_TRUE(failures.empty());
  ASSERT_EQ(applied.size(), 1u);
  // Height and centre Y are not in the file and come from the defaults. X 5000 lies beyond the
  // right edge, and with a width of 700 the centre moves back to 1920 - 350 = 1570.
  EXPECT_EQ(applied[0], (MainWindowPlacement{2, 700, d.height, 1920 - 350, d.centreY}));
  EXPECT_EQ(main->Controllers().Sections().PrintColor(), "GRAY");
  EXPECT_TRUE(main->Controllers().Sections().GetSaveAtClose());
}

// The stored "Save Session" switch shows on its key and menu item from the start, ON or OFF.
TEST_F(SectionsAtStartup, TheStoredSaveAtCloseSwitchShowsOnItsKeyAndMenuItem) {
  // Both values are tried because a key or menu item that ignored the stored switch could match
  // one of them by chance.
  for (bool stored : {true, false}) {
    SCOPED_TRACE(stored);
    {
      TFastIni store(InterfaceFile());
      store.WriteBool("Autorecall", "SaveAtClose", stored);
      store.Save();
    }
    auto main = Make();
    main->DelayedStartup();
    EXPECT_EQ(main->Controllers().Sections().GetSaveAtClose(), stored);
    ASSERT_NE(main->Controllers().SoftKeys().Keys().Key("btSaveAtClose"), nullptr);
    EXPECT_EQ(main->Controllers().SoftKeys().Keys().Key("btSaveAtClose")->SubCaption(), OnOffText(stored));
    ASSERT_NE(main->Controllers().SoftKeys().Keys().MenuItem("miSaveAtClose"), nullptr);
    EXPECT_EQ(main->Controllers().SoftKeys().Keys().MenuItem("miSaveAtClose")->checked, stored);
    main->Shutdown();
  }
  // The file is removed only after the last shut-down, since a shut-down writes the settings and
  // could bring it back.
  fs::remove_all(InterfaceFile());
}

TEST_F(SectionsAtStartup, AnUnreadableFileLeavesTheDefaultsAndTheWindowStillShows) {
  fs::create_directories(InterfaceFile() / "x");  // a folder where the file should be
  auto main = Make();
  main->DelayedStartup();
  // The two reads fail separately and each is reported under its own step name, so the first
  // failure does not stop the second step or the showing of the window.
  EXPECT_EQ(failures, (std::vector<std::string>{"window placement", "print set-up and autorecall"}));
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_EQ(applied[0], main->Controllers().Placement().PlacementDefaults());
  EXPECT_FALSE(main->Controllers().Sections().GetSaveAtClose());
  EXPECT_EQ(shown, 1);
  main->Shutdown();
  // The path is now a folder with something in it, which a plain remove would refuse. Left behind,
  // it would block the file for the other tests.
  fs::remove_all(InterfaceFile());
}

TEST_F(SectionsAtStartup, ThePrintSwitchesLiveOnTheirKeysOnceRegistered) {
  {
    TFastIni store(InterfaceFile());
    store.WriteBool("Print Setup", "PrintTime", false);
    store.Save();
  }
  auto main = Make();
  TKivSpeedButton time, inverted;
  // The keys must be registered before DelayedStartup, which sets them from the stored values.
  main->Controllers().SoftKeys().Keys().AddKey("btPrintTime", time);
  main->Controllers().SoftKeys().Keys().AddKey("btPrintInverted", inverted);
  main->DelayedStartup();
  EXPECT_FALSE(time.Checked());
  EXPECT_TRUE(inverted.Checked()) << "its default";
  EXPECT_FALSE(main->Controllers().Print().DateStamp());
  // The keys toggle themselves; the shut-down writes what they show.
  inverted.SetChecked(false);
  time.SetChecked(true);
  // The print controller follows the key at once, without waiting for the shut-down to store it.
  EXPECT_FALSE(main->Controllers().Print().Inverted());
  main->Shutdown();
  TFastIni store(InterfaceFile());
  // The fallback is true, so a missing key would fail this check; only a stored false passes.
  EXPECT_FALSE(store.ReadBool("Print Setup", "PrintInverted", true));
  EXPECT_FALSE(store.ValueExists("Print Setup", "PrintTime")) << "back at its default";
}

}  // namespace
}  // namespace orbel::test
