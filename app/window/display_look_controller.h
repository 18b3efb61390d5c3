#pragma once
// The window follows the display and marker settings: the display, font, colour, line and
// label keys, the soft-key pages' sizes and the panel's width, the menu bar's look, the status
// bar's font and height, the channel windows' fonts and footers, the window's frame (full
// screen, title bar); the marker precision and table keys and the marker table in the bottom
// panel. Owned by the main window (TMain::Controllers().DisplayLook()), which installs its events at start-up
// and removes them at the shut-down.
#include <functional>

namespace orbel {

class TMain;
class TMarkerProperties;
struct MainWindowModules;

class DisplayLookController {
public:
  DisplayLookController(TMain& main, const MainWindowModules& modules) : main_(main), modules_(modules) {}
  DisplayLookController(const DisplayLookController&) = delete;
  DisplayLookController& operator=(const DisplayLookController&) = delete;

  // The display settings changed: everything above that they give, then the panels placed
  // again when the status bar or the soft-key panel changed size.
  void DisplayChanged();
  // The window's frame after a change of full screen or title bar.
  void FullScreenChanged();
  // The colour keys of the active channel's active trace.
  void RefreshColorKeys();
  // The marker settings changed: the precision keys, the marker-table key, and the marker
  // table shown or hidden in the bottom panel.
  void MarkersChanged();

  // Each install shows the settings once, then follows their changes; a remove ends that (the
  // marker settings' handler that was there before runs first and comes back).
  void InstallDisplayEvents();
  void InstallFrameEvents();
  void RemoveDisplayEvents();
  void InstallMarkerEvents();
  void RemoveMarkerEvents();

private:
  TMain& main_;
  const MainWindowModules& modules_;
  std::function<void(TMarkerProperties&)> markersBefore_;
  bool markerEventsInstalled_ = false;
};

}  // namespace orbel
