/*
 * Unpacks the synthesizer word into plain fields and works out from them the frequency it tunes,
 * beside small decoders for the IF code and the power words; no state is kept between calls.
 */
#include "platform/fpga/emulator/point_words.h"

#include <array>

namespace orbel::platform::fpga::emu {

namespace {

constexpr std::array<double, 6> kReferenceHz{80e6, 1.28e9 / 13, 1.024e9 / 11, 2.56e9 / 27, 2.56e8 / 3, 80e6};
constexpr std::array<int, 16> kDividers{1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 36, 48, 64, 96, 128, 192};
constexpr double kFracModulus = 4294967295.0;

}  // namespace

SynthWordFields UnpackSynthWord(const std::uint8_t* b) {
  SynthWordFields w;
  w.frac = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
  w.integer = b[4];
  w.band = b[5] & 0x07;
  w.reference = (b[5] >> 3) & 0x07;
  w.ifCode = (b[5] >> 6) & 0x03;
  w.divider = b[6] & 0x0F;
  w.lowFrequency = (b[6] & 0x10) != 0;
  w.core = b[7];
  w.capacitor = b[8];
  return w;
}

double SynthWordFrequency(const SynthWordFields& w) {
  // The three-bit field can also carry 6 and 7, which would index past the table.
  if (w.reference > 5) return 0;
  // The VCO runs at twice the reference times N; the divider and the band's doubler or
  // divide-by-64 stage follow it.
  const double vco = (double(w.integer) + double(w.frac) / kFracModulus) * 2 * kReferenceHz[w.reference];
  double f = vco / kDividers[w.divider];
  if (w.band == 0) f *= 2;
  if (w.band == 5) f /= 64;
  return f;
}

double IfOfCode(int ifCode) {
  switch (ifCode) {
    case 1: return 5.08e6;
    case 2: return 5.56e6;
    default: return 6.04e6;
  }
}

int AttenuatorStepOfWord(std::uint16_t word) {
  const int low = word & 0x1F;
  // Bit 7 adds 30 steps: 0x85 gives 5 + 30 = 35, 0x05 gives 5.
  return (word & 0x80) ? low + 30 : low;
}

// The cast drops the high bits that promotion to int sets, so word 0 gives 65535, not -1.
int DacCodeOfWord(std::uint16_t word) { return std::uint16_t(~word); }

}  // namespace orbel::platform::fpga::emu
