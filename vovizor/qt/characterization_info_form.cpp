/*
 * Lays out a filled CharacterizationInfoForm as read-only text while the dialog is being
 * constructed. The values are copied into labels and table cells, so the dialog keeps no reference
 * to the form and does not follow later changes to it. What still changes afterwards is the
 * segment table, which the segments button shows and hides.
 */
#include "vovizor/qt/characterization_info_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "vovizor/qt/translated_text.h"

namespace orbel {
TCharacterizationInfo::TCharacterizationInfo(const CharacterizationInfoForm& f, QWidget* parent) : QDialog(parent) {
  setWindowTitle(Tr(CharacterizationInfoForm::kCaption));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  int row = 0;
  // Appends a caption and its value and moves row on, so the order of the calls is the order on
  // screen. The nine calls before the port loop take rows 0 to 8. With two ports the loop takes
  // rows 9 to 12 and "Analyzer:" lands in row 13; with four ports it lands in row 17.
  const auto add = [&](const char* label, const char* name, const std::string& value) {
    auto* v = new QLabel(QString::fromStdString(value), this);
    v->setObjectName(name);
    fields->addWidget(new QLabel(Tr(label), this), row, 0);
    fields->addWidget(v, row, 1);
    ++row;
  };
  add("Module Type:", "lbType", f.typeName);
  add("Serial N:", "lbSerial", f.serial);
  add("Characterization:", "lbCharacterization", f.characterization);
  add("Date/Time:", "lbDateTime", f.dateTime);
  add("Min Frequency:", "lbMinFrequency", f.minimumFrequency);
  add("Max Frequency:", "lbMaxFrequency", f.maximumFrequency);
  add("Points:", "lbPoints", f.points);
  add("Characterization Temperature:", "lbCharTemperature", f.characterizationTemperature);
  add("Current Temperature:", "lbCurrentTemperature", f.currentTemperature);
  // The four arrays run in parallel: index 0 is port A and index 3 is port D in each.
  static constexpr std::array<const char*, 4> kConnectorNames{"lbConnectorA", "lbConnectorB", "lbConnectorC",
                                                              "lbConnectorD"};
  static constexpr std::array<const char*, 4> kAdapterNames{"lbAdapterA", "lbAdapterB", "lbAdapterC", "lbAdapterD"};
  static constexpr std::array<const char*, 4> kConnectorLabels{"Port A Connector:", "Port B Connector:",
                                                               "Port C Connector:", "Port D Connector:"};
  static constexpr std::array<const char*, 4> kAdapterLabels{"Port A Adapter:", "Port B Adapter:", "Port C Adapter:",
                                                             "Port D Adapter:"};
  // Rows C and D exist only on four-port modules.
  for (int p = 0; p < f.portCount; ++p) {
    // portCount must not exceed 4, the length of the name and label arrays, as operator[] does not
    // check the index.
    const auto i = static_cast<std::size_t>(p);
    add(kConnectorLabels[i], kConnectorNames[i], f.connectors[i]);
    add(kAdapterLabels[i], kAdapterNames[i], f.adapters[i]);
  }
  add("Analyzer:", "lbAnalyzer", f.analyzer);
  add("Location:", "lbLocation", f.location);
  add("Operator:", "lbOperator", f.operatorName);
  add("Sweep Type:", "lbSweepType", f.sweepType);
  add("Thermocompensation Data:", "lbThermoData", f.thermalData);
  layout->addLayout(fields);

  grid_ = new QTableWidget(kHeaderSegmentCount, 3, this);
  grid_->setObjectName("sgSegments");
  grid_->setHorizontalHeaderLabels({Tr("Fstart"), Tr("Fstop"), Tr("Points")});
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The rows are filled whether or not the segments button is visible; the table takes ownership
  // of the items.
  for (int s = 0; s < kHeaderSegmentCount; ++s) {
    const CharacterizationInfoSegmentRow& r = f.segments[static_cast<std::size_t>(s)];
    grid_->setItem(s, 0, new QTableWidgetItem(QString::fromStdString(r.start)));
    grid_->setItem(s, 1, new QTableWidgetItem(QString::fromStdString(r.stop)));
    grid_->setItem(s, 2, new QTableWidgetItem(QString::fromStdString(r.points)));
  }
  grid_->hide();
  layout->addWidget(grid_);

  auto* buttons = new QHBoxLayout;
  segments_ = new QPushButton(Tr("Segments..."), this);
  segments_->setObjectName("btSegments");
  segments_->setVisible(f.segmentButtonVisible);
  // isHidden reports the grid's own state even while the dialog is not on screen. isVisible would
  // be false there, so a toggle built on it could not hide the grid again.
  connect(segments_, &QPushButton::clicked, this, [this] { grid_->setHidden(!grid_->isHidden()); });
  ok_ = new QPushButton(Tr("OK"), this);
  ok_->setObjectName("btOk");
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  buttons->addWidget(segments_);
  buttons->addStretch();
  buttons->addWidget(ok_);
  layout->addLayout(buttons);
}

// Gives null for an unknown name. The caption labels have no object name, so only the values can
// be found.
QLabel* TCharacterizationInfo::Value(const char* name) const { return findChild<QLabel*>(name); }

}  // namespace orbel
