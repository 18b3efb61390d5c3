/*
 * Connects a chart panel to a Qt widget in both directions. The panel's repaint requests come
 * through a peer and become update(), while Qt's resize and paint events reach the panel as
 * SetBounds and Paint.
 */
#include "verify/calver/qt/cal_ver_view_widget.h"

#include "controls/qt/offscreen_paint.h"

#include <QPainter>

namespace orbel {

class TCalVerViewWidget::Peer : public TControlPeer {
public:
  explicit Peer(TCalVerViewWidget& w) : w_(w) {}
  void Invalidate() override { w_.update(); }

private:
  TCalVerViewWidget& w_;
};

TCalVerViewWidget::TCalVerViewWidget(TCalVerView& view, QWidget* parent)
    : QWidget(parent), view_(view), peer_(std::make_unique<Peer>(*this)) {
  // Qt may skip erasing the background because paintEvent covers the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  view_.SetPeer(peer_.get());
  view_.SetBounds(0, 0, width(), height());
}

TCalVerViewWidget::~TCalVerViewWidget() {
  // The panel outlives the widget, so its own peer must not stay behind dangling; a peer set by
  // someone else since is left alone.
  if (view_.Peer() == peer_.get()) view_.SetPeer(nullptr);
}

void TCalVerViewWidget::paintEvent(QPaintEvent*) {
  // The panel fills its whole area, so the image's first colour never shows.
  const QImage image = PaintOffscreen(width(), height(), clBlack, [&](TCanvas& canvas) { view_.Paint(canvas); });
  QPainter(this).drawImage(0, 0, image);
}

void TCalVerViewWidget::resizeEvent(QResizeEvent*) { view_.SetBounds(0, 0, width(), height()); }

}  // namespace orbel
