#pragma once
// The step size dialog as a small modal form over TStepSizeDlg: the group of "Auto" and "Fixed",
// "Round to Step", the step shown in a sunken panel (a click opens the in-place value editor
// over it), "Ok" and "Cancel". It passes clicks to the logic and shows what the logic says.
#include "controls/editors/inplaced_edit.h"
#include "controls/editors/short_lived.h"
#include "display/step_size_dialog.h"

#include <QDialog>

#include <deque>
#include <functional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace orbel {

class TStepSizeForm : public QDialog {
public:
  // The dialog's logic must outlive the form.
  explicit TStepSizeForm(TStepSizeDlg& dialog, QWidget* parent = nullptr);

  QGroupBox& GroupBox1() { return *group_; }
  QRadioButton& rbFreqStepAuto() { return *auto_; }
  QRadioButton& rbFreqStepFixed() { return *fixed_; }
  QCheckBox& cbStepRound() { return *round_; }
  QFrame& pnStepSize() { return *panel_; }
  QLabel& lbStepSize() { return *label_; }
  QPushButton& btStepSizeOk() { return *ok_; }
  QPushButton& btStepSizeClose() { return *cancel_; }
  // The value editor over the step panel while it is open.
  TInplacedEdit* StepEditor() const { return editor_.get(); }

  // The step label was clicked: the value editor opens over the panel with the working step.
  void lbStepSizeClick();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ShowSettings();

  TStepSizeDlg& dialog_;
  QGroupBox* group_ = nullptr;
  QRadioButton* auto_ = nullptr;
  QRadioButton* fixed_ = nullptr;
  QCheckBox* round_ = nullptr;
  QFrame* panel_ = nullptr;
  QLabel* label_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  TShortLived<TInplacedEdit> editor_;
};

// Shows the form modally. On the offscreen platform nobody is there to answer: the form is made
// and handed to the next queued answer (a test's), else the dialog is cancelled.
class QtStepSizePresenter final : public StepSizePresenter {
public:
  using Answer = std::function<ModalResult(TStepSizeForm& form)>;
  void QueueAnswer(Answer answer) { answers_.push_back(std::move(answer)); }
  ModalResult ShowModal(TStepSizeDlg& dialog) override;

private:
  std::deque<Answer> answers_;
};

}  // namespace orbel
