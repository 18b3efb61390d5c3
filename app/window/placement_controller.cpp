// The main window's placement: its defaults, the stored placement brought onto the desktop,
// and the frame's bounds through the front end's placement hooks.
#include "app/window/placement_controller.h"

#include <algorithm>
#include <exception>

#include "app/main_window.h"
#include "app/window/sections_controller.h"
#include "display/display_properties.h"

namespace orbel {

MainWindowPlacement PlacementController::PlacementDefaults() const {
  const MainWindowScreen screen = modules_.screen ? modules_.screen() : MainWindowScreen{};
  const int softKeyFont = modules_.display ? modules_.display->GetBtnFontSize() : 10;
  return DefaultPlacement(DefaultClientHeight(softKeyFont), screen.width, screen.height);
}

void PlacementController::LoadWindowPlacement() {
  const MainWindowScreen screen = modules_.screen ? modules_.screen() : MainWindowScreen{};
  const MainWindowPlacement defaults = PlacementDefaults();
  // A file that cannot be read leaves the default placement, and the step reports it.
  MainWindowPlacement stored = defaults;
  std::exception_ptr failed;
  try {
    stored = LoadMainWindowSections(defaults).placement;
  } catch (...) {
    failed = std::current_exception();
  }
  sections_.SetPlacement(PlaceOnDesktop(stored, screen.desktop, screen.frameWidth, screen.frameHeight));
  if (modules_.applyPlacement) modules_.applyPlacement(sections_.Placement());
  if (failed) std::rethrow_exception(failed);
}

DesktopRect PlacementController::Desktop() const { return (modules_.screen ? modules_.screen() : MainWindowScreen{}).desktop; }

// The placement hooks speak of the client size and the frame's centre pixel: the centre read
// is the frame's middle pixel, the one applied is reached by going half the frame's width back.
WindowBounds PlacementController::GetWindowBounds() const {
  if (!modules_.placement) return windowBounds_;
  const MainWindowPlacement p = modules_.placement();
  const MainWindowScreen screen = modules_.screen ? modules_.screen() : MainWindowScreen{};
  const int width = p.width + screen.frameWidth, height = p.height + screen.frameHeight;
  return {p.centreX - (width - 1) / 2, p.centreY - (height - 1) / 2, width, height};
}

void PlacementController::SetWindowBounds(const WindowBounds& bounds) {
  windowBounds_ = bounds;
  if (!modules_.applyPlacement) return;
  const MainWindowScreen screen = modules_.screen ? modules_.screen() : MainWindowScreen{};
  MainWindowPlacement p;
  p.width = std::max(1, bounds.width - screen.frameWidth);
  p.height = std::max(1, bounds.height - screen.frameHeight);
  p.centreX = bounds.left + bounds.width / 2;
  p.centreY = bounds.top + bounds.height / 2;
  modules_.applyPlacement(p);
}

}  // namespace orbel
