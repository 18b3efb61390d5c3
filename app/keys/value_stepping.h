#pragma once
// The stepping rules of the value keys: each moves an edited value by a signed number of steps
// (the editor's Rate) and leaves it for the key's setter, which clamps and rounds again. The
// main quantities first take the user's fixed step of their step key in the step sizes given
// (display/step_sizes.h; the keys give their window's).
// Free functions, so that every front end that steps one of these quantities steps it alike.
// A rule whose step comes out 0 or not finite (a model without a quantum) leaves the value.
#include "display/step_sizes.h"

namespace orbel {

class TDevice;
class TStimulusRange;
class TTrace;

// The step sizes given (the window's), or defaults of their own where there are none.
const TStepSizeDM& StepSizesOrDefaults(const TStepSizeDM* steps);

// ---- step keys (kind + sub-kind x 65536) of the main value keys
int SweepStepKey(const TStimulusRange& range);  // (0, sweep type)
inline constexpr int kPowerStepKey = StepKey(kStepCwOrPower, 3);
inline constexpr int kCwFrequencyStepKey = StepKey(kStepCwOrPower, 0);
// (2 or 3, the axis kind of the trace's time-domain unit)
int TransformStepKey(const TTrace& trace);
int GatingStepKey(const TTrace& trace);
int RefValueStepKey(const TTrace& trace);  // (5, format index)
int ScaleStepKey(const TTrace& trace);     // (6, format index)
inline constexpr int kPointsStepKey = StepKey(kStepPoints, 0);
inline constexpr int kPointDelayStepKey = StepKey(kStepPointDelay, 0);
inline constexpr int kPhaseOffsetStepKey = StepKey(kStepPhaseOffset, 0);
inline constexpr int kElectricalDelayStepKey = StepKey(kStepElectricalDelay, 0);
int ElectricalDistanceStepKey(const TTrace& trace);  // (12, distance unit)
inline constexpr int kPulseStepKey = StepKey(kStepPulseTimings, 0);

// RoundToStep that keeps the value for a step of 0 or one that is not finite.
void RoundToStepKept(double& value, double step);

// ---- the main value keys
// Start, stop and center: within the range's stimulus extent.
void StepSweepValue(const TStepSizeDM& steps, double& value, int rate, const TStimulusRange& range);
// Span: within 0 .. the extent's width.
void StepSweepSpan(const TStepSizeDM& steps, double& value, int rate, const TStimulusRange& range);
// Port power (no clamp: the setter clamps).
void StepPortPower(const TStepSizeDM& steps, double& value, int rate);
// CW frequency: within the model's frequency range.
void StepCwFrequency(const TStepSizeDM& steps, double& value, int rate, const TDevice& device);
// Time-domain and gating start, stop, center (within -a .. a) and span (within 0 .. 2a), a the
// trace's alias-free range, each limit to 5 significant digits.
void StepTransformValue(const TStepSizeDM& steps, double& value, int rate, const TTrace& trace, bool gating);
void StepTransformSpan(const TStepSizeDM& steps, double& value, int rate, const TTrace& trace, bool gating);
// One division of the current format per step, whatever the count.
void StepRefValue(const TStepSizeDM& steps, double& value, int rate, const TTrace& trace);
void StepScaleDiv(const TStepSizeDM& steps, double& value, int rate, const TTrace& trace);
// An odd count of the 1-1.25-1.5-2 series, an integer within 2 .. the model's maximum points.
void StepPoints(const TStepSizeDM& steps, double& value, int rate, const TDevice& device);
// The point delay on the model's point-time grid.
void StepPointDelay(const TStepSizeDM& steps, double& value, int rate, const TDevice& device);
void StepPhaseOffset(const TStepSizeDM& steps, double& value, int rate);
void StepElectricalDelay(const TStepSizeDM& steps, double& value, int rate);
void StepElectricalDistance(const TStepSizeDM& steps, double& value, int rate, const TTrace& trace);

// ---- value keys without a fixed step
// Sweep time: at least one point-time quantum per point, to 4 significant digits.
void StepSweepTime(double& value, int rate, int points, const TDevice& device);
// One member of the 1-3 series up or down, whatever the count.
void StepIfBandwidth(double& value, int rate);
// Power slope on the 0.1 dB/GHz grid.
void StepPowerSlope(double& value, int rate);
// The usual system impedances in turn: 50 -> 75 -> 1 -> 50; the count is ignored.
void StepSystemZ0(double& value);
// A velocity factor on the 0.01 grid.
void StepVelocityFactor(double& value, int rate);
// A delay (axis kind 4) or length (axis kind 5) in its own unit: 1-2-5 steps.
void StepNiceValue(double& value, int rate, int axisKind);
// The synthesizer delay override on the model's point-time grid.
void StepPointTimeValue(double& value, int rate, const TDevice& device);

}  // namespace orbel
