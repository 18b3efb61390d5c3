// The trace's analysis function: its settings, and one execution over the displayed values
// that replaces the result records.
#include <cmath>
#include <vector>

#include "foundation/numerics/numeric.h"
#include "foundation/settings/setting_tokens.h"
#include "model/channel/channel.h"
#include "model/measurement_kind.h"
#include "trace/external_data.h"
#include "trace/markers/marker_set_settings.h"
#include "trace/parameter_names.h"
#include "trace/setting_store.h"
#include "trace/trace.h"
#include "trace/searches/trace_searches.h"

namespace orbel {

namespace {
// Meant for codes and text, where exact equality is the right test; the reals go through
// StoreReal.
template <class T>
bool StoreExact(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}
// A value that is no number or infinite is ignored: a range or level built on it means nothing.
bool StoreReal(double& field, double value) {
  if (!std::isfinite(value) || IsSameDouble(field, value)) return false;
  field = value;
  return true;
}
// A polarity or transition code as the functions take it: codes outside 0..2 act as the first.
TransitionKinds ActingDirection(int code) {
  return code >= kTransitionPositive && code <= kTransitionBoth ? static_cast<TransitionKinds>(code) : kTransitionPositive;
}
// ExecuteFunction casts the result of ActingDirection straight to both enums, so a renumbering
// that breaks these matches has to stop the build.
static_assert(static_cast<int>(TPeakPolarity::Both) == kTransitionBoth &&
              static_cast<int>(TTargetTransition::Negative) == kTransitionNegative);
}  // namespace

// Each change goes to the channel, which copies a coupled function range to its other traces.
void TraceSearches::SetFuncStart(double x) {
  if (StoreReal(FuncStart, x)) trace_.channel_.ObjectChanged(trace_);
}

void TraceSearches::SetFuncStop(double x) {
  if (StoreReal(FuncStop, x)) trace_.channel_.ObjectChanged(trace_);
}

void TraceSearches::SetFuncDomain(bool on) {
  if (StoreSwitch(FuncUserRange, on)) trace_.channel_.ObjectChanged(trace_);
}

void TraceSearches::SetFuncPeakExcursion(double excursion) {
  if (StoreReal(FuncPeakExcursion, excursion)) trace_.channel_.ObjectChanged(trace_);
}

// The code is stored as given, even outside the list. ActingDirection maps it when it is used: 7
// stays 7 in the field but reads as the positive token and runs as positive.
void TraceSearches::SetFuncPeakPolarity(int polarity) {
  if (StoreExact(FuncPeakPolarity, polarity)) trace_.channel_.ObjectChanged(trace_);
}

void TraceSearches::SetFuncTarget(double target) {
  if (StoreReal(FuncTarget, target)) trace_.channel_.ObjectChanged(trace_);
}

void TraceSearches::SetFuncTargetTransition(int transition) {
  if (StoreExact(FuncTargetTransition, transition)) trace_.channel_.ObjectChanged(trace_);
}

// The text is normalized before the comparison, so "maxim" over a stored "MAX" is no change and
// the channel hears nothing.
void TraceSearches::SetFuncTypeText(const std::string& text) {
  if (StoreExact(FuncType, NormalizeFuncTypeText(text))) trace_.channel_.ObjectChanged(trace_);
}

// A text that gives no code leaves the setting alone; a known one takes the integer setter, which
// does the comparing and notifying.
void TraceSearches::SetFuncPeakPolarityText(const std::string& text) {
  if (const auto code = TokenCode(text, kTransitionTokens)) SetFuncPeakPolarity(*code);
}

std::string TraceSearches::GetFuncPeakPolarityText() const {
  return TokenText(static_cast<int>(ActingDirection(FuncPeakPolarity)), kTransitionTokens);
}

void TraceSearches::SetFuncTargetTransitionText(const std::string& text) {
  if (const auto code = TokenCode(text, kTransitionTokens)) SetFuncTargetTransition(*code);
}

std::string TraceSearches::GetFuncTargetTransitionText() const {
  return TokenText(static_cast<int>(ActingDirection(FuncTargetTransition)), kTransitionTokens);
}

// Fills both vectors in step, one entry per displayed point, replacing what they held. Points that
// are not finite go in too; the functions reading them skip those.
void TraceSearches::GetAnalysisPoints(std::vector<double>& stimulus, std::vector<double>& values) const {
  const int n = static_cast<int>(trace_.DisplayData.size());
  stimulus.resize(static_cast<size_t>(n));
  values.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    stimulus[static_cast<size_t>(i)] = trace_.GetStimulus(i);
    values[static_cast<size_t>(i)] = trace_.PointValue(i);
  }
}

void TraceSearches::ExecuteFunction() {
  const auto function = FindAnalysisFunction(FuncType);
  // An unknown type text keeps the earlier FuncResults instead of emptying them.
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
  // The trace argument holds spans into the two local vectors, so they must outlive the call. The
  // records come back by value and depend on neither.
  FuncResults = ExecuteAnalysisFunction(*function, {stimulus, values, trace_.XAxisStart, trace_.XAxisStop}, s);
}

// Writes the fields directly. Through the setters, each trace receiving a coupled range would
// report a change to the channel again. Excursion, polarity and target stay the trace's own.
void TraceSearches::CopyFuncRange(const TraceSearches& from) {
  FuncStart = from.FuncStart;
  FuncStop = from.FuncStop;
  FuncUserRange = from.FuncUserRange;
}

}  // namespace orbel
