/*
 * Tests TSynt7312 by packing RF and LO words, decoding them and comparing frequency, band, power
 * and reference choice with hand-worked cases. ComputeRfWord runs first, and in the frequency
 * checks its decoded result is handed to ComputeLoWord, which places the LO one IF above it or
 * slightly lower near the IF. The later tests change settings, force a VCO core or replace a
 * calibration table, and then look at how the words and the settling ticks respond. Models are
 * local to their test, but inside a test such changes stay in force for the lines that follow.
 */
#include "sweep/synth/synt_7312.h"

#include "foundation/abort.h"
#include "synt_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orbel {
namespace synt_7312_test {

constexpr double kIf = 1.27e6;

TSynthHardware Hardware(int revision) {
  TSynthHardware h;
  h.IfFrequency = kIf;
  h.HardwareRevision = revision;
  // One tick is 5 us, so a setting of 0.1 ms counts as 20 ticks.
  h.DelayStep = 5e-6;
  return h;
}

TEST(Synt7312, WordsDecodeToTheRequestAndTheLoLiesOneIfAbove) {
  for (int revision : {1, 2}) {
    TSynt7312 model(Hardware(revision));
    ExpectRfWordsDecode(model, {}, {300e3, 1.27e6, 5e6, 18.4e6, 18.5e6, 295e6, 1e9, 1.7e9, 2.6e9, 3.55e9,
                                    5e9, 7.0999e9, 7.1e9, 8.123456e9, 9e9});
    for (double f : {300e3, 18.5e6, 1e9, 4.7e9, 7.1e9, 9e9}) {
      TSynthWord rf, lo;
      model.ComputeRfWord(rf, f);
      const double made = TSynt7312::WordFrequency(rf);
      model.ComputeLoWord(lo, f, made);
      EXPECT_EQ(ReadSynthWord7312(lo).IfShift, 0u) << f;
      EXPECT_NEAR(TSynt7312::WordFrequency(lo), made + kIf, 1) << f;
      EXPECT_EQ(ReadSynthWord7312(lo).Band, ReadSynthWord7312(rf).Band) << f;  // the LO follows the RF
    }
  }
}

TEST(Synt7312, BandsDividerAndDoublerByRevision) {
  struct Case {
    int revision;
    double f;
    std::uint32_t band, doubler, dividerOn;
  };
  // The revision moves the band limits: 3 GHz is band 1 on revision 1 but band 0 on revision 2.
  // The divider is off from 5 GHz up in these cases, and the doubler takes over at exactly 7.1
  // GHz, not at 7.0999 GHz.
  for (const Case& c : {Case{1, 2e9, 1, 0, 1}, Case{2, 2e9, 1, 0, 1}, Case{1, 3e9, 1, 0, 1}, Case{2, 3e9, 0, 0, 1},
                        Case{1, 1.7e9, 2, 0, 1}, Case{2, 1.4e9, 2, 0, 1}, Case{1, 10e6, 3, 0, 1},
                        Case{1, 5e9, 0, 0, 0}, Case{1, 7.1e9, 0, 1, 0}, Case{1, 7.0999e9, 0, 0, 0}}) {
    TSynt7312 model(Hardware(c.revision));
    TSynthWord rf;
    model.ComputeRfWord(rf, c.f);
    const TSynthFields7312 w = ReadSynthWord7312(rf);
    EXPECT_EQ(w.Band, c.band) << c.revision << " " << c.f;
    EXPECT_EQ(w.Doubler, c.doubler) << c.f;
    EXPECT_EQ(w.DividerOn, c.dividerOn) << c.f;
    // The factor lets the VCO fall at most 0.1 percent below its nominal lower limit.
    EXPECT_GE(TSynt7312::WordVcoFrequency(rf), TSynt7312::kLowestVco * 0.999) << c.f;
  }
  // Nothing outside the range reaches an integer undefined.
  TSynt7312 model(Hardware(1));
  for (double f : {std::nan(""), HUGE_VAL, -1e9, 0.0, 1e15}) {
    TSynthWord rf, lo;
    model.ComputeRfWord(rf, f);
    model.ComputeLoWord(lo, f, TSynt7312::WordFrequency(rf));
    EXPECT_LE(ReadSynthWord7312(lo).Power, 31u);
  }
}

TEST(Synt7312, LoMovesDownNearTheIfAndItsMultiples) {
  TSynt7312 model(Hardware(1));
  struct Case {
    double f;
    bool shifted;
  };
  // The zone includes its lower end but not its upper one: 50 kHz below the IF shifts, 50 kHz
  // above does not. Around twice the IF it is wider, with 99 kHz above still inside. At the IF
  // itself the LO lands at 1.27 + 1.27 - 0.1 = 2.44 MHz.
  for (const Case& c : {Case{kIf, true}, Case{1.33e6, false}, Case{kIf + 50e3, false}, Case{kIf - 50e3, true},
                        Case{kIf / 2, true}, Case{2 * kIf + 99e3, true}, Case{2 * kIf + 100e3, false}}) {
    TSynthWord rf, lo;
    model.ComputeRfWord(rf, c.f);
    const double made = TSynt7312::WordFrequency(rf);
    model.ComputeLoWord(lo, c.f, made);
    EXPECT_EQ(ReadSynthWord7312(lo).IfShift, c.shifted ? 1u : 0u) << c.f;
    EXPECT_NEAR(TSynt7312::WordFrequency(lo), made + kIf - (c.shifted ? 100e3 : 0), 1) << c.f;
  }
}

TEST(Synt7312, OutputPowerFollowsFrequencyUnlessSetByHand) {
  TSynt7312 model(Hardware(1));
  struct Case {
    double f;
    std::uint32_t rf, lo;
  };
  // Over these points the RF power code rises with frequency while the LO code falls, so swapping
  // the two channels would fail.
  for (const Case& c : {Case{1e9, 14, 22}, Case{8e9, 23, 16}, Case{9e9, 31, 10}}) {
    TSynthWord rf, lo;
    model.ComputeRfWord(rf, c.f);
    model.ComputeLoWord(lo, c.f, c.f);
    EXPECT_EQ(ReadSynthWord7312(rf).Power, c.rf) << c.f;
    EXPECT_EQ(ReadSynthWord7312(lo).Power, c.lo) << c.f;
  }
  TSynt7312Settings s;
  s.LmxPowerControl = true;
  s.RfLmxPower = 5;
  s.LoLmxPower = 99;  // clamped to the word's range
  int changes = 0;
  model.OnChange = [&] { ++changes; };
  // Several fields differ from the defaults, yet the callback must fire once for the whole set.
  model.ApplySettings(s);
  EXPECT_EQ(changes, 1);
  TSynthWord rf, lo;
  model.ComputeRfWord(rf, 8e9);
  model.ComputeLoWord(lo, 8e9, 8e9);
  // Automatic control gave 23 and 16 at 8 GHz, so 5 and 31 can only come from the manual values,
  // the second after clamping.
  EXPECT_EQ(ReadSynthWord7312(rf).Power, 5u);
  EXPECT_EQ(ReadSynthWord7312(lo).Power, 31u);
  model.ApplyDefaults();
  EXPECT_EQ(changes, 2);
  EXPECT_FALSE(model.Settings.LmxPowerControl);
}

TEST(Synt7312, ReferenceChoiceKeepsHarmonicsAwayFromBothSynthesizers) {
  TSynt7312 model(Hardware(1));
  // s = x - IF/2; above 7.1 GHz the distance to multiples of 70 and 80 MHz decides.
  const double onSeventy = 7.14e9 + kIf / 2;  // 102 x 70 MHz
  // Half an IF is added so that s falls exactly on the multiple once ChooseReference takes it off
  // again.
  const double onBoth = 11.2e9 + kIf / 2;     // 160 x 70 MHz = 140 x 80 MHz
  struct Case {
    double x;
    std::uint32_t entry;
  };
  // Below 3.55 GHz the VCO pair (c x s -+ c x IF/2) decides: 4.2 GHz is a 70 MHz multiple,
  // 5.6 GHz one of both.
  for (const Case& c : {Case{onSeventy, 1}, Case{onBoth, 2}, Case{7.175e9 + kIf / 2, 0}, Case{5.6e9 + kIf / 2, 2},
                        Case{200e6, 0}, Case{1e9 + kIf, 0}, Case{1.05127e9, 1}, Case{2.80127e9, 2}}) {
    // Entry 0 stays while the 70 MHz multiples are far enough away, entry 1 replaces it near one
    // of them, and entry 2 is used when the 80 MHz multiples are close too. For 1.05127 GHz the
    // lower member of the pair is 1.05 GHz, times 4 is 4.2 GHz = 60 x 70 MHz but 52.5 x 80 MHz, so
    // entry 1 is right.
    EXPECT_EQ(model.ChooseReference(c.x), c.entry) << c.x;
  }
  // A forced core takes reference 0, its core and no capacitor code.
  model.ForcedVcoCore = 4;
  TSynthWord rf;
  model.ComputeRfWord(rf, 2e9);
  const TSynthFields7312 w = ReadSynthWord7312(rf);
  EXPECT_EQ(w.RefEntry, 0u);
  EXPECT_EQ(w.Core, 4u);
  EXPECT_EQ(w.CapCode, 0u);
  // Without the forced core the same 2 GHz request switches the divider on, as the band test
  // shows.
  EXPECT_EQ(w.DividerOn, 0u);
}

TEST(Synt7312, VcoTablesByBlockAndSettlingTicks) {
  TSynt7312 model(Hardware(1));
  model.ClearVcoCalTable(3);
  // Block 3 fills the second table, which is read with index 1 below. Its single point at 4 GHz
  // also answers for 5 GHz.
  model.AddVcoCalPoint(3, 2, 40, 4e9);
  std::uint8_t core = 0, cap = 0;
  model.VcoCoreAndCapAt(1, core, cap, 5e9);
  EXPECT_EQ(core, 2);
  EXPECT_EQ(cap, 40);
  model.VcoCoreAndCapAt(0, core, cap, 3.55e9);  // the first table keeps its defaults
  EXPECT_EQ(core, 1);
  model.Settings.VCO_CAP_error = -50;
  model.VcoCoreAndCapAt(1, core, cap, 5e9);
  EXPECT_EQ(cap, 246);  // the correction wraps in the byte
  EXPECT_THROW(model.AddVcoCalPoint(2, 1, 1, 4e9), EAbort);
  EXPECT_THROW(model.ClearVcoCalTable(2), EAbort);
  // The refused block 2 must leave the one point entered through block 3 in place.
  EXPECT_EQ(model.RfChannel.VcoCalTable2.size(), 1u);

  model.Settings.CommonDelay = 0.1;    // 20 ticks
  model.Settings.REFTuneDelay1 = 0.2;  // 40 ticks
  model.Settings.REFTuneDelay2 = 0.3;  // 60 ticks
  TSynthFields7312 f;
  // Packed before RefEntry changes, so the two words differ in that field alone.
  const TSynthWord ref0 = PackSynthWord7312(f);
  f.RefEntry = 1;
  const TSynthWord ref1 = PackSynthWord7312(f);
  struct Case {
    const TSynthWord *rf, *lo, *prevRf, *prevLo;
    bool cwAfterFirst;
    std::uint16_t ticks;
  };
  // A missing previous word counts as a change of reference. A change of either word's reference
  // replaces the common delay instead of adding to it: 40 ticks when both new words use reference
  // 0, 60 when one of them uses reference 1. With no change the common 20 ticks apply, or 0 when
  // cwAfterFirst is set.
  for (const Case& c : {Case{&ref0, &ref0, nullptr, nullptr, false, 40}, Case{&ref1, &ref0, nullptr, nullptr, false, 60},
                        Case{&ref0, &ref0, &ref0, &ref0, false, 20}, Case{&ref0, &ref0, &ref0, &ref0, true, 0},
                        Case{&ref0, &ref0, &ref0, &ref1, true, 40}, Case{&ref0, &ref1, &ref0, &ref0, false, 60}}) {
    EXPECT_EQ(model.PointSettlingTicks({c.rf, c.lo, c.prevRf, c.prevLo, c.cwAfterFirst}), c.ticks);
  }
  // 100000 ms is far beyond the 16-bit field: the count saturates instead of wrapping.
  model.Settings.CommonDelay = 100000;
  // 100 s in 5 us ticks would be 20,000,000,000, against a limit of 65535.
  EXPECT_EQ(model.PointSettlingTicks({&ref0, &ref0, &ref0, &ref0, false}), std::numeric_limits<std::uint16_t>::max());
  EXPECT_EQ(model.GetPortSwitchDelayTicks(), 600);  // 3 ms default
}

}  // namespace synt_7312_test
}  // namespace orbel
