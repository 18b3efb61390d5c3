#pragma once
// The main window's "Step Size" popup: a right press on a main value key pops it up at the
// mouse cursor, and its item opens the step-size dialog of that key's quantity.
#include <QMenu>
#include <QPointer>

class QWidget;

namespace orbel {

class TMain;

class TStepSizePopup {
public:
  // Installs the window's popup hook; the hook goes with this object.
  TStepSizePopup(QWidget& form, TMain& main);
  ~TStepSizePopup();
  TStepSizePopup(const TStepSizePopup&) = delete;
  TStepSizePopup& operator=(const TStepSizePopup&) = delete;

  // The menu while it is open.
  QMenu* Menu() const { return menu_.data(); }

private:
  void Show();

  QWidget& form_;
  TMain& main_;
  QPointer<QMenu> menu_;
};

}  // namespace orbel
