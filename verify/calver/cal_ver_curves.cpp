/*
 * Turns single complex values, error bounds and edit texts into the plain numbers and names that
 * the verification pages plot. The functions share no state. "Log Mag" results stay linear
 * magnitudes or ratios here, because the chart takes the logarithm when its dB scale is on; phase
 * results are in degrees.
 */
#include "verify/calver/cal_ver_curves.h"

#include <cmath>
#include <numbers>

#include "foundation/text/number_text.h"

namespace orbel {

namespace {
constexpr double kDegrees = 180.0 / std::numbers::pi;

// |S21| then |S11| = |S22| of items 0..7.
struct DutClass {
  double s21, reflection;
};
constexpr DutClass kDutClasses[] = {{1, 1}, {1, 0}, {0, 1}, {0, 0.316}, {0, 0.178}, {0, 0.0562}, {0, 0.0178}, {0, 0.01}};

std::string PresetText(double x) {
  // 0 and 1 as integers, the others as their shortest decimal text.
  return x == 0 ? "0" : x == 1 ? "1" : FormatGeneral(x, 15);
}
}  // namespace

bool DutClassPresetTexts(int item, std::array<std::string, 3>& s21s11s22) {
  if (item < 0 || item >= static_cast<int>(std::size(kDutClasses))) return false;
  const DutClass& c = kDutClasses[item];
  s21s11s22 = {PresetText(c.s21), PresetText(c.reflection), PresetText(c.reflection)};
  return true;
}

DutClassMagnitudes ReadDutClassMagnitudes(std::string_view s11, std::string_view s22, std::string_view s21) {
  DutClassMagnitudes m;
  double* const targets[] = {&m.s11, &m.s22, &m.s21};
  const std::string_view texts[] = {s11, s22, s21};
  // Texts "0.5", "x", "0.2" give s11 = 0.5 and leave s22 and s21 at 1.0, although the third is a
  // number.
  for (int i = 0; i < 3; ++i) {
    const std::optional<double> x = ParseDouble(texts[i]);
    if (!x) break;
    *targets[i] = *x;
  }
  return m;
}

double FormatValue(Complex z, CalVerFormat format) {
  return format == CalVerFormat::Phase ? Arg(z) * kDegrees : Abs(z);
}

double TraceDifference(Complex v, Complex r, CalVerFormat format) {
  switch (format) {
    case CalVerFormat::LogMag:
      // Dividing the larger by the smaller makes the order irrelevant: magnitudes 0.5 and 1 give 2
      // either way.
      return Abs(Abs(v) > Abs(r) ? v / r : r / v);
    case CalVerFormat::LinMag:
      return Abs(v - r);
    case CalVerFormat::Phase:
      return std::fabs(Arg(v / r)) * kDegrees;
  }
  return 0;
}

double TubeHalfWidth(Complex v, double e, CalVerFormat format) {
  // For both magnitude formats the bound is itself the half width, in linear units.
  return format == CalVerFormat::Phase ? std::atan(e / Abs(v)) * kDegrees : e;
}

double DutErrorBound(Complex v, double e, CalVerFormat format) {
  const double m = Abs(v);
  switch (format) {
    case CalVerFormat::LogMag:
      // Magnitude 0.5 with bound 0.1 gives 0.5 / 0.4 = 1.25. A NaN bound fails the comparison and
      // comes out as NaN, a gap on the chart.
      return m <= e ? 1000.0 : m / (m - e);
    case CalVerFormat::LinMag:
      return e;
    case CalVerFormat::Phase:
      return std::atan(e / m) * kDegrees;
  }
  return 0;
}

const char* CalVerParameterName(CalVerParameter p) {
  static const char* const names[] = {"S11", "S21", "S12", "S22", ""};
  return names[static_cast<int>(p)];
}

const char* CalVerFormatName(CalVerFormat f) {
  static const char* const names[] = {"LogMag", "LinMag", "Phase"};
  return names[static_cast<int>(f)];
}

}  // namespace orbel
