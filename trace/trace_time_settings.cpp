// The transform and gating settings of a trace: type, window, gate, DC handling, the x-axis
// unit and reflection type, and their text forms.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "foundation/errors.h"
#include "foundation/localisation/lang.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/ascii_case.h"
#include "model/channel.h"
#include "trace/impulse_width.h"
#include "trace/setting_store.h"
#include "trace/trace.h"

namespace orbel {

namespace {

// The upper end of the Kaiser beta range, used both as the setter's limit and for the widest
// impulse in GetImpulseWidthMax.
constexpr double kMaxKaiserBeta = 13.0;

// Matches a prefix without regard to case, so "imp" and "IMPulse" both match "IMP", while "IM"
// does not.
bool StartsWithWord(const std::string& text, std::string_view word) {
  return text.size() >= word.size() && SameTextAscii(std::string_view(text).substr(0, word.size()), word);
}

// Rounding can go outwards, 1.2345678 to 1.23457 for example, so a limited value may leave its
// range again.
double R6(double x) { return RoundToSignificant(6, x); }

}  // namespace

// ---- transform type, window shape and DC

void TTrace::SetTransformType(int type) {
  // Type 0 is band pass, 1 low-pass step and 2 low-pass impulse. A code outside these is ignored
  // without an error.
  if (type < 0 || type > 2 || !StoreInt(TransformType, type)) return;
  // Remembers the last low-pass kind. Type 0 leaves the flag alone, so SetLowPass can return to
  // step or impulse after a spell in band pass.
  if (type == 1) LowPassStimulus = true;
  if (type == 2) LowPassStimulus = false;
  // Gating depends on these settings too, so a recalculation is needed even when the transform
  // itself is off.
  if (Transform || Gating) RecalculateAll();
  Changed();
}

// After step and then band pass, switching low pass on gives step again, from the flag
// SetTransformType left.
void TTrace::SetLowPass(bool on) { SetTransformType(!on ? 0 : LowPassStimulus ? 1 : 2); }

void TTrace::SetKaiserBeta(double beta) {
  if (!StoreDouble(TransformKiser, beta, 0, kMaxKaiserBeta)) return;
  if (Transform || Gating) RecalculateAll();
  Changed();
}

// The width is not stored: it follows from beta, the frequency span and the transform type, so it
// changes with the span while beta stays.
double TTrace::GetImpulseWidth() const {
  return GetImpulseWidthAt(TransformKiser, range_.GetSpanFrequency(), static_cast<orbel::TransformType>(TransformType));
}

// The inverse of GetImpulseWidth: the width is turned into a beta, and SetKaiserBeta applies the
// limits and does the recalculation.
void TTrace::SetImpulseWidth(double seconds) {
  SetKaiserBeta(KaiserBetaForWidth(seconds, range_.GetSpanFrequency(), static_cast<orbel::TransformType>(TransformType)));
}

// The narrowest impulse comes at beta 0, as a larger Kaiser beta widens the main lobe.
double TTrace::GetImpulseWidthMin() const {
  return GetImpulseWidthAt(0, range_.GetSpanFrequency(), static_cast<orbel::TransformType>(TransformType));
}

double TTrace::GetImpulseWidthMax() const {
  return GetImpulseWidthAt(kMaxKaiserBeta, range_.GetSpanFrequency(), static_cast<orbel::TransformType>(TransformType));
}

void TTrace::SetExtrapolateDC(bool on) {
  if (!StoreSwitch(ExtrapolateDC, on)) return;
  if (Transform || Gating) RecalculateAll();
  Changed();
}

void TTrace::SetDCValue(double value) {
  if (!StoreDouble(DCValue, value, -HUGE_VAL, HUGE_VAL)) return;
  if (Transform || Gating) RecalculateAll();
  Changed();
}

// ---- windows

// Positions rounded to 6 digits are clamped again, so a window never leaves -AF..AF and its
// start never passes its stop.
bool TTrace::EditWindow(double& start, double& stop, WindowEdit edit, double x) const {
  // NaN must be stopped here: std::clamp returns it unchanged and comparisons with it are false,
  // so it would end up in the window.
  if (std::isnan(x)) return false;
  const double af = GetAliasFreeRange();
  const auto inside = [af](double v) { return std::clamp(v, -af, af); };
  const double oldStart = start, oldStop = stop;
  switch (edit) {
    case WindowEdit::Start: {
      // Clamped, rounded and clamped again: with AF 1.2345674 and x 5, the first clamp gives
      // 1.2345674, rounding gives 1.23457, which is beyond AF, and the second clamp brings it
      // back.
      const double v = inside(R6(inside(x)));
      if (v == start) return false;
      start = v;
      // A start beyond the stop takes the stop along: in -10..10, start 20 gives 20..20, a window
      // of zero span. The Stop case mirrors this.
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
      // The centre has priority and the span shrinks to fit. With AF 50 and window -10..10, centre
      // 45 leaves room for min(20, 10, 190) = 10, which gives 40..50.
      const double span = std::max(0.0, std::min({stop - start, 2 * (af - c), 2 * (c + af)}));
      start = inside(R6(c - span / 2));
      // The two ends are rounded separately, so the stop is held at or above the start.
      stop = std::max(start, inside(R6(c + span / 2)));
      break;
    }
    case WindowEdit::Span: {
      const double s = std::clamp(x, 0.0, 2 * af);
      if (s == stop - start) return false;
      const double h = s / 2;
      // Here the span has priority and the centre moves. With AF 50 and window 30..50, span 40
      // limits the centre to -30..30, so it goes from 40 to 30 and the window becomes 10..50. As s
      // is at most 2 AF, the lower bound never exceeds the upper.
      const double c = std::clamp((start + stop) / 2, h - af, af - h);
      start = inside(R6(c - h));
      stop = std::max(start, inside(R6(c + h)));
      break;
    }
  }
  // Rounding and clamping can lead back to the old values, so the result itself decides whether
  // anything changed and spares the caller a recalculation.
  return start != oldStart || stop != oldStop;
}

void TTrace::TransformWindowChanged() {
  // The axis is updated before the data is recalculated. With gating alone, the transform window
  // does not set the axis.
  if (Transform) UpdateXAxis();
  if (Transform || Gating) RecalculateAll();
  Changed();
}

// Moving the gate leaves the x-axis as it is, so only the data needs renewing, and only while
// gating is on.
void TTrace::GateWindowChanged() {
  if (Gating) RecalculateAll();
  Changed();
}

// This and the seven setters below share one pattern: EditWindow changes the trace's two fields in
// place through references, and the follow-up runs only when it reports a change.
void TTrace::SetTransformStart(double x) {
  if (EditWindow(TransformStart, TransformStop, WindowEdit::Start, x)) TransformWindowChanged();
}
void TTrace::SetTransformStop(double x) {
  if (EditWindow(TransformStart, TransformStop, WindowEdit::Stop, x)) TransformWindowChanged();
}
void TTrace::SetTransformCenter(double x) {
  if (EditWindow(TransformStart, TransformStop, WindowEdit::Center, x)) TransformWindowChanged();
}
void TTrace::SetTransformSpan(double x) {
  if (EditWindow(TransformStart, TransformStop, WindowEdit::Span, x)) TransformWindowChanged();
}
void TTrace::SetGatingStart(double x) {
  if (EditWindow(GatingStart, GatingStop, WindowEdit::Start, x)) GateWindowChanged();
}
void TTrace::SetGatingStop(double x) {
  if (EditWindow(GatingStart, GatingStop, WindowEdit::Stop, x)) GateWindowChanged();
}
void TTrace::SetGatingCenter(double x) {
  if (EditWindow(GatingStart, GatingStop, WindowEdit::Center, x)) GateWindowChanged();
}
void TTrace::SetGatingSpan(double x) {
  if (EditWindow(GatingStart, GatingStop, WindowEdit::Span, x)) GateWindowChanged();
}

// ---- gate

void TTrace::SetGatingType(int type) {
  if (type < 0 || type > 1 || !StoreInt(GatingType, type)) return;
  if (Gating) RecalculateAll();
  Changed();
}

void TTrace::SetGatingShape(int shape) {
  if (shape < 0 || shape > 3 || !StoreInt(GatingShape, shape)) return;
  if (Gating) RecalculateAll();
  Changed();
}

// ---- axis unit and reflection type

void TTrace::SetTransformUnit(int unit) {
  if (unit < 0 || unit > 2 || unit == TransformUnit) return;
  double* values[] = {&TransformStart, &TransformStop, &GatingStart, &GatingStop};
  // The order matters: the values go to seconds while the old unit is still in force, then the
  // unit changes, then they go to the new one. The windows thus keep their place in time, and both
  // pairs must be converted together as they share the unit.
  for (double* v : values) *v = AxisUnitToSeconds(*v);
  TransformUnit = unit;
  for (double* v : values) *v = SecondsToAxisUnit(*v);
  if (Transform) UpdateXAxis();
  if (Transform || Gating) RecalculateAll();
  Changed();
}

std::string TTrace::GetTransformUnitName() const {
  switch (TransformUnit) {
    case 0: return Lang().GetUnitName(3);
    case 1: return Lang().GetUnitName(15);
    case 2: return Lang().GetUnitName(16);
    default: return range_.GetStimulusUnitText();
  }
}

void TTrace::SetReflectionType(int type) {
  if (type < 0 || type > 1 || !StoreInt(ReflectionType, type)) return;
  // The windows are brought back into range before the axis and the data are computed from them.
  ClampTimeRanges();
  if (Transform) UpdateXAxis();
  if (Transform || Gating) RecalculateAll();
  Changed();
}

// ---- the x-axis

double TTrace::GetStimulusMin() const {
  // With the transform on, the limits are the whole alias-free range, not the present window. A
  // time axis instead runs from 0 to the sweep time.
  if (Transform) return -GetAliasFreeRange();
  return XAxisKind == kAxisSeconds ? 0.0 : range_.GetStimulusMin();
}

double TTrace::GetStimulusMax() const {
  if (Transform) return GetAliasFreeRange();
  return XAxisKind == kAxisSeconds ? range_.GetSweepTime() : range_.GetStimulusMax();
}

void TTrace::SetAxisStart(double x) {
  if (Transform) SetTransformStart(x);
  else if (XAxisKind != kAxisSeconds) range_.SetSweepStart(x);
}

void TTrace::SetAxisStop(double x) {
  if (Transform) SetTransformStop(x);
  else if (XAxisKind != kAxisSeconds) range_.SetSweepStop(x);
}

void TTrace::SetAxisCenter(double x) {
  if (Transform) SetTransformCenter(x);
  else if (XAxisKind != kAxisSeconds) range_.SetSweepCenter(x);
}

void TTrace::SetAxisSpan(double x) {
  if (Transform) SetTransformSpan(x);
  else if (XAxisKind != kAxisSeconds) range_.SetSweepSpan(x);
}

bool TTrace::IsAxisFrequencyLike() const {
  // True for all but a plain power-sweep axis; a time or distance axis counts even while the sweep
  // type is power.
  return XAxisKind == kAxisSeconds || XAxisKind == kAxisMeters || XAxisKind == kAxisFeet || range_.SweepType != kSweepPow;
}

// ---- text forms

void TTrace::SetTransformTypeText(const std::string& text) {
  if (StartsWithWord(text, "BPAS")) return SetTransformType(0);
  // "LPAS" acts only from band pass, so a present step or impulse is kept. It selects impulse
  // without consulting LowPassStimulus, unlike SetLowPass.
  if (StartsWithWord(text, "LPAS") && TransformType == 0) SetTransformType(2);
}

std::string TTrace::GetTransformTypeText() const {
  if (TransformType == 0) return "BPAS";
  return IsLowPass() ? "LPAS" : "";
}

void TTrace::SetTransformStimulusText(const std::string& text) {
  if (StartsWithWord(text, "STEP")) return SetTransformType(1);
  // "STEP" leaves band pass for low-pass step, but "IMP" only replaces step; in band pass it
  // changes nothing, as the stimulus already reads back as "IMP" there.
  if (StartsWithWord(text, "IMP") && TransformType == 1) SetTransformType(2);
}

std::string TTrace::GetTransformStimulusText() const { return TransformType == 1 ? "STEP" : "IMP"; }

void TTrace::SetTransformUnitText(const std::string& text) {
  // An unknown text is ignored here and for the reflection type, while the gate, hold, media and
  // distance-unit texts below throw.
  if (const auto v = TokenCode(text, kTransformUnitTokens)) SetTransformUnit(*v);
}
std::string TTrace::GetTransformUnitText() const { return TokenText(TransformUnit, kTransformUnitTokens); }

void TTrace::SetReflectionTypeText(const std::string& text) {
  if (const auto v = TokenCode(text, kReflectionTypeTokens)) SetReflectionType(*v);
}
std::string TTrace::GetReflectionTypeText() const { return TokenText(ReflectionType, kReflectionTypeTokens); }

void TTrace::SetGatingShapeText(const std::string& text) {
  const auto v = TokenCode(text, kGatingShapeTokens);
  // The throw comes before the setter, so a refused text leaves the setting as it was.
  if (!v) throw InvalidGatingShapeSpecifier();
  SetGatingShape(*v);
}
std::string TTrace::GetGatingShapeText() const { return TokenText(GatingShape, kGatingShapeTokens); }

void TTrace::SetGatingTypeText(const std::string& text) {
  const auto v = TokenCode(text, kGatingTypeTokens);
  if (!v) throw InvalidGatingTypeSpecifier();
  SetGatingType(*v);
}
std::string TTrace::GetGatingTypeText() const { return TokenText(GatingType, kGatingTypeTokens); }

void TTrace::SetHoldTypeText(const std::string& text) {
  const auto v = TokenCode(text, kHoldTypeTokens);
  if (!v) throw InvalidHoldTypeSpecifier();
  SetHoldType(*v);
}
std::string TTrace::GetHoldTypeText() const { return TokenText(HoldType, kHoldTypeTokens); }

void TTrace::SetEDMediaText(const std::string& text) {
  const auto v = TokenCode(text, kEDMediaTokens);
  if (!v) throw InvalidMediaTypeSpecifier();
  SetEDMedia(*v);
}
std::string TTrace::GetEDMediaText() const { return TokenText(EDMedia, kEDMediaTokens); }

void TTrace::SetEDDistUnitsText(const std::string& text) {
  const auto v = TokenCode(text, kEDDistUnitsTokens);
  if (!v) throw InvalidDistanceUnitSpecifier();
  SetEDDistUnits(*v);
}
std::string TTrace::GetEDDistUnitsText() const { return TokenText(EDDistUnits, kEDDistUnitsTokens); }

}  // namespace orbel
