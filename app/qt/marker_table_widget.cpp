/*
 * Shows a marker table in a scroll area by letting the table draw into a child widget that the
 * area scrolls. Before each drawing the table is given the view's size and scroll position;
 * afterwards the child takes the size the table reports.
 */
#include "app/qt/marker_table_widget.h"

#include "controls/qt/qpainter_canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace orbel {

class TMarkerTableWidget::PaintBox final : public QWidget {
public:
  // Starts at one pixel because an empty widget gets no paint event, and the real size is set in
  // one.
  PaintBox(TMarkerTable& table, TMarkerTableWidget& owner) : table_(table), owner_(owner) { resize(1, 1); }

protected:
  void paintEvent(QPaintEvent*) override {
    owner_.TakeViewGeometry();
    QPainter painter(this);
    TQPainterCanvas canvas(painter);
    table_.PaintBox1Paint(canvas);
    if (size() != QSize(table_.PaintBoxWidth(), table_.PaintBoxHeight()))
      resize(table_.PaintBoxWidth(), table_.PaintBoxHeight());
  }
  void mousePressEvent(QMouseEvent*) override { table_.PaintBox1MouseDown(); }

private:
  TMarkerTable& table_;
  TMarkerTableWidget& owner_;
};

TMarkerTableWidget::TMarkerTableWidget(TMarkerTable& table, QWidget* parent)
    : QScrollArea(parent), table_(table), paintBox_(new PaintBox(table, *this)) {
  setWidget(paintBox_);
  setWidgetResizable(false);
  table_.OnRepaint = [this] { paintBox_->update(); };
}

// The callback captures this widget, and the table lives on.
TMarkerTableWidget::~TMarkerTableWidget() { table_.OnRepaint = nullptr; }

void TMarkerTableWidget::TakeViewGeometry() {
  table_.ScrollBox1().SetBounds(0, 0, viewport()->width(), viewport()->height());
  table_.SetViewTop(verticalScrollBar()->value());
}

void TMarkerTableWidget::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // The lines to draw depend on the view's height, even where the paint box keeps its size.
  paintBox_->update();
}

QImage TMarkerTableWidget::RenderView() {
  TakeViewGeometry();
  QImage image(viewport()->size(), QImage::Format_RGB32);
  QPainter painter(&image);
  // The table draws in paint box coordinates: scrolled down by 200, a line at y 210 lands at y 10.
  painter.translate(0, -table_.ViewTop());
  TQPainterCanvas canvas(painter);
  table_.PaintBox1Paint(canvas);
  return image;
}

}  // namespace orbel
