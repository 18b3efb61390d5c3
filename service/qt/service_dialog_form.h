#pragma once
// The service dialog's window over its logic (service/service_dialog.h): a tool window without
// border icons, centred on the window it opens over, showing the caption, lbMessage, the smooth
// ProgressBar1 and btStop ("Cancel"). It closes once the dialog has a result; Escape or the
// window's close press Cancel.
#include <QDialog>

#include "service/service_dialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace orbel {

class TServiceForm : public QDialog {
  Q_OBJECT

public:
  // The logic must outlive the form.
  explicit TServiceForm(TServiceDialog& dialog, QWidget* parent = nullptr);
  ~TServiceForm() override;

  QLabel& lbMessage() { return *message_; }
  QProgressBar& ProgressBar1() { return *bar_; }
  QPushButton& btStop() { return *stop_; }

  void reject() override;

private:
  void ShowState();

  TServiceDialog& dialog_;
  QLabel* message_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* stop_ = nullptr;
};

class QtServiceDialogPresenter final : public ServiceDialogPresenter {
public:
  void ShowModal(TServiceDialog& dialog) override;
};

}  // namespace orbel
