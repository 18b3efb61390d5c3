#pragma once
// The marker table as a Qt scroll area over its paint box. The table sizes the paint box at
// each paint; the paint draws only the lines of the scroll area's view. The table must
// outlive the widget.
#include "app/editors/marker_table.h"

#include <QScrollArea>

namespace orbel {

class TMarkerTableWidget final : public QScrollArea {
public:
  explicit TMarkerTableWidget(TMarkerTable& table, QWidget* parent = nullptr);
  ~TMarkerTableWidget() override;

  // The view as the table draws it, at the view's size.
  QImage RenderView();

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  class PaintBox;
  void TakeViewGeometry();

  TMarkerTable& table_;
  PaintBox* paintBox_;  // owned by the scroll area
};

}  // namespace orbel
