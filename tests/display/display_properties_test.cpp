/*
 * Checks how the display settings behave when they are changed, limited, saved and loaded. Most
 * tests share one fixture, which builds a marker object, hands it to a display object and counts
 * the change events of both. Calls go in through the setters, and the results come back as stored
 * values, event counts or the lines of an ini store. Some tests load a second display object to
 * prove that what was written can be read back. The last tests use a real file at a path shared by
 * the test program, so each of them clears that path before and after its work.
 */
#include "display/display_properties.h"

#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orbel::test {
namespace {

// Sets the process's default font size for one test and puts the usual one back.
class ScopedDefaultFontSize {
public:
  // The size comes from the width through the same step table that the first test checks, so 1366
  // makes the default 13.
  explicit ScopedDefaultFontSize(int screenWidth) { SetDefaultFontSize(DefaultFontSizeForScreenWidth(screenWidth)); }
  // This sets the size for a width of 1920, which is 14, and not the value found at construction.
  // A scope nested in another would therefore not give the outer one its size back.
  ~ScopedDefaultFontSize() { SetDefaultFontSize(DefaultFontSizeForScreenWidth(1920)); }
};

class DisplayPropertiesTest : public testing::Test {
protected:
  // The markers stand before the display because the display is built from a reference to them.
  // Members are made in the order of declaration and destroyed in reverse, so the markers outlive
  // the display.
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  // These counters run on through a whole test. A test that wants the events of one action must
  // take a difference or set the counter to zero first.
  int changes = 0, frameChanges = 0, markerChanges = 0;

  // The handlers capture the fixture, which lives as long as both objects. Marker events are
  // counted at the marker object itself, which lets a test tell whether a call on the display
  // ended up there.
  void SetUp() override {
    display.OnChange = [this](TDisplayProperties& sender) {
      EXPECT_EQ(&sender, &display);
      ++changes;
    };
    display.OnWindowFrameChange = [this](TDisplayProperties&) { ++frameChanges; };
    markers.OnChange = [this](TMarkerProperties&) { ++markerChanges; };
  }
  // The lines of a section as a store writes them.
  static std::vector<std::string> Lines(const TFastIni& store, const char* section = kInterfaceSection) {
    // The lines keep the order in which the store returns them, so comparing the result with a
    // list also checks the order of the keys.
    std::vector<std::string> lines;
    store.ReadSectionValues(section, lines);
    return lines;
  }
};

TEST(DisplaySettingsDefaults, FontSizeByScreenAndColourTables) {
  // The widths stand on both sides of each step: 1365 still gives 11 while 1366 gives 13, and 1919
  // gives 13 while 1920 gives 14. Moving a threshold by one pixel would fail here.
  const std::pair<int, int> widths[] = {{800, 11}, {1365, 11}, {1366, 13}, {1919, 13}, {1920, 14}, {2559, 14}, {2560, 15}};
  for (auto [width, size] : widths) EXPECT_EQ(DefaultFontSizeForScreenWidth(width), size) << width;
  const DisplaySettings s;
  // In entry 5 each byte of the memory colour is half the trace colour's byte, rounded down: 0x33
  // gives 0x19, 0x66 gives 0x33 and 0xFF gives 0x7F. Marker entry 9 equals the trace entry
  // unchanged.
  EXPECT_EQ(s.TraceColor[5], 0x3366FFu);
  EXPECT_EQ(s.MemColor[5], 0x19337Fu);
  EXPECT_EQ(s.MemColor[15], 0x7F194Cu);
  EXPECT_EQ(s.MkrColor[9], s.TraceColor[9]);
}

TEST_F(DisplayPropertiesTest, SettersClampIgnoreUnchangedValuesAndRaiseTheirEvent) {
  // One action with the number of events it may raise and a condition on the state it leaves
  // behind.
  struct Step {
    const char* what;
    std::function<void()> act;
    int changes, frameChanges, markerChanges;  // raised by the step
    std::function<bool()> holds;
  };
  // All steps act on the same display, so their order matters. Setting 22 again raises nothing
  // because the step before had already cut 25 down to 22. A value that is clamped to the present
  // one is no change either: width 0 becomes 1, which was already stored. The channel size step
  // does raise an event with an equal size, since it switches the coupling off. A new step must
  // fit the state left by those before it.
  const Step steps[] = {
      {"common size 25 stores 22", [&] { display.SetCommonFontSize(25); }, 1, 0, 0,
       [&] { return display.Settings().FontSize == 22 && display.Settings().CoupleFontSize; }},
      {"common size 22 again", [&] { display.SetCommonFontSize(22); }, 0, 0, 0, [] { return true; }},
      {"channel size at its present value uncouples",
       [&] { display.SetChanFontSize(display.Settings().ChanFontSize); }, 1, 0, 0,
       [&] { return !display.Settings().CoupleFontSize; }},
      {"channel size unchanged while uncoupled", [&] { display.SetChanFontSize(display.Settings().ChanFontSize); }, 0,
       0, 0, [] { return true; }},
      {"menu size 3 stores 10", [&] { display.SetMenuFontSize(3); }, 1, 0, 0,
       [&] { return display.GetMenuFontSize() == 10; }},
      {"trace width 0 stores 1 (unchanged)", [&] { display.SetTraceWidth(0); }, 0, 0, 0,
       [&] { return display.Settings().TraceWidth == 1; }},
      {"trace width 7 stores 3", [&] { display.SetTraceWidth(7); }, 1, 0, 0,
       [&] { return display.Settings().TraceWidth == 3; }},
      {"memory width -2147483648 stores 1", [&] { display.SetMemWidth(-2147483647 - 1); }, 0, 0, 0,
       [&] { return display.Settings().MemWidth == 1; }},
      {"full screen raises the frame event", [&] { display.SetFullScreen(true); }, 0, 1, 0,
       [&] { return display.Settings().FullScreen; }},
      {"title bar raises the frame event", [&] { display.SetTitleBarVisible(false); }, 0, 1, 0,
       [&] { return !display.TitleBarVisible(); }},
      {"a colour compares its whole value", [&] { display.SetTraceColor(3, 0x0100FF00); }, 1, 0, 0,
       [&] { return display.Settings().TraceColor[3] == 0x0100FF00u; }},
      {"a colour index out of range changes nothing", [&] { display.SetMarkerColor(16, 1), display.SetMemColor(-1, 1); },
       0, 0, 0, [] { return true; }},
      {"graticule style 3 is stored", [&] { display.SetGraticuleStyle(3); }, 1, 0, 0,
       [&] { return display.GetGraticuleLabelText() == "UNKN"; }},
      {"stimulus precision 20 stores 13", [&] { markers.SetStimulusPrecision(20); }, 0, 0, 1,
       [&] { return markers.StimulusPrecision() == 13; }},
      {"response precision 1 stores 3", [&] { markers.SetResponsePrecision(1); }, 0, 0, 1,
       [&] { return markers.ResponsePrecision() == 3; }},
      {"the MTAB token switches the marker table", [&] { display.SetElementVisibleByToken("mtab", true); }, 0, 0, 1,
       [&] { return markers.MarkerTable(); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The counts before the action are kept, so that each step is judged by its own events and not
    // by the running totals.
    const int c = changes, f = frameChanges, m = markerChanges;
    s.act();
    EXPECT_EQ(changes - c, s.changes);
    EXPECT_EQ(frameChanges - f, s.frameChanges);
    EXPECT_EQ(markerChanges - m, s.markerChanges);
    EXPECT_TRUE(s.holds());
  }
}

TEST_F(DisplayPropertiesTest, EffectiveSizesFollowTheCouplingTokenQueriesTheStoredSize) {
  // Setting a single size switches the coupling off, and setting the common size switches it on
  // again. The 12 stays stored meanwhile: the getter answers 14 while coupled, the token query
  // answers 12, and the getter returns to 12 once the coupling is off.
  display.SetChanFontSize(12);
  display.SetCommonFontSize(14);
  EXPECT_EQ(display.GetChanFontSize(), 14);
  EXPECT_EQ(display.GetElementFontSizeByToken("CHAN"), 12);
  display.SetCoupleFontSize(false);
  EXPECT_EQ(display.GetChanFontSize(), 12);
}

TEST_F(DisplayPropertiesTest, TokensByPrefixInTheirOrder) {
  struct Case {
    const char* text;
    // The two flags are separate because the token sets differ: "TITLE" has visibility but no font
    // size, and "Channel Window" has a font size but no visibility.
    bool visibleToken, fontToken;
  };
  // Case does not matter and text after the token is accepted, as in "Buttons". A text shorter
  // than its token, such as "ME", is refused, and so is the empty one.
  const Case cases[] = {
      {"MENU", true, true},   {"Buttons", true, true}, {"astatus", true, true}, {"CSTATUS", true, true},
      {"TITLE", true, false}, {"flab", true, false},   {"MTAB", true, false},   {"Channel Window", false, true},
      {"", false, false},     {"ME", false, false},    {"XYZ", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // True only for an abort with this help context and this message. An exception of another type
    // is not caught here and fails the test.
    const auto raises220 = [](const std::function<void()>& f) {
      try {
        f();
      } catch (const EAbort& e) {
        return e.HelpContext() == 220 && std::string(e.what()) == "Parameter error";
      }
      return false;
    };
    EXPECT_EQ(raises220([&] { display.GetElementVisibleByToken(c.text); }), !c.visibleToken);
    // The hiding done here is what the visibility check further down reads back, so this call has
    // to come first.
    EXPECT_EQ(raises220([&] { display.SetElementVisibleByToken(c.text, false); }), !c.visibleToken);
    EXPECT_EQ(raises220([&] { display.SetElementFontSizeByToken(c.text, 16); }), !c.fontToken);
    if (c.visibleToken) {
      EXPECT_FALSE(display.GetElementVisibleByToken(c.text));
    }
    if (c.fontToken) {
      EXPECT_EQ(display.GetElementFontSizeByToken(c.text), 16);
    }
  }
  // The loop has switched off each element whose token it accepted. These lines read the result
  // through the ordinary getters, which shows that the tokens reach the same settings.
  EXPECT_FALSE(display.SoftKeysVisible());
  EXPECT_FALSE(display.Settings().MainMenu);
  EXPECT_FALSE(display.Settings().CoupleFontSize);  // the font tokens uncouple
}

TEST_F(DisplayPropertiesTest, ColourModeAndGraticuleTexts) {
  // A text that is not known leaves the mode as it was. The order of the pairs proves it: "bogus"
  // follows "inverse" and still shows INV, while the empty text follows "Normal" and still shows
  // NORM.
  const std::pair<const char*, const char*> modes[] = {{"inverse", "INV"}, {"bogus", "INV"}, {"Normal", "NORM"}, {"", "NORM"}};
  for (auto [text, shown] : modes) {
    display.SetColorModeText(text);
    EXPECT_EQ(display.GetColorModeText(), shown) << text;
  }
  // The same rule holds for the labels, where "none" is unknown and keeps the ACT set just before
  // it.
  const std::pair<const char*, const char*> labels[] = {{"all", "ALL"}, {"off", "OFF"}, {"ACTIVE", "ACT"}, {"none", "ACT"}};
  for (auto [text, shown] : labels) {
    display.SetGraticuleLabelText(text);
    EXPECT_EQ(display.GetGraticuleLabelText(), shown) << text;
  }
}

TEST_F(DisplayPropertiesTest, SavesOnlyWhatDiffersAndLoadsItBack) {
  // With all values at their defaults not even the section is created.
  TFastIni unchanged;
  display.Save(unchanged, kInterfaceSection);
  EXPECT_FALSE(unchanged.SectionExists(kInterfaceSection));

  display.SetFullScreen(true);
  display.SetGridColor(0x123456);
  display.SetMemStyle(2);
  // This call also switches the coupling off, which is why CoupleFontSize=0 appears among the
  // saved lines without a call of its own.
  display.SetMenuFontSize(18);
  display.SetGraticuleStyle(2);
  display.SetCycleTimeEnable(true);
  display.SetMkrCustomColorEnable(true);
  display.SetTraceColor(0, 0xFF);
  display.SetMarkerColor(15, 0);
  display.SetSoftKeysVisible(false);  // not stored
  TFastIni store;
  display.Save(store, kInterfaceSection);
  // The whole list is compared, so an extra key, a missing key or another order fails. Colours are
  // written as decimal numbers: 0x123456 is 1193046 and 0xFF is 255.
  EXPECT_EQ(Lines(store), (std::vector<std::string>{"FullScreen=1", "GridColor=1193046", "MemStyle=2", "CoupleFontSize=0",
                                                   "MenuFontSize=18", "GraticuleStyle=2", "CycleTimeEnable=1",
                                                   "MkrCustomColorEnable=1", "TraceColor[0]=255", "MkrColor[15]=0"}));
  TMarkerProperties otherMarkers;
  TDisplayProperties other(otherMarkers);
  other.Load(store, kInterfaceSection);
  // The settings compare equal although the soft keys are hidden in one object and visible in the
  // other, so that flag lies outside the compared settings.
  EXPECT_TRUE(other.Settings() == display.Settings());
  EXPECT_TRUE(other.SoftKeysVisible());
}

TEST_F(DisplayPropertiesTest, FontSizeDefaultsFollowTheScreen) {
  // The same size 14 is used on both screens. It is the default at 1920 and is left out, but at
  // 1366 the default is 13, so 14 differs and is written.
  for (auto [width, written] : {std::pair{1920, false}, std::pair{1366, true}}) {
    SCOPED_TRACE(width);
    // The scope lasts to the end of the loop body, so the objects are built and saved under the
    // same default size.
    ScopedDefaultFontSize screen(width);
    TMarkerProperties m;
    TDisplayProperties d(m);
    d.SetCommonFontSize(14);
    TFastIni store;
    d.Save(store, kInterfaceSection);
    EXPECT_EQ(store.ValueExists(kInterfaceSection, "FontSize"), written);
  }
}

TEST_F(DisplayPropertiesTest, LoadingEdgeCases) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::function<bool(const TDisplayProperties&)> holds;
  };
  // Taken once and copied into the lambda, so the expected sizes follow the default in force and
  // not a fixed number.
  const int def = DefaultFontSize();
  // Each case is parsed from lines in memory into a new display object, so nothing carries over
  // from one case to the next.
  const Case cases[] = {
      {"only the coupling off and one size",
       {"[Interface]", "CoupleFontSize=0", "ChanFontSize=12"},
       [def](const TDisplayProperties& d) {
         // Sizes missing from the section come out as the default. With the coupling off the
         // channel uses its own 12, while the buttons stay at the default.
         const DisplaySettings& s = d.Settings();
         return !s.CoupleFontSize && s.ChanFontSize == 12 && s.FontSize == def && s.MenuFontSize == def &&
                d.GetChanFontSize() == 12 && d.GetBtnFontSize() == def;
       }},
      {"values out of range are clamped, styles kept as stored",
       {"[Interface]", "TraceWidth=99", "MemWidth=-4", "FontSize=1000", "GraticuleStyle=-7", "GridStyle=300"},
       [](const TDisplayProperties& d) {
         // Widths and font sizes are brought into their range, but the styles are not: -7 stays as
         // it is, and 300 comes out as 44, which is 300 - 256, the low byte.
         const DisplaySettings& s = d.Settings();
         return s.TraceWidth == 3 && s.MemWidth == 1 && s.FontSize == 22 && s.CoupleFontSize &&
                s.GraticuleStyle == -7 && s.GridStyle == 44;
       }},
      {"unreadable text gives the default, any integer but 0 is true",
       {"[Interface]", "TraceWidth=abc", "FullScreen=7", "MainMenu=no", "BkgndColor=4294967295"},
       [](const TDisplayProperties& d) {
         // Text such as "abc" or "no" is not a number, so the width stays 1 and the menu stays
         // visible. 4294967295 does not fit a signed 32-bit integer, and the colour is 0
         // afterwards.
         const DisplaySettings& s = d.Settings();
         return s.TraceWidth == 1 && s.FullScreen && s.MainMenu && s.BkgndColor == 0;
       }},
      {"another section is not read", {"[Other]", "FullScreen=1"},
       [](const TDisplayProperties& d) { return d.Settings() == DisplaySettings{}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMarkerProperties m;
    TDisplayProperties d(m);
    TFastIni store;
    store.Parse(c.lines);
    d.Load(store, kInterfaceSection);
    EXPECT_TRUE(c.holds(d));
  }
}

TEST_F(DisplayPropertiesTest, ResetKeepsTheUnstoredElementsAndTheMarkers) {
  display.SetSoftKeysVisible(false);
  display.SetInvertColor(true);
  display.SetTraceWidth(2);
  markers.SetMarkerTable(true);
  // Cleared here so that the check below counts the events of the reset and not those of the
  // preparation.
  changes = 0;
  display.ResetToDefaults();
  // Two stored settings, the inverted colours and the trace width, differ from their defaults, so
  // at least two events are due.
  EXPECT_GE(changes, 2);  // through the setters, so the main window hears of it
  EXPECT_TRUE(display.Settings() == DisplaySettings{});
  EXPECT_FALSE(display.SoftKeysVisible());
  EXPECT_TRUE(markers.MarkerTable());
}

TEST_F(DisplayPropertiesTest, MarkerSettingsRoundTripInTheStateSection) {
  markers.SetStimulusPrecision(11);
  markers.SetMarkerTable(true);
  TFastIni store;
  markers.Save(store, "NWA State");
  // As with the display, values at their defaults are not written, so two changed settings make
  // two lines.
  EXPECT_EQ(Lines(store, "NWA State"), (std::vector<std::string>{"StimulusPrecision=11", "MarkerTable=1"}));
  TMarkerProperties other;
  int events = 0;
  other.OnChange = [&](TMarkerProperties&) { ++events; };
  other.Load(store, "NWA State");
  EXPECT_TRUE(other.Settings() == markers.Settings());
  // One event for each loaded value that changes something.
  EXPECT_EQ(events, 2);
}

// "Interface.dat" in the System folder of the data root (a fresh one per test program).
TEST_F(DisplayPropertiesTest, InterfaceFileIsReplacedWholeAndReadAtCreation) {
  const auto path = TDisplayProperties::InterfaceFilePath(true);
  // The path is shared by the tests of this program, so whatever an earlier one left there must go
  // first.
  std::filesystem::remove_all(path);
  display.SetBackgroundColor(0x202020);
  display.SetCommonFontSize(20);
  ASSERT_TRUE(display.SaveInterfaceFile());
  {
    TMarkerProperties m;
    TDisplayProperties created(m);
    // The file's contents reach a new object through this call, with no explicit load by the test.
    created.DataModuleCreate();
    EXPECT_TRUE(created.Settings() == display.Settings());
  }
  // The new file holds this section alone: other sections of the old file are gone.
  writeFile(path, "[Interface]\r\nFullScreen=1\r\n[Extra]\r\nKey=1\r\n");
  ASSERT_TRUE(display.SaveInterfaceFile());
  TFastIni saved(path);
  EXPECT_FALSE(saved.SectionExists("Extra"));
  EXPECT_EQ(saved.ReadInteger(kInterfaceSection, "BkgndColor", 0), 0x202020);
  // The display's own full screen setting is at its default and so is not written. The key can be
  // missing only because the old section was not merged into the new file.
  EXPECT_FALSE(saved.ValueExists(kInterfaceSection, "FullScreen"));
  std::filesystem::remove_all(path);
}

TEST_F(DisplayPropertiesTest, AFailedSaveIsLoggedAndRemovesNothing) {
  const auto path = TDisplayProperties::InterfaceFilePath(true);
  std::filesystem::remove_all(path);
  // A folder in the file's place: neither the store nor the rename can replace it.
  writeFile(path / "kept", "x");
  display.SetFullScreen(true);
  // The message goes to the standard error stream, so the capture has to start before the save.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(display.SaveInterfaceFile());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("orbel: display settings not saved to \"" + path.string() + "\""), std::string::npos) << err;
  // The folder and its content must survive: a save that cleared the way before writing would lose
  // them.
  EXPECT_EQ(readFile(path / "kept"), "x");
  // Reading it at creation keeps the defaults.
  testing::internal::CaptureStderr();
  TMarkerProperties m;
  TDisplayProperties created(m);
  // The path still leads to a folder here, so there is no settings file to read and the object
  // must keep its defaults.
  created.DataModuleCreate();
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(created.Settings() == DisplaySettings{});
  std::filesystem::remove_all(path);
}

TEST_F(DisplayPropertiesTest, ADamagedFileLoadsTheDefaultsAndIsKeptAside) {
  const auto path = TDisplayProperties::InterfaceFilePath(true);
  std::filesystem::remove_all(path);
  // The encrypted form's signature before bytes that no key decodes.
  const std::string damaged = std::string("\x53\x54\x35\x01", 4) + std::string(37, '\x7F');
  writeFile(path, damaged);
  testing::internal::CaptureStderr();
  TMarkerProperties m;
  TDisplayProperties created(m);
  created.DataModuleCreate();
  // A value that differs from its default, since otherwise the new file would have no key to read
  // back.
  created.SetTraceWidth(3);
  EXPECT_TRUE(created.SaveInterfaceFile());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(TFastIni(path).ReadInteger(kInterfaceSection, "TraceWidth", 0), 3);
  const auto aside = path.string() + ".unreadable";
  // Once the save has returned, the old bytes stand unchanged under the second name, while the
  // original name holds a readable new file.
  EXPECT_EQ(readFile(aside), damaged);
  std::filesystem::remove_all(path);
  // Both names are removed, so that neither file is met by a later test.
  std::filesystem::remove_all(aside);
}

}  // namespace
}  // namespace orbel::test
