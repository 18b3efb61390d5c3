/*
 * Moves a shaded band across a control as a percentage advances. A periodic timer on the main loop
 * calls Next, which steps the percentage and wraps it; Paint then asks GaugeBand for the band's
 * vertical lines and GaugeShade for the colour of each. The direction in use is kept apart from
 * the configured one, so a two-way gauge can turn round at each wrap.
 */
#include "controls/progress_gauge.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace orbel {

TColor GaugeShade(TColor color, int index, unsigned size) {
  const TColor c = ColorToRGB(color);
  auto part = [&](int v) {
    const int d = v * 60 / 100;
    // With one shade there is no range to divide by size - 1, so the dark end is used. For v = 200
    // and size 5, index 0 gives 200, index 2 gives 160 and index 4 gives 120.
    if (size < 2) return d;
    return v + (d - v) * index / static_cast<int>(size - 1);
  };
  return RGB(part(RedOf(c)), part(GreenOf(c)), part(BlueOf(c)));
}

// For r from 0 to 99, 50 percent and size 20, p is 50 and o is 30: gdRight covers x 29 to 48,
// gdLeft 69 down to 50, the darkest line leading.
std::vector<TGaugeLine> GaugeBand(const TRect& r, int percent, unsigned size, TGaugeDirection direction) {
  const int w = r.right - r.left + 1;
  const int p = std::min(w, static_cast<int>(std::trunc(percent * w * 0.01 + 0.5)));
  const long long band = size;
  int n = 0, s = 0, o = 0;
  if (p > band) {
    n = static_cast<int>(band);
    o = p - n;
  } else if (p > 0) {
    n = p;  // cut at its tail
    s = static_cast<int>(band - p);
  }
  std::vector<TGaugeLine> lines;
  lines.reserve(static_cast<std::size_t>(std::max(n, 0)));
  for (int j = 0; j < n; ++j) {
    const int x = direction == TGaugeDirection::gdLeft ? r.right - o - j : r.left + o + j - 1;
    lines.push_back({x, s + j});
  }
  return lines;
}

TimGauge::TimGauge() { SetBounds(0, 0, 100, 25); }

// The timer's callback holds this, so it must not outlive the gauge.
TimGauge::~TimGauge() { StopTimer(); }

void TimGauge::SetPercent(int percent) { Store(percent_, std::clamp(percent, 0, 100)); }

void TimGauge::SetGaugeDirection(TGaugeDirection d) {
  if (d == direction_) return;
  direction_ = d;
  if (d != TGaugeDirection::gdBoth) directionNow_ = d;
  Invalidate();
}

void TimGauge::SetGaugeSize(unsigned size) {
  Store(gaugeSize_, std::min(size, static_cast<unsigned>(std::max(Width(), 0))));
}

void TimGauge::SetInterval(unsigned ms) {
  interval_ = ms;
  // The period is passed only when a timer starts, so a running one is restarted.
  if (IsAnimating()) {
    StopTimer();
    StartTimer();
  }
}

void TimGauge::SetStepSize(unsigned step) {
  if (step < 100) stepSize_ = step;
}

void TimGauge::Next(unsigned steps) {
  // Widened so that a huge step cannot wrap. 90 + 10 stays at 100; 95 + 10 restarts at 0 rather
  // than carrying 5 over.
  if (static_cast<unsigned long long>(steps) + static_cast<unsigned>(percent_) > 100) {
    percent_ = 0;
    if (direction_ == TGaugeDirection::gdBoth)
      directionNow_ = directionNow_ == TGaugeDirection::gdLeft ? TGaugeDirection::gdRight : TGaugeDirection::gdLeft;
  } else {
    percent_ += static_cast<int>(steps);
  }
  Invalidate();
}

void TimGauge::StartAnimation() {
  // A second timer would overwrite the first one's id, which could then no longer be stopped.
  if (!IsAnimating()) StartTimer();
}

void TimGauge::StopAnimation() { StopTimer(); }

void TimGauge::StartTimer() {
  // A zero period would spin the loop; one millisecond is the least.
  const auto period = std::chrono::milliseconds(std::max(interval_, 1u));
  timer_ = platform::mainLoop().startPeriodic(period, [this] { Next(stepSize_); });
}

void TimGauge::StopTimer() {
  if (timer_ != 0 && platform::hasMainLoop()) platform::mainLoop().stopTimer(timer_);
  timer_ = 0;
}

void TimGauge::Paint(TCanvas& canvas) const {
  TRect r{0, 0, Width(), Height()};
  if (borderStyle_ == TGaugeBorderStyle::bsSingle) {
    if (ctl3D_) {
      // A sunken edge: shadow above and left, highlight below and right.
      canvas.SetPen({ColorToRGB(clBtnShadow), 1, TPenStyle::Solid});
      const TPoint shadow[] = {{0, r.bottom - 1}, {0, 0}, {r.right, 0}};
      canvas.Polyline(shadow);
      canvas.SetPen({ColorToRGB(clBtnHighlight), 1, TPenStyle::Solid});
      const TPoint light[] = {{r.right - 1, 0}, {r.right - 1, r.bottom - 1}, {-1, r.bottom - 1}};
      canvas.Polyline(light);
    } else {
      canvas.SetBrush({clBlack, TBrushStyle::Solid});
      canvas.FillRect(r);
    }
    r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  }
  canvas.SetBrush({ColorToRGB(Color()), TBrushStyle::Solid});
  canvas.FillRect(r);
  for (const TGaugeLine& line : GaugeBand(r, percent_, gaugeSize_, directionNow_)) {
    canvas.SetPen({GaugeShade(Color(), line.shade, gaugeSize_), 1, TPenStyle::Solid});
    canvas.Line(line.x, r.top, line.x, r.bottom);
  }
}

}  // namespace orbel
