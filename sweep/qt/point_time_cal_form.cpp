/*
 * Shows a calibration's progress and closes itself on its result. The first showing schedules the
 * pass on the GUI thread, the pass reports back through OnShow, and an exception is held in the
 * form until the modal loop has ended.
 */
#include "sweep/qt/point_time_cal_form.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/localisation/translate_hook.h"

namespace orbel {

TPointTimeCalForm::TPointTimeCalForm(TPointTimeCal& cal, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), cal_(cal) {
  auto* layout = new QVBoxLayout(this);
  message_ = new QLabel(this);
  message_->setAlignment(Qt::AlignCenter);
  bar_ = new QProgressBar(this);
  bar_->setRange(0, 100);
  bar_->setTextVisible(false);
  cancel_ = new QPushButton(QString::fromStdString(TranslateText("Cancel")), this);
  layout->addWidget(message_);
  layout->addWidget(bar_);
  layout->addWidget(cancel_, 0, Qt::AlignCenter);
  connect(cancel_, &QPushButton::clicked, this, [this] { cal_.Cancel(); });
  cal_.OnShow = [this] { ShowState(); };
  ShowState();
}

// The calibration outlives the form, and its callback holds this form's pointer.
TPointTimeCalForm::~TPointTimeCalForm() { cal_.OnShow = nullptr; }

void TPointTimeCalForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A form can receive several show events, but the pass must run only once.
  if (started_) return;
  started_ = true;
  // An error of the pass (the shut-down's "Finalized" among them) must not cross Qt's loop: it
  // closes the form and is raised again once the showing has ended.
  QTimer::singleShot(50, this, [this] {
    try {
      cal_.RunPass();
    } catch (...) {
      error_ = std::current_exception();
      reject();
    }
  });
}

void TPointTimeCalForm::ShowState() {
  message_->setText(QString::fromStdString(cal_.Message()));
  bar_->setValue(cal_.Progress());
  // Any other result leaves the form open.
  if (cal_.Result() == TPointTimeCalResult::Ok) accept();
  if (cal_.Result() == TPointTimeCalResult::Cancel) reject();
}

void QtPointTimeCalPresenter::ShowModal(TPointTimeCal& cal) {
  TPointTimeCalForm form(cal);
  form.exec();
  // Rethrown here, outside Qt's event handling, so the caller receives the pass's own exception.
  if (form.Error()) std::rethrow_exception(form.Error());
}

}  // namespace orbel
