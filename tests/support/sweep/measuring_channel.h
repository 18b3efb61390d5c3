#pragma once
// A channel set up to measure every path: four traces (S11, S21, S12, S22), enabled, n points
// from 1 to 3 GHz at one IF bandwidth. The end-to-end tests and the sweep benchmarks sweep it.
#include "model/channel/channel.h"

namespace orbel::test {

inline void SetUpMeasuringChannel(TChannel& c, int points, double ifbw) {
  c.SetTraceCount(4);
  c.SetEnabled(true);
  TScanRange& r = *c.ScanRange;
  r.BeginUpdate();
  r.SetStartFrequency(1e9);
  r.SetStopFrequency(3e9);
  r.SetPoints(points);
  r.SetIFBW(ifbw);
  r.EndUpdate();
}

}  // namespace orbel::test
