#pragma once
// The activity gauge (TimGauge): on the control's colour, a band of vertical lines that shades
// from that colour at its tail to 60 % of it at its head travels across the control as the
// percentage grows, wrapping at 100. Its owner steps it (a channel window on every refresh) or
// it animates itself from a timer of the main loop.
#include "controls/control.h"
#include "platform/event_loop.h"

#include <cstdint>
#include <vector>

namespace orbel {

enum class TGaugeDirection { gdLeft = 0, gdRight = 1, gdBoth = 2 };
enum class TGaugeBorderStyle { bsNone = 0, bsSingle = 1 };

// The colour of band line `index` of a band `size` lines long: the colour itself at index 0,
// 60 % of it at the last index, each byte interpolated with integer division.
TColor GaugeShade(TColor color, int index, unsigned size);

struct TGaugeLine {
  int x = 0;
  int shade = 0;  // index for GaugeShade
  friend bool operator==(const TGaugeLine&, const TGaugeLine&) = default;
};

// The band's lines inside `r` (already shrunk by the border) for a head at `percent`,
// travelling in `direction` (gdLeft or gdRight): the darkest line is the head.
std::vector<TGaugeLine> GaugeBand(const TRect& r, int percent, unsigned size, TGaugeDirection direction);

class TimGauge : public TControl {
public:
  TimGauge();
  ~TimGauge() override;

  int Percent() const { return percent_; }
  // Limited to 0..100.
  void SetPercent(int percent);
  TGaugeDirection GaugeDirection() const { return direction_; }
  // gdBoth keeps the present direction until the next wrap.
  void SetGaugeDirection(TGaugeDirection d);
  TGaugeDirection GaugeDirectionNow() const { return directionNow_; }
  unsigned GaugeSize() const { return gaugeSize_; }
  // Limited to the control's width.
  void SetGaugeSize(unsigned size);
  TGaugeBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TGaugeBorderStyle s) { Store(borderStyle_, s); }
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool on) { Store(ctl3D_, on); }
  unsigned Interval() const { return interval_; }
  // While animating the timer takes the new period at once.
  void SetInterval(unsigned ms);
  unsigned StepSize() const { return stepSize_; }
  // Values of 100 and more are ignored.
  void SetStepSize(unsigned step);

  // Adds `steps` percent; past 100 the head wraps to 0 (and gdBoth turns round).
  void Next(unsigned steps);
  // The timer runs on the main loop, calling Next(StepSize) every Interval.
  void StartAnimation();
  void StopAnimation();
  bool IsAnimating() const { return timer_ != 0; }

  void Paint(TCanvas& canvas) const;

private:
  void StartTimer();
  void StopTimer();

  int percent_ = 0;
  TGaugeDirection direction_ = TGaugeDirection::gdRight;
  TGaugeDirection directionNow_ = TGaugeDirection::gdRight;
  unsigned gaugeSize_ = 50;
  TGaugeBorderStyle borderStyle_ = TGaugeBorderStyle::bsSingle;
  bool ctl3D_ = false;
  unsigned interval_ = 10;
  unsigned stepSize_ = 1;
  platform::TimerId timer_ = 0;
};

}  // namespace orbel
