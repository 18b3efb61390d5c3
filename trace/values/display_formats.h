#pragma once
// The sixteen display formats of a trace and the conversion of one complex value into what a
// format shows. Expanded phase and group delay need the neighbouring point as well
// (trace/values/phase_steps.h); here they give the plain phase and 0.
#include "foundation/numerics/complex.h"
#include "trace/values/value_pair.h"

#include <optional>
#include <string_view>

namespace orbel {

enum class FormatType {
  LogMag = 0,
  Swr = 1,
  Phase = 2,
  ExpPhase = 3,
  GDelay = 4,
  LinMag = 5,
  Real = 6,
  Imag = 7,
  SmithLog = 8,
  SmithLin = 9,
  SmithCpx = 10,
  SmithRjX = 11,
  SmithGjB = 12,
  PolarLog = 13,
  PolarLin = 14,
  PolarCpx = 15,
};
inline constexpr int kFormatCount = 16;

enum class ChartKind { Rectangular = 0, Smith = 1, Polar = 2 };
ChartKind GetChartKind(FormatType format);

// The remote-command text of a format ("MLOG" ... "POL").
std::string_view GetFormatSpecifier(FormatType format);
// The first format, in index order, whose specifier the text begins with (ASCII case
// ignored): "POLAR" is "POL", "smith" is "SMIT"; nothing when none matches.
std::optional<FormatType> FindFormatBySpecifier(std::string_view text);

// How LinMag shows a value: its magnitude, or for absolute measurements its power |z|^2
// (data traces under DIV or MULT data math) or |z|^2 x 0.001.
enum class LinMagForm { Magnitude, Power, ScaledPower };
LinMagForm GetLinMagForm(bool absoluteMeasurement, bool balanced, bool dataTrace,
                         bool divideOrMultiplyMath);

// 10 log10 |z|^2; exactly -200 for an exact zero.
double LogMagnitude(Complex z);
// (1 + |z|) / |1 - |z||; +inf at |z| = 1.
double StandingWaveRatio(Complex z);
// atan2 in degrees (-180..180); 0 for an exact zero.
double PhaseDegrees(Complex z);
double LinearMagnitude(Complex z, LinMagForm form);

// What the format shows of z (already converted): (value, 0) for formats 0..7, z itself for
// the Smith and polar formats.
ValuePair FormatValue(FormatType format, Complex z, LinMagForm linMag);

}  // namespace orbel
