// The time domain of a trace (TraceTimeDomain): transform type, window, gate, DC handling, the
// x-axis unit and reflection type, and their text forms.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "foundation/text/ascii_case.h"
#include "foundation/errors.h"
#include "foundation/localisation/lang.h"
#include "foundation/numerics/numeric.h"
#include "model/channel/channel.h"
#include "trace/time_domain/impulse_width.h"
#include "trace/setting_store.h"
#include "trace/trace.h"
#include "trace/time_domain/trace_time_domain.h"

namespace orbel {

namespace {

// Upper end of the beta range passed on by SetKaiserBeta, and the beta GetImpulseWidthMax
// evaluates, so the widest impulse reported and the largest beta asked for stay in step.
constexpr double kMaxKaiserBeta = 13.0;

// Prefix match, so longer spellings pass: "BPASS" matches "BPAS", while "BPA" fails the size test
// before any characters are compared.
bool StartsWithWord(const std::string& text, std::string_view word) {
  return text.size() >= word.size() && SameTextAscii(std::string_view(text).substr(0, word.size()), word);
}

// Six significant digits, so 1.23456789e-9 becomes 1.23457e-9. Rounding can move a value outwards
// past a limit, so EditWindow clamps its result again.
double R6(double x) { return RoundToSignificant(6, x); }

}  // namespace

bool TraceTimeDomain::IsLowPass() const { return trace_.TransformType == 1 || trace_.TransformType == 2; }
double TraceTimeDomain::GetTransformCenter() const { return (trace_.TransformStart + trace_.TransformStop) / 2; }
double TraceTimeDomain::GetTransformSpan() const { return trace_.TransformStop - trace_.TransformStart; }
double TraceTimeDomain::GetGatingCenter() const { return (trace_.GatingStart + trace_.GatingStop) / 2; }
double TraceTimeDomain::GetGatingSpan() const { return trace_.GatingStop - trace_.GatingStart; }

// ---- axis unit and the alias-free range

double TraceTimeDomain::SecondsToAxisUnit(double seconds) const {
  // The velocity factor counts only while the channel's cable correction is on. At a factor of
  // 0.66, 1 ns is about 0.198 m in unit 1; with correction off it is about 0.300 m.
  const double v = trace_.channel_.CableCorrection ? trace_.channel_.VelocityFactor : 1.0;
  switch (trace_.TransformUnit) {
    case 0: return seconds;
    case 1: return seconds * kSpeedOfLight * v;
    case 2: return seconds * kSpeedOfLight * v * kFeetPerMeter;
    default: return seconds;
  }
}

// Must remain the inverse of SecondsToAxisUnit, unit by unit and with the same velocity factor:
// SetTransformUnit sends the stored windows through both, and a mismatch would shift them on each
// change of unit.
double TraceTimeDomain::AxisUnitToSeconds(double value) const {
  const double v = trace_.channel_.CableCorrection ? trace_.channel_.VelocityFactor : 1.0;
  switch (trace_.TransformUnit) {
    case 0: return value;
    case 1: return value / kSpeedOfLight / v;
    case 2: return value / kSpeedOfLight / v / kFeetPerMeter;
    default: return value;
  }
}

double TraceTimeDomain::GetAliasFreeRange() const {
  const double span = trace_.range_.Plan().GetSpanFrequency();
  // A zero span has no finite range to divide out, so a fixed 100000 s stands in; the reflection
  // halving below does not apply to it.
  if (IsSameDouble(0, span)) return SecondsToAxisUnit(100000.0);
  // 201 points over 1 GHz give 200 / 1e9 = 200 ns, and reflection type 1 halves that to 100 ns. A
  // single point gives a range of 0.
  double r = (trace_.PointCount() - 1) / span;
  if (trace_.ReflectionType == 1) r *= 0.5;
  return SecondsToAxisUnit(r);
}

bool TraceTimeDomain::ClampTimeRanges() {
  // Off a linear span both switches go off and the stored windows stay as they are; the result
  // then tells whether either switch had been on.
  if (!trace_.range_.Plan().IsLinearSpan()) {
    const bool was = trace_.Transform || trace_.Gating;
    trace_.Transform = trace_.Gating = false;
    return was;
  }
  const double r = GetAliasFreeRange();
  const double before[4] = {trace_.TransformStart, trace_.TransformStop, trace_.GatingStart, trace_.GatingStop};
  trace_.TransformStart = std::max(trace_.TransformStart, -r);
  trace_.TransformStop = std::min(trace_.TransformStop, r);
  trace_.GatingStart = std::max(trace_.GatingStart, -r);
  trace_.GatingStop = std::min(trace_.GatingStop, r);
  // A window wholly beyond one end would come out reversed; it closes at that end instead.
  trace_.TransformStart = std::min(trace_.TransformStart, trace_.TransformStop);
  trace_.GatingStart = std::min(trace_.GatingStart, trace_.GatingStop);
  return before[0] != trace_.TransformStart || before[1] != trace_.TransformStop || before[2] != trace_.GatingStart ||
         before[3] != trace_.GatingStop;
}

void TraceTimeDomain::SetTransform(bool on) {
  // A request to switch on during a sweep that is not a linear span is turned into a switch off,
  // so it can also end a transform that was still on.
  if (!trace_.range_.Plan().IsLinearSpan()) on = false;
  if (!StoreSwitch(trace_.Transform, on)) return;
  // The axis shows the transform window while transformed and the sweep otherwise, so it is
  // refreshed here; SetGating leaves the axis alone.
  trace_.UpdateXAxis();
  trace_.RecalculateAll();
  trace_.Changed();
}

void TraceTimeDomain::SetGating(bool on) {
  if (!trace_.range_.Plan().IsLinearSpan()) on = false;
  if (!StoreSwitch(trace_.Gating, on)) return;
  trace_.RecalculateAll();
  trace_.Changed();
}

void TraceTimeDomain::SetTransformType(int type) {
  // The range test comes first, so a rejected type never reaches the stored setting.
  if (type < 0 || type > 2 || !StoreInt(trace_.TransformType, type)) return;
  // Remembers which low-pass kind was chosen last. Type 0 leaves the flag alone, which is how
  // SetLowPass can return to that kind.
  if (type == 1) trace_.LowPassStimulus = true;
  if (type == 2) trace_.LowPassStimulus = false;
  if (trace_.Transform || trace_.Gating) trace_.RecalculateAll();
  trace_.Changed();
}

// From type 1, switching off gives type 0 and switching on again gives 1, because LowPassStimulus
// is still true; with the flag false, switching on gives 2.
void TraceTimeDomain::SetLowPass(bool on) { SetTransformType(!on ? 0 : trace_.LowPassStimulus ? 1 : 2); }

void TraceTimeDomain::SetKaiserBeta(double beta) {
  if (!StoreDouble(trace_.TransformKiser, beta, 0, kMaxKaiserBeta)) return;
  if (trace_.Transform || trace_.Gating) trace_.RecalculateAll();
  trace_.Changed();
}

// The width is not stored but worked out from beta, the frequency span and the transform type, so
// a new span changes the width while beta stays.
double TraceTimeDomain::GetImpulseWidth() const {
  return GetImpulseWidthAt(trace_.TransformKiser, trace_.range_.Plan().GetSpanFrequency(),
                           static_cast<orbel::TransformType>(trace_.TransformType));
}

// Turns the width into the beta that gives it at the present span and type, and stores only that
// beta through SetKaiserBeta and its bounds.
void TraceTimeDomain::SetImpulseWidth(double seconds) {
  SetKaiserBeta(KaiserBetaForWidth(seconds, trace_.range_.Plan().GetSpanFrequency(),
                                   static_cast<orbel::TransformType>(trace_.TransformType)));
}

// Beta 0 makes the Kaiser window rectangular, which gives the narrowest impulse for the span and
// type.
double TraceTimeDomain::GetImpulseWidthMin() const {
  return GetImpulseWidthAt(0, trace_.range_.Plan().GetSpanFrequency(),
                           static_cast<orbel::TransformType>(trace_.TransformType));
}

double TraceTimeDomain::GetImpulseWidthMax() const {
  return GetImpulseWidthAt(kMaxKaiserBeta, trace_.range_.Plan().GetSpanFrequency(),
                           static_cast<orbel::TransformType>(trace_.TransformType));
}

void TraceTimeDomain::SetExtrapolateDC(bool on) {
  if (!StoreSwitch(trace_.ExtrapolateDC, on)) return;
  if (trace_.Transform || trace_.Gating) trace_.RecalculateAll();
  trace_.Changed();
}

void TraceTimeDomain::SetDCValue(double value) {
  // Infinite bounds: no finite value is out of range for the DC value.
  if (!StoreDouble(trace_.DCValue, value, -HUGE_VAL, HUGE_VAL)) return;
  if (trace_.Transform || trace_.Gating) trace_.RecalculateAll();
  trace_.Changed();
}

// Positions rounded to 6 digits are clamped again, so a window never leaves -AF..AF and its
// start never passes its stop.
bool TraceTimeDomain::EditWindow(double& start, double& stop, WindowEdit edit, double x) const {
  // std::clamp would hand a NaN straight through into the window. Infinite positions are fine, as
  // they clamp to one end of the range.
  if (std::isnan(x)) return false;
  const double af = GetAliasFreeRange();
  const auto inside = [af](double v) { return std::clamp(v, -af, af); };
  // start and stop refer to the trace's own settings and are edited in place, so the old values
  // are kept for the comparison at the end.
  const double oldStart = start, oldStop = stop;
  switch (edit) {
    case WindowEdit::Start: {
      // Clamp, round, clamp: with a range of 1.2345674, x = 2 becomes 1.2345674, rounds up to
      // 1.23457 and is brought back to 1.2345674.
      const double v = inside(R6(inside(x)));
      if (v == start) return false;
      start = v;
      // A start moved past the stop pushes the stop along: window 0..10 with start 15 becomes
      // 15..15. The Stop edit does the same in the other direction.
      stop = std::clamp(stop, v, af);
      break;
    }
    case WindowEdit::Stop: {
      const double v = inside(R6(inside(x)));
      if (v == stop) return false;
      stop = v;
      start = std::clamp(start, -af, v);
      break;
    }
    case WindowEdit::Center: {
      const double c = inside(x);
      if (c == (start + stop) / 2) return false;
      // The center is kept and the span shrinks to fit. With a range of 100 and window 0..60,
      // center 90 leaves min(60, 20, 380) = 20, so the window becomes 80..100.
      const double span = std::max(0.0, std::min({stop - start, 2 * (af - c), 2 * (c + af)}));
      start = inside(R6(c - span / 2));
      stop = std::max(start, inside(R6(c + span / 2)));
      break;
    }
    case WindowEdit::Span: {
      const double s = std::clamp(x, 0.0, 2 * af);
      if (s == stop - start) return false;
      const double h = s / 2;
      // Here the span is kept and the center gives way. With a range of 100 and window 60..100,
      // span 100 moves the center from 80 to 50, so the window becomes 0..100.
      const double c = std::clamp((start + stop) / 2, h - af, af - h);
      start = inside(R6(c - h));
      stop = std::max(start, inside(R6(c + h)));
      break;
    }
  }
  // Clamping and rounding can land on the old values again; the caller then neither recomputes nor
  // sends a notice.
  return start != oldStart || stop != oldStop;
}

// The axis follows the window only while the transform is on, but a recompute is due with gating
// alone as well. The notice goes out even with both off, since a stored setting changed.
void TraceTimeDomain::TransformWindowChanged() {
  if (trace_.Transform) trace_.UpdateXAxis();
  if (trace_.Transform || trace_.Gating) trace_.RecalculateAll();
  trace_.Changed();
}

// Unlike the transform window, the gate's has no effect on the x-axis, and with gating off no
// computed value depends on it.
void TraceTimeDomain::GateWindowChanged() {
  if (trace_.Gating) trace_.RecalculateAll();
  trace_.Changed();
}

void TraceTimeDomain::SetTransformStart(double x) {
  if (EditWindow(trace_.TransformStart, trace_.TransformStop, WindowEdit::Start, x)) TransformWindowChanged();
}

void TraceTimeDomain::SetTransformStop(double x) {
  if (EditWindow(trace_.TransformStart, trace_.TransformStop, WindowEdit::Stop, x)) TransformWindowChanged();
}

void TraceTimeDomain::SetTransformCenter(double x) {
  if (EditWindow(trace_.TransformStart, trace_.TransformStop, WindowEdit::Center, x)) TransformWindowChanged();
}

void TraceTimeDomain::SetTransformSpan(double x) {
  if (EditWindow(trace_.TransformStart, trace_.TransformStop, WindowEdit::Span, x)) TransformWindowChanged();
}

void TraceTimeDomain::SetGatingStart(double x) {
  if (EditWindow(trace_.GatingStart, trace_.GatingStop, WindowEdit::Start, x)) GateWindowChanged();
}

void TraceTimeDomain::SetGatingStop(double x) {
  if (EditWindow(trace_.GatingStart, trace_.GatingStop, WindowEdit::Stop, x)) GateWindowChanged();
}

void TraceTimeDomain::SetGatingCenter(double x) {
  if (EditWindow(trace_.GatingStart, trace_.GatingStop, WindowEdit::Center, x)) GateWindowChanged();
}

void TraceTimeDomain::SetGatingSpan(double x) {
  if (EditWindow(trace_.GatingStart, trace_.GatingStop, WindowEdit::Span, x)) GateWindowChanged();
}

void TraceTimeDomain::SetGatingType(int type) {
  if (type < 0 || type > 1 || !StoreInt(trace_.GatingType, type)) return;
  if (trace_.Gating) trace_.RecalculateAll();
  trace_.Changed();
}

void TraceTimeDomain::SetGatingShape(int shape) {
  if (shape < 0 || shape > 3 || !StoreInt(trace_.GatingShape, shape)) return;
  if (trace_.Gating) trace_.RecalculateAll();
  trace_.Changed();
}

void TraceTimeDomain::SetTransformUnit(int unit) {
  if (unit < 0 || unit > 2 || unit == trace_.TransformUnit) return;
  double* values[] = {&trace_.TransformStart, &trace_.TransformStop, &trace_.GatingStart, &trace_.GatingStop};
  // Both conversions read TransformUnit, so the values go to seconds under the old unit, the unit
  // changes, and they come back under the new one. With the unit set first the two steps would
  // cancel and 10 ns would stay as 1e-8 instead of becoming about 3 m.
  for (double* v : values) *v = AxisUnitToSeconds(*v);
  trace_.TransformUnit = unit;
  for (double* v : values) *v = SecondsToAxisUnit(*v);
  if (trace_.Transform) trace_.UpdateXAxis();
  if (trace_.Transform || trace_.Gating) trace_.RecalculateAll();
  trace_.Changed();
}

std::string TraceTimeDomain::GetTransformUnitName() const {
  switch (trace_.TransformUnit) {
    case 0: return Lang().GetUnitName(3);
    case 1: return Lang().GetUnitName(15);
    case 2: return Lang().GetUnitName(16);
    default: return trace_.range_.Plan().GetStimulusUnitText();
  }
}

void TraceTimeDomain::SetReflectionType(int type) {
  if (type < 0 || type > 1 || !StoreInt(trace_.ReflectionType, type)) return;
  // The reflection type decides whether the range is halved, so the windows are clamped before the
  // axis and values are rebuilt from them. A range going from 200 ns to 100 ns cuts a stop of 150
  // ns to 100 ns, and switching back does not restore it. The result is not needed, as a notice
  // follows anyway.
  ClampTimeRanges();
  if (trace_.Transform) trace_.UpdateXAxis();
  if (trace_.Transform || trace_.Gating) trace_.RecalculateAll();
  trace_.Changed();
}

void TraceTimeDomain::SetTransformTypeText(const std::string& text) {
  if (StartsWithWord(text, "BPAS")) return SetTransformType(0);
  // A trace already low pass keeps its step or impulse kind. From band pass this picks type 2
  // whatever LowPassStimulus says, unlike SetLowPass. Text matching neither word is ignored.
  if (StartsWithWord(text, "LPAS") && trace_.TransformType == 0) SetTransformType(2);
}

std::string TraceTimeDomain::GetTransformTypeText() const {
  if (trace_.TransformType == 0) return "BPAS";
  return IsLowPass() ? "LPAS" : "";
}

void TraceTimeDomain::SetTransformStimulusText(const std::string& text) {
  // STEP also takes a band-pass trace to low pass, while IMP acts only on type 1 and leaves band
  // pass as it is.
  if (StartsWithWord(text, "STEP")) return SetTransformType(1);
  if (StartsWithWord(text, "IMP") && trace_.TransformType == 1) SetTransformType(2);
}

// Band pass reads back as IMP too, so this text alone does not tell type 0 from type 2.
std::string TraceTimeDomain::GetTransformStimulusText() const { return trace_.TransformType == 1 ? "STEP" : "IMP"; }

void TraceTimeDomain::SetTransformUnitText(const std::string& text) {
  // An unknown unit token is ignored without an error, as is an unknown reflection type; the
  // gating shape and type setters throw instead.
  if (const auto v = TokenCode(text, kTransformUnitTokens)) SetTransformUnit(*v);
}

std::string TraceTimeDomain::GetTransformUnitText() const {
  return TokenText(trace_.TransformUnit, kTransformUnitTokens);
}

void TraceTimeDomain::SetReflectionTypeText(const std::string& text) {
  if (const auto v = TokenCode(text, kReflectionTypeTokens)) SetReflectionType(*v);
}

std::string TraceTimeDomain::GetReflectionTypeText() const {
  return TokenText(trace_.ReflectionType, kReflectionTypeTokens);
}

void TraceTimeDomain::SetGatingShapeText(const std::string& text) {
  const auto v = TokenCode(text, kGatingShapeTokens);
  // Thrown before anything is written, so the shape in use survives a bad token.
  if (!v) throw InvalidGatingShapeSpecifier();
  SetGatingShape(*v);
}

std::string TraceTimeDomain::GetGatingShapeText() const { return TokenText(trace_.GatingShape, kGatingShapeTokens); }

void TraceTimeDomain::SetGatingTypeText(const std::string& text) {
  const auto v = TokenCode(text, kGatingTypeTokens);
  if (!v) throw InvalidGatingTypeSpecifier();
  SetGatingType(*v);
}

std::string TraceTimeDomain::GetGatingTypeText() const { return TokenText(trace_.GatingType, kGatingTypeTokens); }

}  // namespace orbel
