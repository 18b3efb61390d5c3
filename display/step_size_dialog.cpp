/*
 * Works on copies of one entry's settings and derives the controls' state from them afresh at each
 * call.
 */
#include "display/step_size_dialog.h"

#include "foundation/localisation/lang.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/str_mult.h"

#include <algorithm>
#include <cmath>

namespace orbel {

TStepSizeDlg::TStepSizeDlg(const StepSizeEntry& entry)
    : name_(entry.name), unit_(entry.unit), automatic_(entry.automatic), round_(entry.round), step_(entry.step) {}

void TStepSizeDlg::SetStep(double step) {
  // std::clamp would let NaN through, as comparisons with it are false.
  if (std::isnan(step)) return;
  step_ = std::clamp(step, 0.0, kMaxFixedStep);
}

double NextFixedStep(double step, int steps) {
  // Up from 50e9 the series gives 100e9, which is cut to 99e9.
  return std::clamp(NextSeriesValue(steps > 0, kSeries125, step), 0.0, kMaxFixedStep);
}

void TStepSizeDlg::StepBy(int steps) { SetStep(NextFixedStep(step_, steps)); }

TStepSizeDlg::Display TStepSizeDlg::ShowSettings() const {
  Display d;
  d.autoChecked = automatic_;
  d.fixedChecked = !automatic_;
  d.roundChecked = round_;
  d.stepEnabled = d.roundEnabled = !automatic_;
  d.stepText = Str_Mult(step_) + UnitSymbol(unit_);
  return d;
}

}  // namespace orbel
