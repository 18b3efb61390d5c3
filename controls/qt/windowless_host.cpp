/*
 * Lets one widget stand in for many controls that have no window. Controls are painted in the
 * order they were added, and hit tests run in reverse, so the one on top gets the mouse. Positions
 * are shifted by origin_ and then made relative to the control. hovered_ follows the pointer,
 * while captured_ keeps the pressed control receiving moves and releases outside its bounds.
 */
#include "controls/qt/windowless_host.h"

#include "controls/qt/input_mapping.h"
#include "controls/qt/offscreen_paint.h"

#include <QMouseEvent>
#include <QPainter>

namespace orbel {

class TWindowlessHost::Peer : public TControlPeer {
public:
  Peer(TWindowlessHost& host, TControl& control) : host_(host), control_(control) {}
  void Invalidate() override { host_.ControlChanged(control_); }

private:
  TWindowlessHost& host_;
  TControl& control_;
};

TWindowlessHost::TWindowlessHost(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TWindowlessHost::~TWindowlessHost() {
  // A control that has since been given another peer keeps it.
  for (Item& item : items_)
    if (item.control->Peer() == item.peer.get()) item.control->SetPeer(nullptr);
}

void TWindowlessHost::AddControl(TControl& control, std::function<void(TCanvas&)> paint) {
  // The peer lives on the heap, so the pointer given to the control stays valid when items_ grows
  // and moves its entries.
  items_.push_back({&control, std::move(paint), std::make_unique<Peer>(*this, control)});
  control.SetPeer(items_.back().peer.get());
  update();
}

void TWindowlessHost::SetBackground(TColor color) {
  background_ = color;
  update();
}

void TWindowlessHost::SetControlOrigin(QPoint origin) {
  origin_ = origin;
  update();
}

void TWindowlessHost::ControlChanged(TControl&) { update(); }

TControl* TWindowlessHost::ControlAt(QPoint pos) const {
  // The right and bottom edges are outside: a control at left 10 with width 20 is hit from 10 to
  // 29.
  const QPoint p = pos + origin_;
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    const TControl& c = *it->control;
    if (c.Visible() && p.x() >= c.Left() && p.y() >= c.Top() && p.x() < c.Left() + c.Width() &&
        p.y() < c.Top() + c.Height())
      return it->control;
  }
  return nullptr;
}

QPoint TWindowlessHost::Local(const TControl& c, QPoint pos) const {
  // With origin (0, 100), position (15, 7) falls on (5, 7) of a control at (10, 100).
  return pos + origin_ - QPoint(c.Left(), c.Top());
}

void TWindowlessHost::paintEvent(QPaintEvent*) {
  const QImage image = PaintOffscreen(width(), height(), background_, [&](TCanvas& canvas) {
    for (const Item& item : items_) {
      const TControl& c = *item.control;
      if (!c.Visible()) continue;
      canvas.Save();
      // The control paints from its own (0, 0) and cannot draw past its bounds; Restore undoes
      // both for the next one.
      canvas.Translate(c.Left() - origin_.x(), c.Top() - origin_.y());
      canvas.IntersectClipRect({0, 0, c.Width(), c.Height()});
      canvas.SetBrush({background_});
      item.paint(canvas);
      canvas.Restore();
    }
  });
  QPainter(this).drawImage(0, 0, image);
}

void TWindowlessHost::Hover(TControl* c) {
  if (c == hovered_) return;
  TControl* old = hovered_;
  // Stored before the calls, so a handler that leads back here sees the new state.
  hovered_ = c;
  if (old) old->PlatformMouseLeave();
  if (c) c->PlatformMouseEnter();
}

void TWindowlessHost::mousePressEvent(QMouseEvent* event) {
  const auto button = ToMouseButton(event->button());
  TControl* c = ControlAt(event->position().toPoint());
  if (!button || !c) return;
  captured_ = c;
  const QPoint p = Local(*c, event->position().toPoint());
  c->PlatformMouseDown(*button, ToShiftState(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TWindowlessHost::mouseReleaseEvent(QMouseEvent* event) {
  const auto button = ToMouseButton(event->button());
  TControl* c = captured_ ? captured_ : ControlAt(event->position().toPoint());
  // buttons() no longer includes the one just released, so the capture lasts until the last button
  // is up.
  if (event->buttons() == Qt::NoButton) captured_ = nullptr;
  if (!button || !c) return;
  const QPoint p = Local(*c, event->position().toPoint());
  c->PlatformMouseUp(*button, ToShiftState(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TWindowlessHost::mouseMoveEvent(QMouseEvent* event) {
  // Hover is updated even during a capture, although the move itself then goes to the captured
  // control.
  Hover(ControlAt(event->position().toPoint()));
  TControl* c = captured_ ? captured_ : hovered_;
  if (!c) return;
  const QPoint p = Local(*c, event->position().toPoint());
  c->PlatformMouseMove(ToShiftState(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TWindowlessHost::leaveEvent(QEvent*) { Hover(nullptr); }

}  // namespace orbel
