#pragma once
// The main window's own sections of "Interface.dat": its placement ("Main Window"), the print
// options ("Print Setup") and the autorecall switch ("Autorecall"). Each key is declared once
// in a settings table: a key equal to its default is left out, a missing or unreadable one reads
// as its default. The placement's defaults follow from the soft keys' height and the screen.
#include <optional>
#include <string>
#include <string_view>

namespace orbel {

class TFastIni;

struct MainWindowPlacement {
  int state = 0;  // 0 normal, 1 minimised, 2 maximised
  int width = 0;  // client size
  int height = 0;
  int centreX = 0;  // centre on the screen
  int centreY = 0;
  friend bool operator==(const MainWindowPlacement&, const MainWindowPlacement&) = default;
};

struct MainWindowSections {
  MainWindowPlacement placement;
  bool printTime = true;
  bool printInverted = true;
  std::string printColor = "BW";
  bool saveAtClose = false;
};

// The soft-key rows by the effective soft-key font size (10..22, clamped): the title key's
// height and the panel's width.
int SoftKeyRow(int fontSize);
int SoftKeyTopHeight(int fontSize);
int SoftKeyBarWidth(int fontSize);
// The spacers above and below the soft keys, until the soft-key pages give the real keys.
inline constexpr int kBtnSpacerTopHeight = 8;
inline constexpr int kBtnSpacerBottomHeight = 8;
// H0: a client just high enough for one full soft-key page.
int DefaultClientHeight(int softKeyFontSize);

// The placement's defaults: H0 high and 4:3 wide, centred on the primary screen (one pixel
// higher).
MainWindowPlacement DefaultPlacement(int h0, int screenWidth, int screenHeight);

// "COL", "GRAY" or "BW" for a text beginning with one of them (any case); nothing for others.
std::optional<std::string> PrintColorOf(std::string_view text);

void WriteMainWindowSections(TFastIni& store, const MainWindowSections& sections, const MainWindowPlacement& defaults);
// Every key with its default; a stored size of 0 or less takes the default's, a colour text
// outside the three keeps the default.
MainWindowSections ReadMainWindowSections(const TFastIni& store, const MainWindowPlacement& defaults);

// Writes the sections into "Interface.dat" of the System folder (made when missing), keeping
// its other sections; raises the store's error when the file cannot be saved.
void SaveMainWindowSections(const MainWindowSections& sections, const MainWindowPlacement& defaults);
// Reads them from "Interface.dat"; a missing file gives the defaults.
MainWindowSections LoadMainWindowSections(const MainWindowPlacement& defaults);

// Where the window goes on the virtual desktop: the stored client size limited to the desktop
// (the frame's extra width and height counted), the centre brought back when the window lies
// off the desktop, and a minimised state restored as normal.
struct DesktopRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
MainWindowPlacement PlaceOnDesktop(const MainWindowPlacement& stored, const DesktopRect& desktop, int frameWidth,
                                   int frameHeight);

}  // namespace orbel
