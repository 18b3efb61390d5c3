#pragma once
// Raw values that a two-port analyzer with known error boxes would measure: the eight-term
// boxes of both ports, the switch terms (the undriven port's termination) and the crosstalk,
// applied to standards and devices given by their S-parameters, and the twelve terms the
// solvers should recover from them.
#include "calsolve/error_terms.h"
#include "foundation/numerics/complex_matrix.h"

#include <vector>

namespace orbel::test {

struct ErrorBoxes {
  TComplexMatrix2x2 a;  // port a's box: port 1 the analyzer, port 2 the device
  TComplexMatrix2x2 b;  // port b's box: port 1 the device, port 2 the analyzer
  Complex switchFromA, switchFromB;        // termination of the undriven port
  Complex isolationFromA, isolationFromB;  // crosstalk into b from a, into a from b
};

// One sweep point of a two-port: the plain ratios of each source direction (crosstalk
// included), the switch-corrected two-port (S row order, port 1 = a; without the crosstalk,
// which the isolation terms take out of the plain ratios only) and the switch terms.
struct RawTwoPort {
  Complex s11, s21;  // source a
  Complex s22, s12;  // source b
  TComplexMatrix2x2 corrected;
  Complex switchFromA, switchFromB;
};

RawTwoPort MeasureTwoPort(const ErrorBoxes& e, const TComplexMatrix2x2& device);
// The raw reflection of a one-port standard at port a (portB false) or b.
Complex MeasureReflection(const ErrorBoxes& e, bool portB, Complex gamma);
// The twelve terms of the boxes (isolation included).
TwoPortErrorTerms TwelveTerms(const ErrorBoxes& e);

// Smooth, asymmetric boxes over frequency, point k of n.
ErrorBoxes ExampleBoxes(std::size_t k, std::size_t n, bool isolation);

// A matched line of transmission t (port 1 = a).
TComplexMatrix2x2 MatchedLine(Complex t);
Complex Exp(Complex z);

}  // namespace orbel::test
