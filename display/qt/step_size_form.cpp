/*
 * Builds the controls in code and keeps them a mirror of the dialog's logic. A click changes the
 * logic first, then ShowSettings copies its whole state back, so the widgets decide nothing
 * themselves. The in-place editor follows the same path through callbacks that read and write the
 * working step. The presenter at the end runs the form modally or, on the offscreen platform, lets
 * a queued answer drive it.
 */
#include "display/qt/step_size_form.h"

#include "controls/qt/inplaced_edit_widget.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orbel {

TStepSizeForm::TStepSizeForm(TStepSizeDlg& dialog, QWidget* parent) : QDialog(parent), dialog_(dialog) {
  setWindowTitle("Step Size");
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  QFont font("Tahoma");
  font.setPixelSize(13);
  setFont(font);

  group_ = new QGroupBox(QString::fromStdString(dialog_.GroupCaption()), this);
  auto_ = new QRadioButton("Auto", group_);
  fixed_ = new QRadioButton("Fixed", group_);
  round_ = new QCheckBox("Round to Step", group_);
  panel_ = new QFrame(group_);
  panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel_->setMinimumSize(110, 22);
  label_ = new QLabel(panel_);
  // QLabel has no clicked signal, so eventFilter has to catch its mouse release.
  label_->installEventFilter(this);
  auto* panelLayout = new QHBoxLayout(panel_);
  panelLayout->setContentsMargins(4, 1, 4, 1);
  panelLayout->addWidget(label_);
  auto* groupLayout = new QVBoxLayout(group_);
  groupLayout->addWidget(auto_);
  auto* fixedRow = new QHBoxLayout;
  fixedRow->addWidget(fixed_);
  fixedRow->addWidget(panel_);
  groupLayout->addLayout(fixedRow);
  groupLayout->addWidget(round_);

  ok_ = new QPushButton("Ok", this);
  cancel_ = new QPushButton("Cancel", this);
  ok_->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group_);
  layout->addLayout(buttons);

  // One handler serves both buttons, because auto_ already has its new state when clicked arrives.
  // setChecked doesn't emit clicked, so ShowSettings can't set this handler off again.
  const auto radioClick = [this] {
    dialog_.AutoClick(auto_->isChecked());
    ShowSettings();
  };
  connect(auto_, &QRadioButton::clicked, this, radioClick);
  connect(fixed_, &QRadioButton::clicked, this, radioClick);
  // No refresh is needed here, as no other control depends on rounding.
  connect(round_, &QCheckBox::clicked, this, [this](bool checked) { dialog_.RoundClick(checked); });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  ShowSettings();
}

void TStepSizeForm::ShowSettings() {
  const TStepSizeDlg::Display d = dialog_.ShowSettings();
  // Radio buttons with one parent exclude each other: Qt ignores unchecking the checked one, and
  // checking its partner clears it. The two calls together therefore give the right pair in both
  // modes.
  auto_->setChecked(d.autoChecked);
  fixed_->setChecked(d.fixedChecked);
  round_->setChecked(d.roundChecked);
  round_->setEnabled(d.roundEnabled);
  label_->setEnabled(d.stepEnabled);
  label_->setText(QString::fromStdString(d.stepText));
}

void TStepSizeForm::lbStepSizeClick() {
  // The event filter runs ahead of the label's own handling, so the disabled state of automatic
  // mode has to be tested here.
  if (!label_->isEnabled()) return;
  TNumericBinding binding;
  binding.BigValue = true;
  binding.OnGetValue = [this] { return dialog_.Step(); };
  // SetStep may limit the value, so the label is filled from the logic and not from what was
  // typed: 2e11 shows as 99e9.
  binding.OnSetValue = [this](double value) {
    dialog_.SetStep(value);
    ShowSettings();
  };
  // NextFixedStep takes a zero count as down, hence the test. A rate of 3 still moves one member
  // only.
  binding.OnIncrement = [](double& value, int rate) {
    if (rate != 0) value = NextFixedStep(value, rate);
  };
  // The panel's geometry is relative to the group box, while the editor is a child of the form.
  const QRect r = panel_->geometry().translated(group_->geometry().topLeft());
  label_->setText(QString());
  // QRect::right() is left + width - 1, so 1 is added for an exclusive edge: left 10 and width 110
  // give 119, passed as 120.
  editor_.Hold(TInplacedEdit::NumericInRect(std::make_unique<TInplacedEditWidget>(this),
                                            {r.left(), r.top(), r.right() + 1, r.bottom() + 1}, binding));
}

bool TStepSizeForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == label_ && event->type() == QEvent::MouseButtonRelease) lbStepSizeClick();
  return QDialog::eventFilter(watched, event);
}

ModalResult QtStepSizePresenter::ShowModal(TStepSizeDlg& dialog) {
  TStepSizeForm form(dialog);
  if (QGuiApplication::platformName() == "offscreen") {
    if (answers_.empty()) return ModalResult::Cancel;
    // The answer leaves the queue before it runs, so one that opens a further dialog finds the
    // next answer in front.
    const Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer(form);
  }
  // Closing the window from its title bar rejects the form too and counts as Cancel.
  return form.exec() == QDialog::Accepted ? ModalResult::Ok : ModalResult::Cancel;
}

}  // namespace orbel
