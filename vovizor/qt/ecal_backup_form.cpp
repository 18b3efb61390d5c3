/*
 * Shows the state of a copy in a small tool window, which the caller updates by passing Show a new
 * ECalBackupProgress.
 */
#include "vovizor/qt/ecal_backup_form.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace orbel {

TECalBackupForm::TECalBackupForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  auto* layout = new QVBoxLayout(this);
  operation_ = new QLabel(this);
  operation_->setObjectName("Operation");
  QFont bold = operation_->font();
  bold.setBold(true);
  operation_->setFont(bold);
  operation_->setAlignment(Qt::AlignCenter);
  fileName_ = new QLabel(this);
  fileName_->setObjectName("FileName");
  fileName_->setAlignment(Qt::AlignCenter);
  bar_ = new QProgressBar(this);
  bar_->setObjectName("prBar");
  bar_->setTextVisible(false);
  layout->addWidget(operation_);
  layout->addWidget(fileName_);
  layout->addWidget(bar_);
  setMinimumWidth(360);
}

void TECalBackupForm::Show(const ECalBackupProgress& p) {
  setWindowTitle(QString::fromStdString(p.caption));
  operation_->setText(QString::fromStdString(p.operation));
  fileName_->setText(QString::fromStdString(p.fileName));
  // The range goes first because QProgressBar ignores a value outside it: against the initial 0 to
  // 100, position 250 of 500 would be lost.
  bar_->setRange(0, p.maximum);
  bar_->setValue(p.position);
  // Opens the window on the first update, and again if the user closed it in between.
  if (!isVisible()) show();
}

}  // namespace orbel
