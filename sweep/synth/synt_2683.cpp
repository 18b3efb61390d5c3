/*
 * Turns a requested frequency into the packed control word of one channel, and turns words back
 * into frequencies and settling times. ComputeWord moves the target into the synthesizer's range
 * of about 2.4 to 4.8 GHz, then derives the multiplier, DDS tuning and charge-pump code from that
 * one frequency. Both channels share this path and read settings and hardware data through their
 * owner. The read-back functions undo the same band arithmetic, so a changed divider or offset has
 * to change on both sides.
 */
#include "sweep/synth/synt_2683.h"

#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "sweep/synth/synt_2683_tables.h"
#include "sweep/synth/synth_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orbel {

namespace {

using namespace synth_arithmetic;

// Compared with the synthesizer frequency s, not the output; the charge-pump coefficient and the
// Above3G818 flag both switch here and have to agree.
constexpr double kChargePumpSplit = 3.818e9;
constexpr double kLowBandBelow = 600e6;
constexpr std::uint32_t kLoField15 = 0x7FFF;

}  // namespace

bool IsMixerSpur2683(bool lo, double offset, double f, double ifFrequency) {
  const int products = lo ? 3 : 4;
  static constexpr int kRf[] = {-2, 2, 3};
  static constexpr int kLo[] = {-2, 2};
  for (int i = 1; i <= products; ++i)
    for (int k : lo ? std::span<const int>(kLo) : std::span<const int>(kRf)) {
      const double e = i * offset + k * ifFrequency;
      const double n = std::round(e / f);
      if (n >= (i == 1 ? 1 : 2) && n <= 40 && std::abs(n * f - e) < std::abs(k) * 500e3) return true;
    }
  return false;
}

// Positive while ifbw is below about 1.32 GHz: 1 kHz gives about 2.9 us. The logarithm needs ifbw
// above zero.
double SettleLogTerm(double ifbw) { return -2.05e-7 * std::log(7.5642965204236e-10 * ifbw); }

TSynt2683::TSynthChannel::TSynthChannel(const TSynt2683& owner, bool isLo) : IsLo(isLo), owner_(owner) {
  if (isLo) UpperTolerance = LowerTolerance = 0.001;
  AssignFreqTable(VcoGainTable, Synt2683DefaultVcoGainTable());
  AssignFreqTable(VcoGainTable2, Synt2683DefaultVcoGainTable());
}

TSynthWord TSynt2683::TSynthChannel::ComputeWord(double a, double b) const {
  const TSynthHardware& hw = owner_.hardware_;
  const double fIf = hw.IfFrequency;
  const TSynthTargets targets = ExtenderTargets(hw, IsLo, a, b);
  a = targets.Requested;
  b = targets.Synthesized;
  // Bands follow the request unless the synthesized target is at least the IF plus 100 Hz away.
  // Taken before the LO shift, so the shift cannot change the band.
  const double r = std::abs(b - a) - 100 < fIf ? a : b;

  TSynthFields2683 word;
  if (IsLo && !owner_.ManualLoControl) {
    if (hw.HardwareRevision <= 1) {
      if (InWindow(a, fIf - 500e3, fIf + 250e3) || InWindow(a, 2 * fIf - 1e6, 2 * fIf + 500e3)) {
        b += 500e3;
        word.LoShift = 1;
      }
    } else if (InWindow(a, fIf - 425e3, fIf + 425e3) || InWindow(a, 2 * fIf - 850e3, 2 * fIf + 850e3)) {
      b -= 850e3;
      word.LoShift = 1;
    }
  }

  double s = b, fb = r;
  word.Offset = IsLo ? 1 : 0;
  if (r >= 4.8e9) {
    word.Doubler = 1;
    word.High = r >= 6.5e9 ? 1 : 0;
    s = b / 2;
    fb = r / 2;
  } else if (r >= 2.4e9) {
  } else if (r >= 1.2e9) {
    s = 2 * b;
    word.Division = 2;
  } else if (r >= kLowBandBelow) {
    s = 4 * b;
    word.Division = 4;
  } else {
    // The channels start on different oscillators, RF on kOffsetFrequency1 and LO on
    // kOffsetFrequency2; each changes to the other when its own produces a spur at a + IF.
    if (!IsLo && IsMixerSpur2683(false, kOffsetFrequency1, a + fIf, fIf)) word.Offset = 1;
    if (IsLo && (IsMixerSpur2683(true, kOffsetFrequency2, a + fIf, fIf) || std::abs(a - 441e3) < 10e3))
      word.Offset = 0;
    // The offset is added before the doubling, so read-back divides first and subtracts
    // afterwards. RF at 100 MHz with Offset 0 gives 2 * (100 + 1792.73) = 3785.45 MHz.
    s = 2 * (b + (word.Offset != 0 ? kOffsetFrequency2 : kOffsetFrequency1));
    word.Division = 2;
    word.LowBand = 1;
    // Uses the same offset whichever oscillator was chosen, so Band depends on r alone: it goes
    // from 1 to 2 at about 207.3 MHz.
    fb = r + kOffsetFrequency1;
  }
  word.Band = fb >= 3.25e9 ? 3 : fb >= 2e9 ? 2 : fb >= 850e6 ? 1 : 0;

  const double g = LookupFreqCode(Synt2683FactorTable(), s);
  word.G = static_cast<std::uint32_t>(g);
  // Adding 0.5 makes the truncation round to the nearest step. For s = 3785.45 MHz the factor is
  // 36 and the DDS runs at about 105.15 MHz.
  word.Tuning = g > 0 ? TruncSaturated<std::uint64_t>(s / g * kTwoTo48 / kDdsClock + 0.5) : 0;
  word.ChargePump = owner_.ChargePumpCode(*this, g, s);
  word.Below6M8 = r < 6.8e6 ? 1 : 0;
  word.Below50M = r < 50e6 ? 1 : 0;
  word.Above3G818 = s >= kChargePumpSplit ? 1 : 0;
  word.Field15 = IsLo ? kLoField15 : 0;
  return PackSynthWord2683(word);
}

// The channels are built before hardware_, so their constructor may store the owner reference but
// must not read through it.
TSynt2683::TSynt2683(const TSynthHardware& hardware)
    : RfChannel(*this, false), LoChannel(*this, true), hardware_(hardware) {
  SetDefaults();
}

void TSynt2683::SetDefaults() { Settings = TSynt2683Settings{}; }

// NaN is tested first because std::clamp would let it through.
void TSynt2683::ClampSettings() {
  for (double* delay : {&Settings.Delay1, &Settings.Delay2, &Settings.Delay3, &Settings.PortSwitchDelay,
                        &Settings.SyntSwitchDelay, &Settings.AGCSwitchDelay, &Settings.Treserve})
    *delay = std::isnan(*delay) ? 0 : std::clamp(*delay, 0.0, kMaxDelayMs);
  Settings.xIcp = std::isnan(Settings.xIcp) ? 1 : std::clamp(Settings.xIcp, 0.1, 3.0);
}

std::int32_t TSynt2683::GetDelay1Ticks() const { return Ticks100Ns<std::int32_t>(Settings.Delay1); }
std::int32_t TSynt2683::GetDelay2Ticks() const { return Ticks100Ns<std::int32_t>(Settings.Delay2); }
std::int32_t TSynt2683::GetDelay3Ticks() const { return Ticks100Ns<std::int32_t>(Settings.Delay3); }
std::int32_t TSynt2683::GetPortSwitchDelayTicks() const { return Ticks100Ns<std::int32_t>(Settings.PortSwitchDelay); }
std::int32_t TSynt2683::GetSyntSwitchDelayTicks() const { return Ticks100Ns<std::int32_t>(Settings.SyntSwitchDelay); }
std::int32_t TSynt2683::GetAGCSwitchDelayTicks() const { return Ticks100Ns<std::int32_t>(Settings.AGCSwitchDelay); }

// The previous words come LO first, then RF. The jump is measured before the dividers, so a 50 MHz
// output step in the divide-by-4 band counts as 200 MHz. A 500 MHz jump at 1 kHz bandwidth and
// default reserve takes 7.7 + 3 + 2.9 = 13.6 us.
double TSynt2683::GetHDelay(const TSynthWord& rf, const TSynthWord& lo, const TSynthWord& previousLo,
                            const TSynthWord& previousRf, double ifbw) const {
  const double jump = std::max(std::abs(SynthFrequency(rf) - SynthFrequency(previousRf)),
                               std::abs(SynthFrequency(lo) - SynthFrequency(previousLo)));
  const double delay = InterpolateFreqTable(Synt2683HDelayTable(), jump);
  return jump != 0 ? delay + GetTreserveSeconds() + SettleLogTerm(ifbw) : delay;
}

// With no previous word to compare, the table's largest jump is assumed.
double TSynt2683::GetFirstHDelay(double ifbw) const {
  return InterpolateFreqTable(Synt2683HDelayTable(), 2.4e9) + SettleLogTerm(ifbw) + GetTreserveSeconds();
}

// At 2.4 GHz with factor 23, default gain 132 and xIcp 1, x is 2.085 and the code is 12.
std::uint32_t TSynt2683::ChargePumpCode(const TSynthChannel& channel, double g, double s) const {
  const double gain = InterpolateFreqValueTable(channel.VcoGainTable, s);
  const double x = g / gain * Settings.xIcp * (s < kChargePumpSplit ? 11.968 : 4.4886);
  return static_cast<std::uint32_t>(std::clamp(RoundSaturated((x - 0.2976) * 6.664946680426556), 0, 31));
}

bool TSynt2683::ComputeRfWord(TSynthWord& word, double f) const {
  word = RfChannel.ComputeWord(f, f);
  return true;
}

bool TSynt2683::ComputeLoWord(TSynthWord& word, double fRequested, double fRfActual) const {
  word = LoChannel.ComputeWord(fRequested, fRfActual);
  return true;
}

double TSynt2683::SynthFrequency(const TSynthWord& word) {
  const TSynthFields2683 w = ReadSynthWord2683(word);
  return static_cast<double>(w.Tuning) * kDdsClock / kTwoTo48 * w.G;
}

// An automatic LO shift is not taken out: the result is the frequency actually synthesized.
double TSynt2683::WordFrequency(const TSynthWord& word) {
  const TSynthFields2683 w = ReadSynthWord2683(word);
  double f = SynthFrequency(word) / std::max<std::uint32_t>(w.Division, 1) * (w.Doubler != 0 ? 2 : 1);
  if (w.LowBand != 0) f -= w.Offset != 0 ? kOffsetFrequency2 : kOffsetFrequency1;
  return f;
}

TFrequencyTable& TSynt2683::TableOfBlock(std::uint16_t block) {
  if (block == 0) return LoChannel.VcoGainTable;
  if (block == 1) return RfChannel.VcoGainTable;
  if (block == 3) return RfChannel.VcoGainTable2;
  throw InvalidEepromBlockSelector();
}

void TSynt2683::ClearVcoGainTable(std::uint16_t block) { TableOfBlock(block).clear(); }

// Points are appended in the order they arrive, after any rows already there, so clear the block
// first to replace the defaults.
void TSynt2683::AddVcoGainPoint(std::uint16_t block, double value, double frequency) {
  TableOfBlock(block).push_back({frequency, value});
}

}  // namespace orbel
