#pragma once
// The main form's mouse over its graph area: each event goes to the channel window under the
// pointer (a press or drag stays with its window until the release), whose router hands it to
// the diagram, the footer or the title line under it and opens their editors, lists and menus
// on the form. A press makes that window the active one. While it lives, the marker and title
// keys open their editors through the same routers.
#include <QObject>

#include <array>
#include <memory>

#include "display/display_settings.h"
#include "display/qt/diagram_mouse_router.h"

class QWidget;

namespace orbel {

class TMain;

class TGraphAreaMouse : public QObject {
public:
  // The widget shows the main window's graph area (the main form's plGraphArea, whose
  // coordinates are the form's); it stops taking the mouse while disabled. Widget, main window
  // and the display settings
  // (read at each press, for the trace pick's colours) must outlive this.
  TGraphAreaMouse(QWidget& form, TMain& main, const DisplaySettings& settings);
  ~TGraphAreaMouse() override;

  // The router of channel window i, made on first use.
  TDiagramMouseRouter& Router(int view);
  void DropRouters();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  int ViewAt(QPoint p) const;

  QWidget& form_;
  TMain& main_;
  std::array<std::unique_ptr<TDiagramMouseRouter>, 16> routers_;
  int captured_ = -1, hovered_ = -1;
  const DisplaySettings& settings_;
};

}  // namespace orbel
