#pragma once
// The "Frequency Extender Setup" dialog over TFreqExtSetup: three group boxes with the eight
// labelled edits and their spin buttons, "Apply" (enabled while the values are valid) and
// "Cancel" (also Esc). The logic formats, parses and checks; the form only shows its texts.
#include <QDialog>

#include <array>

#include "sweep/options/freq_ext_setup.h"

class QLineEdit;
class QPushButton;

namespace orbel {

class TFreqExtSetupForm : public QDialog {
  Q_OBJECT

public:
  // The dialog's logic must outlive the form; the form shows its present texts.
  explicit TFreqExtSetupForm(TFreqExtSetup& dialog, QWidget* parent = nullptr);

  QLineEdit& Edit(TFreqExtEdit edit) { return *edits_[static_cast<std::size_t>(edit)]; }
  QPushButton& btApply() { return *apply_; }
  QPushButton& btCancel() { return *cancel_; }
  // The spin buttons' handler (up or down), as a click on either arrow runs it.
  void SpinClick(TFreqExtEdit edit, bool up);

private:
  void ShowText(TFreqExtEdit edit);
  void ShowApply();

  TFreqExtSetup& dialog_;
  std::array<QLineEdit*, kFreqExtEditCount> edits_{};
  QPushButton* apply_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// Shows the form modally; on the offscreen platform it answers Cancel at once and logs it.
class QtFreqExtSetupPresenter final : public FreqExtSetupPresenter {
public:
  bool ShowModal(TFreqExtSetup& dialog) override;
};

}  // namespace orbel
