#pragma once
// The service dialog of any synthesizer model, laid out from its form table: group boxes of
// labelled edits, check boxes and radio groups, the register pages as tabs of two-column
// grids ("NN  NAME", "0"/"1"; a double click toggles), the "Load from File" box, and the
// buttons with their captions. Every event goes to the logic; the form shows its state.
#include <QDialog>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sweep/synth/synth_parameters.h"

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace orbel {

class TSynthDialogForm : public QDialog {
  Q_OBJECT

public:
  // The logic must outlive the form; it has been shown (FormShow).
  explicit TSynthDialogForm(TSynthDialog& dialog, QWidget* parent = nullptr);

  TSynthDialog& Dialog() { return dialog_; }
  // A control by its table name (edits, check boxes, radio groups' buttons by "name/index"),
  // or a button by its handler's name without "Click" (btApply, SetDefaults1_Button, btSendR1 ...).
  QWidget* Control(const std::string& name) const;
  QPushButton* Button(const std::string& name) const;
  QTabWidget* Tabs() const { return tabs_; }
  QTableWidget* Grid(std::size_t page) const { return grids_.at(page); }
  // The controls in tab order.
  std::vector<QWidget*> TabOrder() const { return order_; }

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  QWidget* BuildFields(QWidget* parent);
  QWidget* BuildRegisterPage(std::size_t page, QWidget* parent);
  QPushButton* AddButton(QLayout* layout, QWidget* parent, const std::string& name, const char* caption,
                         std::function<void()> handler);
  // Runs a logic handler, then shows the logic's state and closes when the logic did.
  void Run(const std::function<void()>& handler);
  void Refresh();

  TSynthDialog& dialog_;
  std::map<std::string, QWidget*> controls_;
  std::map<std::string, QPushButton*> buttons_;
  std::vector<QWidget*> order_;
  std::vector<QTableWidget*> grids_;
  QTabWidget* tabs_ = nullptr;
  bool refreshing_ = false;
};

// Shows the form modally. On the offscreen platform nobody answers: the form is made and
// handed to the next queued action (a test's), else the dialog answers Cancel and logs it.
class QtSynthDialogPresenter final : public SynthDialogPresenter {
public:
  using Action = std::function<ModalResult(TSynthDialogForm& form)>;
  void QueueAction(Action action) { actions_.push_back(std::move(action)); }
  ModalResult ShowModal(TSynthDialog& dialog) override;

private:
  std::deque<Action> actions_;
};

}  // namespace orbel
