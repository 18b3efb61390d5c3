#include "app/qt/pxi_launcher_form.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace orbel {

TPxiLauncherForm::TPxiLauncherForm(TPxiLauncher& launcher, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint), launcher_(launcher) {
  setWindowTitle(kLauncherCaption);
  setFixedSize(353, 161);
  QFont font("Tahoma");
  font.setPixelSize(13);
  setFont(font);

  list_ = new QTableWidget(0, kLauncherColumns, this);
  list_->setGeometry(0, 0, 353, 84);
  list_->setFrameShape(QFrame::NoFrame);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setDefaultSectionSize(20);
  list_->horizontalHeader()->setFixedHeight(20);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QStringList titles;
  for (int c = 0; c < kLauncherColumns; ++c) {
    titles << QString::fromUtf8(kLauncherTitles[std::size_t(c)]);
    list_->setColumnWidth(c, kLauncherWidths[std::size_t(c)]);
  }
  list_->setHorizontalHeaderLabels(titles);

  simulate_ = new QCheckBox("Simulator mode", this);
  simulate_->setGeometry(8, 96, 160, 20);
  run_ = new QPushButton("Run", this);
  run_->setGeometry(190, 128, 75, 25);
  run_->setDefault(true);
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setGeometry(270, 128, 75, 25);

  connect(list_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    launcher_.sgPxiListClick(row + 1);
    ShowRun();
  });
  connect(simulate_, &QCheckBox::clicked, this, [this](bool checked) {
    launcher_.cbSimulateClick(checked);
    ShowRows();
  });
  connect(run_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TPxiLauncherForm::showEvent(QShowEvent* event) {
  simulate_->setChecked(launcher_.Simulate());
  launcher_.FormShow();
  ShowRows();
  QDialog::showEvent(event);
}

void TPxiLauncherForm::ShowRows() {
  const QSignalBlocker quiet(list_);
  const auto& rows = launcher_.Rows();
  list_->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r)
    for (int c = 0; c < kLauncherColumns; ++c)
      list_->setItem(r, c, new QTableWidgetItem(QString::fromStdString(rows[std::size_t(r)][std::size_t(c)])));
  if (!rows.empty()) list_->setCurrentCell(launcher_.CurrentRow() - 1, 0);
  ShowRun();
}

void TPxiLauncherForm::ShowRun() { run_->setEnabled(launcher_.RunEnabled()); }

ModalResult QtLauncherPresenter::ShowModal(TPxiLauncher& launcher) {
  if (QGuiApplication::platformName() == "offscreen") return UnattendedLauncher().ShowModal(launcher);
  TPxiLauncherForm form(launcher);
  return form.exec() == QDialog::Accepted ? ModalResult::Ok : ModalResult::Cancel;
}

}  // namespace orbel
