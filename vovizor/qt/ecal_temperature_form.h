#pragma once
// The "Auto Cal Thermo Data Acquiring" form, thin over TECalTemperature: the module
// temperature, the phase, the time since the start, the highest and lowest warming rate, the
// IF bandwidth and points fields and "Cancel"; it closes when the logic closes it.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orbel {

class TECalTemperature;

class TECalTemperatureForm : public QDialog {
  Q_OBJECT

public:
  explicit TECalTemperatureForm(TECalTemperature& logic, QWidget* parent = nullptr);
  ~TECalTemperatureForm() override;

  QLabel* Value(const char* name) const;
  QLineEdit* Edit(const char* name) const;
  QPushButton* CancelButton() const { return cancel_; }

protected:
  void reject() override;

private:
  void Refresh();

  TECalTemperature& logic_;
  QPushButton* cancel_ = nullptr;
};

}  // namespace orbel
