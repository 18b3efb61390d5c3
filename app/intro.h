#pragma once
// The start-up splash's life: it closes 12 s after it was made, at once (10 ms) when the main
// window stays hidden or there is no logo, and soon after the instrument is ready.
#include <chrono>
#include <functional>

#include "platform/event_loop.h"

namespace orbel {

inline constexpr std::chrono::milliseconds kIntroShowTime{12000};
inline constexpr std::chrono::milliseconds kIntroCloseSoon{10};

class TIntro {
public:
  // `onClose` hides and frees the splash's window; it runs once.
  TIntro(platform::EventLoop& loop, bool hideMainWindow, bool hasLogo, std::function<void()> onClose);
  ~TIntro();
  TIntro(const TIntro&) = delete;
  TIntro& operator=(const TIntro&) = delete;

  // Whether the splash shows at all.
  bool Shown() const { return shown_; }
  bool Closed() const { return closed_; }
  // The instrument is ready (or a question is about to be asked): close at the next tick.
  void CloseSoon();

private:
  void Arm(std::chrono::milliseconds delay);
  void Close();

  platform::EventLoop& loop_;
  std::function<void()> onClose_;
  platform::TimerId timer_ = 0;
  bool shown_ = false;
  bool closed_ = false;
};

}  // namespace orbel
