/*
 * Builds the edits and spin buttons from a constant table and ties each to the logic object by its
 * edit identifier. Typed text goes to the logic at once, and on leaving an edit the logic's own
 * text is shown back. Every change re-evaluates whether Apply is enabled. The values stay in the
 * logic object; the form's result only says whether they were accepted.
 */
#include "sweep/qt/freq_ext_setup_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/localisation/translate_hook.h"

namespace orbel {
namespace {

struct EditRow {
  TFreqExtEdit edit;
  const char* label;
};
// The row array has a fixed size, so count tells how many rows are real; the first group leaves
// its third one blank, and looping past count would build a control for it.
struct Group {
  const char* caption;
  std::array<EditRow, 3> rows;
  int count;
};

const std::array<Group, 3> kGroups = {{
    {"Frequency Extender", {{{TFreqExtEdit::Start, "Start"}, {TFreqExtEdit::Stop, "Stop"}, {}}}, 2},
    {"RF IN",
     {{{TFreqExtEdit::RfHarmonic, "N"}, {TFreqExtEdit::RfPower, "Power "}, {TFreqExtEdit::RfSlope, "Slope"}}},
     3},
    {"LO IN",
     {{{TFreqExtEdit::LoHarmonic, "N"}, {TFreqExtEdit::LoPower, "Power "}, {TFreqExtEdit::LoSlope, "Slope"}}},
     3},
}};

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

}  // namespace

TFreqExtSetupForm::TFreqExtSetupForm(TFreqExtSetup& dialog, QWidget* parent) : QDialog(parent), dialog_(dialog) {
  setWindowTitle(Tr("Frequency Extender Setup"));
  auto* layout = new QVBoxLayout(this);
  for (const Group& group : kGroups) {
    auto* box = new QGroupBox(Tr(group.caption), this);
    auto* grid = new QGridLayout(box);
    for (int r = 0; r < group.count; ++r) {
      const TFreqExtEdit edit = group.rows[std::size_t(r)].edit;
      auto* edField = new QLineEdit(box);
      // Indexed by the identifier, not by position on screen, so Edit finds a field wherever the
      // table places it.
      edits_[std::size_t(edit)] = edField;
      auto* up = new QToolButton(box);
      up->setArrowType(Qt::UpArrow);
      auto* down = new QToolButton(box);
      down->setArrowType(Qt::DownArrow);
      grid->addWidget(new QLabel(Tr(group.rows[std::size_t(r)].label), box), r, 0);
      grid->addWidget(edField, r, 1);
      grid->addWidget(up, r, 2);
      grid->addWidget(down, r, 3);
      // textEdited fires for typing but not for setText, so ShowText can't loop back into the
      // logic. The text is not rewritten here, which would disturb the cursor.
      connect(edField, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
        dialog_.SetText(edit, text.toStdString());
        ShowApply();
      });
      connect(edField, &QLineEdit::editingFinished, this, [this, edit] {
        dialog_.Exit(edit);
        ShowText(edit);
      });
      connect(up, &QToolButton::clicked, this, [this, edit] { SpinClick(edit, true); });
      connect(down, &QToolButton::clicked, this, [this, edit] { SpinClick(edit, false); });
    }
    layout->addWidget(box);
  }
  auto* buttons = new QHBoxLayout;
  apply_ = new QPushButton(Tr("Apply"), this);
  apply_->setDefault(true);
  cancel_ = new QPushButton(Tr("Cancel"), this);
  buttons->addStretch();
  buttons->addWidget(apply_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(apply_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  // Must come after apply_ is created, because ShowText also updates that button.
  for (int e = 0; e < kFreqExtEditCount; ++e) ShowText(static_cast<TFreqExtEdit>(e));
}

void TFreqExtSetupForm::SpinClick(TFreqExtEdit edit, bool up) {
  // The visible text is handed over first so that the spin starts from what the user sees.
  dialog_.SetText(edit, Edit(edit).text().toStdString());
  dialog_.Spin(edit, up);
  ShowText(edit);
}

void TFreqExtSetupForm::ShowText(TFreqExtEdit edit) {
  Edit(edit).setText(QString::fromStdString(dialog_.Text(edit)));
  ShowApply();
}

void TFreqExtSetupForm::ShowApply() { apply_->setEnabled(dialog_.IsValid()); }

bool QtFreqExtSetupPresenter::ShowModal(TFreqExtSetup& dialog) {
  // Nobody could close a modal form on this platform, so exec would not return.
  if (QGuiApplication::platformName() == "offscreen") return AnswerFreqExtSetupUnattended();
  TFreqExtSetupForm form(dialog);
  return form.exec() == QDialog::Accepted;
}

}  // namespace orbel
