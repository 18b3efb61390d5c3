/*
 * Checks the frequency plan of the model from 10 MHz to 44 GHz: an RF or LO word is computed,
 * unpacked into fields and turned back into the VCO or output frequency. The output is multiplied
 * above the VCO range, divided below it and, near the low end, mixed down from above 1 GHz. Other
 * tests cover the reference and down mixer choices made to keep clear of spurs, the power and
 * level tables with their field limits, and the default tables per model type and revision.
 */
#include "sweep/synth/synt_7614.h"
#include "sweep/synth/synt_7614_tables.h"

#include "foundation/abort.h"
#include "synt_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace orbel {
namespace synt_7614_test {

constexpr double kIf = 109.75e6;

TSynthHardware Hardware(int modelType = 52, int revision = 2) {
  TSynthHardware h;
  h.IfFrequency = kIf;
  h.HardwareRevision = revision;
  h.ModelType = modelType;
  h.DelayStep = 1e-7;
  return h;
}

// The synthesizer's output before any down mixing or multiplying.
double DividedVco(const TSynthWord& word) {
  const TSynthFields7614 w = ReadSynthWord7614(word);
  return TSynt7614::VcoFrequency(w.Int, w.Frac, w.RefBit != 0, w.VcoBelow10G != 0) / TSynt7614::kDivider[w.DividerIndex];
}

TEST(Synt7614, RfWordsDecodeWithinOneFractionStep) {
  for (int revision : {1, 2}) {
    TSynt7614 model(Hardware(52, revision));
    ExpectRfWordsDecode(model, {}, {10e6, 31.225e6, 100e6, 599e6, 600e6, 1e9, 5e9, 7.99e9, 8e9, 10e9, 10.89e9,
                                    14.99e9, 15e9, 20e9, 29.9e9, 30e9, 35e9, 44e9});
  }
}

TEST(Synt7614, FrequencyPlanAtTheEdges) {
  TSynt7614 model(Hardware());
  struct Case {
    double f;
    std::uint32_t high, multiplier, divider, filter, above, below10G;
    double vco;
  };
  // The multiplier entries 0, 1 and 2 stand for 1, 2 and 4 in an RF word: 35 GHz is 4 * 8.75 GHz.
  // Divider entry 4 divides by 8, which makes 1 GHz from 8 GHz.
  for (const Case& c : {Case{10e9, 1, 0, 0, 0, 0, 0, 10e9}, Case{20e9, 1, 1, 0, 0, 0, 0, 10e9},
                        Case{35e9, 1, 2, 0, 0, 1, 1, 8.75e9}, Case{1e9, 0, 0, 4, 0, 0, 1, 8e9},
                        Case{5e9, 0, 0, 1, 3, 0, 0, 10e9}}) {
    TSynthWord rf;
    model.ComputeRfWord(rf, c.f);
    const TSynthFields7614 w = ReadSynthWord7614(rf);
    EXPECT_EQ(w.HighBand, c.high) << c.f;
    EXPECT_EQ(w.Multiplier, c.multiplier) << c.f;
    EXPECT_EQ(w.DividerIndex, c.divider) << c.f;
    EXPECT_EQ(w.FilterBand, c.filter) << c.f;
    EXPECT_EQ(w.Above, c.above) << c.f;
    EXPECT_EQ(w.VcoBelow10G, c.below10G) << c.f;
    EXPECT_EQ(w.DownMixerChoice, 1u) << c.f;
    // Multiplying by the divider undoes the division in DividedVco and leaves the VCO frequency
    // itself.
    EXPECT_NEAR(DividedVco(rf) * TSynt7614::kDivider[w.DividerIndex], c.vco, 1) << c.f;
  }
  // 100 MHz: mixed down from 1.4 GHz (or 1.3875 GHz in a spur window), divider 6.
  TSynthWord rf;
  model.ComputeRfWord(rf, 100e6);
  const TSynthFields7614 w = ReadSynthWord7614(rf);
  EXPECT_EQ(w.DownMixer, 1u);
  EXPECT_EQ(w.DividerIndex, 3u);
  EXPECT_NEAR(DividedVco(rf), 100e6 + (w.DownMixerChoice != 0 ? 1300e6 : 1287.5e6), 1);
  // The setting takes the choice away from the spur windows and picks 1287.5 MHz. The output still
  // decodes to 100 MHz because WordFrequency reads the oscillator from the word.
  model.Settings.RfDmxSel = 1;
  model.ComputeRfWord(rf, 100e6);
  EXPECT_EQ(ReadSynthWord7614(rf).DownMixerChoice, 0u);
  EXPECT_NEAR(model.WordFrequency(rf), 100e6, 1);
  // Nothing outside the range reaches an integer undefined or spills out of its field.
  for (double f : {std::nan(""), HUGE_VAL, -1e9, 0.0, 1.0, 1e15}) {
    model.ComputeRfWord(rf, f);
    // The entry is used as an index into kDivider, so it must stay valid even for a NaN or
    // infinite request.
    EXPECT_LE(ReadSynthWord7614(rf).DividerIndex, 7u) << f;
  }
}

TEST(Synt7614, LoPlanByReceiverBand) {
  TSynt7614 model(Hardware());
  struct Case {
    double f;
    double divisor, extra;
    std::uint32_t multiplier, if2, downMixer;
  };
  // Entry 2 of the multiplier means 3 in an LO word, not 4 as in an RF word. At 20 GHz the
  // synthesizer runs at (20 GHz + 109.75 MHz) / 2 = 10.054875 GHz.
  for (const Case& c : {Case{5e9, 1, kIf, 0, 0, 0}, Case{20e9, 2, kIf, 1, 0, 0}, Case{40e9, 3, kIf, 2, 0, 0},
                        Case{44e9, 3, kIf, 2, 0, 0}, Case{12e9, 1, kIf, 0, 0, 0}}) {
    TSynthWord rf, lo;
    model.ComputeRfWord(rf, c.f);
    // The LO is placed above the frequency the RF word really gives, so that the rounding of the
    // RF does not shift the IF.
    const double made = model.WordFrequency(rf);
    model.ComputeLoWord(lo, c.f, made);
    const TSynthFields7614 w = ReadSynthWord7614(lo);
    EXPECT_NEAR(DividedVco(lo), (made + c.extra) / c.divisor, 2) << c.f;
    EXPECT_EQ(w.Multiplier, c.multiplier) << c.f;
    EXPECT_EQ(w.If2, c.if2) << c.f;
    EXPECT_EQ(w.HighBand, c.f >= 9e9 ? 1u : 0u) << c.f;
  }
  // 109 MHz lies in the IF2 window: one IF2 and the LO down mixer above the RF.
  TSynthWord rf, lo;
  model.ComputeRfWord(rf, 109e6);
  const double made = model.WordFrequency(rf);
  model.ComputeLoWord(lo, 109e6, made);
  const TSynthFields7614 w = ReadSynthWord7614(lo);
  EXPECT_EQ(w.If2, 1u);
  EXPECT_EQ(w.DownMixer, 1u);
  // In this window the IF is 112.25 MHz instead of 109.75 MHz, and the LO mixer oscillators lie 25
  // MHz above those of the RF, at 1325 and 1312.5 MHz.
  EXPECT_NEAR(DividedVco(lo), made + 112.25e6 + (w.DownMixerChoice != 0 ? 1325e6 : 1312.5e6), 2);
  // The DAC code is stored with all 16 bits inverted, so 10000 appears in the word as 55535.
  EXPECT_EQ(w.LoDac, static_cast<std::uint16_t>(~10000u));
  // Code_IF = 1 turns the second IF off even inside its window.
  model.Settings.Code_IF = 1;
  model.ComputeLoWord(lo, 109e6, made);
  EXPECT_EQ(ReadSynthWord7614(lo).If2, 0u);
}

TEST(Synt7614, ReferenceAvoidsItsHarmonicsUnlessForced) {
  TSynt7614 model(Hardware());
  struct Case {
    double f;
    std::uint32_t ref;
  };
  // The first two cases lie 20 kHz apart on either side of a window edge, so the reference changes
  // between them.
  for (const Case& c : {Case{10.89e9, 0}, Case{10.89002e9, 1}, Case{3.857e9, 0}, Case{8.0162e9, 0}}) {
    TSynthWord rf, lo;
    model.ComputeRfWord(rf, c.f);
    model.ComputeLoWord(lo, c.f, model.WordFrequency(rf));
    EXPECT_EQ(ReadSynthWord7614(rf).RefBit, c.ref) << c.f;
    if (c.f != 8.0162e9) {  // a spur of the RF channel only
      EXPECT_EQ(ReadSynthWord7614(lo).RefBit, c.ref) << c.f;
    }
  }
  // With ForceRef the frequency has no say any more: 10.89002 GHz gave the RF a 1 above and gives
  // a 0 here, while the LO keeps its 1 at all three.
  model.Settings.ForceRef = true;
  model.Settings.RfAltRef = false;
  for (double f : {1e9, 10.89002e9, 20e9}) {
    TSynthWord rf, lo;
    model.ComputeRfWord(rf, f);
    model.ComputeLoWord(lo, f, f);
    EXPECT_EQ(ReadSynthWord7614(rf).RefBit, 0u) << f;
    EXPECT_EQ(ReadSynthWord7614(lo).RefBit, 1u) << f;
  }
}

TEST(Synt7614, PresetsPowerAndLevelCodesStayInTheirFields) {
  TSynt7614 model(Hardware());
  // Cleared first, so that the two points added next are the whole table and the presets follow
  // from them alone.
  model.ClearVcoCalTable(1);
  model.AddVcoCalPoint(1, 4, 3, 383, 8e9);
  model.AddVcoCalPoint(1, 4, 100, 383, 9e9);
  std::uint32_t core = 0, cap = 0, dac = 0;
  model.Settings.VCO_CAP_error = -5;
  model.Settings.VCO_DAC_error = 500;
  // The corrections are added to the codes of the point. 3 - 5 is negative and is not applied, 100
  // - 5 gives 95, and 383 + 500 is held at 511. Cutting off high bits instead would give 371, a
  // quite different code.
  model.RfChannel.VcoPreset(8e9, core, cap, dac);
  EXPECT_EQ(core, 4u);
  EXPECT_EQ(cap, 3u);  // the sum would be negative: the table's code stays
  EXPECT_EQ(dac, 511u);
  model.RfChannel.VcoPreset(9e9, core, cap, dac);
  EXPECT_EQ(cap, 95u);
  // Block 3 does not exist, and the call has to throw rather than write into some other table.
  EXPECT_THROW(model.AddVcoCalPoint(3, 1, 1, 1, 1e9), EAbort);
  model.ResetVcoCalTables();
  EXPECT_EQ(model.RfChannel.VcoCalTable.size(), 14u);

  model.ClearRfPowerTable();
  // A power of 70 is limited to 63, the largest value of the field; keeping just its low six bits
  // would give 6.
  model.AddRfPowerPoint(70, 0);
  model.ClearLoDacTable();
  TSynthWord rf, lo;
  model.ComputeRfWord(rf, 5e9);
  model.ComputeLoWord(lo, 5e9, 5e9);
  EXPECT_EQ(ReadSynthWord7614(rf).Power, 63u);
  EXPECT_EQ(ReadSynthWord7614(rf).LoDac, 0u);
  // An empty DAC table gives code 0, and the LO word stores it inverted, hence 65535.
  EXPECT_EQ(ReadSynthWord7614(lo).LoDac, 65535u);

  model.ClearRfAlcTable();
  // The order here is code B, then code A, the opposite of SetSynt7614TableConstant, so 200 comes
  // back as A.
  model.AddRfAlcPoint(100, 200, 0);
  EXPECT_EQ(model.GetRfAlcCodeA(30e9), 200);
  EXPECT_EQ(model.GetRfAlcCodeB(1e6), 100);

  int changes = 0;
  model.OnChange = [&] { ++changes; };
  // Listeners are called when the limited value differs from the current one, so 5, held to 1,
  // stays silent and 0 does not.
  model.SetDither(5);  // clamped to 1, unchanged
  EXPECT_EQ(changes, 0);
  model.SetDither(0);
  EXPECT_EQ(model.GetDither(), 0);
  EXPECT_EQ(changes, 1);
  TSynt7614Settings s;
  s.LmxCpgEnable = true;
  s.LmxCpgValue = 12;
  // A whole set of settings counts as one change. It also replaces the corrections and the forced
  // values set before.
  model.ApplySettings(s);
  EXPECT_EQ(changes, 2);
  model.ComputeRfWord(rf, 5e9);
  // 12 is held at 7, the top of the field, and not cut to its low three bits, which would be 4.
  EXPECT_EQ(ReadSynthWord7614(rf).ChargePump, 7u);
  // 70000 is more than 16 bits can hold, so this model's tick counts need a wider type.
  EXPECT_EQ(TSynt7614::DelayTicks(model.Settings.PortSwitchDelay), 70000);
}

TEST(Synt7614Tables, DefaultsByModelTypeAndDownMixerWindows) {
  struct Case {
    int modelType;
    std::size_t rf, lo;
  };
  // Type 53 shares its RF table size with 52 but its LO table size with 56, so the two tables
  // change at different model types.
  for (const Case& c : {Case{46, 37, 14}, Case{52, 37, 14}, Case{53, 37, 17}, Case{56, 34, 17}}) {
    EXPECT_EQ(Synt7614DefaultRfPowerTable(c.modelType).size(), c.rf) << c.modelType;
    EXPECT_EQ(Synt7614DefaultLoPowerTable(c.modelType).size(), c.lo) << c.modelType;
  }
  EXPECT_EQ(Synt7614DefaultLoDacTable().size(), 39u);
  EXPECT_EQ(Synt7614DefaultRfAlcTable().size(), 50u);
  EXPECT_EQ(Family23SpurList().size(), 80u);
  EXPECT_EQ(DmxClearList().size(), 75u);
  TSynt7614 model(Hardware());
  EXPECT_EQ(model.GetRfAlcCodeA(35e9), 248);
  EXPECT_EQ(model.GetRfAlcCodeB(44e9), 150);

  for (int revision : {1, 2}) {
    const auto table = DmxSpurTable(revision);
    EXPECT_EQ(table.size(), revision == 1 ? 119u : 74u);
    EXPECT_EQ(table.back().Centre, 595.125e6);
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
      EXPECT_LE(table[i].Centre, table[i + 1].Centre) << i;
      // A negative width marks a row that belongs with the next one, so both must have the same
      // centre. Sorting or editing the table must keep such pairs together.
      if (table[i].Width < 0) {
        EXPECT_EQ(table[i + 1].Centre, table[i].Centre) << i;
      }
    }
  }
  EXPECT_EQ(DmxSpurTable(1).front().Centre, 10.704545e6);
  EXPECT_EQ(DmxSpurTable(2).front().Centre, 13.083333e6);

  TSynt7614 first(Hardware(52, 1));
  struct Choice {
    double f;
    bool lo, upper;
  };
  // The same frequency can give the RF and the LO different choices, as at 31.225 MHz, because
  // each has its own spurs to avoid. A frequency of 700 MHz lies beyond the last centre, and the
  // RF takes the upper oscillator there.
  for (const Choice& c : {Choice{44.7e6, true, false}, Choice{44.7e6, false, false}, Choice{32.5e6 - 10e3, true, false},
                          Choice{32.5e6 - 10e3, false, true}, Choice{32.5e6 + 40e3, true, false},
                          Choice{31.225e6, false, false}, Choice{31.225e6, true, true}, Choice{700e6, false, true}})
    EXPECT_EQ(first.DmxUpperChoice(c.lo, c.f), c.upper) << c.f << " " << c.lo;
  // 112 MHz is in the list with a window that ends between 5 and 15 kHz from its centre.
  EXPECT_FALSE(TSynt7614::IsClearOfDmxList(112e6 + 5e3));
  EXPECT_TRUE(TSynt7614::IsClearOfDmxList(112e6 + 15e3));
}

}  // namespace synt_7614_test
}  // namespace orbel
