/*
 * Holds the table of step settings and turns step events into new values. A key is split into kind
 * and sub-kind, and Find looks up the entry with that pair. StepValue and StepFromSpan first offer
 * the event to StepByFixedStep and work out an automatic step only when it returns false.
 * ShowStepSizeDialog changes an entry through a dialog that works on copies.
 */
#include "display/step_sizes.h"

#include "display/step_size_dialog.h"
#include "foundation/numerics/numeric.h"

#include <cmath>
#include <cstdint>
#include <span>

namespace orbel {

namespace {

// One quantity's step by sub-kind: the shapes several kinds share.
struct SubKindStep {
  int subKind;
  const char* name;  // null: the kind's own name
  TUnitKind unit;
  double step;
};

// Sweep types LIN, LOG, SEGM and POW.
constexpr SubKindStep kSweepTypeSteps[] = {
    {0, "Frequency", ukHz, 1e6}, {1, "Frequency", ukHz, 1e6}, {2, "Frequency", ukHz, 1e6}, {3, "Power", ukDBm, 1}};
// The CW frequency of a power sweep, the power of the others.
constexpr SubKindStep kCwOrPowerSteps[] = {{0, "Frequency", ukHz, 1e6}, {3, "Power", ukDBm, 1}};
// Time-domain axis kinds: time, metres, feet.
constexpr SubKindStep kTimeAxisSteps[] = {{4, "Time", ukSecond, 1e-9}, {5, "Distance", ukMeters, 1}, {6, "Distance", ukFeet, 1}};
// The rectangular format groups of the reference value and the scale.
constexpr SubKindStep kFormatSteps[] = {{0, nullptr, ukDB, 10},       {1, nullptr, ukUndef, 1},  {2, nullptr, ukDegree, 10},
                                        {3, nullptr, ukDegree, 10},   {4, nullptr, ukSecond, 1e-9}, {5, nullptr, ukUndef, 0.1},
                                        {6, nullptr, ukUndef, 0.1},   {7, nullptr, ukUndef, 0.1}};
// The distance units of the electrical delay.
constexpr SubKindStep kDelayDistanceSteps[] = {{0, nullptr, ukMeters, 0.1}, {1, nullptr, ukFeet, 0.1}, {2, nullptr, ukInches, 1}};

// Collects the rows in order. Those added in DefaultEntries come to 44, exactly
// kStepSizeEntryCount; at() throws if a row is added without raising the count.
struct DefaultTable {
  std::array<StepSizeEntry, kStepSizeEntryCount> entries;
  std::size_t size = 0;

  // One entry per row; `name`, when given, replaces the rows' names.
  DefaultTable& Add(int kind, std::span<const SubKindStep> rows, const char* name = nullptr) {
    // Entries start automatic with rounding off, so the row's step moves values only after "Fixed"
    // is chosen. Rows with a null name need `name`, since a std::string can't be built from null.
    for (const SubKindStep& r : rows) entries.at(size++) = {kind, r.subKind, name ? name : r.name, r.unit, true, false, r.step};
    return *this;
  }
  DefaultTable& Add(int kind, const char* name, TUnitKind unit, double step) {
    // The span refers to this local row, which is fine because the other Add copies it before
    // returning.
    const SubKindStep row{0, name, unit, step};
    return Add(kind, std::span(&row, 1));
  }
};

std::array<StepSizeEntry, kStepSizeEntryCount> DefaultEntries() {
  DefaultTable t;
  t.Add(kStepSweep, kSweepTypeSteps)
      .Add(kStepCwOrPower, kCwOrPowerSteps)
      .Add(kStepTransform, kTimeAxisSteps)
      .Add(kStepGating, kTimeAxisSteps)
      .Add(kStepFrequency, "Frequency", ukHz, 1e6)
      .Add(kStepRefValue, kFormatSteps, "Ref Value")
      .Add(kStepScale, kFormatSteps, "Scale/Div")
      .Add(kStepPoints, "Points", ukUndef, 1)
      .Add(kStepMarker, kSweepTypeSteps, "Marker")
      .Add(kStepMarker, kTimeAxisSteps, "Marker")
      .Add(kStepPointDelay, "Delay", ukSecond, 1e-5)
      .Add(kStepPhaseOffset, "Phase Offset", ukDegree, 1)
      .Add(kStepElectricalDelay, "Electrical Delay", ukSecond, 1e-9)
      .Add(kStepDelayDistance, kDelayDistanceSteps, "Electrical Delay")
      .Add(kStepPulseTimings, "Pulse Timings", ukSecond, 1e-7);
  return t.entries;
}

// Undoes StepKey: 196609 is 1 + 3 * 65536, so kind 1 and sub-kind 3, the power entry of
// kStepCwOrPower. The unsigned cast keeps the shifted sub-kind from turning negative.
int KindOf(int key) { return static_cast<int>(static_cast<std::uint32_t>(key) & 0xFFFF); }
int SubKindOf(int key) { return static_cast<int>(static_cast<std::uint32_t>(key) >> 16); }

}  // namespace

TStepSizeDM::TStepSizeDM() : entries_(DefaultEntries()) {}

StepSizeEntry* TStepSizeDM::Find(int key) {
  // Shares the const search; casting const away is allowed because this object itself isn't const
  // here.
  return const_cast<StepSizeEntry*>(static_cast<const TStepSizeDM&>(*this).Find(key));
}

const StepSizeEntry* TStepSizeDM::Find(int key) const {
  for (const StepSizeEntry& e : entries_)
    if (e.kind == KindOf(key) && e.subKind == SubKindOf(key)) return &e;
  return nullptr;
}

bool TStepSizeDM::StepByFixedStep(double& value, int rate, int key) const {
  const StepSizeEntry* e = Find(key);
  if (!e || e->automatic) return false;
  // The sign of rate gives the direction in both branches: without rounding, step 5 and rate -2
  // lower the value by 10.
  if (e->round) {
    RoundToStep(value, rate * e->step);
  } else {
    value += rate * e->step;
  }
  return true;
}

void TStepSizeDM::StepValue(double& value, int rate, bool doubled, int key) const {
  if (StepByFixedStep(value, rate, key)) return;
  StepValueNice(value, rate, SubKindOf(key), doubled);
}

double StepFromSpanBase(double span) {
  const double x = span * 0.001;
  const double d = Decade(x);
  const double e = x / d;
  // Picks a series member near e. A span of 3e9 gives x = 3e6 and e = 3, so m is 5 and the step
  // 5e6. Above 6.5 the step is the next decade.
  const double m = e > 6.5 ? 10 : (e > 2.6 ? 5 : (e > 1.3 ? 2 : 1));
  return d * m;
}

void TStepSizeDM::StepFromSpan(double& value, int rate, int key, double span) const {
  if (StepByFixedStep(value, rate, key)) return;
  // A zero rate would make t zero, and t is a divisor below.
  if (rate == 0) return;
  const double t = StepFromSpanBase(span) * rate;
  // t carries the sign of rate, so ceil moves up for a positive t and down for a negative one.
  // With t = 5, 12 goes to 15; with t = -5 it goes to 10. The added millionth of t pushes a value
  // already on the grid past it, so 15 goes to 20 or 10 instead of staying.
  const double stepped = t * std::ceil((value + t * 1e-6) / t);
  if (std::isfinite(stepped)) value = stepped;
}

void TStepSizeDM::ShowStepSizeDialog(int key) {
  StepSizeEntry* e = Find(key);
  if (!e) return;
  TStepSizeDlg dialog(*e);
  // e stays valid while the dialog runs, because entries_ is a fixed array whose elements don't
  // move.
  if (!presenter_ || presenter_->ShowModal(dialog) != ModalResult::Ok) return;
  e->automatic = dialog.Automatic();
  e->round = dialog.Round();
  e->step = dialog.Step();
}

}  // namespace orbel
