#pragma once
// The remote module test window, thin over TRemoteModuleTest: a tool window without border
// icons, centred on its owner, with the busy picture, the port caption, the detection's and the
// image check's rows, "Restart" and "Close"; it closes when the logic closes it.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace orbel {

class TRemoteModuleTest;

class TRemoteModuleTestForm : public QDialog {
  Q_OBJECT

public:
  explicit TRemoteModuleTestForm(TRemoteModuleTest& logic, QWidget* parent = nullptr);
  ~TRemoteModuleTestForm() override;

  QLabel* Value(const char* name) const;
  QPushButton* Button(const char* name) const;
  QProgressBar* BusyPicture() const;

protected:
  void reject() override;

private:
  void Refresh();

  TRemoteModuleTest& logic_;
};

}  // namespace orbel
