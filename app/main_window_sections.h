#pragma once
// The main window's own sections of "Interface.dat": its placement ("Main Window"), the print
// options ("Print Setup") and the autorecall switch ("Autorecall"), written at every shut-down
// beside the display settings' section.
#include <string>

namespace orbel {

class TFastIni;

struct MainWindowPlacement {
  int state = 0;  // 0 normal, 1 minimised, 2 maximised
  int width = 0;  // client size
  int height = 0;
  int centreX = 0;  // centre on the screen
  int centreY = 0;
};

struct MainWindowSections {
  MainWindowPlacement placement;
  bool printTime = true;
  bool printInverted = true;
  std::string printColor = "BW";
  bool saveAtClose = false;
};

void WriteMainWindowSections(TFastIni& store, const MainWindowSections& sections);

// Writes the sections into "Interface.dat" of the System folder (made when missing), keeping
// its other sections; raises the store's error when the file cannot be saved.
void SaveMainWindowSections(const MainWindowSections& sections);

}  // namespace orbel
