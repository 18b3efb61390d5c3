// Memory traces and data math: up to eight snapshots of the measured values, newest first.
#include <algorithm>

#include "foundation/errors.h"
#include "trace/parameter_names.h"
#include "trace/trace.h"

namespace orbel {

void TTrace::PrepareMemorySlot(bool stack) {
  if (stack || RawMemories.empty()) {
    RawMemories.emplace_front();
    FormattedMemories.emplace_front();
  }
  const size_t n = static_cast<size_t>(PointCount());
  RawMemories.front().resize(n);
  FormattedMemories.front().resize(n);
  if (RawMemories.size() > static_cast<size_t>(kMaxMemories)) {
    RawMemories.pop_back();
    FormattedMemories.pop_back();
  }
}

void TTrace::Memorize() {
  // Measured first, so a port the scan range refuses leaves the memories as they were.
  std::vector<Complex> values(static_cast<size_t>(PointCount()));
  for (int i = 0; i < PointCount(); ++i) values[static_cast<size_t>(i)] = GetMeasuredValue(i);
  PrepareMemorySlot(StackMemory);
  RawMemories.front() = std::move(values);
  RecalculateMemories();
  if (DataMath != kMathOff) Recalculate();
  Changed();
}

// The count check and the slot of a remote memory write; whether a memory existed before.
bool TTrace::PrepareMemoryWrite(const std::vector<double>& values) {
  if (values.size() != 2 * static_cast<size_t>(PointCount())) throw ExecutionError();
  const bool had = !RawMemories.empty();
  PrepareMemorySlot(StackMemory);
  return had;
}

void TTrace::SetDataMemory(const std::vector<double>& values) {
  const bool had = PrepareMemoryWrite(values);
  for (size_t i = 0; i < RawMemories.front().size(); ++i) RawMemories.front()[i] = {values[2 * i], values[2 * i + 1]};
  if (TraceDisplay == kDisplayData && !had) TraceDisplay = kDisplayDataAndMemory;
  RecalculateMemories();
  if (DataMath != kMathOff) Recalculate();
  Changed();
}

void TTrace::SetFormattedMemory(const std::vector<double>& values) {
  const bool had = PrepareMemoryWrite(values);
  for (size_t i = 0; i < RawMemories.front().size(); ++i) {
    RawMemories.front()[i] = {};
    const Complex v = ValuePairToData({values[2 * i], values[2 * i + 1]});
    FormattedMemories.front()[i] = {v.re, v.im};
  }
  if (TraceDisplay == kDisplayData && !had) TraceDisplay = kDisplayDataAndMemory;
  if (DataMath != kMathOff) Recalculate();
  Changed();
}

void TTrace::EraseMemory(int m) {
  if (m < 0 || m >= MemoryCount()) return;
  if (MemoryCount() == 1) return EraseMemoryAll();
  RawMemories.erase(RawMemories.begin() + m);
  FormattedMemories.erase(FormattedMemories.begin() + m);
  if (ActiveMemory >= MemoryCount()) SetActiveMemory(MemoryCount() - 1);
  else if (ActiveMemory >= m) Recalculate();
  Changed();
}

void TTrace::EraseMemoryAll() {
  RawMemories.clear();
  FormattedMemories.clear();
  SetDataMath(kMathOff);
  SetActiveMemory(0);
  if (TraceDisplay == kDisplayDataAndMemory) SetTraceDisplay(kDisplayData);
  else if (TraceDisplay == kDisplayMemory) SetTraceDisplay(kDisplayOff);
  Changed();
}

void TTrace::SetStackMemory(bool on) {
  if (on == StackMemory) return;
  StackMemory = on;
  if (!on) {
    SetActiveMemory(0);
    while (RawMemories.size() > 1) {
      RawMemories.pop_back();
      FormattedMemories.pop_back();
    }
  }
  Changed();
}

void TTrace::SetActiveMemory(int m) {
  m = MemoryCount() == 0 ? 0 : std::clamp(m, 0, MemoryCount() - 1);
  if (m == ActiveMemory) return;
  ActiveMemory = m;
  if (DataMath != kMathOff) Recalculate();
  Changed();
}

void TTrace::SetDataMath(int k) {
  if (k < kMathDivide || k > kMathOff) return;
  if (k == DataMath || (k != kMathOff && RawMemories.empty())) return;
  DataMath = k;
  Recalculate();
  Changed();
}

}  // namespace orbel
