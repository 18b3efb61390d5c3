/*
 * Checks three related models that reach low frequencies by mixing with a fixed second oscillator
 * and higher ones by dividing or doubling the VCO. An RF word is computed first and decoded, and
 * its real frequency is handed to CalcLoWords for the LO. Switches decide whether the reference,
 * the second oscillator and the IF follow the frequency or a value set by hand. The word layout
 * depends on the model and, for one of them, on the hardware revision, so the reader function has
 * to match.
 */
#include "sweep/synth/synt_7426.h"
#include "sweep/synth/synt_8156.h"
#include "sweep/synth/synt_x7312.h"

#include "foundation/abort.h"
#include "synt_test_support.h"

#include <gtest/gtest.h>

namespace orbel {
namespace synt_down_mixer_test {

// The two second oscillators, 1301.667 and 1300 MHz. Which one was used is read back from
// SecondLoSelect.
constexpr double kOffA = 1301666666.6666667;
constexpr double kOffB = 1.3e9;

// The step of 100 ns sets the tick counts expected below: 0.05 ms is 500 ticks.
TSynthHardware Hardware(double ifFrequency, int revision) {
  TSynthHardware h;
  h.IfFrequency = ifFrequency;
  h.HardwareRevision = revision;
  h.DelayStep = 1e-7;
  return h;
}

// Every model of the scheme, in the revisions that differ.
TEST(DownMixerModels, RfWordsDecodeToTheRequest) {
  // Both revisions are run because their words are laid out differently and their bands and
  // reference choice differ.
  for (int revision : {1, 2}) {
    SCOPED_TRACE(revision);
    TSynt7426 model(Hardware(4.6e6, revision));
    ExpectRfWordsDecode(model, {}, {100e3, 999e3, 9.99e6, 100e6, 433.9e6, 591e6, 592e6, 1.3e9, 2.2e9, 3.549e9,
                                    3.55e9, 5.4999e9, 5.5e9, 7.1e9, 8.4999e9, 8.5e9, 10e9, 11.999e9, 12e9, 16e9,
                                    18e9});
  }
  TSynt8156 s8156(Hardware(4.6e6, 1));
  ExpectRfWordsDecode(s8156, {}, {100e3, 1e6, 100e6, 591e6, 592e6, 1.2e9, 2.2e9, 3e9, 3.55e9, 4e9});
  // This model has an IF of 6.04 MHz; the other two are tested with 4.6 MHz.
  TSyntX7312 x7312(Hardware(6.04e6, 1));
  ExpectRfWordsDecode(x7312, {}, {100e3, 10e6, 100e6, 299.9e6, 300e6, 433.9e6, 1e9, 3.5e9, 3.55e9, 5.4999e9,
                                  5.5e9, 6e9, 7.0999e9, 7.1e9, 8e9, 9e9});
}

TEST(DownMixerModels, ManualReferenceIsHeldToTheList) {
  struct Case {
    int revision, refNum;
    std::uint32_t stored;
  };
  // Revision 1 keeps two bits: its entries 4 and 5 (70 MHz, as 0) must not reach the doubler bit.
  for (const Case& c : {Case{2, 7, 5}, Case{2, -3, 0}, Case{2, 3, 3}, Case{1, 5, 0}, Case{1, 4, 0}, Case{1, 3, 3}}) {
    TSynt7426 model(Hardware(4.6e6, c.revision));
    // With the automatic choice off, RefNum decides. Values outside the list are moved to its
    // nearest end: 7 becomes 5 and -3 becomes 0.
    model.Switches.RefAuto = false;
    model.RefNum = c.refNum;
    TSynthWord rf;
    model.CalcSourceWords(rf, 2e9);
    // Revision 2 of this model writes its words in the layout of the 8156, so ReadSynthWord7426
    // would pick out the wrong bits.
    const TSynthFields7426 w = c.revision == 1 ? ReadSynthWord7426(rf) : ReadSynthWord8156(rf);
    EXPECT_EQ(w.RefEntry, c.stored) << c.refNum;
    EXPECT_EQ(w.Doubler, 0u) << c.refNum;
    // The output must still be 2 GHz whichever entry is stored, so the divider has to be worked
    // out for the entry that ends up in the word and not for the number asked for.
    EXPECT_NEAR(model.SourceFrequency(rf), 2e9, 1) << c.refNum;
  }
  TSyntX7312 x7312(Hardware(6.04e6, 1));
  // No switch is touched here: after construction the number set by hand already counts, and 6 is
  // held at the last entry, 5.
  x7312.RefNum = 6;
  TSynthWord rf;
  x7312.CalcSourceWords(rf, 1e9);
  EXPECT_EQ(ReadSynthWordX7312(rf).RefEntry, 5u);
}

TEST(Synt7426, PathsAtTheTop) {
  struct Case {
    double f;
    std::uint32_t band, doubler, halfOrTriple, lo2On, dividerOn, dividerEntry;
    double vco;
  };
  TSynt7426 model(Hardware(4.6e6, 2));
  // LowBandPath is 1 at 16 GHz as well as at 100 MHz, so the VCO column is what tells them apart:
  // 16 GHz comes from 4 GHz times four, and 100 MHz from 3 * (100 + 1301.667) = 4205 MHz.
  for (const Case& c : {Case{10e9, 3, 0, 1, 0, 0, 0, 5e9}, Case{16e9, 4, 0, 1, 1, 0, 0, 4e9},
                        Case{100e6, 1, 0, 0, 1, 1, 1, 3 * (100e6 + kOffA)}, Case{6e9, 4, 0, 0, 0, 1, 0, 6e9}}) {
    TSynthWord rf;
    model.CalcSourceWords(rf, c.f);
    const TSynthFields7426 w = ReadSynthWord8156(rf);
    EXPECT_EQ(w.Band, c.band) << c.f;
    EXPECT_EQ(rf[5] & 0x20, 0) << c.f;  // no doubler bit from revision 2
    EXPECT_EQ(w.LoThirdAbove8G5, c.halfOrTriple) << c.f;
    EXPECT_EQ(w.LowBandPath, c.lo2On) << c.f;
    EXPECT_EQ(w.DividerOn, c.dividerOn) << c.f;
    EXPECT_EQ(w.DividerEntry, c.dividerEntry) << c.f;
    EXPECT_NEAR(model.VcoFrequency(rf), c.vco, 1) << c.f;
  }
  // Revision 1: the doubler from 7.1 GHz has its own bit.
  TSynt7426 rev1(Hardware(4.6e6, 1));
  TSynthWord rf;
  rev1.CalcSourceWords(rf, 7.5e9);
  EXPECT_EQ(ReadSynthWord7426(rf).Doubler, 1u);
  EXPECT_EQ(ReadSynthWord7426(rf).Band, 4u);
  EXPECT_NEAR(rev1.VcoFrequency(rf), 3.75e9, 1);
}

TEST(Synt7426, FirstRevisionReferenceKeepsHarmonicsOutOfTheIf) {
  constexpr double kIf = 4.6e6;
  TSynt7426 model(Hardware(kIf, 1));
  struct Case {
    double s;  // the frequency less half the IF
    std::uint32_t reference;
  };
  // 7.7 GHz is a 70-MHz harmonic, 20 MHz from an 80-MHz one; 11.2 GHz is a harmonic of both;
  // 3.85 GHz is taken doubled; 1.8205 GHz doubled to 3.641 GHz has a 70-MHz harmonic inside
  // its IF window and the nearest 80-MHz one well outside.
  for (const Case& c : {Case{7.7e9, 1}, Case{7.12e9, 0}, Case{11.2e9, 2}, Case{3.85e9, 1}, Case{1.8205e9, 1},
                        Case{1.91e9, 0}, Case{500e6, 0}})
    EXPECT_EQ(model.SelectReferenceRev1(c.s + kIf / 2), c.reference) << c.s;
}

TEST(Synt7426, SelectedVcoFixesBandAndReference) {
  for (int revision : {1, 2}) {
    TSynt7426 model(Hardware(4.6e6, revision));
    // A VCO picked by hand overrides the frequency plan: core 3, no capacitor code, no divider and
    // no doubler at all three frequencies. The words are therefore checked by their fields and not
    // by the frequency they make.
    model.SelectedVco = 3;
    for (double f : {100e6, 2e9, 6e9}) {
      TSynthWord rf;
      model.CalcSourceWords(rf, f);
      const TSynthFields7426 w = revision == 1 ? ReadSynthWord7426(rf) : ReadSynthWord8156(rf);
      EXPECT_EQ(w.Core, 3u);
      EXPECT_EQ(w.CapCode, 0u);
      EXPECT_EQ(w.DividerOn, 0u);
      EXPECT_EQ(w.Doubler, 0u);
      if (revision == 2) {
        EXPECT_NE(w.Band, 4u);  // revision 1's band 4 goes by frequency
      }
      // The fixed reference differs by revision: entry 0 in the first, entry 1 in the second.
      EXPECT_EQ(w.RefEntry, revision == 1 ? 0u : 1u);
    }
  }
}

TEST(Synt7426, LoTakesTheAlternativeIfAndTheBandOfTheRequest) {
  constexpr double kIf = 4.6e6;
  TSynt7426 model(Hardware(kIf, 2));
  TSynthWord rf, lo;
  model.CalcSourceWords(rf, 1.2e6);
  const double made = model.SourceFrequency(rf);
  model.CalcLoWords(lo, 1.2e6, made);
  const TSynthFields7426 w = ReadSynthWord8156(lo);
  EXPECT_EQ(w.AltIf, 1u);
  EXPECT_EQ(w.LowBandPath, 1u);
  // The oscillator is taken from the word because the automatic choice may use either one, and the
  // expected VCO frequency depends on it.
  const double lo2 = w.SecondLoSelect != 0 ? kOffB : kOffA;
  // The alternative IF is 150 kHz lower, 4.45 MHz. With the first oscillator the VCO runs at about
  // 3 * (1.2 + 4.45 + 1301.667) = 3921.95 MHz.
  EXPECT_NEAR(model.VcoFrequency(lo) / 3, made + kIf - 1.5e5 + lo2, 1);
  // "IF AUTO" off: "Alt IF SEL" decides.
  model.Switches.IfAuto = false;
  model.CalcLoWords(lo, 1.2e6, made);
  EXPECT_EQ(ReadSynthWord8156(lo).AltIf, 0u);
  // An RF far from its request: the LO's band follows the LO frequency.
  model.CalcLoWords(lo, 3.5e9, 3.6e9);
  EXPECT_EQ(ReadSynthWord8156(lo).Band, 3u);
  model.CalcLoWords(lo, 3.5e9, 3.5e9);
  EXPECT_EQ(ReadSynthWord8156(lo).Band, 2u);
}

TEST(Synt7426, DefaultsByRevisionAndDelayTicks) {
  TSynt7426 rev1(Hardware(4.6e6, 1)), rev2(Hardware(4.6e6, 2));
  // The first revision has no such delay by default; the second has one.
  EXPECT_EQ(rev1.VCOBSDelayTicks(), 0u);
  EXPECT_EQ(rev2.VCOBSDelayTicks(), 500u);  // 0.05 ms in 100 ns
  EXPECT_EQ(rev2.DmxLoSelDelayTicks(), 150u);
  EXPECT_EQ(rev1.Tagc1Label(), "Tagc < 0.3 MHz, ms");
  EXPECT_EQ(rev2.Tagc1Label(), "Tagc < 1.0 MHz, ms");
  EXPECT_TRUE(rev2.Switches.RefAuto && rev2.Switches.DmxLo2Auto && rev2.Switches.IfAuto);
  rev2.Settings.PortSwitchDelay = 1e12;
  // 0.00001 ms is 10 ns, a tenth of a tick, and is cut to 0.
  rev2.Settings.CommonDelay = 0.00001;
  rev2.ClampSettings();
  EXPECT_EQ(rev2.Settings.PortSwitchDelay, 100000);
  EXPECT_EQ(rev2.CommonDelayTicks(), 0u);
  // With a delay step of zero the division has no finite result, so the count goes to the 32-bit
  // maximum.
  TSynt7426 noStep(TSynthHardware{4.6e6, 2, 0, 0, {}, {}});
  EXPECT_EQ(noStep.CommonDelayTicks(), 4294967295u);  // saturates, never wraps
}

TEST(DownMixerModels, BandTablesAndTheirBlocks) {
  TSynt8156 model(Hardware(4.6e6, 1));
  // Block 1 is the RF table and block 0 the LO table.
  model.ClearBandTable(1);
  TSynthWord rf;
  model.CalcSourceWords(rf, 4e9);
  EXPECT_EQ(ReadSynthWord8156(rf).Core, 0u);  // an empty table: band 0, fine 0
  EXPECT_EQ(ReadSynthWord8156(rf).CapCode, 0u);
  // 4 GHz lies halfway between the two points, so the fine code is interpolated to 150. Both
  // points have band 2, which is taken over unchanged.
  model.AddBandPoint(1, 2, 100, 3e9);
  model.AddBandPoint(1, 2, 200, 5e9);
  model.CalcSourceWords(rf, 4e9);
  EXPECT_EQ(ReadSynthWord8156(rf).Core, 2u);
  EXPECT_EQ(ReadSynthWord8156(rf).CapCode, 150u);
  model.AddBandPoint(0, 6, 0, 1e9);  // appends after the defaults of the LO table
  EXPECT_EQ(model.LoChannel.Tables[0].size(), 15u);
  EXPECT_EQ(model.LoChannel.Tables[0].back().Code, 6);
  // 2 is the first number beyond the two blocks, and 255 shows that large values are refused as
  // well.
  for (std::uint16_t block : {2, 255}) {
    try {
      model.AddBandPoint(block, 1, 1, 1e9);
      // Reached just when the call did not throw; without it a silent success would pass the test.
      ADD_FAILURE() << block;
    } catch (const EAbort& e) {
      // The text is compared letter by letter, spelling included, so a change to the message has
      // to be made in both places.
      EXPECT_STREQ(e.what(), "Invalid RF/LO Block adress");
      EXPECT_EQ(e.HelpContext(), 200);
    }
    EXPECT_THROW(model.ClearBandTable(block), EAbort);
  }
  // The refused calls changed nothing: the two points added earlier are still there.
  EXPECT_EQ(model.RfChannel.Tables[0].size(), 2u);
}

TEST(DownMixerModels, BackScanDelayOnlyBeyondOneGigahertz) {
  TSyntX7312 model(Hardware(6.04e6, 1));
  // Reference entry 0 (80 MHz): Int 30 is 4.8 GHz; Int 23 and three quarters 3.8 GHz.
  auto word = [](std::uint32_t n, double frac) {
    TSynthFieldsX7312 f;
    f.Int = n;
    // The fraction is a share of the full 32-bit range, so 0.75 is three quarters of a step of 160
    // MHz.
    f.Frac = static_cast<std::uint32_t>(frac * 4294967295.0);
    return PackSynthWordX7312(f);
  };
  // From 30 steps down to 23.75 is 6.25 * 160 MHz = 1 GHz. The offset of one millionth of a step
  // moves the jump by about 160 Hz to either side of the limit.
  const TSynthWord high = word(30, 0), justUnder = word(23, 0.75 + 1e-6), justOver = word(23, 0.75 - 1e-6);
  EXPECT_EQ(model.VcoJumpDelay(justUnder, high, high, high), 0u);
  // The delay is needed when either the RF or the LO drops by more than 1 GHz, so the long jump is
  // tried in each of the first two places.
  EXPECT_EQ(model.VcoJumpDelay(justOver, high, high, high), model.VCOBSDelayTicks());
  EXPECT_EQ(model.VcoJumpDelay(high, justOver, high, high), model.VCOBSDelayTicks());
  EXPECT_EQ(model.VCOBSDelayTicks(), 300u);
}

TEST(Synt8156, BandsPowerAndTheInvertedIfBit) {
  TSynt8156 model(Hardware(4.6e6, 1));
  struct Case {
    double f;
    std::uint32_t band, dividerOn, power;
    double vco;
  };
  // The VCO is kept high and divided down: 3 GHz comes from 6 GHz halved and 1 GHz from 4 GHz
  // divided by four, while 4 GHz needs no divider.
  for (const Case& c : {Case{3e9, 2, 1, 14, 6e9}, Case{4e9, 2, 0, 24, 4e9}, Case{1e9, 0, 1, 2, 4e9}}) {
    TSynthWord rf;
    model.CalcSourceWords(rf, c.f);
    const TSynthFields7426 w = ReadSynthWord8156(rf);
    EXPECT_EQ(w.Band, c.band) << c.f;
    EXPECT_EQ(w.DividerOn, c.dividerOn) << c.f;
    EXPECT_EQ(w.Power, c.power) << c.f;
    EXPECT_NEAR(model.VcoFrequency(rf), c.vco, 1) << c.f;
    EXPECT_EQ(w.RefEntry, 1u) << c.f;  // "REF AUTO" is off after the defaults
    EXPECT_FALSE(TSynt8156::UsesAltIf(rf));
    // The bit is set for the normal IF and clear for the alternative one, the reverse of what
    // UsesAltIf returns. Reading it directly would swap the two.
    EXPECT_EQ(rf[5] & 0x80, 0x80);
  }
  TSynthWord lo;
  model.CalcLoWords(lo, 1.1e6, 1.1e6);
  EXPECT_TRUE(TSynt8156::UsesAltIf(lo));
  // Here the alternative IF is 150 kHz above the normal one, whereas the 7426 test above has it
  // 150 kHz below.
  EXPECT_NEAR(model.VcoFrequency(lo) / 3 - kOffA, 1.1e6 + 4.6e6 + 150000, 1);
  EXPECT_EQ(ReadSynthWord8156(lo).Power, 31u);
  model.Switches.RefAuto = true;
  TSynthWord rf;
  model.CalcSourceWords(rf, 1278e6);  // a 100-kHz step of the second reference
  EXPECT_EQ(ReadSynthWord8156(rf).RefEntry, 2u);
}

TEST(SyntX7312, PathsOfTheEightDividers) {
  TSyntX7312 model(Hardware(6.04e6, 1));
  // Needed for the 100 MHz case, which expects the oscillator to be chosen by frequency; the
  // defaults leave this switch off.
  model.Switches.DmxLo2Auto = true;
  struct Case {
    double f;
    std::uint32_t band, dividerEntry, lo2On, lo2Sel;
    double vco;
  };
  // Entry 1 gives 6 GHz from a 6-GHz VCO in band 5 but 3.5 GHz from 7 GHz in band 4, so band 5
  // brings a factor of two and the entry alone does not give the output.
  for (const Case& c : {Case{6e9, 5, 1, 0, 0, 6e9}, Case{8e9, 5, 0, 0, 0, 4e9}, Case{3.5e9, 4, 1, 0, 0, 7e9},
                        Case{100e6, 2, 2, 1, 1, 3 * (100e6 + kOffA)}, Case{433.9e6, 0, 6, 0, 0, 12 * 433.9e6}}) {
    TSynthWord rf;
    model.CalcSourceWords(rf, c.f);
    const TSynthFieldsX7312 w = ReadSynthWordX7312(rf);
    EXPECT_EQ(w.Band, c.band) << c.f;
    EXPECT_EQ(w.DividerEntry, c.dividerEntry) << c.f;
    EXPECT_EQ(w.LowBandPath, c.lo2On) << c.f;
    EXPECT_EQ(w.SecondLoSelect, c.lo2Sel) << c.f;
    EXPECT_NEAR(model.VcoFrequency(rf), c.vco, 1) << c.f;
  }
  // "Dmx LO2 AUTO" off (as after the defaults): "RF LO2 SEL" picks the oscillator.
  model.Switches.DmxLo2Auto = false;
  TSynthWord rf;
  model.CalcSourceWords(rf, 100e6);
  EXPECT_EQ(ReadSynthWordX7312(rf).SecondLoSelect, 0u);
  EXPECT_NEAR(model.VcoFrequency(rf), 3 * (100e6 + kOffB), 1);
  // The VCO moved from 4205 to 4200 MHz, yet the output is the same because decoding subtracts the
  // oscillator named in the word.
  EXPECT_NEAR(model.SourceFrequency(rf), 100e6, 1);
  // A VCO chosen by hand also changes the band: 8 GHz was in band 5 above and is in band 4 now.
  model.SelectedVco = 2;
  model.CalcSourceWords(rf, 8e9);
  EXPECT_EQ(ReadSynthWordX7312(rf).Band, 4u);
  EXPECT_EQ(ReadSynthWordX7312(rf).Core, 2u);
}

TEST(SyntX7312, HandSetPowerAndTheAlternativeIf) {
  TSyntX7312 model(Hardware(6.04e6, 1));
  TSynthWord rf, lo;
  model.CalcSourceWords(rf, 1e9);
  EXPECT_EQ(ReadSynthWordX7312(rf).Power, 31u);
  // The two power settings count after this is switched off, and each channel then takes its own
  // value: 7 for the RF and 9 for the LO.
  model.LmxPwrAuto = false;
  model.Settings.RfLmxPwr = 7;
  model.Settings.LoLmxPwr = 9;
  model.CalcSourceWords(rf, 1e9);
  model.CalcLoWords(lo, 1e9, 1e9);
  EXPECT_EQ(ReadSynthWordX7312(rf).Power, 7u);
  EXPECT_EQ(ReadSynthWordX7312(lo).Power, 9u);
  model.SetDefaults();
  EXPECT_FALSE(model.LmxPwrAuto);  // the defaults leave the box alone
  EXPECT_EQ(model.Settings.RfLmxPwr, 31);
  // The defaults leave "IF AUTO" off, so "Alt IF SEL" decides even inside a window.
  model.CalcLoWords(lo, 6e6, 6e6);
  EXPECT_EQ(ReadSynthWordX7312(lo).AltIf, 0u);
  model.Switches.IfAuto = true;
  model.CalcLoWords(lo, 6e6, 6e6);
  EXPECT_EQ(ReadSynthWordX7312(lo).AltIf, 1u);
  // The alternative IF is 6.04 - 0.96 = 5.08 MHz, which puts the LO at 11.08 MHz.
  EXPECT_NEAR(model.SourceFrequency(lo), 6e6 + 6.04e6 - 960000, 1);
}

}  // namespace synt_down_mixer_test
}  // namespace orbel
