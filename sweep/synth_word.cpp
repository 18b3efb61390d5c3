/*
 * Turns field structs into 16-byte register images and back with explicit shifts, one pack and
 * read pair per layout. The small helpers at the top do the byte and bit moves, and the layouts
 * that share bytes 0 to 4 and 7 to 9 go through a common frame. Nothing is kept between calls, so
 * a word can be decoded only by the reader of its own layout, with the same family where one is
 * passed. Packing then reading returns equal fields only for in-range values, since some layouts
 * merge, derive or drop a field on the way in.
 */
#include "sweep/synth_word.h"

namespace orbel {

namespace {

// Reducing to 0 or 1 comes before the shift at every use: a raw 4 shifted to bit 3 would land in
// bit 5, a neighbour's place.
std::uint8_t Flag(std::uint32_t v) { return v != 0 ? 1 : 0; }

void Put16(TSynthWord& w, int at, std::uint32_t v) {
  w[at] = static_cast<std::uint8_t>(v);
  w[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(TSynthWord& w, int at, std::uint32_t v) {
  Put16(w, at, v);
  Put16(w, at + 2, v >> 16);
}
// Bits 48 and up of v are dropped, so a wider value does not survive a round trip.
void Put48(TSynthWord& w, int at, std::uint64_t v) {
  for (int i = 0; i < 6; ++i) w[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t Get16(const TSynthWord& w, int at) { return w[at] | (w[at + 1] << 8); }
std::uint32_t Get32(const TSynthWord& w, int at) { return Get16(w, at) | (Get16(w, at + 2) << 16); }
std::uint64_t Get48(const TSynthWord& w, int at) {
  std::uint64_t v = 0;
  // The byte is widened before the shift because the last two shifts, 32 and 40, exceed what a
  // 32-bit int allows.
  for (int i = 0; i < 6; ++i) v |= std::uint64_t(w[at + i]) << (8 * i);
  return v;
}
std::uint32_t Bits(std::uint8_t byte, int lo, int count) { return (byte >> lo) & ((1u << count) - 1); }

// log2 of a power of two (1 -> 0, 2 -> 1, 4 -> 2, 8 -> 3); other values give the floor.
std::uint32_t Log2(std::uint32_t v) {
  // Zero gives 0, the same as 1, so a divisor of 0 is stored like 1 and reads back as 1; likewise
  // 3 is stored as 1 and reads back as 2.
  std::uint32_t n = 0;
  while (v > 1) {
    v >>= 1;
    ++n;
  }
  return n;
}

// FRAC at 0, INT at 4, then core, capacitor code and power in bytes 7 to 9: the frame that
// the family 16, 27 and down-mixer words share; bytes 5 and 6 are each layout's own.
struct TCommonFrame {
  // Callers fill this by position, and all members have one type, so reordering them would compile
  // and silently swap bytes.
  std::uint32_t Frac, Int, Core, CapCode, Power;
};
// Leaves bytes 5 and 6 untouched, so a pack may set them before or after this call.
void PutFrame(TSynthWord& w, const TCommonFrame& c) {
  Put32(w, 0, c.Frac);
  w[4] = static_cast<std::uint8_t>(c.Int);
  w[7] = static_cast<std::uint8_t>(c.Core);
  w[8] = static_cast<std::uint8_t>(c.CapCode);
  w[9] = static_cast<std::uint8_t>(c.Power);
}
// A template because the field structs are unrelated types; it needs only members with these five
// names.
template <class F>
void ReadFrame(const TSynthWord& w, F& f) {
  f.Frac = Get32(w, 0);
  f.Int = w[4];
  f.Core = w[7];
  f.CapCode = w[8];
  f.Power = w[9];
}

}  // namespace

void ClearSynthWord(TSynthWord& word) { word.fill(0); }

TSynthWord PackSynthWordU7312(const TSynthFieldsU7312& f) {
  TSynthWord w{};
  Put32(w, 0, f.Frac);
  w[4] = static_cast<std::uint8_t>(f.Int);
  // Nothing masks the parts, so RefEntry 8 would spill into IfCode. In range, Band 5, RefEntry 2
  // and IfCode 1 give 5 + 16 + 64 = 0x55.
  w[5] = static_cast<std::uint8_t>(f.Band | (f.RefEntry << 3) | (f.IfCode << 6));
  w[6] = static_cast<std::uint8_t>(f.DividerEntry | (Flag(f.LowFrequency) << 4));
  w[7] = static_cast<std::uint8_t>(f.Core);
  w[8] = static_cast<std::uint8_t>(f.CapCode);
  w[9] = static_cast<std::uint8_t>(f.Spare);
  return w;
}

TSynthFieldsU7312 ReadSynthWordU7312(const TSynthWord& w) {
  // The values are matched to the struct's members by position, so this list must follow the
  // declaration order in the header.
  return {U7312Frac(w), U7312Int(w), U7312Band(w), U7312RefEntry(w), U7312IfCode(w),
          U7312DividerEntry(w), U7312LowFrequency(w), U7312Core(w), U7312CapCode(w), U7312Byte9(w)};
}

TSynthWord PackSynthWord7312(const TSynthFields7312& f) {
  TSynthWord w{};
  w[5] = static_cast<std::uint8_t>(f.Band | (f.RefEntry << 2) | (Flag(f.Doubler) << 4) |
                                   (Flag(f.DividerOn) << 5) | (Flag(f.IfShift) << 7));
  // The whole byte is written but the reader takes back four bits, so only 0..15 round trips.
  w[6] = static_cast<std::uint8_t>(f.DividerEntry);
  PutFrame(w, {f.Frac, f.Int, f.Core, f.CapCode, f.Power});
  return w;
}

TSynthFields7312 ReadSynthWord7312(const TSynthWord& w) {
  TSynthFields7312 f;
  ReadFrame(w, f);
  f.Band = Bits(w[5], 0, 2);
  f.RefEntry = Bits(w[5], 2, 2);
  f.Doubler = Bits(w[5], 4, 1);
  f.DividerOn = Bits(w[5], 5, 1);
  f.IfShift = Bits(w[5], 7, 1);
  f.DividerEntry = Bits(w[6], 0, 4);
  return f;
}

namespace {

// Serves both down-mixer layouts, which differ only in bit 5 of byte 5: the doubler flag when
// hasDoubler is set, otherwise the top bit of RefEntry. With the doubler, RefEntry must therefore
// stay within 0..3, as 4 << 3 is that very bit.
TSynthWord PackDownMixer(const TSynthFields7426& f, bool hasDoubler) {
  TSynthWord w{};
  std::uint32_t b5 = f.Band | (f.RefEntry << 3) | (Flag(f.DividerOn) << 6) | (Flag(f.AltIf) << 7);
  if (hasDoubler) b5 |= Flag(f.Doubler) << 5;
  w[5] = static_cast<std::uint8_t>(b5);
  // The two conditions on bit 3 are OR-ed before the shift, so either or both set the same single
  // bit and cannot be told apart afterwards.
  w[6] = static_cast<std::uint8_t>(
      f.DividerEntry | (Flag(f.LoAbove999G) << 2) |
      ((Flag(f.LoThirdAbove8G5) | Flag(f.RfHalfAbove8G5)) << 3) | (Flag(f.BelowLowLimit) << 4) |
      (Flag(f.Below10M) << 5) | (Flag(f.SecondLoSelect) << 6) | (Flag(f.LowBandPath) << 7));
  PutFrame(w, {f.Frac, f.Int, f.Core, f.CapCode, f.Power});
  return w;
}

// hasDoubler must match the value used for packing: 0x20 in byte 5 reads as Doubler 1 and RefEntry
// 0 with it, but as RefEntry 4 without it.
TSynthFields7426 ReadDownMixer(const TSynthWord& w, bool hasDoubler) {
  TSynthFields7426 f;
  ReadFrame(w, f);
  f.Band = Bits(w[5], 0, 3);
  f.RefEntry = Bits(w[5], 3, hasDoubler ? 2 : 3);
  f.Doubler = hasDoubler ? Bits(w[5], 5, 1) : 0;
  f.DividerOn = Bits(w[5], 6, 1);
  f.AltIf = Bits(w[5], 7, 1);
  f.DividerEntry = Bits(w[6], 0, 2);
  f.LoAbove999G = Bits(w[6], 2, 1);
  f.LoThirdAbove8G5 = Bits(w[6], 3, 1);
  f.BelowLowLimit = Bits(w[6], 4, 1);
  f.Below10M = Bits(w[6], 5, 1);
  f.SecondLoSelect = Bits(w[6], 6, 1);
  f.LowBandPath = Bits(w[6], 7, 1);
  return f;
}

}  // namespace

TSynthWord PackSynthWord7426(const TSynthFields7426& f) { return PackDownMixer(f, true); }
TSynthFields7426 ReadSynthWord7426(const TSynthWord& w) { return ReadDownMixer(w, true); }
TSynthWord PackSynthWord8156(const TSynthFields7426& f) { return PackDownMixer(f, false); }
TSynthFields7426 ReadSynthWord8156(const TSynthWord& w) { return ReadDownMixer(w, false); }

TSynthWord PackSynthWordX7312(const TSynthFieldsX7312& f) {
  TSynthWord w{};
  w[5] = static_cast<std::uint8_t>(f.Band | (f.RefEntry << 3) | (Flag(f.AltIf) << 7));
  // Unlike the down-mixer layouts, bit 6 has no field here, and DividerEntry in the next byte has
  // three bits instead of two.
  w[6] = static_cast<std::uint8_t>(f.DividerEntry | (Flag(f.Below10M) << 5) |
                                   (Flag(f.SecondLoSelect) << 6) | (Flag(f.LowBandPath) << 7));
  PutFrame(w, {f.Frac, f.Int, f.Core, f.CapCode, f.Power});
  return w;
}

TSynthFieldsX7312 ReadSynthWordX7312(const TSynthWord& w) {
  TSynthFieldsX7312 f;
  ReadFrame(w, f);
  f.Band = Bits(w[5], 0, 3);
  f.RefEntry = Bits(w[5], 3, 3);
  f.AltIf = Bits(w[5], 7, 1);
  f.DividerEntry = Bits(w[6], 0, 3);
  f.Below10M = Bits(w[6], 5, 1);
  f.SecondLoSelect = Bits(w[6], 6, 1);
  f.LowBandPath = Bits(w[6], 7, 1);
  return f;
}

TSynthWord PackSynthWord7614(const TSynthFields7614& f) {
  TSynthWord w{};
  Put32(w, 0, f.Frac);
  // Opens a gap so that 32..47 never appears in the word: 31 stays 31, 32 becomes 48 and 63
  // becomes 79, which still fits the seven bits above VcoDac.
  const std::uint32_t stored = f.Power < 32 ? f.Power : f.Power + 16;
  // The mask keeps a VcoDac above 511 from changing the power, whose lowest bit sits directly
  // above at bit 9.
  Put16(w, 4, (f.VcoDac & 0x1FF) | (stored << 9));
  w[6] = static_cast<std::uint8_t>(f.CapCode);
  w[7] = static_cast<std::uint8_t>(f.Int);
  w[8] = static_cast<std::uint8_t>(f.Core | (f.FilterBand << 3) | (Flag(f.HighBand) << 6) |
                                   (Flag(f.RefBit) << 7));
  // VcoBelow10G is written to bits 5 and 6 alike; the reader looks at bit 5 only, so the two must
  // stay equal.
  w[9] = static_cast<std::uint8_t>(f.DividerIndex | (Flag(f.DownMixer) << 3) |
                                   (Flag(f.VcoBelow10G) << 5) | (Flag(f.VcoBelow10G) << 6) |
                                   (Flag(f.DownMixerChoice) << 7));
  w[10] = static_cast<std::uint8_t>(f.Multiplier | (Flag(f.Above) << 2) | (Flag(f.If2) << 3) |
                                    (f.ChargePump << 4));
  Put16(w, 11, f.LoDac);
  return w;
}

TSynthFields7614 ReadSynthWord7614(const TSynthWord& w) {
  TSynthFields7614 f;
  f.Frac = Get32(w, 0);
  const std::uint32_t b45 = Get16(w, 4);
  f.VcoDac = b45 & 0x1FF;
  const std::uint32_t stored = b45 >> 9;
  // Undoes the gap: a stored 56 gives power 40.
  f.Power = stored < 32 ? stored : stored - 16;
  f.CapCode = w[6];
  f.Int = w[7];
  f.Core = Bits(w[8], 0, 3);
  f.FilterBand = Bits(w[8], 3, 3);
  f.HighBand = Bits(w[8], 6, 1);
  f.RefBit = Bits(w[8], 7, 1);
  f.DividerIndex = Bits(w[9], 0, 3);
  f.DownMixer = Bits(w[9], 3, 1);
  f.VcoBelow10G = Bits(w[9], 5, 1);
  f.DownMixerChoice = Bits(w[9], 7, 1);
  f.Multiplier = Bits(w[10], 0, 2);
  f.Above = Bits(w[10], 2, 1);
  f.If2 = Bits(w[10], 3, 1);
  f.ChargePump = Bits(w[10], 4, 4);
  f.LoDac = Get16(w, 11);
  return f;
}

TSynthWord PackSynthWord2683(const TSynthFields2683& f) {
  TSynthWord w{};
  Put48(w, 0, f.Tuning);
  w[6] = static_cast<std::uint8_t>(f.G);
  // ChargePump goes into this byte and the next, and the reader trusts this copy. Above 31 it
  // would run into the Division bits here and the High flag there.
  w[7] = static_cast<std::uint8_t>(f.ChargePump | (Log2(f.Division) << 5) | (Flag(f.LoShift) << 7));
  w[8] = static_cast<std::uint8_t>(f.ChargePump | (Flag(f.High) << 5) | (Flag(f.Doubler) << 6));
  w[9] = static_cast<std::uint8_t>(f.Band | (Flag(f.LowBand) << 2) | (Flag(f.Above3G818) << 3) |
                                   (Flag(f.Below50M) << 4) | (Flag(f.Below6M8) << 5) |
                                   (Flag(f.Offset) << 7));
  // The mask leaves the top bit of byte 11 clear, and the reader applies it again.
  Put16(w, 10, f.Field15 & 0x7FFF);
  return w;
}

TSynthFields2683 ReadSynthWord2683(const TSynthWord& w) {
  TSynthFields2683 f;
  f.Tuning = Get48(w, 0);
  f.G = w[6];
  f.ChargePump = Bits(w[7], 0, 5);
  f.Division = 1u << Bits(w[7], 5, 2);
  f.LoShift = Bits(w[7], 7, 1);
  f.High = Bits(w[8], 5, 1);
  f.Doubler = Bits(w[8], 6, 1);
  f.Band = Bits(w[9], 0, 2);
  f.LowBand = Bits(w[9], 2, 1);
  f.Above3G818 = Bits(w[9], 3, 1);
  f.Below50M = Bits(w[9], 4, 1);
  f.Below6M8 = Bits(w[9], 5, 1);
  f.Offset = Bits(w[9], 7, 1);
  f.Field15 = Get16(w, 10) & 0x7FFF;
  return f;
}

TSynthWord PackSynthWord2694(const TSynthFields2694& f) {
  TSynthWord w{};
  Put48(w, 0, f.Tuning);
  w[6] = static_cast<std::uint8_t>(f.G);
  // The low five bits hold Value5 here, not a second copy of ChargePump as in the 2683 layout, so
  // the reader takes ChargePump from byte 8.
  w[7] = static_cast<std::uint8_t>(f.Value5 | (Log2(f.Division) << 5) | (Flag(f.LoShift) << 7));
  w[8] = static_cast<std::uint8_t>(f.ChargePump | (Flag(f.Above8G5) << 5) | (Flag(f.Doubler) << 6) |
                                   (Flag(f.Above1G) << 7));
  w[9] = static_cast<std::uint8_t>(f.Band | (Flag(f.LowBand) << 2) | (Flag(f.ServiceSwitch) << 3) |
                                   (Flag(f.Below100M) << 4) | (Flag(f.Below10M) << 5) |
                                   (Flag(f.Above10G2) << 6) | (Flag(f.Offset) << 7));
  Put16(w, 10, f.Code16);
  return w;
}

TSynthFields2694 ReadSynthWord2694(const TSynthWord& w) {
  TSynthFields2694 f;
  f.Tuning = Get48(w, 0);
  f.G = w[6];
  f.Value5 = Bits(w[7], 0, 5);
  f.Division = 1u << Bits(w[7], 5, 2);
  f.LoShift = Bits(w[7], 7, 1);
  f.ChargePump = Bits(w[8], 0, 5);
  f.Above8G5 = Bits(w[8], 5, 1);
  f.Doubler = Bits(w[8], 6, 1);
  f.Above1G = Bits(w[8], 7, 1);
  f.Band = Bits(w[9], 0, 2);
  f.LowBand = Bits(w[9], 2, 1);
  f.ServiceSwitch = Bits(w[9], 3, 1);
  f.Below100M = Bits(w[9], 4, 1);
  f.Below10M = Bits(w[9], 5, 1);
  f.Above10G2 = Bits(w[9], 6, 1);
  f.Offset = Bits(w[9], 7, 1);
  f.Code16 = Get16(w, 10);
  return f;
}

TSynthWord PackSynthWord7397(const TSynthFields7397& f) {
  TSynthWord w{};
  w[0] = static_cast<std::uint8_t>(f.Int);
  // Frac is placed byte by byte because it starts at an odd offset and has only 24 bits; higher
  // bits are lost.
  w[1] = static_cast<std::uint8_t>(f.Frac);
  w[2] = static_cast<std::uint8_t>(f.Frac >> 8);
  w[3] = static_cast<std::uint8_t>(f.Frac >> 16);
  Put16(w, 4, f.Frac2);
  Put16(w, 6, f.Modulus2);
  // Half up in integers: floor((2 (index + 1) 496 + Int) / (2 Int)).
  std::uint64_t code = 255;
  if (f.Int != 0) {
    // Adding Int, half the divisor, before the truncating division rounds half up. Index 4 and Int
    // 100 give (4960 + 100) / 200 = 25, for an exact 24.8.
    code = (2ull * (std::uint64_t(f.Index) + 1) * 496 + f.Int) / (2ull * f.Int);
    // The clamp has to precede the byte cast: Index 15 and Int 20 give 397, which the cast alone
    // would turn into 141.
    if (code > 255) code = 255;
  }
  w[8] = static_cast<std::uint8_t>(code);
  w[9] = static_cast<std::uint8_t>(f.Band | (f.RefEntry << 2) | (Flag(f.Fundamental) << 4) |
                                   (Log2(f.Multiplier) << 5) | (Flag(f.IfShift) << 7));
  // Bit 4 belongs both to Index and to BelowSecondLimit. Index 3 with the flag set gives 19 in the
  // low five bits, and the reader then reports Index 19 and the flag as 1.
  w[10] = static_cast<std::uint8_t>(f.Index | (Flag(f.BelowSecondLimit) << 4) | (Flag(f.Doubler) << 5) |
                                    (Flag(f.PathSelect) << 6) | (Flag(f.LowBandPath) << 7));
  w[11] = static_cast<std::uint8_t>(f.Value2 | (Flag(f.HighBand) << 2) | (Flag(f.BelowLowLimit) << 7));
  return w;
}

TSynthFields7397 ReadSynthWord7397(const TSynthWord& w) {
  TSynthFields7397 f;
  f.Int = w[0];
  f.Frac = w[1] | (w[2] << 8) | (w[3] << 16);
  f.Frac2 = Get16(w, 4);
  f.Modulus2 = Get16(w, 6);
  f.LoopCode = w[8];
  f.Band = Bits(w[9], 0, 2);
  f.RefEntry = Bits(w[9], 2, 2);
  f.Fundamental = Bits(w[9], 4, 1);
  f.Multiplier = 1u << Bits(w[9], 5, 2);
  f.IfShift = Bits(w[9], 7, 1);
  f.Index = Bits(w[10], 0, 5);
  f.BelowSecondLimit = Bits(w[10], 4, 1);
  f.Doubler = Bits(w[10], 5, 1);
  f.PathSelect = Bits(w[10], 6, 1);
  f.LowBandPath = Bits(w[10], 7, 1);
  f.Value2 = Bits(w[11], 0, 2);
  f.HighBand = Bits(w[11], 2, 1);
  f.BelowLowLimit = Bits(w[11], 7, 1);
  return f;
}

TSynthWord PackSynthWord7368(const TSynthFields7368& f) {
  TSynthWord w{};
  Put16(w, 0, f.R);
  Put16(w, 2, f.N);
  // Unsigned wrap-around is relied on: Fraction 0 becomes 0x1FFFFFF, and the reader's add and mask
  // bring it back to 0. A Fraction of 2^25 is stored the same way and so also reads as 0.
  Put32(w, 4, (f.Fraction - 1u) & 0x1FFFFFFu);
  w[8] = static_cast<std::uint8_t>(f.Spare);
  // C and D have two bits each, enough for powers up to 8; a C of 16 has exponent 4 and would
  // alter D.
  w[9] = static_cast<std::uint8_t>(Log2(f.C) | (Log2(f.D) << 2) | (Flag(f.Prescaler8) << 4) |
                                   (f.Band << 5));
  w[10] = static_cast<std::uint8_t>(Flag(f.IfShift) | (Flag(f.Below282k5) << 2) |
                                    (Flag(f.Below10M) << 3) | (Flag(f.Offset) << 4));
  return w;
}

TSynthFields7368 ReadSynthWord7368(const TSynthWord& w) {
  TSynthFields7368 f;
  f.R = Get16(w, 0);
  f.N = Get16(w, 2);
  f.Fraction = ((Get32(w, 4) & 0x1FFFFFFu) + 1u) & 0x1FFFFFFu;
  f.Spare = w[8];
  f.C = 1u << Bits(w[9], 0, 2);
  f.D = 1u << Bits(w[9], 2, 2);
  f.Prescaler8 = Bits(w[9], 4, 1);
  f.Band = Bits(w[9], 5, 3);
  f.IfShift = Bits(w[10], 0, 1);
  f.Below282k5 = Bits(w[10], 2, 1);
  f.Below10M = Bits(w[10], 3, 1);
  f.Offset = Bits(w[10], 4, 1);
  return f;
}

namespace {
// Chooses between the two meanings of byte 11. Pack and reader both ask it, so they agree as long
// as they are given the same family.
bool HarmonicFamily(int family) { return family == 2 || family == 7; }
}  // namespace

TSynthWord PackSynthWord617(int family, const TSynthFields617& f) {
  TSynthWord w{};
  Put16(w, 0, f.N);
  Put16(w, 2, f.M);
  Put48(w, 4, f.Tuning);
  w[10] = static_cast<std::uint8_t>(f.Band);
  std::uint32_t b = Flag(f.Direct) | (Flag(f.HalfOctave) << 1) | (Flag(f.BelowThreshold) << 3) |
                    (Flag(f.Offset) << 4);
  if (HarmonicFamily(family)) {
    const std::uint32_t h = f.Harmonic;
    b |= (h > 1 ? 1u : 0u) << 2;
    // Bit 5 depends on bit 2. With bit 2 clear it means harmonic 1 outside the low band; with bit
    // 2 set it separates harmonic 3 from 2. Bits 2 and 5 together are thus 0x20 for h 1 without
    // LowBand, 0 for h 1 with it, 0x04 for h 2 and 0x24 for h 3.
    b |= ((h == 1 && f.LowBand == 0) || h == 3 ? 1u : 0u) << 5;
    // A filter setting given with harmonic 1 is not stored and reads back as 0.
    b |= (h > 1 && f.Filter != 0 ? 1u : 0u) << 6;
    b |= Flag(f.Mixer) << 7;
  } else {
    // Stored inverted: the bit is set when LowBand is zero. Harmonic, Mixer and Filter are not
    // stored for these families.
    b |= (f.LowBand == 0 ? 1u : 0u) << 2;
  }
  w[11] = static_cast<std::uint8_t>(b);
  return w;
}

TSynthFields617 ReadSynthWord617(int family, const TSynthWord& w) {
  TSynthFields617 f;
  f.N = Get16(w, 0);
  f.M = Get16(w, 2);
  f.Tuning = Get48(w, 4);
  f.Band = w[10];
  const std::uint8_t b = w[11];
  f.Direct = Bits(b, 0, 1);
  f.HalfOctave = Bits(b, 1, 1);
  f.BelowThreshold = Bits(b, 3, 1);
  f.Offset = Bits(b, 4, 1);
  if (HarmonicFamily(family)) {
    f.Harmonic = Bits(b, 2, 1) == 0 ? 1 : (Bits(b, 5, 1) != 0 ? 3 : 2);
    // LowBand is recoverable only at harmonic 1; for 2 and 3 it was never stored, so 0 is returned
    // whatever was packed.
    f.LowBand = f.Harmonic == 1 && Bits(b, 5, 1) == 0 ? 1 : 0;
    f.Filter = Bits(b, 6, 1);
    f.Mixer = Bits(b, 7, 1);
  } else {
    // Not read from the word, which has no harmonic for these families; 1 matches the struct's
    // default.
    f.Harmonic = 1;
    f.LowBand = Bits(b, 2, 1) == 0 ? 1 : 0;
  }
  return f;
}

std::uint32_t SynthWord617Byte11(const TSynthWord& w) { return w[11]; }

}  // namespace orbel
