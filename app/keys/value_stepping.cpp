/*
 * Moves a value being edited by a signed count, with one rule per kind of quantity. The step comes
 * from the step sizes, looked up by a key built from the quantity and its current unit, format or
 * sweep type, or from a grid, series or quantum of the rule's own. Several rules try FixedStep
 * first and use their own step only when it returns false. Where limits are known here, the clamp
 * follows the step, so a large count lands on the limit.
 */
#include "app/keys/value_stepping.h"

#include <algorithm>
#include <cmath>

#include "foundation/numerics/numeric.h"
#include "link/device.h"
#include "model/stimulus_range.h"
#include "trace/values/delay_length.h"
#include "trace/trace.h"
#include "trace/trace_settings.h"

namespace orbel {
namespace {

// min/max rather than std::clamp: a damaged range may hand lo above hi.
double Within(double value, double lo, double hi) { return std::max(lo, std::min(value, hi)); }

// True means the value is already stepped and the caller must not apply its own rule on top.
bool FixedStep(const TStepSizeDM& steps, double& value, int rate, int key) {
  return steps.StepByFixedStep(value, rate, key);
}

// The unit is mapped to its axis kind first, so the key's sub-kind is an axis kind and not the
// unit's own number.
int TimeDomainStepKey(const TTrace& trace, int kind) {
  return StepKey(kind, static_cast<int>(TransformUnitToAxisKind(trace.Settings().TransformUnit)));
}

}  // namespace

const TStepSizeDM& StepSizesOrDefaults(const TStepSizeDM* steps) {
  // One static object, built on first use, so the reference returned for it stays valid after the
  // call.
  static const TStepSizeDM defaults;
  return steps ? *steps : defaults;
}

int SweepStepKey(const TStimulusRange& range) { return StepKey(kStepSweep, range.SweepType); }
int TransformStepKey(const TTrace& trace) { return TimeDomainStepKey(trace, kStepTransform); }
int GatingStepKey(const TTrace& trace) { return TimeDomainStepKey(trace, kStepGating); }
int RefValueStepKey(const TTrace& trace) { return StepKey(kStepRefValue, trace.Settings().FormatType); }
int ScaleStepKey(const TTrace& trace) { return StepKey(kStepScale, trace.Settings().FormatType); }
int ElectricalDistanceStepKey(const TTrace& trace) {
  return StepKey(kStepDelayDistance, trace.Settings().EDDistUnits);
}

// Callers pass rate times a quantum, so a rate of 0 ends here too, as does a NaN step.
void RoundToStepKept(double& value, double step) {
  if (step == 0 || !std::isfinite(step)) return;
  RoundToStep(value, step);
}

void StepSweepValue(const TStepSizeDM& steps, double& value, int rate, const TStimulusRange& range) {
  steps.StepValue(value, rate, false, SweepStepKey(range));
  value = Within(value, range.GetStimulusMin(), range.GetStimulusMax());
}

void StepSweepSpan(const TStepSizeDM& steps, double& value, int rate, const TStimulusRange& range) {
  steps.StepValue(value, rate, false, SweepStepKey(range));
  value = Within(value, 0, range.GetStimulusMax() - range.GetStimulusMin());
}

void StepPortPower(const TStepSizeDM& steps, double& value, int rate) { steps.StepValue(value, rate, false, kPowerStepKey); }

void StepCwFrequency(const TStepSizeDM& steps, double& value, int rate, const TDevice& device) {
  steps.StepValue(value, rate, false, kCwFrequencyStepKey);
  value = Within(value, device.MinFrequency, device.MaxFrequency);
}

// The step derives from the full width 2a, although the value may only move within -a to a. With a
// = 1.234567e-8 the limits round to 1.2346e-8 either way, while the span rule below rounds 2a
// itself and stops at 2.4691e-8.
void StepTransformValue(const TStepSizeDM& steps, double& value, int rate, const TTrace& trace, bool gating) {
  const double a = trace.TimeDomain().GetAliasFreeRange();
  steps.StepFromSpan(value, rate, gating ? GatingStepKey(trace) : TransformStepKey(trace), 2 * a);
  value = Within(value, RoundToSignificant(5, -a), RoundToSignificant(5, a));
}

void StepTransformSpan(const TStepSizeDM& steps, double& value, int rate, const TTrace& trace, bool gating) {
  const double a = trace.TimeDomain().GetAliasFreeRange();
  steps.StepFromSpan(value, rate, gating ? GatingStepKey(trace) : TransformStepKey(trace), 2 * a);
  value = Within(value, 0, RoundToSignificant(5, 2 * a));
}

// A fixed step gets the full count, but the fallback looks only at its sign: -3 moves down one
// division, and 0 counts as up.
void StepRefValue(const TStepSizeDM& steps, double& value, int rate, const TTrace& trace) {
  if (FixedStep(steps, value, rate, RefValueStepKey(trace))) return;
  const double division = trace.CurrentFormat().ScaleDiv;
  value = rate < 0 ? value - division : value + division;
}

void StepScaleDiv(const TStepSizeDM& steps, double& value, int rate, const TTrace& trace) {
  if (FixedStep(steps, value, rate, ScaleStepKey(trace))) return;
  value = NextSeriesValue(rate > 0, kSeries13Steps, value);
}

void StepPoints(const TStepSizeDM& steps, double& value, int rate, const TDevice& device) {
  if (std::isnan(value)) return;  // a count made up from no number would be applied
  if (!FixedStep(steps, value, rate, kPointsStepKey)) StepPointCount(value, rate);
  // Rounding comes before the clamp: 201.4 becomes 201, and 1.2 becomes 1 and then 2. A model
  // maximum below 2 is raised to 2. Within would turn a NaN into 2, hence the early return.
  value = Within(std::round(value), 2, std::max(2, device.MaxPoints));
}

void StepPointDelay(const TStepSizeDM& steps, double& value, int rate, const TDevice& device) {
  if (!FixedStep(steps, value, rate, kPointDelayStepKey)) RoundToStepKept(value, rate * device.DelayStep);
}

void StepPhaseOffset(const TStepSizeDM& steps, double& value, int rate) {
  if (!FixedStep(steps, value, rate, kPhaseOffsetStepKey)) RoundToStepKept(value, rate);
}

void StepElectricalDelay(const TStepSizeDM& steps, double& value, int rate) {
  if (!FixedStep(steps, value, rate, kElectricalDelayStepKey)) StepValueNice(value, rate, kAxisTime, false);
}

void StepElectricalDistance(const TStepSizeDM& steps, double& value, int rate, const TTrace& trace) {
  if (!FixedStep(steps, value, rate, ElectricalDistanceStepKey(trace))) RoundToStepKept(value, rate);
}

void StepSweepTime(double& value, int rate, int points, const TDevice& device) {
  // One unit in the fourth significant digit, so that the rounding below cannot swallow the step.
  // At 5 this is 0.001; with 201 points and a quantum of 1e-6 the other candidate is only 0.0002,
  // and 5.0002 would round back to 5. At 0.25 it is 0.0001, so 0.0002 wins and one step up gives
  // 0.2502.
  const double floorStep = value == 0 ? 0 : std::pow(10.0, std::floor(std::log10(std::fabs(value))) - 3);
  const double step = std::max((points - 1) * device.DelayStep, floorStep) * rate;
  if (!std::isfinite(step)) return;
  value = RoundToSignificant(4, value + step);
}

void StepIfBandwidth(double& value, int rate) { value = NextSeriesValue(rate > 0, kSeries13, value); }

void StepPowerSlope(double& value, int rate) { RoundToStepKept(value, 0.1 * rate); }

void StepSystemZ0(double& value) {
  // The comparisons are exact, so 1 and a typed value such as 60 both go to 50.
  if (value == 50)
    value = 75;
  else if (value == 75)
    value = 1;
  else
    value = 50;
}

void StepVelocityFactor(double& value, int rate) { RoundToStepKept(value, 0.01 * rate); }

void StepNiceValue(double& value, int rate, int axisKind) { StepValueNice(value, rate, axisKind, false); }

void StepPointTimeValue(double& value, int rate, const TDevice& device) {
  RoundToStepKept(value, rate * device.DelayStep);
}

}  // namespace orbel
