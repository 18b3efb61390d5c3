/*
 * Paints the channel window into one off-screen image, copies it to the widget and keeps the
 * view's window size equal to the widget's. While it lives, it lends the view a function that
 * measures footer texts.
 */
#include "display/qt/channel_window_widget.h"

#include <QPainter>

#include "controls/qt/offscreen_paint.h"
#include "controls/qt/qt_text_width.h"
#include "display/channel_window.h"
#include "display/channel_window_painting.h"

namespace orbel {

TChannelWindowWidget::TChannelWindowWidget(TView& view, TColor diagramBackground, QWidget* parent)
    : QWidget(parent), view_(view), background_(diagramBackground) {
  // Qt then skips clearing the background, which holds because the image covers the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(50, 50);
  view_.FooterTextWidth = QtTextWidth(view_.StatusTag(FooterTag::Cor).panel.Font());
  view_.SetWindowSize(width(), height());
}

// The view outlives the widget, so the measuring function is taken back.
TChannelWindowWidget::~TChannelWindowWidget() { view_.FooterTextWidth = nullptr; }

void TChannelWindowWidget::resizeEvent(QResizeEvent*) { view_.SetWindowSize(width(), height()); }

void TChannelWindowWidget::paintEvent(QPaintEvent*) {
  const QImage image = PaintOffscreen(width(), height(), clBtnFace, [this](TCanvas& canvas) {
    if (display_) {
      PaintChannelWindow(canvas, view_, *display_, {0, 0, view_.WindowWidth(), view_.WindowHeight()});
    } else {
      PaintChannelWindow(canvas, view_, background_);
    }
  });
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

}  // namespace orbel
