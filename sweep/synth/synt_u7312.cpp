/*
 * Computes the words of the RF and LO synthesizers of the PXI module, converts words back to
 * frequencies and finds how long a sweep point must settle. ComputeWord reads its owner's
 * settings, forced core and filter switches, then works from the output frequency back to the VCO
 * before it splits the result into fields. FieldsFrequency applies the opposite steps, so a change
 * to band or divider handling has to be made in both. PointSettlingTicks compares the fields of
 * neighbouring words to see which delays apply.
 */
#include "sweep/synth/synt_u7312.h"

#include "foundation/numerics/numeric.h"
#include "sweep/synth/pxi_spur_tables.h"
#include "sweep/synth/pxi_synth_constants.h"
#include "sweep/synth/synt_down_mixer.h"
#include "sweep/synth/synth_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orbel {

namespace {

using namespace synth_arithmetic;

constexpr double kDividerDelayBelow = 350e6;

}  // namespace

// The calibration table is filled here and not in SetDefaults, so restoring the defaults keeps
// points that were loaded later.
TSyntU7312::TSynthChannel::TSynthChannel(const TSyntU7312& owner, bool isLo) : TModelChannel(owner, isLo) {
  // The PXI module starts from the same VCO band table as the down-mixer models.
  AssignFreqTable(VcoCalTable, DefaultVcoBandTable());
}

TSynthWord TSyntU7312::TSynthChannel::ComputeWord(double a, double b) const {
  const TSyntU7312Settings& s = owner_.Settings;
  const bool forced = owner_.ForcedVcoCore != 0;
  if (IsLo) b += owner_.ifFrequency_;
  // When the LO serves a receiver tuned to the source frequency, d is the requested frequency a
  // without the IF, so RF and LO choose the same band. It is taken before the IF correction below,
  // which therefore cannot move the band.
  const double d = IsLo && std::abs(b - a - owner_.ifFrequency_) < kDecisionTolerance ? a : b;

  std::uint32_t ifCode = 0;
  if (IsLo) {
    // Code_IF 0 selects automatically by a, and 1 to 4 force IF codes 0 to 3. Codes 1 to 3 replace
    // the nominal IF contained in b by their own, while code 0 leaves b unchanged.
    ifCode = std::min<std::uint32_t>(s.Code_IF != 0 ? s.Code_IF - 1u : PxiIfCode(a), 3);
    if (ifCode >= 1 && ifCode <= 3) b -= pxi::kNominalIf - pxi::kIfOfCode[ifCode];
  }

  int band = pxi::BandOfFrequency(d);
  const bool filterOff = IsLo ? owner_.loFilterOff_ : owner_.rfFilterOff_;
  // A switched-off filter sends bands 2 to 4 through band 1; bands 0 and 5 keep their own paths,
  // where FieldsFrequency doubles the VCO or divides it by 64.
  if (filterOff && band >= 2 && band <= 4) band = 1;
  // A forced core takes band 1 whatever the frequency, and the divider step below is skipped as
  // well.
  if (forced) band = 1;

  double r = pxi::SynthesizerFrequency(b, band);
  int dividerEntry = 0;
  if (!forced) {
    dividerEntry = pxi::DividerEntryFor(r);
    if (pxi::kDivider[static_cast<std::size_t>(dividerEntry)] * r >= pxi::kLowestVco)
      r *= pxi::kDivider[static_cast<std::size_t>(dividerEntry)];
  }

  // Code_REF 1 to 6 stands for entries 0 to 5 and 0 for the automatic choice. A forced core
  // ignores it, and FixedReference on the next line overrides every case with entry 5.
  std::uint32_t refEntry = forced ? 5u : s.Code_REF != 0 ? s.Code_REF - 1u : PxiReferenceEntry(a);
  if (owner_.FixedReference) refEntry = 5;
  refEntry = std::min<std::uint32_t>(refEntry, 5);

  // n counts units of twice the reference: 26.25 splits into Int 26 and a quarter of kFracModulus.
  // VcoFrequency has to use the same modulus to give the frequency back.
  const double n = r / pxi::kReference[refEntry] * 0.5;
  const std::uint32_t intPart = TruncSaturated<std::uint32_t>(n);
  const std::uint32_t frac = TruncSaturated<std::uint32_t>((n - intPart) * pxi::kFracModulus);

  std::uint32_t core = 0, capCode = 0;
  if (forced) {
    core = owner_.ForcedVcoCore;
  } else {
    // The table is indexed by VCO frequency, so r must already include the divider. A forced core
    // bypasses both the table and VCO_CAP_error and keeps capacitor code 0.
    const TVcoSetting vco = VcoSettingOfTableValue(InterpolateFreqValueTable(VcoCalTable, r), s.VCO_CAP_error);
    core = vco.Core;
    capCode = vco.CapCode;
  }

  TSynthFieldsU7312 f;
  f.Frac = frac;
  f.Int = intPart;
  f.Band = static_cast<std::uint32_t>(band);
  f.RefEntry = refEntry;
  f.IfCode = ifCode;
  f.DividerEntry = static_cast<std::uint32_t>(dividerEntry);
  f.LowFrequency = d < pxi::kLowFrequencyLimit ? 1 : 0;
  f.Core = core;
  f.CapCode = capCode;
  return PackSynthWordU7312(f);
}

TSyntU7312::TSyntU7312(double ifFrequency)
    : RfChannel(*this, false), LoChannel(*this, true), ifFrequency_(ifFrequency) {
  // The channels receive this object before its defaults are set, so their constructor must not
  // depend on Settings.
  SetDefaults();
}

// The filter switches and calibration tables stay as they are, and OnChange is not called.
void TSyntU7312::SetDefaults() {
  Settings = TSyntU7312Settings{};
  ForcedVcoCore = 0;
  FixedReference = false;
}

void TSyntU7312::ClampSettings() {
  for (double* delay : {&Settings.CommonDelay, &Settings.Delay1, &Settings.REFTuneDelay1,
                        &Settings.REFTuneDelay2, &Settings.PortSwitchDelay, &Settings.VCOSwitchDelay,
                        &Settings.BranchSwitchDelay, &Settings.Mult2Delay, &Settings.DivSwitchDelay})
    *delay = std::isnan(*delay) ? 0 : std::clamp(*delay, 0.0, kMaxDelayMs);
  Settings.VCO_CAP_error = std::clamp(Settings.VCO_CAP_error, -100, 100);
  // The upper limits are one above the last IF code and reference entry, since 0 is reserved for
  // the automatic choice.
  Settings.Code_IF = std::min<std::uint8_t>(Settings.Code_IF, 4);
  Settings.Code_REF = std::min<std::uint8_t>(Settings.Code_REF, 6);
}

void TSyntU7312::SetRfFilterOff(bool off) {
  rfFilterOff_ = off;
  // The callback runs on every call, even when the value stays the same, and may be left unset.
  if (OnChange) OnChange();
}

void TSyntU7312::SetLoFilterOff(bool off) {
  loFilterOff_ = off;
  if (OnChange) OnChange();
}

std::int32_t TSyntU7312::GetCommonDelayTicks() const { return Ticks100Ns<std::int32_t>(Settings.CommonDelay); }
std::int32_t TSyntU7312::GetDelay1Ticks() const { return Ticks100Ns<std::int32_t>(Settings.Delay1); }
std::int32_t TSyntU7312::GetMult2DelayTicks() const { return Ticks100Ns<std::int32_t>(Settings.Mult2Delay); }
std::int32_t TSyntU7312::GetPortSwitchDelayTicks() const { return Ticks100Ns<std::int32_t>(Settings.PortSwitchDelay); }
std::int32_t TSyntU7312::GetVCOSwitchDelayTicks() const { return Ticks100Ns<std::int32_t>(Settings.VCOSwitchDelay); }
std::int32_t TSyntU7312::GetDivSwitchDelayTicks() const { return Ticks100Ns<std::int32_t>(Settings.DivSwitchDelay); }
std::int32_t TSyntU7312::GetBranchSwitchDelayTicks() const {
  return Ticks100Ns<std::int32_t>(Settings.BranchSwitchDelay);
}
std::int32_t TSyntU7312::GetREFTuneDelay1Ticks() const { return Ticks100Ns<std::int32_t>(Settings.REFTuneDelay1); }
std::int32_t TSyntU7312::GetREFTuneDelay2Ticks() const { return Ticks100Ns<std::int32_t>(Settings.REFTuneDelay2); }

// Returns the largest applicable delay and not the sum: 1000 and 3000 ticks together give 3000. Rf
// and Lo must point to words, whereas a missing previous word makes this the first point.
std::int32_t TSyntU7312::PointSettlingTicks(const TU7312PointWords& p) const {
  const TSynthWord& rf = *p.Rf;
  const TSynthWord& lo = *p.Lo;
  const bool first = p.PreviousRf == nullptr || p.PreviousLo == nullptr;
  // A change between points; at the first point every change counts.
  auto changed = [&](std::uint32_t (*field)(const TSynthWord&), const TSynthWord& now,
                     const TSynthWord* before) { return first || field(now) != field(*before); };
  std::int32_t ticks = 0;
  auto consider = [&](bool applies, std::int32_t delay) {
    if (applies) ticks = std::max(ticks, delay);
  };
  // Later points of a CW sweep skip these three delays, which depend on the current words alone.
  // The checks for changes below still run.
  if (!p.CwAfterFirst) {
    consider(true, GetCommonDelayTicks());
    consider(U7312LowFrequency(rf) != 0 || U7312LowFrequency(lo) != 0, GetDelay1Ticks());
    consider(U7312Band(rf) == 0 || U7312Band(lo) == 0, GetMult2DelayTicks());
  }
  // Each divider change is judged by its own side's frequency: the source frequency for RF and the
  // receive frequency for LO. At 350 MHz and above it adds no delay, not even at the first point.
  consider((changed(U7312DividerEntry, rf, p.PreviousRf) && p.SourceFrequency < kDividerDelayBelow) ||
               (changed(U7312DividerEntry, lo, p.PreviousLo) && p.ReceiveFrequency < kDividerDelayBelow),
           GetDivSwitchDelayTicks());
  consider(changed(U7312Core, rf, p.PreviousRf) || changed(U7312Core, lo, p.PreviousLo),
           GetVCOSwitchDelayTicks());
  if (changed(U7312RefEntry, rf, p.PreviousRf)) {
    // Entering or leaving entry 5 takes the second delay, so 5 to 2 uses REFTuneDelay2 and 1 to 2
    // uses REFTuneDelay1. Testing first before the comparison keeps a null previous word from
    // being read.
    const bool viaFive = first || U7312RefEntry(rf) == 5 || U7312RefEntry(*p.PreviousRf) == 5;
    consider(true, viaFive ? GetREFTuneDelay2Ticks() : GetREFTuneDelay1Ticks());
  }
  auto bandSwitch = [&](const TSynthWord& now, const TSynthWord* before) {
    // Only a switch into or out of band 0 counts: 0 to 1 does, 1 to 3 does not.
    return first || (U7312Band(now) != U7312Band(*before) && (U7312Band(now) == 0 || U7312Band(*before) == 0));
  };
  consider(bandSwitch(rf, p.PreviousRf) || bandSwitch(lo, p.PreviousLo), GetBranchSwitchDelayTicks());
  return ticks;
}

double TSyntU7312::VcoFrequency(std::uint32_t intPart, std::uint32_t frac, std::uint32_t refEntry) {
  return (intPart + frac / pxi::kFracModulus) * 2 * pxi::kReference[std::min<std::uint32_t>(refEntry, 5)];
}

double TSyntU7312::FieldsFrequency(std::uint32_t intPart, std::uint32_t frac, std::uint32_t band,
                                   std::uint32_t dividerEntry, std::uint32_t refEntry) {
  // A 6.4 GHz VCO in band 5 gives 100 MHz with a divider of 1. The mask limits the divider index
  // to 0 to 15.
  return VcoFrequency(intPart, frac, refEntry) * (band == 0 ? 2 : 1) /
         pxi::kDivider[dividerEntry & 0x0F] / (band == 5 ? 64 : 1);
}

// For an LO word the result is the LO's own frequency, with the IF still included.
double TSyntU7312::WordFrequency(const TSynthWord& word) {
  return FieldsFrequency(U7312Int(word), U7312Frac(word), U7312Band(word), U7312DividerEntry(word),
                         U7312RefEntry(word));
}

void TSyntU7312::AddVcoCalPoint(std::uint16_t block, std::uint8_t core, std::uint8_t capCode,
                                double frequency) {
  // Core 3 with capacitor code 160 is stored as 3.160. Points are appended in the order of the
  // calls, so replacing a table means clearing it first.
  ChannelOfBlock(block).VcoCalTable.push_back({frequency, core + capCode * 0.001});
}

void TSyntU7312::ClearVcoCalTable(std::uint16_t block) { ChannelOfBlock(block).VcoCalTable.clear(); }

}  // namespace orbel
