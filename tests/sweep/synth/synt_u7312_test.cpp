/*
 * Follows the U7312 model from a requested frequency to packed RF and LO words and back, then from
 * pairs of words to the settling ticks between two points. The RF word is computed first and its
 * decoded frequency is handed to the LO computation, because the LO has to lie one IF above what
 * the RF really makes. The tables that choose the IF code and the reference entry are checked on
 * their own as well. No model is shared between tests, so settings and calibration points changed
 * in one do not reach another.
 */
#include "sweep/synth/pxi_spur_tables.h"
#include "sweep/synth/pxi_synth_constants.h"
#include "sweep/synth/synt_u7312.h"
#include "sweep/synth/synth_model.h"

#include "foundation/abort.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orbel {
namespace {

constexpr double kPxiIf = 6.04e6;

// One FRAC step of a word's output frequency.
double FracStep(const TSynthWord& w) {
  // The step is the frequency of the fields 0 and 1 under the word's own band, divider and
  // reference entries, so it has the right size for whatever the model chose at that frequency.
  return TSyntU7312::FieldsFrequency(0, 1, U7312Band(w), U7312DividerEntry(w), U7312RefEntry(w));
}

double IfOfCode(std::uint32_t code) {
  // Codes 0 and 3 stand for the same IF, so the LO frequency cannot tell them apart and the code
  // itself has to be compared too. The code must be 0 to 3.
  constexpr double kIf[] = {kPxiIf, 5.08e6, 5.56e6, 6.04e6};
  return kIf[code];
}

TEST(SyntU7312, WordsDecodeToTheRequestAndTheLoLiesOneIfAbove) {
  TSyntU7312 model(kPxiIf);
  for (double f : {300e3, 1e6, 9.99e6, 10e6, 19.9999e6, 20e6, 23.3e6, 79.8e6, 350e6, 1.4e9, 2.2e9, 3.55e9,
                   5.4999e9, 5.5e9, 6e9, 7.777777e9, 9e9}) {
    SCOPED_TRACE(f);
    TSynthWord rf, lo;
    ASSERT_TRUE(model.CalcSourceWords(rf, f));
    const double made = model.SourceFrequency(rf);
    // The fraction is cut, not rounded: the result never lies above the request and falls short by
    // less than one step.
    EXPECT_LE(made, f);
    EXPECT_GT(made, f - FracStep(rf));
    EXPECT_EQ(U7312IfCode(rf), 0u);
    ASSERT_TRUE(model.CalcLoWords(lo, f, made));
    const double loMade = TSyntU7312::WordFrequency(lo);
    // Built on the decoded RF, so the RF's own shortfall does not count as an error of the LO. The
    // 1e-6 below absorbs the floating-point rounding of this sum.
    const double loWanted = made + IfOfCode(U7312IfCode(lo));
    EXPECT_LE(loMade, loWanted + 1e-6);
    EXPECT_GT(loMade, loWanted - FracStep(lo));
    EXPECT_EQ(U7312IfCode(lo), PxiIfCode(f));
  }
}

TEST(SyntU7312, BandsDividersAndFlagsAtTheEdges) {
  TSyntU7312 model(kPxiIf);
  struct Case {
    double f;
    std::uint32_t band, divider, lowFrequency;
  };
  // 6 GHz: doubled after a 3 GHz synthesizer on divider 2; 1 MHz: x64 onto divider 64.
  for (const Case& c : {Case{6e9, 0, 1, 0}, Case{1e6, 5, 12, 1}, Case{5.4999e9, 1, 0, 0},
                        Case{2e9, 3, 1, 0}, Case{100e6, 4, 10, 0}}) {
    TSynthWord rf, lo;
    model.ComputeRfWord(rf, c.f);
    model.ComputeLoWord(lo, c.f, TSyntU7312::WordFrequency(rf));
    EXPECT_EQ(U7312Band(rf), c.band) << c.f;
    EXPECT_EQ(U7312Band(lo), c.band) << c.f;  // the LO follows the RF's band
    EXPECT_EQ(U7312DividerEntry(rf), c.divider) << c.f;
    EXPECT_EQ(U7312LowFrequency(rf), c.lowFrequency) << c.f;
  }
  // Frequencies outside every range still give a word, without undefined conversions.
  for (double f : {std::nan(""), HUGE_VAL, -1e9, 0.0, 1e15}) {
    TSynthWord rf, w;
    model.ComputeRfWord(rf, f);
    model.ComputeLoWord(w, f, TSyntU7312::WordFrequency(rf));
    EXPECT_LE(U7312Band(w), 5u);
  }
  // An RF far off its request: the LO's own frequency decides.
  TSynthWord lo;
  // The RF passed in is 9 MHz above the request. With an IF of 5.08 to 6.04 MHz the LO comes to at
  // least 5.50408 GHz and takes band 0, whereas the 5.4999 GHz case above keeps the RF's band 1
  // although its LO also passes 5.5 GHz.
  model.ComputeLoWord(lo, 5.49e9, 5.499e9);
  EXPECT_EQ(U7312Band(lo), 0u);
}

TEST(SyntU7312, FilterOffMovesTheFilterBandsOfItsChannelToBandOne) {
  TSyntU7312 model(kPxiIf);
  int changes = 0;
  model.OnChange = [&] { ++changes; };
  model.SetRfFilterOff(true);
  EXPECT_EQ(changes, 1);
  // With the filter on, 100 MHz and 2 GHz use bands 4 and 3; here both go to band 1, while 6 GHz
  // and 1 MHz keep bands 0 and 5. Only the RF channel is switched, so the LO still takes the band
  // of the requested frequency.
  for (auto [f, band] : {std::pair{100e6, 1u}, {2e9, 1u}, {3e9, 1u}, {6e9, 0u}, {1e6, 5u}, {4e9, 1u}}) {
    TSynthWord rf, lo;
    model.ComputeRfWord(rf, f);
    model.ComputeLoWord(lo, f, TSyntU7312::WordFrequency(rf));
    EXPECT_EQ(U7312Band(rf), band) << f;
    EXPECT_EQ(U7312Band(lo), static_cast<std::uint32_t>(pxi::BandOfFrequency(f))) << f;
    // The word still makes the frequency asked for.
    EXPECT_NEAR(TSyntU7312::WordFrequency(rf), f, FracStep(rf));
  }
}

TEST(SyntU7312, ForcedVcoCoreTakesBandOneDividerZeroAndReferenceFive) {
  TSyntU7312 model(kPxiIf);
  // The forced core overrides the choice by frequency in both words: 1 MHz would otherwise take
  // band 5 and divider entry 12.
  model.ForcedVcoCore = 3;
  for (double f : {1e6, 4e9, 8e9}) {
    TSynthWord rf, lo;
    model.ComputeRfWord(rf, f);
    model.ComputeLoWord(lo, f, TSyntU7312::WordFrequency(rf));
    for (const TSynthWord* w : {&rf, &lo}) {
      EXPECT_EQ(U7312Band(*w), 1u);
      EXPECT_EQ(U7312DividerEntry(*w), 0u);
      EXPECT_EQ(U7312RefEntry(*w), 5u);
      EXPECT_EQ(U7312Core(*w), 3u);
      EXPECT_EQ(U7312CapCode(*w), 0u);
    }
  }
}

TEST(SyntU7312, ManualCodesAndTheFixedReference) {
  TSyntU7312 model(kPxiIf);
  TSynthWord rf, lo0, lo4;
  model.ComputeRfWord(rf, 1e9);
  const double made = TSyntU7312::WordFrequency(rf);
  model.ComputeLoWord(lo0, 1e9, made);
  model.Settings.Code_IF = 4;  // IF code 3: 6.04 MHz, the same LO frequency as code 0
  model.ComputeLoWord(lo4, 1e9, made);
  EXPECT_EQ(U7312IfCode(lo0), 0u);
  EXPECT_EQ(U7312IfCode(lo4), 3u);
  EXPECT_DOUBLE_EQ(TSyntU7312::WordFrequency(lo0), TSyntU7312::WordFrequency(lo4));

  // The setting is one above the entry it selects: 1 gives entry 0 and 6 gives entry 5, which
  // leaves 0 free for the automatic choice.
  for (auto [code, entry] : {std::pair{1, 0u}, {6, 5u}, {3, 2u}}) {
    model.Settings.Code_REF = static_cast<std::uint8_t>(code);
    model.ComputeRfWord(rf, 1e9);
    EXPECT_EQ(U7312RefEntry(rf), entry) << code;
  }
  // On its own this setting would select entry 1; FixedReference outranks it and gives 5.
  model.Settings.Code_REF = 2;
  model.FixedReference = true;
  model.ComputeRfWord(rf, 1e9);
  EXPECT_EQ(U7312RefEntry(rf), 5u);
}

TEST(SyntU7312, VcoTableGivesCoreAndCapacitorCode) {
  TSyntU7312 model(kPxiIf);
  TSynthWord w;
  // A core edge belongs to the upper core; just below it the lower core interpolates.
  model.ComputeRfWord(w, 3.98e9);
  EXPECT_EQ(U7312Core(w), 2u);
  EXPECT_EQ(U7312CapCode(w), 168u);
  model.ComputeRfWord(w, 3.765e9);
  EXPECT_EQ(U7312Core(w), 1u);
  EXPECT_EQ(U7312CapCode(w), 84u);

  // Block 1 is the RF channel: its table holds just the one point added below, while the LO table
  // keeps its 14.
  model.ClearVcoCalTable(1);
  // The error is added to the table's code and kept in eight bits: 0 - 7 becomes 249.
  model.Settings.VCO_CAP_error = -7;
  model.ComputeRfWord(w, 4e9);
  EXPECT_EQ(U7312Core(w), 0u);  // empty table: v = 0
  EXPECT_EQ(U7312CapCode(w), 249u);
  // A single point leaves nothing to interpolate, so its core 4 and code 3 are used as they stand.
  model.AddVcoCalPoint(1, 4, 3, 4e9);
  model.Settings.VCO_CAP_error = -5;
  model.ComputeRfWord(w, 4e9);
  EXPECT_EQ(U7312Core(w), 4u);
  EXPECT_EQ(U7312CapCode(w), 254u);  // 3 - 5 wraps
  // The LO table was not touched.
  EXPECT_EQ(model.LoChannel.VcoCalTable.size(), 14u);
  // Caught by hand because the message and the help context are compared as well as the type.
  try {
    model.AddVcoCalPoint(2, 1, 1, 4e9);
    FAIL();
  } catch (const EAbort& e) {
    EXPECT_STREQ(e.what(), "Invalid RF/LO Block adress");
    EXPECT_EQ(e.HelpContext(), 200);
  }
  EXPECT_THROW(model.ClearVcoCalTable(7), EAbort);
  // The refused calls left the RF table with its one point.
  EXPECT_EQ(model.RfChannel.VcoCalTable.size(), 1u);
}

TEST(PxiSpurTables, IfCodesByRequestedFrequency) {
  struct Case {
    double f;
    std::uint8_t code;
  };
  // Below 20 MHz the frequency is cut to a whole kilohertz: 290.999 kHz is still bin 290 with code
  // 1, and 291 kHz is the next bin with code 0. Negative and very high frequencies give code 0.
  for (const Case& c : {Case{0, 0}, Case{287e3, 0}, Case{288e3, 1}, Case{290.999e3, 1}, Case{291e3, 0},
                        Case{299e3, 2}, Case{19.999e6, 0}, Case{20e6, 0}, Case{23.25e6, 0}, Case{23.3e6, 2},
                        Case{25.05e6, 2}, Case{25.1e6, 0}, Case{9e9, 0}, Case{1e12, 0}, Case{-5, 0}}) {
    EXPECT_EQ(PxiIfCode(c.f), c.code) << c.f;
  }
  // The last two runs of the 1 kHz part: 16 bins of 1, 100 of 2, then 334 of 0 up to bin 20000.
  EXPECT_EQ(PxiIfCode(19.566e6), 1);
  // The run of 100 covers bins 19567 to 19666 inclusive, so these checks sit on its first and last
  // bin, with one neighbour on either side.
  EXPECT_EQ(PxiIfCode(19.567e6), 2);
  EXPECT_EQ(PxiIfCode(19.666e6), 2);
  EXPECT_EQ(PxiIfCode(19.667e6), 0);
}

TEST(PxiSpurTables, ReferenceEntriesStayInOneToFiveAndKeepTheMeasuredRows) {
  constexpr std::uint8_t at20M[] = {1, 1, 4, 3, 5, 1, 1, 2, 2, 1};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(PxiReferenceEntry(20e6 + i * 50e3), at20M[i]) << i;
  for (int i = 0; i < 13; ++i) EXPECT_EQ(PxiReferenceEntry(5000e6 + i * 50e3), i < 4 ? 4 : 5) << i;
  // Growing by a factor spreads the samples evenly over the decades, and the added 1234 keeps them
  // off the 50 kHz grid used above.
  for (double f = 300e3; f <= 9e9; f = f * 1.37 + 1234)
    EXPECT_TRUE(PxiReferenceEntry(f) >= 1 && PxiReferenceEntry(f) <= 5) << f;
}

TEST(SyntU7312, DelayTicksAndSettlingOfAPoint) {
  TSyntU7312 model(kPxiIf);
  EXPECT_EQ(model.GetCommonDelayTicks(), 20);
  EXPECT_EQ(model.GetDelay1Ticks(), 200);
  EXPECT_EQ(model.GetPortSwitchDelayTicks(), 2000);
  EXPECT_EQ(model.GetREFTuneDelay2Ticks(), 60);
  // One tick is 0.0001 of the setting, so this makes 4.9 ticks and counts as 4.
  model.Settings.CommonDelay = 0.00049;  // truncated
  EXPECT_EQ(model.GetCommonDelayTicks(), 4);
  model.Settings.Mult2Delay = -3;
  model.Settings.Code_IF = 9;
  model.Settings.VCO_CAP_error = 1000;
  model.ClampSettings();
  EXPECT_EQ(model.Settings.Mult2Delay, 0);
  EXPECT_EQ(model.Settings.Code_IF, 4);
  EXPECT_EQ(model.Settings.VCO_CAP_error, 100);
  // Puts the default delays back; the tick counts below rely on them.
  model.SetDefaults();

  TSynthWord rf1, lo1, rf2, lo2;
  model.ComputeRfWord(rf1, 1000e6);
  model.ComputeLoWord(lo1, 1000e6, TSyntU7312::WordFrequency(rf1));
  // Null previous words mark the first point. The delays run side by side, so the largest counts,
  // not the sum: 100 ticks here, not 260.
  TU7312PointWords p{&rf1, &lo1, nullptr, nullptr, 1000e6, 1000e6, false};
  // First point: every change counts (VCO 100, x2 100, REF tuning 2 60 ticks).
  EXPECT_EQ(model.PointSettlingTicks(p), 100);
  // The same words again: only the common delay.
  p.PreviousRf = &rf1;
  p.PreviousLo = &lo1;
  EXPECT_EQ(model.PointSettlingTicks(p), 20);
  p.CwAfterFirst = true;
  // In this case even the common delay is dropped.
  EXPECT_EQ(model.PointSettlingTicks(p), 0);
  // Into band 0: the x2 switch.
  model.ComputeRfWord(rf2, 6e9);
  model.ComputeLoWord(lo2, 6e9, TSyntU7312::WordFrequency(rf2));
  TU7312PointWords q{&rf2, &lo2, &rf1, &lo1, 6e9, 6e9, false};
  // 0.05 is 500 ticks, more than any other delay of this change, so it alone sets the result.
  model.Settings.BranchSwitchDelay = 0.05;
  EXPECT_EQ(model.PointSettlingTicks(q), 500);
}

TEST(SyntU7312, EachChangeBetweenPointsTakesItsDelay) {
  TSyntU7312 model(kPxiIf);
  model.Settings.CommonDelay = 0.0001;  // 1 tick, below every other delay
  TSynthFieldsU7312 base;
  base.Band = 1, base.RefEntry = 1, base.DividerEntry = 2, base.Core = 3;
  const TSynthWord before = PackSynthWordU7312(base);
  struct Case {
    const char* what;
    TSynthFieldsU7312 rf;
    double source;
    std::int32_t ticks;
  };
  // Works on a copy of the base fields, so a row differs from the previous point in just the field
  // it names.
  auto with = [&](auto change) {
    TSynthFieldsU7312 f = base;
    change(f);
    return f;
  };
  // A result of 1 means that only the common delay applied. A divider change costs 100 ticks at a
  // 300 MHz source but nothing extra at 1 GHz, and a move into reference entry 5 takes 60 where 1
  // to 2 takes 40.
  const Case cases[] = {
      {"nothing", base, 1e9, 1},
      {"reference 1 to 2", with([](auto& f) { f.RefEntry = 2; }), 1e9, 40},
      {"reference into 5", with([](auto& f) { f.RefEntry = 5; }), 1e9, 60},
      {"divider above 350 MHz", with([](auto& f) { f.DividerEntry = 3; }), 1e9, 1},
      {"divider below 350 MHz", with([](auto& f) { f.DividerEntry = 3; }), 300e6, 100},
      {"core", with([](auto& f) { f.Core = 4; }), 1e9, 100},
      {"band 1 to 2", with([](auto& f) { f.Band = 2; }), 1e9, 1},
      {"low frequency", with([](auto& f) { f.LowFrequency = 1; }), 1e9, 200},
  };
  for (const Case& c : cases) {
    const TSynthWord rf = PackSynthWordU7312(c.rf);
    // The LO and both previous words are the same base word, so any delay above the common one
    // comes from the RF field that changed.
    TU7312PointWords p{&rf, &before, &before, &before, c.source, 1e9, false};
    EXPECT_EQ(model.PointSettlingTicks(p), c.ticks) << c.what;
  }
}

TEST(SynthModelTable, EveryFamilyHasOneModel) {
  struct Case {
    int family;
    TSynthModelKind kind;
  };
  // The families -1 and 29 lie outside the table's range and fall back to Synt617.
  for (const Case& c : {Case{0, TSynthModelKind::Synt617}, Case{7, TSynthModelKind::Synt617},
                        Case{4, TSynthModelKind::Synt7368}, Case{15, TSynthModelKind::Synt2683},
                        Case{17, TSynthModelKind::Synt2694}, Case{25, TSynthModelKind::Synt7397},
                        Case{20, TSynthModelKind::Synt7426}, Case{16, TSynthModelKind::Synt7312},
                        Case{21, TSynthModelKind::SyntU7312}, Case{22, TSynthModelKind::SyntU7312},
                        Case{23, TSynthModelKind::Synt7614}, Case{26, TSynthModelKind::Synt8156},
                        Case{27, TSynthModelKind::SyntX7312}, Case{28, TSynthModelKind::SyntX7312},
                        Case{-1, TSynthModelKind::Synt617}, Case{29, TSynthModelKind::Synt617}}) {
    EXPECT_EQ(SynthModelOfFamily(c.family), c.kind) << c.family;
  }
}

}  // namespace
}  // namespace orbel
