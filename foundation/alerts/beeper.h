#pragma once
// Sounds a tone. Beep blocks until the tone has ended (or was skipped), so callers run it on a
// thread of its own (TBeepThread).
#include <memory>

namespace orbel {

class Beeper {
public:
  virtual ~Beeper() = default;
  virtual void Beep(int frequencyHz, int durationMs) = 0;
};

// The machine's sound output through ALSA, loaded when the program runs; silent where ALSA or a
// sound device is missing. Safe to call from several threads.
std::unique_ptr<Beeper> MakeSoundBeeper();

}  // namespace orbel
