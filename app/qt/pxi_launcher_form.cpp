/*
 * Shows the state held by TPxiLauncher and sends user actions back to it, then reads the result
 * again instead of keeping a copy. showEvent fills the form, and ShowRows rebuilds the table, then
 * refits the form and updates the Run button. The launcher counts rows from 1 and the table from
 * 0, so each crossing shifts by one.
 */
#include "app/qt/pxi_launcher_form.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

namespace orbel {
namespace {

constexpr int kFormWidth = 353;
constexpr int kRowHeight = 20;
// The list shows at least three rows and grows with its rows up to eight; more scroll.
constexpr int kFewestShownRows = 3;
constexpr int kMostShownRows = 8;
// The controls below the list, from its bottom edge to the form's.
constexpr int kBelowList = 77;

}  // namespace

TPxiLauncherForm::TPxiLauncherForm(TPxiLauncher& launcher, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint), launcher_(launcher) {
  setWindowTitle(kLauncherCaption);
  QFont font("Tahoma");
  font.setPixelSize(13);
  setFont(font);

  list_ = new QTableWidget(0, kLauncherColumns, this);
  list_->setFrameShape(QFrame::NoFrame);
  list_->verticalHeader()->hide();
  list_->verticalHeader()->setDefaultSectionSize(kRowHeight);
  list_->horizontalHeader()->setFixedHeight(kRowHeight);
  // The columns fit the width (FitToRows), so only rows ever scroll.
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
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
  run_ = new QPushButton("Run", this);
  run_->setDefault(true);
  cancel_ = new QPushButton("Cancel", this);
  FitToRows();

  // Raised by the arrow keys as well as the mouse. Table row 0 is passed as 1.
  connect(list_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    launcher_.sgPxiListClick(row + 1);
    ShowRun();
  });
  // clicked, unlike toggled, stays silent when showEvent sets the box from code, so just the
  // user's change reaches the launcher.
  connect(simulate_, &QCheckBox::clicked, this, [this](bool checked) {
    launcher_.cbSimulateClick(checked);
    ShowRows();
  });
  connect(run_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TPxiLauncherForm::showEvent(QShowEvent* event) {
  simulate_->setChecked(launcher_.Simulate());
  // Must come before ShowRows, so that the list shows the rows as this call leaves them.
  launcher_.FormShow();
  ShowRows();
  QDialog::showEvent(event);
}

void TPxiLauncherForm::ShowRows() {
  // Without the blocker, replacing rows could report a changed cell and call sgPxiListClick while
  // the table is half filled.
  const QSignalBlocker quiet(list_);
  const auto& rows = launcher_.Rows();
  list_->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r)
    for (int c = 0; c < kLauncherColumns; ++c)
      list_->setItem(r, c, new QTableWidgetItem(QString::fromStdString(rows[std::size_t(r)][std::size_t(c)])));
  if (!rows.empty()) list_->setCurrentCell(launcher_.CurrentRow() - 1, 0);
  FitToRows();
  ShowRun();
}

void TPxiLauncherForm::FitToRows() {
  // The extra row is the header. Five rows give a list of 20 * 6 = 120 and a form of 197 pixels;
  // an empty list still takes three rows, 80 and 157; twelve rows stop at eight, 180 and 257, and
  // scroll.
  const int shown = std::clamp(list_->rowCount(), kFewestShownRows, kMostShownRows);
  const int listHeight = kRowHeight * (1 + shown);
  list_->setGeometry(0, 0, kFormWidth, listHeight);
  simulate_->setGeometry(8, listHeight + 12, 160, 20);
  run_->setGeometry(190, listHeight + 44, 75, 25);
  cancel_->setGeometry(270, listHeight + 44, 75, 25);
  setFixedSize(kFormWidth, listHeight + kBelowList);
  // The last column takes the width the others and a vertical scroll bar leave.
  const bool scrolls = list_->rowCount() > shown;
  // Room for the bar is set aside just when it will appear; otherwise the last column would end
  // short of the edge.
  const int bar = scrolls ? list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_) : 0;
  int others = 0;
  for (int c = 0; c + 1 < kLauncherColumns; ++c) others += kLauncherWidths[std::size_t(c)];
  list_->setColumnWidth(kLauncherColumns - 1, std::max(kFormWidth - bar - others, 20));
}

void TPxiLauncherForm::ShowRun() { run_->setEnabled(launcher_.RunEnabled()); }

ModalResult QtLauncherPresenter::ShowModal(TPxiLauncher& launcher) {
  // Decided before a form is built, so this path creates no widget.
  if (QGuiApplication::platformName() == "offscreen") return UnattendedLauncher().ShowModal(launcher);
  TPxiLauncherForm form(launcher);
  // Closing the window or pressing Escape counts as Cancel, like the button.
  return form.exec() == QDialog::Accepted ? ModalResult::Ok : ModalResult::Cancel;
}

}  // namespace orbel
