#pragma once
// The step sizes of every numeric entry field: per quantity automatic stepping (a 1-2-5 step
// from the value or from the axis span) or a fixed step the user set, optionally rounding to
// its grid. The table starts from its defaults at every start and is not saved. The footer and
// the diagrams step through it, and so do the value keys.
#include <array>
#include <memory>
#include <string>

#include "foundation/localisation/unit_kind.h"
#include "foundation/alerts/modal_result.h"

namespace orbel {

class TStepSizeDlg;

// A quantity's key: its kind in the low 16 bits, a sub-kind (sweep type, format, axis kind,
// distance unit) in the high 16 bits.
inline constexpr int StepKey(int kind, int subKind) { return kind + subKind * 65536; }

// The kinds of quantity.
enum StepKinds {
  kStepSweep = 0, kStepCwOrPower = 1, kStepTransform = 2, kStepGating = 3, kStepFrequency = 4,
  kStepRefValue = 5, kStepScale = 6, kStepPoints = 7, kStepMarker = 8, kStepPointDelay = 9,
  kStepPhaseOffset = 10, kStepElectricalDelay = 11, kStepDelayDistance = 12, kStepPulseTimings = 13,
};

struct StepSizeEntry {
  int kind = 0;
  int subKind = 0;
  std::string name;
  TUnitKind unit = ukUndef;
  bool automatic = true;
  bool round = false;
  double step = 0;
};

inline constexpr int kStepSizeEntryCount = 44;
// The largest fixed step the dialog sets.
inline constexpr double kMaxFixedStep = 99e9;

// What shows the step size dialog modally: the Qt form in the program, answers of their own in
// tests. Without one the dialog is cancelled.
class StepSizePresenter {
public:
  virtual ~StepSizePresenter() = default;
  virtual ModalResult ShowModal(TStepSizeDlg& dialog) = 0;
};

class TStepSizeDM {
public:
  TStepSizeDM();

  // The entry of a key; null when the quantity has none (the Smith and polar formats).
  StepSizeEntry* Find(int key);
  const StepSizeEntry* Find(int key) const;
  const std::array<StepSizeEntry, kStepSizeEntryCount>& Entries() const { return entries_; }

  // With a fixed step: the value rounded to the grid of rate x step (round on) or moved by
  // it; true. False, the value unchanged, for an automatic entry or a key without entry.
  bool StepByFixedStep(double& value, int rate, int key) const;
  // The fixed step, else `rate` steps of the 1-2-5 series of the value (the key's sub-kind
  // chooses the smallest step, doubled when `doubled`).
  void StepValue(double& value, int rate, bool doubled, int key) const;
  // The fixed step, else to the next multiple of a 1-2-5 step of a thousandth of the span in
  // the rate's direction (a value on the grid moves a full step). Rate 0 changes nothing.
  void StepFromSpan(double& value, int rate, int key, double span) const;

  // Shows the dialog of the key's entry modally; OK takes its settings into the entry, Cancel
  // leaves the entry as it was. A key without entry does nothing.
  void ShowStepSizeDialog(int key);
  void SetPresenter(std::unique_ptr<StepSizePresenter> presenter) { presenter_ = std::move(presenter); }

private:
  std::array<StepSizeEntry, kStepSizeEntryCount> entries_;
  std::unique_ptr<StepSizePresenter> presenter_;
};

// The automatic step of StepFromSpan: a 1, 2, 5 or 10 times the decade of span x 0.001.
double StepFromSpanBase(double span);

}  // namespace orbel
