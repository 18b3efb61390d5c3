/*
 * Gives one button a Qt window of its own. The button's Invalidate arrives through the peer and
 * runs Sync, which takes over its bounds and visibility and schedules a paint. Keys, mouse, hover
 * and focus travel the other way, from Qt's events into the button.
 */
#include "controls/qt/title_button_widget.h"

#include "controls/qt/input_mapping.h"
#include "controls/qt/offscreen_paint.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace orbel {

class TKivButtonWidget::Peer : public TControlPeer {
public:
  explicit Peer(TKivButtonWidget& w) : w_(w) {}
  void Invalidate() override { w_.Sync(); }
  void SetFocus() override { w_.setFocus(Qt::OtherFocusReason); }

private:
  TKivButtonWidget& w_;
};

TKivButtonWidget::TKivButtonWidget(TKivButton& button, TColor background, QWidget* parent)
    : QWidget(parent), button_(button), background_(background), peer_(std::make_unique<Peer>(*this)) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  button_.SetPeer(peer_.get());
  Sync();
}

TKivButtonWidget::~TKivButtonWidget() {
  // Another peer may have been set meanwhile, and that one must stay.
  if (button_.Peer() == peer_.get()) button_.SetPeer(nullptr);
}

void TKivButtonWidget::Sync() {
  const QRect bounds(button_.Left(), button_.Top(), button_.Width(), button_.Height());
  // Sync runs on every Invalidate, most of which need not move anything, so the geometry is set
  // only when it differs.
  if (geometry() != bounds) setGeometry(bounds);
  setVisible(button_.Visible());
  update();
}

bool TKivButtonWidget::event(QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(e);
    // QWidget::event would act on these two keys itself, so they are handed over here and reported
    // as handled.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(e);
}

void TKivButtonWidget::paintEvent(QPaintEvent*) {
  const QImage image = PaintOffscreen(width(), height(), background_,
                                      [&](TCanvas& canvas) { button_.Paint(canvas); });
  QPainter(this).drawImage(0, 0, image);
}

void TKivButtonWidget::keyPressEvent(QKeyEvent* e) {
  // The base handler is not called, so the event stays accepted and does not go on to the parent
  // widget.
  button_.KeyDown(ToKeyCode(e->key()), ToShiftState(e->modifiers(), Qt::NoButton));
}

void TKivButtonWidget::mousePressEvent(QMouseEvent* e) {
  // A button with no counterpart in the mapping is dropped.
  if (const auto b = ToMouseButton(e->button())) {
    const QPoint p = e->position().toPoint();
    button_.PlatformMouseDown(*b, ToShiftState(e->modifiers(), e->buttons()), p.x(), p.y());
  }
}

void TKivButtonWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (const auto b = ToMouseButton(e->button())) {
    const QPoint p = e->position().toPoint();
    button_.PlatformMouseUp(*b, ToShiftState(e->modifiers(), e->buttons()), p.x(), p.y());
  }
}

void TKivButtonWidget::enterEvent(QEnterEvent*) { button_.PlatformMouseEnter(); }
void TKivButtonWidget::leaveEvent(QEvent*) { button_.PlatformMouseLeave(); }
void TKivButtonWidget::focusInEvent(QFocusEvent*) { button_.DoFocusChanged(true); }
void TKivButtonWidget::focusOutEvent(QFocusEvent*) { button_.DoFocusChanged(false); }

}  // namespace orbel
