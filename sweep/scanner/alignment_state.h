#pragma once
// The receivers' ADC alignment in progress (sweep/adjust/adc_alignment.h): the start-up deferred
// until it ends, the passes run, the current pass's programme and the levels it measured.
#include "link/link_records.h"

#include <array>
#include <functional>
#include <span>

namespace orbel {

class TAlignmentState {
public:
  // Whether a start waits for the alignment to end.
  bool Deferring() const { return static_cast<bool>(deferredStart_); }
  int Passes() const { return passes_; }
  int RangesDone() const { return rangesDone_; }
  // dB: receiver 0 state 1, state 0, receiver 1 state 1, state 0.
  const std::array<double, 4>& Levels() const { return levels_; }
  const TCommandList& Programme() const { return programme_; }

  // An alignment begins: `start` runs when it ends; passes count from 0.
  void Begin(std::function<void()> start) {
    deferredStart_ = std::move(start);
    passes_ = 0;
  }
  // A pass begins with its programme; its ranges count from 0.
  void BeginPass(TCommandList programme) {
    programme_ = std::move(programme);
    rangesDone_ = 0;
  }
  // A batch of the pass's replies: the levels and the range ends. True when this batch ended
  // the pass (both ranges done), which then counts.
  bool AddReplies(std::span<const TReply> replies);
  // The deferred start, taken out (empty when none waits).
  std::function<void()> TakeDeferredStart() {
    auto start = std::move(deferredStart_);
    deferredStart_ = nullptr;
    return start;
  }

private:
  friend struct TScannerTestAccess;

  std::function<void()> deferredStart_;
  TCommandList programme_;
  int rangesDone_ = 0;
  int passes_ = 0;
  std::array<double, 4> levels_{};
};

}  // namespace orbel
