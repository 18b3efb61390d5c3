#pragma once
// The factory test's pacing: the present time of the long pages and the sizes of the long
// measurements. The program gives the defaults; a test smaller sizes and a counter clock.
#include <functional>

#include "platform/event_loop.h"

namespace orbel {

struct FactoryTestPacing {
  // Pages 5, 7 and 8; none: the steady clock.
  std::function<platform::TimePoint()> now;
  int settlePoints = 1000, settleAveraging = 10;               // page 6
  int transientAveraging = 200, transientRampAveraging = 1000;  // page 16
  int needleRunMs = 300000;                                     // page 7: one run
};

}  // namespace orbel
