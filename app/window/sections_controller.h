#pragma once
// The main window's own sections of "Interface.dat" (main_window_sections.h) as the window
// keeps them from the start-up to the shut-down, which writes them: the placement, the print
// options and the save-at-close switch. Owned by the main window (TMain::Controllers().Sections()); the
// placement, the print options and the "Save Session" key read and set them here.
#include <string>

#include "app/window/main_window_sections.h"

namespace orbel {

class TMainWindowKeys;

class SectionsController {
public:
  explicit SectionsController(const TMainWindowKeys& keys) : keys_(keys) {}
  SectionsController(const SectionsController&) = delete;
  SectionsController& operator=(const SectionsController&) = delete;

  // All of them, as the shut-down writes them.
  const MainWindowSections& Values() const { return sections_; }

  const MainWindowPlacement& Placement() const { return sections_.placement; }
  void SetPlacement(const MainWindowPlacement& placement) { sections_.placement = placement; }
  bool PrintTime() const { return sections_.printTime; }
  void SetPrintTime(bool on) { sections_.printTime = on; }
  bool PrintInverted() const { return sections_.printInverted; }
  void SetPrintInverted(bool on) { sections_.printInverted = on; }
  // "COL", "GRAY" or "BW".
  const std::string& PrintColor() const { return sections_.printColor; }
  void SetPrintColor(const std::string& color) { sections_.printColor = color; }

  // The save-at-close switch ("Save Session"): stored and shown ON/OFF on its key and menu
  // item; an unchanged value does nothing.
  void SetSaveAtClose(bool on);
  bool GetSaveAtClose() const { return sections_.saveAtClose; }
  // The switch as "Interface.dat" gave it at start-up, stored and shown whatever it was.
  void AdoptStoredSaveAtClose(bool on);

private:
  void ShowSaveAtClose() const;

  const TMainWindowKeys& keys_;
  MainWindowSections sections_;
};

}  // namespace orbel
