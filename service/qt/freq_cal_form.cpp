/*
 * Edits the frequency coefficient through a small dialog, and holds the presenter's handling of
 * the extender windows. A change in the spin box goes to TFreqCal, and ShowState then reads the
 * coefficient and the write mark back, so the dialog shows what the logic holds. The coefficient
 * dialog runs modally, whereas extender windows stay open on their own and are tracked by pointers
 * that turn null when a window is deleted.
 */
#include "service/qt/freq_cal_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <utility>

#include "controls/qt/write_buttons.h"
#include "controls/qt/translated_text.h"
#include "service/freq_cal.h"
#include "service/qt/extender_temperature_form.h"

namespace orbel {
TFreqCalForm::TFreqCalForm(TFreqCal& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), logic_(logic) {
  setWindowTitle(TranslatedText("Analyzer Frequency Adjustment"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(TranslatedText("Frequency Adjustment Coefficient:"), this), 0, 0, 1, 2);
  coefficient_ = new QSpinBox(this);
  coefficient_->setRange(TFreqCal::kMinCoefficient, TFreqCal::kMaxCoefficient);
  coefficient_->setObjectName("UpDown1");
  layout->addWidget(coefficient_, 1, 0, 1, 2);
  write_ = new QPushButton(TranslatedText("Write"), this);
  write_->setObjectName("btWrite");
  close_ = new QPushButton(TranslatedText("Close"), this);
  close_->setObjectName("btCancel");
  layout->addWidget(write_, 2, 0);
  layout->addWidget(close_, 2, 1);
  connect(coefficient_, &QSpinBox::valueChanged, this, [this](int value) {
    logic_.SetCoefficient(value);
    ShowState();
  });
  ConnectWriteAndClose(*this, *write_, *close_, logic_, [this] { ShowState(); });
  ShowState();
}

void TFreqCalForm::ShowState() {
  // Without the blocker, setValue with a different value would emit valueChanged, call
  // SetCoefficient and enter ShowState again.
  const QSignalBlocker quiet(coefficient_);
  coefficient_->setValue(logic_.Coefficient());
  write_->setText(WriteCaption(logic_.WriteMark()));
}

void QtServiceFormPresenter::ShowFreqCal(TFreqCal& form) {
  TFreqCalForm dialog(form);
  dialog.exec();
}

void QtServiceFormPresenter::ShowExtenderTemperatures(std::unique_ptr<TVXT3267_Temperature> form) {
  // Modeless and freed when closed; the list only lets the program close what is still open.
  auto* window = new TVXT3267_TemperatureForm(std::move(form));
  // Drops the windows already closed, so the list does not grow with each opening: of three
  // entries with two closed, one stays and the new window makes two.
  std::erase_if(extenderWindows_, [](const QPointer<QDialog>& w) { return w.isNull(); });
  extenderWindows_.emplace_back(window);
  window->show();
}

void QtServiceFormPresenter::CloseExtenderWindows() {
  // The member is emptied before the first delete, so a repeated call, such as the one from the
  // presenter's destructor, finds nothing to delete.
  for (QPointer<QDialog>& w : std::exchange(extenderWindows_, {}))
    if (w) delete w.data();
}

}  // namespace orbel
