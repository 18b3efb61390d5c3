#pragma once
// The spin button of a numeric value editor: which half the pointer is over, the picture
// that shows it, and the repeated steps while the button is held (one at once, the next
// after 1000 ms, then one every 100 ms, steps of 10 from the 16th repeat on). The repeat
// timer is a timer of the main event loop.
#include "platform/event_loop.h"

#include <functional>
#include <string>

namespace orbel {

// The spin button's picture for its width: "UpDownTriangles1" under 14 pixels, "...2" up
// to 17, "...3" from 18; direction +1 picks "UpOnlyTriangle<n>", -1 "DownOnlyTriangle<n>".
std::string SpinPictureName(int buttonWidth, int direction);

class TSpinRepeat {
public:
  struct TActions {
    std::function<void(int rate)> increment;  // one step of rate (+-1 or +-10)
    std::function<void()> endIncrement;       // the button was released
    std::function<void()> changed;            // the picture changed
  };
  explicit TSpinRepeat(TActions actions) : actions_(std::move(actions)) {}
  ~TSpinRepeat();
  TSpinRepeat(const TSpinRepeat&) = delete;
  TSpinRepeat& operator=(const TSpinRepeat&) = delete;

  void SetSize(int width, int height);
  int Width() const { return width_; }

  void PointerEnter();
  void PointerLeave();
  // y in the button's coordinates.
  void PointerMove(int y);
  void Press();
  void Release();

  // +1 upper half, -1 lower half, 0 none.
  int Direction() const { return direction_; }
  bool ButtonDown() const { return buttonDown_; }
  bool PointerOnButton() const { return pointerOn_; }
  int RepeatCount() const { return repeatCount_; }
  std::string PictureName() const { return SpinPictureName(width_, direction_); }

private:
  void SetDirection(int direction);
  void Tick();
  void StopTimer();

  TActions actions_;
  int width_ = 0;
  int height_ = 0;
  int direction_ = 0;
  bool buttonDown_ = false;
  bool pointerOn_ = false;
  int repeatCount_ = 0;
  platform::TimerId timer_ = 0;
};

}  // namespace orbel
