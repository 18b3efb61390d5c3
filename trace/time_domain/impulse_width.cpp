/*
 * Interpolates a width table in both directions. Width is inversely proportional to span, so each
 * function scales between the caller's span and kTableSpan, and a low-pass impulse takes half the
 * impulse table's width.
 */
#include "trace/time_domain/impulse_width.h"

#include "foundation/numerics/numeric.h"

#include <array>

namespace orbel {
namespace {

// Widths in seconds for a span of 999.7 MHz at beta 0, 1, ..., 13.
constexpr double kTableSpan = 999.7e6;
// Both tables must rise strictly, since the reverse lookup searches for the first larger width and
// divides by the difference of neighbours.
constexpr std::array<double, 14> kImpulseWidths = {
    1.203813144e-09, 1.247120136e-09, 1.358985696e-09, 1.5046674e-09,   1.658551565e-09,
    1.808806642e-09, 1.951707512e-09, 2.086808042e-09, 2.214696409e-09, 2.336168851e-09,
    2.451991597e-09, 2.562810843e-09, 2.66919876e-09,  2.771617485e-09};
constexpr std::array<double, 14> kStepWidths = {
    4.4813444e-10,   4.89146744e-10,  5.88176453e-10,  7.00210063e-10,  8.05241572e-10,
    8.99269781e-10,  9.86295889e-10,  1.074322297e-09, 1.141342403e-09, 1.213364009e-09,
    1.283385016e-09, 1.344403321e-09, 1.404421326e-09, 1.466439932e-09};

const std::array<double, 14>& WidthTable(TransformType type) {
  return type == TransformType::LowPassStep ? kStepWidths : kImpulseWidths;
}

// The segment a..a+1 of the table holding x (the first entry above x), clamped to 1..13.
template <class Below>
int Segment(Below below) {
  int i = 0;
  while (i < 14 && !below(i)) ++i;
  // Values outside the table fall into the first or last segment, whose line is then extended.
  return i < 1 ? 1 : i > 13 ? 13 : i;
}

}  // namespace

double GetImpulseWidthAt(double beta, double span, TransformType type) {
  if (IsSameDouble(span, 0.0)) return 0.0;
  const auto& table = WidthTable(type);
  const int a = Segment([&](int i) { return beta < static_cast<double>(i); });
  // Beta 2.5 gives a = 3 and the midpoint of entries 2 and 3, about 1.432e-09 s for an impulse at
  // the table's span.
  double w = table[a - 1] + (table[a] - table[a - 1]) * (beta - (a - 1));
  w = w * kTableSpan / span;
  if (type == TransformType::LowPassImpulse) w *= 0.5;
  return RoundToSignificant(4, w);
}

double KaiserBetaForWidth(double width, double span, TransformType type) {
  const auto& table = WidthTable(type);
  double v = span * width * (1.0 / kTableSpan);
  // Undoes the halving in GetImpulseWidthAt before the lookup.
  if (type == TransformType::LowPassImpulse) v *= 2.0;
  const int a = Segment([&](int i) { return v < table[i]; });
  const double beta = (a - 1) + (v - table[a - 1]) / (table[a] - table[a - 1]);
  return RoundToSignificant(4, beta);
}

}  // namespace orbel
