/*
 * Adapts an editor frame to a Qt widget: input events become calls on the frame, followed by a
 * repaint request. The widget registers itself as the frame's host, and through that interface it
 * supplies edit fields, lists and menus. Layout is part of painting: PaintEditorFrame sets the
 * bounds of borders and grid, and the mouse and menu code later reads the grid's origin from them.
 */
#include "app/qt/editor_frame_widget.h"

#include "controls/qt/inplaced_edit_widget.h"
#include "controls/qt/input_mapping.h"
#include "controls/qt/offscreen_paint.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace orbel {

void PaintEditorFrame(TEditorFrame& frame, TCanvas& canvas, int width, int height) {
  TBorder& outer = frame.OutterBorder();
  TBorder& inner = frame.InnerBorder();
  outer.SetBounds(0, 0, width, height);
  const TRect o = outer.ClientArea();
  inner.SetBounds(o.left, o.top, o.Width(), o.Height());
  const TRect i = inner.ClientArea();
  // The grid's bounds are in widget coordinates, so both offsets are added: client areas starting
  // at (2, 2) and (1, 1) put the grid at (3, 3). The canvas reaches the same point by the two
  // translations below.
  frame.Grid().SetBounds(o.left + i.left, o.top + i.top, i.Width(), i.Height());
  outer.Paint(canvas);
  canvas.Save();
  canvas.Translate(o.left, o.top);
  inner.Paint(canvas);
  canvas.Translate(i.left, i.top);
  // The clip is given in grid coordinates, so it must follow both translations; Restore removes it
  // together with them.
  canvas.IntersectClipRect({0, 0, i.Width(), i.Height()});
  frame.Grid().Paint(canvas);
  canvas.Restore();
}

TEditorFrameWidget::TEditorFrameWidget(TEditorFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame) {
  setFocusPolicy(Qt::StrongFocus);
  frame_.SetEditorHost(this);
}

// The frame lives longer than the widget, so it must not keep a pointer to this host.
TEditorFrameWidget::~TEditorFrameWidget() { frame_.SetEditorHost(nullptr); }

// Though const, this sets the bounds of the frame's borders and grid to fit the widget's current
// size.
QImage TEditorFrameWidget::Render() const {
  return PaintOffscreen(width(), height(), frame_.Color(),
                        [this](TCanvas& canvas) { PaintEditorFrame(frame_, canvas, width(), height()); });
}

void TEditorFrameWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Render());
}

QPoint TEditorFrameWidget::GridOrigin() const {
  return {frame_.Grid().Left(), frame_.Grid().Top()};
}

void TEditorFrameWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint() - GridOrigin();
  int col = 0, row = 0;
  // A click that hits no cell, on a border for instance, does not reach the frame.
  if (frame_.Grid().CellAt(p.x(), p.y(), col, row)) frame_.ClickCell(col, row);
  update();
}

void TEditorFrameWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // No cell is passed along: Qt delivers a press before the double click, so ClickCell has already
  // run for a cell under the pointer.
  frame_.DblClick();
  update();
}

// Both Enter keys arrive as a carriage return, other keys as the first code point of their text.
// Keys without text, such as the arrows, send the frame nothing.
void TEditorFrameWidget::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
    frame_.KeyPress(U'\r');
  else if (!text.isEmpty())
    frame_.KeyPress(static_cast<char32_t>(text.toUcs4().value(0)));
  update();
}

void TEditorFrameWidget::focusInEvent(QFocusEvent*) {
  frame_.Enter(FontScale ? FontScale(frame_.Grid().Font()) : 1.0);
  update();
}

void TEditorFrameWidget::focusOutEvent(QFocusEvent*) {
  frame_.Exit();
  update();
}

void TEditorFrameWidget::resizeEvent(QResizeEvent*) { update(); }

std::unique_ptr<TInplacedEditView> TEditorFrameWidget::NewEditView() {
  return std::make_unique<TInplacedEditWidget>(this);
}

std::unique_ptr<TInplacedListBoxView> TEditorFrameWidget::NewListView() {
  return std::make_unique<TInplacedListBoxWidget>(this);
}

void TEditorFrameWidget::ShowMenu(TEditorFrame& frame) {
  if (!frame.Menu()) return;
  auto* menu = new QMenu(this);  // Qt parent ownership; deleted when it closes
  menu->setAttribute(Qt::WA_DeleteOnClose);
  // Separators are counted too, so the index matches the place in the frame's item list: with A, a
  // separator and B, choosing B passes 2.
  int index = 0;
  for (const TFrameMenuItem& item : frame.Menu()->items) {
    if (item.separator) {
      menu->addSeparator();
    } else {
      QAction* a = menu->addAction(QString::fromStdString(item.caption));
      a->setCheckable(true);
      a->setChecked(item.checked);
      QObject::connect(a, &QAction::triggered, this, [this, index] {
        frame_.ChooseMenuItem(index);
        update();
      });
    }
    ++index;
  }
  QObject::connect(menu, &QMenu::aboutToHide, this, [this] {
    // A choice runs after the menu hides; an unchosen menu closes on the next turn of the loop.
    QMetaObject::invokeMethod(this, [this] { frame_.CloseMenu(); }, Qt::QueuedConnection);
  });
  // The menu's point is relative to the grid, hence the origin is added before mapping to the
  // screen.
  const TPoint at = frame.Menu()->at;
  menu->popup(mapToGlobal(GridOrigin() + QPoint(at.x, at.y)));
}

}  // namespace orbel
