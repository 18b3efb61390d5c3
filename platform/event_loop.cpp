#include "platform/event_loop.h"

#include <atomic>
#include <stdexcept>

namespace orbel::platform {
namespace {
// Read from worker threads (the stopwatch), written by the program entry.
std::atomic<EventLoop*> installed{nullptr};
}  // namespace

EventLoop& mainLoop() {
  EventLoop* loop = installed.load();
  if (loop == nullptr) throw std::logic_error("no main event loop installed");
  return *loop;
}

void installMainLoop(EventLoop* loop) { installed.store(loop); }

bool hasMainLoop() { return installed.load() != nullptr; }

}  // namespace orbel::platform
