#pragma once
// The voltmeter calibration's dialog over its logic (service/voltmeter_cal.h): per step its
// edit and "Measure", "Save" and "Close".
#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

namespace orbel {

class TVoltmeterCal;

class TVoltmeterCalForm : public QDialog {
  Q_OBJECT

public:
  // The logic must outlive the form.
  explicit TVoltmeterCalForm(TVoltmeterCal& logic, QWidget* parent = nullptr);
  ~TVoltmeterCalForm() override;

  QLineEdit& Edit(int step) { return *edits_[static_cast<std::size_t>(step)]; }
  QPushButton& Measure(int step) { return *measure_[static_cast<std::size_t>(step)]; }
  QPushButton& btSave() { return *save_; }
  QPushButton& btClose() { return *close_; }

private:
  void ShowState();

  TVoltmeterCal& logic_;
  std::array<QLineEdit*, 4> edits_{};
  std::array<QPushButton*, 4> measure_{};
  QPushButton* save_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace orbel
