/*
 * Packs lists of numbers into small integer codes and unpacks them again. Both formats begin with
 * the smallest and largest value as 16-bit hundredths, and the codes measure the distance from the
 * middle of that range. Encoders first bring each value into the 16-bit range, then widen the
 * bounds to whole hundredths and scale; decoders rebuild the same middle and step from the stored
 * bounds. Precision therefore depends on how wide the range of one block is.
 */
#include "vovizor/records/block_codec.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "vovizor/records/little_endian.h"

namespace orbel {
namespace {

// Equal to 2^24 - 1, the distance between the smallest and the largest signed 24-bit code.
constexpr double kMagnitudeSpan = 16777215.0;  // codes over the block's dB range
constexpr double kPhaseScale = 8388607.0;      // code of pi
constexpr double kTableSpan = 65535.0;
constexpr std::int32_t kTableCodeLimit = 32767;
constexpr std::int32_t kCode24Min = -8388608, kCode24Max = 8388607;
constexpr double kZeroDb = -200.0;
// What an i16 in units of 0.01 holds.
constexpr double kHundredthsMin = -327.68, kHundredthsMax = 327.67;

// Half away from zero, clamped to [low, high] (NaN gives 0) before the conversion.
std::int32_t RoundClamped(double x, std::int32_t low, std::int32_t high) {
  if (std::isnan(x)) return 0;
  return static_cast<std::int32_t>(std::clamp(std::round(x), static_cast<double>(low), static_cast<double>(high)));
}

// Stores the low three bytes of the two's complement form, lowest first: -2 becomes FE FF FF. The
// code must already fit in 24 bits.
void Put24(std::uint8_t* p, std::int32_t code) {
  const auto u = static_cast<std::uint32_t>(code);
  p[0] = static_cast<std::uint8_t>(u);
  p[1] = static_cast<std::uint8_t>(u >> 8);
  p[2] = static_cast<std::uint8_t>(u >> 16);
}

std::int32_t Get24(const std::uint8_t* p) {
  const std::uint32_t u = p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16;
  // Shifting left by 8 moves bit 23 into the sign position and shifting back extends it: FE FF FF
  // gives FFFFFE00 and then -2.
  return static_cast<std::int32_t>(u << 8) >> 8;
}

// A value's number in the i16 range of hundredths (NaN as `nan`).
double InHundredthsRange(double x, double nan) {
  // NaN is replaced before RangeOf sees the list, because its comparisons have no order for NaN.
  return std::isnan(x) ? nan : std::clamp(x, kHundredthsMin, kHundredthsMax);
}

// The i16 floor and ceiling, in hundredths, of a list's smallest and largest number.
std::pair<std::int16_t, std::int16_t> RangeOf(const std::vector<double>& xs) {
  if (xs.empty()) return {0, 0};
  // Floor and ceiling round outwards so that the stored bounds enclose the list: -12.345 and
  // -3.217 give -1235 and -321.
  const auto [lo, hi] = std::minmax_element(xs.begin(), xs.end());
  return {static_cast<std::int16_t>(RoundClamped(std::floor(*lo * 100.0), INT16_MIN, INT16_MAX)),
          static_cast<std::int16_t>(RoundClamped(std::ceil(*hi * 100.0), INT16_MIN, INT16_MAX))};
}

}  // namespace

double MagnitudeOfDb(double dB) {
  const double x = dB / 20.0;
  // The limits keep the result finite; 20 dB gives x = 1 and a magnitude of 10.
  if (x < -308.0) return 0.0;
  if (x >= 308.0) return 1e308;
  return std::exp(x * std::numbers::ln10);
}

double DbOfValue(Complex v) {
  const double m = std::hypot(v.re, v.im);
  // A zero magnitude would give minus infinity, so it gets the fixed floor instead.
  return m == 0.0 ? kZeroDb : 20.0 * std::log10(m);
}

void EncodeCharacterizationBlock(const std::vector<Complex>& values, std::vector<std::uint8_t>& bytes) {
  std::vector<double> dB(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) dB[i] = InHundredthsRange(DbOfValue(values[i]), kZeroDb);
  const auto [minimum, maximum] = RangeOf(dB);
  // The range is taken from the rounded bounds and not from the raw extremes, since the bounds are
  // what the decoder will have.
  const double lo = minimum * 0.01, hi = maximum * 0.01, mid = (lo + hi) / 2;
  bytes.assign(CharacterizationBlockSize(values.size()), 0);
  PutLittleEndian(bytes.data(), minimum);
  PutLittleEndian(bytes.data() + 2, maximum);
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::uint8_t* p = bytes.data() + 4 + 6 * i;
    const double phase = std::atan2(values[i].im, values[i].re);
    // With bounds -10 and 0 dB the middle is -5, so 0 dB scales to 8388607.5, rounds to 8388608
    // and is clamped to 8388607, while -10 dB reaches -8388608. Equal bounds would divide by zero
    // and store 0.
    Put24(p, hi == lo ? 0 : RoundClamped((dB[i] - mid) / (hi - lo) * kMagnitudeSpan, kCode24Min, kCode24Max));
    Put24(p + 3, RoundClamped(phase / std::numbers::pi * kPhaseScale, kCode24Min, kCode24Max));
  }
}

bool DecodeCharacterizationBlock(const std::uint8_t* bytes, std::size_t size, std::vector<Complex>& values) {
  // A size of 4 is a valid block without points, and 16 gives two points. On false the output
  // vector is left as it was.
  if (size < 4 || (size - 4) % 6 != 0) return false;
  const std::size_t n = (size - 4) / 6;
  const double lo = LittleEndianAt<std::int16_t>(bytes) * 0.01, hi = LittleEndianAt<std::int16_t>(bytes + 2) * 0.01;
  // Equal bounds make the step zero, so each point decodes to the middle magnitude.
  const double mid = (lo + hi) / 2, step = (hi - lo) / kMagnitudeSpan, phaseStep = std::numbers::pi / kPhaseScale;
  values.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* p = bytes + 4 + 6 * i;
    const double m = MagnitudeOfDb(mid + Get24(p) * step), phase = Get24(p + 3) * phaseStep;
    values[i] = {m * std::cos(phase), m * std::sin(phase)};
  }
  return true;
}

void EncodeScaledTable(const std::vector<double>& values, std::vector<std::uint8_t>& bytes) {
  std::vector<double> xs(values.size());
  // NaN becomes 0 here, unlike the -200 used for magnitudes.
  for (std::size_t i = 0; i < values.size(); ++i) xs[i] = InHundredthsRange(values[i], 0.0);
  const auto [minimum, maximum] = RangeOf(xs);
  const double span = (maximum - minimum) * 0.01, mid = (minimum + maximum) / 2.0 * 0.01;
  bytes.assign(ScaledTableSize(values.size()), 0);
  PutLittleEndian(bytes.data(), minimum);
  PutLittleEndian(bytes.data() + 2, maximum);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    // Equal bounds store round(mid) (a reader decodes mid whatever the code); the codes keep
    // -32767..32767, so an entry at the maximum is not one past the signed range.
    const double code = span == 0 ? mid : (xs[i] - mid) / span * kTableSpan;
    // For the values 1.00 and 3.00 the middle is 2 and the span 2, so 3.00 scales to 32767.5 and
    // is clamped to 32767, which decodes to about 2.99998.
    const std::int32_t raw = RoundClamped(code, -kTableCodeLimit, kTableCodeLimit);
    PutLittleEndian(bytes.data() + 4 + 2 * i, static_cast<std::int16_t>(raw));
  }
}

bool DecodeScaledTable(const std::uint8_t* bytes, std::size_t size, std::vector<double>& values) {
  // Four bytes give an empty table; an odd size is refused before the output is touched.
  if (size < 4 || size % 2 != 0) return false;
  const int minimum = LittleEndianAt<std::int16_t>(bytes), maximum = LittleEndianAt<std::int16_t>(bytes + 2);
  const double mid = (minimum + maximum) / 2.0 * 0.01, step = (maximum - minimum) * 0.01 / kTableSpan;
  values.resize((size - 4) / 2);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = mid + LittleEndianAt<std::int16_t>(bytes + 4 + 2 * i) * step;
  return true;
}

}  // namespace orbel
