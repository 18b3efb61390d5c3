/*
 * Packs the parts of a sweep point into the byte layouts the module's records use. A bandwidth is
 * first reduced to a 16-bit code, which the step record then carries; the point command splits its
 * index between the command code and a word at the end.
 */
#include "sweep/points/pxi_point_commands.h"

#include "foundation/numerics/numeric.h"

#include <cmath>

namespace orbel {

std::uint16_t IFBWCode(double bandwidth) {
  const double x = bandwidth;
  // Written as a negated comparison so that NaN, like zero and negative input, skips log10.
  const double l = !(x > 1e-300) ? -300.0 : std::log10(x);
  const int e = static_cast<int>(std::floor(std::min(l, 400.0))) - 1;
  // Scales x to two digits, 10 to 100, before picking the mantissa: 30000 Hz gives e = 3, a = 30
  // and code 3 x 256 + 30 = 798; 90000 Hz gives a = 90 and is coded as 70 kHz.
  const std::int32_t a = RoundSaturated(x / std::pow(10.0, e));
  const int m = a <= 12 ? 10 : a <= 17 ? 15 : a <= 25 ? 20 : a <= 40 ? 30 : a <= 60 ? 50 : 70;
  return static_cast<std::uint16_t>((static_cast<std::uint8_t>(static_cast<std::int8_t>(e)) << 8) | m);
}

double IFBWOfCode(std::uint16_t code) {
  // The signed cast restores negative exponents: 1 Hz is coded 0xFF0A, read back as 10 x 10^-1.
  const auto e = static_cast<std::int8_t>(code >> 8);
  return (code & 0xFF) * std::pow(10.0, e);
}

TCmdRequest PxiStepRecord(std::uint32_t delaySteps, int sourcePort, bool timed, std::uint16_t ifbwCode,
                          std::uint32_t portSwitchTicks) {
  TCmdRequest r(cmd::Step);
  r.SetU32(2, delaySteps);
  r.SetU8(6, static_cast<std::uint8_t>(sourcePort));
  r.SetU8(7, timed ? 1 : 0);
  r.SetU16(8, ifbwCode);
  r.SetU32(10, portSwitchTicks);
  return r;
}

TCmdRequest PxiPointCommand(std::uint32_t index, int sourcePort, int loPort, const TSynthWord& lo,
                            const TSynthWord& rf, std::uint16_t levelWord, std::uint16_t stepWord) {
  // Index 0x12345 with source 1 and LO 2 gives code 0x2145 here and 0x123 at +30.
  TCmdRequest r(static_cast<std::uint16_t>((index & 0xFF) | (sourcePort & 0xF) << 8 | (loPort & 0xF) << 12));
  for (std::size_t b = 0; b < 10; ++b) {
    r.SetU8(2 + b, lo[b]);
    r.SetU8(12 + b, rf[b]);
  }
  r.SetU16(22, levelWord);
  r.SetU16(24, stepWord);
  r.SetU16(30, static_cast<std::uint16_t>(index >> 8));
  return r;
}

}  // namespace orbel
