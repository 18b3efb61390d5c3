/*
 * Shows a name and a bar in a small tool window, reusing the same widgets for each
 * ECalEraseProgress passed to Show.
 */
#include "vovizor/qt/ecal_erase_form.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "foundation/localisation/translate_hook.h"

namespace orbel {

TECalEraseChar::TECalEraseChar(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QString::fromStdString(TranslateText("Wait")));
  auto* layout = new QVBoxLayout(this);
  name_ = new QLabel(this);
  name_->setObjectName("lbName");
  name_->setAlignment(Qt::AlignCenter);
  bar_ = new QProgressBar(this);
  bar_->setObjectName("prBar");
  bar_->setTextVisible(false);
  layout->addWidget(name_);
  layout->addWidget(bar_);
  setMinimumWidth(300);
}

void TECalEraseChar::Show(const ECalEraseProgress& p) {
  name_->setText(QString::fromStdString(p.name));
  // Set before the value, which is checked against it. A maximum of 0 makes QProgressBar draw a
  // busy indicator.
  bar_->setRange(0, p.maximum);
  bar_->setValue(p.position);
  if (!isVisible()) show();
}

}  // namespace orbel
