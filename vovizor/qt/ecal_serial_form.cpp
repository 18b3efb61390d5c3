/*
 * Edits the serial number and device ID held by an ECalSerialEditor. A device click goes to the
 * editor at once and Refresh then redraws the buttons from it, so the editor decides which device
 * is checked and whether assigning is allowed. The serial stays in the edit field until it is
 * assigned.
 */
#include "vovizor/qt/ecal_serial_form.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "vovizor/qt/translated_text.h"

namespace orbel {
TECalSerialForm::TECalSerialForm(ECalSerialEditor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
  setWindowTitle(Tr(ECalSerialEditor::kCaption));
  // Set on the dialog before the children are made; they inherit the bold font.
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
  auto* layout = new QVBoxLayout(this);
  auto* serialRow = new QHBoxLayout;
  serialRow->addWidget(new QLabel(Tr("Serial N:"), this));
  serial_ = new QLineEdit(QString::fromStdString(editor_.Serial()), this);
  serial_->setObjectName("edSerial");
  serialRow->addWidget(serial_);
  layout->addLayout(serialRow);

  auto* group = new QGroupBox(Tr("Device ID"), this);
  group->setObjectName("rgDeviceID");
  auto* grid = new QGridLayout(group);
  auto* buttons = new QButtonGroup(this);
  const auto& items = ECalSerialEditor::DeviceItems();
  // Fills the first column downwards, then the second: with 20 devices there are 10 rows, and id
  // 13 goes to row 3, column 1.
  constexpr int kRows = ECalSerialEditor::kDeviceCount / 2;
  for (int id = 0; id < ECalSerialEditor::kDeviceCount; ++id) {
    auto* b = new QRadioButton(items[static_cast<std::size_t>(id)], group);
    devices_[static_cast<std::size_t>(id)] = b;
    buttons->addButton(b, id);
    grid->addWidget(b, id % kRows, id / kRows);
  }
  // idClicked comes from clicks and not from setChecked, so the Refresh here does not trigger it
  // again.
  connect(buttons, &QButtonGroup::idClicked, this, [this](int id) {
    editor_.ClickDevice(id);
    Refresh();
  });
  layout->addWidget(group);

  auto* row = new QHBoxLayout;
  row->addStretch();
  assign_ = new QPushButton(Tr("Assign"), this);
  assign_->setObjectName("btAssign");
  close_ = new QPushButton(Tr("Close"), this);
  close_->setObjectName("btClose");
  row->addWidget(assign_);
  row->addWidget(close_);
  layout->addLayout(row);
  connect(assign_, &QPushButton::clicked, this, [this] {
    // Stored before accept, so the editor holds the new serial when the caller sees the answer.
    editor_.SetSerial(serial_->text().toStdString());
    accept();
  });
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  Refresh();
}

void TECalSerialForm::Refresh() {
  // If DeviceId matches no button when the form opens, none is checked.
  for (int id = 0; id < ECalSerialEditor::kDeviceCount; ++id)
    devices_[static_cast<std::size_t>(id)]->setChecked(id == editor_.DeviceId());
  assign_->setEnabled(editor_.AssignEnabled());
}

}  // namespace orbel
