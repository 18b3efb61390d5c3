#pragma once
// The modal wait of long procedures: a requested sweep of a scan range, shown until it
// completes (true), is aborted, the wait is cancelled or the sweep engine stops sweeping (its
// link lost: false). The wait pumps the loop; the form only shows the text and offers Cancel.
#include <functional>
#include <optional>
#include <string>

#include "platform/event_loop.h"

namespace orbel {

class TRawScanRange;

class TWaitingFor {
public:
  explicit TWaitingFor(platform::EventLoop& loop) : loop_(loop) {}

  // One asynchronous sweep of the range (the caller's channel's).
  bool WaitMeasurement(TRawScanRange& range);
  // The Cancel button; also what ends a wait when the program shuts down.
  void Cancel();
  // Whether the sweep engine sweeps: one that stopped (its link lost) drops a request without a
  // word, so a wait on it ends (the program gives the engine's; none: never asked).
  void SetEngineSweeping(std::function<bool()> sweeping) { sweeping_ = std::move(sweeping); }

  const std::string& Text() const { return text_; }
  bool Waiting() const { return waiting_; }

private:
  bool RunModal();

  platform::EventLoop& loop_;
  std::function<bool()> sweeping_;
  std::string text_;
  std::optional<bool> result_;
  bool waiting_ = false;
};

}  // namespace orbel
