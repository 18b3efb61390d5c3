/*
 * Builds the control words for the RF and LO channels and estimates how long the PLL needs between
 * them. CalcWords serves both channels: it picks a divider, the offset-mixed low band or the
 * halving path to bring the VCO to about 6 to 12 GHz, then looks up the multiplier and computes
 * tuning and charge pump. VcoFrequency and OutputFrequency reverse this from the packed word, and
 * SwitchTime works on the VCO frequencies they recover. The settings and loaded tables are read at
 * calculation time, so words made earlier keep the old values.
 */
#include "sweep/synth/synt_2694.h"

#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "sweep/synth/synt_2694_tables.h"
#include "sweep/synth/synth_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orbel {

namespace {

using namespace synth_arithmetic;

using synt2694::kDdsClock;

constexpr double kLowBandOffset = 1.79e9;  // where the low band's band choice is made

// NaN becomes the low limit, so a NaN xIcp ends at 0.1 and a NaN delay at 0.
double Clamped(double v, double low, double high) { return std::isnan(v) ? low : std::clamp(v, low, high); }

// A harmonic number as the extender reports it; below 1 it would divide by zero.
}  // namespace

TSynt2694::TSynthChannel::TSynthChannel(bool isLo) : IsLo(isLo) {
  for (TFrequencyTable& table : Tables) AssignFreqTable(table, synt2694::KvTable());
}

TSynt2694::TSynt2694(const TSynthHardware& hardware) : hardware_(hardware) {
  SetDefaults();
  AssignFreqTable(LevelTable, synt2694::LoLevelTable());
}

// Resets the settings and the LO search limits only; loaded gain and level tables and
// RcvDirectAccess stay as they are.
void TSynt2694::SetDefaults() {
  Settings = TSynt2694Settings{};
  LoChannel.SearchAbove = LoChannel.SearchBelow = 0.001;
}

void TSynt2694::ClampSettings() {
  for (double* delay : {&Settings.Delay1, &Settings.Delay2, &Settings.Delay3, &Settings.PortSwitchDelay,
                        &Settings.SyntSwitchDelay, &Settings.AGCSwitchDelay, &Settings.Treserve})
    *delay = Clamped(*delay, 0, kMaxDelayMs);
  Settings.xIcp = Clamped(Settings.xIcp, 0.1, 3.0);
}

std::uint32_t TSynt2694::Delay1Ticks() const { return Ticks100Ns<std::uint32_t>(Settings.Delay1); }
std::uint32_t TSynt2694::Delay2Ticks() const { return Ticks100Ns<std::uint32_t>(Settings.Delay2); }
std::uint32_t TSynt2694::Delay3Ticks() const { return Ticks100Ns<std::uint32_t>(Settings.Delay3); }
std::uint32_t TSynt2694::PortSwitchDelayTicks() const { return Ticks100Ns<std::uint32_t>(Settings.PortSwitchDelay); }
std::uint32_t TSynt2694::SyntSwitchDelayTicks() const { return Ticks100Ns<std::uint32_t>(Settings.SyntSwitchDelay); }
std::uint32_t TSynt2694::AGCSwitchDelayTicks() const { return Ticks100Ns<std::uint32_t>(Settings.AGCSwitchDelay); }

// Writing and reading a word must use the same lo flag. For model type 18 the RF and LO values
// differ by about 2.73 MHz, which would appear directly in the recovered low-band frequency.
double TSynt2694::OffsetFrequencyA(bool lo) const {
  if (!lo) return 1.79e9;
  switch (hardware_.ModelType) {
    case 11: case 19: return 1.79e9;
    case 18: case 21: case 31: return 1792727272.7272727;
    default: return 1791538461.53846;
  }
}

double TSynt2694::OffsetFrequencyB(bool lo) const {
  if (!lo) return 1.79125e9;
  const int type = hardware_.ModelType;
  return type == 11 || type == 19 ? 1.79125e9 : 1794444444.4444444;
}

// Callers pass f as the requested frequency plus the IF. Revision 3 ignores fOffset and checks
// only multiples of the LO's oscillator A; later revisions report no spur.
bool TSynt2694::IsOffsetSpur(double fOffset, double f) const {
  const double fIf = hardware_.IfFrequency;
  const int rev = hardware_.HardwareRevision;
  if (rev == 3) {
    for (int k = 1; k <= 3; ++k)
      if (std::abs(f - fIf - k * OffsetFrequencyA(true)) < 250000) return true;
    return false;
  }
  if (rev > 3) return false;
  if (std::abs(f - fIf - 440512500) < 150000) return true;
  const bool nearOffset = std::abs(f - fOffset) < 1e8;
  // Within 100 MHz of the oscillator only its third harmonic is tested.
  for (int i = nearOffset ? 3 : 1; i <= 3; ++i) {
    for (int m : {-2, -1, 1, 2}) {
      const double fs = m * fIf + i * fOffset;
      const double h = RoundSaturated(fs / f);
      // Orders outside 1 to 5 are skipped, which also keeps h = 0 out of the division below. For m
      // = 2 and h = 4 the tolerance is 0.5 MHz, or 1 MHz when f is below 3 GHz.
      if (std::abs(h) < 1 || std::abs(h) > 5) continue;
      double tol = std::abs(m * 1e6 / h);
      if (f < 3e9) tol *= 2;
      if (std::abs(h * f - fs) < tol) return true;
    }
  }
  return false;
}

// Only table 0 of the channel is used. At 6 GHz with multiplier 58, default gain 470.2 and xIcp 1,
// x is 1.706 and the code is 9.
std::uint32_t TSynt2694::ChargePumpCode(const TSynthChannel& channel, std::uint32_t multiplier, double fvco) const {
  const double kv = InterpolateFreqValueTable(channel.Tables[0], fvco);
  const double x = multiplier / kv * Settings.xIcp * (fvco < 1.02e10 ? 13.8275 : 5.551);
  return static_cast<std::uint32_t>(std::clamp(RoundSaturated((x - 0.2976) * 6.6649466804265565), 0, 31));
}

std::uint32_t TSynt2694::LevelCode(double f) const {
  return static_cast<std::uint32_t>(std::clamp(RoundSaturated(InterpolateFreqValueTable(LevelTable, f)), 0, 65535));
}

TSynthWord TSynt2694::CalcWords(const TSynthChannel& channel, double fw, double fa) const {
  const double fIf = hardware_.IfFrequency;
  const int rev = hardware_.HardwareRevision;
  const bool lo = channel.IsLo;
  const TSynthTargets targets = ExtenderTargets(hardware_, lo, fw, fa);
  fw = targets.Requested;
  fa = targets.Synthesized;
  // Chosen before the LO shift, so band, divider, flags and level code do not move with it.
  const double fsel = std::abs(fa - fw) - 100 < fIf ? fw : fa;

  TSynthFields2694 w;
  if (lo) {
    if (rev <= 2 && (InWindow(fw, fIf - 5e5, fIf + 2.5e5) || InWindow(fw, 2 * fIf - 1e6, 2 * fIf + 5e5))) {
      fa += 5e5;
      w.LoShift = 1;
    } else if (rev > 2 && (InWindow(fw, fIf - 4.25e5, fIf + 4.25e5) || InWindow(fw, 2 * fIf - 8.5e5, 2 * fIf + 8.5e5))) {
      fa -= 8.5e5;
      w.LoShift = 1;
    }
  }

  double fvco = fa;
  std::uint32_t div = 1;
  // RF starts on oscillator B and LO on A; a spur on the starting one selects the other.
  w.Offset = lo ? 0 : 1;
  if (!lo && IsOffsetSpur(OffsetFrequencyB(false), fw + fIf)) w.Offset = 0;
  if (lo && (IsOffsetSpur(OffsetFrequencyA(true), fw + fIf) ||
             (rev == 3 && (InWindow(fw + fIf, 2677.35e6, 2682.35e6) || InWindow(fw + fIf, 2692.28e6, 2696.95e6)))))
    w.Offset = 1;

  std::uint32_t rfLevel = 0;
  if (fsel < 6e9) {
    double fsel2 = fsel;
    if (fsel >= 3e9) {
      div = 2;
    } else if (fsel >= 1.5e9) {
      div = 4;
    } else if (fsel >= 0.75e9) {
      div = 8;
    } else {
      w.LowBand = 1;
      div = 4;
      // The offset has to be added before the multiplication by div. RF at 100 MHz with Offset 1
      // gives 4 * (100 + 1791.25) = 7565 MHz.
      fvco += w.Offset != 0 ? OffsetFrequencyB(lo) : OffsetFrequencyA(lo);
      // A fixed offset keeps Band independent of the oscillator chosen; it goes from 1 to 2 at 210
      // MHz.
      fsel2 += kLowBandOffset;
    }
    // Each divider doubles as the frequency range halves, so 0.75, 1.5 and 3 GHz all start at a 6
    // GHz VCO.
    fvco *= div;
    w.Band = fsel2 >= 3e9 ? 3 : fsel2 >= 2e9 ? 2 : fsel2 >= 1.2e9 ? 1 : 0;
  } else if (fsel >= 12e9) {
    w.Doubler = 1;  // the VCO at half the output
    fvco *= 0.5;
    // Used for the RF word only; the LO word takes its level from LevelCode instead.
    rfLevel = TruncSaturated<std::uint32_t>(InterpolateFreqTable(synt2694::HighBandLevelTable(), fa));
  } else {
    w.Above8G5 = fsel >= 8.5e9 ? 1 : 0;
  }
  w.Division = div;

  const int u = LookupFreqCode(synt2694::MultiplierTable(), fvco);
  w.G = static_cast<std::uint32_t>(std::clamp(u, 0, 255));
  // A multiplier of zero is skipped because it would divide by zero. At 6 GHz with multiplier 58
  // the DDS runs at about 103.45 MHz.
  if (u > 0) w.Tuning = TruncSaturated<std::uint64_t>(fvco / u * kTwoTo48 / kDdsClock + 0.5);
  w.ChargePump = ChargePumpCode(channel, w.G, fvco);
  w.Above10G2 = fvco >= 1.02e10 ? 1 : 0;
  w.Below10M = fsel < 1e7 ? 1 : 0;
  w.Below100M = fsel < 1e8 ? 1 : 0;
  // FastPLL also selects the switching tables and settling formula, so recalculate the words after
  // changing it to keep the times matched to them.
  w.ServiceSwitch = Settings.FastPLL ? 1 : 0;
  if (lo) w.Above1G = RcvDirectAccess || fsel >= 1e9 ? 1 : 0;
  w.Code16 = lo ? LevelCode(fsel) : std::min<std::uint32_t>(rfLevel, 65535);
  return PackSynthWord2694(w);
}

bool TSynt2694::CalcSourceWords(TSynthWord& word, double f) {
  word = CalcWords(RfChannel, f, f);
  return true;
}

bool TSynt2694::CalcLoWords(TSynthWord& word, double f, double fSource) {
  word = CalcWords(LoChannel, f, fSource);
  return true;
}

double TSynt2694::VcoFrequency(const TSynthWord& word) {
  const TSynthFields2694 w = ReadSynthWord2694(word);
  return w.Tuning * kDdsClock / kTwoTo48 * w.G;
}

// Undoes the steps in reverse order: 7565 MHz / 4 - 1791.25 MHz gives back 100 MHz. A divider of 1
// never has an offset, because the low band uses 4. An LO shift stays in the result.
double TSynt2694::OutputFrequency(const TSynthWord& word, bool lo) const {
  const TSynthFields2694 w = ReadSynthWord2694(word);
  const double f = VcoFrequency(word);
  if (w.Division == 1) return w.Doubler != 0 ? f * 2 : f;
  const double offset = w.LowBand == 0 ? 0 : w.Offset != 0 ? OffsetFrequencyB(lo) : OffsetFrequencyA(lo);
  return f / w.Division - offset;
}

// At 1 kHz the fast PLL needs about 2.9 us and the normal one about 7.1 us.
double TSynt2694::PllSettleTime(double bw) const {
  bw = std::max(bw, 1.0);  // an IF bandwidth is at least 1 Hz; the logarithm needs it positive
  return Settings.FastPLL ? std::log(bw / 1.322e9) * -2.05e-7 : std::log(bw / 1.735e8) * -5.89e-7;
}

// Without a previous word, assumes a 6 GHz move, the full VCO span and the last row of both
// tables: 35 us fast or 200 us normal before settling and reserve.
double TSynt2694::FirstSwitchTime(double bw) const {
  const auto table = Settings.FastPLL ? synt2694::FastSwitchingTable() : synt2694::NormalSwitchingTable();
  return InterpolateFreqTable(table, 6e9) + PllSettleTime(bw) + ReserveTime();
}

// Takes the larger VCO move of the two channels, since both have to settle. Dividers enlarge a
// step: 10 MHz at the output in the divide-by-8 range moves the VCO by 80 MHz.
double TSynt2694::SwitchTime(const TSynthWord& rf, const TSynthWord& lo, const TSynthWord& previousRf,
                             const TSynthWord& previousLo, double bw) const {
  const double loVco = VcoFrequency(lo), previousLoVco = VcoFrequency(previousLo);
  const double step = std::max(std::abs(loVco - previousLoVco), std::abs(VcoFrequency(rf) - VcoFrequency(previousRf)));
  const auto table = Settings.FastPLL ? synt2694::FastSwitchingTable() : synt2694::NormalSwitchingTable();
  double t = InterpolateFreqTable(table, step);
  // An output of 15.48 to 16.16 GHz is a halved VCO at 7.74 to 8.08 GHz, so both tests below cover
  // the same VCO range; the 5 us is added once at most.
  const double loOut = LoOutputFrequency(lo);
  // The two VCO ranges where a new multiplier or any move takes longer to lock.
  if (loOut > 1.548e10 && loOut < 1.616e10 && ReadSynthWord2694(lo).G != ReadSynthWord2694(previousLo).G)
    t += 5e-6;
  else if (loVco != previousLoVco && loVco > 7.74e9 && loVco < 8.08e9)
    t += 5e-6;
  // When neither VCO moves there is nothing to settle, so no reserve is added either.
  if (step != 0) t += PllSettleTime(bw) + ReserveTime();
  return t;
}

// Block 3 selects the RF channel's table 1, which does not affect the charge-pump code.
TSynt2694::TSynthChannel& TSynt2694::ChannelOfBlock(std::uint16_t block, int& table) {
  table = block == 3 ? 1 : 0;
  if (block == 0) return LoChannel;
  if (block == 1 || block == 3) return RfChannel;
  throw InvalidEepromBlockAddress();
}

// Rows are appended without sorting or replacing, so clear the block before loading a new set.
void TSynt2694::AddTablePoint(std::uint16_t block, double value, double f) {
  int table = 0;
  TSynthChannel& channel = ChannelOfBlock(block, table);
  channel.Tables[static_cast<std::size_t>(table)].push_back({f, value});
}

void TSynt2694::ClearTable(std::uint16_t block) {
  int table = 0;
  TSynthChannel& channel = ChannelOfBlock(block, table);
  channel.Tables[static_cast<std::size_t>(table)].clear();
}

// LevelTable starts with default rows too, so clear it before adding instrument points. The values
// feed the LO's LevelCode.
void TSynt2694::AddLevelPoint(double value, double f) { LevelTable.push_back({f, value}); }
void TSynt2694::ClearLevelTable() { LevelTable.clear(); }

}  // namespace orbel
