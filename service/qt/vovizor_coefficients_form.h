#pragma once
// The "VoviZor Thermo Characterization" dialog over its logic (service/vovizor_coefficients.h):
// the serial list, T1 and T2, the target, "Smoothing", "Calculate", "Write to ACM", the busy
// panel and the coefficient table; the pages "Calibration Comparision" and "Typical
// Coefficients" with their disabled controls; the "Chart" window beside it.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace orbel {

class TStringGridWidget;
class TTemperatureChartForm;
class TVoviZorCoefficients;

class TVoviZorCoefficientsForm : public QDialog {
  Q_OBJECT

public:
  // The logic must outlive the form.
  explicit TVoviZorCoefficientsForm(TVoviZorCoefficients& logic, QWidget* parent = nullptr);
  ~TVoviZorCoefficientsForm() override;

  QComboBox& cbVoviZorSN() { return *serial_; }
  QLineEdit& edTbeg() { return *tBegin_; }
  QLineEdit& edTend() { return *tEnd_; }
  QComboBox& cbTarget() { return *target_; }
  QCheckBox& cbSmoothing() { return *smoothing_; }
  QPushButton& btCalculate() { return *calculate_; }
  QPushButton& btWriteTCoeffACM() { return *write_; }
  TStringGridWidget& sgTable() { return *table_; }
  TTemperatureChartForm& ChartForm() { return *chart_; }

private:
  // The edits into the logic before an action runs.
  void TakeControls();
  QWidget* ComparisonPage();
  QWidget* TypicalPage();

  TVoviZorCoefficients& logic_;
  QComboBox* serial_ = nullptr;
  QLineEdit* tBegin_ = nullptr;
  QLineEdit* tEnd_ = nullptr;
  QComboBox* target_ = nullptr;
  QCheckBox* smoothing_ = nullptr;
  QPushButton* calculate_ = nullptr;
  QPushButton* write_ = nullptr;
  QLabel* wait_ = nullptr;
  TStringGridWidget* table_ = nullptr;
  TTemperatureChartForm* chart_ = nullptr;
};

}  // namespace orbel
