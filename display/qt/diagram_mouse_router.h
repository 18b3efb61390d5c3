#pragma once
// Routes a channel window widget's mouse events to the diagram under the pointer (the
// diagrams' TDiagramMouse, made when first needed) and shows that diagram's cursor. A press
// makes the trace pick read the widget's last painted picture.
#include <QCursor>
#include <QImage>
#include <QObject>

#include <array>
#include <map>
#include <memory>

#include "display/diagram_mouse.h"

class QWidget;

namespace orbel {

class TView;

class TDiagramMouseRouter : public QObject {
public:
  // The widget shows the view; both must outlive the router.
  TDiagramMouseRouter(QWidget& widget, TView& view);
  ~TDiagramMouseRouter() override;

  // The diagram's mouse, made on first use; its hooks (lists, editors, menus) are the caller's.
  TDiagramMouse& Mouse(int diagram);
  // The diagram under a widget point and the point in its client coordinates; -1 for none.
  int DiagramAt(QPoint p, TPoint& client) const;
  // The settings every diagram's mouse reads (trace colours of the pick).
  void SetDisplaySettings(const DisplaySettings& settings);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowCursor(const DiagramCursor& cursor);

  QWidget& widget_;
  TView& view_;
  std::array<std::unique_ptr<TDiagramMouse>, 16> mice_;
  int captured_ = -1;  // the diagram a press went to, until its release
  int hovered_ = -1;
  DisplaySettings settings_;
  std::map<int, QCursor> custom_;
  QImage pressImage_;
};

}  // namespace orbel
