/*
 * Reduces a record of error terms to one verdict, finite only if every complex term in it is, and
 * refuses input that is too short.
 */
#include "calsolve/error_terms.h"

#include "foundation/errors.h"

#include <cmath>

namespace orbel {

bool IsFinite(const OnePortErrorTerms& t) { return IsFinite(t.ed) && IsFinite(t.er) && IsFinite(t.es); }
bool IsFinite(const TransmissionErrorTerms& t) {
  return IsFinite(t.et) && IsFinite(t.ex) && IsFinite(t.el);
}
bool IsFinite(const TwoPortErrorTerms& t) {
  return IsFinite(t.a) && IsFinite(t.b) && IsFinite(t.forward) && IsFinite(t.reverse);
}

// Extra values pass: for 201 points, 300 is accepted and 200 throws.
void RequirePoints(std::size_t have, std::size_t points, const ErrorKind& error) {
  if (have < points) throw error();
}

}  // namespace orbel
