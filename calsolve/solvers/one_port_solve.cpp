/*
 * Turns measured standards and their model reflections into error terms, point by point and with
 * no coupling between points. The two one-port solves check list lengths before indexing and rate
 * finiteness once all points are in, while the response functions work on a single point and leave
 * checks to the caller.
 */
#include "calsolve/solvers/one_port_solve.h"

#include "calsolve/solve_values.h"
#include "foundation/numerics/complex_matrix.h"

#include <cmath>

namespace orbel {

namespace {
using solve_values::kOne;

void RequireStandard(const MeasuredStandard& s, std::size_t points) {
  RequirePoints(s.measured.size(), points, NoCalibrationMeasurementData);
  RequirePoints(s.model.size(), points, NoCalibrationMeasurementData);
}
}  // namespace

// Standards arrive as short, open, load but go to the point solver as load, open, short, measured
// values first and models after; swapping any two would pair a reading with the wrong model.
SolvedTerms<OnePortErrorTerms> SolveOnePortExact(const MeasuredStandard& shortStd,
                                                 const MeasuredStandard& openStd,
                                                 const MeasuredStandard& loadStd,
                                                 std::size_t points) {
  RequireStandard(shortStd, points);
  RequireStandard(openStd, points);
  RequireStandard(loadStd, points);
  SolvedTerms<OnePortErrorTerms> solved;
  solved.points.reserve(points);
  for (std::size_t i = 0; i < points; ++i)
    solved.points.push_back(SolveOnePortErrorTerms(loadStd.measured[i], openStd.measured[i],
                                                   shortStd.measured[i], loadStd.model[i],
                                                   openStd.model[i], shortStd.model[i]));
  RateFiniteness(solved);
  return solved;
}

SolvedTerms<OnePortErrorTerms> SolveOnePortLeastSquares(
    const std::vector<MeasuredStandard>& standards, std::size_t points,
    const std::vector<OnePortErrorTerms>* firstLevel) {
  SolvedTerms<OnePortErrorTerms> solved;
  if (standards.size() < 4) {
    solved.outcome = SolveOutcome::NotEnoughStandards;
    return solved;
  }
  for (const MeasuredStandard& s : standards) RequireStandard(s, points);
  if (firstLevel)
    RequirePoints(firstLevel->size(), points, NoCalibrationMeasurementData);

  const int m = static_cast<int>(standards.size());
  ComplexMatrix a(m, 3);
  ComplexMatrix b(m, 1);
  ComplexMatrix w(m, m);
  std::vector<double> magnitude(m), height(m);
  solved.points.reserve(points);
  for (std::size_t g = 0; g < points; ++g) {
    for (int k = 0; k < m; ++k) {
      Complex meas = standards[k].measured[g];
      // With a first level the fit sees corrected values, so the resulting terms describe the
      // error that remains after that calibration, not the two combined.
      if (firstLevel) {
        const OnePortErrorTerms& t = (*firstLevel)[g];
        meas = BilinearCorrect(meas, t.ed, t.er, t.es);
      }
      const Complex gamma = standards[k].model[g];
      // The one-port model, multiplied out, is linear: meas = ed + es*gamma*meas - gamma*(ed*es -
      // er). With ed 0.1, es 0.2, er 0.9 and gamma 1, meas is 0.1 + 0.9/0.8 = 1.225, and the row
      // gives 0.1 + 0.245 + 0.88, the same.
      a[k][0] = kOne;
      a[k][1] = gamma * meas;
      a[k][2] = -gamma;
      b[k][0] = meas;
      magnitude[k] = Abs(meas);
      height[k] = std::sqrt(3.0) * (magnitude[k] - 1.0) * (magnitude[k] - 1.0);
    }
    // Each standard weighs by its spread against the others over its noise.
    for (int i = 0; i < m; ++i) {
      const double bi = magnitude[i];
      // The constant parts keep sigma above zero for a reading of 0. Readings 0 and -1 have
      // heights 1.732 and 0 and lie 2 apart; their sigmas are 0.0011 and 0.0161, so that distance
      // counts far more for the first.
      const double sigma = 0.005 * bi + 0.001 + 0.01 * bi * bi + 0.0001;
      double spread = 0;
      for (int j = 0; j < m; ++j) {
        const double dh = height[i] - height[j];
        spread += std::sqrt(Norm(b[i][0] - b[j][0]) + dh * dh);
      }
      w[i][i] = {spread / sigma, 0.0};
    }
    const ComplexMatrix p = MulComplexMatrix(ConjTransposeComplexMatrix(a), w);
    const ComplexMatrix x =
        MulComplexMatrix(InvertComplexMatrix(MulComplexMatrix(p, a)), MulComplexMatrix(p, b));
    OnePortErrorTerms t;
    t.ed = x[0][0];
    t.es = x[1][0];
    // The third unknown is ed*es - er, so er is recovered only after the other two.
    t.er = x[0][0] * x[1][0] - x[2][0];
    solved.points.push_back(t);
  }
  RateFiniteness(solved);
  return solved;
}

OnePortErrorTerms ResponseReflectionTerms(Complex m, Complex g, Complex ml, Complex gl) {
  OnePortErrorTerms t;
  // Solves m = ed + er*g and ml = ed + er*gl. With g -1, m -0.8, gl 0 and ml 0.1, ed is 0.1 and er
  // 0.9. Without a load both zeros make ed 0 and er m/g. g must differ from 0 and from gl.
  t.ed = (ml * g - m * gl) / (g - gl);
  t.er = (m - t.ed) / g;
  return t;
}

TransmissionErrorTerms ResponseThruTerms(Complex measuredTrans, Complex isolation,
                                         Complex thruTrans) {
  TransmissionErrorTerms t;
  t.ex = isolation;
  t.et = (measuredTrans - t.ex) / thruTrans;
  t.el = {};
  return t;
}

TransmissionErrorTerms EnhancedResponseTerms(Complex measuredTrans, Complex measuredMatch,
                                             Complex isolation, Complex thruTrans,
                                             const OnePortErrorTerms& source) {
  TransmissionErrorTerms t;
  t.ex = isolation;
  // The bracket equals 1/(1 - es*G) for the actual reflection G at the source port, the factor by
  // which mismatch scales the transmission. With ed 0, er 1, es 0.2 and G 0.5, the match reads
  // 0.5556 and the bracket is 1.111, which is 1/0.9.
  t.et = (measuredTrans - t.ex) / (kOne + source.es * (measuredMatch - source.ed) / source.er) /
         thruTrans;
  t.el = {};
  return t;
}

}  // namespace orbel
