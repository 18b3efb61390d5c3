#pragma once
// The main window's widget: the frame in which the channel windows and soft keys sit. Its life
// cycle is TMain's; closing the widget asks the program to end. The soft-key panel lies at the
// right; to its left pnLeftFrame holds the graph area (plGraphArea) and below it the bottom
// panel with its splitter; the status bar is painted across the bottom of the form itself.
// The graph area lies at the form's origin, so its coordinates are the form's.
#include <QRegion>
#include <QWidget>
#include <functional>

#include "controls/control.h"

class QPainter;

namespace orbel {

class TMain;
class TSoftKeyPanel;
class TCellarWidget;
class TCellarSplitter;
class TMainMenuBar;

class TMainForm final : public QWidget {
public:
  struct Hooks {
    std::function<void()> onClose;                // the close query
    // The form's own part in the region to paint (the status bar, or the remote-control label
    // over everything); returns what it covers.
    std::function<QRegion(QPainter&, const QRegion&)> paint;
    // The graph area's part in the region to paint; returns what the graph area covers.
    std::function<QRegion(QPainter&, const QRegion&)> paintGraphArea;
    std::function<void(int, int)> resized;        // the new client size
    // The splitter left the bottom panel this high.
    std::function<void(int)> cellarSplitterMoved;
    // A key pressed in the form, before the focused control sees it (the controls' key code and
    // modifiers); true swallows it.
    std::function<bool(int key, TShiftState shift)> keyDown;
  };
  explicit TMainForm(Hooks hooks);
  ~TMainForm() override;

  TSoftKeyPanel& SoftKeyBar() const { return *softKeyBar_; }
  QWidget& LeftFrame() const { return *leftFrame_; }
  QWidget& GraphArea() const;
  TCellarWidget& Cellar() const { return *cellar_; }
  TCellarSplitter& CellarSplitter() const { return *splitter_; }

  // The main menu's bar across the top; the client area (the main window's coordinates) begins
  // below it, so the form's client height is its height less the bar's.
  void AttachMainMenu(TMain& main);
  int ClientTop() const;
  int ClientHeight() const { return height() - ClientTop(); }
  // A part of the client area painted again: what of it the graph area covers is that
  // widget's to repaint (an opaque child is not repainted by its parent's update), the rest
  // the form's own (the status bar).
  void UpdateClient(int left, int top, int width, int height);

  // Places, shows and enables the panels as the main window has them: the soft keys disabled
  // while its soft-key flag is off, the left part while its left-part flag is off, both hidden
  // while its display is hidden.
  void ApplyPanels(const TMain& main);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  class GraphAreaWidget;

  Hooks hooks_;
  // Children of the form, gone with it.
  TSoftKeyPanel* softKeyBar_;
  QWidget* leftFrame_;
  GraphAreaWidget* graphArea_;
  TCellarSplitter* splitter_;
  TCellarWidget* cellar_;
  TMainMenuBar* menuBar_ = nullptr;
};

}  // namespace orbel
