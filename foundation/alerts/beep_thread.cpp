#include "foundation/alerts/beep_thread.h"

#include <utility>

namespace orbel {

TBeepThread::TBeepThread(std::shared_ptr<BeepChannel> channel, int frequencyHz, int durationMs)
    : thread_([this, channel = std::move(channel), frequencyHz, durationMs] {
        try {
          channel->beeper->Beep(frequencyHz, durationMs);
        } catch (...) {
          // A failed tone only ends the thread; the state is cleared all the same.
        }
        channel->state.store(0);
        finished_.store(true);
      }) {}

TBeepThread::~TBeepThread() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace orbel
