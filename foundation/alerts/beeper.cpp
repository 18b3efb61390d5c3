/*
 * Plays sine tones through ALSA, or nothing where the library can't be used. MakeSoundBeeper
 * decides this once, by loading the library and asking Complete whether the needed functions were
 * found. Each Beep opens, sets up, fills, drains and closes the device within one call, so no
 * device handle outlives its tone. The call blocks while the tone plays and reports no failure.
 */
#include "foundation/alerts/beeper.h"

#include <cmath>
#include <cstdint>
#include <dlfcn.h>
#include <numbers>
#include <vector>

namespace orbel {
namespace {

// The few ALSA calls a tone needs. The library is opened at run time so that the program
// neither builds nor starts against it.
struct snd_pcm;
using PcmOpen = int (*)(snd_pcm**, const char*, int stream, int mode);
using PcmSetParams = int (*)(snd_pcm*, int format, int access, unsigned channels, unsigned rate,
                             int softResample, unsigned latencyUs);
using PcmWritei = long (*)(snd_pcm*, const void*, unsigned long frames);
using PcmRecover = int (*)(snd_pcm*, int err, int silent);
using PcmNonblock = int (*)(snd_pcm*, int nonblock);
using PcmDrain = int (*)(snd_pcm*);
using PcmClose = int (*)(snd_pcm*);

// These must equal the enumerators in ALSA's own headers, which aren't included here.
constexpr int kStreamPlayback = 0;
constexpr int kModeNonblock = 1;
constexpr int kFormatS16Le = 2;
constexpr int kAccessRwInterleaved = 3;
constexpr unsigned kRate = 48000;
// Bounds the sample buffer: 10000 ms at 48000 Hz are 480000 samples, or 960000 bytes.
constexpr int kLongestToneMs = 10000;

// Lets callers beep without testing for a missing sound system.
class SilentBeeper : public Beeper {
public:
  void Beep(int, int) override {}
};

class AlsaBeeper : public Beeper {
public:
  // Takes over the library handle, which the destructor closes.
  explicit AlsaBeeper(void* lib) : lib_(lib) {
    open_ = reinterpret_cast<PcmOpen>(dlsym(lib, "snd_pcm_open"));
    setParams_ = reinterpret_cast<PcmSetParams>(dlsym(lib, "snd_pcm_set_params"));
    writei_ = reinterpret_cast<PcmWritei>(dlsym(lib, "snd_pcm_writei"));
    recover_ = reinterpret_cast<PcmRecover>(dlsym(lib, "snd_pcm_recover"));
    nonblock_ = reinterpret_cast<PcmNonblock>(dlsym(lib, "snd_pcm_nonblock"));
    drain_ = reinterpret_cast<PcmDrain>(dlsym(lib, "snd_pcm_drain"));
    close_ = reinterpret_cast<PcmClose>(dlsym(lib, "snd_pcm_close"));
    freeConfig_ = reinterpret_cast<FreeConfig>(dlsym(lib, "snd_config_update_free_global"));
  }
  // The library keeps the configuration it read at the first open until told to free it.
  ~AlsaBeeper() override {
    // Has to run before dlclose, which may unmap the function's code.
    if (freeConfig_) freeConfig_();
    dlclose(lib_);
  }

  // freeConfig_ isn't required: no tone needs it and the destructor tests it.
  bool Complete() const { return open_ && setParams_ && writei_ && recover_ && nonblock_ && drain_ && close_; }

  void Beep(int frequencyHz, int durationMs) override {
    if (frequencyHz <= 0 || durationMs <= 0) return;
    if (durationMs > kLongestToneMs) durationMs = kLongestToneMs;
    // Opening without blocking, so a busy or absent device skips the tone instead of hanging.
    snd_pcm* pcm = nullptr;
    if (open_(&pcm, "default", kStreamPlayback, kModeNonblock) < 0 || pcm == nullptr) return;
    // Back to blocking mode, so that writei_ waits for room instead of failing when the buffer is
    // full. The last arguments allow resampling and ask for 50 ms of latency.
    if (nonblock_(pcm, 0) == 0 &&
        setParams_(pcm, kFormatS16Le, kAccessRwInterleaved, 1, kRate, 1, 50000) == 0) {
      std::vector<std::int16_t> samples = Tone(frequencyHz, durationMs);
      const std::int16_t* p = samples.data();
      unsigned long left = samples.size();
      while (left > 0) {
        long n = writei_(pcm, p, left);
        // A negative count is an error such as an underrun. If recover_ succeeds, the loop offers
        // the same samples again; otherwise the rest of the tone is dropped.
        if (n < 0 && recover_(pcm, static_cast<int>(n), 1) < 0) break;
        if (n > 0) {
          // A write may take fewer frames than offered. With one channel a frame is one sample, so
          // p advances by n.
          p += n;
          left -= static_cast<unsigned long>(n);
        }
      }
      // Waits until the queued samples have played; closing at once could cut off the end.
      drain_(pcm);
    }
    close_(pcm);
  }

private:
  // A sine at a third of full scale with 5 ms ramps at both ends, which keeps it from clicking.
  static std::vector<std::int16_t> Tone(int frequencyHz, int durationMs) {
    const std::size_t frames = static_cast<std::size_t>(kRate) * static_cast<std::size_t>(durationMs) / 1000;
    // Normally 240 frames. Half the length is the limit for short tones, so the ramps don't
    // overlap: 1 ms has 48 frames and ramps of 24.
    const std::size_t ramp = std::min<std::size_t>(kRate / 200, frames / 2);
    std::vector<std::int16_t> out(frames);
    const double step = 2 * std::numbers::pi * frequencyHz / kRate;
    for (std::size_t i = 0; i < frames; ++i) {
      double gain = 1.0;
      if (ramp > 0 && i < ramp) gain = static_cast<double>(i) / ramp;
      // The extra 1 brings the last sample to exactly zero, like the first.
      if (ramp > 0 && frames - i <= ramp) gain = static_cast<double>(frames - i - 1) / ramp;
      out[i] = static_cast<std::int16_t>(std::lround(10000.0 * gain * std::sin(step * static_cast<double>(i))));
    }
    return out;
  }

  void* lib_;
  PcmOpen open_ = nullptr;
  PcmSetParams setParams_ = nullptr;
  PcmWritei writei_ = nullptr;
  PcmRecover recover_ = nullptr;
  PcmNonblock nonblock_ = nullptr;
  PcmDrain drain_ = nullptr;
  PcmClose close_ = nullptr;
  using FreeConfig = int (*)();
  FreeConfig freeConfig_ = nullptr;
};

}  // namespace

std::unique_ptr<Beeper> MakeSoundBeeper() {
  if (void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
    auto alsa = std::make_unique<AlsaBeeper>(lib);
    // If a function is missing, alsa goes out of scope here and its destructor closes the library.
    if (alsa->Complete()) return alsa;
  }
  return std::make_unique<SilentBeeper>();
}

}  // namespace orbel
