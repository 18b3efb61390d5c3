/*
 * Keeps the bottom panel's open editors and its share of the height, and divides the client area
 * into rectangles. The editor list runs from back to front, so its last entry is the one in front.
 * Moving the splitter stores a ratio, from which the layout works out the panel's pixels for the
 * current client height.
 */
#include "app/window/main_window_layout.h"

#include <algorithm>

namespace orbel {

void TCellar::ShowEditor(CellarEditor editor, bool show) {
  if (!KnownCellarEditor(editor)) return;
  const auto it = std::find(shown_.begin(), shown_.end(), editor);
  if (show) {
    if (it != shown_.end() && it + 1 == shown_.end()) return;
    // Removing first keeps an editor in the list once: with A, B open, showing A gives B, A.
    if (it != shown_.end()) shown_.erase(it);
    shown_.push_back(editor);
  } else {
    if (it == shown_.end()) return;
    shown_.erase(it);
  }
  if (OnChange) OnChange();
}

bool TCellar::Shown(CellarEditor editor) const {
  return std::find(shown_.begin(), shown_.end(), editor) != shown_.end();
}

std::optional<CellarEditor> TCellar::Front() const {
  if (shown_.empty()) return std::nullopt;
  return shown_.back();
}

int TCellar::Height(int clientHeight) const { return static_cast<int>(std::max(0, clientHeight) * ratio_); }

void TCellar::SplitterMoved(int panelHeight, int clientHeight) {
  if (clientHeight <= 0) return;
  // A 200-pixel panel in an 800-pixel client gives 0.25, so Height returns 250 once the client is
  // 1000 high.
  const double ratio = std::clamp(static_cast<double>(panelHeight) / clientHeight, 0.0, 1.0);
  if (ratio == ratio_) return;
  ratio_ = ratio;
  if (OnChange) OnChange();
}

MainWindowLayout LayOutMainWindow(int clientWidth, int clientHeight, int softKeyWidth, int statusHeight,
                                  const TCellar& cellar) {
  const int w = std::max(0, clientWidth), h = std::max(0, clientHeight);
  const int status = std::clamp(statusHeight, 0, h);
  const int keys = std::clamp(softKeyWidth, 0, w);
  MainWindowLayout l;
  l.statusBar = {0, h - status, w, h};
  l.softKeys = {w - keys, 0, w, h - status};
  l.leftFrame = {0, 0, w - keys, h - status};
  l.graphArea = l.leftFrame;
  if (!cellar.Visible()) return l;
  const int room = std::max(0, l.leftFrame.Height() - kCellarSplitterHeight);
  // The ratio is of the whole client height, status bar included, so the panel is capped to leave
  // room for the splitter.
  const int panel = std::min(cellar.Height(h), room);
  const int bottom = l.leftFrame.bottom;
  l.cellar = {0, bottom - panel, l.leftFrame.right, bottom};
  const int strip = std::min(kCellarSplitterHeight, l.leftFrame.Height());
  l.splitter = {0, l.cellar.top - strip, l.leftFrame.right, l.cellar.top};
  l.graphArea.bottom = l.splitter.top;
  return l;
}

}  // namespace orbel
