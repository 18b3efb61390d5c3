#pragma once
// The logic of the step size dialog: working copies of one entry's settings, the handlers of
// its controls and what the controls show. The Qt form shows it; OK takes the copies back.
#include <string>

#include "display/step_sizes.h"

namespace orbel {

// A fixed step moved by one step event: the next member of the 1-2-5 series, up for a positive
// count, down otherwise, within 0..99e9.
double NextFixedStep(double step, int steps);

class TStepSizeDlg {
public:
  explicit TStepSizeDlg(const StepSizeEntry& entry);

  // "Frequency Step" and so on.
  std::string GroupCaption() const { return name_ + " Step"; }
  bool Automatic() const { return automatic_; }
  bool Round() const { return round_; }
  double Step() const { return step_; }

  // The radio buttons: "Auto" checked or "Fixed".
  void AutoClick(bool autoChecked) { automatic_ = autoChecked; }
  void RoundClick(bool checked) { round_ = checked; }
  // An edited step, limited to 0..99e9; NaN changes nothing.
  void SetStep(double step);
  // One step event of the editor's arrows: the next member of the 1-2-5 series, up for a
  // positive count, down otherwise.
  void StepBy(int steps);

  // What the controls show.
  struct Display {
    bool autoChecked = true, fixedChecked = false, roundChecked = false;
    bool stepEnabled = false, roundEnabled = false;
    std::string stepText;  // the step with its unit: "1 MHz"
  };
  Display ShowSettings() const;

private:
  std::string name_;
  TUnitKind unit_;
  bool automatic_;
  bool round_;
  double step_;
};

}  // namespace orbel
