#pragma once
// The plain base of the program's controls: bounds, visibility, enabled state, colour, font,
// tag, mouse and click events, and a parent that lists its children. A control's widget (Qt
// side) attaches as its peer to hear repaint, bring-to-front and focus requests; without a peer
// (tests) the control keeps its own focus state through its root container.
#include "controls/canvas.h"
#include "controls/colors.h"

#include <functional>
#include <string>
#include <vector>

namespace orbel {

class TControl;
class TControlContainer;

enum class TMouseButton { Left, Right, Middle };

// Modifier keys and mouse buttons held during an event.
struct TShiftState {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  bool left = false;
  bool right = false;
  bool middle = false;
};

using TNotifyEvent = std::function<void(TControl& sender)>;
using TMouseEvent =
    std::function<void(TControl& sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TControl& sender, TShiftState shift, int x, int y)>;

// What the widget of a control does for it.
class TControlPeer {
public:
  virtual ~TControlPeer() = default;
  virtual void Invalidate() = 0;
  virtual void BringToFront() {}
  // Asks the platform for the keyboard focus; the widget reports the change through
  // TControl::DoFocusChanged.
  virtual void SetFocus() {}
};

class TControl {
public:
  TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  virtual ~TControl();

  TControlContainer* Parent() const { return parent_; }
  // Leaves the old parent's list and joins the new one's (at the front of its order).
  void SetParent(TControlContainer* parent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool v);

  TColor Color() const { return color_; }
  void SetColor(TColor c);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& f);

  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Repaint request, passed to the peer.
  void Invalidate();
  void SetPeer(TControlPeer* peer) { peer_ = peer; }
  TControlPeer* Peer() const { return peer_; }

  // Brings the control in front of its siblings.
  void BringToFront();

  // Keyboard focus.
  bool Focused() const { return focused_; }
  void SetFocus();
  // The focus came or went.
  virtual void DoFocusChanged(bool focused);

  // What the platform does with the mouse, in its order. A control that does not take the
  // mouse (AcceptsMouse false: a disabled one) hears nothing. A left press and release over the
  // control is a completed click: the platform runs Click before MouseUp, unless the control
  // handles its clicks itself (ClicksItself).
  void PlatformMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void PlatformMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void PlatformMouseMove(TShiftState shift, int x, int y);
  void PlatformMouseEnter();
  void PlatformMouseLeave();
  bool MouseOver() const { return mouseOver_; }

  // The handlers: the base ones fire the events of the same name.
  virtual void Click();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void DoMouseEnter();
  virtual void DoMouseLeave();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseExit;

protected:
  void SetColorQuiet(TColor c) { color_ = c; }
  // The writers' rule: a changed value is stored and repainted; true when it changed.
  template <class T>
  bool Store(T& field, const T& v) {
    if (field == v) return false;
    field = v;
    Invalidate();
    return true;
  }
  virtual bool AcceptsMouse() const { return enabled_; }
  virtual bool ClicksItself() const { return false; }
  // The width or height changed.
  virtual void Resized() {}

private:
  friend class TControlContainer;
  // The root container forgets this control as its focused and last focused one.
  void ForgetFocus();
  TControlContainer* parent_ = nullptr;
  TControlPeer* peer_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  bool focused_ = false;
  bool mouseOver_ = false;
  bool clickPending_ = false;
  TColor color_ = clBtnFace;
  TFont font_;
  int tag_ = 0;
  std::string name_;
};

// A control's parent: it lists its children in order, back to front, without owning them.
class TControlContainer {
public:
  TControlContainer() = default;
  TControlContainer(const TControlContainer&) = delete;
  TControlContainer& operator=(const TControlContainer&) = delete;
  virtual ~TControlContainer();

  const std::vector<TControl*>& Children() const { return children_; }

  // The container above this one, when it is itself a control with a parent.
  virtual TControlContainer* ParentContainer() const { return nullptr; }

  // The control that has the keyboard focus among this container's descendants (kept by the
  // root container).
  TControl* FocusedControl() const { return focused_; }
  // The control that took the focus last (kept by the root container); it stays while the focus
  // is on no control, so a control that takes the focus back can tell where it came from.
  TControl* LastFocusedControl() const { return lastFocused_; }

  // The top of the tree of containers this one belongs to.
  TControlContainer& Root();

private:
  friend class TControl;
  void Attach(TControl* c);
  void Detach(TControl* c);
  void MoveToFront(TControl* c);

  std::vector<TControl*> children_;
  TControl* focused_ = nullptr;
  TControl* lastFocused_ = nullptr;
};

}  // namespace orbel
