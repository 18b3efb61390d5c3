#pragma once
// The main window's placement on the desktop: the defaults (the client height from the soft-key
// font, the primary screen's centre), the stored placement read at start-up and brought onto
// the desktop, and the frame's bounds through the front end's placement hooks (without them the
// bounds last set). Owned by the main window (TMain::Controllers().Placement()); the display keys, the print
// preview and the remote window commands call it.
#include "app/window/main_window_sections.h"
#include "app/window/sections_controller.h"
#include "app/window/window_bounds.h"

namespace orbel {

struct MainWindowModules;

class PlacementController {
public:
  // The placement read is kept in `sections`, which are written at shut-down.
  PlacementController(const MainWindowModules& modules, SectionsController& sections)
      : modules_(modules), sections_(sections) {}
  PlacementController(const PlacementController&) = delete;
  PlacementController& operator=(const PlacementController&) = delete;

  // The window's frame on the screen, and the desktop the screen hook gives (1024 x 768
  // without it).
  WindowBounds GetWindowBounds() const;
  void SetWindowBounds(const WindowBounds& bounds);
  DesktopRect Desktop() const;
  // The placement's defaults: H0 from the soft-key font, the primary screen's centre.
  MainWindowPlacement PlacementDefaults() const;
  // Reads "Main Window" and places the window on the desktop. A file that cannot be read
  // raises and leaves the defaults.
  void LoadWindowPlacement();

private:
  const MainWindowModules& modules_;
  SectionsController& sections_;
  WindowBounds windowBounds_{};
};

}  // namespace orbel
