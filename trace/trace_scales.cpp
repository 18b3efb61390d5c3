// The formats and scales of a trace (TraceScales): format choice, scale and reference, units,
// reference tracking, auto scale and reference, the x-axis edits and the stepping of response
// values.
#include <algorithm>
#include <cmath>

#include "foundation/text/ascii_case.h"
#include "foundation/errors.h"
#include "foundation/localisation/lang.h"
#include "foundation/numerics/numeric.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/localisation/unit_kind.h"
#include "model/channel/channel.h"
#include "trace/parameter_names.h"
#include "trace/scan_range_reads.h"
#include "trace/setting_store.h"
#include "trace/time_domain/time_axis.h"
#include "trace/trace.h"
#include "trace/trace_scales.h"

namespace orbel {

namespace {
// 10^floor(log10 d) within the doubles, and the step 2, 5 or 10 of it that covers d.
double CoveringScale(double d) {
  // log10 of zero would be minus infinity, so tiny and zero spreads are treated as an exponent of
  // -300.
  const double e = std::floor(d <= 1e-300 ? -300.0 : std::log10(d));
  const double f = e < -308 ? 0.0 : e >= 308 ? 1e308 : std::pow(10.0, e);
  const double r = d / f;
  // For d = 37, f is 10 and r is 3.7, which gives 50; d = 15 gives 20 and d = 70 gives 100. An r
  // of exactly 5 still takes the 5.
  return f * (r > 5 ? 10 : r > 2 ? 5 : 2);
}
}  // namespace

bool TraceScales::GetMarkerReUsesPrefix() const { return trace_.CurrentFormat().ReUsesPrefix; }
std::string TraceScales::GetMarkerUnitsIm() const { return trace_.CurrentFormat().MarkerUnitsIm; }
bool TraceScales::GetMarkerImUsesPrefix() const { return trace_.CurrentFormat().ImUsesPrefix; }
std::string TraceScales::GetFormatName() const { return trace_.CurrentFormat().Name; }
double TraceScales::GetAxisCenter() const { return (trace_.XAxisStart + trace_.XAxisStop) / 2; }
double TraceScales::GetAxisSpan() const { return trace_.XAxisStop - trace_.XAxisStart; }

void TraceScales::SetFormat(int index) {
  if (index == trace_.FormatType || index < 0 || index >= kFormatCount) return;
  // Must come before the next line, since CurrentFormat() is to return the new format, whose own
  // reference position the trace then takes over.
  trace_.FormatType = index;
  trace_.SetRefPosition(trace_.CurrentFormat().ReferencePosition);
  trace_.RecalculateAll();
  trace_.Changed();
}

void TraceScales::SetFormatText(const std::string& text) {
  const auto format = FindFormatBySpecifier(text);
  if (!format) throw InvalidFormatSpecifier();
  SetFormat(static_cast<int>(*format));
}

std::string TraceScales::GetFormatText() const {
  return std::string(GetFormatSpecifier(static_cast<orbel::FormatType>(trace_.FormatType)));
}

void TraceScales::SetScaleDiv(double value) {
  // Clamping doesn't catch NaN, so it is turned away first. An infinite value ends up at a limit
  // instead.
  if (std::isnan(value)) return;
  value = std::clamp(value, 1e-17, 1e20);
  if (IsSameDouble(value, trace_.CurrentFormat().ScaleDiv)) return;
  trace_.CurrentFormat().ScaleDiv = value;
  trace_.Changed();
}

void TraceScales::SetRefValue(double value) {
  if (!std::isfinite(value)) return;  // the diagram would draw from it
  if (IsSameDouble(value, trace_.CurrentFormat().ReferenceValue)) return;
  trace_.CurrentFormat().ReferenceValue = value;
  trace_.Changed();
}

// An absolute-unit trace overrides the format's own unit for some formats: waves and the power
// sensor read in dBm or watts, the voltmeters in dBV or volts. Every other combination falls
// through to the unit of the format.
std::string TraceScales::GetMarkerUnitsRe() const {
  if (trace_.IsAbsoluteUnitTrace()) {
    if (trace_.MeasType == kMeasRefWave || trace_.MeasType == kMeasTestWave || trace_.MeasType == kMeasPowerSensor) {
      if (trace_.FormatType == 0) return UnitSymbol(ukDBm);
      if (trace_.FormatType == 5) return UnitSymbol(ukWatt);
    } else if (trace_.MeasType == kMeasVoltmeter1 || trace_.MeasType == kMeasVoltmeter2) {
      if (trace_.FormatType == 0) return UnitSymbol(ukDBV);
      if (trace_.FormatType == 5 || trace_.FormatType == 6) return UnitSymbol(ukVolt);
    }
  }
  return trace_.CurrentFormat().MarkerUnitsRe;
}

std::string TraceScales::GetTraceUnits() const {
  const std::string absolute = GetMarkerUnitsRe();
  // A marker unit that differs from the format's own shows that the absolute override applied, and
  // it then stands for the trace's unit too. GetScaleUnits uses the same test.
  return absolute != trace_.CurrentFormat().MarkerUnitsRe ? absolute : trace_.CurrentFormat().TraceUnits;
}

std::string TraceScales::GetScaleUnits() const {
  const std::string absolute = GetMarkerUnitsRe();
  if (absolute == trace_.CurrentFormat().MarkerUnitsRe) return trace_.CurrentFormat().ScaleUnits;
  static const std::string perDivision = TranslateText("/Div");
  return absolute + perDivision;
}

std::string TraceScales::GetStimulusUnits() const {
  switch (trace_.XAxisKind) {
    case kAxisSeconds: return UnitSymbol(ukSecond);
    case kAxisMeters: return UnitSymbol(ukMeters);
    case kAxisFeet: return UnitSymbol(ukFeet);
    default: return trace_.range_.Plan().GetStimulusUnitText();
  }
}

void TraceScales::SetRefTrackMethod(int method) {
  if (method < 0 || method > 3) return;
  if (StoreInt(trace_.RefTrackMethod, method)) trace_.Changed();
}

void TraceScales::SetRefLevelTrack(bool on) {
  if (StoreSwitch(trace_.ReferenceLevelTrack, on)) trace_.Changed();
}

// Moves the reference value to the maximum, the middle, the minimum or the active marker's value.
// It works on chart kind 0 alone, and a disabled marker leaves the reference as it is. It writes
// the value directly and requests a repaint, without the Changed() call that SetRefValue makes.
void TraceScales::TrackReferenceLevel() {
  if (!trace_.ReferenceLevelTrack || trace_.GetChartKind() != 0) return;
  double v;
  switch (trace_.RefTrackMethod) {
    case 0: v = trace_.GetMaxValue(); break;
    case 1: v = (trace_.GetMaxValue() + trace_.GetMinValue()) / 2; break;
    case 2: v = trace_.GetMinValue(); break;
    case 3: {
      const TMarker& m = trace_.markers_.ActiveMarker();
      if (!m.Enabled) return;
      v = trace_.GetFormattedValueAt(m.GetStimulus()).first;
      break;
    }
    default: return;
  }
  if (!std::isfinite(v)) return;
  // Four digits and the tolerance test below keep tiny movements of the trace from causing a
  // repaint each time.
  v = RoundToSignificant(4, v);
  if (IsSameWithTolerance(v, trace_.CurrentFormat().ReferenceValue)) return;
  trace_.CurrentFormat().ReferenceValue = v;
  if (ChannelWindow* w = trace_.channel_.Window()) w->RequestRepaint();
}

// Rounds the middle of the trace to a whole number of divisions and puts that value at the centre
// of the chart. With values from -47 to 3, 10 a division, ten divisions and the reference at
// position 8, the middle -22 rounds to -20 and the reference value becomes 10, three divisions
// above the centre.
void TraceScales::AutoReference() {
  const double hi = trace_.GetMaxValue(), lo = trace_.GetMinValue();
  const double s = trace_.CurrentFormat().ScaleDiv;
  const double p = trace_.CurrentFormat().ReferencePosition;
  const double d = trace_.DivisionCount();
  const double m = std::floor((hi + lo) / 2 / s + 0.5);
  SetRefValue(s * m - s * (d / 2 - p));
}

void TraceScales::AutoScale() {
  if (trace_.GetChartKind() == 0) {
    const double d = trace_.GetMaxValue() - trace_.GetMinValue();
    // A spread of 50 over ten divisions gives 5 a division. A flat trace keeps its scale.
    if (d > 1e-20) SetScaleDiv(CoveringScale(d) / trace_.DivisionCount());
    // Runs after the scale is set, because it rounds to the new division size.
    AutoReference();
    return;
  }
  // The other chart kinds have no reference to move; their scale covers the largest magnitude.
  const double a = Abs(trace_.GetMaxMagnitudePoint());
  if (a > 1e-20) SetScaleDiv(CoveringScale(a));
}

// Moves the value to the next multiple of n steps in the direction of n's sign, so an uneven value
// first lands on the grid.
void TraceScales::StepResponseValue(double& value, int n) const {
  const TFormat& f = trace_.CurrentFormat();
  double step = f.RefStep;
  if (f.StepMode == 1 && !IsSameDouble(value, 0)) {
    const double a = std::fabs(value);
    // In step mode 1 the step grows with the value but doesn't fall below RefStep: 250 gives a
    // step of 1, and 500 a step of 10.
    step = std::max(f.RefStep, std::pow(10.0, std::floor((a <= 1e-300 ? -300.0 : std::log10(a)) - 1.5)));
  }
  const double d = n * step;
  // No step leaves the value as it is (the formula would divide 0 by 0).
  if (d == 0 || !std::isfinite(d)) return;
  // With a step of 1, n = 1 takes 2.3 to 3, and n = -1 takes it to 2 because d is negative. The
  // small addition makes a value already on the grid move on: 3 becomes 4 or 2 instead of staying.
  value = std::ceil((value + 1e-6 * d) / d) * d;
}

void TraceScales::SetAxisStart(double x) {
  if (trace_.Transform) trace_.timeDomain_.SetTransformStart(x);
  else if (trace_.XAxisKind != kAxisSeconds) trace_.range_.Plan().SetSweepStart(x);
}

void TraceScales::SetAxisStop(double x) {
  if (trace_.Transform) trace_.timeDomain_.SetTransformStop(x);
  else if (trace_.XAxisKind != kAxisSeconds) trace_.range_.Plan().SetSweepStop(x);
}

void TraceScales::SetAxisCenter(double x) {
  if (trace_.Transform) trace_.timeDomain_.SetTransformCenter(x);
  else if (trace_.XAxisKind != kAxisSeconds) trace_.range_.Plan().SetSweepCenter(x);
}

void TraceScales::SetAxisSpan(double x) {
  if (trace_.Transform) trace_.timeDomain_.SetTransformSpan(x);
  else if (trace_.XAxisKind != kAxisSeconds) trace_.range_.Plan().SetSweepSpan(x);
}

// False just for a power sweep shown on its own stimulus axis; a time or distance axis counts as
// frequency-like whatever the sweep type.
bool TraceScales::IsAxisFrequencyLike() const {
  return trace_.XAxisKind == kAxisSeconds || trace_.XAxisKind == kAxisMeters || trace_.XAxisKind == kAxisFeet ||
         trace_.range_.Plan().SweepType != kSweepPow;
}

}  // namespace orbel
