#include "display/qt/channel_window_widget.h"

#include <QFontMetrics>
#include <QPainter>

#include "controls/qt/offscreen_paint.h"
#include "controls/qt/qpainter_canvas.h"
#include "display/channel_window.h"
#include "display/channel_window_painting.h"

namespace orbel {

TChannelWindowWidget::TChannelWindowWidget(TView& view, TColor diagramBackground, QWidget* parent)
    : QWidget(parent), view_(view), background_(diagramBackground) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(50, 50);
  const QFontMetrics metrics(ToQFont(view_.StatusTag(FooterTag::Cor).panel.Font()));
  view_.FooterTextWidth = [metrics](std::string_view text) {
    return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  };
  view_.SetWindowSize(width(), height());
}

TChannelWindowWidget::~TChannelWindowWidget() { view_.FooterTextWidth = nullptr; }

void TChannelWindowWidget::resizeEvent(QResizeEvent*) { view_.SetWindowSize(width(), height()); }

void TChannelWindowWidget::paintEvent(QPaintEvent*) {
  const QImage image = PaintOffscreen(width(), height(), clBtnFace,
                                      [this](TCanvas& canvas) { PaintChannelWindow(canvas, view_, background_); });
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

}  // namespace orbel
