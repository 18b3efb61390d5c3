#pragma once
// The sweep engine's events for the waits of a front end that does not read them through the
// SCPI connections (the automation server's SINGle and WAIT): the program relays the events
// the global status registers receive to this list, and each wait listens while it waits.
#include <functional>
#include <memory>
#include <vector>

#include "sweep/scanner/scanner.h"

namespace orbel {

struct SweepEventListener {
  std::function<void(TSweepState)> stateChanged;
  std::function<void()> cycleComplete;
  std::function<void()> interrupted;
};

class SweepEventListeners {
public:
  // Listens until the returned handle goes; the handle may outlive the list.
  using Subscription = std::shared_ptr<void>;
  Subscription Listen(SweepEventListener listener);

  void StateChanged(TSweepState state);
  void CycleComplete();
  void Interrupted();

private:
  struct Entry {
    SweepEventListener listener;
    bool active = true;
  };
  template <class Fn>
  void Notify(Fn fn);

  std::shared_ptr<std::vector<std::shared_ptr<Entry>>> entries_ = std::make_shared<std::vector<std::shared_ptr<Entry>>>();
};

}  // namespace orbel
