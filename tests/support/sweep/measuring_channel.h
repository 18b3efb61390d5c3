#pragma once
// A channel set up to measure every path: four traces (S11, S21, S12, S22), enabled, n points
// from 1 to 3 GHz at one IF bandwidth. The end-to-end tests and the sweep benchmarks sweep it.
#include "model/channel/channel.h"

namespace orbel::test {

inline void SetUpMeasuringChannel(TChannel& c, int points, double ifbw) {
  c.SetTraceCount(4);
  c.SetEnabled(true);
  TScanRange& r = *c.ScanRange;
  r.Plan().BeginUpdate();
  r.Plan().SetStartFrequency(1e9);
  r.Plan().SetStopFrequency(3e9);
  r.Plan().SetPoints(points);
  r.Plan().SetIFBW(ifbw);
  r.Plan().EndUpdate();
}

}  // namespace orbel::test
