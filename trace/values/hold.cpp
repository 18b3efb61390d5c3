/*
 * Chooses between the held and the arriving value without storing either, so the caller keeps the
 * result as the next held value.
 */
#include "trace/values/hold.h"

namespace orbel {

ValuePair ApplyHold(HoldType type, ChartKind chart, const ValuePair& held, const ValuePair& next) {
  if (type == HoldType::Off) return next;
  const bool rectangular = chart == ChartKind::Rectangular;
  // Squared magnitudes order like magnitudes, so no root is needed.
  const double h = rectangular ? held.first : held.first * held.first + held.second * held.second;
  const double v = rectangular ? next.first : next.first * next.first + next.second * next.second;
  const bool keepHeld = type == HoldType::Max ? v < h : v > h;
  return keepHeld ? held : next;
}

}  // namespace orbel
