/*
 * Supplies the arithmetic and the choices from which a down-mixer model builds its synthesizer
 * words. CalcSourceWords and CalcLoWords pass the matching channel to the model's virtual
 * CalcWords, which can draw on StartWord for its starting frequencies and on the Chosen functions
 * for automatic or manual settings. The switches, RefNum, SelectedVco and OffsetMode are read
 * during each computation, so a change affects the next word and not those already computed.
 * FractionalSetting and FractionalVco are inverses apart from truncation and must keep the same
 * scale.
 */
#include "sweep/synth/synt_down_mixer.h"

#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "sweep/synth/synth_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orbel {

namespace {

using namespace synth_arithmetic;

// VCO frequency -> band + fine setting / 1000, a pair of rows at each band edge.
constexpr TFrequencyCode kDefaultBandTable[] = {
    {3.55e9, 1.160}, {3.98e9, 1.008}, {3.98e9, 2.168}, {4.48e9, 2.011}, {4.48e9, 3.160},
    {5.00e9, 3.004}, {5.00e9, 4.156}, {5.55e9, 4.007}, {5.55e9, 5.174}, {6.05e9, 5.011},
    {6.05e9, 6.173}, {6.60e9, 6.006}, {6.60e9, 7.178}, {7.22e9, 7.004},
};

// 100-kHz steps (inclusive) whose frequencies take reference 2.
struct TStepRange {
  int First, Last;
};
// The ranges are centred on 1.28, 3.84, 7.68, 11.52 and 15.36 GHz and widen from 30 steps either
// side to 200.
constexpr TStepRange kReference2Steps[] = {
    {12770, 12830}, {38360, 38440}, {76720, 76880}, {115080, 115320}, {153400, 153800},
};

}  // namespace

// This file's own values of names that other files of the folder give other values
// (they may share a unity unit).
namespace synt_down_mixer_cpp {
constexpr int kLastStep = 180000;
}  // namespace synt_down_mixer_cpp

// Both tables start with the default rows, but AddBandPoint, ClearBandTable and VcoBandCode work
// on table 0 alone.
TDownMixerChannel::TDownMixerChannel(bool isLo) : IsLo(isLo) {
  for (TFrequencyTable& table : Tables) AssignFreqTable(table, kDefaultBandTable);
}

std::uint32_t DownMixerReferenceOfFrequency(double f) {
  // Truncation makes a step cover the 100 kHz above it, so the range ending at 12830 reaches to
  // just below 1.2831 GHz. Frequencies beyond 18 GHz are held to the last step, which lies outside
  // the ranges and gives reference 1.
  const int step = std::clamp(TruncSaturated<int>(f * 1e-5), 0, synt_down_mixer_cpp::kLastStep);
  for (const TStepRange& r : kReference2Steps)
    if (step >= r.First && step <= r.Last) return 2;
  return 1;
}

bool IsLo2SpurOffB(double f, double ifFrequency) {
  using downmixer::kOffB;
  // n is the harmonic of f nearest to 1.3 GHz, for example 2 at 650 MHz. Far above 1.3 GHz it
  // rounds to 0, and returning there avoids the divisions by n below.
  const double n = RoundSaturated(kOffB / f);
  if (n == 0) return false;
  // Multiplied by n, the tests ask whether n * f lies within 150 kHz of 1.3 GHz plus or minus
  // twice the IF, or within 300 kHz of 1.3 GHz plus or minus the IF.
  return std::abs(f - (kOffB + 2 * ifFrequency) / n) < 150000 / n ||
         std::abs(f - (kOffB + ifFrequency) / n) < 300000 / n ||
         std::abs(f - (kOffB - ifFrequency) / n) < 300000 / n ||
         std::abs(f - (kOffB - 2 * ifFrequency) / n) < 150000 / n;
}

TFractionalSetting FractionalSetting(double fvco, double fref) {
  // For 4.2 GHz on the 80 MHz reference r is 26.25, giving Int 26 and Frac 1073741823. Truncating
  // the fraction puts the result at most about one step, 0.04 Hz here, below the request.
  const double r = fvco / fref * 0.5;
  const auto n = TruncSaturated<std::uint32_t>(r);
  return {n, TruncSaturated<std::uint32_t>((r - n) * downmixer::kFracMax)};
}

double FractionalVco(std::uint32_t intPart, std::uint32_t frac, double fref) {
  return (intPart + frac / downmixer::kFracMax) * 2 * fref;
}

double SharedListVco(std::uint32_t intPart, std::uint32_t frac, std::uint32_t refEntry) {
  // The entry may come straight from a word's field, so it is limited before it indexes the list.
  const std::uint32_t ref = std::min<std::uint32_t>(refEntry, downmixer::kMaxReferenceIndex);
  return FractionalVco(intPart, frac, downmixer::kReference[ref]);
}

std::span<const TFrequencyCode> DefaultVcoBandTable() { return kDefaultBandTable; }

// The dividers ascend, so the smallest sufficient one wins: 1.4 GHz fails with 2 (2.8 GHz) and
// takes 3 (4.2 GHz). A frequency already in the VCO range would still be doubled, so the caller
// must check for that first.
bool LiftByDivider(double& fvco, std::uint32_t& dividerEntry) {
  for (std::size_t i = 0; i < downmixer::kDivider.size(); ++i) {
    if (downmixer::kDivider[i] * fvco >= downmixer::kLowestVco) {
      fvco *= downmixer::kDivider[i];
      dividerEntry = static_cast<std::uint32_t>(i);
      return true;
    }
  }
  return false;
}

std::uint32_t DelayStepTicks(double ms, double delayStep) {
  return TruncSaturated<std::uint32_t>(ms * 0.001 / delayStep);
}

// NaN is handled separately because std::clamp would let it through.
void ClampDelay(double& ms) { ms = std::isnan(ms) ? 0 : std::clamp(ms, 0.0, kMaxDelayMs); }

TDownMixerModel::TDownMixerModel(const TSynthHardware& hardware) : hardware_(hardware) {}

TDownMixerChannel& TDownMixerModel::ChannelOfBlock(std::uint16_t block) {
  if (block == 0) return LoChannel;
  if (block == 1) return RfChannel;
  throw InvalidRfLoBlockAddress();
}

void TDownMixerModel::AddBandPoint(std::uint16_t block, std::uint8_t band, std::uint8_t fraction, double f) {
  // The point goes to the end of the table without sorting. A fraction of at most 255 adds 0.255,
  // so it cannot carry into the band number.
  ChannelOfBlock(block).Tables[0].push_back({f, band + fraction * 0.001});
}

void TDownMixerModel::ClearBandTable(std::uint16_t block) { ChannelOfBlock(block).Tables[0].clear(); }

TVcoBandSetting TDownMixerModel::VcoBandCode(const TDownMixerChannel& channel, double fvco) const {
  if (SelectedVco != 0) return {SelectedVco, 0};
  // The paired rows at a band edge keep the integer part constant between two edges, so
  // interpolation changes just the fine setting. A value of 2.168 gives band 2 and fine 168;
  // rounding absorbs the floating-point error of the subtraction.
  const double v = InterpolateFreqValueTable(channel.Tables[0], fvco);
  const double band = std::trunc(v);
  return {static_cast<std::uint32_t>(TruncSaturated<std::int32_t>(band)) & 0xFF,
          static_cast<std::uint32_t>(RoundSaturated((v - band) * 1000)) & 0xFF};
}

std::uint32_t TDownMixerModel::VcoJumpDelay(const TSynthWord& rf, const TSynthWord& lo,
                                            const TSynthWord& previousRf, const TSynthWord& previousLo) const {
  const double dRf = VcoFrequency(rf) - VcoFrequency(previousRf);
  const double dLo = VcoFrequency(lo) - VcoFrequency(previousLo);
  // Only a fall counts: 7.0 to 5.9 GHz on either VCO returns the delay, while 5.9 to 7.0 GHz
  // returns 0.
  return std::min(dRf, dLo) < -1e9 ? VCOBSDelayTicks() : 0;
}

bool TDownMixerModel::CalcSourceWords(TSynthWord& word, double f) {
  word = CalcWords(RfChannel, f, f);
  return true;
}

bool TDownMixerModel::CalcLoWords(TSynthWord& word, double f, double fSource) {
  word = CalcWords(LoChannel, f, fSource);
  return true;
}

TDownMixerModel::TWordStart TDownMixerModel::StartWord(const TDownMixerChannel& channel, double fw,
                                                       double fa) const {
  const double fIf = hardware_.IfFrequency;
  TWordStart start;
  start.Lo = channel.IsLo;
  start.AutoVco = SelectedVco == 0;
  start.Fa = start.Lo ? fa + fIf : fa;
  start.Fvco = start.Fband = start.Fa;
  // When fa equals fw the LO takes its paths from fw. Otherwise it would cross each band limit one
  // IF earlier than the RF synthesizer does.
  if (start.Lo && std::abs(start.Fa - fw - fIf) < kDecisionTolerance) start.Fband = fw;
  return start;
}

std::uint32_t TDownMixerModel::ChosenSharedListReference(bool autoVco, double fw) const {
  // Entry 5 is still just the automatic proposal: with RefAuto off, RefNum overrides it in
  // ChosenReference.
  return ChosenReference(!autoVco || OffsetMode ? 5 : DownMixerReferenceOfFrequency(fw));
}

std::uint32_t TDownMixerModel::ChosenReference(std::uint32_t automatic) const {
  if (Switches.RefAuto) return automatic;
  // "REF" is taken as entered; the list has no entry beyond the last.
  return static_cast<std::uint32_t>(std::clamp(RefNum, 0, downmixer::kMaxReferenceIndex));
}

bool TDownMixerModel::ChosenLo2(const TDownMixerChannel& channel, bool automatic) const {
  if (Switches.DmxLo2Auto) return automatic;
  return channel.IsLo ? Switches.LoLo2Sel : Switches.RfLo2Sel;
}

bool TDownMixerModel::ChosenAltIf(bool automatic) const {
  return Switches.IfAuto ? automatic : Switches.AltIfSel;
}

void TDownMixerModel::SetChannelDefaults() { LoChannel.SearchAbove = LoChannel.SearchBelow = 0.001; }

}  // namespace orbel
