#pragma once
// The main window's panels: the soft-key panel at the right, the status bar at the bottom, and
// to the left of the soft keys the graph area with the bottom panel (Cellar) and its splitter
// below it. The bottom panel holds the table editors and the marker table, one of them in
// front; it shows while any of them shows. Its height is a share of the client height, kept
// through resizes and taken anew when the splitter is moved.
#include "controls/canvas.h"

#include <functional>
#include <optional>
#include <vector>

namespace orbel {

// The spacers left and right of the soft keys in the soft-key panel.
inline constexpr int kBtnSpacerLeftWidth = 4;
inline constexpr int kBtnSpacerRightWidth = 4;

// What the bottom panel can hold.
enum class CellarEditor {
  SegmEdit,
  LimitEdit,
  RippleLimitEdit,
  LossCompenEdit,
  MarkerTable,
  StdDataEdit,
  CalKitsEdit,
  CalStdsEdit,
  StdClassEdit,
  SubclassInfo,
  CableTableEdit,
  PluginEdit,
  IcmConfigEdit,
};
inline constexpr int kCellarEditorCount = 13;
// Whether a value names an editor of the list (one read from elsewhere may not).
constexpr bool KnownCellarEditor(CellarEditor editor) {
  return static_cast<int>(editor) >= 0 && static_cast<int>(editor) < kCellarEditorCount;
}
// The bottom panel's share of the client height at start.
inline constexpr double kDefaultCellarRatio = 0.312;
// The splitter's strip between the graph area and the bottom panel.
inline constexpr int kCellarSplitterHeight = 3;

class TCellar {
public:
  // The one operation of the bottom panel: shows an editor in front of the others, or hides it.
  // The panel and its splitter stay while another editor (or the marker table) still shows;
  // the one shown last of those comes to the front. A value outside the list changes nothing.
  void ShowEditor(CellarEditor editor, bool show);
  bool Shown(CellarEditor editor) const;
  bool Visible() const { return !shown_.empty(); }
  // The editor in front, none while the panel is hidden.
  std::optional<CellarEditor> Front() const;

  double Ratio() const { return ratio_; }
  // The panel's height in a client area that high: the share, truncated toward zero.
  int Height(int clientHeight) const;
  // The splitter left the panel `panelHeight` high in a client area `clientHeight` high: the
  // share follows (between 0 and 1); an empty client area changes nothing.
  void SplitterMoved(int panelHeight, int clientHeight);

  // The shown editors, the front one or the share changed.
  std::function<void()> OnChange;

private:
  std::vector<CellarEditor> shown_;  // back to front
  double ratio_ = kDefaultCellarRatio;
};

struct MainWindowLayout {
  TRect softKeys, leftFrame, graphArea, splitter, cellar, statusBar;
  friend bool operator==(const MainWindowLayout&, const MainWindowLayout&) = default;
};

// The panels in a client area: the status bar across the bottom, the soft-key panel right above
// it, and left of that the graph area over the splitter and the bottom panel (when it shows; it
// never takes more than the left part leaves). Negative sizes count as 0.
MainWindowLayout LayOutMainWindow(int clientWidth, int clientHeight, int softKeyWidth, int statusHeight,
                                  const TCellar& cellar);

}  // namespace orbel
