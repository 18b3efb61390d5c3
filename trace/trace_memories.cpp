// The memories of a trace and its data math (TraceMemories): up to eight snapshots of the
// measured values, newest first.
#include <algorithm>

#include "foundation/errors.h"
#include "model/channel/channel.h"
#include "model/measurement_kind.h"
#include "trace/external_data.h"
#include "trace/parameter_names.h"
#include "trace/trace.h"
#include "trace/trace_memories.h"

namespace orbel {

// Unknown text throws with nothing changed. Known text goes through SetDataMath, which quietly
// ignores a math while the trace has no memory, so valid text alone doesn't prove that the math
// was set.
void TraceMemories::SetDataMathText(const std::string& text) {
  const auto k = ParseDataMath(text);
  if (!k) throw InvalidDataMathSpecifier();
  SetDataMath(*k);
}

std::string TraceMemories::GetDataMathText() const { return orbel::GetDataMathText(trace_.DataMath); }

// Resamples the given values onto the trace's own sweep frequencies, so the memory holds one value
// a point. The refusals all come before PrepareMemorySlot, which is what keeps the old memories
// intact when this returns false.
bool TraceMemories::LoadMemoryData(const std::vector<double>& frequencies, const std::vector<Complex>& values) {
  if (trace_.MeasType != kMeasSParameter) return false;
  std::vector<double> sweep(static_cast<size_t>(trace_.PointCount()));
  for (size_t i = 0; i < sweep.size(); ++i) sweep[i] = trace_.range_.Plan().GetPointFrequency(static_cast<int>(i));
  const auto resampled = ResampleExternalData(sweep, frequencies, values);
  if (!resampled || resampled->size() != static_cast<size_t>(trace_.PointCount())) return false;
  PrepareMemorySlot(trace_.StackMemory);
  trace_.RawMemories.front() = *resampled;
  trace_.RecalculateMemories();
  if (trace_.DataMath != kMathOff) trace_.Recalculate();
  trace_.Changed();
  return true;
}

// A null parameter means none was found for the trace's port pair; the memories are then not
// touched.
bool TraceMemories::LoadTouchstoneIntoMemory(const TTouchstoneData& file, int onePortIndex) {
  const std::vector<Complex>* parameter = FindTouchstoneParameter(file, onePortIndex, trace_.RPort, trace_.SPort);
  return parameter && LoadMemoryData(file.Frequencies, *parameter);
}

// RawMemories and FormattedMemories run in parallel: index m names the same memory in both, so
// each insertion, resize and removal here is done on the two together. Stacking onto eight
// memories makes nine for a moment, then the oldest drops off the back.
void TraceMemories::PrepareMemorySlot(bool stack) {
  if (stack || trace_.RawMemories.empty()) {
    trace_.RawMemories.emplace_front();
    trace_.FormattedMemories.emplace_front();
  }
  const size_t n = static_cast<size_t>(trace_.PointCount());
  // A reused slot may date from another point count. Resizing keeps its old values, so the caller
  // must overwrite every point.
  trace_.RawMemories.front().resize(n);
  trace_.FormattedMemories.front().resize(n);
  if (trace_.RawMemories.size() > static_cast<size_t>(kMaxMemories)) {
    trace_.RawMemories.pop_back();
    trace_.FormattedMemories.pop_back();
  }
}

void TraceMemories::Memorize() {
  // Measured first, so a port the scan range refuses leaves the memories as they were.
  std::vector<Complex> values(static_cast<size_t>(trace_.PointCount()));
  for (int i = 0; i < trace_.PointCount(); ++i) values[static_cast<size_t>(i)] = trace_.GetMeasuredValue(i);
  PrepareMemorySlot(trace_.StackMemory);
  // The vector has the point count read above, so it matches the formatted slot just prepared.
  trace_.RawMemories.front() = std::move(values);
  trace_.RecalculateMemories();
  if (trace_.DataMath != kMathOff) trace_.Recalculate();
  trace_.Changed();
}

// The count check and the slot of a remote memory write; whether a memory existed before.
bool TraceMemories::PrepareMemoryWrite(const std::vector<double>& values) {
  // 201 points need exactly 402 values; any other count throws before a slot is made or reused.
  if (values.size() != 2 * static_cast<size_t>(trace_.PointCount())) throw ExecutionError();
  // Read before the slot is prepared, since afterwards there is a memory in either case.
  const bool had = !trace_.RawMemories.empty();
  PrepareMemorySlot(trace_.StackMemory);
  return had;
}

void TraceMemories::SetDataMemory(const std::vector<double>& values) {
  const bool had = PrepareMemoryWrite(values);
  for (size_t i = 0; i < trace_.RawMemories.front().size(); ++i)
    trace_.RawMemories.front()[i] = {values[2 * i], values[2 * i + 1]};
  // The first memory written to a data-only display is shown beside the data. Later writes leave
  // the display choice alone.
  if (trace_.TraceDisplay == kDisplayData && !had) trace_.TraceDisplay = kDisplayDataAndMemory;
  trace_.RecalculateMemories();
  if (trace_.DataMath != kMathOff) trace_.Recalculate();
  trace_.Changed();
}

// Writes the formatted values directly and zeroes the raw ones, so unlike SetDataMemory it doesn't
// call RecalculateMemories.
void TraceMemories::SetFormattedMemory(const std::vector<double>& values) {
  const bool had = PrepareMemoryWrite(values);
  for (size_t i = 0; i < trace_.RawMemories.front().size(); ++i) {
    trace_.RawMemories.front()[i] = {};
    const Complex v = trace_.ValuePairToData({values[2 * i], values[2 * i + 1]});
    trace_.FormattedMemories.front()[i] = {v.re, v.im};
  }
  if (trace_.TraceDisplay == kDisplayData && !had) trace_.TraceDisplay = kDisplayDataAndMemory;
  if (trace_.DataMath != kMathOff) trace_.Recalculate();
  trace_.Changed();
}

void TraceMemories::EraseMemory(int m) {
  if (m < 0 || m >= MemoryCount()) return;
  // The last memory goes this way so that math, active index and display are reset with it.
  if (MemoryCount() == 1) return EraseMemoryAll();
  trace_.RawMemories.erase(trace_.RawMemories.begin() + m);
  trace_.FormattedMemories.erase(trace_.FormattedMemories.begin() + m);
  // With three memories and number 2 active, erasing one leaves two, so the active index moves to
  // 1 and SetActiveMemory recalculates if math is on. An index at or above m that still fits now
  // names another memory, hence the recalculation.
  if (trace_.ActiveMemory >= MemoryCount()) SetActiveMemory(MemoryCount() - 1);
  else if (trace_.ActiveMemory >= m) trace_.Recalculate();
  trace_.Changed();
}

void TraceMemories::EraseMemoryAll() {
  trace_.RawMemories.clear();
  trace_.FormattedMemories.clear();
  // Switched off before the active index is reset, so SetActiveMemory has no math to recalculate
  // for.
  SetDataMath(kMathOff);
  SetActiveMemory(0);
  if (trace_.TraceDisplay == kDisplayDataAndMemory) trace_.SetTraceDisplay(kDisplayData);
  else if (trace_.TraceDisplay == kDisplayMemory) trace_.SetTraceDisplay(kDisplayOff);
  trace_.Changed();
}

void TraceMemories::SetStackMemory(bool on) {
  if (on == trace_.StackMemory) return;
  trace_.StackMemory = on;
  if (!on) {
    // The newest memory becomes active before the older ones go, so the index doesn't point past
    // the end.
    SetActiveMemory(0);
    while (trace_.RawMemories.size() > 1) {
      trace_.RawMemories.pop_back();
      trace_.FormattedMemories.pop_back();
    }
  }
  trace_.Changed();
}

void TraceMemories::SetActiveMemory(int m) {
  // std::clamp needs an upper bound not below the lower one, so the empty case is handled apart.
  // With three memories, 7 becomes 2.
  m = MemoryCount() == 0 ? 0 : std::clamp(m, 0, MemoryCount() - 1);
  if (m == trace_.ActiveMemory) return;
  trace_.ActiveMemory = m;
  if (trace_.DataMath != kMathOff) trace_.Recalculate();
  trace_.Changed();
}

void TraceMemories::SetDataMath(int k) {
  if (k < kMathDivide || k > kMathOff) return;
  // Any math but off needs a memory to work with; off is accepted without one, which
  // EraseMemoryAll relies on.
  if (k == trace_.DataMath || (k != kMathOff && trace_.RawMemories.empty())) return;
  trace_.DataMath = k;
  trace_.Recalculate();
  trace_.Changed();
}

}  // namespace orbel
