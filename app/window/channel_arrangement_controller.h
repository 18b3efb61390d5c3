#pragma once
// The channel windows' arrangement in the graph area: the layout's cells, the active window
// maximised over the others, the active window and its highlight, and the repaint of a window's
// part in graph-area pixels. Owned by the main window (TMain::Controllers().Arrangement()); the keys, the
// remote commands and the front end's graph area call it.
#include <array>

#include "app/window/channel_windows_controller.h"
#include "controls/canvas.h"
#include "instrument/analyzer.h"

namespace orbel {

class TView;
class ViewClockController;
struct MainWindowModules;

class ChannelArrangementController {
public:
  using Views = ChannelWindowsController::Windows;
  ChannelArrangementController(const MainWindowModules& modules, TAnalyzer& analyzer, const Views& views,
                               ViewClockController& clock)
      : modules_(modules), analyzer_(analyzer), views_(views), clock_(clock) {}
  ChannelArrangementController(const ChannelArrangementController&) = delete;
  ChannelArrangementController& operator=(const ChannelArrangementController&) = delete;

  // The graph area's client rectangle; the windows are placed in it.
  void SetGraphArea(const TRect& area);
  const TRect& GraphArea() const { return graphArea_; }
  TRect ViewBounds(int index) const { return viewBounds_.at(static_cast<std::size_t>(index)); }

  void SetChannelLayout(int layout);
  void SetActiveView(int index);
  void SetChannelMaximize(bool on);
  bool GetChannelMaximize() const { return maximizeChannel_; }
  // The double-click of a diagram: normal, channel maximised, diagram maximised (with more
  // than one trace), normal again.
  void CycleMaximize();
  // The next (+1) or previous (-1) shown channel window becomes the active one, wrapping.
  void StepActiveView(int step);

  // Places the shown windows in the graph area (a window whose size changed lays itself out).
  void Arrange();
  // Repaints a part of window `index` given in that window's pixels.
  void RepaintPart(int index, const TRect& part) const;
  void UpdateHighlight();

private:
  const MainWindowModules& modules_;
  TAnalyzer& analyzer_;
  const Views& views_;
  ViewClockController& clock_;
  bool maximizeChannel_ = false;
  std::array<TRect, kChannelCount> viewBounds_{};
  TRect graphArea_{};
};

}  // namespace orbel
