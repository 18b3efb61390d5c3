/*
 * Shows the extender's version text and one cell per port in a window that owns its logic. The
 * logic calls back through the view set in the constructor, and ShowState then copies its whole
 * state into the widgets. The destructor detaches that view before it tells the logic that the
 * form is hidden.
 */
#include "service/qt/extender_temperature_form.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "controls/qt/translated_text.h"
#include "service/extender_temperature.h"

namespace orbel {

TVXT3267_TemperatureForm::TVXT3267_TemperatureForm(std::unique_ptr<TVXT3267_Temperature> logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      logic_(std::move(logic)) {
  // Closing deletes the object, so it must be created with new; a window on the stack would be
  // destroyed twice.
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(QStringLiteral("VXT3267 Info"));
  auto* layout = new QGridLayout(this);
  version_ = new QLabel(this);
  version_->setObjectName("VersionText");
  layout->addWidget(version_, 0, 0, 1, 2);
  for (int p = 0; p < TVXT3267_Temperature::kPorts; ++p) {
    layout->addWidget(new QLabel(TranslatedText("Port " + std::to_string(p + 1) + ":"), this), p + 1, 0);
    // A reference, so the new label is stored in the array itself. The array has four entries, so
    // kPorts must not exceed four.
    QLabel*& cell = cells_[static_cast<std::size_t>(p)];
    cell = new QLabel(this);
    cell->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    cell->setObjectName(QString("stTemp%1").arg(p + 1));
    layout->addWidget(cell, p + 1, 1);
  }
  update_ = new QPushButton(TranslatedText("Update"), this);
  update_->setObjectName("btUpdate");
  close_ = new QPushButton(TranslatedText("Close"), this);
  close_->setObjectName("btClose");
  layout->addWidget(update_, TVXT3267_Temperature::kPorts + 1, 0);
  layout->addWidget(close_, TVXT3267_Temperature::kPorts + 1, 1);
  connect(update_, &QPushButton::clicked, this, [this] { logic_->UpdateClick(); });
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
  logic_->SetView([this] { ShowState(); });
  ShowState();
}

// The event goes back before the window does (the logic's FormHide).
TVXT3267_TemperatureForm::~TVXT3267_TemperatureForm() {
  // Detached first, so that nothing FormHide does can call ShowState on a window being destroyed.
  logic_->SetView(nullptr);
  logic_->FormHide();
}

void TVXT3267_TemperatureForm::ShowState() {
  version_->setText(QString::fromStdString(logic_->VersionText()));
  for (int p = 0; p < TVXT3267_Temperature::kPorts; ++p)
    cells_[static_cast<std::size_t>(p)]->setText(QString::fromStdString(logic_->Cell(p)));
  update_->setEnabled(logic_->UpdateEnabled());
}

}  // namespace orbel
