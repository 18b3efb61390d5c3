/*
 * Drives a spin button from pointer and timer events. Pointer moves choose the direction, Press
 * takes the first step and starts the timer, and each Tick steps again and restarts it until
 * Release ends the run. Steps and picture changes leave through the callbacks in actions_, each of
 * which may be empty.
 */
#include "controls/editors/spin_repeat.h"

#include <chrono>

namespace orbel {
namespace {

constexpr auto kFirstRepeat = std::chrono::milliseconds(1000);
constexpr auto kNextRepeats = std::chrono::milliseconds(100);
constexpr int kSlowRepeats = 15;  // repeats before the steps become 10
constexpr int kFastStep = 10;

}  // namespace

std::string SpinPictureName(int buttonWidth, int direction) {
  const char* size = buttonWidth < 14 ? "1" : buttonWidth < 18 ? "2" : "3";
  const char* kind = direction > 0 ? "UpOnlyTriangle" : direction < 0 ? "DownOnlyTriangle" : "UpDownTriangles";
  return std::string(kind) + size;
}

TSpinRepeat::~TSpinRepeat() { StopTimer(); }

void TSpinRepeat::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void TSpinRepeat::SetDirection(int direction) {
  if (direction == direction_) return;
  direction_ = direction;
  if (actions_.changed) actions_.changed();
}

void TSpinRepeat::PointerEnter() { pointerOn_ = true; }

void TSpinRepeat::PointerLeave() {
  pointerOn_ = false;
  // While the button is held the direction survives, so the steps resume when the pointer comes
  // back.
  if (!buttonDown_) SetDirection(0);
}

void TSpinRepeat::PointerMove(int y) {
  if (buttonDown_) return;
  SetDirection(2 * y < height_ ? +1 : -1);
}

void TSpinRepeat::Press() {
  buttonDown_ = true;
  // A press before any pointer move has no half to step towards.
  if (direction_ != 0 && actions_.increment) actions_.increment(direction_);
  StopTimer();
  repeatCount_ = 0;
  timer_ = platform::mainLoop().startTimer(kFirstRepeat, [this] { Tick(); });
}

void TSpinRepeat::Tick() {
  timer_ = 0;
  // repeatCount_ holds the ticks before this one: the 16th tick sees 15 and is the first to step
  // by 10.
  const int step = repeatCount_ >= kSlowRepeats ? kFastStep : 1;
  if (pointerOn_ && direction_ != 0) {
    if (actions_.increment) actions_.increment(direction_ * step);
  } else {
    repeatCount_ = 0;
  }
  ++repeatCount_;
  // The increment callback may have called Release or Press, so a new timer starts only if the
  // button is still down and no other timer runs.
  if (buttonDown_ && timer_ == 0) timer_ = platform::mainLoop().startTimer(kNextRepeats, [this] { Tick(); });
}

void TSpinRepeat::Release() {
  if (!buttonDown_) return;
  buttonDown_ = false;
  StopTimer();
  if (actions_.endIncrement) actions_.endIncrement();
  if (!pointerOn_) SetDirection(0);
}

void TSpinRepeat::StopTimer() {
  if (timer_ == 0) return;
  platform::mainLoop().stopTimer(timer_);
  timer_ = 0;
}

}  // namespace orbel
