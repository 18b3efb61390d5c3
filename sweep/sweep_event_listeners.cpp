#include "sweep/sweep_event_listeners.h"

#include <algorithm>

namespace orbel {

SweepEventListeners::Subscription SweepEventListeners::Listen(SweepEventListener listener) {
  auto entry = std::make_shared<Entry>();
  entry->listener = std::move(listener);
  entries_->push_back(entry);
  std::weak_ptr<std::vector<std::shared_ptr<Entry>>> list = entries_;
  // The handle takes its entry out of the list when it goes, if the list is still there.
  return std::shared_ptr<void>(nullptr, [list, entry](void*) {
    entry->active = false;
    if (auto entries = list.lock()) std::erase(*entries, entry);
  });
}

template <class Fn>
void SweepEventListeners::Notify(Fn fn) {
  // A listener may end its own wait (and its subscription) from the event: run over a copy.
  const std::vector<std::shared_ptr<Entry>> entries = *entries_;
  for (const auto& entry : entries)
    if (entry->active) fn(entry->listener);
}

void SweepEventListeners::StateChanged(TSweepState state) {
  Notify([state](const SweepEventListener& l) {
    if (l.stateChanged) l.stateChanged(state);
  });
}

void SweepEventListeners::CycleComplete() {
  Notify([](const SweepEventListener& l) {
    if (l.cycleComplete) l.cycleComplete();
  });
}

void SweepEventListeners::Interrupted() {
  Notify([](const SweepEventListener& l) {
    if (l.interrupted) l.interrupted();
  });
}

}  // namespace orbel
