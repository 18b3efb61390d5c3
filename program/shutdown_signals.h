#pragma once
// SIGTERM, SIGINT and SIGHUP end the program as a session end does: the handler only writes a
// byte into a pipe, and the loop's watch on the pipe runs the shut-down on the main thread.
#include <functional>

#include "platform/event_loop.h"

namespace orbel {

class ShutdownSignals {
public:
  ShutdownSignals(platform::EventLoop& loop, std::function<void()> onSignal);
  ~ShutdownSignals();
  ShutdownSignals(const ShutdownSignals&) = delete;
  ShutdownSignals& operator=(const ShutdownSignals&) = delete;

private:
  platform::EventLoop& loop_;
  platform::WatchId watch_ = 0;
  std::function<void()> onSignal_;
};

}  // namespace orbel
