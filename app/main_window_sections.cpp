/*
 * Writes the window placement, the print options and the save-at-close switch as named ini values.
 * One function only fills a store it is given; the other opens the interface file, calls the first
 * and saves.
 */
#include "app/main_window_sections.h"

#include "display/display_properties.h"
#include "foundation/fast_ini.h"

namespace orbel {

void WriteMainWindowSections(TFastIni& store, const MainWindowSections& s) {
  // A normal state with a sizeable border is what the next start restores.
  store.WriteInteger("Main Window", "State", s.placement.state);
  store.WriteInteger("Main Window", "W", s.placement.width);
  store.WriteInteger("Main Window", "H", s.placement.height);
  // X and Y hold the window's centre, not its top left corner.
  store.WriteInteger("Main Window", "X", s.placement.centreX);
  store.WriteInteger("Main Window", "Y", s.placement.centreY);
  store.WriteBool("Print Setup", "PrintTime", s.printTime);
  store.WriteBool("Print Setup", "PrintInverted", s.printInverted);
  store.WriteString("Print Setup", "PrintColor", s.printColor);
  store.WriteBool("Autorecall", "SaveAtClose", s.saveAtClose);
}

void SaveMainWindowSections(const MainWindowSections& sections) {
  TFastIni store(TDisplayProperties::InterfaceFilePath(true));
  // The store is not cleared first, so sections read from the file are written back.
  WriteMainWindowSections(store, sections);
  store.Save();
}

}  // namespace orbel
