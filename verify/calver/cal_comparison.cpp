/*
 * Turns two full two-port calibrations into worst-case measurement differences, point by point.
 * CompareCalibrationTerms fetches a range's four error-term tables and AdaptersFromTerms makes the
 * adapters of both ports from them. ResidualAdaptersAtPoint then compares a verified with a
 * reference pair, and DifferenceBoundsAtPoint weights what deviates from identity with the DUT's
 * magnitudes. Points are matched by index alone, so the caller must see to it that both
 * calibrations cover the same stimulus points.
 */
#include "verify/calver/cal_comparison.h"

#include "foundation/numerics/root_choice.h"
#include "model/scan_range.h"
#include "model/stages/correction_tables.h"

#include <algorithm>
#include <stdexcept>

namespace orbel {

namespace {

constexpr TComplexMatrix2x2 kIdentity{{1, 0}, {0, 0}, {0, 0}, {1, 0}};

std::size_t Shortest(std::size_t a, std::size_t b, std::size_t c, std::size_t d) { return std::min({a, b, c, d}); }

}  // namespace

// With all tracking terms 1 and the rest 0, both adapters start as identity, x is 1 with root 1,
// and B is scaled by 1 / 1, so the ideal analyzer gives two identity adapters.
void AdaptersFromTerms(std::span<const TCorrPoint> t11, std::span<const TCorrPoint> t21,
                       std::span<const TCorrPoint> t22, std::span<const TCorrPoint> t12,
                       std::span<const double> frequencies, AdapterVector& portA, AdapterVector& portB) {
  const std::size_t n = frequencies.size();
  if (t11.size() < n || t21.size() < n || t22.size() < n || t12.size() < n)
    throw std::invalid_argument("AdaptersFromTerms: a table is shorter than the sweep");
  portA.resize(n);
  portB.resize(n);
  // X = F*Q, two estimates of (e23/e10)^2 whose root scales B; the roots need the whole sweep.
  // The scratch vectors stay with the thread: every re-plot compares again, and fresh blocks of
  // a 200001-point sweep cost more in page faults than the arithmetic.
  thread_local std::vector<Complex> x;
  // A copy of the frequencies for the root search. Like x, it is overwritten in full on each call,
  // so nothing carries over from an earlier sweep.
  thread_local std::vector<double> f;
  x.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Complex erf = t11[i].Tracking, edf = t11[i].Directivity, esf = t11[i].Match;
    const Complex etf = t21[i].Tracking, elf = t21[i].Match;
    const Complex err = t22[i].Tracking, edr = t22[i].Directivity, esr = t22[i].Match;
    const Complex etr = t12[i].Tracking, elr = t12[i].Match;
    // A is left with its last element at 1; the scale common to the cascade A*T*B is put wholly
    // into B further down.
    portA[i] = {erf - edf * esf, edf, -esf, {1, 0}};
    portB[i] = {err - edr * esr, esr, -edr, {1, 0}};
    const Complex forward = (err + (elf - esr) * edr) / etf;
    const Complex reverse = etr / (erf + edf * (elr - esf));
    x[i] = forward * reverse;
  }
  f.assign(frequencies.begin(), frequencies.end());
  ComplexSqrtWithRootChoice(x, f, false, 0.0, 0.0);
  // This needs a second loop because x holds squares until the root choice has run over the sweep.
  // After that it holds the roots, and dividing by the port-2 reflection tracking completes the
  // scale of B.
  for (std::size_t i = 0; i < n; ++i) MulMatrix2x2ByScalar(portB[i], x[i] / t22[i].Tracking);
}

bool CompareCalibrationTerms(AdapterVector& portA, AdapterVector& portB, TScanRange& range) {
  ErrorCorrectionStage& c = range.Corrections();
  // The indices are zero-based (receiver, source), in the order AdaptersFromTerms takes its
  // tables: 11, 21, 22, 12. Swapping two entries would still compile and give wrong adapters.
  const TCorrRange* tables[4] = {c.GetInterpolatedCorrection(0, 0), c.GetInterpolatedCorrection(1, 0),
                                 c.GetInterpolatedCorrection(1, 1), c.GetInterpolatedCorrection(0, 1)};
  const int n = range.Plan().Count();
  for (const TCorrRange* t : tables) {
    // A table of another point count would be read past its end.
    if (!t || t->Points.size() != static_cast<std::size_t>(n)) {
      portA.clear();
      portB.clear();
      return false;
    }
  }
  thread_local std::vector<double> frequencies;
  frequencies.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) frequencies[static_cast<std::size_t>(i)] = range.Plan().GetPointFrequency(i);
  const auto span = [](const TCorrRange* t) { return std::span<const TCorrPoint>(t->Points.data(), t->Points.size()); };
  AdaptersFromTerms(span(tables[0]), span(tables[1]), span(tables[2]), span(tables[3]), frequencies, portA, portB);
  return true;
}

// If the reference calibration reads a DUT T as M = Ra*T*Rb, the verified one corrects M to
// inv(Va)*M*inv(Vb) = R1*T*P. Equal calibrations therefore make R1 and P identity. r1 is written
// before referenceB and verifiedB are read, so it must not be the same object as either.
void ResidualAdaptersAtPoint(bool secondTier, const TComplexMatrix2x2& verifiedA, const TComplexMatrix2x2& verifiedB,
                             const TComplexMatrix2x2& referenceA, const TComplexMatrix2x2& referenceB,
                             TComplexMatrix2x2& r1, TComplexMatrix2x2& r2) {
  TComplexMatrix2x2 p;
  if (secondTier) {
    r1 = referenceA;
    p = referenceB;
  } else {
    r1 = MulMatrix2x2(InvertMatrix2x2(verifiedA), referenceA);
    p = MulMatrix2x2(referenceB, InvertMatrix2x2(verifiedB));
  }
  // The port-2 residual turned round, so that like R1 it has the analyzer side first.
  r2 = SwapPortsMatrix2x2(InvertMatrix2x2(p));
}

// The outputs are resized before the inputs are read, so they must be vectors other than the four
// inputs.
void CalcResidualErrorAdapters(const AdapterVector& verifiedA, const AdapterVector& verifiedB,
                               const AdapterVector& referenceA, const AdapterVector& referenceB, bool secondTier,
                               AdapterVector& r1, AdapterVector& r2) {
  const std::size_t n = Shortest(verifiedA.size(), verifiedB.size(), referenceA.size(), referenceB.size());
  r1.resize(n);
  r2.resize(n);
  for (std::size_t i = 0; i < n; ++i)
    ResidualAdaptersAtPoint(secondTier, verifiedA[i], verifiedB[i], referenceA[i], referenceB[i], r1[i], r2[i]);
}

DifferenceBounds DifferenceBoundsAtPoint(bool secondTier, const TComplexMatrix2x2& verifiedA,
                                         const TComplexMatrix2x2& verifiedB, const TComplexMatrix2x2& referenceA,
                                         const TComplexMatrix2x2& referenceB, const DutMagnitudes& dut) {
  TComplexMatrix2x2 r1, r2;
  ResidualAdaptersAtPoint(secondTier, verifiedA, verifiedB, referenceA, referenceB, r1, r2);
  // Only the deviation from identity counts as error, so equal calibrations give bounds of 0,
  // apart from rounding.
  const TComplexMatrix2x2 c = SubMatrix2x2(r1, kIdentity);
  const TComplexMatrix2x2 d = SubMatrix2x2(r2, kIdentity);
  DifferenceBounds b;
  // The magnitudes are added as if all errors were in phase. With |c01| = 0.01, |c00 - c11| =
  // 0.02, |c10| = 0.03, |d10| = 0.04, s11 = 0.5 and s21s12 = 1, the bound is 0.01 + 0.01 + 0.04 +
  // 0.0075 = 0.0675.
  b.dS11 = Abs(c.m01) + Abs(c.m00 - c.m11) * dut.s11 + Abs(d.m10) * dut.s21s12 + Abs(c.m10) * dut.s11 * dut.s11;
  b.dS22 = Abs(d.m01) + Abs(d.m00 - d.m11) * dut.s22 + Abs(c.m10) * dut.s21s12 + Abs(d.m10) * dut.s22 * dut.s22;
  // No DUT transmission factor appears here or in dS12, because both are relative to |S21| and
  // |S12|.
  b.dS21 = Abs(d.m00 - c.m11) + Abs(d.m10) * dut.s22 + Abs(c.m10) * dut.s11;
  b.dS12 = Abs(c.m00 - d.m11) + Abs(d.m10) * dut.s22 + Abs(c.m10) * dut.s11;
  // Kept only while strictly greater, so a NaN bound makes the maximum NaN.
  b.max = b.dS11;
  for (const double v : {b.dS21, b.dS12, b.dS22})
    if (!(b.max > v)) b.max = v;
  return b;
}

void CalcCalibrationDifferences(const AdapterVector& verifiedA, const AdapterVector& verifiedB,
                                const AdapterVector& referenceA, const AdapterVector& referenceB, bool secondTier,
                                const DutMagnitudes& dut, DifferenceBoundVectors& out) {
  const std::size_t n = Shortest(verifiedA.size(), verifiedB.size(), referenceA.size(), referenceB.size());
  // All five vectors get the same length, so one index addresses one point throughout. With an
  // empty input they all become empty.
  for (std::vector<double>* v : {&out.dS11, &out.dS12, &out.dS21, &out.dS22, &out.max}) v->resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const DifferenceBounds b =
        DifferenceBoundsAtPoint(secondTier, verifiedA[i], verifiedB[i], referenceA[i], referenceB[i], dut);
    out.dS11[i] = b.dS11;
    out.dS12[i] = b.dS12;
    out.dS21[i] = b.dS21;
    out.dS22[i] = b.dS22;
    out.max[i] = b.max;
  }
}

}  // namespace orbel
