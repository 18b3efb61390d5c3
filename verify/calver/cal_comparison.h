#pragma once
// The numeric core of calibration verification. A full two-port calibration becomes two
// error adapters per sweep point (A for port 1, B for port 2, so that a DUT of cascade matrix
// T reads as A*T*B); two calibrations in that form give residual adapters per port, and the
// residuals with a DUT's magnitudes give worst-case bounds of the S-parameters the verified
// calibration reports. NaN from a zero divisor or from the terms passes on to its point.
#include "foundation/numerics/complex.h"
#include "foundation/numerics/complex_matrix.h"

#include <span>
#include <vector>

namespace orbel {

class TScanRange;
struct TCorrPoint;

using AdapterVector = std::vector<TComplexMatrix2x2>;

// The five bounds of one point, linear: dS11 and dS22 bound |S11 - S11'| and |S22 - S22'|,
// dS21 and dS12 the transmission differences relative to |S21| and |S12|.
struct DifferenceBounds {
  double dS11 = 0, dS12 = 0, dS21 = 0, dS22 = 0, max = 0;
};

// The bound vectors of a sweep, one value per point.
struct DifferenceBoundVectors {
  std::vector<double> dS11, dS12, dS21, dS22, max;
};

// The DUT magnitudes the bounds are taken for: |S11|, |S22| and |S21*S12|.
struct DutMagnitudes {
  double s11 = 0, s22 = 0, s21s12 = 1;
};

// A and B from the four tables of one point count: (receiver, source) = (1,1), (2,1), (2,2),
// (1,2); frequencies (Hz) choose the sign of B's scale so that its phase runs continuously.
// Every span holds at least frequencies.size() entries (std::invalid_argument otherwise).
void AdaptersFromTerms(std::span<const TCorrPoint> t11, std::span<const TCorrPoint> t21,
                       std::span<const TCorrPoint> t22, std::span<const TCorrPoint> t12,
                       std::span<const double> frequencies, AdapterVector& portA, AdapterVector& portB);

// The adapters of the range's installed full two-port calibration, resampled to its sweep
// points. False, with both vectors emptied, when a table of ports 1 and 2 is missing.
bool CompareCalibrationTerms(AdapterVector& portA, AdapterVector& portB, TScanRange& range);

// R1 and R2 of one point, both with the analyzer side first; identity for equal calibrations.
// With secondTier the reference adapters already are the residuals.
void ResidualAdaptersAtPoint(bool secondTier, const TComplexMatrix2x2& verifiedA, const TComplexMatrix2x2& verifiedB,
                             const TComplexMatrix2x2& referenceA, const TComplexMatrix2x2& referenceB,
                             TComplexMatrix2x2& r1, TComplexMatrix2x2& r2);

// Residuals over the points the four inputs share (the shortest of them).
void CalcResidualErrorAdapters(const AdapterVector& verifiedA, const AdapterVector& verifiedB,
                               const AdapterVector& referenceA, const AdapterVector& referenceB, bool secondTier,
                               AdapterVector& r1, AdapterVector& r2);

DifferenceBounds DifferenceBoundsAtPoint(bool secondTier, const TComplexMatrix2x2& verifiedA,
                                         const TComplexMatrix2x2& verifiedB, const TComplexMatrix2x2& referenceA,
                                         const TComplexMatrix2x2& referenceB, const DutMagnitudes& dut);

// Bounds over the points the four inputs share (the shortest of them); the outputs keep
// their blocks between calls.
void CalcCalibrationDifferences(const AdapterVector& verifiedA, const AdapterVector& verifiedB,
                                const AdapterVector& referenceA, const AdapterVector& referenceB, bool secondTier,
                                const DutMagnitudes& dut, DifferenceBoundVectors& out);

}  // namespace orbel
