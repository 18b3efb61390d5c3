/*
 * Paints the bar's speed keys without windows of their own, next to a title that is a real child
 * widget. The bar asks for repaints, raising and focus through the peer, while Qt's move and
 * resize events carry the geometry back into the bar's bounds.
 */
#include "controls/qt/soft_key_bar_widget.h"

#include <QMouseEvent>

namespace orbel {

class TKivButtonBarWidget::Peer : public TControlPeer {
public:
  explicit Peer(TKivButtonBarWidget& w) : w_(w) {}
  void Invalidate() override { w_.update(); }
  void BringToFront() override { w_.raise(); }
  void SetFocus() override { w_.Title().setFocus(Qt::OtherFocusReason); }

private:
  TKivButtonBarWidget& w_;
};

TKivButtonBarWidget::TKivButtonBarWidget(TKivButtonBar& bar, QWidget* parent)
    : TWindowlessHost(parent), bar_(bar), peer_(std::make_unique<Peer>(*this)) {
  SetBackground(bar.Color());
  for (TControl* child : bar.Children())
    if (auto* key = dynamic_cast<TKivSpeedButton*>(child))
      AddControl(*key, [key](TCanvas& canvas) { key->Paint(canvas); });
  title_ = std::make_unique<TKivButtonWidget>(bar.TopButton(), bar.Color(), this);
  // Set only once title_ exists, because the peer's SetFocus dereferences it.
  bar_.SetPeer(peer_.get());
  setGeometry(bar.Left(), bar.Top(), bar.Width(), bar.Height());
}

TKivButtonBarWidget::~TKivButtonBarWidget() {
  // Clears the link only if the bar still points at this widget's peer, so one set later stays.
  if (bar_.Peer() == peer_.get()) bar_.SetPeer(nullptr);
}

void TKivButtonBarWidget::resizeEvent(QResizeEvent*) {
  bar_.SetBounds(x(), y(), width(), height());
}

void TKivButtonBarWidget::moveEvent(QMoveEvent*) { bar_.SetBounds(x(), y(), width(), height()); }

void TKivButtonBarWidget::mousePressEvent(QMouseEvent* event) {
  if (!ControlAt(event->position().toPoint())) {
    bar_.Click();  // a click on the bar's free area gives the title the focus
    return;
  }
  TWindowlessHost::mousePressEvent(event);
}

}  // namespace orbel
