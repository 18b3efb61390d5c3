#include "service/qt/service_dialog_form.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/qt/translated_text.h"

namespace orbel {

TServiceForm::TServiceForm(TServiceDialog& dialog, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), dialog_(dialog) {
  setObjectName("Service");
  auto* layout = new QVBoxLayout(this);
  message_ = new QLabel(this);
  message_->setObjectName("lbMessage");
  message_->setAlignment(Qt::AlignCenter);
  message_->setMinimumWidth(360);
  bar_ = new QProgressBar(this);
  bar_->setObjectName("ProgressBar1");
  bar_->setRange(0, TServiceDialog::kProgressMax);
  bar_->setTextVisible(false);
  stop_ = new QPushButton(TranslatedText("Cancel"), this);
  stop_->setObjectName("btStop");
  layout->addWidget(message_);
  layout->addWidget(bar_);
  layout->addWidget(stop_, 0, Qt::AlignCenter);
  connect(stop_, &QPushButton::clicked, this, [this] { dialog_.Cancel(); });
  dialog_.SetView([this] { ShowState(); });
  ShowState();
}

TServiceForm::~TServiceForm() { dialog_.SetView(nullptr); }

void TServiceForm::reject() { dialog_.Cancel(); }

void TServiceForm::ShowState() {
  setWindowTitle(QString::fromStdString(dialog_.Caption()));
  message_->setText(QString::fromStdString(dialog_.Message()));
  bar_->setValue(dialog_.Progress());
  if (dialog_.Closed()) done(*dialog_.Result() == ModalResult::Ok ? QDialog::Accepted : QDialog::Rejected);
}

void QtServiceDialogPresenter::ShowModal(TServiceDialog& dialog) {
  TServiceForm form(dialog, QApplication::activeWindow());
  // Closed already (a handler that ended at once): no showing.
  if (!dialog.Closed()) form.exec();
}

}  // namespace orbel
