#pragma once
// One tone on a short-lived thread of its own, so that the main thread doesn't wait for it.
#include "foundation/alerts/beeper.h"

#include <atomic>
#include <memory>
#include <thread>

namespace orbel {

// What the setup and its tone threads share: the beeper and the beep state (0 silent,
// 1 a completion tone sounds, 2 a warning tone sounds). Held by shared pointer so that a tone
// that is still sounding keeps it alive.
struct BeepChannel {
  explicit BeepChannel(std::shared_ptr<Beeper> b) : beeper(std::move(b)) {}
  std::shared_ptr<Beeper> beeper;
  std::atomic<int> state{0};
};

class TBeepThread {
public:
  // Starts the tone at once. When it has ended (or the beeper failed) the beep state goes to 0.
  TBeepThread(std::shared_ptr<BeepChannel> channel, int frequencyHz, int durationMs);
  // Waits for the tone to end.
  ~TBeepThread();
  TBeepThread(const TBeepThread&) = delete;
  TBeepThread& operator=(const TBeepThread&) = delete;

  bool Finished() const { return finished_.load(); }

private:
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace orbel
