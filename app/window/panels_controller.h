#pragma once
// The main window's panels in its client area: the client size the front end gives, where the
// soft-key panel, the graph area, the bottom panel and the status bar lie (LayOutMainWindow),
// and remote control's hiding of them all behind one label. Owned by the main window
// (TMain::Controllers().Panels()); the front end, the bottom panel, the display settings and the print image
// call it.
#include "app/window/main_window_layout.h"
#include "controls/canvas.h"

namespace orbel {

class TMain;
struct MainWindowModules;

class PanelsController {
public:
  PanelsController(TMain& main, const MainWindowModules& modules) : main_(main), modules_(modules) {}
  PanelsController(const PanelsController&) = delete;
  PanelsController& operator=(const PanelsController&) = delete;

  // The window's client size (negative counts as 0): the graph area is what the status bar
  // leaves above it.
  void SetClientSize(int width, int height);
  int ClientWidth() const { return clientWidth_; }
  int ClientHeight() const { return clientHeight_; }
  // The status bar's strip at the bottom of the client area.
  TRect StatusBarRect() const;
  // Where the soft-key panel, the graph area, the bottom panel and the status bar lie.
  const MainWindowLayout& Layout() const { return layout_; }
  // Places the panels in the client area (the channel windows in the graph area) and tells
  // the front end.
  void Relayout();
  // The panels moved, showed, hid or changed their enabled state: the front end places them.
  void Changed() const;
  // Remote control hides the window's contents behind one label ("Remote Control") and shows
  // them again; the program measures and serves as before.
  void HideDisplay();
  void ShowDisplay();
  bool DisplayHidden() const { return displayHidden_; }

private:
  void RepaintAll() const;

  TMain& main_;
  const MainWindowModules& modules_;
  int clientWidth_ = 0, clientHeight_ = 0;
  MainWindowLayout layout_{};
  bool displayHidden_ = false;
};

}  // namespace orbel
