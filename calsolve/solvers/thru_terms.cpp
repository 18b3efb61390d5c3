/*
 * Reduces thru measurements to load match, transmission tracking and isolation. SolveThruTerms
 * handles one direction at one point in closed form, given the thru's S-parameters.
 * SolveUnknownThru first finds those S-parameters by removing both ports' error boxes from the
 * measured cascade, settles the sign of the transmission over the whole run, and then calls
 * SolveThruTerms for both directions of each point.
 */
#include "calsolve/solvers/thru_terms.h"

#include "calsolve/solve_values.h"
#include "foundation/errors.h"
#include "foundation/numerics/root_choice.h"

namespace orbel {

namespace {
using solve_values::kOne;

bool HasIsolation(const ThruMeasurement& d, std::size_t points) {
  return d.isolationFromA.size() == points && d.isolationFromB.size() == points;
}

void RequireThru(const ThruDirectionData& d, std::size_t points) {
  if (d.match.size() != points || d.transmission.size() != points)
    throw InvalidThruMeasurementData();
}
}  // namespace

TransmissionErrorTerms SolveThruTerms(Complex measuredMatch, Complex measuredTrans,
                                      Complex isolation, const TComplexMatrix2x2& thru,
                                      const OnePortErrorTerms& source) {
  const Complex s11 = thru.m00, s12 = thru.m01, s21 = thru.m10, s22 = thru.m11;
  const Complex m = measuredMatch - source.ed;
  const Complex delta = s11 * s22 - s21 * s12;
  TransmissionErrorTerms t;
  t.ex = isolation;
  // For a flush thru (s11 = s22 = 0, s21 = s12 = 1) delta is -1 and this becomes m / (m * es +
  // er), the reflection m corrected by the source port's terms.
  t.el = (m * (kOne - source.es * s11) - source.er * s11) /
         (m * (s22 - source.es * delta) - source.er * delta);
  // Needs the load match from the step above. For a flush thru it is (measuredTrans - ex) * (1 -
  // es * el). A thru with s21 = 0 gives a non-finite tracking.
  t.et = (measuredTrans - t.ex) *
         ((kOne - source.es * s11) * (kOne - t.el * s22) - source.es * t.el * s21 * s12) / s21;
  return t;
}

UnknownThruTerms SolveUnknownThru(bool secondTier, std::size_t first, std::size_t end,
                                  std::size_t points, const ThruMeasurement& data,
                                  const ThruRootChoice& root,
                                  const std::vector<double>& frequencies,
                                  const std::vector<OnePortErrorTerms>& portA,
                                  const std::vector<OnePortErrorTerms>& portB) {
  RequireThru(data.fromA, points);
  RequireThru(data.fromB, points);
  RequireThru(data.correctedFromA, points);
  RequireThru(data.correctedFromB, points);
  RequirePoints(frequencies.size(), points, InvalidThruMeasurementData);
  RequirePoints(portA.size(), points, InvalidThruMeasurementData);
  RequirePoints(portB.size(), points, InvalidThruMeasurementData);
  // The range is clamped, not refused: with 201 points an end of 300 becomes 201, and a first
  // beyond the end gives an empty run and empty lists.
  if (end > points) end = points;
  if (first > end) first = end;

  const ThruDirectionData& ma = secondTier ? data.fromA : data.correctedFromA;
  const ThruDirectionData& mb = secondTier ? data.fromB : data.correctedFromB;
  UnknownThruTerms out;
  std::vector<Complex> s21;
  std::vector<double> runFrequencies;
  for (std::size_t i = first; i < end; ++i) {
    const OnePortErrorTerms& ea = portA[i];
    const OnePortErrorTerms& eb = portB[i];
    // Port a's error box as a cascade matrix, and port b's inverted, as seen from the thru.
    const TComplexMatrix2x2 ta = SToTMatrix({ea.ed, kOne, ea.er, ea.es});
    TComplexMatrix2x2 tb{kOne, -eb.es, eb.ed, -(eb.ed * eb.es - eb.er)};
    // Completes the inverse by dividing by the reflection tracking. An ideal port b (ed = es = 0,
    // er = 1) gives the identity.
    MulMatrix2x2ByScalar(tb, kOne / eb.er);
    const TComplexMatrix2x2 tm =
        SToTMatrix({ma.match[i], mb.transmission[i], ma.transmission[i], mb.match[i]});
    // Determinants multiply, so z is the determinant of the product x below. Scaling a 2x2 matrix
    // by k scales its determinant by k squared: with z = 4, dividing by 2 gives determinant 1, but
    // so does dividing by -2. The sign of s21 is therefore still open after this loop.
    const Complex z = DetMatrix2x2(tm) * DetMatrix2x2(tb) / DetMatrix2x2(ta);
    TComplexMatrix2x2 x = MulMatrix2x2(MulMatrix2x2(InvertMatrix2x2(ta), tm), tb);
    // Reciprocity: det of the thru's cascade matrix is 1.
    MulMatrix2x2ByScalar(x, kOne / Sqrt(z));
    const TComplexMatrix2x2 s = TToSMatrix(x);
    out.thru.push_back({s.m00, s.m10, s.m10, s.m11});
    s21.push_back(s.m10);
    runFrequencies.push_back(frequencies[i]);
  }
  // Must run after all points of the run are collected, in sweep order, and before the reduction.
  // A wrong sign would leave the load match as it is, since that uses only s21 * s12, but would
  // negate the transmission tracking.
  ChooseRootSign(s21, runFrequencies, root.waveguide, root.delay, root.cutoff);

  const bool isolation = HasIsolation(data, points);
  for (std::size_t k = 0; k < out.thru.size(); ++k) {
    const std::size_t i = first + k;
    TComplexMatrix2x2& thru = out.thru[k];
    // Both transmissions take the chosen sign together, which keeps the thru reciprocal. Entry k
    // belongs to the run, index i to the sweep.
    thru.m01 = thru.m10 = s21[k];
    out.forward.push_back(SolveThruTerms(data.fromA.match[i], data.fromA.transmission[i],
                                         isolation ? data.isolationFromA[i] : Complex{}, thru,
                                         portA[i]));
    out.reverse.push_back(SolveThruTerms(data.fromB.match[i], data.fromB.transmission[i],
                                         isolation ? data.isolationFromB[i] : Complex{},
                                         SwapPortsMatrix2x2(thru), portB[i]));
  }
  return out;
}

}  // namespace orbel
