/*
 * Checks the frequency words that TSynt2683 builds, mostly by decoding them again and comparing
 * the result with the request. The RF word comes first, and its decoded frequency is usually what
 * ComputeLoWord receives, so the LO is judged against the RF really made. Other checks cover the
 * charge-pump code, the switching delays, the clamping of settings and the two default tables.
 * Each test that needs a model builds its own, so changed settings and cleared tables do not leak
 * into another test.
 */
#include "sweep/synth/synt_2683.h"
#include "sweep/synth/synt_2683_tables.h"

#include "foundation/abort.h"
#include "synt_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace orbel {
namespace {

constexpr double kIf = 15.45e6;

TSynthHardware Hardware(int revision) {
  TSynthHardware h;
  h.IfFrequency = kIf;
  h.HardwareRevision = revision;
  // Tick counts depend on this step of 0.1 us: the 500 AGC ticks expected further down are 50 us.
  h.DelayStep = 1e-7;
  return h;
}

TEST(Synt2683, WordsDecodeToTheRequestAndTheLoLiesOneIfAbove) {
  for (int revision : {1, 2}) {
    TSynt2683 model(Hardware(revision));
    ExpectRfWordsDecode(model, {0, 6}, {300e3, 6.7e6, 49e6, 300e6, 599e6, 600e6, 1e9, 1.2e9, 2.4e9, 3e9, 3.9e9,
                                        4.8e9, 6e9, 7e9, 9e9});
    for (double f : {1e6, 100e6, 800e6, 2e9, 5e9, 8.5e9}) {
      TSynthWord rf, lo;
      model.ComputeRfWord(rf, f);
      // None of these requests lies near the IF or twice the IF, where the LO would be moved, so
      // the distance must be one plain IF to within 0.01 Hz.
      model.ComputeLoWord(lo, f, TSynt2683::WordFrequency(rf));
      EXPECT_NEAR(TSynt2683::WordFrequency(lo) - TSynt2683::WordFrequency(rf), kIf, 0.01) << f;
      EXPECT_EQ(ReadSynthWord2683(lo).Field15, 0x7FFFu);
      EXPECT_EQ(ReadSynthWord2683(rf).Field15, 0u);
    }
  }
}

TEST(Synt2683, FrequencyPlanAtTheEdges) {
  TSynt2683 model(Hardware(2));
  struct Case {
    double f;
    std::uint32_t division, doubler, high, lowBand, band;
    double synth;  // S
  };
  // In the low band the output is the divided synthesizer minus the offset oscillator, so with a
  // division of 2 the synthesizer runs at twice the sum.
  const double lowS = 2 * (300e6 + TSynt2683::kOffsetFrequency1);
  for (const Case& c : {Case{3e9, 1, 0, 0, 0, 2, 3e9}, Case{1e9, 4, 0, 0, 0, 1, 4e9}, Case{300e6, 2, 0, 0, 1, 2, lowS},
                        Case{6e9, 1, 1, 0, 0, 2, 3e9}, Case{7e9, 1, 1, 1, 0, 3, 3.5e9},
                        Case{1.5e9, 2, 0, 0, 0, 1, 3e9}}) {
    TSynthWord rf;
    model.ComputeRfWord(rf, c.f);
    const TSynthFields2683 w = ReadSynthWord2683(rf);
    EXPECT_EQ(w.Division, c.division) << c.f;
    EXPECT_EQ(w.Doubler, c.doubler) << c.f;
    EXPECT_EQ(w.High, c.high) << c.f;
    EXPECT_EQ(w.LowBand, c.lowBand) << c.f;
    EXPECT_EQ(w.Band, c.band) << c.f;
    EXPECT_NEAR(TSynt2683::SynthFrequency(rf), c.synth, 0.01) << c.f;
    EXPECT_EQ(w.Above3G818, c.synth >= 3.818e9 ? 1u : 0u) << c.f;
    // G multiplies the DDS up to the synthesizer, so the quotient is what the DDS must deliver.
    // For 4 GHz a factor of 38 gives 105.26 MHz and 39 gives 102.56 MHz, both allowed, while 37
    // would give 108.1 MHz and exceed the upper limit.
    const double dds = c.synth / w.G;
    EXPECT_GE(dds, 101.71e6) << c.f;
    EXPECT_LE(dds, 107.75e6) << c.f;
  }
  // A low-band RF point whose offset oscillator puts a product near it takes the other one.
  const double spur = (TSynt2683::kOffsetFrequency1 + 2 * kIf) / 5 - kIf;
  // The point is solved backwards so that five times the LO, spur + kIf, equals the first offset
  // oscillator plus two IFs. If this did not hold, the Offset check below would prove nothing,
  // hence the fatal assertion.
  ASSERT_TRUE(IsMixerSpur2683(false, TSynt2683::kOffsetFrequency1, spur + kIf, kIf));
  TSynthWord rf;
  model.ComputeRfWord(rf, spur);
  EXPECT_EQ(ReadSynthWord2683(rf).Offset, 1u);
  EXPECT_NEAR(TSynt2683::WordFrequency(rf), spur, 0.01);
  // Nothing outside the range reaches an integer undefined.
  for (double f : {std::nan(""), HUGE_VAL, -1e9, 0.0, 1e15}) {
    model.ComputeRfWord(rf, f);
    EXPECT_LE(ReadSynthWord2683(rf).ChargePump, 31u);
  }
}

TEST(Synt2683, LoShiftsAwayFromTheIfByRevisionUnlessManual) {
  struct Case {
    int revision;
    double f;
    bool manual;
    double move;
  };
  // Revision 1 moves the LO up by 500 kHz, revision 2 down by 850 kHz. At the IF, revision 2 gives
  // 15.45 + 15.45 - 0.85 = 30.05 MHz. The zone is narrower at the IF than at its double: on
  // revision 2, 425 kHz above the IF is already outside, but 849 kHz above twice the IF is still
  // inside.
  for (const Case& c : {Case{1, kIf, false, 500e3}, Case{1, kIf, true, 0}, Case{1, kIf + 250e3, false, 0},
                        Case{1, 2 * kIf - 1e6, false, 500e3}, Case{2, kIf, false, -850e3},
                        Case{2, 2 * kIf + 849e3, false, -850e3}, Case{2, kIf + 425e3, false, 0}}) {
    TSynt2683 model(Hardware(c.revision));
    model.ManualLoControl = c.manual;
    TSynthWord rf, lo;
    model.ComputeRfWord(rf, c.f);
    const double made = TSynt2683::WordFrequency(rf);
    model.ComputeLoWord(lo, c.f, made);
    EXPECT_EQ(ReadSynthWord2683(lo).LoShift, c.move != 0 ? 1u : 0u) << c.revision << " " << c.f;
    EXPECT_NEAR(TSynt2683::WordFrequency(lo), made + kIf + c.move, 0.01) << c.revision << " " << c.f;
  }
}

TEST(Synt2683, ExtenderHarmonicsDivideBothSynthesizers) {
  TSynthHardware h = Hardware(2);
  h.ExtRfHarmonic = [](double) { return 2; };
  h.ExtLoHarmonic = [](double) { return 3; };
  TSynt2683 model(h);
  TSynthWord rf, lo;
  model.ComputeRfWord(rf, 12e9);
  EXPECT_NEAR(TSynt2683::WordFrequency(rf), 6e9, 0.01);
  // The third argument is the RF synthesizer's own frequency, so it is multiplied by the RF
  // harmonic again before the IF is added: (12 GHz + 15.45 MHz) / 3 = 4.00515 GHz.
  model.ComputeLoWord(lo, 12e9, 6e9);
  EXPECT_NEAR(TSynt2683::WordFrequency(lo), (2 * 6e9 + kIf) / 3, 0.01);
  // A harmonic count of 0 does not divide by zero.
  h.ExtRfHarmonic = [](double) { return 0; };
  TSynt2683 broken(h);
  broken.ComputeRfWord(rf, 3e9);
  EXPECT_NEAR(TSynt2683::WordFrequency(rf), 3e9, 0.01);
}

TEST(Synt2683, ChargePumpHDelayAndGainTables) {
  TSynt2683 model(Hardware(2));
  model.ClearVcoGainTable(1);
  model.AddVcoGainPoint(1, 132, 2.4e9);
  model.Settings.xIcp = 0.1;
  // The single table point also answers at 4.7 GHz below, so the gain is 132 in both checks. Here
  // 23 / 132 x 0.1 x 4.4886 - 0.2976 is about -0.22, which must end as code 0 and not wrap in the
  // unsigned result.
  EXPECT_EQ(model.ChargePumpCode(model.RfChannel, 23, 2.4e9), 0u);
  model.Settings.xIcp = 3;
  EXPECT_EQ(model.ChargePumpCode(model.RfChannel, 46, 4.7e9), 29u);  // (46 / 132 x 3 x 4.4886 - 0.2976) x 6.665
  model.ClearVcoGainTable(1);  // no gain: the code stays in range
  EXPECT_EQ(model.ChargePumpCode(model.RfChannel, 30, 3e9), 31u);
  model.ClearVcoGainTable(3);
  // Block 1 reaches the first table of RfChannel and block 3 its second. LoChannel keeps its 242
  // default points through these clears.
  EXPECT_TRUE(model.RfChannel.VcoGainTable2.empty());
  EXPECT_EQ(model.LoChannel.VcoGainTable.size(), 242u);
  EXPECT_THROW(model.ClearVcoGainTable(2), EAbort);
  EXPECT_THROW(model.AddVcoGainPoint(4, 1, 1e9), EAbort);

  TSynthWord a, b, la, lb;
  model.ComputeRfWord(a, 3e9);
  model.ComputeLoWord(la, 3e9, 3e9);
  model.ComputeRfWord(b, 3.15e9);
  model.ComputeLoWord(lb, 3.15e9, 3.15e9);
  EXPECT_EQ(model.GetHDelay(a, la, la, a, 1e3), 0);  // no jump: no reserve, no log term
  const double ifbw = 1e3;
  // The arguments are mirrored: RF and LO of one point, then LO and RF of the other. The 150 MHz
  // jump costs 0.95 us, and the 3 us reserve and the settling term come on top.
  EXPECT_NEAR(model.GetHDelay(b, lb, la, a, ifbw), 0.95e-6 + 3e-6 + SettleLogTerm(ifbw), 1e-9);
  EXPECT_NEAR(model.GetFirstHDelay(ifbw), 25e-6 + 3e-6 + SettleLogTerm(ifbw), 1e-12);
  EXPECT_GT(SettleLogTerm(ifbw), 0);

  model.Settings.xIcp = 9;
  model.Settings.Delay1 = -3;
  model.ClampSettings();
  EXPECT_EQ(model.Settings.xIcp, 3);
  EXPECT_EQ(model.GetDelay1Ticks(), 0);
  EXPECT_EQ(model.GetAGCSwitchDelayTicks(), 500);
}

TEST(Synt2683Tables, FactorsKeepTheDdsWithinItsRangeAndGainsPeakWhereQuoted) {
  const auto factors = Synt2683FactorTable();
  // This must be fatal, because front() and back() below need a table that is not empty.
  ASSERT_EQ(factors.size(), 883u);
  EXPECT_EQ(factors.front(), (TFrequencyCode{2.4e9, 23}));
  EXPECT_EQ(factors.back(), (TFrequencyCode{4.798021e9, 45}));
  for (std::size_t i = 0; i < factors.size(); ++i) {
    // A factor holds from its own frequency up to the next entry, the last one up to 4.8 GHz. The
    // quotient rises steadily within that span, so testing both ends covers the points between;
    // the last entry ends at 4.8 GHz / 45 = 106.67 MHz.
    const double end = i + 1 < factors.size() ? factors[i + 1].Frequency : 4.8e9;
    if (i + 1 < factors.size()) {
      EXPECT_LT(factors[i].Frequency, end) << i;
    }
    EXPECT_GE(factors[i].Frequency / factors[i].Code, 101.71e6) << i;
    EXPECT_LE(end / factors[i].Code, 107.75e6) << i;
  }
  // The factor does not simply rise with frequency: around 2.582 GHz it goes 25, 24, 25. Sorting
  // or merging entries by code would lose these.
  for (const TFrequencyCode& quoted : {TFrequencyCode{2.4781277e9, 24}, TFrequencyCode{2.581383e9, 25},
                                       TFrequencyCode{2.5823085e9, 24}, TFrequencyCode{2.5836502e9, 25},
                                       TFrequencyCode{3.56e9, 35}, TFrequencyCode{4.7497448e9, 46}})
    EXPECT_NE(std::find(factors.begin(), factors.end(), quoted), factors.end()) << quoted.Frequency;

  const auto gains = Synt2683DefaultVcoGainTable();
  ASSERT_EQ(gains.size(), 242u);
  // In this table Code holds a VCO gain, not a multiplier, so comparing by Code finds the highest
  // gain.
  const auto peak = std::max_element(gains.begin(), gains.end(),
                                     [](const TFrequencyCode& x, const TFrequencyCode& y) { return x.Code < y.Code; });
  EXPECT_NEAR(peak->Frequency, 3.18e9, 1);
  EXPECT_EQ(peak->Code, 189.96);
  EXPECT_NEAR(gains[10].Code, 126.552, 1e-9);
  EXPECT_NEAR(gains[240].Code, 50.84, 1e-9);
  EXPECT_EQ(gains.back().Code, 50.609);
}

}  // namespace
}  // namespace orbel
