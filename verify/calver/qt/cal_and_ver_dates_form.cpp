/*
 * Puts a dialog of date pickers, interval edits and buttons over a logic object that holds the
 * state. A user's edit goes to the logic first, and ShowState then copies the logic's state back
 * into the widgets, so whatever the logic derives from one field appears in the others. That
 * copying must not be taken for a further edit, which is why it runs with the editable pickers'
 * signals blocked. The presenter's method at the end runs the dialog modally over a logic its
 * caller owns.
 */
#include "verify/calver/qt/cal_and_ver_dates_form.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <cmath>

#include "controls/qt/write_buttons.h"
#include "controls/qt/translated_text.h"
#include "verify/calver/cal_and_ver_dates.h"

namespace orbel {
namespace {

// Date values count days from 30 December 1899.
const QDate kDayZero(1899, 12, 30);
// Rounds down, so a time of day is dropped: 1.75 gives 31 December 1899. A plain cast would round
// a negative value towards zero instead.
QDate QDateOf(double value) { return kDayZero.addDays(static_cast<qint64>(std::floor(value))); }
// Whole days only: a value that went through a picker comes back without its fraction.
double ValueOf(const QDate& date) { return static_cast<double>(kDayZero.daysTo(date)); }

QDateEdit* Picker(QWidget* parent) {
  auto* picker = new QDateEdit(parent);
  picker->setCalendarPopup(true);
  picker->setDisplayFormat("yyyy/MM/dd");
  return picker;
}

}  // namespace

TCalAndVerDatesForm::TCalAndVerDatesForm(TCalAndVerDates& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), logic_(logic) {
  setWindowTitle(TranslatedText("Calibration and Verification Dates"));
  auto* grid = new QGridLayout(this);
  preamble_ = new QPlainTextEdit(this);
  summary_ = new QPlainTextEdit(this);
  for (QPlainTextEdit* memo : {preamble_, summary_}) memo->setReadOnly(true);
  lastCal_ = Picker(this);
  // Display only: no signal of this picker is connected, so ShowState can set it without a
  // blocker.
  lastCal_->setEnabled(false);
  nextCal_ = Picker(this);
  lastVer_ = Picker(this);
  nextVer_ = Picker(this);
  calInterval_ = new QLineEdit(this);
  verInterval_ = new QLineEdit(this);
  setDate_ = new QPushButton(TranslatedText("Set Date"), this);
  write_ = new QPushButton(TranslatedText("Write"), this);
  close_ = new QPushButton(TranslatedText("Close"), this);
  grid->addWidget(preamble_, 0, 0, 1, 4);
  grid->addWidget(new QLabel(TranslatedText("Calibration summary:"), this), 1, 0, 1, 4);
  grid->addWidget(summary_, 2, 0, 1, 4);
  grid->addWidget(new QLabel(TranslatedText("Last calibration date:"), this), 3, 0);
  grid->addWidget(lastCal_, 3, 1);
  grid->addWidget(new QLabel(TranslatedText("Interval:"), this), 4, 0);
  grid->addWidget(calInterval_, 4, 1);
  grid->addWidget(new QLabel(TranslatedText("Next calibration date:"), this), 5, 0);
  grid->addWidget(nextCal_, 5, 1);
  grid->addWidget(new QLabel(TranslatedText("Last verification date:"), this), 3, 2);
  grid->addWidget(lastVer_, 3, 3);
  grid->addWidget(setDate_, 3, 3);  // in the picker's place while it is hidden
  grid->addWidget(new QLabel(TranslatedText("Interval:"), this), 4, 2);
  grid->addWidget(verInterval_, 4, 3);
  grid->addWidget(new QLabel(TranslatedText("Next verification date:"), this), 5, 2);
  grid->addWidget(nextVer_, 5, 3);
  grid->addWidget(write_, 6, 2);
  grid->addWidget(close_, 6, 3);

  // Wraps a change of the logic into a slot that passes on the signal's arguments and then
  // refreshes the form. The change is captured by copy because the slot outlives this constructor.
  auto refresh = [this](auto&& change) {
    return [this, change](auto&&... args) {
      change(args...);
      ShowState();
    };
  };
  // textEdited comes from typing only, not from setText, so ShowState can write the edits without
  // a loop. The pickers' dateChanged has no such distinction.
  connect(calInterval_, &QLineEdit::textEdited, this,
          refresh([this](const QString& t) { logic_.CalIntervalChanged(t.toStdString()); }));
  connect(verInterval_, &QLineEdit::textEdited, this,
          refresh([this](const QString& t) { logic_.VerIntervalChanged(t.toStdString()); }));
  connect(nextCal_, &QDateEdit::dateChanged, this,
          refresh([this](const QDate& d) { logic_.NextCalDateChanged(ValueOf(d)); }));
  connect(nextVer_, &QDateEdit::dateChanged, this,
          refresh([this](const QDate& d) { logic_.NextVerDateChanged(ValueOf(d)); }));
  connect(lastVer_, &QDateEdit::dateChanged, this,
          refresh([this](const QDate& d) { logic_.LastVerDateChanged(ValueOf(d)); }));
  connect(setDate_, &QPushButton::clicked, this, [this] {
    logic_.SetDateClick();
    ShowState();
  });
  ConnectWriteAndClose(*this, *write_, *close_, logic_, [this] { ShowState(); });
  ShowState();
}

void TCalAndVerDatesForm::ShowState() {
  // The blockers last to the end of the method. Without them setDate would emit dateChanged, which
  // would call the logic and ShowState again from the middle of a refresh.
  const QSignalBlocker a(nextCal_), b(nextVer_), c(lastVer_);
  preamble_->setPlainText(QString::fromStdString(logic_.Preamble()));
  summary_->setPlainText(QString::fromStdString(logic_.Summary()));
  lastCal_->setDate(QDateOf(logic_.LastCalDate()));
  nextCal_->setDate(QDateOf(logic_.NextCalDate()));
  lastVer_->setDate(QDateOf(logic_.LastVerDate()));
  nextVer_->setDate(QDateOf(logic_.NextVerDate()));
  // An edit keeps its cursor while its text stays.
  if (calInterval_->text().toStdString() != logic_.CalIntervalText())
    calInterval_->setText(QString::fromStdString(logic_.CalIntervalText()));
  if (verInterval_->text().toStdString() != logic_.VerIntervalText())
    verInterval_->setText(QString::fromStdString(logic_.VerIntervalText()));
  lastCal_->setVisible(logic_.CalDatesShown());
  nextCal_->setVisible(logic_.CalDatesShown());
  lastVer_->setVisible(logic_.VerDatesShown());
  nextVer_->setVisible(logic_.VerDatesShown());
  // The button shares a grid cell with the lastVer_ picker, so its condition must stay the exact
  // opposite of the picker's.
  setDate_->setVisible(!logic_.VerDatesShown());
  write_->setEnabled(logic_.WriteEnabled());
  write_->setText(WriteCaption(logic_.WriteMark()));
}

void QtVerifyFormPresenter::ShowCalAndVerDates(TCalAndVerDates& form) {
  // The dialog lives on the stack and keeps a reference to the logic; exec returns only once it is
  // finished.
  TCalAndVerDatesForm dialog(form);
  dialog.exec();
}

}  // namespace orbel
