/*
 * Copies a trace's displayed data, active memory, stimuli and function results into flat lists of
 * their own. Both memory lists take their length from MemoryPointCount, so they agree on how many
 * points there are. MemorizeAndShow alone changes the trace.
 */
#include "trace/trace_data_lists.h"

#include <algorithm>

#include "trace/trace.h"

namespace orbel {

namespace {

// Point i fills slots 2i and 2i+1, so point 3 lands in 6 and 7; the list must already have that
// size.
void PutPair(std::vector<double>& values, std::size_t i, const ValuePair& v) {
  values[2 * i] = v.first;
  values[2 * i + 1] = v.second;
}

}  // namespace

std::vector<double> FormattedDataValues(const TTrace& trace) {
  const std::size_t n = trace.GetDisplayData().size();
  std::vector<double> values(2 * n);
  for (std::size_t i = 0; i < n; ++i) PutPair(values, i, trace.GetFormattedValue(static_cast<int>(i)));
  return values;
}

std::size_t MemoryPointCount(const TTrace& trace) {
  const auto& raw = trace.Memories().GetRawMemories();
  const auto& formatted = trace.Memories().GetFormattedMemories();
  // A negative index becomes a huge unsigned number, so the check below rejects it like one past
  // the end.
  const auto active = static_cast<std::size_t>(trace.Settings().ActiveMemory);
  if (raw.empty() || active >= raw.size() || active >= formatted.size()) return 0;
  // The shortest list decides: 201 points in the first memory and 101 in the active one give at
  // most 101.
  return std::min({raw.front().size(), raw[active].size(), formatted[active].size()});
}

std::vector<double> FormattedMemoryValues(const TTrace& trace) {
  const std::size_t n = MemoryPointCount(trace);
  const int active = trace.Settings().ActiveMemory;
  std::vector<double> values(2 * n);
  for (std::size_t i = 0; i < n; ++i)
    PutPair(values, i, trace.Memories().GetMemoryFormattedValue(active, static_cast<int>(i)));
  return values;
}

std::vector<Complex> DataMemoryValues(const TTrace& trace) {
  const std::size_t n = MemoryPointCount(trace);
  // Must come before the lookup below, since a count of 0 can mean that ActiveMemory is out of
  // range.
  if (n == 0) return {};
  const auto& memory = trace.Memories().GetRawMemories()[static_cast<std::size_t>(trace.Settings().ActiveMemory)];
  return std::vector<Complex>(memory.begin(), memory.begin() + static_cast<std::ptrdiff_t>(n));
}

std::vector<double> StimulusValues(const TTrace& trace) {
  const int n = trace.PointCount();
  // A negative point count gives an empty list.
  std::vector<double> values(static_cast<std::size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = trace.GetStimulus(i);
  return values;
}

std::vector<Complex> FunctionResultPairs(const TTrace& trace) {
  const std::vector<TFuncResult>& results = trace.Searches().GetFuncResults();
  std::vector<Complex> pairs;
  pairs.reserve(results.size());
  for (const TFuncResult& r : results) pairs.push_back({r.Value, r.Stimulus});
  return pairs;
}

void MemorizeAndShow(TTrace& trace) {
  trace.Memories().Memorize();
  if (trace.Settings().TraceDisplay == kDisplayData) trace.SetTraceDisplay(kDisplayDataAndMemory);
}

}  // namespace orbel
