/*
 * Shows the live texts of a TECalTemperature and lets the user edit two of its fields or cancel
 * it. The logic drives the form through two callbacks: OnChange redraws the labels and OnClose
 * ends the dialog. In the other direction, typing writes straight into the logic's fields, and
 * reject tells it about a cancel. Both callbacks hold this and are detached in the destructor.
 */
#include "vovizor/qt/ecal_temperature_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "vovizor/drift/ecal_temperature.h"
#include "vovizor/qt/translated_text.h"

namespace orbel {

TECalTemperatureForm::TECalTemperatureForm(TECalTemperature& logic, QWidget* parent) : QDialog(parent), logic_(logic) {
  setWindowTitle(Tr(TECalTemperature::kCaption));
  auto* layout = new QVBoxLayout(this);
  const auto label = [this](const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(name);
    return l;
  };
  auto* temperature = label("lbTemp");
  QFont big = temperature->font();
  // Doubles the inherited size, so 9 points become 18.
  big.setPointSize(big.pointSize() * 2);
  temperature->setFont(big);
  layout->addWidget(temperature);
  layout->addWidget(label("lbProcess"));
  layout->addWidget(label("lbTimer"));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(Tr("Temprature speed, max:"), this), 0, 0);
  grid->addWidget(label("lbMaxSpeed"), 0, 1);
  grid->addWidget(new QLabel(Tr("(typ: 5-10 °C/h)"), this), 0, 2);
  grid->addWidget(new QLabel(Tr("Temprature speed, min:"), this), 1, 0);
  grid->addWidget(label("lbMinSpeed"), 1, 1);
  const auto edit = [&](const char* caption, const char* name, std::string& field, int row) {
    auto* e = new QLineEdit(QString::fromStdString(field), this);
    e->setObjectName(name);
    // field refers to the logic's own string, so it stays valid after edit returns. textEdited
    // reports typing only; text put in with setText does not reach the logic.
    connect(e, &QLineEdit::textEdited, this, [&field](const QString& text) { field = text.toStdString(); });
    grid->addWidget(new QLabel(Tr(caption), this), row, 0);
    grid->addWidget(e, row, 1);
  };
  edit("IFBW:", "edIFBW", logic_.edIFBW, 2);
  edit("Points:", "edPoints", logic_.edPoints, 3);
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  cancel_ = new QPushButton(Tr("Cancel"), this);
  cancel_->setObjectName("btCancel");
  // reject is virtual, so the click arrives in the override below and cancels the logic too.
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addStretch();
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  logic_.OnChange = [this] { Refresh(); };
  // Uses done and not reject, so that a close asked for by the logic does not call CancelClick on
  // it.
  logic_.OnClose = [this] { done(QDialog::Rejected); };
  Refresh();
}

TECalTemperatureForm::~TECalTemperatureForm() {
  logic_.OnChange = nullptr;
  logic_.OnClose = nullptr;
}

QLabel* TECalTemperatureForm::Value(const char* name) const { return findChild<QLabel*>(name); }
QLineEdit* TECalTemperatureForm::Edit(const char* name) const { return findChild<QLineEdit*>(name); }

// The logic is told first, while the form and its callbacks are still in place; then the dialog
// closes.
void TECalTemperatureForm::reject() {
  // Escape and the title bar's close are "Cancel" too.
  logic_.CancelClick();
  QDialog::reject();
}

void TECalTemperatureForm::Refresh() {
  const auto set = [this](const char* name, const std::string& text) { Value(name)->setText(QString::fromStdString(text)); };
  set("lbTemp", logic_.TemperatureText());
  set("lbProcess", logic_.ProcessText());
  set("lbTimer", logic_.TimerText());
  set("lbMaxSpeed", logic_.MaxSpeedText());
  set("lbMinSpeed", logic_.MinSpeedText());
  // Only the enabled state is updated. The texts of the edits are left alone, so a refresh does
  // not disturb what the user is typing.
  for (const char* name : {"edIFBW", "edPoints"}) Edit(name)->setEnabled(logic_.EditsEnabled());
}

}  // namespace orbel
