/*
 * Checks the words of a model whose band path depends on the frequency: direct, multiplied up to
 * the VCO range, halved, or mixed with a fixed offset at the low end. RF words are made first and
 * decoded with SourceFrequency, and that result goes into CalcLoWords so that the LO follows the
 * RF really made. Further tests cover the reference choice, the delay ticks and the extra delay
 * after large VCO jumps.
 */
#include "sweep/synth/synt_7397.h"

#include "synt_test_support.h"

#include <gtest/gtest.h>

namespace orbel {
namespace synt_7397_test {

constexpr double kIf = 4.6e6;

// DelayStep stays at its default; the tick counts below show it to be 5 µs.
TSynthHardware Hardware(int revision = 2) {
  TSynthHardware h;
  h.IfFrequency = kIf;
  h.HardwareRevision = revision;
  return h;
}

TEST(Synt7397, RfWordsDecodeToTheRequest) {
  TSynt7397 model(Hardware());
  ExpectRfWordsDecode(model, {1, 3},
                      {100e3, 299e3, 1e6, 9.99e6, 100e6, 500e6, 599.99e6, 600e6, 1.2e9, 2.3999e9, 2.4e9, 3.3e9,
                       4.7999e9, 4.8e9, 5e9, 6.5e9, 8e9});
}

TEST(Synt7397, BandPathsAtTheEdges) {
  TSynt7397 model(Hardware());
  struct Case {
    double f;
    std::uint32_t multiplier, fundamental, half, lowBand;
    double vco;
  };
  // 500 MHz: 500 MHz + OffA is below the VCO range, so the divider 2 lifts it.
  for (const Case& c : {Case{500e6, 2, 0, 0, 1, 2 * (500e6 + 1301666666.6666667)}, Case{2.4e9, 1, 1, 0, 0, 2.4e9},
                        Case{1.2e9, 2, 0, 0, 0, 2.4e9}, Case{600e6, 4, 0, 0, 0, 2.4e9},
                        Case{5e9, 1, 0, 1, 0, 2.5e9}}) {
    TSynthWord rf;
    model.CalcSourceWords(rf, c.f);
    const TSynthFields7397 w = ReadSynthWord7397(rf);
    EXPECT_EQ(w.Multiplier, c.multiplier) << c.f;
    EXPECT_EQ(w.Fundamental, c.fundamental) << c.f;
    EXPECT_EQ(w.Doubler, c.half) << c.f;
    EXPECT_EQ(w.LowBandPath, c.lowBand) << c.f;
    EXPECT_EQ(w.Modulus2, 16383u);
    EXPECT_NEAR(TSynt7397::VcoFrequency(rf), c.vco, 1e-3) << c.f;
    EXPECT_LE(w.Index, 15u);
    // Adding Int before dividing by 2 * Int rounds (Index + 1) * 496 / Int to the nearest whole
    // number. With Index 3 and Int 30 that is 3998 / 60 = 66, for 66.13. The cap keeps the result
    // within one byte.
    EXPECT_EQ(rf[8], std::min(255u, ((w.Index + 1) * 496 * 2 + w.Int) / (2 * w.Int))) << c.f;
  }
}

TEST(Synt7397, LoWordsFollowTheRfMadeAndAvoidSpurs) {
  struct Case {
    double f;
    int revision;
    std::uint32_t offsetSel, ifShift, tripled;
    double vcoOffset;  // VCO frequency minus (f + IF) before dividers
  };
  for (const Case& c : {Case{1e9, 2, 1, 0, 0, 0}, Case{5.2e9 + 5e4, 2, 0, 0, 1, 0}, Case{6.5e9, 2, 0, 0, 1, 0},
                        Case{7.8e9 - 9e4, 2, 0, 0, 1, 0}, Case{5.5e9, 2, 1, 0, 1, 0}, Case{kIf, 2, 1, 1, 0, -1e5},
                        Case{2 * kIf + 9e4, 2, 1, 1, 0, -1e5}}) {
    TSynt7397 model(Hardware(c.revision));
    TSynthWord rf, lo;
    model.CalcSourceWords(rf, c.f);
    const double made = model.SourceFrequency(rf);
    ASSERT_TRUE(model.CalcLoWords(lo, c.f, made));
    const TSynthFields7397 w = ReadSynthWord7397(lo);
    EXPECT_EQ(w.PathSelect, c.offsetSel) << c.f;
    EXPECT_EQ(w.IfShift, c.ifShift) << c.f;
    EXPECT_EQ(w.HighBand, c.tripled) << c.f;
    // Words on the low band path are checked by their fields alone, since the plain sum of RF and
    // IF is expected here without the mixing.
    if (w.LowBandPath == 0) {
      EXPECT_NEAR(model.SourceFrequency(lo), made + kIf + c.vcoOffset, 1) << c.f;
    }
  }
  // Revision 1 triples the LO outside: its synthesizer runs at a third.
  TSynt7397 rev1(Hardware(1));
  TSynthWord lo;
  // 6 GHz plus the IF of 4.6 MHz, divided by three, is about 2001.53 MHz.
  rev1.CalcLoWords(lo, 6e9, 6e9);
  EXPECT_NEAR(rev1.SourceFrequency(lo), (6e9 + kIf) / 3, 1);
}

TEST(Synt7397, ReferenceChoice) {
  TSynt7397 model(Hardware());
  // Below 1.2 GHz (with the IF) always 70 MHz.
  for (double f : {1e6, 500e6, 1.2e9 - kIf - 1}) EXPECT_EQ(model.SelectReference(f + kIf), 0) << f;
  struct Case {
    double s;  // the frequency less half the IF
    int reference;
  };
  // 2.42 GHz: 30 MHz from a 70-MHz harmonic; 2.45 GHz is one, 80 MHz is 30 MHz clear;
  // 2.8 GHz is a harmonic of both, and so is 5.6 GHz halved.
  for (const Case& c : {Case{2.42e9, 0}, Case{2.45e9, 1}, Case{2.8e9, 2}, Case{5.6e9, 2}, Case{4.9e9, 1}})
    EXPECT_EQ(model.SelectReference(c.s + kIf / 2), c.reference) << c.s;
  // In this mode entry 0 is used even at 2.8 and 5.6 GHz, where the automatic choice above is 2.
  model.OffsetMode = true;
  for (double f : {2.8e9, 3.5e9, 5.6e9}) {
    TSynthWord rf;
    model.CalcSourceWords(rf, f);
    EXPECT_EQ(ReadSynthWord7397(rf).RefEntry, 0u) << f;
  }
}

TEST(Synt7397, DelaysTruncateAndSaturateTheirTicks) {
  TSynt7397 model(Hardware());
  EXPECT_EQ(model.VCOBSDelayTicks(), 80);
  EXPECT_EQ(model.Delay1Ticks(), 200);
  // One tick is 0.005 ms. 0.0049 ms is cut to 0 ticks, not rounded to 1, and 327.675 ms is exactly
  // 65535, the largest 16-bit count.
  model.Settings.Delay1 = 0.0049;
  model.Settings.Delay2 = 327.675;
  model.Settings.Delay3 = 400;
  model.Settings.Delay4 = -5;
  model.ClampSettings();
  EXPECT_EQ(model.Delay1Ticks(), 0);
  EXPECT_EQ(model.Delay2Ticks(), 65535);
  EXPECT_EQ(model.Delay3Ticks(), 65535);
  EXPECT_EQ(model.Delay4Ticks(), 0);
  // There are two separate limits: the setting itself stops at 100000 ms, while the tick count
  // stops at 65535. That is why 400 ms could stay as a setting above.
  model.Settings.Delay3 = 1e9;
  model.ClampSettings();
  EXPECT_EQ(model.Settings.Delay3, 100000);
  model.SetDefaults();
  EXPECT_EQ(model.Delay3Ticks(), 2);
  EXPECT_EQ(model.LoChannel.SearchAbove, 0.001);
}

TEST(Synt7397, BackScanDelayOnlyBeyondOneGigahertz) {
  TSynt7397 model(Hardware());
  // 80 MHz reference: 12.5 steps are exactly 1 GHz.
  auto word = [](std::uint32_t n, std::uint32_t frac) {
    TSynthFields7397 f;
    f.Int = n;
    f.Frac = frac;
    f.RefEntry = 1;
    f.Modulus2 = 16383;
    return PackSynthWord7397(f);
  };
  // A fraction of 2^23 is half a step, so high stands at 50.5 steps and low at 38, 12.5 apart. One
  // more fraction unit takes highPlus just past 1 GHz.
  const TSynthWord high = word(50, 1u << 23), highPlus = word(50, (1u << 23) + 1), low = word(38, 0);
  // The first two words are where the sweep goes, the last two where it comes from. A drop in
  // either pair counts, but exactly 1 GHz does not.
  EXPECT_EQ(model.VcoJumpDelay(low, low, high, low), 0);
  EXPECT_EQ(model.VcoJumpDelay(low, low, highPlus, low), model.VCOBSDelayTicks());
  EXPECT_EQ(model.VcoJumpDelay(low, low, low, highPlus), model.VCOBSDelayTicks());
  EXPECT_EQ(model.VcoJumpDelay(highPlus, low, low, low), 0);  // a rise
}

}  // namespace synt_7397_test
}  // namespace orbel
