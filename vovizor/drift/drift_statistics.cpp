/*
 * Turns pairs of calibrations into the lines of the drift table. ThruDeviations yields one linear
 * residual per point, DriftBandValues folds these into band maxima in millidecibels, and
 * DriftDataLine prints them below the edges named by DriftHeaderLine. Nothing is kept between
 * calls: scratch and result vectors belong to the caller.
 */
#include "vovizor/drift/drift_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/localisation/lang.h"
#include "foundation/localisation/unit_kind.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/number_text.h"
#include "foundation/text/str_mult.h"
#include "vovizor/drift/vovizor_state_files.h"

namespace orbel {
namespace {

bool SameMatrix(const TComplexMatrix2x2& a, const TComplexMatrix2x2& b) {
  const auto same = [](const Complex& x, const Complex& y) { return x.re == y.re && x.im == y.im; };
  return same(a.m00, b.m00) && same(a.m01, b.m01) && same(a.m10, b.m10) && same(a.m11, b.m11);
}

}  // namespace

std::string DriftStatisticsFileName(const platform::LocalDateTime& first, const platform::LocalDateTime& last) {
  const std::string lastStamp = FormatStampText(last);
  return "Comp_" + FormatStampText(first) + "__" + lastStamp.substr(lastStamp.size() - 6) + ".txt";
}

void ThruDeviations(const AdapterVector& fileA, const AdapterVector& fileB, const AdapterVector& compareA,
                    const AdapterVector& compareB, DifferenceBoundVectors& scratch, std::vector<double>& deviations) {
  DutMagnitudes thru;
  thru.s11 = 0;
  thru.s22 = 0;
  thru.s21s12 = 1;
  CalcCalibrationDifferences(fileA, fileB, compareA, compareB, false, thru, scratch);
  // The bound vector sets the point count, so the four adapter vectors must each hold at least
  // that many points.
  deviations.resize(scratch.dS21.size());
  for (std::size_t i = 0; i < deviations.size(); ++i) {
    // Equal calibrations have no drift; the residual's rounding would show one of 1e-12 mdB.
    const bool same = SameMatrix(fileA[i], compareA[i]) && SameMatrix(fileB[i], compareB[i]);
    deviations[i] = same ? 0.0 : std::max(scratch.dS21[i], scratch.dS12[i]);
  }
}

DriftBandRow DriftBandValues(std::span<const double> deviations) {
  const std::size_t n = deviations.size();
  DriftBandRow row{};
  for (std::size_t k = 1; k <= kDriftBands; ++k) {
    double m = 0;
    // Multiplying before dividing leaves no gap or overlap between bands: 401 points give 0..49
    // first and 350..400 last. Under 8 points some ranges are empty and keep 0. A maximum of 0.001
    // becomes about 8.69 mdB.
    for (std::size_t i = (k - 1) * n / kDriftBands; i < k * n / kDriftBands; ++i) m = std::max(m, deviations[i]);
    // A residual at or above the thru's own magnitude has no finite loss.
    if (m >= 1) row[k - 1] = std::numeric_limits<double>::infinity();
    else if (m > 0) row[k - 1] = -20 * std::log10(1 - m) * 1000;  // no "-0" for a band without drift
  }
  return row;
}

std::string DriftHeaderLine(std::span<const double> frequencies) {
  std::string line = "Time\tdTinst\tdTacm";
  const std::size_t n = frequencies.size();
  // The test of n also keeps n - 1 from wrapping on an empty list. With 401 points the edges are
  // points 50, 100 and so on to 400, the last point.
  for (std::size_t k = 1; k <= kDriftBands && n > 0; ++k)
    line += "\t" + Str_Mult(RoundToSignificant(4, frequencies[(n - 1) * k / kDriftBands])) + UnitSymbol(ukHz);
  return line;
}

std::string DriftDataLine(const platform::LocalDateTime& time, double dVna, double dAcm, const DriftBandRow& bands) {
  std::string line = FormatTimeOfDay(time);
  line += "\t" + FormatGeneral(dVna, 6, TGeneralForm::Compact);
  line += "\t" + FormatGeneral(dAcm, 6, TGeneralForm::Compact);
  for (double v : bands) line += "\t" + (std::isinf(v) && v > 0 ? std::string("INF") : FormatExponent(v, 10));
  return line;
}

}  // namespace orbel
