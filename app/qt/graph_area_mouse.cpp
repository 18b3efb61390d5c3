/*
 * Filters the mouse events of the graph area's widget and passes each to the router of one channel
 * window. The hovered and captured windows are kept as view indices, with -1 for none. Routers are
 * made on demand and dropped together when the channel windows close. The constructor also
 * installs callbacks in the main window, which the destructor takes out again.
 */
#include "app/qt/graph_area_mouse.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include "app/main_window.h"
#include "controls/table_grid/table_grid_types.h"
#include "display/channel_window.h"

namespace orbel {

TGraphAreaMouse::TGraphAreaMouse(QWidget& form, TMain& main, const DisplaySettings& settings)
    : QObject(&form), form_(form), main_(main), settings_(settings) {
  // Without tracking, Qt sends moves only while a button is held, and hovering would go unnoticed.
  form_.setMouseTracking(true);
  form_.installEventFilter(this);
  main_.EditActiveMarkerStimulus = [this] {
    const int view = main_.Analyzer().ActiveView();
    if (view >= 0 && view < main_.Analyzer().ViewCount()) Router(view).EditActiveMarkerStimulus();
  };
  // The title key names the window; its router's popups hold the editor over that window.
  main_.OpenTitleEditor = [this](TView& window) {
    for (int i = 0; i < main_.Analyzer().ViewCount(); ++i)
      if (&main_.Controllers().ChannelWindows().View(i) == &window) return Router(i).Popups().OpenTitleEditor();
  };
  // The routers hold their windows: they go before them.
  main_.Controllers().ChannelWindows().Closing = [this] { DropRouters(); };
}

void TGraphAreaMouse::DropRouters() {
  // The indices are reset with the routers; a stale one would make Router build a new router for
  // it at the next event.
  captured_ = hovered_ = -1;
  for (auto& r : routers_) r.reset();
}

TGraphAreaMouse::~TGraphAreaMouse() {
  main_.EditActiveMarkerStimulus = nullptr;
  main_.OpenTitleEditor = nullptr;
  main_.Controllers().ChannelWindows().Closing = nullptr;
  form_.removeEventFilter(this);
  DropRouters();
}

// An index outside the array makes at() throw. The window's origin is fetched through a callback
// instead of being stored, so a router follows its window when the arrangement changes.
TDiagramMouseRouter& TGraphAreaMouse::Router(int view) {
  auto& r = routers_.at(static_cast<std::size_t>(view));
  if (!r) {
    r = std::make_unique<TDiagramMouseRouter>(form_, main_.Controllers().ChannelWindows().View(view), [this, view] {
      const TRect b = main_.Controllers().Arrangement().ViewBounds(view);
      return QPoint(b.left, b.top);
    });
  }
  return *r;
}

int TGraphAreaMouse::ViewAt(QPoint p) const {
  for (int i = 0; i < main_.Analyzer().ViewCount(); ++i)
    if (RectHolds(main_.Controllers().Arrangement().ViewBounds(i), p.x(), p.y())) return i;
  return -1;
}

bool TGraphAreaMouse::eventFilter(QObject* watched, QEvent* event) {
  // A disabled graph area (the left part locked) takes no mouse.
  if (watched != &form_ || main_.StartupGuard() || !form_.isEnabled()) return false;
  const QEvent::Type type = event->type();
  if (type == QEvent::Leave) {
    if (hovered_ >= 0) Router(hovered_).Route(event);
    hovered_ = -1;
    return false;
  }
  if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseButtonDblClick)
    return false;
  const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
  // A capture outranks the position: a drag begun in view 0 stays with view 0 while the pointer
  // crosses view 1.
  int view = captured_ >= 0 ? captured_ : ViewAt(p);
  // Qt sends Leave only when the pointer leaves the whole widget, so a move from one window to
  // another needs one made here for the old window.
  if (view != hovered_ && hovered_ >= 0) {
    QEvent leave(QEvent::Leave);
    Router(hovered_).Route(&leave);
  }
  hovered_ = view;
  if (view < 0) {
    form_.setCursor(Qt::ArrowCursor);
    return false;
  }
  TDiagramMouseRouter& r = Router(view);
  if (type == QEvent::MouseButtonPress) r.SetDisplaySettings(settings_);
  const bool taken = r.Route(event);
  // Asked after routing, because the event itself can begin or end the capture.
  captured_ = r.Captured() ? view : -1;
  return taken;
}

}  // namespace orbel
