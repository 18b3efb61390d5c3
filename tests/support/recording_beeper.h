#pragma once
// A beeper that records every tone instead of sounding it. While held, a tone's Beep call
// waits until Release(), so a test can look at the setup while a tone "sounds".
#include "foundation/alerts/beeper.h"

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace orbel::test {

class RecordingBeeper : public Beeper {
public:
  using Tone = std::pair<int, int>;  // frequency in Hz, duration in ms

  void Beep(int frequencyHz, int durationMs) override {
    std::unique_lock lock(mutex_);
    tones_.emplace_back(frequencyHz, durationMs);
    changed_.notify_all();
    changed_.wait(lock, [this] { return !held_; });
  }

  void Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void Release() {
    std::lock_guard lock(mutex_);
    held_ = false;
    changed_.notify_all();
  }
  // Waits until count tones have started.
  void WaitForTones(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return tones_.size() >= count; });
  }
  std::vector<Tone> Tones() const {
    std::lock_guard lock(mutex_);
    return tones_;
  }

private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  std::vector<Tone> tones_;
};

}  // namespace orbel::test
