/*
 * Edits a ManageCharacterizationForm on four tab pages and later serves as the progress display
 * for the chosen action. The constructor fills the boxes from the form, and an action button
 * writes them all back through Take before it accepts the dialog. Closing rejects without writing
 * anything back. ShowProgress then brings the accepted dialog up again, disabled, with only its
 * bar moving.
 */
#include "vovizor/qt/ecal_exchange_form.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "vovizor/qt/translated_text.h"

namespace orbel {
namespace {

// The four characterizations, and the empty fifth item of a second box (index 4, read as -1).
QComboBox* CharacterizationBox(QWidget* parent, int selected, bool emptyItem) {
  auto* box = new QComboBox(parent);
  for (const char* item : ManageCharacterizationForm::Items()) box->addItem(item);
  if (emptyItem) box->addItem(QString());
  // A negative selection becomes index kItems. That is the empty item where there is one; in a box
  // without it the index does not exist and QComboBox selects nothing.
  box->setCurrentIndex(selected < 0 ? ManageCharacterizationForm::kItems : selected);
  return box;
}

// Maps both the empty item and a box with no selection to -1: of four items, index 3 stays 3,
// while index 4 and index -1 give -1.
int ChosenCharacterization(const QComboBox* box) {
  return box->currentIndex() < ManageCharacterizationForm::kItems ? box->currentIndex() : -1;
}

}  // namespace

TECalExchange::TECalExchange(ManageCharacterizationForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setWindowTitle(Tr(ManageCharacterizationForm::kCaption));
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  const auto page = [&](ManagePage p, const char* title, const char* action) {
    auto* w = new QWidget(pages_);
    auto* rows = new QFormLayout(w);
    auto* button = new QPushButton(Tr(action), w);
    // The page's value is its slot here and must also be its tab position, since setCurrentIndex
    // uses it. ManagePage therefore has to count from 0 in the order of the page calls below,
    // which add actions_[0] to actions_[3].
    actions_[static_cast<int>(p)] = button;
    connect(button, &QPushButton::clicked, this, [this, p] {
      // Runs before accept, so the form is already filled when the caller gets the answer.
      Take(p);
      accept();
    });
    pages_->addTab(w, Tr(title));
    return std::pair{w, rows};
  };
  auto [exchange, exchangeRows] = page(ManagePage::Exchange, "Exchange", "Exchange");
  exchange1_ = CharacterizationBox(exchange, form_.exchangeFirst, false);
  exchange2_ = CharacterizationBox(exchange, form_.exchangeSecond, true);
  exchangeRows->addRow(exchange1_);
  exchangeRows->addRow(exchange2_);
  exchangeRows->addRow(actions_[0]);
  auto [copy, copyRows] = page(ManagePage::Copy, "Copy", "Copy");
  copy1_ = CharacterizationBox(copy, form_.copyFrom, false);
  copy2_ = CharacterizationBox(copy, form_.copyTo, true);
  copyRows->addRow(Tr("From:"), copy1_);
  copyRows->addRow(Tr("To:"), copy2_);
  copyRows->addRow(actions_[1]);
  auto [erase, eraseRows] = page(ManagePage::Delete, "Delete", "Delete");
  delete_ = CharacterizationBox(erase, form_.deleted, false);
  eraseRows->addRow(delete_);
  eraseRows->addRow(actions_[2]);
  auto [correct, correctRows] = page(ManagePage::CorrectTemperature, "Correct Temperature", "Correct");
  correct_ = CharacterizationBox(correct, form_.corrected, false);
  temperature_ = new QLineEdit(QString::fromStdString(form_.temperature), correct);
  temperature_->setObjectName("edTemperature");
  correctRows->addRow(correct_);
  correctRows->addRow(Tr("New Temperature:"), temperature_);
  correctRows->addRow(actions_[3]);
  pages_->setCurrentIndex(static_cast<int>(form_.page));
  layout->addWidget(pages_);

  auto* bottom = new QHBoxLayout;
  bar_ = new QProgressBar(this);
  bar_->setObjectName("prBar");
  bar_->setTextVisible(false);
  bar_->setRange(0, 1);
  bar_->setValue(0);
  close_ = new QPushButton(Tr("Close"), this);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(bar_);
  bottom->addWidget(close_);
  layout->addLayout(bottom);
}

QPushButton* TECalExchange::ActionButton(ManagePage page) const { return actions_[static_cast<int>(page)]; }

// Stores the boxes of all four pages, not just the accepted one; page tells the caller which of
// them count. The temperature is stored as typed, without parsing.
void TECalExchange::Take(ManagePage page) {
  form_.page = page;
  form_.exchangeFirst = ChosenCharacterization(exchange1_);
  form_.exchangeSecond = ChosenCharacterization(exchange2_);
  form_.copyFrom = ChosenCharacterization(copy1_);
  form_.copyTo = ChosenCharacterization(copy2_);
  form_.deleted = ChosenCharacterization(delete_);
  form_.corrected = ChosenCharacterization(correct_);
  form_.temperature = temperature_->text().toStdString();
}

void TECalExchange::ShowProgress(const ManageCharacterizationForm& form) {
  // Keeps further clicks out during the write. The class does not enable itself again, so another
  // choice needs a new dialog.
  setEnabled(false);
  // A range of 0 to 0 would show a busy indicator, so a maximum of 0 or less becomes 1.
  bar_->setRange(0, form.progressMaximum > 0 ? form.progressMaximum : 1);
  bar_->setValue(form.progressPosition);
  // Accepting hid the dialog; show brings it back without waiting for an answer, unlike exec.
  if (!isVisible()) show();
}

}  // namespace orbel
