#include "service/qt/voltmeter_cal_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/qt/translated_text.h"
#include "service/qt/freq_cal_form.h"
#include "service/voltmeter_cal.h"

namespace orbel {

namespace {
constexpr const char* kVoltmeterEditNames[kVmSteps] = {"edPlus10V", "edMinus10V", "edPlus1V", "edMinus1V"};
constexpr const char* kVoltmeterButtonNames[kVmSteps] = {"btPlus10V", "btMinus10V", "btPlus1V", "btMinus1V"};
}  // namespace

TVoltmeterCalForm::TVoltmeterCalForm(TVoltmeterCal& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), logic_(logic) {
  setWindowTitle(TranslatedText(TVoltmeterCal::Caption()));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(TranslatedText("Input the actual voltage value and press Measure:"), this), 0, 0, 1, 3);
  for (int s = 0; s < kVmSteps; ++s) {
    const auto step = static_cast<VoltmeterStep>(s);
    layout->addWidget(new QLabel(QString::fromUtf8(VoltmeterStepOf(step).label), this), s + 1, 0);
    QLineEdit*& edit = edits_[static_cast<std::size_t>(s)];
    edit = new QLineEdit(this);
    edit->setObjectName(kVoltmeterEditNames[s]);
    layout->addWidget(edit, s + 1, 1);
    QPushButton*& measure = measure_[static_cast<std::size_t>(s)];
    measure = new QPushButton(TranslatedText("Measure"), this);
    measure->setObjectName(kVoltmeterButtonNames[s]);
    layout->addWidget(measure, s + 1, 2);
    connect(edit, &QLineEdit::textEdited, this, [this, step](const QString& text) {
      logic_.EditChanged(step, text.toStdString());
    });
    connect(measure, &QPushButton::clicked, this, [this, step] { logic_.MeasureClick(step); });
  }
  save_ = new QPushButton(TranslatedText("Save"), this);
  save_->setObjectName("btSave");
  close_ = new QPushButton(TranslatedText("Close"), this);
  close_->setObjectName("btClose");
  layout->addWidget(save_, kVmSteps + 1, 1);
  layout->addWidget(close_, kVmSteps + 1, 2);
  connect(save_, &QPushButton::clicked, this, [this] { logic_.SaveClick(); });
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  logic_.SetView([this] { ShowState(); });
  ShowState();
}

TVoltmeterCalForm::~TVoltmeterCalForm() { logic_.SetView(nullptr); }

void TVoltmeterCalForm::ShowState() { save_->setEnabled(logic_.SaveEnabled()); }

void QtServiceFormPresenter::ShowVoltmeterCal(TVoltmeterCal& form) {
  TVoltmeterCalForm dialog(form);
  dialog.exec();
}

}  // namespace orbel
