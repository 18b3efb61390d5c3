/*
 * Shows the countdown and the saved count of a repeating save, and passes the period typed by the
 * user to the logic. The logic drives the form through OnChange, which repaints, and OnClose,
 * which ends the dialog; the form answers with CancelClick. The hooks capture the form, so the
 * logic must outlive it and the destructor clears them.
 */
#include "vovizor/qt/vovizor_save_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "vovizor/drift/vovizor_save.h"
#include "vovizor/qt/translated_text.h"

namespace orbel {

TVoviZorSaveForm::TVoviZorSaveForm(TVoviZorSave& logic, QWidget* parent) : QDialog(parent), logic_(logic) {
  setWindowTitle(Tr(TVoviZorSave::kCaption));
  auto* layout = new QVBoxLayout(this);
  auto* timer = new QLabel(this);
  timer->setObjectName("lbTimer");
  QFont big = timer->font();
  big.setPointSize(big.pointSize() * 2);
  timer->setFont(big);
  layout->addWidget(timer);
  auto* grid = new QGridLayout;
  auto* saved = new QLabel(this);
  saved->setObjectName("lbSaved");
  grid->addWidget(new QLabel(Tr("Saved:"), this), 0, 0);
  grid->addWidget(saved, 0, 1);
  auto* period = new QLineEdit(QString::fromStdString(logic_.edPeriod), this);
  period->setObjectName("edPeriod");
  // textEdited fires for the user's typing and not for setText. Each keystroke stores the raw
  // text, so the logic may see an empty or half-typed period.
  connect(period, &QLineEdit::textEdited, this, [this](const QString& text) { logic_.edPeriod = text.toStdString(); });
  grid->addWidget(new QLabel(Tr("Period (min)"), this), 1, 0);
  grid->addWidget(period, 1, 1);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  auto* cancel = new QPushButton(Tr("Cancel"), this);
  cancel->setObjectName("btCancel");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addStretch();
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  logic_.OnChange = [this] { Refresh(); };
  // done bypasses the reject override, so a close begun by the logic does not come back to it as a
  // cancel.
  logic_.OnClose = [this] { done(QDialog::Rejected); };
  Refresh();
}

TVoviZorSaveForm::~TVoviZorSaveForm() {
  logic_.OnChange = nullptr;
  logic_.OnClose = nullptr;
}

QLabel* TVoviZorSaveForm::Value(const char* name) const { return findChild<QLabel*>(name); }

void TVoviZorSaveForm::reject() {
  logic_.CancelClick();
  QDialog::reject();
}

// The period edit is left out, so a repaint cannot disturb what the user is typing.
void TVoviZorSaveForm::Refresh() {
  Value("lbTimer")->setText(QString::fromStdString(logic_.TimerText()));
  Value("lbSaved")->setText(QString::fromStdString(logic_.SavedText()));
}

}  // namespace orbel
