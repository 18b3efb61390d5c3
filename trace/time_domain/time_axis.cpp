/*
 * Converts between the axis unit and seconds, with distances scaled by the cable velocity; 1 m at
 * a velocity factor of 0.66 is about 5.05 ns.
 */
#include "trace/time_domain/time_axis.h"

namespace orbel {

double AxisUnitToSeconds(double value, const TimeAxis& axis) {
  switch (axis.unit) {
    case TransformUnit::Meters: return value / (kSpeedOfLight * axis.Velocity());
    case TransformUnit::Feet: return value / (kFeetPerMeter * kSpeedOfLight * axis.Velocity());
    case TransformUnit::Seconds: break;
  }
  // Seconds need no scaling, so the value passes through unchanged.
  return value;
}

double SecondsToAxisUnit(double seconds, const TimeAxis& axis) {
  switch (axis.unit) {
    case TransformUnit::Meters: return seconds * kSpeedOfLight * axis.Velocity();
    case TransformUnit::Feet: return seconds * kSpeedOfLight * axis.Velocity() * kFeetPerMeter;
    case TransformUnit::Seconds: break;
  }
  return seconds;
}

}  // namespace orbel
