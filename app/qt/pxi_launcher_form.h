#pragma once
// The launcher as a small modal dialog over TPxiLauncher: a five-column list, the "Simulator
// mode" check box, "Run" and "Cancel". It shows the logic's rows and passes clicks back; the
// list is as tall as its rows (three to eight, more scroll) and never scrolls sideways.
#include "app/startup/pxi_launcher.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace orbel {

class TPxiLauncherForm : public QDialog {
  Q_OBJECT

public:
  // The launcher must outlive the form.
  explicit TPxiLauncherForm(TPxiLauncher& launcher, QWidget* parent = nullptr);

  QTableWidget& sgPxiList() { return *list_; }
  QCheckBox& cbSimulate() { return *simulate_; }
  QPushButton& btRun() { return *run_; }
  QPushButton& Button1() { return *cancel_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void ShowRows();
  void ShowRun();
  // The list as tall as its rows (within bounds), the controls below it, the form around both.
  void FitToRows();

  TPxiLauncher& launcher_;
  QTableWidget* list_ = nullptr;
  QCheckBox* simulate_ = nullptr;
  QPushButton* run_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// Shows the form modally; on the offscreen platform the launcher answers itself
// (UnattendedLauncher), so nothing waits for a user who is not there.
class QtLauncherPresenter final : public LauncherPresenter {
public:
  ModalResult ShowModal(TPxiLauncher& launcher) override;
};

}  // namespace orbel
