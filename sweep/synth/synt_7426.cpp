/*
 * Calculates words for two groups of hardware revisions that differ in limits, references, power
 * rules and word layout, with FirstRevision choosing between them. CalcWords takes a VCO and a
 * band frequency from StartWord and moves them through the high-band scaling, the doubler, the
 * offset mixing and the divider, then chooses the reference, tunes and packs. The order matters,
 * because each step tests the band frequency left by the one before. ReadWord must unpack the
 * layout that CalcWords packed, since VcoFrequency and SourceFrequency build on it.
 */
#include "sweep/synth/synt_7426.h"

#include "foundation/numerics/numeric.h"
#include "sweep/synth/synth_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orbel {

namespace {

using namespace synth_arithmetic;

// Revision 1's references: 70 and 80 MHz and a third near 70 MHz.
constexpr std::array<double, 6> kReferenceRev1 = {70e6, 80e6, 70210782.6061545, 70e6, 70e6, 70e6};

// Power code on revision 2 on, the same rule for both channels.
std::uint32_t PowerRev2(double fband) {
  // The code climbs from 2 to 25 twice: from 6 to 8 GHz and, after dropping back at 9 GHz, again
  // up to 18 GHz. 12 GHz gives 3 / 9 * 23 + 2 = 9.67, so 10.
  auto ramp = [](double x) { return static_cast<std::uint32_t>(std::clamp(RoundSaturated(x), 2, 25)); };
  if (fband < 6e9) return 2;
  if (fband < 8e9) return ramp((fband - 6e9) / 2e9 * 23 + 2);
  if (fband < 9e9) return 25;
  return ramp((fband - 9e9) / 9e9 * 23 + 2);
}

// At 6 GHz, a third of the way up the ramp, the LO gets 10 (31 / 3 = 10.33) and the RF 2.
std::uint32_t PowerRev1(bool lo, double fband) {
  const std::int32_t top = lo ? 31 : 6;
  if (fband < 2e9) return lo ? 0 : 6;
  if (fband < 5e9) return 0;
  if (fband < 8e9) return static_cast<std::uint32_t>(std::clamp(RoundSaturated((fband - 5e9) / 3e9 * top), 0, top));
  return static_cast<std::uint32_t>(top);
}

}  // namespace

TSynt7426::TSynt7426(const TSynthHardware& hardware) : TDownMixerModelWith(hardware) { SetDefaults(); }

void TSynt7426::SetDefaults() {
  Settings = TSynt7426Settings{};
  if (!FirstRevision()) {
    Settings.DivswDelay = 0.05;
    Settings.Mul2swDelay = 0.05;
    Settings.VCOBSDelay = 0.05;
    Settings.DmxLoSelDelay = 0.015;
  }
  RefNum = 1;
  SetChannelDefaults();
  Switches.RefAuto = Switches.DmxLo2Auto = Switches.IfAuto = true;
}

void TSynt7426::ClampSettings() {
  for (double* delay : {&Settings.CommonDelay, &Settings.Delay1, &Settings.Delay2, &Settings.REFTuneDelay,
                        &Settings.DivswDelay, &Settings.Mul2swDelay, &Settings.PortSwitchDelay,
                        &Settings.VCOBSDelay, &Settings.RcvSwitchDelay, &Settings.DmxLoSelDelay})
    ClampDelay(*delay);
}

std::string_view TSynt7426::Tagc1Label() const {
  return FirstRevision() ? "Tagc < 0.3 MHz, ms" : "Tagc < 1.0 MHz, ms";
}

double TSynt7426::Reference(std::uint32_t index) const {
  // kReferenceRev1 has six entries, so kMaxReferenceIndex must not exceed 5.
  index = std::min<std::uint32_t>(index, downmixer::kMaxReferenceIndex);
  return FirstRevision() ? kReferenceRev1[index] : downmixer::kReference[index];
}

TSynthWord TSynt7426::CalcWords(const TDownMixerChannel& channel, double fw, double fa) const {
  const double fIf = hardware_.IfFrequency;
  const bool rev1 = FirstRevision();
  const TWordStart start = StartWord(channel, fw, fa);
  const bool lo = start.Lo, autoVco = start.AutoVco;
  double fvco = start.Fvco, fband = start.Fband;
  TSynthFields7426 w;
  w.SecondLoSelect = lo ? 1 : 0;

  // This rule wants the frequency before any scaling, so it runs ahead of the steps that change
  // fband; PowerRev1 is called at the end because it works on the changed value.
  if (!rev1) w.Power = PowerRev2(fband);
  w.BelowLowLimit = !lo && fband < (rev1 ? 3e5 : 1e6) ? 1 : 0;
  w.Below10M = fband < 1e7 ? 1 : 0;

  if (lo) {
    const bool inWindow =
        rev1 ? InWindow(fw, fIf / 2 - 1e5 / 3, fIf / 2 + 1e5 / 3) || InWindow(fw, fIf - 5e4, fIf + 5e4) ||
                   InWindow(fw, 2 * fIf - 1e5, 2 * fIf + 1e5)
             : InWindow(fw, 1.175e6, 1.325e6) || InWindow(fw, 1.5e6, 1.74e6) || InWindow(fw, 2.35e6, 2.65e6);
    w.AltIf = ChosenAltIf(inWindow) ? 1 : 0;
    if (w.AltIf != 0) fvco -= rev1 ? 1e5 : 1.5e5;
  }

  if (fband >= 8.5e9) {
    w.LoThirdAbove8G5 = 1;  // the VCO at a third (LO) or at half (RF)
    const double scale = lo ? 1.0 / 3 : 0.5;
    // For the RF this bit means 12 GHz and up, not the mixed low band, and SourceFrequency tells
    // the two apart by testing LoThirdAbove8G5 first. An RF of 14 GHz sets it and goes on as 7
    // GHz.
    if (!lo) w.LowBandPath = fband >= 12e9 ? 1 : 0;
    fvco *= scale;
    fband *= scale;
  }
  if (fband >= (rev1 ? 7.1e9 : 5.5e9) && autoVco) {
    fvco *= 0.5;
    w.Doubler = 1;
    // Revision 1 keeps fband whole, as its band 4 and its power ramp are chosen by the undivided
    // frequency.
    if (!rev1) fband *= 0.5;
  }
  if (fband < downmixer::kLowestVco / 6) {
    w.LowBandPath = 1;
    bool offB = lo;
    // The RF gives up OffA when its third harmonic comes within 300 kHz of it or its fourth within
    // 200 kHz.
    if (!lo) offB = std::abs(3 * start.Fa - downmixer::kOffA) < 3e5 || std::abs(4 * start.Fa - downmixer::kOffA) < 2e5;
    if (lo && IsLo2Spur(start.Fa)) offB = false;
    w.SecondLoSelect = ChosenLo2(channel, offB) ? 1 : 0;
    fvco += w.SecondLoSelect != 0 ? downmixer::kOffB : downmixer::kOffA;
    // OffA is added for either oscillator, so the choice does not shift the band limits below.
    fband += downmixer::kOffA;
  }
  if (fband < downmixer::kLowestVco && autoVco && LiftByDivider(fvco, w.DividerEntry)) w.DividerOn = 1;

  std::uint32_t automatic = 0;
  if (rev1)
    automatic = !autoVco || OffsetMode ? 0 : SelectReferenceRev1(fw + fIf);
  else
    automatic = !autoVco || OffsetMode ? 1 : DownMixerReferenceOfFrequency(fw);
  std::uint32_t ref = ChosenReference(automatic);
  // Revision 1 keeps the index in two bits, the third being the doubler: its entries 3 to 5
  // are all 70 MHz, so 4 and 5 go out as 0.
  if (rev1 && ref > 3) ref = 0;
  // Has to come after the last change of fvco, which is the frequency being tuned.
  SetTuning(w, channel, fvco, ref, Reference(ref));

  if ((rev1 && fband >= 5.5e9) || (!rev1 && w.Doubler != 0))
    w.Band = 4;
  else if (fband >= (rev1 ? 3e9 : 3.55e9))
    w.Band = 3;
  else if (fband >= (rev1 ? 2e9 : 2.2e9))
    w.Band = 2;
  else if (fband >= (rev1 ? 1.4e9 : 1.3e9))
    w.Band = 1;
  else
    w.Band = 0;
  if (rev1) w.Power = PowerRev1(lo, fband);
  return rev1 ? PackSynthWord7426(w) : PackSynthWord8156(w);
}

TSynthFields7426 TSynt7426::ReadWord(const TSynthWord& word) const {
  return FirstRevision() ? ReadSynthWord7426(word) : ReadSynthWord8156(word);
}

double TSynt7426::VcoFrequency(const TSynthWord& word) const {
  const TSynthFields7426 w = ReadWord(word);
  return FractionalVco(w.Int, w.Frac, Reference(w.RefEntry));
}

double TSynt7426::SourceFrequency(const TSynthWord& word) const {
  const TSynthFields7426 w = ReadWord(word);
  // In later revisions band 4 is set exactly when the doubler is on. Revision 1 also uses band 4
  // from 5.5 GHz without doubling, so there the Doubler bit decides.
  const bool doubled = FirstRevision() ? w.Doubler != 0 : w.Band == 4;
  double f = VcoFrequency(word) * (doubled ? 2 : 1) / (w.DividerOn != 0 ? downmixer::kDivider[w.DividerEntry] : 1);
  if (w.LoThirdAbove8G5 != 0)
    f *= 2;
  else if (w.LowBandPath != 0)
    f -= w.SecondLoSelect != 0 ? downmixer::kOffB : downmixer::kOffA;
  return f;
}

std::uint32_t TSynt7426::SelectReferenceRev1(double f) const {
  const double fIf = hardware_.IfFrequency;
  const double s = f - fIf / 2;
  // 0 when the 70-MHz harmonics keep x clear by tol, else 1 for 80 MHz, else 2.
  auto clearOf = [](double x, double tol) -> std::uint32_t {
    // x = 2100 MHz is 30 * 70 MHz, which rules out 0; the nearest 80-MHz harmonic, 2080 MHz, is 20
    // MHz away, so 1 is returned for tolerances up to that.
    if (std::abs(RoundSaturated(x / 70e6) * 70e6 - x) >= tol) return 0;
    if (std::abs(RoundSaturated(x / 80e6) * 80e6 - x) >= tol) return 1;
    return 2;
  };
  if (s >= 2 * downmixer::kLowestVco) return clearOf(s, 1.7 * fIf);
  if (s >= downmixer::kLowestVco) return clearOf(2 * s, 2.2 * fIf);
  if (s < downmixer::kLowestVco / 6) return 0;
  // The first divider that puts s in the octave above the lowest VCO frequency settles the result.
  // low and high are then d times the RF and the LO, and the harmonic nearest their middle must
  // keep one IF away from both.
  for (double d : downmixer::kDivider) {
    const double sd = d * s;
    if (sd < downmixer::kLowestVco || sd >= 2 * downmixer::kLowestVco) continue;
    const double low = sd - d * fIf / 2, high = sd + d * fIf / 2;
    const double n70 = RoundSaturated(sd / 70e6) * 70e6;
    if (std::abs(n70 - low) >= fIf && std::abs(n70 - high) >= fIf) return 0;
    const double n80 = RoundSaturated(sd / 80e6) * 80e6;
    if (std::abs(n80 - low) < fIf) return 2;
    return std::abs(n80 - high) >= fIf ? 1 : 2;
  }
  return 0;
}

}  // namespace orbel
