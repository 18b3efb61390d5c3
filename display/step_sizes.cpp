#include "display/step_sizes.h"

#include "display/step_size_dialog.h"
#include "foundation/numeric.h"

#include <cmath>
#include <cstdint>

namespace orbel {

namespace {

StepSizeEntry Entry(int kind, int subKind, const char* name, TUnitKind unit, double step) {
  return {kind, subKind, name, unit, true, false, step};
}

std::array<StepSizeEntry, kStepSizeEntryCount> DefaultEntries() {
  return {{
      Entry(kStepSweep, 0, "Frequency", ukHz, 1e6),
      Entry(kStepSweep, 1, "Frequency", ukHz, 1e6),
      Entry(kStepSweep, 2, "Frequency", ukHz, 1e6),
      Entry(kStepSweep, 3, "Power", ukDBm, 1),
      Entry(kStepCwOrPower, 0, "Frequency", ukHz, 1e6),
      Entry(kStepCwOrPower, 3, "Power", ukDBm, 1),
      Entry(kStepTransform, 4, "Time", ukSecond, 1e-9),
      Entry(kStepTransform, 5, "Distance", ukMeters, 1),
      Entry(kStepTransform, 6, "Distance", ukFeet, 1),
      Entry(kStepGating, 4, "Time", ukSecond, 1e-9),
      Entry(kStepGating, 5, "Distance", ukMeters, 1),
      Entry(kStepGating, 6, "Distance", ukFeet, 1),
      Entry(kStepFrequency, 0, "Frequency", ukHz, 1e6),
      Entry(kStepRefValue, 0, "Ref Value", ukDB, 10),
      Entry(kStepRefValue, 1, "Ref Value", ukUndef, 1),
      Entry(kStepRefValue, 2, "Ref Value", ukDegree, 10),
      Entry(kStepRefValue, 3, "Ref Value", ukDegree, 10),
      Entry(kStepRefValue, 4, "Ref Value", ukSecond, 1e-9),
      Entry(kStepRefValue, 5, "Ref Value", ukUndef, 0.1),
      Entry(kStepRefValue, 6, "Ref Value", ukUndef, 0.1),
      Entry(kStepRefValue, 7, "Ref Value", ukUndef, 0.1),
      Entry(kStepScale, 0, "Scale/Div", ukDB, 10),
      Entry(kStepScale, 1, "Scale/Div", ukUndef, 1),
      Entry(kStepScale, 2, "Scale/Div", ukDegree, 10),
      Entry(kStepScale, 3, "Scale/Div", ukDegree, 10),
      Entry(kStepScale, 4, "Scale/Div", ukSecond, 1e-9),
      Entry(kStepScale, 5, "Scale/Div", ukUndef, 0.1),
      Entry(kStepScale, 6, "Scale/Div", ukUndef, 0.1),
      Entry(kStepScale, 7, "Scale/Div", ukUndef, 0.1),
      Entry(kStepPoints, 0, "Points", ukUndef, 1),
      Entry(kStepMarker, 0, "Marker", ukHz, 1e6),
      Entry(kStepMarker, 1, "Marker", ukHz, 1e6),
      Entry(kStepMarker, 2, "Marker", ukHz, 1e6),
      Entry(kStepMarker, 3, "Marker", ukDBm, 1),
      Entry(kStepMarker, 4, "Marker", ukSecond, 1e-9),
      Entry(kStepMarker, 5, "Marker", ukMeters, 1),
      Entry(kStepMarker, 6, "Marker", ukFeet, 1),
      Entry(kStepPointDelay, 0, "Delay", ukSecond, 1e-5),
      Entry(kStepPhaseOffset, 0, "Phase Offset", ukDegree, 1),
      Entry(kStepElectricalDelay, 0, "Electrical Delay", ukSecond, 1e-9),
      Entry(kStepDelayDistance, 0, "Electrical Delay", ukMeters, 0.1),
      Entry(kStepDelayDistance, 1, "Electrical Delay", ukFeet, 0.1),
      Entry(kStepDelayDistance, 2, "Electrical Delay", ukInches, 1),
      Entry(kStepPulseTimings, 0, "Pulse Timings", ukSecond, 1e-7),
  }};
}

int KindOf(int key) { return static_cast<int>(static_cast<std::uint32_t>(key) & 0xFFFF); }
int SubKindOf(int key) { return static_cast<int>(static_cast<std::uint32_t>(key) >> 16); }

}  // namespace

TStepSizeDM::TStepSizeDM() : entries_(DefaultEntries()) {}

StepSizeEntry* TStepSizeDM::Find(int key) {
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
  const double m = e > 6.5 ? 10 : (e > 2.6 ? 5 : (e > 1.3 ? 2 : 1));
  return d * m;
}

void TStepSizeDM::StepFromSpan(double& value, int rate, int key, double span) const {
  if (StepByFixedStep(value, rate, key)) return;
  if (rate == 0) return;
  const double t = StepFromSpanBase(span) * rate;
  const double stepped = t * std::ceil((value + t * 1e-6) / t);
  if (std::isfinite(stepped)) value = stepped;
}

void TStepSizeDM::ShowStepSizeDialog(int key) {
  StepSizeEntry* e = Find(key);
  if (!e) return;
  TStepSizeDlg dialog(*e);
  if (!Presenter || !Presenter(dialog)) return;
  e->automatic = dialog.Automatic();
  e->round = dialog.Round();
  e->step = dialog.Step();
}

}  // namespace orbel
