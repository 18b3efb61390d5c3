/*
 * Solves a port pair from thru, line and reflect, one point at a time. Thru and line give a
 * quadratic per port whose roots are the directivity and a second constant; the reflect then
 * yields the source matches up to a common sign, which its model decides. The one-way thru finally
 * supplies load match and tracking in each direction. SolveTrlTwoPort checks all list lengths
 * before the first point and rates the finished set.
 */
#include "calsolve/solvers/trl_two_port.h"

#include "calsolve/solve_values.h"
#include <cmath>
#include <numbers>

namespace orbel {

namespace {
using solve_values::kOne;

// The two roots of a z^2 + b z + c = 0, larger magnitude first.
struct RootPair {
  Complex larger, smaller;
};
// With a = 1, b = -5, c = 6 the roots come back as 3 and 2. A zero a divides by zero and gives
// non-finite roots.
RootPair QuadraticRoots(Complex a, Complex b, Complex c) {
  const Complex w = Sqrt(b * b - 4.0 * a * c);
  const Complex plus = (-b + w) / (2.0 * a);
  const Complex minus = (-b - w) / (2.0 * a);
  if (Abs(plus) > Abs(minus)) return {plus, minus};
  return {minus, plus};
}

}  // namespace

TwoPortErrorTerms SolveTrlPoint(const TrlPointData& d) {
  const Complex t = d.thruModel;
  const Complex t2 = t * t;
  const Complex it = kOne / t;
  const Complex it2 = kOne / t2;
  const Complex t11 = d.thru.m00, t12 = d.thru.m01, t21 = d.thru.m10, t22 = d.thru.m11;
  const Complex l11 = d.line.m00, l12 = d.line.m01, l21 = d.line.m10, l22 = d.line.m11;
  const Complex dT = t11 * t22 - t12 * t21;
  const Complex dL = l11 * l22 - l12 * l21;

  const RootPair r1 = QuadraticRoots(t22 - l22, dL - dT + l22 * t11 - t22 * l11, l11 * dT - t11 * dL);
  // The constant k1 equals ed - er / es, which is large for a small source match: ed = 0.05, er =
  // 1 and es = 0.1 give -9.95. That is why the smaller root is taken as the directivity.
  const Complex k1 = r1.larger, ed1 = r1.smaller;
  const RootPair r2 = QuadraticRoots(l11 - t11, dL - dT + l11 * t22 - t11 * l22, t22 * dL - l22 * dT);
  // This quadratic is the first with the ports exchanged and the signs of a and c reversed, so its
  // roots are the negatives of k2 and ed2. Their order by magnitude is not affected.
  const Complex k2 = -r2.larger, ed2 = -r2.smaller;

  const Complex u = (t11 - ed1) / (t11 - k1);
  const Complex g1 = d.reflect1, g2 = d.reflect2;
  const Complex rho1 = (g1 - ed1) / (g1 - k1);
  const Complex ratio = rho1 * (g2 - k2) / (g2 - ed2);
  Complex es1 = Sqrt(ratio * u) * it;
  const Complex w = (rho1 / es1) / d.reflectModel1;
  // rho1 / es1 is the reflect corrected with the chosen root. If it lies more than 90 degrees from
  // the model, the other root is right: a model of -1 and a result of 0.98 flip the sign. The
  // model thus has to be correct only to within 90 degrees.
  if (std::fabs(Arg(w)) > std::numbers::pi / 2) es1 = -es1;
  // Computed after the sign is settled, because es2 follows the sign of es1 through their fixed
  // product u / t2.
  const Complex es2 = u * (it2 / es1);

  TwoPortErrorTerms p;
  p.a = {ed1, es1 * (ed1 - k1), es1};
  p.b = {ed2, es2 * (ed2 - k2), es2};
  const Complex s11f = d.thruOneWay.m00, s21f = d.thruOneWay.m10;
  const Complex s12r = d.thruOneWay.m01, s22r = d.thruOneWay.m11;
  // The one-way reflection, corrected at port 1, is the load match seen through the thru twice, so
  // dividing by t2 moves it to the thru's far end. The tracking below uses this result.
  p.forward.el = ((s11f - ed1) / (s11f - k1)) * (it2 / es1);
  p.forward.et = s21f * (kOne - es1 * p.forward.el * t2) * it;
  p.reverse.el = ((s22r - ed2) / (s22r - k2)) * (it2 / es2);
  p.reverse.et = s12r * (kOne - es2 * p.reverse.el * t2) * it;
  return p;
}

SolvedTerms<TwoPortErrorTerms> SolveTrlTwoPort(const TrlPairData& data, std::size_t points) {
  for (std::size_t have : {data.thru.size(), data.thruOneWay.size(), data.line.size(),
                           data.reflect1.size(), data.reflect2.size(), data.thruModel.size(),
                           data.reflectModel1.size()})
    RequirePoints(have, points, NoCalibrationMeasurementData);
  SolvedTerms<TwoPortErrorTerms> solved;
  solved.points.reserve(points);
  for (std::size_t i = 0; i < points; ++i)
    solved.points.push_back(SolveTrlPoint({data.thru[i], data.thruOneWay[i], data.line[i], data.reflect1[i],
                                           data.reflect2[i], data.thruModel[i], data.reflectModel1[i]}));
  RateFiniteness(solved);
  return solved;
}

}  // namespace orbel
