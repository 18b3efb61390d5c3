#pragma once
// The memories of a trace and its data math (TraceMemories, reached as TTrace::Memories()):
// up to eight snapshots of the measured values, newest first, each with its formatted values,
// and the data math with the active memory. The arrays stay the trace's, since its chain reads
// them point by point; this part fills, erases and reads them (its count and array readers are
// defined inline in trace.h, beside the trace they read).
#include <deque>
#include <string>
#include <vector>

#include "foundation/numerics/complex.h"
#include "model/touchstone_read.h"
#include "trace/values/value_pair.h"

namespace orbel {

class TTrace;

class TraceMemories {
public:
  explicit TraceMemories(TTrace& trace) : trace_(trace) {}
  TraceMemories(const TraceMemories&) = delete;
  TraceMemories& operator=(const TraceMemories&) = delete;

  int MemoryCount() const;
  void Memorize();
  void EraseMemory(int m);
  void EraseMemoryAll();
  void SetStackMemory(bool on);
  void SetActiveMemory(int m);
  void SetDataMath(int k);
  void SetDataMathText(const std::string& text);
  std::string GetDataMathText() const;
  // The remote writes of the newest memory, two values a point.
  void SetFormattedMemory(const std::vector<double>& values);
  void SetDataMemory(const std::vector<double>& values);
  // A slot for a new memory: a new one in front when stacking (or none yet), else the newest.
  void PrepareMemorySlot(bool stack);

  // ---- external data into the newest memory; false (nothing changed) when refused
  bool LoadMemoryData(const std::vector<double>& frequencies, const std::vector<Complex>& values);
  bool LoadTouchstoneIntoMemory(const TTouchstoneData& file, int onePortIndex);

  // ---- reading
  Complex GetInterpolatedMemory(int m, double x) const;
  ValuePair GetMemoryFormattedValue(int m, int i) const;
  ValuePair GetMemoryFormattedValueAt(int m, double x) const;
  const std::deque<std::vector<Complex>>& GetRawMemories() const;
  const std::deque<std::vector<ValuePair>>& GetFormattedMemories() const;

private:
  // The count check and the slot of a remote memory write; whether a memory existed before.
  bool PrepareMemoryWrite(const std::vector<double>& values);

  TTrace& trace_;
};

}  // namespace orbel
