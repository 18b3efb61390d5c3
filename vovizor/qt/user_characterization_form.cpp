/*
 * Edits the texts of one characterization at a time on behalf of a dialog object that stores them.
 * ShowTexts copies from that object into the widgets, and TakeTexts copies back, which happens
 * only on Write. Choosing another number selects it in the dialog object and shows its texts. Once
 * writing starts, ShowProgress turns the same window into a progress display.
 */
#include "vovizor/qt/user_characterization_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "vovizor/qt/translated_text.h"

namespace orbel {
namespace {

QString CharacterizationText(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TUserCharactInfo::TUserCharactInfo(UserCharacterizationDialog& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
  setWindowTitle(Tr(UserCharacterizationDialog::kCaption));
  auto* layout = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  number_ = new QComboBox(this);
  number_->setObjectName("cbNumber");
  // The item index is one less than the number shown: index 0 is "1".
  for (int k = 1; k <= UserCharacterizationDialog::kNumbers; ++k) number_->addItem(QString::number(k));
  fields->addWidget(new QLabel(Tr("Characterization N:"), this), 0, 0);
  fields->addWidget(number_, 0, 1);
  const auto edit = [&](const char* label, const char* name, int row) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    fields->addWidget(new QLabel(Tr(label), this), row, 0);
    fields->addWidget(e, row, 1);
    return e;
  };
  operator_ = edit("Operator:", "edOperator", 1);
  analyzer_ = edit("Analyzer:", "edAnalyzer", 2);
  location_ = edit("Location:", "edLocation", 3);
  layout->addLayout(fields);

  auto* portGrid = new QGridLayout;
  portGrid->addWidget(new QLabel(Tr("Connector"), this), 0, 1);
  portGrid->addWidget(new QLabel(Tr("Adapter"), this), 0, 2);
  for (int p = 0; p < 4; ++p) {
    const auto i = static_cast<std::size_t>(p);
    ports_[i] = new QLabel(Tr("Port") + " " + QChar('A' + p), this);
    connectors_[i] = new QComboBox(this);
    // The empty first item shifts the connector codes by one, so code 0 sits at index 1; ShowTexts
    // and TakeTexts add and subtract that one.
    connectors_[i]->addItem(QString());
    for (const char* name : CharacterizationConnectors()) connectors_[i]->addItem(name);
    adapters_[i] = new QLineEdit(this);
    portGrid->addWidget(ports_[i], p + 1, 0);
    portGrid->addWidget(connectors_[i], p + 1, 1);
    portGrid->addWidget(adapters_[i], p + 1, 2);
    // A two-port module has no rows C and D.
    const bool shown = dialog_.RowShown(p);
    // Hidden rows still have their widgets, so the loops in ShowTexts and TakeTexts can run over
    // four ports without a test.
    ports_[i]->setVisible(shown);
    connectors_[i]->setVisible(shown);
    adapters_[i]->setVisible(shown);
  }
  layout->addLayout(portGrid);

  bar_ = new QProgressBar(this);
  bar_->setObjectName("prBar");
  bar_->setTextVisible(false);
  // A range of 0 to 1 draws an empty bar; 0 to 0 would make Qt show a busy indicator.
  bar_->setRange(0, 1);
  bar_->setValue(0);
  layout->addWidget(bar_);

  auto* row = new QHBoxLayout;
  row->addStretch();
  write_ = new QPushButton(Tr("Write"), this);
  write_->setObjectName("btWrite");
  cancel_ = new QPushButton(Tr("Cancel"), this);
  cancel_->setObjectName("btCancel");
  row->addWidget(write_);
  row->addWidget(cancel_);
  layout->addLayout(row);

  // The index is set before the signal is connected, so the handler does not run for it and
  // ShowTexts has to be called by hand.
  number_->setCurrentIndex(dialog_.SelectedIndex());
  ShowTexts();
  connect(number_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // SelectIndex must come before ShowTexts, which reads the texts of the selected number. Edits
    // typed for the previous number are not taken over; the new texts replace them.
    dialog_.SelectIndex(index);
    ShowTexts();
  });
  connect(write_, &QPushButton::clicked, this, [this] {
    // The edits are stored before accept ends the dialog, so whoever sees the accepted result
    // finds them in the dialog object.
    TakeTexts();
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TUserCharactInfo::ShowTexts() {
  const UserCharacterizationTexts& t = dialog_.Texts();
  operator_->setText(CharacterizationText(t.operatorName));
  analyzer_->setText(CharacterizationText(t.analyzer));
  location_->setText(CharacterizationText(t.location));
  for (std::size_t i = 0; i < 4; ++i) {
    // Code -1, no connector, selects the empty item 0; code 2 selects item 3.
    connectors_[i]->setCurrentIndex(t.connectors[i] + 1);
    adapters_[i]->setText(CharacterizationText(t.adapters[i]));
  }
}

void TUserCharactInfo::TakeTexts() {
  dialog_.SetOperator(operator_->text().toStdString());
  dialog_.SetAnalyzer(analyzer_->text().toStdString());
  dialog_.SetLocation(location_->text().toStdString());
  for (int p = 0; p < 4; ++p) {
    const auto i = static_cast<std::size_t>(p);
    dialog_.SetConnector(p, connectors_[i]->currentIndex() - 1);
    dialog_.SetAdapter(p, adapters_[i]->text().toStdString());
  }
}

void TUserCharactInfo::ShowProgress(const UserCharacterizationDialog& dialog) {
  // The search is recursive and disables each child widget except the bar, Cancel included;
  // nothing here enables them again.
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w != bar_) w->setEnabled(false);
  }
  // A maximum of zero becomes 1, again to avoid the busy indicator.
  bar_->setRange(0, dialog.ProgressMaximum() > 0 ? dialog.ProgressMaximum() : 1);
  bar_->setValue(dialog.ProgressPosition());
  // accept has hidden the dialog by the time writing starts, so the first progress call brings it
  // back; later calls only move the bar.
  if (!isVisible()) show();
}

}  // namespace orbel
