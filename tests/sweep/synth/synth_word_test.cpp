/*
 * Packs hand-picked field values into synthesizer words, checks chosen bytes against literal
 * values, then passes the words to the matching reader. The literals pin absolute byte and bit
 * positions, which a round trip alone would miss if pack and reader moved together. Where a word
 * stores a field narrowed, shifted in value or merged with another, the expected value is what the
 * reader gives back, not what was set. Each test builds its own fields and words, so none depends
 * on another having run.
 */
#include "sweep/synth/synth_word.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

TEST(SynthWord, PxiWordPlacesEveryFieldAndReadsItBack) {
  TSynthFieldsU7312 f;
  f.Frac = 0xA1B2C3D4;
  f.Int = 37;
  f.Band = 5;
  f.RefEntry = 5;
  f.IfCode = 3;
  f.DividerEntry = 12;
  f.LowFrequency = 255;  // any non-zero flag stores 1
  f.Core = 7;
  f.CapCode = 254;
  const TSynthWord w = PackSynthWordU7312(f);
  // Frac is stored low byte first: 0xA1B2C3D4 puts 0xD4 in byte 0 and 0xA1 in byte 3.
  EXPECT_EQ(w[0], 0xD4);
  EXPECT_EQ(w[3], 0xA1);
  // Three fields share byte 5: band 5, reference entry 5 << 3 = 0x28 and IF code 3 << 6 = 0xC0 add
  // up to 0xED.
  EXPECT_EQ(w[5], 0xED);
  // Divider entry 12 plus the low-frequency flag at 0x10. The flag went in as 255, so storing it
  // unreduced would spill into the bits above.
  EXPECT_EQ(w[6], 0x1C);
  for (int i = 9; i < 16; ++i) EXPECT_EQ(w[i], 0) << i;
  const TSynthFieldsU7312 r = ReadSynthWordU7312(w);
  EXPECT_EQ(r.Frac, f.Frac);
  EXPECT_EQ(r.Int, 37u);
  EXPECT_EQ(r.Band, 5u);
  EXPECT_EQ(r.RefEntry, 5u);
  EXPECT_EQ(r.IfCode, 3u);
  EXPECT_EQ(r.DividerEntry, 12u);
  EXPECT_EQ(r.LowFrequency, 1u);
  EXPECT_EQ(r.Core, 7u);
  EXPECT_EQ(r.CapCode, 254u);
  TSynthWord cleared = w;
  ClearSynthWord(cleared);
  EXPECT_EQ(cleared, TSynthWord{});
}

TEST(SynthWord, DownMixerWordsDifferOnlyInByteFive) {
  TSynthFields7426 f;
  f.Frac = 123456;
  f.Int = 40;
  f.Band = 4;
  f.RefEntry = 2;
  f.Doubler = 1;
  f.DividerOn = 1;
  f.AltIf = 1;
  f.DividerEntry = 3;
  f.RfHalfAbove8G5 = 1;  // either input sets the multiplier path
  f.Below10M = 1;
  f.LowBandPath = 1;
  f.Core = 3;
  f.CapCode = 99;
  f.Power = 31;
  const TSynthWord r1 = PackSynthWord7426(f);
  EXPECT_EQ(r1[5], 4 | (2 << 3) | 0x20 | 0x40 | 0x80);
  EXPECT_EQ(r1[6], 3 | 0x08 | 0x20 | 0x80);
  const TSynthFields7426 back = ReadSynthWord7426(r1);
  EXPECT_EQ(back.RefEntry, 2u);
  EXPECT_EQ(back.Doubler, 1u);
  // This field was not set above. It reads 1 because RfHalfAbove8G5 ends in the same stored
  // condition.
  EXPECT_EQ(back.LoThirdAbove8G5, 1u);
  EXPECT_EQ(back.Power, 31u);

  // Entry 5 needs three bits: 5 << 3 = 0x28 covers 0x20, where the 7426 word keeps its doubler.
  // Doubler is still 1 in f, so the checks below also show that the 8156 pack drops it.
  f.RefEntry = 5;
  const TSynthWord r2 = PackSynthWord8156(f);
  EXPECT_EQ(r2[5], 4 | (5 << 3) | 0x40 | 0x80);  // no doubler bit
  EXPECT_EQ(ReadSynthWord8156(r2).RefEntry, 5u);
  EXPECT_EQ(ReadSynthWord8156(r2).Doubler, 0u);
}

TEST(SynthWord, Family23PowerCodeSkipsThirtyTwoToFortySeven) {
  // The pairs sit on both edges of the gap: 31 is stored as it is, while 32 and above move up by
  // 16, so 63 becomes 79. The reader has to undo the step.
  for (auto [s, stored] : {std::pair{31u, 31u}, {32u, 48u}, {63u, 79u}, {0u, 0u}}) {
    TSynthFields7614 f;
    f.Power = s;
    f.VcoDac = 511;
    f.VcoBelow10G = 1;
    f.LoDac = 0xBEEF;
    const TSynthWord w = PackSynthWord7614(f);
    // Bytes 4 and 5 form one little-endian value with the power code from bit 9 up, so the shift
    // drops the nine bits below it.
    EXPECT_EQ((w[4] | (w[5] << 8)) >> 9, stored) << s;
    EXPECT_EQ(w[9], 0x60);  // K choice and the same condition again
    const TSynthFields7614 r = ReadSynthWord7614(w);
    EXPECT_EQ(r.Power, s);
    EXPECT_EQ(r.VcoDac, 511u);
    EXPECT_EQ(r.LoDac, 0xBEEFu);
  }
}

TEST(SynthWord, Family617ByteElevenCarriesTheHarmonicOnFamiliesTwoAndSeven) {
  struct Case {
    int family;
    std::uint32_t harmonic, filter, lowBand;
    std::uint8_t byte11;
  };
  // Family 2 with harmonic 1 appears with LowBand 0 and 1 to show that the low band clears 0x20.
  // The family 0 row sets harmonic 3, which that layout cannot hold.
  for (const Case& c : {Case{2, 3, 0, 0, 0x24}, Case{7, 2, 1, 0, 0x44}, Case{2, 1, 0, 0, 0x20},
                        Case{2, 1, 0, 1, 0x00}, Case{0, 3, 1, 0, 0x04}, Case{1, 1, 0, 1, 0x00}}) {
    TSynthFields617 f;
    f.Harmonic = c.harmonic;
    f.Filter = c.filter;
    f.LowBand = c.lowBand;
    f.Tuning = 0x123456789ABCull | (0xFFull << 48);  // only the low 48 bits are stored
    const TSynthWord w = PackSynthWord617(c.family, f);
    EXPECT_EQ(w[11], c.byte11) << c.family << " h" << c.harmonic;
    const TSynthFields617 r = ReadSynthWord617(c.family, w);
    // Families 0 and 1 read back harmonic 1 whatever was packed, so the 3 given to family 0
    // returns as 1.
    EXPECT_EQ(r.Harmonic, c.family == 2 || c.family == 7 ? c.harmonic : 1u);
    EXPECT_EQ(r.LowBand, c.lowBand);
    EXPECT_EQ(r.Tuning, 0x123456789ABCull);
  }
}

TEST(SynthWord, LayoutsOfTheOtherFamiliesReadBackWhatWasPacked) {
  TSynthFields7312 a;
  a.Frac = 77, a.Int = 9, a.Power = 31, a.CapCode = 4, a.Core = 2, a.IfShift = 1, a.DividerEntry = 0x1F,
  a.Doubler = 1, a.DividerOn = 1, a.Band = 3, a.RefEntry = 2;
  const TSynthFields7312 ar = ReadSynthWord7312(PackSynthWord7312(a));
  EXPECT_EQ(PackSynthWord7312(a)[5], 3 | (2 << 2) | 0x10 | 0x20 | 0x80);
  EXPECT_EQ(ar.DividerEntry, 0x0Fu);  // the reader masks bits 0-3
  EXPECT_EQ(ar.Power, 31u);

  TSynthFieldsX7312 x;
  x.RefEntry = 5, x.DividerEntry = 6, x.Below10M = 1, x.LowBandPath = 1, x.Band = 5, x.AltIf = 1;
  const TSynthFieldsX7312 xr = ReadSynthWordX7312(PackSynthWordX7312(x));
  EXPECT_EQ(xr.RefEntry, 5u);
  EXPECT_EQ(xr.DividerEntry, 6u);
  EXPECT_EQ(xr.Below10M, 1u);
  EXPECT_EQ(xr.LowBandPath, 1u);

  TSynthFields2683 g;
  g.Tuning = 0xFFFF123456789ABCull, g.G = 3, g.ChargePump = 21, g.Division = 4, g.High = 1, g.Band = 2,
  g.Below6M8 = 1, g.Offset = 1, g.Field15 = 0x7FFF;
  const TSynthWord gw = PackSynthWord2683(g);
  // The charge pump code 21 is stored twice, in the low five bits of bytes 7 and 8, so a change to
  // its place must cover both.
  EXPECT_EQ(gw[7], 21 | (2 << 5));
  EXPECT_EQ(gw[8], 21 | 0x20);
  const TSynthFields2683 gr = ReadSynthWord2683(gw);
  // Tuning keeps 48 bits; the 0xFFFF set above them must not leak into neighbouring fields.
  EXPECT_EQ(gr.Tuning, 0x123456789ABCull);
  EXPECT_EQ(gr.Division, 4u);
  EXPECT_EQ(gr.Field15, 0x7FFFu);

  TSynthFields2694 h;
  h.Division = 2, h.ChargePump = 9, h.Above1G = 1, h.Above10G2 = 1, h.Code16 = 0xABCD;
  const TSynthFields2694 hr = ReadSynthWord2694(PackSynthWord2694(h));
  EXPECT_EQ(hr.Division, 2u);
  EXPECT_EQ(hr.Above1G, 1u);
  EXPECT_EQ(hr.Above10G2, 1u);
  EXPECT_EQ(hr.Code16, 0xABCDu);

  TSynthFields7397 d;
  d.Int = 62, d.Frac = 0x123456, d.Frac2 = 0x1111, d.Modulus2 = 0x3FFF, d.Index = 7, d.Multiplier = 4,
  d.Doubler = 1, d.HighBand = 1, d.BelowLowLimit = 1;
  const TSynthWord dw = PackSynthWord7397(d);
  EXPECT_EQ(dw[8], 64);  // (7 + 1) x 496 / 62 = 64
  const TSynthFields7397 dr = ReadSynthWord7397(dw);
  EXPECT_EQ(dr.Frac, 0x123456u);
  EXPECT_EQ(dr.Multiplier, 4u);
  EXPECT_EQ(dr.Index, 7u);
  EXPECT_EQ(dr.HighBand, 1u);
  EXPECT_EQ(dr.BelowLowLimit, 1u);
  // Byte 8 is a quotient with Int as its divisor, so zero takes a separate path and gives 255, the
  // largest byte.
  d.Int = 0;
  EXPECT_EQ(PackSynthWord7397(d)[8], 255);  // no division by zero

  TSynthFields7368 n;
  n.R = 5, n.N = 80, n.Fraction = 0, n.C = 8, n.D = 2, n.Prescaler8 = 1, n.Band = 5, n.Below10M = 1;
  const TSynthWord nw = PackSynthWord7368(n);
  // The fraction is stored less one in 25 bits, so 0 wraps to all ones. Reading adds the one back
  // and wraps again, which returns 0. The equality also requires the top seven bits of byte 7 to
  // be clear.
  EXPECT_EQ(nw[4] | (nw[5] << 8) | (nw[6] << 16) | (nw[7] << 24), 0x1FFFFFF);  // (0 - 1) mod 2^25
  const TSynthFields7368 nr = ReadSynthWord7368(nw);
  EXPECT_EQ(nr.Fraction, 0u);
  EXPECT_EQ(nr.C, 8u);
  EXPECT_EQ(nr.D, 2u);
  EXPECT_EQ(nr.Band, 5u);
}

}  // namespace
}  // namespace orbel
