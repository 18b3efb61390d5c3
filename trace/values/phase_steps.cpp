/*
 * Forms expanded phase and group delay from neighbouring points. PhaseExpander adds up wrapped
 * steps and must see the points in pass order, while the group delay functions are stateless.
 * GetGroupDelayTarget tells a pass which pair each arriving point completes.
 */
#include "trace/values/phase_steps.h"

#include <cmath>
#include <numbers>

namespace orbel {

double WrapDegreesOnce(double d) {
  if (d > 180.0) return d - 360.0;
  if (d < -180.0) return d + 360.0;
  return d;
}

double PhaseExpander::Next(double phase) {
  if (!std::isfinite(phase)) return phase;
  // Phases 170 then -170 differ by -340, which wraps to +20, so the second expands to 190.
  lastExpanded_ = has_ ? lastExpanded_ + WrapDegreesOnce(phase - lastPhase_) : phase;
  lastPhase_ = phase;
  has_ = true;
  return lastExpanded_;
}

std::vector<double> ExpandPhases(const std::vector<double>& phases, bool reversed) {
  std::vector<double> out(phases.size());
  PhaseExpander expander;
  for (std::size_t k = 0; k < phases.size(); ++k) {
    const std::size_t i = reversed ? phases.size() - 1 - k : k;
    // Results go to the point's own index, so a reversed pass still returns point order.
    out[i] = expander.Next(phases[i]);
  }
  return out;
}

double GroupDelay(Complex low, Complex high, double fLow, double fHigh) {
  if (IsZero(low) || IsZero(high)) return 0.0;
  return GroupDelayOfPhases(Arg(low), Arg(high), fLow, fHigh);
}

double GroupDelayOfPhases(double argLow, double argHigh, double fLow, double fHigh) {
  const double df = fHigh - fLow;
  if (std::fabs(df) <= 1e-12) return 0.0;
  double d = argHigh - argLow;
  if (d > std::numbers::pi)
    d -= 2.0 * std::numbers::pi;
  else if (d < -std::numbers::pi)
    d += 2.0 * std::numbers::pi;
  return -d / (2.0 * std::numbers::pi * df);
}

std::optional<GroupDelayTarget> GetGroupDelayTarget(std::size_t i, std::size_t n, bool reversed) {
  if (i >= n) return std::nullopt;
  if (!reversed) {
    if (i == 0) return std::nullopt;
    return GroupDelayTarget{i - 1, i, i == 1};
  }
  // A reversed pass starts at n - 1, which has no higher neighbour yet. With n = 3, point 1 then
  // completes 1 to 2, and point 0 completes 0 to 1.
  if (i + 1 >= n) return std::nullopt;
  return GroupDelayTarget{i, i + 1, i == 0};
}

}  // namespace orbel
