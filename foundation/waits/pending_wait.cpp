#include "foundation/waits/pending_wait.h"

#include <stdexcept>
#include <utility>

#include "foundation/waits/waits.h"

namespace orbel {

TPendingWait::TPendingWait(std::chrono::milliseconds slice)
    : slice_(slice), self_(std::make_shared<TPendingWait*>(this)) {}

TPendingWait::~TPendingWait() {
  if (sliceTimer_ != 0 && platform::hasMainLoop()) platform::mainLoop().stopTimer(sliceTimer_);
}

void TPendingWait::Park(Condition pending, Continuation then) {
  if (parked_) throw std::logic_error("a second wait while one is parked");
  platform::EventLoop& loop = platform::mainLoop();  // without a loop nothing parks
  pending_ = std::move(pending);
  then_ = std::move(then);
  parked_ = true;
  // Parked during the shut-down: end from the loop, as soon as it runs.
  if (IsFinalizing()) {
    PostRecheck();
    return;
  }
  sliceTimer_ = loop.startPeriodic(slice_, [this] { Recheck(); });
}

void TPendingWait::PostRecheck() {
  if (!parked_ || recheckPosted_) return;
  recheckPosted_ = true;
  platform::mainLoop().post([self = std::weak_ptr<TPendingWait*>(self_)] {
    if (auto wait = self.lock()) {
      (*wait)->recheckPosted_ = false;
      (*wait)->Recheck();
    }
  });
}

void TPendingWait::Recheck() {
  if (!parked_) return;
  if (IsFinalizing()) {
    End(WaitEnd::Finalized);
    return;
  }
  if (!pending_()) End(WaitEnd::Held);
}

void TPendingWait::Abort() {
  if (parked_) End(WaitEnd::Aborted);
}

void TPendingWait::End(WaitEnd how) {
  // Cleared before the continuation runs: it may park this wait again.
  Continuation then = std::move(then_);
  pending_ = {};
  parked_ = false;
  if (sliceTimer_ != 0) platform::mainLoop().stopTimer(sliceTimer_);
  sliceTimer_ = 0;
  if (then) then(how);
}

}  // namespace orbel
