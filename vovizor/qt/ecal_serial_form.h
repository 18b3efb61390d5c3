#pragma once
// The serial number and device ID editor of a calibration module, thin over ECalSerialEditor:
// "Serial N:" with its edit, the radio group "Device ID" (2 columns, 20 items; a click selects
// and enables Assign), "Assign" (accepted) and "Close" (rejected).
#include <QDialog>

#include <array>

#include "vovizor/modules/module_forms.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orbel {

class TECalSerialForm : public QDialog {
  Q_OBJECT

public:
  // The editor must outlive the form; the form writes the edit's text back on Assign.
  explicit TECalSerialForm(ECalSerialEditor& editor, QWidget* parent = nullptr);

  QLineEdit* SerialEdit() const { return serial_; }
  QPushButton* AssignButton() const { return assign_; }
  QPushButton* CloseButton() const { return close_; }
  QRadioButton* DeviceButton(int id) const { return devices_.at(static_cast<std::size_t>(id)); }

private:
  void Refresh();

  ECalSerialEditor& editor_;
  QLineEdit* serial_ = nullptr;
  QPushButton* assign_ = nullptr;
  QPushButton* close_ = nullptr;
  std::array<QRadioButton*, ECalSerialEditor::kDeviceCount> devices_{};
};

}  // namespace orbel
