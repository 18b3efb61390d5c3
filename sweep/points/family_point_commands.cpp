/*
 * Turns the points of a sweep into link commands for a synthesizer family. GroupOf picks the
 * group, which decides the bandwidth limit, the delay rule and the byte layout. For each point
 * AppendFamilyPointCommands limits the bandwidth, works out the settling delay from what changed
 * since the previous point, appends a step record if its content changed, and then appends the
 * point command. TFamilyProgrammeState carries the previous point's words and the last step
 * record's values, so points must come in sweep order with one state per programme.
 */
#include "sweep/points/family_point_commands.h"

#include "foundation/numerics/numeric.h"
#include "sweep/points/control_records.h"
#include "sweep/points/pxi_point_commands.h"
#include "sweep/synth/synt_2683.h"
#include "sweep/synth/synt_617.h"
#include "sweep/synth/synt_2694.h"
#include "sweep/synth/synt_7312.h"
#include "sweep/synth/synt_7368.h"
#include "sweep/synth/synt_7397.h"
#include "sweep/synth/synt_7614.h"
#include "sweep/synth/synt_7426.h"
#include "sweep/synth/synt_8156.h"
#include "sweep/synth/synt_x7312.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orbel {

namespace {

// Families in one group share the layout of their synthesizer words, and with it the switch bit
// masks and the point command. A new group needs a case in each switch over TGroup whose default
// does not suit it.
enum class TGroup {
  None, Dds617, Search7368, Dds2683, Dds2694, Frac7397, Frac7312, Dmx7426, Dmx8156, DmxX7312, NoSynthDelay, Lmx7614
};

TGroup GroupOf(int family) {
  // The families the DDS model serves, those without a row of their own included.
  if (SynthModelOfFamily(family) == TSynthModelKind::Synt617) return TGroup::Dds617;
  switch (family) {
    case 3: case 4: return TGroup::Search7368;
    case 5: case 9: case 11: case 15: return TGroup::Dds2683;
    case 6: case 13: case 14: case 17: return TGroup::Dds2694;
    case 8: case 10: case 18: case 19: case 24: case 25: return TGroup::Frac7397;
    case 16: return TGroup::Frac7312;
    case 12: case 20: return TGroup::Dmx7426;
    case 26: return TGroup::Dmx8156;
    case 27: return TGroup::DmxX7312;
    case 28: return TGroup::NoSynthDelay;
    case 23: return TGroup::Lmx7614;
    default: return TGroup::None;
  }
}

// The state keeps the delay as an int, so this limit lets the cast in AppendFamilyPointCommands
// keep its value.
constexpr std::int64_t kMaxTicks = 2147483647;
constexpr std::int64_t kMaxShortTicks = 65535;
// The heads' settling at an entry's first point or out of the lowest RF band, in delay ticks.
constexpr std::int64_t kHeadSettleTicks = 2000;

template <class M>
const M& ModelAs(const TSynthModel& model) {
  // A model of the wrong class throws here instead of having its settings read as another's.
  const auto* m = dynamic_cast<const M*>(&model);
  if (m == nullptr) throw std::invalid_argument("the synthesizer model does not serve the family");
  return *m;
}

// For each spur c in turn: b = min(b, max(floor, k |fLo - c|)).
double AvoidSpurs(double b, double fLo, std::initializer_list<double> spurs, double floor, double k) {
  // With fLo = 700 kHz, a spur at 665 kHz, k = 2 and a floor of 30 kHz, the distance of 35 kHz
  // limits b to 70 kHz. Right on the spur the floor applies. The lowest limit wins, so the order
  // of the spurs does not matter.
  for (double c : spurs) b = std::min(b, std::max(floor, k * std::abs(fLo - c)));
  return b;
}

// The bits of a word that the family's switch delays compare from point to point.
std::uint32_t SwitchBits(TGroup group, const TSynthWord& w) {
  // The masks in the delay rules refer to this packing. For Frac7397, 0xC0000 is bits 2 and 3 of
  // byte 9, the same bits that EitherHas(9, 0x0C) reads. Moving a byte here means changing the
  // masks of that group.
  switch (group) {
    case TGroup::Dds2683:
    case TGroup::Dds2694: return std::uint32_t{w[7]} << 16 | std::uint32_t{w[8]} << 8 | w[9];
    case TGroup::Search7368: return w[10];
    case TGroup::Dds617: return w[11];
    case TGroup::Lmx7614: return std::uint32_t{w[8]} << 16 | std::uint32_t{w[9]} << 8 | w[10];
    case TGroup::Frac7397: return std::uint32_t{w[9]} << 16 | std::uint32_t{w[10]} << 8 | w[11];
    default: return std::uint32_t{w[5]} << 8 | w[6];
  }
}

// One point's view for the delay rules.
struct TDelayContext {
  const TFamilyPoint& Point;
  // Held by reference, and it must still describe the previous point while a delay rule runs.
  const TFamilyProgrammeState& State;
  // NotTimedLater is false only for a timed sweep's points after the first; those skip the base
  // delay but can still wait for switches.
  bool First, NotTimedLater;
  // A comes from the RF word and B from the LO word.
  std::uint32_t A, B;
  // Bandwidth is the value after the family's limits; Step is the length of one delay tick in
  // seconds.
  double Bandwidth, Step;

  bool Changed(std::uint32_t mask) const {
    // The first point counts as a change of everything, because the state has no previous point to
    // compare with.
    return First || ((A ^ State.LastRFSwitchBits) & mask) != 0 || ((B ^ State.LastLOSwitchBits) & mask) != 0;
  }
  bool ChangedA(std::uint32_t mask) const { return First || ((A ^ State.LastRFSwitchBits) & mask) != 0; }
  bool ChangedB(std::uint32_t mask) const { return First || ((B ^ State.LastLOSwitchBits) & mask) != 0; }
  bool EitherHas(std::size_t byte, std::uint8_t mask) const {
    return ((Point.Rf[byte] | Point.Lo[byte]) & mask) != 0;
  }
};

class TDelay {
public:
  // Max only raises the delay while Set replaces it, so a rule calls Set before its first Max.
  void Max(std::int64_t x) { d_ = std::max(d_, x); }
  void Set(std::int64_t x) { d_ = x; }
  std::int64_t Value() const { return d_; }

private:
  std::int64_t d_ = 0;
};

template <class M>
std::int64_t VcoJump(const M& m, const TDelayContext& c) {
  // The first point has no previous words to measure a jump from and takes the full
  // VCOBSDelayTicks.
  return c.First ? m.VCOBSDelayTicks()
                 : m.VcoJumpDelay(c.Point.Rf, c.Point.Lo, c.State.LastRFWord, c.State.LastLOWord);
}

std::int64_t Delay2694(const TSynt2694& m, const TDelayContext& c) {
  // Two independent sources: the S delays follow from switch bits, the H delay from a computed
  // switching time. Each has its own enable, and the longest enabled one wins.
  const TSynt2694Settings& s = m.Settings;
  TDelay d;
  if (s.EnableSDelay && c.NotTimedLater)
    d.Set(c.EitherHas(9, 0x20) ? m.Delay1Ticks() : c.EitherHas(9, 0x10) ? m.Delay2Ticks() : m.Delay3Ticks());
  if (s.EnableHDelay) {
    const double t = c.First ? m.FirstSwitchTime(c.Bandwidth)
                             : m.SwitchTime(c.Point.Rf, c.Point.Lo, c.State.LastRFWord, c.State.LastLOWord, c.Bandwidth);
    // The model gives seconds, the record takes ticks.
    d.Max(RoundSaturated(t / c.Step));
  }
  if (s.EnableSDelay) {
    // RF and LO have different masks, which differ in byte 8: 0x60 for RF, 0xC0 for LO.
    if (c.ChangedA(0x6060CF) || c.ChangedB(0x60C0CF)) d.Max(m.SyntSwitchDelayTicks());
    if (c.Changed(0x30)) d.Max(m.AGCSwitchDelayTicks());
  }
  return d.Value();
}

std::int64_t Delay2683(const TSynt2683& m, const TDelayContext& c) {
  const TSynt2683Settings& s = m.Settings;
  TDelay d;
  // Follows Delay2694 in structure, but the first choice looks at bit 0x20 of the RF word alone.
  if (s.EnableSDelay && c.NotTimedLater)
    d.Set((c.Point.Rf[9] & 0x20) != 0 ? m.GetDelay1Ticks() : c.EitherHas(9, 0x10) ? m.GetDelay2Ticks() : m.GetDelay3Ticks());
  if (s.EnableHDelay) {
    const double t = c.First ? m.GetFirstHDelay(c.Bandwidth)
                             : m.GetHDelay(c.Point.Rf, c.Point.Lo, c.State.LastLOWord, c.State.LastRFWord, c.Bandwidth);
    d.Max(RoundSaturated(t / c.Step));
  }
  if (s.EnableSDelay) {
    if (c.Changed(0x606087)) d.Max(m.GetSyntSwitchDelayTicks());
    if (c.ChangedA(0x8030) || c.ChangedB(0x8010)) d.Max(m.GetAGCSwitchDelayTicks());
  }
  return d.Value();
}

// The flags byte says whether the point lies below the threshold; family 1 waits at least 30
// ticks wherever the offset oscillator changes.
std::int64_t Delay617(const TSynt617& m, const TDelayContext& c, int family) {
  TDelay d;
  if (c.NotTimedLater) d.Set((c.Point.Rf[11] & 0x08) != 0 ? m.GetDelay1Ticks() : m.GetDelay2Ticks());
  // Outside the test above, so it also holds for the later points of a timed sweep.
  if (family == 1 && c.Changed(0x10)) d.Max(30);
  return d.Value();
}

// The common delay, and the reference's tuning delay wherever a word's reference entry changes.
std::int64_t Delay7312(const TSynt7312& m, const TDelayContext& c) {
  TDelay d;
  if (c.NotTimedLater) d.Set(m.GetCommonDelayTicks());
  // The mask 0x0C00 is bits 2 and 3 of byte 5. The change decides whether to wait, the new words
  // decide how long: with either entry non-zero it is delay 2, with both at zero delay 1.
  if (c.Changed(0x0C00)) d.Max(c.EitherHas(5, 0x0C) ? m.GetREFTuneDelay2Ticks() : m.GetREFTuneDelay1Ticks());
  return d.Value();
}

// Family 23's per-point values besides the switch bits.
struct T7614Point {
  std::uint8_t RfPowerCode, LoLevelCode, AlcOffset, AlcSlope;
  std::uint16_t LoLevel;
};

T7614Point Values7614(const TSynt7614& m, const TFamilyProgrammeSetup& setup, const TFamilyPoint& p) {
  T7614Point v{};
  // Shifting the 16-bit value by nine leaves bits 1 to 7 of byte 5: a byte of 0x5A gives 45.
  v.RfPowerCode = static_cast<std::uint8_t>((p.Rf[4] | p.Rf[5] << 8) >> 9);
  const int c = (p.Lo[4] | p.Lo[5] << 8) >> 9;
  // Codes from 48 up fold back by 16, so 50 counts as 34. Delay7614 compares these folded codes,
  // and a move from 47 to 48 is a difference of 15 there, which does not trigger its wait.
  v.LoLevelCode = static_cast<std::uint8_t>(c >= 48 ? c - 16 : c);
  v.LoLevel = static_cast<std::uint16_t>(p.Lo[11] | p.Lo[12] << 8);
  // Model type 46 gets two flags from thresholds on the LO frequency; other models get codes that
  // depend on the RF frequency.
  if (setup.ModelType == 46) {
    v.AlcOffset = p.FLo >= m.Settings.RfAlcOffsetFrequency ? 1 : 0;
    v.AlcSlope = p.FLo < m.Settings.RfAlcSlopeFrequency ? 1 : 0;
  } else {
    v.AlcOffset = m.GetRfAlcCodeA(p.FRf);
    v.AlcSlope = m.GetRfAlcCodeB(p.FRf);
  }
  return v;
}

bool AlcChanged(const T7614Point& v, const TFamilyProgrammeState& state, bool first) {
  return first || v.AlcOffset != state.Family23.LastAlcOffset || v.AlcSlope != state.Family23.LastAlcSlope;
}

// Every switch that changed since the previous point (all of them at the first) adds its own
// settling time.
std::int64_t Delay7614(const TSynt7614& m, const TDelayContext& c, const T7614Point& v) {
  const TSynt7614Settings& s = m.Settings;
  const TFamily23State& last = c.State.Family23;
  // The settings of this model are in milliseconds.
  const auto ticks = [](double ms) { return std::int64_t{TSynt7614::DelayTicks(ms)}; };
  TDelay d;
  if (c.NotTimedLater) d.Set(ticks(s.CommonDelay));
  // The masks cover bytes 8, 9 and 10 of the words, from high to low. The waits are not added up:
  // the longest one wins.
  if (c.ChangedA(0x404073) || c.ChangedB(0x384774)) d.Max(ticks(s.SwitchDelay));
  if (c.ChangedA(0x700)) d.Max(ticks(s.RfLmxDivDelay));
  if (c.ChangedB(1u << 22)) d.Max(ticks(s.RcvLowBandDelay));
  if (c.ChangedB(0x01)) d.Max(ticks(s.LOx2SelDelay));
  if (c.ChangedA(0x04)) d.Max(ticks(s.RfLpfHiDelay));
  if (c.ChangedA(0x380000)) d.Max(ticks(s.RfLpfLoDelay));
  if (c.Changed(1u << 11)) d.Max(ticks(s.DmxSelDelay));
  if (c.ChangedB(0x02)) d.Max(ticks(s.LOx3SelDelay));
  if (c.Changed(1u << 23)) d.Max(ticks(s.RefSelDelay));
  if (c.Changed(0x3000)) d.Max(ticks(s.LmxPreRDelay));
  if (c.Changed(0x30000)) d.Max(ticks(s.LmxVcoSelDelay));
  if (c.Changed(1u << 15)) d.Max(ticks(s.DmxFreqSelDelay));
  if (c.First || v.RfPowerCode != last.LastRFPowerCode) d.Max(ticks(s.RfLmxPowerDelay));
  // Small level moves do not wait. A level going from 0 to 40000 does, from 0 to 30000 only if the
  // folded code moves by more than 15.
  if (c.First || std::abs(int{v.LoLevel} - int{last.LastLOLevel}) >= 35535 ||
      std::abs(int{v.LoLevelCode} - int{last.LastLOLevelCode}) > 15)
    d.Max(ticks(s.LoPowStepDelay));
  // Both sides went through the same 16-bit cast, so equal steps compare equal.
  if (c.First || static_cast<std::int16_t>(c.Point.Power0) != last.LastAttenuatorStep)
    d.Max(ticks(s.StepAttenuatorDelay));
  if (AlcChanged(v, c.State, c.First)) d.Max(ticks(s.RfAlcOffsetDelay));
  return d.Value();
}

// The delay and which of the three it is (3: below 282.5 kHz, 1: below 10 MHz, 0: above);
// a timed sweep after its first point keeps the last mode.
std::int64_t Delay7368(const TSynt7368& m, const TDelayContext& c, std::uint8_t& mode) {
  TDelay d;
  // When this is skipped, mode keeps the value the caller passed in, the one from the last step
  // record.
  if (c.NotTimedLater) {
    // Bit 0x04 is tested first, so if the RF and LO words lie in different bands the lowest band
    // sets the delay.
    if (c.EitherHas(10, 0x04)) {
      d.Set(m.GetDelay1Ticks());
      mode = 3;
    } else if (c.EitherHas(10, 0x08)) {
      d.Set(m.GetDelay2Ticks());
      mode = 1;
    } else {
      d.Set(m.GetDelay3Ticks());
      mode = 0;
    }
  }
  // A change of offset oscillator needs at least 40 ticks.
  if (c.Changed(0x10)) d.Max(40);
  return d.Value();
}

std::int64_t Delay7397(const TSynt7397& m, const TDelayContext& c, int revision) {
  const TSynthWord& rf = c.Point.Rf;
  const TSynthWord& lo = c.Point.Lo;
  TDelay d;
  // The first match wins: the RF word's bit 7 of byte 11, then bit 4 of byte 10 in either word.
  // Otherwise, from revision 2 on, a value of 3 in the low two bits of byte 9 in either word
  // selects delay 4 instead of 3.
  if (c.NotTimedLater) {
    if ((rf[11] & 0x80) != 0)
      d.Set(m.Delay1Ticks());
    else if (c.EitherHas(10, 0x10))
      d.Set(m.Delay2Ticks());
    else if (revision < 2)
      d.Set(m.Delay3Ticks());
    else
      d.Set((lo[9] & 3) == 3 || (rf[9] & 3) == 3 ? m.Delay4Ticks() : m.Delay3Ticks());
  }
  d.Max(VcoJump(m, c));
  if (c.Changed(0xC0000)) d.Max(c.EitherHas(9, 0x0C) ? m.REFTuneDelay2Ticks() : m.REFTuneDelay1Ticks());
  // A change counts in both directions, so leaving the band that needs delay 1 waits as long as
  // entering it.
  if (c.ChangedA(0x80)) d.Max(m.Delay1Ticks());
  if (c.Changed(0x1000)) d.Max(m.Delay2Ticks());
  return d.Value();
}

// The start of the 7426 and 8156 rules: the common delay and the Tagc delays.
template <class M>
void TagcDelays(const M& m, const TDelayContext& c, TDelay& d) {
  if (!c.NotTimedLater) return;
  // The common delay is the least wait; the choices below can only lengthen it.
  d.Set(m.CommonDelayTicks());
  if ((c.Point.Rf[6] & 0x10) != 0)
    d.Max(m.Delay1Ticks());
  else if (c.EitherHas(6, 0x20))
    d.Max(m.Delay2Ticks());
}

std::int64_t Delay7426(const TSynt7426& m, const TDelayContext& c, int revision) {
  TDelay d;
  TagcDelays(m, c, d);
  d.Max(VcoJump(m, c));
  // The mask is bits 3 and 4 of byte 5 up to revision 1 and bits 3 to 5 after it.
  if (c.Changed(revision <= 1 ? 0x1800 : 0x3800)) d.Max(m.REFTuneDelayTicks());
  if (c.Changed(0x40)) d.Max(m.DmxLoSelDelayTicks());
  if (c.ChangedB(0x08)) d.Max(m.RcvSwitchDelayTicks());
  if (c.Changed(0x0400)) d.Max(m.Mul2swDelayTicks());
  if (c.Changed(0x4003)) d.Max(m.DivswDelayTicks());
  return d.Value();
}

std::int64_t Delay8156(const TSynt8156& m, const TDelayContext& c) {
  TDelay d;
  TagcDelays(m, c, d);
  d.Max(VcoJump(m, c));
  if (c.Changed(0x3800)) d.Max(m.REFTuneDelayTicks());
  if (c.Changed(0x4003)) d.Max(m.DivswDelayTicks());
  if (c.Changed(0x80)) d.Max(m.DmxDelayTicks());
  return d.Value();
}

std::int64_t DelayX7312(const TSyntX7312& m, const TDelayContext& c) {
  TDelay d;
  if (c.NotTimedLater) {
    d.Set(m.CommonDelayTicks());
    if ((c.Point.Rf[6] & 0x20) != 0) d.Max(m.ARMDelayTicks());
  }
  d.Max(VcoJump(m, c));
  if (c.ChangedA(0x3800)) d.Max(m.REFTuneDelayTicks());
  if (c.Changed(0x07)) d.Max(m.DivswDelayTicks());
  // Into or out of the doubler band (band code 5).
  auto doublerSwitch = [&](std::uint32_t now, std::uint32_t before) {
    // The band code is the low three bits of byte 5, bits 8 to 10 of the switch word. Going from 4
    // to 5 or from 5 to 4 waits; going from 3 to 4 or staying at 5 does not.
    const std::uint32_t n = (now >> 8) & 7, o = (before >> 8) & 7;
    return (c.First || n != o) && (n == 5 || o == 5);
  };
  if (doublerSwitch(c.A, c.State.LastRFSwitchBits) || doublerSwitch(c.B, c.State.LastLOSwitchBits))
    d.Max(m.Mul2swDelayTicks());
  if (c.Changed(0x80)) d.Max(m.DmxDelayTicks());
  return d.Value();
}

std::uint32_t PortSwitchTicks(TGroup group, const TSynthModel& model) {
  switch (group) {
    case TGroup::Dds2694: {
      const auto& m = ModelAs<TSynt2694>(model);
      // With the switching delays disabled the port switch has no delay either.
      return m.Settings.EnableSDelay ? m.PortSwitchDelayTicks() : 0;
    }
    case TGroup::Dds2683: {
      const auto& m = ModelAs<TSynt2683>(model);
      return m.Settings.EnableSDelay ? static_cast<std::uint32_t>(m.GetPortSwitchDelayTicks()) : 0;
    }
    case TGroup::Search7368: return static_cast<std::uint32_t>(ModelAs<TSynt7368>(model).GetPortSwitchDelayTicks());
    // The limit comes before the cast: -1 would otherwise turn into 4294967295 ticks.
    case TGroup::Dds617: return static_cast<std::uint32_t>(std::max(ModelAs<TSynt617>(model).GetPortSwitchDelayTicks(), 0));
    case TGroup::Frac7312: return static_cast<std::uint32_t>(std::max(ModelAs<TSynt7312>(model).GetPortSwitchDelayTicks(), 0));
    case TGroup::Lmx7614: {
      const auto& m = ModelAs<TSynt7614>(model);
      return static_cast<std::uint32_t>(std::max(TSynt7614::DelayTicks(m.Settings.PortSwitchDelay), 0));
    }
    case TGroup::Frac7397: return ModelAs<TSynt7397>(model).PortSwitchDelayTicks();
    case TGroup::Dmx7426: return ModelAs<TSynt7426>(model).PortSwitchDelayTicks();
    case TGroup::Dmx8156: return ModelAs<TSynt8156>(model).PortSwitchDelayTicks();
    case TGroup::DmxX7312: return ModelAs<TSyntX7312>(model).PortSwitchDelayTicks();
    default: return 0;
  }
}

void CopyBytes(TCmdRequest& r, std::size_t at, const TSynthWord& w, std::size_t count, std::size_t from = 0) {
  for (std::size_t b = 0; b < count; ++b) r.SetU8(at + b, w[from + b]);
}

// A DDS word in twelve bytes: its first 32 bits packed, then bytes 4 to 11 as they are.
void CopyDdsWord(TCmdRequest& r, std::size_t at, const TSynthWord& w) {
  // The first four bytes are read with the lowest first. The cast on the last byte keeps its top
  // bit out of a signed shift.
  const std::uint32_t v = w[0] | w[1] << 8 | w[2] << 16 | std::uint32_t{w[3]} << 24;
  r.SetU32(at, PackWord(v));
  CopyBytes(r, at + 4, w, 8, 4);
}

TCmdRequest PointCommand(TGroup group, const TFamilyProgrammeSetup& setup, const TFamilyPoint& p) {
  // Index 0x123 with source port 2 and LO port 1 gives 0x1223. The index's upper part, 1 here,
  // goes to offset 30 at the end.
  TCmdRequest r(static_cast<std::uint16_t>((p.Index & 0xFF) | (p.SourcePort & 0xF) << 8 | (p.LoPort & 0xF) << 12));
  // Without an encoder the step word is 0.
  const std::uint16_t step = setup.EncodeStep ? setup.EncodeStep(p.Power0) : 0;
  const std::uint16_t level = EncodeLevelWord(p.Power1, setup.LevelMax);
  switch (group) {
    case TGroup::Dds617:
      CopyDdsWord(r, 2, p.Rf);
      CopyDdsWord(r, 14, p.Lo);
      r.SetU16(26, step);
      r.SetU16(28, level);
      break;
    case TGroup::Lmx7614:
      CopyBytes(r, 2, p.Lo, 13);
      CopyBytes(r, 15, p.Rf, 11);
      // RF words leave byte 10's IF2 bit clear; it carries the attenuator's top range here.
      r.SetU8(25, static_cast<std::uint8_t>((p.Rf[10] & ~0x08) | (p.Power0 >= 30 ? 0x08 : 0)));
      r.SetU16(26, step);
      r.SetU16(28, level);
      break;
    case TGroup::Frac7312:
      // The RF word goes whole: its own power field at +21 is the point's output level, and
      // its core and capacitor code at +19 and +20 tune the synthesizer.
      CopyBytes(r, 2, p.Lo, 10);
      CopyBytes(r, 12, p.Rf, 10);
      r.SetU16(22, step);
      break;
    case TGroup::Dds2683:
    case TGroup::Dds2694:
      CopyBytes(r, 2, p.Lo, 10);
      // Three sources in order of preference: the set-up's own LO DAC word, the extender's drive
      // word for this frequency, and otherwise bytes 10 and 11 of the LO word coded as a level.
      if (setup.LoDacWord && DrivesExtender(setup.Family))
        r.SetU16(12, setup.LoDacWord(p));
      else
        r.SetU16(12, setup.ExtenderConfigured && DrivesExtender(setup.Family) && setup.ExtLoDriveWord
                         ? setup.ExtLoDriveWord(p.FLo)
                         : EncodeLevelWord(static_cast<std::uint16_t>(p.Lo[10] | p.Lo[11] << 8), setup.LevelMax));
      CopyBytes(r, 14, p.Rf, 10);
      r.SetU16(24, level);
      r.SetU16(26, step);
      if (group == TGroup::Dds2694) r.SetU16(28, static_cast<std::uint16_t>(p.Rf[10] | p.Rf[11] << 8));
      break;
    case TGroup::Search7368:
      CopyBytes(r, 2, p.Rf, 11);
      CopyBytes(r, 14, p.Lo, 11);
      r.SetU16(26, step);
      r.SetU16(28, level);
      break;
    case TGroup::Frac7397:
      CopyBytes(r, 2, p.Lo, 12);
      CopyBytes(r, 14, p.Rf, 12);
      // Level comes before step here, the reverse of the Search7368 and Dds617 layouts.
      r.SetU16(26, level);
      r.SetU16(28, step);
      break;
    default:
      CopyBytes(r, 2, p.Lo, 10);
      CopyBytes(r, 12, p.Rf, 10);
      // The NoSynthDelay group sends neither level nor step; offsets 22 to 25 stay unset.
      if (group != TGroup::NoSynthDelay) {
        r.SetU16(22, level);
        r.SetU16(24, step);
      }
      break;
  }
  r.SetU16(30, static_cast<std::uint16_t>(p.Index >> 8));
  return r;
}

}  // namespace

bool HasFamilyPointCommands(int family, bool /*extenderConfigured*/) { return GroupOf(family) != TGroup::None; }

bool DrivesExtender(int family) { return family == 9 || family == 14 || family == 15 || family == 17; }

std::uint8_t ExtenderLoBand(double fLo) { return fLo < 27e9 ? 17 : fLo < 36e9 ? 16 : 1; }

// Code 0 is the band from 49.5 GHz up, and AppendFamilyPointCommands tests for it when it adds the
// head settling time.
std::uint8_t ExtenderRfBand(double fRf) { return fRf < 32e9 ? 6 : fRf < 33e9 ? 7 : fRf < 49.5e9 ? 3 : 0; }

// Has to agree with DacFullScaleOfModelType, which gives the same three values for the same model
// types.
std::uint16_t LevelMaxOfModel(int modelType) {
  switch (modelType) {
    case 11: case 13: case 16: case 17: case 18: case 19: case 21: case 22: case 23: case 24: case 25:
    case 27: case 28: case 31: case 32: case 33: case 35: case 36: case 37: case 41: case 43: case 44:
    case 45: case 46: case 52: case 53: case 56: case 58:
      return 65535;
    case 34: case 42: return 0;
    default: return 4095;
  }
}

std::uint16_t EncodeLevelWord(std::uint16_t value, std::uint16_t levelMax) {
  // The level is sent inverted: 0 gives 0xFFFF, and 5000 with a maximum of 4095 is cut to 0x0FFF
  // and gives 0xF000.
  return static_cast<std::uint16_t>(~std::min(value, levelMax));
}

// The limits only lower the requested bandwidth. They tighten where the LO frequency is low or
// close to a spur.
double FamilyPointBandwidth(const TFamilyProgrammeSetup& setup, const TSynthModel& model, double fLo, double b) {
  const int rev = setup.HardwareRevision;
  const double fIf = setup.IfFrequency;
  switch (GroupOf(setup.Family)) {
    case TGroup::Dds617: return b;
    case TGroup::Lmx7614: return std::min(b, fLo / 3);
    case TGroup::Frac7312:
      return AvoidSpurs(std::min(b, fLo / 3), fLo, {600e3, 665e3, 1.22e6, 1.32e6, 2.44e6, 2.64e6}, 30e3, 2);
    case TGroup::Search7368: return std::min(b, fLo / 3);
    case TGroup::Dds2683:
    case TGroup::Dds2694: {
      const bool dds2683 = GroupOf(setup.Family) == TGroup::Dds2683;
      const bool switching = dds2683 ? ModelAs<TSynt2683>(model).Settings.EnableSDelay
                                     : ModelAs<TSynt2694>(model).Settings.EnableSDelay;
      if (!switching) return b;
      const bool above = rev > (dds2683 ? 1 : 2);
      // At fLo = 500 kHz the older revisions allow (500 + 100) / 6 = 100 kHz, the newer ones about
      // 167 kHz.
      b = above ? std::min(b, fLo / 3) : std::min(b, (fLo + 1e5) / 6);
      const double nearIf = above ? 1.5e6 : 7.5e5, near2If = above ? 2e6 : 1e6;
      // Close to the IF or twice the IF a fixed limit applies on top. The window is wider for
      // newer revisions, and their limit is higher.
      if (std::abs(fLo - fIf) <= nearIf || std::abs(fLo - 2 * fIf) <= near2If) b = std::min(b, above ? 7e5 : 3e5);
      return b;
    }
    case TGroup::Frac7397:
      return AvoidSpurs(std::min(b, fLo / 3), fLo, {665e3, 1.22e6, 1.32e6, 2.5e6}, 3e3, 2);
    case TGroup::Dmx7426:
      if (rev <= 1) return AvoidSpurs(std::min(b, fLo / 3), fLo, {600e3, 665e3, 1.22e6, 1.32e6, 2.44e6, 2.64e6}, 30e3, 2);
      return AvoidSpurs(std::min(b, fLo / 6), fLo, {1.175e6, 1.325e6, 1.5e6, 1.74e6, 2.35e6, 2.65e6}, 30e3, 1);
    case TGroup::Dmx8156:
      // The bounds are exclusive: exactly 300 kHz already belongs to the 30 kHz range.
      if (fLo < 3e5) return std::min(b, 10e3);
      if (fLo < 7.5e5) return std::min(b, 30e3);
      if (fLo < 3e6) return std::min(b, 50e3);
      if (fLo < 5e6) return std::min(b, 100e3);
      return b;
    case TGroup::DmxX7312:
      b = std::min(b, fLo / 6);
      // Below 7.5 MHz both limits apply and the lower one holds: fLo = 6 MHz goes from 1 MHz down
      // to 300 kHz, while 10 MHz ends at 1 MHz.
      if (fLo < 7.5e6) b = std::min(b, 300e3);
      if (fLo < 15e6) b = std::min(b, 1e6);
      return b;
    case TGroup::NoSynthDelay: return std::min(b, fLo / 6);
    case TGroup::None: break;
  }
  return b;
}

std::uint16_t ProgrammeIFBWCode(TFamilyProgrammeState& state, double bandwidth) {
  // Computes the code only when the bandwidth differs from the last point's, since many points in
  // a row tend to share one.
  if (bandwidth != state.CodedBandwidth) {
    state.CodedBandwidth = bandwidth;
    state.BandwidthCode = IFBWCode(bandwidth);
  }
  return state.BandwidthCode;
}

void AppendFamilyPointCommands(TCommandList& list, TFamilyProgrammeState& state, const TFamilyProgrammeSetup& setup,
                               const TSynthModel& model, const TFamilyPoint& p) {
  const TGroup group = GroupOf(setup.Family);
  // This check and the next one throw before the list or the state is touched.
  if (!HasFamilyPointCommands(setup.Family, setup.ExtenderConfigured))
    throw std::invalid_argument("no point commands for this family");
  const bool extender = setup.ExtenderConfigured && DrivesExtender(setup.Family);
  if (extender && !setup.ExtLoDriveWord) throw std::invalid_argument("the extender's LO drive word is missing");
  const double step = setup.DelayStep > 0 ? setup.DelayStep : kDefaultDelayStep;
  const double b = FamilyPointBandwidth(setup, model, p.FLo, p.Ifbw);
  const std::uint16_t code = ProgrammeIFBWCode(state, b);
  // -1 marks a fresh state. A stored delay is clamped to 0 or more, so the mark cannot come back
  // later in the programme.
  const bool first = state.LastDelayTicks == -1;
  const TDelayContext context{p, state, first, !p.Timed || first, SwitchBits(group, p.Rf), SwitchBits(group, p.Lo), b, step};

  std::int64_t d = 0;
  // Starts from the last value, so the groups that do not set a mode never cause a step record
  // through it.
  std::uint8_t mode = state.LastDelayMode;
  T7614Point v7614{};
  bool alcChanged = false;
  if (group == TGroup::Lmx7614) {
    v7614 = Values7614(ModelAs<TSynt7614>(model), setup, p);
    alcChanged = AlcChanged(v7614, state, first);
  }
  switch (group) {
    case TGroup::Lmx7614: d = Delay7614(ModelAs<TSynt7614>(model), context, v7614); break;
    case TGroup::Dds617: d = Delay617(ModelAs<TSynt617>(model), context, setup.Family); break;
    case TGroup::Frac7312: d = Delay7312(ModelAs<TSynt7312>(model), context); break;
    case TGroup::Search7368: d = Delay7368(ModelAs<TSynt7368>(model), context, mode); break;
    case TGroup::Dds2683: d = Delay2683(ModelAs<TSynt2683>(model), context); break;
    case TGroup::Dds2694: d = Delay2694(ModelAs<TSynt2694>(model), context); break;
    case TGroup::Frac7397: d = Delay7397(ModelAs<TSynt7397>(model), context, setup.HardwareRevision); break;
    case TGroup::Dmx7426: d = Delay7426(ModelAs<TSynt7426>(model), context, setup.HardwareRevision); break;
    case TGroup::Dmx8156: d = Delay8156(ModelAs<TSynt8156>(model), context); break;
    case TGroup::DmxX7312: d = DelayX7312(ModelAs<TSyntX7312>(model), context); break;
    default: break;
  }
  // Comes after the delay rules, because the context refers to this state and compares against the
  // previous point's bits.
  state.LastRFSwitchBits = context.A;
  state.LastLOSwitchBits = context.B;
  // The VXT3267 heads settle longer at the entry's first point and when the RF band leaves
  // its lowest code.
  const bool heads = extender && static_cast<bool>(setup.HeadPowerWords);
  std::pair<std::uint16_t, std::uint16_t> headWords{};
  std::uint8_t loBand = 0, rfBand = 0;
  if (heads) {
    headWords = setup.HeadPowerWords(p);
    loBand = ExtenderLoBand(p.FLo);
    rfBand = ExtenderRfBand(p.FRf);
    // A move from 49 GHz (code 3) to 50 GHz (code 0) gets at least 2000 ticks; a move between two
    // non-zero codes gets none from here.
    if (first || (state.LastExtRFBand != 0 && rfBand == 0)) d = std::max<std::int64_t>(d, kHeadSettleTicks);
  }
  // Replaces everything computed so far, the head settling included. The point's own delay is
  // still added, and a negative sum becomes 0.
  if (setup.UltimateDelay) d = RoundSaturated(*setup.UltimateDelay / step);
  d = std::clamp<std::int64_t>(d + RoundSaturated(p.Delay / step), 0, kMaxTicks);

  // The short step record has 16 bits for the delay: a longer one saturates.
  const bool shortForm = group == TGroup::Frac7397 || group == TGroup::Search7368 || group == TGroup::Dds617 ||
                         group == TGroup::Frac7312;
  // Cut before the comparison below, so two delays beyond 65535 count as equal and cause no new
  // record.
  if (shortForm) d = std::min(d, kMaxShortTicks);
  const std::uint8_t timedFlag = p.Timed ? 1 : 0;
  const auto s = static_cast<std::uint8_t>(p.SourcePort);
  // Family 23's step record carries the ALC decisions instead of the timed flag.
  const bool family23 = group == TGroup::Lmx7614;
  const bool headsChanged = heads && (headWords.first != state.LastExtStepWord ||
                                      headWords.second != state.LastExtLevelWord || loBand != state.LastExtLOBand ||
                                      rfBand != state.LastExtRFBand);
  // A step record is needed only when one of its compared values differs from the last one sent.
  // The first point passes in any case, as d is at least 0 and the stored delay is -1.
  if (state.LastIFBWCode != code || state.LastDelayTicks != d || state.LastSourcePort != s ||
      (!shortForm && !family23 && state.LastTimedFlag != timedFlag) || state.LastDelayMode != mode || alcChanged ||
      headsChanged) {
    state.LastDelayMode = mode;
    state.LastIFBWCode = code;
    state.LastDelayTicks = static_cast<int>(d);
    state.LastSourcePort = s;
    // Not among the compared values: a different port switch delay goes out with the next step
    // record that something else causes.
    const std::uint32_t portSwitch = setup.PortSwitchDelayEnable ? PortSwitchTicks(group, model) : 0;
    TCmdRequest r(cmd::Step);
    if (shortForm) {
      // The short record has the delay at 2, the port at 4, the bandwidth code at 6 and the port
      // switch delay at 8, each limited to its field.
      r.SetU16(2, static_cast<std::uint16_t>(d));
      r.SetU8(4, s);
      r.SetU16(6, code);
      r.SetU16(8, static_cast<std::uint16_t>(std::min<std::uint32_t>(portSwitch, 65535)));
      if (group == TGroup::Search7368) r.SetU8(10, mode);
      if (group == TGroup::Dds617) r.SetU8(5, ModelAs<TSynt617>(model).Settings.MirrorIF2 ? 1 : 0);
    } else {
      state.LastTimedFlag = timedFlag;
      // The long record widens both delays to 32 bits, which moves the port to 6 and the bandwidth
      // code to 8.
      r.SetU32(2, static_cast<std::uint32_t>(d));
      r.SetU8(6, s);
      r.SetU8(7, timedFlag);
      r.SetU16(8, code);
      r.SetU32(10, portSwitch);
      if (group == TGroup::Dmx7426) r.SetU32(14, p.PulsePoints);
      if (family23) {
        const TSynt7614& m = ModelAs<TSynt7614>(model);
        const TSynt7614Settings& set = m.Settings;
        // Stored only when a record is written. AlcChanged thus compares with the last values
        // sent.
        state.Family23.LastAlcOffset = v7614.AlcOffset;
        state.Family23.LastAlcSlope = v7614.AlcSlope;
        // Overwrites the timed flag written above.
        r.SetU8(7, static_cast<std::uint8_t>(m.GetDither()));
        r.SetU8(14, set.Tarm ? 1 : 0);
        r.SetU8(15, v7614.AlcOffset);
        // Model type 46 has the slope as a 16-bit value at 16; the other models share those two
        // bytes between the slope and the LoCh1Off flag.
        if (setup.ModelType == 46) {
          r.SetU16(16, v7614.AlcSlope);
          r.SetU16(18, 0);
        } else {
          r.SetU8(16, v7614.AlcSlope);
          r.SetU8(17, set.LoCh1Off ? 1 : 0);
        }
        r.SetU8(20, set.RfPowerDown ? 1 : 0);
        r.SetU8(21, set.LoPowerDown ? 1 : 0);
      }
      if (heads) {
        state.LastExtStepWord = headWords.first;
        state.LastExtLevelWord = headWords.second;
        state.LastExtLOBand = loBand;
        state.LastExtRFBand = rfBand;
        // Family 23 and the Dmx7426 group also use the bytes from 14 on. There is no clash,
        // because DrivesExtender admits only families 9, 14, 15 and 17.
        r.SetU16(14, headWords.first);
        r.SetU16(16, headWords.second);
        r.SetU8(18, loBand);
        r.SetU8(19, rfBand);
      }
    }
    list.push_back(r);
  }
  // Appended for each point, after its step record if there is one.
  list.push_back(PointCommand(group, setup, p));
  // The previous words are replaced only now, after the delay rules have measured the jump from
  // them.
  state.LastLOWord = p.Lo;
  state.LastRFWord = p.Rf;
  state.LastPowerWords = {p.Power0, p.Power1};
  if (family23) {
    // Unlike the ALC values, these are updated at every point, since Delay7614 measures their
    // change from one point to the next.
    state.Family23.LastLOLevel = v7614.LoLevel;
    state.Family23.LastLOLevelCode = v7614.LoLevelCode;
    state.Family23.LastRFPowerCode = v7614.RfPowerCode;
    state.Family23.LastAttenuatorStep = static_cast<std::int16_t>(p.Power0);
  }
}

}  // namespace orbel
