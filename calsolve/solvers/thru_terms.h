#pragma once
// Thru reduction: the transmission terms of one direction of a port pair from the source
// port's one-port terms, the raw thru measurement and the thru's S-parameters; and the
// unknown (reciprocal) thru, whose S-parameters are first derived from both ports' one-port
// terms and the switch-corrected thru. The thru addition of two installed one-port
// calibrations is the same unknown-thru solve with the adapter's delay settings.
#include "calsolve/error_terms.h"
#include "foundation/numerics/complex_matrix.h"

#include <vector>

namespace orbel {

// thru: S-parameters of the thru with port 1 the source port of this direction (row order
// S11, S12, S21, S22). Isolation is copied into the terms as it is.
TransmissionErrorTerms SolveThruTerms(Complex measuredMatch, Complex measuredTrans,
                                      Complex isolation, const TComplexMatrix2x2& thru,
                                      const OnePortErrorTerms& source);

// The raw thru ratios of one source direction, one value per sweep point.
struct ThruDirectionData {
  std::vector<Complex> match;          // reflection at the source port
  std::vector<Complex> transmission;   // into the other port
};

// The thru of a pair (a, b) as the store holds it.
struct ThruMeasurement {
  ThruDirectionData fromA, fromB;                    // plain ratios, source a and source b
  ThruDirectionData correctedFromA, correctedFromB;  // switch-corrected two-port of the thru
  std::vector<Complex> isolationFromA, isolationFromB;  // into b from a, into a from b; may be empty
};

// How the sign of the thru's transmission is chosen (foundation/numerics/root_choice.h).
struct ThruRootChoice {
  double delay = 0;   // s; 0: phase continuity
  bool waveguide = false;
  double cutoff = 0;  // Hz
};

struct UnknownThruTerms {
  std::vector<TComplexMatrix2x2> thru;  // the derived thru, port 1 = a (S12 = S21)
  std::vector<TransmissionErrorTerms> forward, reverse;  // tables [b][a] and [a][b]
};

// Solves the points first..end-1. The eight thru lists must hold one value per sweep point
// (points), else "Invalid Thru measurement data" (238) before anything is solved. With
// secondTier the thru is derived from the plain ratios (the standards were measured through
// the present correction) instead of the switch-corrected ones; the reduction always uses
// the plain ratios. Isolation is used only when both lists hold a value per point.
UnknownThruTerms SolveUnknownThru(bool secondTier, std::size_t first, std::size_t end,
                                  std::size_t points, const ThruMeasurement& data,
                                  const ThruRootChoice& root,
                                  const std::vector<double>& frequencies,
                                  const std::vector<OnePortErrorTerms>& portA,
                                  const std::vector<OnePortErrorTerms>& portB);

}  // namespace orbel
