#pragma once
// Eight-term error boxes of a two-port analyzer: the port-1 box with its analyzer side as port
// 1, the port-2 box with its DUT side as port 1. They give the ten terms a full two-port
// calibration installs and, cascaded with a DUT, the raw S-parameters the analyzer reads.
#include <cmath>
#include <numbers>
#include <memory>
#include <random>
#include <vector>

#include "foundation/numerics/complex_matrix.h"
#include "model/scan_range.h"
#include "model/stages/correction_tables.h"

namespace orbel::test {

struct EightTermBox {
  Complex e00, e01, e10, e11;  // port 1: directivity, the two trackings, source match
  Complex e22, e23, e32, e33;  // port 2: source match, the two trackings, directivity

  TComplexMatrix2x2 Port1S() const { return {e00, e01, e10, e11}; }
  TComplexMatrix2x2 Port2S() const { return {e22, e23, e32, e33}; }
  // (receiver, source) tables' terms: tracking, directivity (isolation 0), match.
  TCorrPoint Term(int r, int s) const {
    TCorrPoint p;
    if (r == 0 && s == 0) p.Tracking = e10 * e01, p.Directivity = e00, p.Match = e11;
    if (r == 1 && s == 1) p.Tracking = e23 * e32, p.Directivity = e33, p.Match = e22;
    if (r == 1 && s == 0) p.Tracking = e10 * e32, p.Match = e22;
    if (r == 0 && s == 1) p.Tracking = e23 * e01, p.Match = e11;
    return p;
  }
  // What the analyzer reads of a DUT, by the cascade of the three networks.
  TComplexMatrix2x2 Raw(const TComplexMatrix2x2& dut) const {
    return TToSMatrix(MulMatrix2x2(MulMatrix2x2(SToTMatrix(Port1S()), SToTMatrix(dut)), SToTMatrix(Port2S())));
  }
};

inline Complex Polar(double magnitude, double radians) {
  return {magnitude * std::cos(radians), magnitude * std::sin(radians)};
}

// A plausible box at f (Hz): trackings near 0.9 with a delay, so that e23/e10 runs with a
// smooth phase through about 0 at zero frequency; matches and directivities up to `small`.
inline EightTermBox RandomEightTermBox(std::mt19937& g, double f, double small = 0.2) {
  std::uniform_real_distribution<double> u(-1, 1);
  const auto c = [&](double scale) { return Complex{scale * u(g), scale * u(g)}; };
  const double w = 2 * std::numbers::pi * f;
  EightTermBox b;
  b.e00 = c(small / 4);
  b.e11 = c(small);
  b.e22 = c(small);
  b.e33 = c(small / 4);
  b.e10 = Polar(0.9 + 0.05 * u(g), -w * 0.4e-9 + 0.1 * u(g));
  b.e01 = Polar(0.9 + 0.05 * u(g), -w * 0.4e-9 + 0.1 * u(g));
  b.e32 = Polar(0.9 + 0.05 * u(g), -w * 0.5e-9 + 0.1 * u(g));
  b.e23 = b.e10 * Polar(0.95 + 0.05 * u(g), -w * 0.1e-9 + 0.1 * u(g));
  return b;
}

// The box with every term moved by up to `by` (relative for trackings, absolute otherwise).
inline EightTermBox PerturbedBox(const EightTermBox& b, std::mt19937& g, double by) {
  std::uniform_real_distribution<double> u(-1, 1);
  const auto c = [&]() { return Complex{by * u(g), by * u(g)}; };
  EightTermBox p = b;
  for (Complex* t : {&p.e00, &p.e11, &p.e22, &p.e33}) *t += c();
  for (Complex* t : {&p.e01, &p.e10, &p.e23, &p.e32}) *t *= Complex{1, 0} + c();
  return p;
}

// What the calibration keys leave: the four full two-port tables of the boxes (as many points
// as both have) installed in the range.
inline void InstallEightTermBoxes(TScanRange& r, const std::vector<EightTermBox>& boxes,
                                  CalMethod method = CalMethod::TwoPort) {
  const int ports[2] = {0, 1};
  for (int rr = 0; rr < 2; ++rr)
    for (int s = 0; s < 2; ++s) {
      auto t = std::make_unique<TCorrRange>(static_cast<int>(method), ports, r.Plan());
      for (std::size_t i = 0; i < t->Points.size() && i < boxes.size(); ++i) {
        const TCorrPoint p = boxes[i].Term(rr, s);
        t->Points[i].Tracking = p.Tracking;
        t->Points[i].Directivity = p.Directivity;
        t->Points[i].Match = p.Match;
      }
      r.Corrections().SetCorrection(rr, s, std::move(t));
    }
}

}  // namespace orbel::test
