/*
 * Builds a dialog whose labels mirror a TCalVerStat and whose buttons call straight into it, so
 * the form keeps no results of its own. A click goes to logic_, which reports back through
 * OnChange, and Refresh then rereads the shown texts. Labels are looked up by object name, so the
 * names given in the constructor and those used in Refresh must match.
 */
#include "vovizor/qt/cal_ver_stat_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "vovizor/drift/cal_ver_stat.h"
#include "vovizor/qt/translated_text.h"

namespace orbel {

TCalVerStatForm::TCalVerStatForm(TCalVerStat& logic, QWidget* parent) : QDialog(parent), logic_(logic) {
  setWindowTitle(Tr(kCaption));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  int row = 0;
  // Leaves row as it is, so that a select call after it puts its button in column 2 of the same
  // row; the caller then advances row.
  const auto value = [&](const char* label, const char* name) {
    auto* v = new QLabel(this);
    v->setObjectName(name);
    v->setMinimumWidth(360);
    grid->addWidget(new QLabel(Tr(label), this), row, 0);
    grid->addWidget(v, row, 1);
    return v;
  };
  const auto select = [&](const char* name, void (TCalVerStat::*click)()) {
    auto* b = new QPushButton("...", this);
    b->setObjectName(name);
    grid->addWidget(b, row, 2);
    // click is captured by value because it is a parameter of select and is gone by the time the
    // user clicks.
    connect(b, &QPushButton::clicked, this, [this, click] { (logic_.*click)(); });
  };
  value("First File:", "flFirstCalFile");
  select("btFirstCalFileSelect", &TCalVerStat::btFirstCalFileSelectClick);
  ++row;
  value("Last File:", "flLastCalFile");
  select("btLastCalFileSelect", &TCalVerStat::btLastCalFileSelectClick);
  ++row;
  value("Ref File:", "flRefCalFile");
  select("btRefCalFileSelect", &TCalVerStat::btRefCalFileSelectClick);
  ++row;
  value("Output File:", "flOutFile");
  ++row;
  value("Files Processed:", "lbFilesProc");
  layout->addLayout(grid);

  auto* buttons = new QHBoxLayout;
  auto* calculate = new QPushButton(Tr("Calculate"), this);
  calculate->setObjectName("btCalculate");
  connect(calculate, &QPushButton::clicked, this, [this] { logic_.btCalculateClick(); });
  auto* close = new QPushButton(Tr("Close"), this);
  close->setObjectName("btClose");
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(calculate);
  buttons->addStretch();
  buttons->addWidget(close);
  layout->addLayout(buttons);
  // Set once the labels exist, because Refresh writes to each of them; the direct call then fills
  // them before any change is reported.
  logic_.OnChange = [this] { Refresh(); };
  Refresh();
}

// The callback holds this, and the logic can outlive the form, so it is cleared before the form
// goes.
TCalVerStatForm::~TCalVerStatForm() { logic_.OnChange = nullptr; }

QPushButton* TCalVerStatForm::Button(const char* name) const { return findChild<QPushButton*>(name); }
QLabel* TCalVerStatForm::Value(const char* name) const { return findChild<QLabel*>(name); }

void TCalVerStatForm::Refresh() {
  const auto set = [this](const char* name, const std::string& text) { Value(name)->setText(QString::fromStdString(text)); };
  set("flFirstCalFile", logic_.flFirstCalFile().FileName());
  set("flLastCalFile", logic_.flLastCalFile().FileName());
  set("flRefCalFile", logic_.flRefCalFile().FileName());
  set("flOutFile", logic_.OutFileName());
  set("lbFilesProc", logic_.FilesProcessedText());
}

}  // namespace orbel
