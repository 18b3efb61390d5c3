#pragma once
// The adapter measurement: with the channel calibrated at a reference plane and adapter mode on
// (the standards measured with the corrections applied), Short, Open and Load at the adapter's
// far end give a one-port error model that is the adapter itself; its terms go into a two-port
// Touchstone file (S11 = e00, S21 = S12 = the root of e01 chosen by phase continuity, S22 = e11).
// TService::SaveAdapterFile runs it; the terms per point are solved here on plain values.
#include <array>
#include <optional>

#include "foundation/numerics/complex.h"

namespace orbel {

struct OnePortTerms {
  Complex e00, e11, e01;
};

// Solves m = e00 + e01 G / (1 - e11 G) exactly from three pairs of a standard's model G and its
// measured value m (the bilinear form m = e00 + G m e11 - G D, D = e00 e11 - e01). None when
// the equations are singular (two standards alike) or a term is not finite.
std::optional<OnePortTerms> SolveOnePortTerms(const std::array<Complex, 3>& models,
                                              const std::array<Complex, 3>& measured);

}  // namespace orbel
