/*
 * Ends the splash with a single timer: Arm stops it before starting it anew, closed_ lets onClose_
 * run only once, and the destructor stops the timer because its callback holds `this`.
 */
#include "app/intro.h"

namespace orbel {

TIntro::TIntro(platform::EventLoop& loop, bool hideMainWindow, bool hasLogo, std::function<void()> onClose)
    : loop_(loop), onClose_(std::move(onClose)), shown_(!hideMainWindow && hasLogo) {
  Arm(shown_ ? kIntroShowTime : kIntroCloseSoon);
}

TIntro::~TIntro() { loop_.stopTimer(timer_); }

void TIntro::Arm(std::chrono::milliseconds delay) {
  loop_.stopTimer(timer_);
  timer_ = loop_.startTimer(delay, [this] { Close(); });
}

void TIntro::CloseSoon() {
  if (!closed_) Arm(kIntroCloseSoon);
}

void TIntro::Close() {
  if (closed_) return;
  closed_ = true;
  shown_ = false;
  if (onClose_) onClose_();
}

}  // namespace orbel
