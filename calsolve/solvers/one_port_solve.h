#pragma once
// One-port calibration from measured standards: the exact solve from one short, open and load
// per point, the weighted least-squares solve over every measured standard of the port, and
// the terms of the response calibrations. Inputs are per-point lists as measured (raw) and the
// kit's model reflections at each point's frequency; the caller reads them from the data store.
#include "calsolve/error_terms.h"

#include <vector>

namespace orbel {

// One standard of a port: its measured value and its model reflection, one of each per point.
struct MeasuredStandard {
  std::vector<Complex> measured;
  std::vector<Complex> model;
};

// Terms of every point from the short, open and load of the port. Standards shorter than the
// sweep are refused ("No Calibration Measurement Data", 223); standards that cannot be told
// apart give non-finite terms (Degenerate when at every point).
SolvedTerms<OnePortErrorTerms> SolveOnePortExact(const MeasuredStandard& shortStd,
                                                 const MeasuredStandard& openStd,
                                                 const MeasuredStandard& loadStd,
                                                 std::size_t points);

// Weighted least squares over every measured standard (rows in the order given: the store's
// subclasses, and within each the short, open and load). With firstLevel (one record per
// point) the measured values are first corrected by the installed calibration. Fewer than
// four standards: NotEnoughStandards and no points. A standard or first-level list shorter
// than the sweep is refused (223) before anything is solved.
SolvedTerms<OnePortErrorTerms> SolveOnePortLeastSquares(
    const std::vector<MeasuredStandard>& standards, std::size_t points,
    const std::vector<OnePortErrorTerms>* firstLevel = nullptr);

// Response open or short at one point: measured standard m with model g, and the load ml with
// model gl (both 0 without a load); values already through the system correction. Tracking
// and directivity; the source match stays 0.
OnePortErrorTerms ResponseReflectionTerms(Complex m, Complex g, Complex ml, Complex gl);

// Response thru at one point: measured transmission, isolation (0 without) and the thru
// model's transmission in this direction.
TransmissionErrorTerms ResponseThruTerms(Complex measuredTrans, Complex isolation,
                                         Complex thruTrans);

// Enhanced response at one point: the transmission tracking with the source port's one-port
// terms taking out the source mismatch; the load match stays 0.
TransmissionErrorTerms EnhancedResponseTerms(Complex measuredTrans, Complex measuredMatch,
                                             Complex isolation, Complex thruTrans,
                                             const OnePortErrorTerms& source);

}  // namespace orbel
