/*
 * Carries the main window's placement, print options and autorecall switch between a settings
 * struct and three sections of an ini store, and works out the sizes behind them. One chain leads
 * from the soft-key font size to a table row, from there to the client height and on to the
 * default placement. Reading and writing share the same settings tables, so a key's name stands in
 * one place. Loading gives the placement as stored; PlaceOnDesktop fits it to the desktop as a
 * separate step.
 */
#include "app/window/main_window_sections.h"

#include <algorithm>
#include <array>

#include "display/display_properties.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"
#include "foundation/text/ascii_case.h"

namespace orbel {
namespace {

// SoftKeyRow indexes both arrays, so each needs an entry for every row from 0 to 12. Font size 14
// gives row 4: height 61 and width 144.
constexpr std::array<int, 13> kTopHeights{50, 50, 52, 58, 61, 64, 67, 73, 76, 79, 82, 85, 91};
constexpr std::array<int, 13> kBarWidths{111, 114, 127, 129, 144, 146, 161, 164, 176, 178, 192, 196, 208};

constexpr const char* kMainWindowSection = "Main Window";
constexpr const char* kPrintSection = "Print Setup";
constexpr const char* kAutorecallSection = "Autorecall";

// The placement's keys; their defaults are known only at use.
SettingsTable<MainWindowPlacement> PlacementTable(const MainWindowPlacement& d) {
  return SettingsTable<MainWindowPlacement>()
      .Add("State", &MainWindowPlacement::state, d.state)
      .Add("W", &MainWindowPlacement::width, d.width)
      .Add("H", &MainWindowPlacement::height, d.height)
      .Add("X", &MainWindowPlacement::centreX, d.centreX)
      .Add("Y", &MainWindowPlacement::centreY, d.centreY);
}

const SettingsTable<MainWindowSections>& PrintTable() {
  static const SettingsTable<MainWindowSections> table = SettingsTable<MainWindowSections>()
                                                              .Add("PrintTime", &MainWindowSections::printTime)
                                                              .Add("PrintInverted", &MainWindowSections::printInverted)
                                                              .Add("PrintColor", &MainWindowSections::printColor);
  return table;
}

const SettingsTable<MainWindowSections>& AutorecallTable() {
  static const SettingsTable<MainWindowSections> table =
      SettingsTable<MainWindowSections>().Add("SaveAtClose", &MainWindowSections::saveAtClose);
  return table;
}

}  // namespace

int SoftKeyRow(int fontSize) { return std::clamp(fontSize - 10, 0, 12); }
int SoftKeyTopHeight(int fontSize) { return kTopHeights[static_cast<std::size_t>(SoftKeyRow(fontSize))]; }
int SoftKeyBarWidth(int fontSize) { return kBarWidths[static_cast<std::size_t>(SoftKeyRow(fontSize))]; }

int DefaultClientHeight(int softKeyFontSize) {
  return 12 * SoftKeyTopHeight(softKeyFontSize) + kBtnSpacerTopHeight + kBtnSpacerBottomHeight;
}

MainWindowPlacement DefaultPlacement(int h0, int screenWidth, int screenHeight) {
  // Multiplying before dividing keeps the integer result close: a height of 748 gives 5984 / 6 =
  // 997.
  return {0, h0 * 8 / 6, h0, screenWidth / 2, screenHeight / 2 - 1};
}

std::optional<std::string> PrintColorOf(std::string_view text) {
  for (const char* token : {"COL", "GRAY", "BW"})
    if (StartsWithTextAscii(text, token)) return std::string(token);
  return std::nullopt;
}

void WriteMainWindowSections(TFastIni& store, const MainWindowSections& s, const MainWindowPlacement& defaults) {
  // Pass the same defaults as for reading: a key left out because it equals its default comes back
  // as whatever default the reader is given.
  PlacementTable(defaults).Save(store, kMainWindowSection, s.placement);
  PrintTable().Save(store, kPrintSection, s);
  AutorecallTable().Save(store, kAutorecallSection, s);
}

MainWindowSections ReadMainWindowSections(const TFastIni& store, const MainWindowPlacement& defaults) {
  MainWindowSections s;
  s.placement = PlacementTable(defaults).Load(store, kMainWindowSection, defaults);
  if (s.placement.width <= 0) s.placement.width = defaults.width;
  if (s.placement.height <= 0) s.placement.height = defaults.height;
  // The struct loaded from the print section is the starting value for the autorecall load, so one
  // struct ends up with both. Its fields are copied singly because the colour text must be checked
  // first.
  const MainWindowSections read = AutorecallTable().Load(store, kAutorecallSection, PrintTable().Load(store, kPrintSection));
  s.printTime = read.printTime;
  s.printInverted = read.printInverted;
  s.saveAtClose = read.saveAtClose;
  if (auto color = PrintColorOf(read.printColor)) s.printColor = *color;
  return s;
}

void SaveMainWindowSections(const MainWindowSections& sections, const MainWindowPlacement& defaults) {
  TFastIni store(TDisplayProperties::InterfaceFilePath(true));
  WriteMainWindowSections(store, sections, defaults);
  store.Save();
}

MainWindowSections LoadMainWindowSections(const MainWindowPlacement& defaults) {
  return ReadMainWindowSections(TFastIni(TDisplayProperties::InterfaceFilePath(false)), defaults);
}

MainWindowPlacement PlaceOnDesktop(const MainWindowPlacement& stored, const DesktopRect& d, int frameWidth,
                                   int frameHeight) {
  MainWindowPlacement p = stored;
  const int desktopWidth = d.right - d.left, desktopHeight = d.bottom - d.top;
  if (p.width + frameWidth > desktopWidth) p.width = std::max(1, desktopWidth - frameWidth);
  if (p.height + frameHeight > desktopHeight) p.height = std::max(1, desktopHeight - frameHeight);
  const int w = p.width + frameWidth, h = p.height + frameHeight;
  // Each test looks at the position as stored.
  const int x = stored.centreX, y = stored.centreY;
  // With a desktop from 0 to 1920 and w = 1000, a centre of 2400 puts the left edge at 1900,
  // beyond 1870, so the centre becomes 1420.
  if (x - w / 2 > d.right - 50) p.centreX = d.right - w / 2;
  if (x + w / 2 < d.left + 50) p.centreX = d.left + w / 2;
  if (y - h / 2 > d.bottom - 70) p.centreY = d.bottom - h / 2;
  if (y - h / 2 < d.top) p.centreY = d.top + h / 2;
  // A window only partly past an edge (a smaller screen than the one it was saved on) would
  // keep its soft keys off the desktop: it comes wholly onto it.
  p.centreX = std::clamp(p.centreX, d.left + w / 2, std::max(d.left + w / 2, d.right - (w - w / 2)));
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow, when even the reduced window is larger than the desktop. For an odd height h - h /
  // 2 is the larger half: 601 splits into 300 above the centre and 301 below.
  p.centreY = std::clamp(p.centreY, d.top + h / 2, std::max(d.top + h / 2, d.bottom - (h - h / 2)));
  if (p.state == 1) p.state = 0;
  return p;
}

}  // namespace orbel
