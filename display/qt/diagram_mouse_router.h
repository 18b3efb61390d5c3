#pragma once
// Routes a channel window's mouse events to the diagram under the pointer (the diagrams'
// TDiagramMouse, made when first needed) or to the footer's readouts and the title line, and
// shows the cursor. A press first activates the window (TView::SurfaceMouseDown). The
// editors, lists and menus that diagrams and footer ask for open through the window's popups.
// The window is either the whole widget (its own widget, which the router filters) or a part
// of it at `origin` (the main form's graph area, whose router passes the events on).
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QObject>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "display/footer/channel_footer.h"
#include "display/diagram_mouse.h"
#include "display/qt/channel_window_popups.h"

class QEvent;
class QWidget;

namespace orbel {

class TView;

class TDiagramMouseRouter : public QObject {
public:
  // The widget shows the view; both must outlive the router. Without `origin` the view fills
  // the widget and the router filters the widget's events itself.
  TDiagramMouseRouter(QWidget& widget, TView& view, std::function<QPoint()> origin = {});
  ~TDiagramMouseRouter() override;

  // The diagram's mouse, made on first use, its requests opening through Popups().
  TDiagramMouse& Mouse(int diagram);
  // The diagram under a window point and the point in its client coordinates; -1 for none.
  int DiagramAt(QPoint p, TPoint& client) const;
  // The settings every diagram's mouse reads (trace colours of the pick).
  void SetDisplaySettings(const DisplaySettings& settings);
  TChannelWindowPopups& Popups() { return popups_; }
  // A mouse event of the widget (move, press, release, double click, leave); true when the
  // window took it. A press or a drag keeps the events until its release.
  bool Route(QEvent* event);
  bool Captured() const { return captured_ >= 0 || footerPressed_; }
  // Opens the marker stimulus editor of the window's active diagram (the marker keys' way in).
  void EditActiveMarkerStimulus();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QPoint Origin() const { return origin_ ? origin_() : QPoint(0, 0); }
  // The diagram's mouse with its screen origin where the diagram stands now.
  TDiagramMouse& PlacedMouse(int diagram);
  void ShowCursor(const DiagramCursor& cursor);
  // The footer's and title's share of the events; true when they took it.
  bool RouteFooter(QEvent::Type type, Qt::MouseButton button, QPoint p, QPoint screen);
  void HoverFooter(std::optional<FooterLabel> label);

  QWidget& widget_;
  TView& view_;
  std::function<QPoint()> origin_;
  std::array<std::unique_ptr<TDiagramMouse>, 16> mice_;
  int captured_ = -1;  // the diagram a press went to, until its release
  int hovered_ = -1;
  bool footerPressed_ = false;
  std::optional<FooterLabel> hoveredLabel_;
  DisplaySettings settings_;
  std::map<int, QCursor> custom_;
  QImage pressImage_;
  TChannelWindowPopups popups_;
};

}  // namespace orbel
