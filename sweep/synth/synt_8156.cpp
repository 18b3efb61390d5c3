/*
 * Turns a requested frequency into the packed control word of one synthesizer and reads
 * frequencies back out of such a word. CalcWords carries two values from StartWord: fvco gathers
 * the shifts and the multiplication up to the VCO frequency, while fband selects paths, bands and
 * power. The second-LO offset must be added before the divider lifts fvco, because SourceFrequency
 * divides first and subtracts the offset afterwards.
 */
#include "sweep/synth/synt_8156.h"

#include "foundation/numerics/numeric.h"
#include "sweep/synth/synth_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orbel {

namespace {

using namespace synth_arithmetic;

// Requested frequencies whose LO takes the alternative IF.
struct TWindow {
  double Low, High;
};
constexpr TWindow kAltIfWindows[] = {
    {452e3, 460e3}, {562e3, 578e3}, {1e6, 1.22e6}, {2e6, 2.385e6}, {2.68e6, 2.78e6}, {4.44e6, 4.7e6},
};

// Second-LO products (a A + b IF) / d that an LO must keep clear of by Limit.
struct TLo2Product {
  int A, B, Divisor;
  double Limit;
};
constexpr TLo2Product kLo2Products[] = {
    {2, 1, 5, 50000},  {2, 2, 5, 50000},  {2, -1, 5, 50000}, {1, 1, 3, 390000}, {1, -1, 3, 100000},
    {1, 1, 4, 70000},  {1, 2, 4, 70000},  {1, -1, 4, 70000}, {1, -2, 4, 70000}, {1, 1, 5, 70000},
    {1, 2, 5, 70000},  {1, -1, 5, 70000}, {1, -2, 5, 50000}, {1, 1, 6, 50000},  {1, 2, 6, 50000},
    {1, -1, 6, 50000}, {1, -2, 6, 50000}, {1, 1, 7, 50000},  {1, 2, 7, 50000},  {1, -1, 7, 50000},
    {1, -2, 7, 50000},
};

}  // namespace

TSynt8156::TSynt8156(const TSynthHardware& hardware) : TDownMixerModelWith(hardware) { SetDefaults(); }

// Leaves SelectedVco, OffsetMode, the manual SEL boxes and the band tables as they are. With
// RefAuto off, words use reference entry 1 until a caller changes it.
void TSynt8156::SetDefaults() {
  Settings = TSynt8156Settings{};
  RefNum = 1;
  SetChannelDefaults();
  Switches.RefAuto = false;
  Switches.DmxLo2Auto = Switches.IfAuto = true;
}

void TSynt8156::ClampSettings() {
  for (double* delay : {&Settings.CommonDelay, &Settings.Delay1, &Settings.Delay2, &Settings.REFTuneDelay,
                        &Settings.DivswDelay, &Settings.PortSwitchDelay, &Settings.VCOBSDelay, &Settings.DmxDelay})
    ClampDelay(*delay);
}

bool TSynt8156::IsLo2Spur(double f) const {
  const double fIf = hardware_.IfFrequency;
  // Row {1, 1, 3, 390000} rejects an LO within 390 kHz of (1301.667 MHz + IF) / 3, that is 433.889
  // MHz + IF / 3.
  for (const TLo2Product& p : kLo2Products)
    if (std::abs(f - (p.A * downmixer::kOffA + p.B * fIf) / p.Divisor) < p.Limit) return true;
  return false;
}

TSynthWord TSynt8156::CalcWords(const TDownMixerChannel& channel, double fw, double fa) const {
  const TWordStart start = StartWord(channel, fw, fa);
  const bool lo = start.Lo, autoVco = start.AutoVco;
  double fvco = start.Fvco, fband = start.Fband;
  TSynthFields7426 w;
  w.Power = 31;
  if (!lo) {
    w.Power = 2;
    // The code climbs linearly from 2 at 1.7 GHz: 2.85 GHz gives 1.15 / 2.3 * 22 + 2 = 13, and 4
    // GHz gives 24.
    if (fband > 1.7e9)
      w.Power = static_cast<std::uint32_t>(std::clamp(RoundSaturated((fband - 1.7e9) / 2.3e9 * 22 + 2), 2, 25));
  }
  // Both flags describe the incoming frequency, so they are set before the low-band path adds
  // kOffA to fband.
  w.BelowLowLimit = !lo && fband < 3e5 ? 1 : 0;
  w.Below10M = fband < 1e7 ? 1 : 0;

  bool altIf = false;
  if (lo) {
    bool inWindow = false;
    for (const TWindow& window : kAltIfWindows) inWindow = inWindow || InWindow(fw, window.Low, window.High);
    altIf = ChosenAltIf(inWindow);
    if (altIf) fvco += 150000;
  }
  w.AltIf = altIf ? 0 : 1;  // the word holds 1 for the nominal IF

  // Below 3.55 GHz / 6 = 591.67 MHz even the largest divider cannot reach the VCO range, so the
  // second LO raises the frequency first. With automatic choices an RF of 100 MHz becomes 1.4 GHz,
  // and divider 3 then lifts it to 4.2 GHz.
  if (fband < downmixer::kLowestVco / 6) {
    w.LowBandPath = 1;
    const bool offB = !lo || IsLo2Spur(start.Fa);
    w.SecondLoSelect = ChosenLo2(channel, offB) ? 1 : 0;
    fvco += w.SecondLoSelect != 0 ? downmixer::kOffB : downmixer::kOffA;
    fband += downmixer::kOffA;
  }
  // A manually selected VCO skips the divider, and fvco is then tuned as it stands.
  if (fband < downmixer::kLowestVco && autoVco && LiftByDivider(fvco, w.DividerEntry)) w.DividerOn = 1;

  const std::uint32_t ref = ChosenSharedListReference(autoVco, fw);
  SetTuning(w, channel, fvco, ref, downmixer::kReference[ref]);
  w.Band = fband >= 2.2e9 ? 2 : fband >= 1.2e9 ? 1 : 0;
  return PackSynthWord8156(w);
}

double TSynt8156::VcoFrequency(const TSynthWord& word) const { return SharedListVco(ReadSynthWord8156(word)); }

double TSynt8156::SourceFrequency(const TSynthWord& word) const {
  const TSynthFields7426 w = ReadSynthWord8156(word);
  // DividerOn has to be tested because DividerEntry 0 is a real divider, 2, and cannot mean that
  // none is used.
  double f = VcoFrequency(word) / (w.DividerOn != 0 ? downmixer::kDivider[w.DividerEntry] : 1);
  if (w.LowBandPath != 0) f -= w.SecondLoSelect != 0 ? downmixer::kOffB : downmixer::kOffA;
  return f;
}

bool TSynt8156::UsesAltIf(const TSynthWord& word) { return ReadSynthWord8156(word).AltIf == 0; }

}  // namespace orbel
