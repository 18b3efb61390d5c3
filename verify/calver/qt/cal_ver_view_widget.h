#pragma once
// The window of a chart panel (verify/calver/cal_ver_view.h): it gives the panel its size and
// paints it off-screen at every repaint the panel asks for.
#include "verify/calver/cal_ver_view.h"

#include <QWidget>

#include <memory>

namespace orbel {

class TCalVerViewWidget : public QWidget {
  Q_OBJECT

public:
  // The panel must outlive the widget.
  explicit TCalVerViewWidget(TCalVerView& view, QWidget* parent = nullptr);
  ~TCalVerViewWidget() override;

  TCalVerView& View() { return view_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  class Peer;
  TCalVerView& view_;
  std::unique_ptr<Peer> peer_;
};

}  // namespace orbel
