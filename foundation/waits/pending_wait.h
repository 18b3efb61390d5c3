#pragma once
// TPendingWait: the one form of a remote wait, shared by the SCPI connections and the
// automation members. A wait that must not nest parks instead: its owner returns to the loop,
// and the wait's condition is tested again whenever the owner relays an event (Recheck,
// PostRecheck) and at least once per slice from a timer. The continuation runs exactly once:
// when the condition no longer holds, when the owner ends the wait (its caller went away), or
// at shut-down, when the wait ends as every wait of the program does, with "Finalized".
// Main thread only; needs an installed main loop (platform/event_loop.h).
#include <chrono>
#include <functional>
#include <memory>

#include "platform/event_loop.h"

namespace orbel {

enum class WaitEnd {
  Held,       // the condition no longer holds
  Aborted,    // the owner ended the wait
  Finalized,  // the program shuts down
};

class TPendingWait {
public:
  using Condition = std::function<bool()>;  // true while the wait goes on
  using Continuation = std::function<void(WaitEnd)>;

  explicit TPendingWait(std::chrono::milliseconds slice = std::chrono::seconds(1));
  TPendingWait(const TPendingWait&) = delete;
  TPendingWait& operator=(const TPendingWait&) = delete;
  // A wait still parked ends without its continuation.
  ~TPendingWait();

  // Parks until the condition no longer holds; the caller has found that it holds now. A
  // second park while parked is a programming error (std::logic_error).
  void Park(Condition pending, Continuation then);
  bool Parked() const { return parked_; }

  // Tests the condition now (and the shut-down), ending the wait when it is over.
  void Recheck();
  // The same from the loop, soon; several posts before it runs make one test.
  void PostRecheck();
  // Ends a parked wait now with WaitEnd::Aborted; does nothing otherwise.
  void Abort();

private:
  void End(WaitEnd how);

  std::chrono::milliseconds slice_;
  Condition pending_;
  Continuation then_;
  bool parked_ = false;
  bool recheckPosted_ = false;
  platform::TimerId sliceTimer_ = 0;
  // This wait while it lives, for callbacks posted to the loop.
  std::shared_ptr<TPendingWait*> self_;
};

}  // namespace orbel
