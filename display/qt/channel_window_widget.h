#pragma once
// The widget of a channel window: it paints the window off-screen in one image and lays the
// window out at its own size; footer texts are measured in the footer's font.
#include <QWidget>

#include "controls/colors.h"

namespace orbel {

class TView;
struct DisplaySettings;

class TChannelWindowWidget : public QWidget {
  Q_OBJECT

public:
  // The window must outlive the widget. Diagrams paint their background in `diagramBackground`.
  TChannelWindowWidget(TView& view, TColor diagramBackground, QWidget* parent = nullptr);
  ~TChannelWindowWidget() override;

  TView& View() { return view_; }
  // With display settings (which must outlive the widget) the diagrams are painted whole:
  // graticules, labels and traces; without, as plain backgrounds.
  void SetDisplaySettings(const DisplaySettings* settings) { display_ = settings; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  TView& view_;
  TColor background_;
  const DisplaySettings* display_ = nullptr;
};

}  // namespace orbel
