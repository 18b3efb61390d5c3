/*
 * Turns one complex value into the one or two numbers a display format shows, and maps formats to
 * command texts and chart kinds. FormatValue dispatches to the scalar conversions, with the
 * linear-magnitude form chosen beforehand through GetLinMagForm. The functions keep no state, so
 * they can be called in any order.
 */
#include "trace/values/display_formats.h"

#include "foundation/text/ascii_case.h"

#include <array>
#include <cmath>
#include <numbers>

namespace orbel {
namespace {

// Indexed by the numeric value of FormatType, so the order must follow that enum. No entry is a
// prefix of another, so a text matches at most one.
constexpr std::array<std::string_view, kFormatCount> kSpecifiers = {
    "MLOG", "SWR",  "PHAS", "UPH",  "GDEL", "MLIN", "REAL", "IMAG",
    "SLOG", "SLIN", "SCOM", "SMIT", "SADM", "PLOG", "PLIN", "POL"};

}  // namespace

std::string_view GetFormatSpecifier(FormatType format) {
  const int i = static_cast<int>(format);
  return i >= 0 && i < kFormatCount ? kSpecifiers[static_cast<std::size_t>(i)] : std::string_view{};
}

std::optional<FormatType> FindFormatBySpecifier(std::string_view text) {
  for (int i = 0; i < kFormatCount; ++i) {
    const std::string_view spec = kSpecifiers[static_cast<std::size_t>(i)];
    // The size test rejects shortened texts: "PO" does not match "POL".
    if (text.size() >= spec.size() && SameTextAscii(text.substr(0, spec.size()), spec))
      return static_cast<FormatType>(i);
  }
  return std::nullopt;
}

ChartKind GetChartKind(FormatType format) {
  const int i = static_cast<int>(format);
  if (i >= 8 && i <= 12) return ChartKind::Smith;
  if (i >= 13 && i <= 15) return ChartKind::Polar;
  return ChartKind::Rectangular;
}

LinMagForm GetLinMagForm(bool absoluteMeasurement, bool balanced, bool dataTrace,
                         bool divideOrMultiplyMath) {
  if (!absoluteMeasurement || balanced) return LinMagForm::Magnitude;
  return dataTrace && divideOrMultiplyMath ? LinMagForm::Power : LinMagForm::ScaledPower;
}

double LogMagnitude(Complex z) { return IsZero(z) ? -200.0 : 10.0 * std::log10(Norm(z)); }

double StandingWaveRatio(Complex z) {
  const double rho = Abs(z);
  // Above 1 the denominator is turned round to stay positive, so 0.5 and 2 both give 3.
  return rho < 1.0 ? (1.0 + rho) / (1.0 - rho) : (1.0 + rho) / (rho - 1.0);
}

double PhaseDegrees(Complex z) { return Arg(z) * 180.0 / std::numbers::pi; }

double LinearMagnitude(Complex z, LinMagForm form) {
  switch (form) {
    case LinMagForm::Power: return Norm(z);
    case LinMagForm::ScaledPower: return Norm(z) * 0.001;
    case LinMagForm::Magnitude: break;
  }
  return Abs(z);
}

ValuePair FormatValue(FormatType format, Complex z, LinMagForm linMag) {
  switch (format) {
    case FormatType::LogMag: return {LogMagnitude(z), 0.0};
    case FormatType::Swr: return {StandingWaveRatio(z), 0.0};
    case FormatType::Phase:
    case FormatType::ExpPhase: return {PhaseDegrees(z), 0.0};
    case FormatType::GDelay: return {0.0, 0.0};
    case FormatType::LinMag: return {LinearMagnitude(z, linMag), 0.0};
    case FormatType::Real: return {z.re, 0.0};
    case FormatType::Imag: return {z.im, 0.0};
    default: return {z.re, z.im};
  }
}

}  // namespace orbel
