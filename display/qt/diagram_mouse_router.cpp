#include "display/qt/diagram_mouse_router.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

#include "controls/qt/qpainter_canvas.h"
#include "controls/table_grid_types.h"
#include "display/channel_window.h"

namespace orbel {
namespace {

DiagramButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return DiagramButton::Right;
  if (b == Qt::MiddleButton) return DiagramButton::Middle;
  return DiagramButton::Left;
}

}  // namespace

TDiagramMouseRouter::TDiagramMouseRouter(QWidget& widget, TView& view) : QObject(&widget), widget_(widget), view_(view) {
  widget_.setMouseTracking(true);
  widget_.installEventFilter(this);
}

TDiagramMouseRouter::~TDiagramMouseRouter() { widget_.removeEventFilter(this); }

void TDiagramMouseRouter::SetDisplaySettings(const DisplaySettings& settings) {
  settings_ = settings;
  for (auto& m : mice_)
    if (m) m->Settings = settings;
}

TDiagramMouse& TDiagramMouseRouter::Mouse(int diagram) {
  auto& m = mice_.at(static_cast<std::size_t>(diagram));
  if (!m) {
    m = std::make_unique<TDiagramMouse>(view_, diagram);
    m->Settings = settings_;
    m->OnInvalidate = [this] { widget_.update(); };
    // The trace pick reads the picture the widget paints, taken once per press.
    m->PixelAt = [this, diagram](int x, int y) -> std::optional<TColor> {
      const TRect a = view_.PaintAreaRect();
      const TRect d = view_.DiagramBounds(diagram);
      const int wx = x + a.left + d.left, wy = y + a.top + d.top;
      if (!pressImage_.valid(wx, wy)) return std::nullopt;
      const QRgb p = pressImage_.pixel(wx, wy);
      return RGB(qRed(p), qGreen(p), qBlue(p));
    };
  }
  return *m;
}

int TDiagramMouseRouter::DiagramAt(QPoint p, TPoint& client) const {
  const TRect a = view_.PaintAreaRect();
  for (int i = 0; i < view_.SubViewCount(); ++i) {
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

bool TDiagramMouseRouter::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &widget_) return false;
  const QEvent::Type type = event->type();
  if (type == QEvent::Leave) {
    if (hovered_ >= 0 && captured_ < 0) Mouse(hovered_).ClearRowMarks();
    hovered_ = -1;
    return false;
  }
  if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
      type != QEvent::MouseButtonDblClick)
    return false;
  const auto* e = static_cast<QMouseEvent*>(event);
  TPoint client{};
  int diagram = DiagramAt(e->position().toPoint(), client);
  if (captured_ >= 0) {
    // A drag stays with its diagram outside it too.
    const TRect a = view_.PaintAreaRect();
    const TRect d = view_.DiagramBounds(captured_).Offset(a.left, a.top);
    diagram = captured_;
    client = {e->position().toPoint().x() - d.left, e->position().toPoint().y() - d.top};
  }
  if (diagram != hovered_ && hovered_ >= 0 && captured_ < 0) Mouse(hovered_).ClearRowMarks();
  hovered_ = diagram;
  if (diagram < 0) {
    widget_.setCursor(Qt::ArrowCursor);
    return false;
  }
  TDiagramMouse& m = Mouse(diagram);
  const QPoint origin = widget_.mapToGlobal(QPoint(0, 0));
  const TRect a = view_.PaintAreaRect();
  const TRect d = view_.DiagramBounds(diagram);
  m.ScreenOriginX = origin.x() + a.left + d.left;
  m.ScreenOriginY = origin.y() + a.top + d.top;
  switch (type) {
    case QEvent::MouseMove: m.MouseMove(client.x, client.y); break;
    case QEvent::MouseButtonPress:
      if (e->button() == Qt::LeftButton) captured_ = diagram;
      // The trace pick reads the picture the widget paints, taken once per press.
      pressImage_ = widget_.grab().toImage();
      m.MouseDown(ButtonOf(e->button()), client.x, client.y);
      break;
    case QEvent::MouseButtonRelease:
      m.MouseUp(ButtonOf(e->button()), client.x, client.y);
      if (e->button() == Qt::LeftButton) captured_ = -1;
      break;
    default: m.DblClick(); break;
  }
  ShowCursor(m.Cursor());
  return true;
}

}  // namespace orbel
