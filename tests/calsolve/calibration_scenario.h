#pragma once
// A sweep with known error boxes, the kit's standards and lines over it, and the solver
// inputs built from them as the calibration data store would hold them.
#include "calsolve/solvers/multiline_trl.h"
#include "calsolve/solvers/one_port_solve.h"
#include "calsolve/solvers/solt_pair.h"
#include "calsolve/solvers/trl_two_port.h"
#include "synthetic_measurement.h"

#include <functional>
#include <vector>

namespace orbel::test {

inline constexpr double kLineEpsilon = 1.5;

struct CalibrationScenario {
  std::size_t points = 21;
  bool isolation = true;
  std::vector<double> frequencies;
  std::vector<ErrorBoxes> boxes;

  explicit CalibrationScenario(std::size_t n = 21, bool withIsolation = true);

  // The propagation constant of the lines (1/m) at point k.
  Complex Gamma(std::size_t k) const;
  // A one-port standard at port a or b: measured through the boxes, with its model.
  MeasuredStandard OnePort(bool portB, const std::function<Complex(double f)>& model) const;
  // The raw two-port measurement of a device at every point.
  std::vector<RawTwoPort> TwoPort(const std::function<TComplexMatrix2x2(std::size_t k)>& device) const;
  ThruMeasurement Thru(const std::vector<RawTwoPort>& raw) const;
  std::vector<TwoPortErrorTerms> Expected() const;
  // The one-port terms of port a or b, as an installed calibration holds them.
  std::vector<OnePortErrorTerms> ExpectedOnePort(bool portB) const;
};

// The help context of the EAbort that f raises, 0 when it raises none.
int AbortCode(const std::function<void()>& f);

// The kit's standard models used by the scenarios.
Complex OffsetShort(double f);
Complex OffsetOpen(double f);
Complex NearMatch(double f);

}  // namespace orbel::test
