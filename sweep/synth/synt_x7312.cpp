/*
 * Turns a wanted frequency into the packed word of one synthesizer channel, and reads the VCO and
 * output frequencies back from such a word. CalcWords takes its start values from StartWord, sends
 * them through the tripled second-LO path, an output divider or the doubler, then picks reference
 * and band and packs the fields. SourceFrequency undoes the same route from the fields alone, so a
 * changed divider, offset or doubler rule has to change in both.
 */
#include "sweep/synth/synt_x7312.h"

#include "foundation/numerics/numeric.h"
#include "sweep/synth/synth_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orbel {

namespace {

using namespace synth_arithmetic;

// Indexed by the word's DividerEntry when writing and when reading back. The rising order lets
// CalcWords stop at the smallest divider that fits.
constexpr std::array<double, 8> kOutputDivider = {1, 2, 3, 4, 6, 8, 12, 16};
constexpr std::uint32_t kTripledEntry = 2;  // the second-LO path multiplies by three
constexpr double kLo2Below = 3e8;
constexpr std::int32_t kMaxPowerCode = 255;

}  // namespace

// This file's own values of names that other files of the folder give other values
// (they may share a unity unit).
namespace synt_x7312_cpp {
constexpr double kDoublerFrom = 5.5e9;
}  // namespace synt_x7312_cpp

TSyntX7312::TSyntX7312(const TSynthHardware& hardware) : TDownMixerModelWith(hardware) { SetDefaults(); }

void TSyntX7312::SetDefaults() {
  Settings = TSyntX7312Settings{};
  RefNum = 1;
  SetChannelDefaults();
  Switches.RefAuto = Switches.DmxLo2Auto = Switches.IfAuto = false;
}

void TSyntX7312::ClampSettings() {
  for (double* delay : {&Settings.CommonDelay, &Settings.ARMDelay, &Settings.REFTuneDelay, &Settings.DivswDelay,
                        &Settings.Mul2swDelay, &Settings.PortSwitchDelay, &Settings.VCOBSDelay, &Settings.DmxDelay})
    ClampDelay(*delay);
  // The power code is one byte of the word.
  for (std::int32_t* code : {&Settings.RfLmxPwr, &Settings.LoLmxPwr}) *code = std::clamp(*code, 0, kMaxPowerCode);
}

TSynthWord TSyntX7312::CalcWords(const TDownMixerChannel& channel, double fw, double fa) const {
  const TWordStart start = StartWord(channel, fw, fa);
  const bool lo = start.Lo, autoVco = start.AutoVco;
  double fvco = start.Fvco, fband = start.Fband;
  TSynthFieldsX7312 w;
  w.Power = 31;

  w.Below10M = fband < 1e7 ? 1 : 0;
  if (!LmxPwrAuto) w.Power = static_cast<std::uint32_t>(std::clamp(lo ? Settings.LoLmxPwr : Settings.RfLmxPwr, 0, kMaxPowerCode));

  if (lo) {
    w.AltIf = ChosenAltIf(InWindow(fw, 5.4e6, 7.3e6) || InWindow(fw, 11.08e6, 13.16e6)) ? 1 : 0;
    // fband stays as it was, so path and band do not depend on the IF choice.
    if (w.AltIf != 0) fvco -= 960000;
  }

  if (fband < kLo2Below) {
    w.LowBandPath = 1;
    // The RF channel proposes offset A unless 3 x Fa lies within 300 kHz of it or 4 x Fa within
    // 200 kHz.
    bool offA = false;
    if (!lo)
      offA = !(std::abs(3 * start.Fa - downmixer::kOffA) < 3e5 || std::abs(4 * start.Fa - downmixer::kOffA) < 2e5);
    if (lo) offA = IsLo2Spur(start.Fa);
    w.SecondLoSelect = ChosenLo2(channel, offA) ? 1 : 0;
    fvco = 3 * (fvco + (w.SecondLoSelect != 0 ? downmixer::kOffA : downmixer::kOffB));
    // From here fband serves the band choice, which uses offset B whichever offset fvco took.
    fband += downmixer::kOffB;
    w.DividerEntry = kTripledEntry;
  } else if (autoVco) {
    if (fband < downmixer::kLowestVco) {
      for (std::size_t i = 0; i < kOutputDivider.size(); ++i) {
        if (kOutputDivider[i] * fvco >= downmixer::kLowestVco) {
          fvco *= kOutputDivider[i];
          w.DividerEntry = static_cast<std::uint32_t>(i);
          break;
        }
      }
    }
    if (fband >= synt_x7312_cpp::kDoublerFrom) {
      // Up to 7.1 GHz the VCO runs at the output, doubled and divided by 2; above it at half.
      if (fband < 7.1e9)
        w.DividerEntry = 1;
      else
        fvco *= 0.5;
    }
  }

  const std::uint32_t ref = ChosenSharedListReference(autoVco, fw);
  SetTuning(w, channel, fvco, ref, downmixer::kReference[ref]);

  // Without AutoVco the doubler was not set up above, so such a word takes band 4 and
  // SourceFrequency does not double it.
  if (fband >= synt_x7312_cpp::kDoublerFrom && autoVco)
    w.Band = 5;
  else
    w.Band = fband >= 3.4e9 ? 4 : fband >= 2e9 ? 3 : fband >= 1e9 ? 2 : fband >= 6e8 ? 1 : 0;
  return PackSynthWordX7312(w);
}

double TSyntX7312::VcoFrequency(const TSynthWord& word) const { return SharedListVco(ReadSynthWordX7312(word)); }

double TSyntX7312::SourceFrequency(const TSynthWord& word) const {
  const TSynthFieldsX7312 w = ReadSynthWordX7312(word);
  // 6 GHz: VCO 6 GHz x 2 / 2. 8 GHz: VCO 4 GHz x 2 / 1. On the low path the division by 3 leaves
  // the output plus its offset, which the next line removes.
  double f = VcoFrequency(word) * (w.Band == 5 ? 2 : 1) / kOutputDivider[w.DividerEntry];
  if (w.LowBandPath != 0) f -= w.SecondLoSelect != 0 ? downmixer::kOffA : downmixer::kOffB;
  return f;
}

}  // namespace orbel
