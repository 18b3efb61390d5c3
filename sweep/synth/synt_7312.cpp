/*
 * Computes RF and LO words directly, without a search: ComputeWord brings the frequency into the
 * VCO range by divider or doubler, picks a reference, splits the ratio into integer and fraction,
 * and looks up core and capacitor code in a calibration table. Both channels read settings,
 * hardware data and the forced core through their owner, so a change there affects the next word
 * of either. The static functions reverse the arithmetic, and PointSettlingTicks compares the
 * references of successive words to choose a delay.
 */
#include "sweep/synth/synt_7312.h"

#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "sweep/synth/synt_down_mixer.h"
#include "sweep/synth/synth_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace orbel {

namespace {

using namespace synth_arithmetic;

constexpr double kFracModulus = 4294967295.0;
constexpr double kDoublerFrom = 7.1e9;
constexpr double kIfShift = 100e3;
constexpr double kPowerKnee = 7e9;
constexpr std::int32_t kMaxPower = 31;

}  // namespace

TSynt7312::TSynthChannel::TSynthChannel(const TSynt7312& owner, bool isLo) : TModelChannel(owner, isLo) {
  AssignFreqTable(VcoCalTable, DefaultVcoBandTable());
  AssignFreqTable(VcoCalTable2, DefaultVcoBandTable());
}

// Several quantities are kept apart: d chooses band, divider and doubler, r becomes the VCO
// frequency, and b stays as the unshifted output for the power.
TSynthWord TSynt7312::TSynthChannel::ComputeWord(double a, double b) const {
  const TSynt7312Settings& s = owner_.Settings;
  const double fIf = owner_.hardware_.IfFrequency;
  const bool forced = owner_.ForcedVcoCore != 0;
  if (IsLo) b += fIf;
  // When the RF was made as requested, the LO decides on a, so both synthesizers switch band and
  // divider at the same point although the LO runs one IF higher.
  const double d = IsLo && std::abs(b - a - fIf) < kDecisionTolerance ? a : b;
  double r = b;

  TSynthFields7312 w;
  if (IsLo && (InWindow(a, fIf / 2 - kIfShift / 3, fIf / 2 + kIfShift / 3) ||
               InWindow(a, fIf - kIfShift / 2, fIf + kIfShift / 2) ||
               InWindow(a, 2 * fIf - kIfShift, 2 * fIf + kIfShift))) {
    r -= kIfShift;
    w.IfShift = 1;
  }

  const bool revision1 = owner_.hardware_.HardwareRevision < 2;
  const double t2 = revision1 ? kLowestVco / 2 : 1.5e9;
  const double t1 = revision1 ? 4.7e9 : 2.5e9;
  // Example: 3 GHz is band 1 on revision 1, whose limit is 4.7 GHz, and band 0 on later ones,
  // whose limit is 2.5 GHz.
  w.Band = d < kLowestDivided ? 3 : d < t2 ? 2 : d < t1 ? 1 : 0;

  // The first divider that lifts `test` to the VCO range multiplies r.
  auto divideFrom = [&](double test) {
    // The dividers ascend, so the first fit gives the lowest usable VCO frequency. For 1 GHz, 2
    // and 3 fall short of 3.55 GHz and 4 is taken, which puts the VCO at 4 GHz.
    for (std::size_t k = 0; k < kDivider.size(); ++k)
      if (kDivider[k] * test >= kLowestVco) {
        r *= kDivider[k];
        w.DividerEntry = static_cast<std::uint32_t>(k);
        w.DividerOn = 1;
        return;
      }
  };
  if (d < kLowestDivided) {
    // Band 3 stands for a further division by 64, which WordFrequency applies as well. 10 MHz
    // becomes 640 MHz and then, with divider 6, a VCO frequency of 3.84 GHz.
    r *= 64;
    divideFrom(r);
  } else if (d < kLowestVco) {
    if (!forced) divideFrom(d);
  } else if (d >= kDoublerFrom && !forced) {
    r *= 0.5;
    w.Doubler = 1;
  }

  // Both channels pass the same a, so the RF and LO words of a point share one reference entry.
  w.RefEntry = forced ? 0 : owner_.ChooseReference(a + fIf);
  // The loop counts in steps of twice the reference. A 4 GHz VCO on 70 MHz gives n = 28.571, thus
  // Int 28 and Frac 2454267025; VcoFrequency reverses this with the same modulus.
  const double n = r / kReference[w.RefEntry] * 0.5;
  w.Int = TruncSaturated<std::uint32_t>(n);
  w.Frac = TruncSaturated<std::uint32_t>((n - w.Int) * kFracModulus);
  owner_.CoreAndCap(VcoCalTable, r, w.Core, w.CapCode);

  // Power rises on the RF and falls on the LO above 7 GHz, by b before the IF shift.
  std::int32_t power = 0;
  if (s.LmxPowerControl)
    power = IsLo ? s.LoLmxPower : s.RfLmxPower;
  else if (b < kPowerKnee)
    power = IsLo ? 22 : 14;
  else
    power = RoundSaturated((b - kPowerKnee) * 5e-10 * (IsLo ? -12 : 17) + (IsLo ? 22 : 14));
  // The RF line reaches 31 at 9 GHz, so the clamp holds it there above that; it also covers
  // unclamped settings.
  w.Power = static_cast<std::uint32_t>(std::clamp(power, 0, kMaxPower));
  return PackSynthWord7312(w);
}

// Members are initialized in declaration order, so the channels are built before hardware_. Their
// constructors may keep the owner reference but must not read the hardware data through it.
TSynt7312::TSynt7312(const TSynthHardware& hardware)
    : RfChannel(*this, false), LoChannel(*this, true), hardware_(hardware) {
  SetDefaults();
}

// Also ends the forcing of a core, which ApplySettings leaves in place. The calibration tables are
// kept.
void TSynt7312::SetDefaults() {
  Settings = TSynt7312Settings{};
  ForcedVcoCore = 0;
}

void TSynt7312::ClampSettings() {
  for (double* delay : {&Settings.CommonDelay, &Settings.REFTuneDelay1, &Settings.REFTuneDelay2,
                        &Settings.PortSwitchDelay})
    *delay = std::isnan(*delay) ? 0 : std::clamp(*delay, 0.0, kMaxDelayMs);
  Settings.VCO_CAP_error = std::clamp(Settings.VCO_CAP_error, -100, 100);
  Settings.LoLmxPower = std::clamp(Settings.LoLmxPower, 0, kMaxPower);
  Settings.RfLmxPower = std::clamp(Settings.RfLmxPower, 0, kMaxPower);
}

void TSynt7312::ApplyDefaults() {
  SetDefaults();
  if (OnChange) OnChange();
}

void TSynt7312::ApplySettings(const TSynt7312Settings& settings) {
  // Limits are applied before the callback, so a listener sees the clamped values. The callback is
  // tested first because calling an empty std::function throws.
  Settings = settings;
  ClampSettings();
  if (OnChange) OnChange();
}

std::int32_t TSynt7312::GetCommonDelayTicks() const { return Ticks5Us<std::int32_t>(Settings.CommonDelay); }
std::int32_t TSynt7312::GetPortSwitchDelayTicks() const { return Ticks5Us<std::int32_t>(Settings.PortSwitchDelay); }
std::int32_t TSynt7312::GetREFTuneDelay1Ticks() const { return Ticks5Us<std::int32_t>(Settings.REFTuneDelay1); }
std::int32_t TSynt7312::GetREFTuneDelay2Ticks() const { return Ticks5Us<std::int32_t>(Settings.REFTuneDelay2); }

// The delays are not added up: the longer one counts, so 10 common ticks and 40 tuning ticks give
// 40. Rf and Lo must not be null; a missing previous word counts as a change of reference.
std::uint16_t TSynt7312::PointSettlingTicks(const T7312PointWords& p) const {
  auto ref = [](const TSynthWord& w) { return ReadSynthWord7312(w).RefEntry; };
  const bool first = p.PreviousRf == nullptr || p.PreviousLo == nullptr;
  std::int32_t ticks = p.CwAfterFirst ? 0 : GetCommonDelayTicks();
  if (first || ref(*p.Rf) != ref(*p.PreviousRf) || ref(*p.Lo) != ref(*p.PreviousLo)) {
    // One word on a reference other than entry 0 is enough to select the second delay; the first
    // applies when both are on entry 0.
    const bool offZero = ref(*p.Rf) != 0 || ref(*p.Lo) != 0;
    ticks = std::max(ticks, offZero ? GetREFTuneDelay2Ticks() : GetREFTuneDelay1Ticks());
  }
  return static_cast<std::uint16_t>(std::clamp<std::int32_t>(ticks, 0, std::numeric_limits<std::uint16_t>::max()));
}

double TSynt7312::VcoFrequency(std::uint32_t intPart, std::uint32_t frac, std::uint32_t refEntry) {
  const double ref = refEntry < kReference.size() ? kReference[refEntry] : 0.0;
  return (intPart + frac / kFracModulus) * 2 * ref;
}

double TSynt7312::WordVcoFrequency(const TSynthWord& word) {
  const TSynthFields7312 f = ReadSynthWord7312(word);
  return VcoFrequency(f.Int, f.Frac, f.RefEntry);
}

double TSynt7312::WordFrequency(const TSynthWord& word) {
  const TSynthFields7312 f = ReadSynthWord7312(word);
  // An entry beyond the table is read as the last divider, 192, which avoids an access outside the
  // array.
  const double divider = f.DividerOn != 0 ? kDivider[std::min<std::size_t>(f.DividerEntry, kDivider.size() - 1)] : 1;
  return VcoFrequency(f.Int, f.Frac, f.RefEntry) * (f.Doubler != 0 ? 2 : 1) / divider / (f.Band == 3 ? 64 : 1);
}

void TSynt7312::CoreAndCap(const TFrequencyTable& table, double vco, std::uint32_t& core,
                           std::uint32_t& capCode) const {
  // A forced core bypasses the table and the capacitor correction, and its capacitor code is 0.
  if (ForcedVcoCore != 0) {
    core = ForcedVcoCore;
    capCode = 0;
    return;
  }
  const TVcoSetting s = VcoSettingOfTableValue(InterpolateFreqValueTable(table, vco), Settings.VCO_CAP_error);
  core = s.Core;
  capCode = s.CapCode;
}

void TSynt7312::VcoCoreAndCapAt(int tableIndex, std::uint8_t& core, std::uint8_t& capCode, double vcoFrequency) const {
  std::uint32_t c = 0, cap = 0;
  CoreAndCap(tableIndex == 1 ? RfChannel.VcoCalTable2 : RfChannel.VcoCalTable, vcoFrequency, c, cap);
  core = static_cast<std::uint8_t>(c);
  capCode = static_cast<std::uint8_t>(cap);
}

// With x one IF above the requested RF, s is the midpoint between RF and LO. Entry 0 is preferred,
// then 1; entry 2 is the fallback when multiples of both 70 and 80 MHz come too close, as at s =
// 8.4 GHz, which is 120 times 70 and 105 times 80.
std::uint32_t TSynt7312::ChooseReference(double x) const {
  const double fIf = hardware_.IfFrequency;
  double s = x - fIf / 2;
  auto byDistance = [&](double y, double limit) -> std::uint32_t {
    if (DistanceToMultiple(y, kReference[0]) >= limit) return 0;
    if (DistanceToMultiple(y, kReference[1]) >= limit) return 1;
    return 2;
  };
  if (s >= kDoublerFrom) return byDistance(s, 1.7 * fIf);
  if (s >= kLowestVco) return byDistance(2 * s, 2.2 * fIf);
  if (s < kLowestVco / 12) return 0;
  double c = 0;
  for (double divider : kDivider)
    if (divider * s >= kLowestVco && divider * s < kDoublerFrom) {
      c = divider;
      break;
    }
  s *= c;
  // These are the VCO frequencies of RF and LO. For an RF of 1050 MHz and an IF of 1 MHz the
  // divider is 4, giving 4200 and 4204 MHz; 4200 is a multiple of 70 MHz, while the nearest
  // multiple of 80 is 4240, so entry 1 results.
  const double lo = s - c * fIf / 2, hi = s + c * fIf / 2;
  const double h = std::round(s / kReference[0]) * kReference[0];
  if (std::abs(h - lo) >= fIf && std::abs(h - hi) >= fIf) return 0;
  const double m = std::round(s / kReference[1]) * kReference[1];
  if (std::abs(m - lo) < fIf) return 2;
  return std::abs(m - hi) >= fIf ? 1 : 2;
}

// Throws before a table is touched, so adding to or clearing an unknown block, 2 included, has no
// effect.
TFrequencyTable& TSynt7312::TableOfBlock(std::uint16_t block) {
  if (block == 0) return LoChannel.VcoCalTable;
  if (block == 1) return RfChannel.VcoCalTable;
  if (block == 3) return RfChannel.VcoCalTable2;
  throw InvalidRfLoBlockAddress();
}

void TSynt7312::AddVcoCalPoint(std::uint16_t block, std::uint8_t core, std::uint8_t capCode, double frequency) {
  // Core and capacitor code share one table value: core 3 with code 120 is stored as 3.120. A code
  // of at most 255 cannot carry into the core. Points are appended to the present contents, so the
  // defaults stay unless the table is cleared first.
  TableOfBlock(block).push_back({frequency, core + capCode * 0.001});
}

void TSynt7312::ClearVcoCalTable(std::uint16_t block) { TableOfBlock(block).clear(); }

}  // namespace orbel
