#pragma once
// A widget that shows windowless controls (soft keys, flat buttons) at their bounds: it paints
// them off-screen in one image, hit-tests the mouse against their bounds, keeps the pressed
// control as the mouse's target until release, and tells controls when the mouse enters or
// leaves them. The controls stay their owners'; they must outlive the widget.
#include "controls/control.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace orbel {

class TWindowlessHost : public QWidget {
  Q_OBJECT

public:
  explicit TWindowlessHost(QWidget* parent = nullptr);
  ~TWindowlessHost() override;

  // Shows the control; `paint` draws it into (0, 0, width, height) of a canvas.
  void AddControl(TControl& control, std::function<void(TCanvas&)> paint);
  // The colour behind the controls, the brush their painting starts with.
  void SetBackground(TColor color);
  // The point of the controls' coordinates at this widget's top-left corner.
  void SetControlOrigin(QPoint origin);

  // The visible control under a point of this widget, front-most first.
  TControl* ControlAt(QPoint pos) const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // Something about a hosted control changed (repaint requested).
  virtual void ControlChanged(TControl& control);

private:
  class Peer;
  struct Item {
    TControl* control;
    std::function<void(TCanvas&)> paint;
    std::unique_ptr<Peer> peer;
  };
  QPoint Local(const TControl& c, QPoint pos) const;
  void Hover(TControl* c);

  std::vector<Item> items_;
  TColor background_ = clBtnFace;
  QPoint origin_;
  TControl* captured_ = nullptr;
  TControl* hovered_ = nullptr;
};

}  // namespace orbel
