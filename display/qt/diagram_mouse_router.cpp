/*
 * Takes the mouse events of a channel window and passes each to a diagram's mouse, or to the
 * footer and title when no diagram is under the pointer. Route turns the position into window and
 * then diagram coordinates, settles which diagram is hovered or captured, and shows the cursor
 * that the diagram asks for after the event. Diagram mice are made on demand and wired to the
 * popups, the repaint and the picture grabbed at the last press. A left press captures its diagram
 * until the left release.
 */
#include "display/qt/diagram_mouse_router.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include "controls/qt/qpainter_canvas.h"
#include "controls/table_grid/table_grid_types.h"
#include "display/channel_window.h"

namespace orbel {
namespace {

// Buttons other than right and middle count as left.
DiagramButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return DiagramButton::Right;
  if (b == Qt::MiddleButton) return DiagramButton::Middle;
  return DiagramButton::Left;
}

}  // namespace

TDiagramMouseRouter::TDiagramMouseRouter(QWidget& widget, TView& view, std::function<QPoint()> origin)
    : QObject(&widget), widget_(widget), view_(view), origin_(std::move(origin)),
      popups_(widget, view, [this] { return Origin(); }) {
  // Without tracking, Qt sends moves only while a button is down, and the hover marks and cursors
  // would not follow the pointer.
  widget_.setMouseTracking(true);
  // With an origin, the owner of the widget must hand the events to Route itself.
  if (!origin_) widget_.installEventFilter(this);
  // The channel closes the editor of a marker switched off.
  view_.OnCloseMarkerEditor = [this](int trace, int marker) {
    for (const auto& m : mice_)
      if (m && m->EditsMarker(trace, marker)) popups_.CloseEditor();
  };
}

TDiagramMouseRouter::~TDiagramMouseRouter() {
  // The handler captures this router and the view outlives it, so it must not stay behind.
  view_.OnCloseMarkerEditor = nullptr;
  if (!origin_) widget_.removeEventFilter(this);
}

void TDiagramMouseRouter::SetDisplaySettings(const DisplaySettings& settings) {
  settings_ = settings;
  // Mice already made are updated here; later ones take settings_ when they are created.
  for (auto& m : mice_)
    if (m) m->Settings = settings;
}

TDiagramMouse& TDiagramMouseRouter::PlacedMouse(int diagram) {
  TDiagramMouse& m = Mouse(diagram);
  // Worked out anew at each use, since the widget, the window's origin or the layout may have
  // moved since the last event. Mouse alone leaves the screen origin as it was.
  const QPoint origin = widget_.mapToGlobal(Origin());
  const TRect a = view_.PaintAreaRect();
  const TRect d = view_.DiagramBounds(diagram);
  m.ScreenOriginX = origin.x() + a.left + d.left;
  m.ScreenOriginY = origin.y() + a.top + d.top;
  return m;
}

void TDiagramMouseRouter::EditActiveMarkerStimulus() {
  const int diagram = view_.ActiveSubView();
  if (diagram < 0 || diagram >= view_.SubViewCount()) return;
  PlacedMouse(diagram).OpenMarkerEditor();
}

TDiagramMouse& TDiagramMouseRouter::Mouse(int diagram) {
  // An index outside the 16 slots throws std::out_of_range, a negative one included, as it
  // converts to a huge value.
  auto& m = mice_.at(static_cast<std::size_t>(diagram));
  if (!m) {
    m = std::make_unique<TDiagramMouse>(view_, diagram);
    m->Settings = settings_;
    m->StepSizes = view_.Footer().StepSizes;
    m->OnInvalidate = [this] { widget_.update(); };
    // The trace pick reads the picture the widget paints, taken once per press.
    m->PixelAt = [this, diagram](int x, int y) -> std::optional<TColor> {
      const TRect a = view_.PaintAreaRect();
      const TRect d = view_.DiagramBounds(diagram);
      const QPoint o = Origin();
      const int wx = o.x() + x + a.left + d.left, wy = o.y() + y + a.top + d.top;
      // Before the first press, or for a point off the picture, there is no colour to give.
      if (!pressImage_.valid(wx, wy)) return std::nullopt;
      const QRgb p = pressImage_.pixel(wx, wy);
      return RGB(qRed(p), qGreen(p), qBlue(p));
    };
    // The closing callback keeps this pointer. popups_ is declared after mice_ and so is destroyed
    // first, while the mouse still exists.
    TDiagramMouse* mouse = m.get();
    m->OnOpenEditor = [this, mouse](DiagramEditRequest q) {
      const bool marker = q.markerEditor;
      popups_.OpenEditor(std::move(q), marker ? std::function<void()>([mouse] { mouse->MarkerEditorClosed(); })
                                              : std::function<void()>());
    };
    m->OnOpenList = [this](DiagramListRequest q) { popups_.OpenList(std::move(q)); };
    m->OnMemoryMenu = [this](TPoint screen) { popups_.ShowMemoryMenu({screen.x, screen.y}); };
    m->OnStepSizeMenu = [this](int key, TPoint screen) {
      TView* view = &view_;
      popups_.ShowStepSizeMenu({screen.x, screen.y}, [view, key] { view->Footer().StepSizeChosen(key); });
    };
  }
  return *m;
}

int TDiagramMouseRouter::DiagramAt(QPoint p, TPoint& client) const {
  const TRect a = view_.PaintAreaRect();
  for (int i = 0; i < view_.SubViewCount(); ++i) {
    // Diagram bounds are relative to the paint area. With that area at (10, 30) and a diagram at
    // (200, 0) in it, window point (215, 40) becomes client point (5, 10).
    const TRect d = view_.DiagramBounds(i).Offset(a.left, a.top);
    if (RectHolds(d, p.x(), p.y())) {
      client = {p.x() - d.left, p.y() - d.top};
      return i;
    }
  }
  return -1;
}

void TDiagramMouseRouter::ShowCursor(const DiagramCursor& cursor) {
  switch (cursor.shape) {
    case DiagramCursorShape::HandPoint: widget_.setCursor(Qt::PointingHandCursor); return;
    case DiagramCursorShape::SizeWE: widget_.setCursor(Qt::SizeHorCursor); return;
    case DiagramCursorShape::SizeNS: widget_.setCursor(Qt::SizeVerCursor); return;
    case DiagramCursorShape::Custom: {
      // Each numbered cursor is converted once and then reused. An empty picture is not stored and
      // falls through to the arrow.
      auto it = custom_.find(cursor.number);
      if (it == custom_.end()) {
        const LoadedDiagramCursor& c = DiagramCursorPicture(cursor.number);
        if (c.picture.Empty()) break;
        it = custom_.emplace(cursor.number, QCursor(QPixmap::fromImage(ToTransparentImage(c.picture)), c.hotX, c.hotY))
                 .first;
      }
      widget_.setCursor(it->second);
      return;
    }
    case DiagramCursorShape::Default: break;
  }
  widget_.setCursor(Qt::ArrowCursor);
}

void TDiagramMouseRouter::HoverFooter(std::optional<FooterLabel> label) {
  if (label == hoveredLabel_) return;
  bool changed = false;
  // The call stands left of the "or" so that it runs even when changed is already true; the other
  // way round, entering the new label could be skipped.
  if (hoveredLabel_) changed = view_.Footer().MouseLeave(*hoveredLabel_) || changed;
  if (label) changed = view_.Footer().MouseEnter(*label) || changed;
  hoveredLabel_ = label;
  const bool hand = label && view_.Footer().Label(*label).clickable;
  widget_.setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (changed) {
    // Only the footer's rectangle is repainted, shifted by the origin into widget coordinates.
    const QPoint o = Origin();
    const TRect f = view_.FooterRect();
    widget_.update(o.x() + f.left, o.y() + f.top, f.Width(), f.Height());
  }
}

bool TDiagramMouseRouter::RouteFooter(QEvent::Type type, Qt::MouseButton button, QPoint p, QPoint screen) {
  TChannelFooter& footer = view_.Footer();
  const bool inFooter = RectHolds(view_.FooterRect(), p.x(), p.y());
  const bool inTitle = view_.GetShowTitle() && RectHolds(view_.TitleRect(), p.x(), p.y());
  const std::optional<FooterLabel> label = inFooter ? footer.LabelAt({p.x(), p.y()}) : std::nullopt;
  switch (type) {
    case QEvent::MouseMove:
      HoverFooter(label);
      return inFooter || inTitle;
    case QEvent::MouseButtonPress:
      if (!inFooter && !inTitle) return false;
      // Remembers that the press landed here; the release is refused without it. Right-button
      // menus open on the press, while left-button actions wait for the release.
      footerPressed_ = true;
      if (button == Qt::RightButton && label) {
        if (*label == FooterLabel::IFBW) {
          popups_.ShowIfbwMenu(screen);
          footer.MouseLeave(*label);
        } else if (const std::optional<int> key = footer.StepSizeKeyAt(*label)) {
          TView* view = &view_;
          popups_.ShowStepSizeMenu(screen, [view, k = *key] { view->Footer().StepSizeChosen(k); });
        }
      }
      return true;
    case QEvent::MouseButtonRelease: {
      if (!footerPressed_) return false;
      footerPressed_ = false;
      // Other buttons merely end the press, as their menu has already been opened.
      if (button != Qt::LeftButton) return true;
      if (inTitle) {
        popups_.OpenTitleEditor();
        return true;
      }
      if (!label) return true;
      if (*label == FooterLabel::SweepType) {
        popups_.ShowSweepTypeMenu(screen);
        footer.MouseLeave(*label);
      } else if (std::optional<FooterEditRequest> q = footer.Click(*label)) {
        popups_.OpenFooterEditor(std::move(*q));
      }
      // Forgetting the label makes the next move over it count as entering again; otherwise
      // HoverFooter would see no change and return at once.
      hoveredLabel_.reset();
      widget_.update();
      return true;
    }
    default:
      return inFooter || inTitle;
  }
}

bool TDiagramMouseRouter::eventFilter(QObject* watched, QEvent* event) {
  // Returning true from a filter keeps the event from the widget, so only events that Route took
  // are withheld.
  if (watched != &widget_) return false;
  return Route(event);
}

bool TDiagramMouseRouter::Route(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Leave) {
    // During a drag the row marks stay, even though the pointer has left the widget.
    if (hovered_ >= 0 && captured_ < 0) Mouse(hovered_).ClearRowMarks();
    hovered_ = -1;
    HoverFooter(std::nullopt);
    return false;
  }
  if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseButtonDblClick)
    return false;
  const auto* e = static_cast<QMouseEvent*>(event);
  // The position becomes relative to the window, the coordinates in which the view gives its
  // areas.
  const QPoint p = e->position().toPoint() - Origin();
  const QPoint screen = e->globalPosition().toPoint();
  // A press anywhere in the window activates it first (footer hover reset, active window).
  if (type == QEvent::MouseButtonPress) view_.SurfaceMouseDown();
  TPoint client{};
  int diagram = DiagramAt(p, client);
  if (captured_ >= 0) {
    // A drag stays with its diagram outside it too.
    const TRect a = view_.PaintAreaRect();
    const TRect d = view_.DiagramBounds(captured_).Offset(a.left, a.top);
    diagram = captured_;
    // These can be negative or exceed the diagram's size while a drag is outside it.
    client = {p.x() - d.left, p.y() - d.top};
  }
  if (diagram != hovered_ && hovered_ >= 0 && captured_ < 0) Mouse(hovered_).ClearRowMarks();
  hovered_ = diagram;
  // A captured diagram is never negative, so a drag over the footer or title still goes to its
  // diagram.
  if (diagram < 0) return RouteFooter(type, e->button(), p, screen);
  HoverFooter(std::nullopt);
  TDiagramMouse& m = PlacedMouse(diagram);
  switch (type) {
    case QEvent::MouseMove: m.MouseMove(client.x, client.y); break;
    case QEvent::MouseButtonPress:
      // Only the left button captures; a right or middle press leaves later events to whatever is
      // under the pointer.
      if (e->button() == Qt::LeftButton) captured_ = diagram;
      // The trace pick reads the picture the widget paints, taken once per press.
      pressImage_ = widget_.grab().toImage();
      m.MouseDown(ButtonOf(e->button()), client.x, client.y);
      break;
    case QEvent::MouseButtonRelease:
      m.MouseUp(ButtonOf(e->button()), client.x, client.y);
      // Released after MouseUp, so Captured() is still true while the mouse finishes the drag.
      if (e->button() == Qt::LeftButton) captured_ = -1;
      break;
    // The type test above leaves only the double click for this case.
    default: m.DblClick(); break;
  }
  // Asked for after the event, which may have changed what the pointer is doing.
  ShowCursor(m.Cursor());
  return true;
}

}  // namespace orbel
