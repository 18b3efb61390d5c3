// The trace's analysis function: its settings, and one execution over the displayed values
// that replaces the result records.
#include <vector>

#include "foundation/numerics/numeric.h"
#include "foundation/settings/setting_tokens.h"
#include "model/channel.h"
#include "model/measurement_kind.h"
#include "trace/external_data.h"
#include "trace/marker_set_settings.h"
#include "trace/parameter_names.h"
#include "trace/setting_store.h"
#include "trace/trace.h"

namespace orbel {

namespace {
// Returns whether the field really changed, so the setters notify the channel only then: storing 3
// over 3 gives false and no notification.
template <class T>
bool StoreExact(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}
// Values that IsSameDouble takes for equal leave the old number in place and count as no change.
bool StoreReal(double& field, double value) {
  if (IsSameDouble(field, value)) return false;
  field = value;
  return true;
}
// A polarity or transition code as the functions take it: codes outside 0..2 act as the first.
TransitionKinds ActingDirection(int code) {
  // The range test comes before the cast, so codes such as -1 or 5 give kTransitionPositive. The
  // stored setting itself is not altered.
  return code >= kTransitionPositive && code <= kTransitionBoth ? static_cast<TransitionKinds>(code) : kTransitionPositive;
}
// ExecuteFunction casts transition codes straight into both enums, so the numbering must agree;
// renumbering one of these stops the build.
static_assert(static_cast<int>(TPeakPolarity::Both) == kTransitionBoth &&
              static_cast<int>(TTargetTransition::Negative) == kTransitionNegative);
}  // namespace

// Each change goes to the channel, which copies a coupled function range to its other traces.
void TTrace::SetFuncStart(double x) {
  if (StoreReal(FuncStart, x)) channel_.ObjectChanged(*this);
}
void TTrace::SetFuncStop(double x) {
  if (StoreReal(FuncStop, x)) channel_.ObjectChanged(*this);
}
void TTrace::SetFuncDomain(bool on) {
  if (StoreSwitch(FuncUserRange, on)) channel_.ObjectChanged(*this);
}
void TTrace::SetFuncPeakExcursion(double excursion) {
  if (StoreReal(FuncPeakExcursion, excursion)) channel_.ObjectChanged(*this);
}
void TTrace::SetFuncPeakPolarity(int polarity) {
  if (StoreExact(FuncPeakPolarity, polarity)) channel_.ObjectChanged(*this);
}
void TTrace::SetFuncTarget(double target) {
  if (StoreReal(FuncTarget, target)) channel_.ObjectChanged(*this);
}
void TTrace::SetFuncTargetTransition(int transition) {
  if (StoreExact(FuncTargetTransition, transition)) channel_.ObjectChanged(*this);
}
void TTrace::SetFuncTypeText(const std::string& text) {
  // The normalized text is what is compared and stored, so two spellings with the same normal form
  // count as no change.
  if (StoreExact(FuncType, NormalizeFuncTypeText(text))) channel_.ObjectChanged(*this);
}

void TTrace::SetFuncPeakPolarityText(const std::string& text) {
  // Text that is no known token gives no code; the setting then stays as it was and the channel is
  // not told.
  if (const auto code = TokenCode(text, kTransitionTokens)) SetFuncPeakPolarity(*code);
}
std::string TTrace::GetFuncPeakPolarityText() const {
  // Reads back the direction that acts, not the raw code, so a stored code outside the range shows
  // as the first token.
  return TokenText(static_cast<int>(ActingDirection(FuncPeakPolarity)), kTransitionTokens);
}
void TTrace::SetFuncTargetTransitionText(const std::string& text) {
  if (const auto code = TokenCode(text, kTransitionTokens)) SetFuncTargetTransition(*code);
}
std::string TTrace::GetFuncTargetTransitionText() const {
  return TokenText(static_cast<int>(ActingDirection(FuncTargetTransition)), kTransitionTokens);
}

// Fills both vectors to the length of DisplayData, with the same index meaning the same point in
// each. Earlier contents are overwritten.
void TTrace::GetAnalysisPoints(std::vector<double>& stimulus, std::vector<double>& values) const {
  const int n = static_cast<int>(DisplayData.size());
  stimulus.resize(static_cast<size_t>(n));
  values.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    stimulus[static_cast<size_t>(i)] = GetStimulus(i);
    values[static_cast<size_t>(i)] = PointValue(i);
  }
}

bool TTrace::CalcStatistics(double start, double stop, double& mean, double& deviation, double& peakToPeak) const {
  // Zeroed before the first exit, so the caller finds zeros whenever the result is false. The
  // range arrives by value, so clipping it leaves the caller's numbers alone.
  mean = deviation = peakToPeak = 0;
  if (!ClipRange(start, stop)) return false;
  std::vector<double> stimulus, values;
  GetAnalysisPoints(stimulus, values);
  const auto r = CalcTraceStatistics({stimulus, values, XAxisStart, XAxisStop}, start, stop);
  if (!r) return false;
  mean = r->Mean;
  deviation = r->Deviation;
  peakToPeak = r->PeakToPeak;
  return true;
}

void TTrace::ExecuteFunction() {
  const auto function = FindAnalysisFunction(FuncType);
  // An unknown function name leaves the previous FuncResults standing.
  if (!function) return;
  std::vector<double> stimulus, values;
  GetAnalysisPoints(stimulus, values);
  TAnalysisSettings s;
  s.Start = FuncStart;
  s.Stop = FuncStop;
  s.Domain = FuncUserRange;
  s.PeakExcursion = FuncPeakExcursion;
  s.PeakPolarity = static_cast<TPeakPolarity>(ActingDirection(FuncPeakPolarity));
  s.Target = FuncTarget;
  s.TargetTransition = static_cast<TTargetTransition>(ActingDirection(FuncTargetTransition));
  FuncResults = ExecuteAnalysisFunction(*function, {stimulus, values, XAxisStart, XAxisStop}, s);
}

// ---- external data

bool TTrace::LoadMemoryData(const std::vector<double>& frequencies, const std::vector<Complex>& values) {
  if (MeasType != kMeasSParameter) return false;
  std::vector<double> sweep(static_cast<size_t>(PointCount()));
  // The external data is resampled at the trace's own sweep frequencies, giving one value per
  // trace point as the chain expects of a memory.
  for (size_t i = 0; i < sweep.size(); ++i) sweep[i] = range_.GetPointFrequency(static_cast<int>(i));
  const auto resampled = ResampleExternalData(sweep, frequencies, values);
  // The refusals all come before the memory slot is prepared, so data that cannot be used leaves
  // the existing memories untouched.
  if (!resampled || resampled->size() != static_cast<size_t>(PointCount())) return false;
  // Must run before the assignment, which writes into the front memory and so needs one to exist.
  PrepareMemorySlot(StackMemory);
  RawMemories.front() = *resampled;
  RecalculateMemories();
  // Data math may combine the measured values with the memory just replaced, so the trace itself
  // is recomputed too. With math off its values do not depend on any memory.
  if (DataMath != kMathOff) Recalculate();
  Changed();
  return true;
}

bool TTrace::LoadTouchstoneIntoMemory(const TTouchstoneData& file, int onePortIndex) {
  const std::vector<Complex>* parameter = FindTouchstoneParameter(file, onePortIndex, RPort, SPort);
  // A parameter that is not found is a null pointer; the && stops before it is dereferenced and
  // the result is false.
  return parameter && LoadMemoryData(file.Frequencies, *parameter);
}

}  // namespace orbel
