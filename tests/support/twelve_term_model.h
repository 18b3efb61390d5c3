#pragma once
// The twelve-term error model of a two-port measurement run forward: the raw ratios an
// analyzer with these error terms measures of a device. The correction under test runs it
// backward.
#include <random>

#include "model/stages/network_math.h"

namespace orbel::test {

struct TwelveTermModel {
  ErrorTerms ra, rb;    // reflection of ports 0 and 1: tracking, directivity, source match
  ErrorTerms tba, tab;  // transmission (1,0) and (0,1): tracking, isolation, load match
};

// Raw ratios [receiver][source] of device s: each source port drives while the other port
// sits in the load match of that direction.
inline Mat2 MeasureThroughModel(const Mat2& s, const TwelveTermModel& e) {
  const Complex one{1, 0};
  const Complex ds = s.m[0][0] * s.m[1][1] - s.m[0][1] * s.m[1][0];
  const Complex df = one - e.ra.match * s.m[0][0] - e.tba.match * s.m[1][1] + e.ra.match * e.tba.match * ds;
  const Complex dr = one - e.rb.match * s.m[1][1] - e.tab.match * s.m[0][0] + e.rb.match * e.tab.match * ds;
  Mat2 m;
  m.m[0][0] = e.ra.directivity + e.ra.tracking * (s.m[0][0] - e.tba.match * ds) / df;
  m.m[1][0] = e.tba.directivity + e.tba.tracking * s.m[1][0] / df;
  m.m[0][1] = e.tab.directivity + e.tab.tracking * s.m[0][1] / dr;
  m.m[1][1] = e.rb.directivity + e.rb.tracking * (s.m[1][1] - e.tab.match * ds) / dr;
  return m;
}

// Error terms of a plausible analyzer: tracking near 0.85, small directivity and isolation,
// matches up to `match` in each part.
inline TwelveTermModel RandomTwelveTermModel(std::mt19937& g, double match = 0.2) {
  std::uniform_real_distribution<double> u(-1, 1);
  const auto c = [&](double scale) { return Complex{scale * u(g), scale * u(g)}; };
  TwelveTermModel e;
  for (ErrorTerms* t : {&e.ra, &e.rb, &e.tba, &e.tab}) {
    t->tracking = Complex{0.85, 0.05} + c(0.1);
    t->directivity = c(0.05);
    t->match = c(match);
  }
  return e;
}

}  // namespace orbel::test
