#include "service/qt/vovizor_coefficients_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/qt/string_grid_widget.h"
#include "controls/qt/translated_text.h"
#include "service/qt/freq_cal_form.h"
#include "service/vovizor_coefficients.h"
#include "vovizor/qt/temperature_chart_form.h"

namespace orbel {
namespace {

QPushButton* DisabledButton(const char* caption, QWidget* parent) {
  auto* button = new QPushButton(TranslatedText(caption), parent);
  button->setEnabled(false);
  return button;
}

}  // namespace

TVoviZorCoefficientsForm::TVoviZorCoefficientsForm(TVoviZorCoefficients& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), logic_(logic) {
  setWindowTitle(TranslatedText("VoviZor Thermo Characterization"));
  setObjectName("VoviZorCoefficients");
  auto* tabs = new QTabWidget(this);
  auto* page = new QWidget(tabs);
  auto* grid = new QGridLayout(page);
  serial_ = new QComboBox(page);
  serial_->setEditable(true);
  serial_->setObjectName("cbVoviZorSN");
  for (const std::string& s : logic_.SerialList()) serial_->addItem(QString::fromStdString(s));
  serial_->setEditText(QString::fromStdString(logic_.SerialText()));
  tBegin_ = new QLineEdit(QString::fromStdString(logic_.TBeginText()), page);
  tBegin_->setObjectName("edTbeg");
  tEnd_ = new QLineEdit(QString::fromStdString(logic_.TEndText()), page);
  tEnd_->setObjectName("edTend");
  target_ = new QComboBox(page);
  target_->setObjectName("cbTarget");
  target_->addItems({"Coefficients", "RMS"});
  target_->setCurrentIndex(static_cast<int>(logic_.GetTarget()));
  smoothing_ = new QCheckBox(TranslatedText("Smoothing"), page);
  smoothing_->setObjectName("cbSmoothing");
  smoothing_->setChecked(logic_.Smoothing());
  calculate_ = new QPushButton(TranslatedText("Calculate"), page);
  calculate_->setObjectName("btCalculate");
  write_ = new QPushButton(TranslatedText("Write to ACM"), page);
  write_->setObjectName("btWriteTCoeffACM");
  wait_ = new QLabel(TranslatedText("Wait..."), page);
  wait_->setObjectName("pnWait");
  wait_->setAlignment(Qt::AlignCenter);
  wait_->setFrameShape(QFrame::Panel);
  wait_->hide();
  table_ = new TStringGridWidget(logic_.sgTable(), page);
  table_->setObjectName("sgTable");
  table_->setMinimumSize(640, 320);
  grid->addWidget(new QLabel(TranslatedText("Serial Number:"), page), 0, 0);
  grid->addWidget(serial_, 0, 1);
  grid->addWidget(new QLabel("T1:", page), 0, 2);
  grid->addWidget(tBegin_, 0, 3);
  grid->addWidget(new QLabel("T2:", page), 0, 4);
  grid->addWidget(tEnd_, 0, 5);
  grid->addWidget(target_, 1, 0);
  grid->addWidget(smoothing_, 1, 1);
  grid->addWidget(calculate_, 1, 2, 1, 2);
  grid->addWidget(write_, 1, 4, 1, 2);
  grid->addWidget(wait_, 2, 0, 1, 6);
  grid->addWidget(table_, 3, 0, 1, 6);
  grid->setRowStretch(3, 1);
  tabs->addTab(page, TranslatedText("Thermo Coefficients"));
  tabs->addTab(ComparisonPage(), TranslatedText("Calibration Comparision"));
  tabs->addTab(TypicalPage(), TranslatedText("Typical Coefficients"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  chart_ = new TTemperatureChartForm(logic_.Chart(), this);

  connect(calculate_, &QPushButton::clicked, this, [this] {
    TakeControls();
    logic_.btCalculateClick();
  });
  connect(write_, &QPushButton::clicked, this, [this] {
    TakeControls();
    logic_.btWriteTCoeffACMClick();
    target_->setCurrentIndex(static_cast<int>(logic_.GetTarget()));
  });
  logic_.OnWaitChanged = [this](bool shown) {
    wait_->setVisible(shown);
    if (shown) QCoreApplication::processEvents();
  };
}

TVoviZorCoefficientsForm::~TVoviZorCoefficientsForm() { logic_.OnWaitChanged = nullptr; }

void TVoviZorCoefficientsForm::TakeControls() {
  logic_.SetSerialText(serial_->currentText().toStdString());
  logic_.SetTBeginText(tBegin_->text().toStdString());
  logic_.SetTEndText(tEnd_->text().toStdString());
  logic_.SetTarget(static_cast<TVoviZorCoefficients::Target>(target_->currentIndex() == 1 ? 1 : 0));
  logic_.SetSmoothing(smoothing_->isChecked());
}

QWidget* TVoviZorCoefficientsForm::ComparisonPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->addWidget(DisabledButton("Load Calibration 1", page), 0, 0);
  grid->addWidget(DisabledButton("Load Calibration 2", page), 0, 1);
  grid->addWidget(DisabledButton("Compare", page), 1, 0, 1, 2);
  grid->setRowStretch(2, 1);
  return page;
}

QWidget* TVoviZorCoefficientsForm::TypicalPage() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* available = new QListWidget(page);
  available->setObjectName("lbAvailable");
  for (const std::string& s : logic_.AvailableList()) available->addItem(QString::fromStdString(s));
  auto* selected = new QListWidget(page);
  selected->setObjectName("lbSelected");
  for (const std::string& s : logic_.SelectedList()) selected->addItem(QString::fromStdString(s));
  for (QListWidget* list : {available, selected}) list->setEnabled(false);
  grid->addWidget(new QLabel(TranslatedText("Available"), page), 0, 0);
  grid->addWidget(new QLabel(TranslatedText("Selected"), page), 0, 2);
  grid->addWidget(available, 1, 0, 2, 1);
  grid->addWidget(DisabledButton(">>", page), 1, 1);
  grid->addWidget(DisabledButton("<<", page), 2, 1);
  grid->addWidget(selected, 1, 2, 2, 1);
  grid->addWidget(DisabledButton("Calculate Typical", page), 3, 0, 1, 3);
  return page;
}

void QtServiceFormPresenter::ShowVoviZorCoefficients(TVoviZorCoefficients& form) {
  TVoviZorCoefficientsForm dialog(form);
  dialog.exec();
}

}  // namespace orbel
