#pragma once
// What the global status registers read of the sweep engine, the traces' limit tests and the
// windows in use. Until those are wired the empty hooks stand in: the sweep holds, no window
// is in use, and no sweep event arrives unless a caller reports it.
#include <functional>
#include <vector>

namespace orbel {

struct AnalyzerContext;

enum class TriggerState { Hold = 0, WaitingForTrigger = 1, Measuring = 2 };

// One trace's limit tests: true only where the test is on and failed.
struct TraceLimitResult {
  bool limitFailed = false;
  bool rippleLimitFailed = false;
};

// The three sweep-engine events the registers follow.
struct SweepEventHandlers {
  std::function<void(TriggerState)> sweepStateChanged;
  std::function<void()> sweepCycleComplete;
  std::function<void()> sweepInterrupted;  // the cycle restarted or the analyzer was lost
};

struct GlobalStatusSources {
  std::function<TriggerState()> sweepState;
  // The windows in use of the registers' session (TGPIB::SetContext; null: none given) in
  // their order, each with its traces in the window's order.
  std::function<std::vector<std::vector<TraceLimitResult>>(const AnalyzerContext*)> windowsInUse;
  // Installs the handlers in the sweep engine; empty handlers remove them.
  std::function<void(const SweepEventHandlers&)> connectSweepEvents;
};

}  // namespace orbel
