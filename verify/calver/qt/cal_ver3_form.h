#pragma once
// The calibration verification dialog over its logic (verify/calver/cal_ver3.h), non-modal
// and on top: the verified and the reference calibration's pages with their lamps, the
// display pages, the chart buttons and the chart; and its return window. The form owns the
// logic and frees itself when closed.
#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace orbel {

class TCalVer3;

class TCalVerStubForm : public QWidget {
  Q_OBJECT

public:
  explicit TCalVerStubForm(TCalVer3& logic, QWidget* parent);
  QPushButton& Button1() { return *return_; }

private:
  QPushButton* return_ = nullptr;
};

class TCalVer3Form : public QDialog {
  Q_OBJECT

public:
  explicit TCalVer3Form(std::unique_ptr<TCalVer3> logic, QWidget* parent = nullptr);
  ~TCalVer3Form() override;

  TCalVer3& Logic() { return *logic_; }
  TCalVerStubForm& Stub() { return *stub_; }
  QPushButton& btVerCalSetup() { return *verSetup_; }

protected:
  void closeEvent(QCloseEvent* event) override;
  // Escape closes the dialog as its close button does (a plain reject would only hide it).
  void reject() override { close(); }

private:
  QWidget* CalibrationGroup(bool reference);
  QWidget* DisplayPages();
  QWidget* ChartButtons();
  void ShowState();
  void ReadEdits();

  std::unique_ptr<TCalVer3> logic_;
  TCalVerStubForm* stub_ = nullptr;
  QTabWidget *verPages_ = nullptr, *refPages_ = nullptr, *display_ = nullptr;
  QLabel *verLamp_ = nullptr, *refLamp_ = nullptr, *dutLamp_ = nullptr;
  QLabel *verFile_ = nullptr, *refFile_ = nullptr;
  QPlainTextEdit* memos_[6] = {};
  QPushButton* verSetup_ = nullptr;
  QLineEdit *s11_ = nullptr, *s22_ = nullptr, *s21_ = nullptr;
  QLabel* dutLabels_[3] = {};
  QWidget* chart_ = nullptr;
  bool showing_ = false;
};

}  // namespace orbel
