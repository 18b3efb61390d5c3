#pragma once
// The Qt side of edit soft keys: their editors open in the widget that shows the keys' bar,
// and a key that has never been painted is painted off-screen with the widget's fonts.
#include "controls/soft_keys/edit_soft_key.h"

#include <QPointer>
#include <QWidget>

namespace orbel {

class TEditKeyQtHost final : public TEditKeyHost {
public:
  // barWidget: the widget whose coordinates are the bar's (the keys' parent).
  explicit TEditKeyQtHost(QWidget* barWidget) : barWidget_(barWidget) {}
  std::unique_ptr<TInplacedEditView> NewEditorView() override;
  void PaintNow(TKivSpeedButton& key) override;

private:
  QPointer<QWidget> barWidget_;
};

}  // namespace orbel
