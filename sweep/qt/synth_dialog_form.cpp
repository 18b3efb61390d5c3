/*
 * Builds a synthesizer dialog from the table its logic object supplies and keeps widgets and logic
 * in step. Most user actions go through Run, which calls the logic, copies its whole state back
 * into the widgets and closes the form if the logic has closed. Typed text and register values go
 * to the logic directly, without that copy. Widgets are found by name in the control and button
 * maps, so the table's names must be unique.
 */
#include "sweep/qt/synth_dialog_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/localisation/translate_hook.h"

namespace orbel {
namespace {

QString Tr(const std::string& text) { return QString::fromStdString(TranslateText(text)); }

// Every kind other than a check box or radio group is shown as a line edit.
bool IsEditKind(TSynthFieldKind kind) { return kind != TSynthFieldKind::Check && kind != TSynthFieldKind::Radio; }

}  // namespace

TSynthDialogForm::TSynthDialogForm(TSynthDialog& dialog, QWidget* parent) : QDialog(parent), dialog_(dialog) {
  const TSynthFormTable& t = dialog_.Table();
  setWindowTitle(Tr(t.Caption));
  auto* layout = new QVBoxLayout(this);
  // A table without register pages gets one plain page with Defaults, Apply and Cancel. With
  // register pages the fields move to a general tab, and each page brings its own Defaults button.
  if (t.Registers.empty()) {
    layout->addWidget(BuildFields(this));
  } else {
    tabs_ = new QTabWidget(this);
    QWidget* general = BuildFields(tabs_);
    tabs_->addTab(general, Tr(t.GeneralPage));
    for (std::size_t p = 0; p < t.Registers.size(); ++p)
      tabs_->addTab(BuildRegisterPage(p, tabs_), Tr(t.Registers[p].Page));
    layout->addWidget(tabs_);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  if (t.Registers.empty()) {
    AddButton(buttons, this, "SetDefaults1_Button", "Defaults", [this] { dialog_.DefaultsClick(); });
    AddButton(buttons, this, t.ApplyName, "Apply", [this] { dialog_.ApplyClick(); });
    AddButton(buttons, this, "btCancel", "Cancel", [this] { dialog_.CancelClick(); });
  } else {
    AddButton(buttons, this, "btApply", "Apply", [this] { dialog_.ApplyClick(); });
    AddButton(buttons, this, "btClose", "Close", [this] { dialog_.CancelClick(); });
  }
  layout->addLayout(buttons);
  // Tab order follows the order of the fields in the table; buttons and register grids are not in
  // this chain.
  for (std::size_t i = 1; i < order_.size(); ++i) setTabOrder(order_[i - 1], order_[i]);
  // Comes last because it reads the maps and grids filled above.
  Refresh();
}

QPushButton* TSynthDialogForm::AddButton(QLayout* layout, QWidget* parent, const std::string& name,
                                         const char* caption, std::function<void()> handler) {
  auto* b = new QPushButton(Tr(caption), parent);
  b->setObjectName(QString::fromStdString(name));
  // Keeps Enter from clicking whichever button is focused or nearest; keyPressEvent hands that key
  // to the logic.
  b->setAutoDefault(false);
  buttons_[name] = b;
  layout->addWidget(b);
  // The handler is copied into the connection, so it lives as long as the button does.
  connect(b, &QPushButton::clicked, this, [this, handler = std::move(handler)] { Run(handler); });
  return b;
}

QWidget* TSynthDialogForm::BuildFields(QWidget* parent) {
  const TSynthFormTable& t = dialog_.Table();
  auto* page = new QWidget(parent);
  auto* column = new QVBoxLayout(page);
  std::map<std::string, QFormLayout*> groups;
  // Creates a group's box when its first field appears and reuses it afterwards, so fields of one
  // group end up together even when the table lists them apart. Fields with an empty group share
  // one frameless form.
  const auto formOf = [&](const std::string& group) {
    auto it = groups.find(group);
    if (it != groups.end()) return it->second;
    QFormLayout* form = nullptr;
    if (group.empty()) {
      auto* plain = new QWidget(page);
      form = new QFormLayout(plain);
      column->addWidget(plain);
    } else {
      auto* box = new QGroupBox(Tr(group), page);
      form = new QFormLayout(box);
      column->addWidget(box);
    }
    return groups[group] = form;
  };
  for (const TSynthField& f : t.Fields) {
    QFormLayout* form = formOf(f.Group);
    QWidget* host = form->parentWidget();
    if (IsEditKind(f.Kind)) {
      auto* edit = new QLineEdit(host);
      edit->setObjectName(QString::fromStdString(f.Name));
      form->addRow(new QLabel(Tr(f.Caption), host), edit);
      // Skips Run on purpose: a refresh at each keystroke could replace the text while it is being
      // typed.
      connect(edit, &QLineEdit::textEdited, this,
              [this, name = f.Name](const QString& text) { dialog_.SetText(name, text.toStdString()); });
      controls_[f.Name] = edit;
      order_.push_back(edit);
    } else if (f.Kind == TSynthFieldKind::Check) {
      auto* box = new QCheckBox(Tr(f.Caption), host);
      box->setObjectName(QString::fromStdString(f.Name));
      form->addRow(box);
      connect(box, &QCheckBox::clicked, this, [this, name = f.Name] {
        if (!refreshing_) Run([this, name] { dialog_.Click(name); });
      });
      controls_[f.Name] = box;
      order_.push_back(box);
    } else {
      auto* box = new QGroupBox(Tr(f.Caption), host);
      box->setObjectName(QString::fromStdString(f.Name));
      auto* items = new QHBoxLayout(box);
      auto* group = new QButtonGroup(box);
      for (std::size_t i = 0; i < f.Items.size(); ++i) {
        auto* radio = new QRadioButton(Tr(f.Items[i]), box);
        // Radio buttons are stored as field name, slash and index, such as "Name/0" for the first
        // item. Refresh builds the same key to find the one to check.
        const std::string key = f.Name + "/" + std::to_string(i);
        radio->setObjectName(QString::fromStdString(key));
        group->addButton(radio, static_cast<int>(i));
        items->addWidget(radio);
        controls_[key] = radio;
        order_.push_back(radio);
      }
      connect(group, &QButtonGroup::idClicked, this, [this, name = f.Name](int id) {
        if (!refreshing_) Run([this, name, id] { dialog_.SetItemIndex(name, id); });
      });
      form->addRow(box);
      // The box is stored under the plain field name, which lets Refresh enable or disable the
      // whole radio group at once.
      controls_[f.Name] = box;
    }
  }
  if (!t.Loaders.empty()) {
    auto* box = new QGroupBox(Tr("Load from File"), page);
    auto* row = new QHBoxLayout(box);
    for (std::size_t i = 0; i < t.Loaders.size(); ++i)
      AddButton(row, box, t.Loaders[i].Name, t.Loaders[i].Caption.c_str(), [this, i] { dialog_.LoadClick(i); });
    auto* write = new QCheckBox(Tr("Write to EEPROM"), box);
    write->setObjectName("cbWriteToEEPROM");
    row->addWidget(write);
    // This box is not one of the table's fields, so Refresh leaves it alone and its state travels
    // only from the widget to the logic.
    connect(write, &QCheckBox::toggled, this, [this](bool on) { dialog_.SetWriteToEeprom(on); });
    controls_["cbWriteToEEPROM"] = write;
    column->addWidget(box);
  }
  if (!t.Registers.empty()) {
    auto* row = new QHBoxLayout;
    AddButton(row, page, "btSetDefaultsGen", "Defaults", [this] { dialog_.DefaultsClick(); });
    AddButton(row, page, "btRelaxMode", "Relax mode (FOM)", [this] { dialog_.RelaxModeClick(); });
    column->addLayout(row);
  }
  column->addStretch();
  return page;
}

// One row for each of the register's 32 bits or keys, with a read-only name in column 0 and the
// editable value in column 1.
QWidget* TSynthDialogForm::BuildRegisterPage(std::size_t p, QWidget* parent) {
  const TSynthRegisterPage& r = dialog_.Table().Registers[p];
  auto* page = new QWidget(parent);
  auto* column = new QVBoxLayout(page);
  auto* grid = new QTableWidget(32, 2, page);
  // Drops the suffix's first character: "_1" would give "veRegister1" here but "btDefault_1" for
  // the button. An empty suffix would make substr throw.
  grid->setObjectName(QString::fromStdString("veRegister" + r.Suffix.substr(1)));
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->verticalHeader()->hide();
  // Double-click is left out of the edit triggers because it has a handler of its own below.
  grid->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  for (int b = 0; b < 32; ++b) {
    auto* key = new QTableWidgetItem(QString::fromStdString(TSynthDialog::RegisterRowKey(r, b)));
    key->setFlags(key->flags() & ~Qt::ItemIsEditable);
    grid->setItem(b, 0, key);
    // Every value cell needs an item, since Refresh and the change handler use it without a null
    // check. Filling the cells before cellChanged is connected keeps this from reaching the logic.
    grid->setItem(b, 1, new QTableWidgetItem);
  }
  connect(grid, &QTableWidget::cellDoubleClicked, this,
          [this, p](int row, int) { Run([this, p, row] { dialog_.RegisterDoubleClick(p, row); }); });
  connect(grid, &QTableWidget::cellChanged, this, [this, p, grid](int row, int column) {
    // Refresh also raises cellChanged when it writes the cells; without this test those writes
    // would return to the logic as user input.
    if (refreshing_ || column != 1) return;
    dialog_.SetRegisterValue(p, row, grid->item(row, 1)->text().toStdString());
  });
  // Pages are built in ascending order, so a grid's position here equals its register index.
  grids_.push_back(grid);
  column->addWidget(grid);
  auto* row = new QHBoxLayout;
  AddButton(row, page, "btDefault" + r.Suffix, "Defaults", [this, p] { dialog_.RegisterDefaultsClick(p); });
  AddButton(row, page, "btSend" + r.Suffix, "Send", [this, p] { dialog_.SendClick(p); });
  column->addLayout(row);
  return page;
}

// Gives null for an unknown name, which callers rely on when the logic has no focused control or
// no selected item.
QWidget* TSynthDialogForm::Control(const std::string& name) const {
  auto it = controls_.find(name);
  return it == controls_.end() ? nullptr : it->second;
}

QPushButton* TSynthDialogForm::Button(const std::string& name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : it->second;
}

void TSynthDialogForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // The edit's text first: Enter may read it.
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) dialog_.SetFocus(edit->objectName().toStdString());
    Run([this] { dialog_.ButtonEnterClick(); });
    if (QWidget* w = Control(dialog_.Focused())) w->setFocus();
    // Returning here keeps the key from QDialog, whose own handling could press a default button.
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    // Goes through the logic so that it records its own result; QDialog's Escape handling would
    // reject the form without telling it.
    Run([this] { dialog_.CancelClick(); });
    return;
  }
  QDialog::keyPressEvent(event);
}

// The order matters: the handler changes the logic, Refresh shows the outcome, and only then is
// the form closed if the logic asks for it.
void TSynthDialogForm::Run(const std::function<void()>& handler) {
  handler();
  Refresh();
  if (dialog_.Closed()) done(dialog_.Result() == ModalResult::Ok ? QDialog::Accepted : QDialog::Rejected);
}

void TSynthDialogForm::Refresh() {
  // Silences the widgets' change handlers while the logic's state is written into them.
  refreshing_ = true;
  for (const TSynthField& f : dialog_.Table().Fields) {
    QWidget* w = Control(f.Name);
    w->setEnabled(dialog_.Enabled(f.Name));
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      const QString text = QString::fromStdString(dialog_.Text(f.Name));
      // setText moves the cursor to the end and clears the undo history, so an unchanged text is
      // left alone.
      if (edit->text() != text) edit->setText(text);
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
      box->setChecked(dialog_.Checked(f.Name));
    } else if (auto* radio = qobject_cast<QRadioButton*>(Control(f.Name + "/" + std::to_string(dialog_.ItemIndex(f.Name))))) {
      radio->setChecked(true);
    }
  }
  for (std::size_t p = 0; p < grids_.size(); ++p)
    for (int b = 0; b < 32; ++b) grids_[p]->item(b, 1)->setText(QString::fromStdString(dialog_.RegisterValue(p, b)));
  if (QWidget* w = Control(dialog_.Focused())) w->setFocus();
  refreshing_ = false;
}

ModalResult QtSynthDialogPresenter::ShowModal(TSynthDialog& dialog) {
  if (QGuiApplication::platformName() == "offscreen") {
    // Offscreen, a queued action takes the user's place; with none queued the unattended answer is
    // given.
    if (actions_.empty()) return AnswerSynthDialogUnattended(dialog);
    TSynthDialogForm form(dialog);
    const Action action = std::move(actions_.front());
    // Removed before it runs, so an action that opens another dialog leaves the next one in the
    // queue for it.
    actions_.pop_front();
    const ModalResult answer = action(form);
    // Once the logic has closed, its own result outranks what the action returned.
    return dialog.Closed() ? dialog.Result() : answer;
  }
  TSynthDialogForm form(dialog);
  const int code = form.exec();
  if (dialog.Closed()) return dialog.Result();
  // Reached when the form was closed without the logic, for instance from the window frame, which
  // counts as Cancel.
  return code == QDialog::Accepted ? ModalResult::Ok : ModalResult::Cancel;
}

}  // namespace orbel
