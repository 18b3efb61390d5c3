#pragma once
// The values the verification pages plot, as free functions on plain values: the DUT class
// presets and their edits, "Bounds to dB", and per point the four chart kinds of a DUT
// measured under the verified (v) and the reference (r) calibration in three formats. A zero
// divisor gives +infinity (x / 0) or NaN (0 / 0): the chart runs the first along its edge and
// leaves the second as a gap.
#include <array>
#include <string>
#include <string_view>

#include "foundation/numerics/complex.h"

namespace orbel {

enum class CalVerFormat { LogMag = 0, LinMag = 1, Phase = 2 };
enum class CalVerChartKind { TracePair = 0, TraceDifference = 1, UncertaintyTube = 2, DutErrorBounds = 3 };
enum class CalVerParameter { S11 = 0, S21 = 1, S12 = 2, S22 = 3, None = 4 };

inline constexpr int kDutClassUserDefined = 8;
// The edit texts of a DUT class, in the order |S21|, |S11|, |S22|; false for "User Defined"
// (and any other item), which keeps the typed texts.
bool DutClassPresetTexts(int item, std::array<std::string, 3>& s21s11s22);

// |S11|, |S22|, |S21| from their edits, read in that order: the first text that is no number
// leaves itself and the later ones at 1.0.
struct DutClassMagnitudes {
  double s11 = 1.0, s22 = 1.0, s21 = 1.0;
};
DutClassMagnitudes ReadDutClassMagnitudes(std::string_view s11, std::string_view s22, std::string_view s21);

// "Bounds to dB": the worst-case ratio m / |m - bound| of a magnitude m.
inline double BoundRatio(double magnitude, double bound) { return magnitude / std::fabs(magnitude - bound); }

// A value in the format: its magnitude, or its angle in degrees (0 for exactly 0).
double FormatValue(Complex z, CalVerFormat format);
// "Trace Difference": the larger over the smaller trace ("Log Mag", never below 1), the
// distance ("Lin Mag"), the angle between them ("Phase").
double TraceDifference(Complex v, Complex r, CalVerFormat format);
// Half the width of the uncertainty band around the format value of v for the bound e.
double TubeHalfWidth(Complex v, double e, CalVerFormat format);
// "DUT Error Bounds": 1000 where the bound reaches the magnitude ("Log Mag": 60 dB).
double DutErrorBound(Complex v, double e, CalVerFormat format);

const char* CalVerParameterName(CalVerParameter p);
const char* CalVerFormatName(CalVerFormat f);

}  // namespace orbel
