#pragma once
// The codes and the time axis of the time-domain transform and gating, as plain values.
#include <numbers>

namespace orbel {

enum class TransformType { BandPass = 0, LowPassStep = 1, LowPassImpulse = 2 };
enum class TransformUnit { Seconds = 0, Meters = 1, Feet = 2 };
enum class ReflectionType { RoundTrip = 0, OneWay = 1 };

inline constexpr double kSpeedOfLight = 299792458.0;  // m/s
inline constexpr double kFeetPerMeter = 3.28084;

// How the time axis is shown: its unit, the path, and the channel's cable velocity.
struct TimeAxis {
  TransformUnit unit = TransformUnit::Seconds;
  ReflectionType reflection = ReflectionType::RoundTrip;
  bool cableCorrection = false;
  double velocityFactor = 1.0;  // used only with cable correction

  double Velocity() const { return cableCorrection ? velocityFactor : 1.0; }
  // The factor from shown delay to measured delay: 2 for a one-way axis.
  double PathFactor() const { return reflection == ReflectionType::OneWay ? 2.0 : 1.0; }
};

// A value in the axis unit as seconds, and back; no path factor is applied here.
double AxisUnitToSeconds(double value, const TimeAxis& axis);
double SecondsToAxisUnit(double seconds, const TimeAxis& axis);

// Where the DC value of low-pass data comes from.
struct DCSource {
  bool extrapolate = false;  // estimate it from the first points
  double value = 0.0;        // used when not estimated
};

}  // namespace orbel
