/*
 * Tests TSynt2694 by building RF and LO words and decoding them again, either into fields or back
 * to a frequency. The usual path is CalcSourceWords, then SourceFrequency on that word, then
 * CalcLoWords with the frequency obtained; where only the LO word matters, a round frequency is
 * passed in its place. Switching times are computed from two such word pairs. The last tests edit
 * the tables by block number and check the built-in multiplier table.
 */
#include "sweep/synth/synt_2694.h"

#include "foundation/abort.h"
#include "sweep/synth/synt_2694_tables.h"
#include "synt_test_support.h"

#include <gtest/gtest.h>

namespace orbel {
namespace synt_2694_test {

constexpr double kIf = 3.6e6;
constexpr TFractionField kTuningWord{0, 6};

TSynthHardware Hardware(int revision = 1, int modelType = 20) {
  TSynthHardware h;
  h.IfFrequency = kIf;
  h.HardwareRevision = revision;
  h.ModelType = modelType;
  h.DelayStep = 1e-7;
  return h;
}

TEST(Synt2694, RfWordsDecodeToTheRequest) {
  for (int revision : {1, 3}) {
    TSynt2694 model(Hardware(revision));
    // Requests sit close on both sides of 750 MHz, 6 GHz and 12 GHz, because a wrong divider or
    // doubler there would decode to a different frequency.
    ExpectRfWordsDecode(model, kTuningWord,
                        {100e3, 1e6, 9.99e6, 100e6, 700e6, 749.99e6, 750e6, 1.5e9, 3e9, 5.999999e9, 6e9, 8.5e9,
                         11.999e9, 12e9, 16e9, 20e9});
  }
}

TEST(Synt2694, BandPathsAtTheEdges) {
  TSynt2694 model(Hardware());
  struct Case {
    double f;
    std::uint32_t division, half, above8G5, lowBand, level;
    double vco;  // 0: not checked
  };
  // In these cases the VCO runs from 6 to 12 GHz. 6 GHz is direct, 5.999999 GHz is halved from
  // just under 12 GHz, 800 MHz is 6.4 GHz / 8 and 12 GHz is 6 GHz doubled. At 700 MHz the offset
  // is added first: 4 x (0.7 + 1.79125) = 9.965 GHz. The level is non-zero only in the two doubled
  // cases.
  for (const Case& c : {Case{6e9, 1, 0, 0, 0, 0, 6e9}, Case{5.999999e9, 2, 0, 0, 0, 0, 2 * 5.999999e9},
                        Case{8.5e9, 1, 0, 1, 0, 0, 8.5e9}, Case{12e9, 1, 1, 0, 0, 18350, 6e9},
                        Case{19e9, 1, 1, 0, 0, 65535, 9.5e9}, Case{700e6, 4, 0, 0, 1, 0, 4 * (700e6 + 1.79125e9)},
                        Case{800e6, 8, 0, 0, 0, 0, 6.4e9}}) {
    TSynthWord rf;
    model.CalcSourceWords(rf, c.f);
    const TSynthFields2694 w = ReadSynthWord2694(rf);
    EXPECT_EQ(w.Division, c.division) << c.f;
    EXPECT_EQ(w.Doubler, c.half) << c.f;
    EXPECT_EQ(w.Above8G5, c.above8G5) << c.f;
    EXPECT_EQ(w.LowBand, c.lowBand) << c.f;
    EXPECT_EQ(w.Code16, c.level) << c.f;
    EXPECT_EQ(w.Above1G, 0u) << c.f;
    EXPECT_EQ(w.ServiceSwitch, 1u) << c.f;  // the fast PLL
    EXPECT_GE(w.G, 56u);
    EXPECT_LE(w.G, 116u);
    // This is the DDS output behind the VCO. The multiplier table starts at 6 GHz with 58, which
    // gives 103.45 MHz.
    const double v = TSynt2694::VcoFrequency(rf) / w.G;
    EXPECT_GE(v, synt2694::kLowestDdsOutput) << c.f;
    EXPECT_LE(v, synt2694::kHighestDdsOutput) << c.f;
    EXPECT_NEAR(TSynt2694::VcoFrequency(rf), c.vco, 1e-3) << c.f;
  }
}

TEST(Synt2694, LoWordsMoveOffTheIfByRevision) {
  struct Case {
    int revision;
    double f, shift;
  };
  // Revisions 1 and 2 move the LO up by 500 kHz, revision 3 down by 850 kHz. For revision 3 at 2 x
  // 3.6 - 0.8 = 6.4 MHz the LO becomes 6.4 + 3.6 - 0.85 = 9.15 MHz.
  for (const Case& c : {Case{1, kIf, 5e5}, Case{2, 2 * kIf, 5e5}, Case{3, kIf, -8.5e5}, Case{3, 2 * kIf - 8e5, -8.5e5},
                        Case{1, 50e6, 0}, Case{3, 3e9, 0}}) {
    TSynt2694 model(Hardware(c.revision));
    TSynthWord rf, lo;
    model.CalcSourceWords(rf, c.f);
    const double made = model.SourceFrequency(rf);
    model.CalcLoWords(lo, c.f, made);
    EXPECT_EQ(ReadSynthWord2694(lo).LoShift, c.shift != 0 ? 1u : 0u) << c.f;
    EXPECT_NEAR(model.LoOutputFrequency(lo), made + kIf + c.shift, 1e-3) << c.f;
  }
}

TEST(Synt2694, LoLevelAndTheGigahertzBit) {
  TSynt2694 model(Hardware());
  struct Case {
    double f;
    bool directAccess;
    std::uint32_t level, above1G;
  };
  // The level does not rise steadily: 47500 at 5.75 GHz drops to 24000 at 6 GHz. Direct access
  // sets the gigahertz bit even at 500 MHz and leaves the level as it was.
  for (const Case& c : {Case{5e9, false, 25000, 1}, Case{5.75e9, false, 47500, 1}, Case{6e9, false, 24000, 1},
                        Case{500e6, false, 14250, 0}, Case{500e6, true, 14250, 1}}) {
    model.RcvDirectAccess = c.directAccess;
    TSynthWord lo;
    model.CalcLoWords(lo, c.f, c.f);
    EXPECT_EQ(ReadSynthWord2694(lo).Code16, c.level) << c.f;
    EXPECT_EQ(ReadSynthWord2694(lo).Above1G, c.above1G) << c.f;
  }
  model.ClearLevelTable();
  // The level comes before the frequency here. 70000 does not fit the 16-bit field and must
  // saturate; wrapped, it would read 4464.
  model.AddLevelPoint(70000, 0);
  TSynthWord lo;
  model.CalcLoWords(lo, 1e9, 1e9);
  EXPECT_EQ(ReadSynthWord2694(lo).Code16, 65535u);
}

TEST(Synt2694, ExtenderHarmonicsDivideTheRequest) {
  TSynthHardware h = Hardware();
  h.ExtRfHarmonic = [](double) { return 3; };
  h.ExtLoHarmonic = [](double) { return 4; };
  TSynt2694 model(h);
  TSynthWord rf, lo;
  model.CalcSourceWords(rf, 30e9);
  const double made = model.SourceFrequency(rf);
  EXPECT_NEAR(made, 10e9, 1e-3);
  model.CalcLoWords(lo, 30e9, made);
  // The extender multiplies the 10 GHz back to 30 GHz, so the LO synthesizer needs (30 GHz + 3.6
  // MHz) / 4 = 7.5009 GHz.
  EXPECT_NEAR(model.LoOutputFrequency(lo), (3 * made + kIf) / 4, 1e-3);
  // A harmonic number of 0 would divide by zero: it counts as 1.
  h.ExtRfHarmonic = h.ExtLoHarmonic = [](double) { return 0; };
  TSynt2694 broken(h);
  broken.CalcSourceWords(rf, 5e9);
  EXPECT_NEAR(broken.SourceFrequency(rf), 5e9, 1e-3);
}

TEST(Synt2694, SwitchingTimes) {
  TSynt2694 model(Hardware());
  struct Case {
    bool fast;
    double bw, seconds;
  };
  for (const Case& c : {Case{true, 1e3, 2.889e-6}, Case{false, 1e3, 7.106e-6}, Case{true, 1e5, 1.945e-6},
                        Case{false, 1e5, 4.393e-6}}) {
    model.Settings.FastPLL = c.fast;
    EXPECT_NEAR(model.PllSettleTime(c.bw), c.seconds, 1e-9) << c.bw;
  }
  model.Settings.FastPLL = true;
  // With no earlier point to measure a step from, a fixed 35 us takes the place of the table
  // value, which makes 40.889 us in total.
  EXPECT_NEAR(model.FirstSwitchTime(1e3), 3.5e-5 + 2.889e-6 + 3e-6, 1e-9);
  EXPECT_TRUE(std::isfinite(model.PllSettleTime(0)));

  TSynthWord rf1, lo1, rf2, lo2;
  model.CalcSourceWords(rf1, 2e9);
  model.CalcLoWords(lo1, 2e9, model.SourceFrequency(rf1));
  EXPECT_EQ(model.SwitchTime(rf1, lo1, rf1, lo1, 1e3), 0);  // no step: no settling, no reserve
  model.CalcSourceWords(rf2, 2.05e9);
  // The LO VCO goes from 8.0144 to 8.2144 GHz, four times the LO output. It ends above 8.08 GHz,
  // so the extra 5 us tested further down is not part of this sum.
  model.CalcLoWords(lo2, 2.05e9, model.SourceFrequency(rf2));
  // 200 MHz of VCO step (x4): 1.9 us from the fast table, then settling and reserve.
  EXPECT_NEAR(model.SwitchTime(rf2, lo2, rf1, lo1, 1e3), 1.9e-6 + 2.889e-6 + 3e-6, 1e-8);
  // An LO VCO move inside 7.74 .. 8.08 GHz (4 MHz: nothing from the table) takes 5 us more.
  model.CalcLoWords(lo1, 1.975e9, 1.975e9);
  model.CalcLoWords(lo2, 1.976e9, 1.976e9);
  model.CalcSourceWords(rf1, 1.975e9);
  // The same RF word stands on both sides, so only the LO moves, from 7.9144 to 7.9184 GHz at its
  // VCO. Settling and reserve are still due, which gives 10.889 us.
  EXPECT_NEAR(model.SwitchTime(rf1, lo2, rf1, lo1, 1e3), 5e-6 + 2.889e-6 + 3e-6, 1e-8);
}

TEST(Synt2694, TablesByBlock) {
  TSynt2694 model(Hardware());
  model.ClearTable(3);
  model.AddTablePoint(3, 1.5, 7e9);
  // Block 3 is the second table of RfChannel. The call takes value, then frequency, while the
  // stored entry has the frequency first.
  EXPECT_EQ(model.RfChannel.Tables[1], (TFrequencyTable{{7e9, 1.5}}));
  EXPECT_EQ(model.RfChannel.Tables[0].size(), synt2694::KvTable().size());
  // A higher gain gives a lower charge-pump code.
  const std::uint32_t before = model.ChargePumpCode(model.LoChannel, 80, 8e9);
  model.ClearTable(0);
  model.AddTablePoint(0, 800, 6e9);
  // Block 0 is the first table of LoChannel. Its only point lies at 6 GHz but also supplies the
  // gain at 8 GHz.
  EXPECT_LT(model.ChargePumpCode(model.LoChannel, 80, 8e9), before);
  for (std::uint16_t block : {2, 4}) {
    try {
      model.AddTablePoint(block, 1, 1e9);
      // Without this line a call that returns normally would pass unnoticed, since the checks in
      // the handler would not run.
      ADD_FAILURE() << block;
    } catch (const EAbort& e) {
      EXPECT_STREQ(e.what(), "Invalid EEPROM Block adress");
      EXPECT_EQ(e.HelpContext(), 200);
    }
  }
  // The point added through block 0 is still the only one, so the refused calls added nothing
  // here.
  EXPECT_EQ(model.LoChannel.Tables[0].size(), 1u);
}

TEST(Synt2694, MultiplierTableKeepsTheDdsInRange) {
  const auto table = synt2694::MultiplierTable();
  ASSERT_GT(table.size(), 8u);
  EXPECT_EQ(table.front(), (TFrequencyCode{6000000000, 58}));
  EXPECT_EQ(table.back(), (TFrequencyCode{12007469600, 116}));
  // The last entry is left out because no following entry closes its span.
  for (std::size_t i = 0; i + 1 < table.size(); ++i) {
    EXPECT_LT(table[i].Frequency, table[i + 1].Frequency) << i;
    // Over its whole span an entry's multiplier keeps the DDS output within range.
    EXPECT_GE(table[i].Frequency / table[i].Code, synt2694::kLowestDdsOutput) << i;
    EXPECT_LE(table[i + 1].Frequency / table[i].Code, synt2694::kHighestDdsOutput) << i;
  }
}

}  // namespace synt_2694_test
}  // namespace orbel
