/*
 * Keeps the links between controls and containers, turns platform mouse input into handler calls
 * and events, and tracks the keyboard focus. Neither side owns the other: a dying control detaches
 * itself, and a dying container clears its children's parent_. The focus pointers live in the root
 * container, so ForgetFocus must run while parent_ still leads to the old root. With a peer, a
 * focus request goes to the platform; without one, SetFocus calls DoFocusChanged directly.
 */
#include "controls/control.h"

#include <algorithm>

namespace orbel {

TControl::~TControl() {
  if (parent_) {
    ForgetFocus();
    parent_->Detach(this);
  }
}

void TControl::ForgetFocus() {
  TControlContainer& root = parent_->Root();
  if (root.focused_ == this) root.focused_ = nullptr;
  if (root.lastFocused_ == this) root.lastFocused_ = nullptr;
}

void TControl::SetParent(TControlContainer* parent) {
  if (parent == parent_) return;
  // The old tree must not keep pointing at a control that has left it.
  if (parent_) {
    ForgetFocus();
    parent_->Detach(this);
  }
  parent_ = parent;
  if (parent_) parent_->Attach(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  // Compared before the fields are overwritten. A pure move repaints but does not call Resized.
  const bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Invalidate();
  if (resized) Resized();
}

void TControl::PlatformMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (!AcceptsMouse()) return;
  // A press of another button drops a pending click: left down, right down, left up gives no
  // Click.
  clickPending_ = button == TMouseButton::Left;
  MouseDown(button, shift, x, y);
}

void TControl::PlatformMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!AcceptsMouse()) return;
  const bool click = button == TMouseButton::Left && clickPending_ && x >= 0 && y >= 0 &&
                     x < width_ && y < height_;
  if (button == TMouseButton::Left) clickPending_ = false;
  // The pending flag is already cleared when Click runs. A click handler must not destroy the
  // control, because MouseUp still runs on it afterwards.
  if (click && !ClicksItself()) Click();
  MouseUp(button, shift, x, y);
}

void TControl::PlatformMouseMove(TShiftState shift, int x, int y) {
  if (AcceptsMouse()) MouseMove(shift, x, y);
}

void TControl::PlatformMouseEnter() {
  if (mouseOver_) return;
  mouseOver_ = true;
  DoMouseEnter();
}

void TControl::PlatformMouseLeave() {
  if (!mouseOver_) return;
  mouseOver_ = false;
  DoMouseLeave();
}

void TControl::Click() {
  if (OnClick) OnClick(*this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(*this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(*this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(*this, shift, x, y);
}

void TControl::DoMouseEnter() {
  if (OnMouseEnter) OnMouseEnter(*this);
}

void TControl::DoMouseLeave() {
  if (OnMouseExit) OnMouseExit(*this);
}

void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Invalidate();
}

void TControl::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Invalidate();
}

void TControl::SetColor(TColor c) {
  if (c == color_) return;
  color_ = c;
  Invalidate();
}

void TControl::SetFont(const TFont& f) {
  if (f == font_) return;
  font_ = f;
  Invalidate();
}

void TControl::Invalidate() {
  if (peer_) peer_->Invalidate();
}

void TControl::BringToFront() {
  if (parent_) parent_->MoveToFront(this);
  if (peer_) peer_->BringToFront();
}

void TControl::SetFocus() {
  if (peer_) {
    peer_->SetFocus();
    return;
  }
  // Headless: the root container moves the focus itself.
  if (parent_) {
    TControl* old = parent_->Root().focused_;
    if (old == this) return;
    // The old control hears its loss before the new one hears its gain. The base handler empties
    // root.focused_ here, while lastFocused_ keeps naming the old control until the gain below.
    if (old) old->DoFocusChanged(false);
  }
  DoFocusChanged(true);
}

void TControl::DoFocusChanged(bool focused) {
  focused_ = focused;
  if (!parent_) return;
  TControlContainer& root = parent_->Root();
  if (focused) {
    // If the gain is reported before the other control's loss, that control's flag is cleared
    // directly, without a call of its DoFocusChanged.
    if (root.focused_ && root.focused_ != this) root.focused_->focused_ = false;
    root.focused_ = this;
    root.lastFocused_ = this;
  } else if (root.focused_ == this) {
    // Only the current holder empties the pointer: when B has taken the focus and A's loss comes
    // late, B stays recorded.
    root.focused_ = nullptr;
  }
}

TControlContainer::~TControlContainer() {
  // Children may outlive the container; a parent_ left set would make their destructors call into
  // a destroyed object.
  for (TControl* c : children_) c->parent_ = nullptr;
}

void TControlContainer::Attach(TControl* c) { children_.push_back(c); }

void TControlContainer::Detach(TControl* c) { std::erase(children_, c); }

void TControlContainer::MoveToFront(TControl* c) {
  const auto it = std::find(children_.begin(), children_.end(), c);
  if (it == children_.end()) return;
  // The front is the end of the list: moving A in [A, B, C] gives [B, C, A], and the others keep
  // their order.
  std::rotate(it, it + 1, children_.end());
}

TControlContainer& TControlContainer::Root() {
  TControlContainer* c = this;
  // A parent chain is a tree; the bound only guards against a container made its own parent.
  for (int depth = 0; depth < 1000 && c->ParentContainer(); ++depth) c = c->ParentContainer();
  return *c;
}

}  // namespace orbel
