/*
 * Calculates each word directly from the frequency, without a search, so CalcSourceWords and
 * CalcLoWords always return true. CalcWords keeps two frequencies apart: fvco, which is carried
 * through to the VCO, and fband, which decides on paths, dividers and bands. It then picks a
 * reference, splits the VCO ratio into an integer and two fractions and packs the result.
 * VcoFrequency and SourceFrequency go back from the word alone. CalcWords changes no state and,
 * besides its arguments, depends on OffsetMode and the hardware data.
 */
#include "sweep/synth/synt_7397.h"

#include "foundation/frequency_table.h"
#include "foundation/numerics/numeric.h"
#include "sweep/synth/synth_arithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace orbel {

namespace {

using namespace synth_arithmetic;

constexpr double kF1 = 2.4e9;  // lowest VCO frequency
constexpr double kOffA = 1301666666.6666667;
constexpr double kOffB = 1.3e9;
constexpr std::array<double, 3> kReference = {70e6, 80e6, 72000000.0111759};
constexpr double kFracScale = 16777216;  // 2^24
constexpr std::uint32_t kModulus2 = 16383;

// VCO tuning sensitivity (MHz/V) by VCO frequency. The 10-MHz rows between these lie on
// the straight lines joining them.
constexpr TFrequencyCode kKvTable[] = {
    {2.40e9, 139.2}, {2.50e9, 131.4}, {2.60e9, 140.3}, {2.70e9, 148.8}, {2.80e9, 162.2},
    {2.90e9, 175.2}, {3.00e9, 185.0}, {3.10e9, 191.1}, {3.20e9, 195.3}, {3.24e9, 196.1},
    {3.30e9, 192.7}, {3.40e9, 182.5}, {3.50e9, 174.8}, {3.60e9, 167.6}, {3.70e9, 159.7},
    {3.80e9, 150.3}, {3.90e9, 137.2}, {4.00e9, 132.9}, {4.10e9, 130.1}, {4.20e9, 117.4},
    {4.30e9, 100.7}, {4.40e9, 83.5},  {4.50e9, 71.4},  {4.60e9, 68.9},  {4.70e9, 64.2},
    {4.80e9, 52.7},  {4.81e9, 51.6},
};

double Reference(std::uint32_t index) { return kReference[std::min<std::uint32_t>(index, 2)]; }

}  // namespace

TSynt7397::TSynt7397(const TSynthHardware& hardware) : hardware_(hardware) { SetDefaults(); }

void TSynt7397::SetDefaults() {
  Settings = TSynt7397Settings{};
  LoChannel.SearchAbove = LoChannel.SearchBelow = 0.001;
}

void TSynt7397::ClampSettings() {
  for (double* delay : {&Settings.Delay1, &Settings.Delay2, &Settings.Delay3, &Settings.Delay4,
                        &Settings.PortSwitchDelay, &Settings.REFTuneDelay1, &Settings.REFTuneDelay2,
                        &Settings.VCOBSDelay})
    *delay = std::isnan(*delay) ? 0 : std::clamp(*delay, 0.0, kMaxDelayMs);
}

std::uint16_t TSynt7397::Delay1Ticks() const { return Ticks5Us<std::uint16_t>(Settings.Delay1); }
std::uint16_t TSynt7397::Delay2Ticks() const { return Ticks5Us<std::uint16_t>(Settings.Delay2); }
std::uint16_t TSynt7397::Delay3Ticks() const { return Ticks5Us<std::uint16_t>(Settings.Delay3); }
std::uint16_t TSynt7397::Delay4Ticks() const { return Ticks5Us<std::uint16_t>(Settings.Delay4); }
std::uint16_t TSynt7397::PortSwitchDelayTicks() const { return Ticks5Us<std::uint16_t>(Settings.PortSwitchDelay); }
std::uint16_t TSynt7397::REFTuneDelay1Ticks() const { return Ticks5Us<std::uint16_t>(Settings.REFTuneDelay1); }
std::uint16_t TSynt7397::REFTuneDelay2Ticks() const { return Ticks5Us<std::uint16_t>(Settings.REFTuneDelay2); }
std::uint16_t TSynt7397::VCOBSDelayTicks() const { return Ticks5Us<std::uint16_t>(Settings.VCOBSDelay); }

// Only a fall counts: going from 4.0 to 2.5 GHz gives -1.5 GHz and the delay, going from 2.5 to
// 4.0 GHz gives 0.
std::uint16_t TSynt7397::VcoJumpDelay(const TSynthWord& rf, const TSynthWord& lo,
                                      const TSynthWord& previousRf, const TSynthWord& previousLo) const {
  const double dRf = VcoFrequency(rf) - VcoFrequency(previousRf);
  const double dLo = VcoFrequency(lo) - VcoFrequency(previousLo);
  return std::min(dRf, dLo) < -1e9 ? VCOBSDelayTicks() : 0;
}

TSynthWord TSynt7397::CalcWords(const TSynthChannel& channel, double fw, double fa) const {
  const double fIf = hardware_.IfFrequency;
  const bool lo = channel.IsLo;
  if (lo) fa += fIf;
  double fvco = fa, fband = fa;
  std::uint32_t div = 1;
  TSynthFields7397 w;
  w.PathSelect = lo ? 1 : 0;  // the offset oscillator: OffB (1) or OffA (0)
  // When the RF was made as requested, the LO decides on the RF frequency itself, so the added IF
  // cannot carry it over a limit that the RF word did not cross.
  if (lo && std::abs(fa - fw - fIf) < kDecisionTolerance) fband = fw;

  if (lo && (InWindow(fw, fIf / 2 - 1e5 / 3, fIf / 2 + 1e5 / 3) || InWindow(fw, fIf - 5e4, fIf + 5e4) ||
             InWindow(fw, 2 * fIf - 1e5, 2 * fIf + 1e5))) {
    fvco -= 1e5;
    w.IfShift = 1;
  }
  if (lo && fband >= 2 * kF1) {
    w.HighBand = 1;  // the LO tripler path
    if (hardware_.HardwareRevision == 1) {
      // On revision 1 the third goes through the dividers below: 6 GHz is treated as 2 GHz and
      // gets div = 2. Otherwise fband stays above 4.8 GHz and the Doubler branch halves the VCO.
      fvco *= 1.0 / 3;
      fband *= 1.0 / 3;
    }
  }
  if (lo)
    for (int k : {4, 5, 6})
      if (std::abs(fw - k * kOffB) < 1e5) w.PathSelect = 0;

  if (fband < kF1) {
    if (fband >= kF1 / 2) {
      div = 2;
    } else if (fband >= kF1 / 4) {
      div = 4;
    } else {
      w.LowBandPath = 1;
      if (!lo && IsOffsetSpur(false, kOffA, fw + fIf)) w.PathSelect = 1;
      if (lo && IsOffsetSpur(true, kOffB, fw + fIf)) w.PathSelect = 0;
      // With OffA, an RF of 100 MHz moves to 1401.667 MHz and, with div = 2, to a VCO at 2803.333
      // MHz. SourceFrequency halves that and takes OffA off again.
      fvco += w.PathSelect != 0 ? kOffB : kOffA;
      div = fvco < kF1 ? 2 : 1;
    }
    fvco *= div;
  } else if (fband >= 2 * kF1) {
    w.Doubler = 1;  // the VCO at half the output
    fvco *= 0.5;
  } else {
    w.Fundamental = 1;
  }
  w.Multiplier = div;

  // OffA is added whichever oscillator was chosen, so a change of oscillator does not move the
  // band.
  const double fsel = fband + (w.LowBandPath != 0 ? kOffA : 0);
  w.Band = fsel >= 6.5e9 ? 3 : fsel >= 3e9 ? 2 : fsel >= 1.2e9 ? 1 : 0;
  // Both channels pass the requested RF plus the IF, so the two words of a point share one
  // reference.
  w.RefEntry = OffsetMode ? 0u : static_cast<std::uint32_t>(SelectReference(fw + fIf));
  const double fref = kReference[w.RefEntry];

  // Frac counts steps of 1/2^24 and Frac2 the remainder in 16383rds of a step. 2803.333 MHz over
  // 70 MHz is 40.047619: Int 40, Frac 798915, Frac2 780.
  const double r = fvco / fref;
  w.Int = TruncSaturated<std::uint32_t>(r);
  const double frac = (r - w.Int) * kFracScale;
  w.Frac = TruncSaturated<std::uint32_t>(frac);
  w.Frac2 = TruncSaturated<std::uint32_t>((frac - w.Frac) * kModulus2);
  w.Modulus2 = kModulus2;
  w.Index = ChargePumpCode(fref, fvco);
  w.BelowLowLimit = !lo && fband < 3e5 ? 1 : 0;
  w.BelowSecondLimit = fband < 1e7 ? 1 : 0;
  return PackSynthWord7397(w);
}

bool TSynt7397::CalcSourceWords(TSynthWord& word, double f) {
  word = CalcWords(RfChannel, f, f);
  return true;
}

bool TSynt7397::CalcLoWords(TSynthWord& word, double f, double fSource) {
  word = CalcWords(LoChannel, f, fSource);
  return true;
}

double TSynt7397::VcoFrequency(const TSynthWord& word) {
  const TSynthFields7397 w = ReadSynthWord7397(word);
  const double second = w.Modulus2 != 0 ? double(w.Frac2) / w.Modulus2 : 0;
  return (w.Int + (w.Frac + second) / kFracScale) * Reference(w.RefEntry);
}

double TSynt7397::SourceFrequency(const TSynthWord& word) const {
  const TSynthFields7397 w = ReadSynthWord7397(word);
  double f = VcoFrequency(word) / w.Multiplier * (w.Doubler != 0 ? 2 : 1);
  if (w.LowBandPath != 0) f -= w.PathSelect != 0 ? kOffB : kOffA;
  return f;
}

bool TSynt7397::IsOffsetSpur(bool isLo, double fOffset, double f) const {
  constexpr std::array<int, 4> kIfMultiple = {-1, 1, -2, 2};
  const int hmax = isLo ? 50 : 10;
  for (int i = 1; i <= 4; ++i) {
    const int hmin = i == 1 ? 1 : 2;
    for (std::size_t k = 0; k < kIfMultiple.size(); ++k) {
      // k < 2 picks the entries -1 and 1 of kIfMultiple, so reordering that array would move the
      // wider tolerance.
      const double tol = isLo && i == 2 && k < 2 ? 140000 : 35000;
      const double fs = kIfMultiple[k] * hardware_.IfFrequency + i * fOffset;
      const auto h = TruncSaturated<std::int64_t>(fs / f + 0.5);
      if (h >= hmin && h <= hmax && std::abs(double(h) * f - fs) < tol) return true;
    }
  }
  return false;
}

// With f as the RF plus the IF, s lies midway between RF and LO, and x is s scaled by the band's
// factor. The first reference whose nearest harmonic is at least k times the IF from x is taken; 2
// is the fallback and is not tested. x = 2800 MHz is both 40 * 70 MHz and 35 * 80 MHz, so it gives
// 2.
int TSynt7397::SelectReference(double f) const {
  const double fIf = hardware_.IfFrequency;
  const double s = f - fIf / 2;
  double x = 0, k = 0;
  if (f >= 4.8e9) {
    x = s / 2;
    k = 2.3;
  } else if (f >= 2.4e9) {
    x = s;
    k = 2.6;
  } else if (f >= 1.2e9) {
    x = 2 * s;
    k = 3.1;
  } else {
    return 0;
  }
  for (int index : {0, 1}) {
    const double ref = kReference[static_cast<std::size_t>(index)];
    const double n = RoundSaturated(x / ref);
    if (std::abs(n * ref - x) >= k * fIf) return index;
  }
  return 2;
}

std::uint32_t TSynt7397::ChargePumpCode(double fref, double fvco) {
  const double code = RoundSaturated((fvco / fref) / InterpolateFreqTable(kKvTable, fvco) * 5.05 * 3.2);
  return static_cast<std::uint32_t>(std::clamp(code, 0.0, 15.0));
}

}  // namespace orbel
