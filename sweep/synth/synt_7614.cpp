/*
 * Turns a channel's frequency into the packed control word of one synthesizer, and an RF word back
 * into a frequency. ComputeWord picks the band and mixing scheme, brings the VCO target p into
 * range with a divider, asks ReferenceSpur for the reference, splits the ratio into Int and Frac,
 * and adds the codes from VcoPreset, PowerCode and LoDacCode. The channels read Settings and the
 * LO DAC table through their owner, so a change there shows in the next computed word.
 * ApplyDefaults, ApplySettings and SetDither call OnChange after storing the new values; direct
 * writes to Settings or the tables do not.
 */
#include "sweep/synth/synt_7614.h"

#include "foundation/numerics/numeric.h"
#include "sweep/synth/synt_7614_tables.h"
#include "sweep/synth/synth_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orbel {

namespace {

using namespace synth_arithmetic;

constexpr double kMaxFrequency = 999e9;
constexpr double kLowestVco = 7.5e9, kHighestVco = 15e9;
constexpr double kDownMixerBelow = 600e6;
constexpr double kRfHighBandFrom = 8e9;
// RefBit 1 stands for 1.21 GHz and 0 for 1.3 GHz. ComputeWord divides by these values and
// VcoFrequency multiplies by them, so both directions must keep using the same pair.
constexpr double kReference1 = 1.21e9, kReference0 = 1.3e9;
constexpr double kSpurTolerance = 10e3;
// The word keeps the divider index in three bits: larger dividers are never offered.
constexpr std::size_t kWordDividers = 8;

// The harmonics tested are multiples of a quarter of the 1.21 GHz reference, 302.5 MHz: 9075 MHz
// is the 30th and counts as a hit.
bool RefHarmonicNear(double tol, double upper, double lower, double a) {
  return a >= lower - tol && a < upper + tol && DistanceToMultiple(a, kReference1 / 4) < tol;
}

// Here the grid is counted from start, not from zero. With k = 0.5 the step is 605 MHz, so a start
// of 7713.75 MHz also hits at 8318.75 MHz.
bool OffsetRefHarmonicNear(double k, double tol, double upper, double start, double a) {
  return a >= start - tol && a < upper + tol && DistanceToMultiple(a - start, k * kReference1) < tol;
}

bool IsListedSpur(double a) {
  const auto list = Family23SpurList();
  return std::any_of(list.begin(), list.end(), [&](const TSpurWindow& w) { return std::abs(a - w.Centre) < w.HalfWidth; });
}

std::uint32_t ChargePumpOfCore(std::uint32_t core) {
  static constexpr std::uint32_t kByCore[] = {0, 7, 3, 5, 5, 1, 1, 1};
  return core < 8 ? kByCore[core] : 0;
}

}  // namespace

// Both channels begin with the same VCO table and differ in their power table. The model type
// comes in as a parameter because the owner's hardware_ is declared after the channels and is not
// yet constructed here.
TSynt7614::TSynthChannel::TSynthChannel(const TSynt7614& owner, bool isLo, int modelType)
    : TModelChannel(owner, isLo) {
  AssignFreqTableEx(VcoCalTable, Synt7614DefaultVcoTable());
  AssignFreqTable(PowerTable, isLo ? Synt7614DefaultLoPowerTable(modelType) : Synt7614DefaultRfPowerTable(modelType));
}

// True means the 1.21 GHz reference would disturb a, and ComputeWord then takes 1.3 GHz. The tests
// look at the channel frequency a, not at the VCO frequency.
bool TSynt7614::TSynthChannel::ReferenceSpur(double a) const {
  const double if1 = owner_.Settings.FirstIfValue;
  if (RefHarmonicNear(kSpurTolerance, kHighestVco, kLowestVco, a)) return true;
  // The same grid is tested at twice IF1 above a. The upper bound is shifted too, so a itself
  // still ends at 15 GHz while its lower end moves down by twice IF1.
  if (RefHarmonicNear(kSpurTolerance, kHighestVco + 2 * if1, kLowestVco, a + 2 * if1)) return true;
  for (double start : {7713.75e6, 7796.75e6, 8016.25e6, 8099.25e6})
    if (OffsetRefHarmonicNear(0.5, kSpurTolerance, 15e9, start, a)) return true;
  for (double start : {27391e6, 27444.5e6})
    if (OffsetRefHarmonicNear(0.5, kSpurTolerance, 44e9, start, a)) return true;
  for (double start : {33343.25e6, 33592.25e6, 36065.75e6, 36314.75e6, 36768.5e6, 37427e6})
    if (OffsetRefHarmonicNear(1.5, kSpurTolerance, 44e9, start, a)) return true;
  if (IsListedSpur(a)) return true;
  if (IsLo) return std::abs(a - 3898.33e6) < 2.5e6;
  return std::abs(a - 8016.2e6) < 5e6 || std::abs(a - 15125e6) < 9e6;
}

// A table row packs two codes in one number: the whole part is the core and the thousandths are
// the capacitor code, so 1.164 gives core 1 and code 164. The second column, returned through w,
// is the DAC code.
void TSynt7614::TSynthChannel::VcoPreset(double p, std::uint32_t& core, std::uint32_t& capCode,
                                         std::uint32_t& dacCode) const {
  const TSynt7614Settings& s = owner_.Settings;
  double w = 0;
  const double v = InterpolateFreqTableEx(VcoCalTable, w, p);
  const double whole = std::trunc(v);
  core = static_cast<std::uint32_t>(std::clamp(TruncSaturated<std::int32_t>(whole), 0, 7));
  const std::int32_t c = RoundSaturated((v - whole) * 1000);
  const std::int32_t corrected = c + s.VCO_CAP_error;
  // A correction that would leave 0..183 is dropped entirely, not clamped: code 164 with an error
  // of 30 would be 194, so 164 is kept.
  capCode = static_cast<std::uint32_t>(corrected >= 0 && corrected <= 183 ? corrected : c) & 0xFF;
  // The sum is made in 64 bits because the rounded value may already be saturated at the 32-bit
  // limit; adding the error there could overflow.
  const std::int64_t dac = static_cast<std::int64_t>(RoundSaturated(w)) + s.VCO_DAC_error;
  dacCode = static_cast<std::uint32_t>(std::clamp<std::int64_t>(dac, 0, 511));
}

// A NaN from the table becomes code 0; it needs its own test because std::clamp would pass it on.
std::uint32_t TSynt7614::TSynthChannel::PowerCode(double a) const {
  const double v = InterpolateFreqValueTable(PowerTable, a);
  return static_cast<std::uint32_t>(RoundSaturated(std::isnan(v) ? 0 : std::clamp(v, 0.0, 63.0)));
}

// Every band decision and table lookup by channel frequency uses a, while the frequency to
// synthesize is built from b. For an LO with a = b = 100 MHz, IF1 and the f2 mixer frequency, p is
// 100 + 109.75 + 1325 = 1534.75 MHz.
TSynthWord TSynt7614::TSynthChannel::ComputeWord(double a, double b) const {
  const TSynt7614Settings& s = owner_.Settings;
  double p = b;
  TSynthFields7614 w;
  w.DownMixerChoice = 1;
  bool loX2 = false, loX3 = false, loAbove8G = false, rfAbove27G = false;
  std::uint32_t multiplier = 0;

  if (IsLo) {
    if (a < s.RcvLowBandFrequency) {
      w.If2 = s.Code_IF == 1 ? 0 : s.Code_IF == 2 ? 1 : IsAltIfWindow(a) ? 1 : 0;
      p = b + (w.If2 != 0 ? s.AltIfValue : s.FirstIfValue);
      if (a < kDownMixerBelow) {
        // In automatic mode the LO takes f2 only if both the spur table and the clear list allow
        // it; the RF channel below asks the spur table alone.
        w.DownMixerChoice = s.LoDmxSel == 1 ? 0
                            : s.LoDmxSel == 2 ? 1
                                              : (owner_.DmxUpperChoice(true, a) && IsClearOfDmxList(a)) ? 1 : 0;
        p += w.DownMixerChoice != 0 ? s.LO_f2DmxValue : s.LO_f1DmxValue;
        w.DownMixer = 1;
      }
    } else {
      w.HighBand = 1;
      // The high band works with IF1 whatever Code_IF says, and If2 stays 0 in the word. The
      // sub-harmonic brings the LO back into the VCO range: at a = b = 27 GHz, 27.10975 GHz / 3 is
      // about 9.037 GHz.
      const double lo = b + s.FirstIfValue;
      if (a < kHighestVco) {
        p = lo;
      } else if (a < s.RcvLOx3Frequency) {
        p = lo / 2;
        loX2 = true;
      } else if (a < 45e9) {
        p = lo / 3;
        loX3 = true;
      } else {
        p = lo / 6;
        loX2 = loX3 = true;
      }
      loAbove8G = p >= 8e9;
    }
  } else if (a >= kRfHighBandFrom) {
    w.HighBand = 1;
    if (a >= kHighestVco) {
      // Halving from 15 GHz and quartering from 30 GHz both restart the VCO at 7.5 GHz. The
      // multiplier value 1 or 2 is what WordFrequency later reads as times 2 or times 4.
      const bool quadruple = a >= 30e9;
      p = quadruple ? b / 4 : b / 2;
      multiplier = quadruple ? 2 : 1;
    }
    rfAbove27G = a >= 27e9;
  } else if (a < kDownMixerBelow) {
    w.DownMixerChoice = s.RfDmxSel == 1 ? 0 : s.RfDmxSel == 2 ? 1 : owner_.DmxUpperChoice(false, a) ? 1 : 0;
    p = b + (w.DownMixerChoice != 0 ? s.RF_f2DmxValue : s.RF_f1DmxValue);
    w.DownMixer = 1;
  }

  // The filter follows the output frequency, so it must be chosen before the divider loop raises p
  // to the VCO frequency. In the example 1534.75 MHz gives band 1.
  if (w.HighBand == 0) w.FilterBand = p < 1.3e9 ? 0 : p < 2.3e9 ? 1 : p < 3.5e9 ? 2 : p < 5.5e9 ? 3 : 4;
  // The first divider that reaches 7.5 GHz wins: 1534.75 MHz fails with 4 (6139 MHz) and takes 6
  // (9208.5 MHz), index 3. Neighbouring dividers differ by a factor of 2 at most, so the result
  // stays below 15 GHz. If none reaches it, p and index 0 are left as they are.
  if (p < kLowestVco)
    for (std::size_t k = 1; k < kWordDividers; ++k)
      if (kDivider[k] * p >= kLowestVco) {
        p *= kDivider[k];
        w.DividerIndex = static_cast<std::uint32_t>(k);
        break;
      }

  bool ref = !ReferenceSpur(a);
  // ForceRef replaces the spur decision by a fixed choice per channel, where true again means 1.21
  // GHz.
  if (s.ForceRef) ref = IsLo ? s.LoAltRef : s.RfAltRef;
  w.RefBit = ref ? 1 : 0;
  const double fr = ref ? kReference1 : kReference0;
  const bool kEight = p < 10e9;
  // The ratio uses 8 below 10 GHz and 6 from there on, and VcoBelow10G records which. For 9208.5
  // MHz on 1.21 GHz, n is about 60.883: Int is 60 and Frac is the remainder scaled by
  // kFracModulus.
  const double n = p / fr * (kEight ? 8 : 6);
  w.Int = TruncSaturated<std::uint32_t>(n);
  w.Frac = TruncSaturated<std::uint32_t>((n - w.Int) * kFracModulus);
  w.VcoBelow10G = kEight ? 1 : 0;

  VcoPreset(p, w.Core, w.CapCode, w.VcoDac);
  w.Power = PowerCode(a);
  w.LoDac = IsLo ? owner_.LoDacCode(a) : 0;
  w.ChargePump = s.LmxCpgEnable ? static_cast<std::uint32_t>(std::clamp(s.LmxCpgValue, 0, 7)) : ChargePumpOfCore(w.Core);
  // The two channels use this field differently. For RF it is 1 or 2 for doubling or quadrupling;
  // for the LO, bit 0 means times 2 and bit 1 times 3, so 3 means the sixth sub-harmonic.
  w.Multiplier = multiplier | (loX2 ? 1u : 0u) | (loX3 ? 2u : 0u);
  w.Above = rfAbove27G || loAbove8G ? 1 : 0;
  return PackSynthWord7614(w);
}

// SetDefaults reads hardware_, so it can run only in the body, after the members are built.
TSynt7614::TSynt7614(const TSynthHardware& hardware)
    : RfChannel(*this, false, hardware.ModelType), LoChannel(*this, true, hardware.ModelType), hardware_(hardware) {
  SetDefaults();
  AssignFreqTable(LoDacTable, Synt7614DefaultLoDacTable());
  AssignFreqTableEx(RfAlcTable, Synt7614DefaultRfAlcTable());
}

// Resets the settings and the dither but leaves the calibration and power tables alone. The IF of
// the hardware replaces the default IF1 only when it is positive.
void TSynt7614::SetDefaults() {
  Settings = TSynt7614Settings{};
  const bool early = hardware_.HardwareRevision < 2;
  Settings.RfAlcOffsetDelay = early ? 0 : 0.1;
  Settings.StepAttenuatorDelay = early ? 0.1 : 0;
  if (hardware_.IfFrequency > 0) Settings.FirstIfValue = hardware_.IfFrequency;
  dither_ = 1;
}

void TSynt7614::ClampSettings() {
  TSynt7614Settings& s = Settings;
  // std::clamp returns a NaN unchanged, since every comparison with it is false, so NaN is turned
  // into 0 first.
  for (double* d : {&s.CommonDelay, &s.SwitchDelay, &s.PortSwitchDelay, &s.RfAlcOffsetDelay, &s.LmxPreRDelay,
                    &s.LmxVcoSelDelay, &s.DmxFreqSelDelay, &s.RefSelDelay, &s.LOx3SelDelay, &s.DmxSelDelay,
                    &s.RfLpfLoDelay, &s.RfLmxPowerDelay, &s.RfLpfHiDelay, &s.LOx2SelDelay, &s.LoPowStepDelay,
                    &s.RfLmxDivDelay, &s.StepAttenuatorDelay, &s.RcvLowBandDelay})
    *d = std::isnan(*d) ? 0 : std::clamp(*d, 0.0, kMaxDelayMs);
  for (double* f : {&s.RfAlcSlopeFrequency, &s.RfAlcOffsetFrequency, &s.AltIfValue, &s.FirstIfValue, &s.RF_f1DmxValue,
                    &s.RF_f2DmxValue, &s.LO_f1DmxValue, &s.LO_f2DmxValue, &s.RcvLOx3Frequency, &s.RcvLowBandFrequency})
    *f = std::isnan(*f) ? 0 : std::clamp(*f, 0.0, kMaxFrequency);
  s.VCO_CAP_error = std::clamp(s.VCO_CAP_error, -100, 100);
  s.VCO_DAC_error = std::clamp(s.VCO_DAC_error, -500, 500);
  s.LmxCpgValue = std::clamp(s.LmxCpgValue, 0, 7);
  s.Code_IF = std::clamp(s.Code_IF, 0, 2);
  s.RfDmxSel = std::clamp(s.RfDmxSel, 0, 2);
  s.LoDmxSel = std::clamp(s.LoDmxSel, 0, 2);
}

void TSynt7614::ApplyDefaults() {
  SetDefaults();
  if (OnChange) OnChange();
}

// The values are clamped before OnChange runs, so a listener that reads Settings sees the limited
// ones.
void TSynt7614::ApplySettings(const TSynt7614Settings& settings) {
  Settings = settings;
  ClampSettings();
  if (OnChange) OnChange();
}

// Clamping comes before the comparison, so a request of 5 while the dither is 1 changes nothing
// and raises no OnChange.
void TSynt7614::SetDither(std::int32_t value) {
  value = std::clamp(value, 0, 1);
  if (value == dither_) return;
  dither_ = value;
  if (OnChange) OnChange();
}

std::int32_t TSynt7614::DelayTicks(double ms) { return TruncSaturated<std::int32_t>(ms * 10000); }

double TSynt7614::VcoFrequency(std::uint32_t intPart, std::uint32_t frac, bool refBit, bool kIsEight) {
  return (refBit ? kReference1 : kReference0) / (kIsEight ? 8 : 6) * (intPart + frac / kFracModulus);
}

// Undoes ComputeWord in reverse order: VCO, divider, down mixer, multiplier. It reads the word by
// the RF rules, with the RF mixer frequencies and multiplier 2 as times 4, so it does not suit LO
// words, where 2 means times 3. The result also depends on the current Settings, which must be
// those the word was made with.
double TSynt7614::WordFrequency(const TSynthWord& word) const {
  const TSynthFields7614 w = ReadSynthWord7614(word);
  double out = VcoFrequency(w.Int, w.Frac, w.RefBit != 0, w.VcoBelow10G != 0) /
               kDivider[std::min<std::size_t>(w.DividerIndex, kDivider.size() - 1)];
  if (w.HighBand == 0 && w.DownMixer != 0)
    out -= w.DownMixerChoice != 0 ? Settings.RF_f2DmxValue : Settings.RF_f1DmxValue;
  if (w.Multiplier == 1) out *= 2;
  if (w.Multiplier == 2) out *= 4;
  return out;
}

// The table holds the level before inversion: 25000 is returned as 40535, and a NaN counts as 0
// and gives 65535.
std::uint16_t TSynt7614::LoDacCode(double a) const {
  const double v = InterpolateFreqValueTable(LoDacTable, a);
  const auto value = static_cast<std::uint16_t>(RoundSaturated(std::isnan(v) ? 0 : std::clamp(v, 0.0, 65535.0)));
  return static_cast<std::uint16_t>(~value);
}

// Most centres are simple fractions or multiples of 109.75 MHz, such as 54.875 and 219.5 MHz. They
// are fixed, so changing FirstIfValue does not move them.
bool TSynt7614::IsAltIfWindow(double a) {
  static constexpr std::pair<double, double> kWindows[] = {{15.25e6, 0.2e6},   {27.4375e6, 0.2e6}, {36.583333e6, 0.2e6},
                                                           {43.9e6, 0.1e6},    {54.875e6, 0.55e6}, {73.166666e6, 0.25e6},
                                                           {109.75e6, 1.25e6}, {219.5e6, 2e6},     {329.25e6, 0.3e6}};
  return std::any_of(std::begin(kWindows), std::end(kWindows),
                     [&](const auto& w) { return InWindow(a, w.first - w.second, w.first + w.second); });
}

// The first row whose window holds a decides, even when its bits name only the other channel; the
// answer is then true. Bit 1 marks the LO and bit 2 the RF, and a marked channel takes the lower
// frequency.
bool TSynt7614::DmxUpperChoice(bool lo, double a) const {
  if (a >= kDownMixerBelow) return true;
  const auto table = DmxSpurTable(hardware_.HardwareRevision);
  const int bit = lo ? 1 : 2;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const TDmxSpurRow& row = table[i];
    bool inside = false;
    // A negative width marks the lower half of an asymmetric window whose upper half is the next
    // row. Widths of -16 and 50 kHz at 32.5 MHz cover 32.484 to 32.55 MHz, with the channel bits
    // of the lower half.
    if (row.Width < 0 && i + 1 < table.size()) {
      inside = InWindow(a, row.Centre + row.Width, row.Centre) || InWindow(a, row.Centre, row.Centre + table[i + 1].Width);
      ++i;  // the upper half is read with its lower half
    } else {
      inside = std::abs(a - row.Centre) < row.Width;
    }
    if (inside) return (row.ChannelBits & bit) == 0;
  }
  return true;
}

bool TSynt7614::IsClearOfDmxList(double a) {
  if (a >= kDownMixerBelow) return true;
  const auto list = DmxClearList();
  return std::none_of(list.begin(), list.end(), [&](double f) { return std::abs(a - f) < kSpurTolerance; });
}

std::uint8_t TSynt7614::GetRfAlcCodeA(double f) const {
  double b = 0;
  return static_cast<std::uint8_t>(TruncSaturated<std::int32_t>(InterpolateFreqTableEx(RfAlcTable, b, f)) & 0xFF);
}

// Code B is the second column, which the interpolation hands back through its reference argument;
// its return value is code A and is not needed here. Both codes are truncated, not rounded.
std::uint8_t TSynt7614::GetRfAlcCodeB(double f) const {
  double b = 0;
  InterpolateFreqTableEx(RfAlcTable, b, f);
  return static_cast<std::uint8_t>(TruncSaturated<std::int32_t>(b) & 0xFF);
}

void TSynt7614::ClearVcoCalTable(std::uint16_t block) { ChannelOfBlock(block).VcoCalTable.clear(); }

// Packs core and capacitor code the way VcoPreset unpacks them: core 3 with code 158 is stored as
// 3.158. An 8-bit code adds 0.255 at most, so it cannot spill into the core. Points are appended
// in call order, without sorting.
void TSynt7614::AddVcoCalPoint(std::uint16_t block, std::uint8_t core, std::uint8_t capCode, std::uint16_t dacCode,
                               double frequency) {
  ChannelOfBlock(block).VcoCalTable.push_back({frequency, core + capCode * 0.001, static_cast<double>(dacCode)});
}

void TSynt7614::ResetVcoCalTables() {
  AssignFreqTableEx(RfChannel.VcoCalTable, Synt7614DefaultVcoTable());
  AssignFreqTableEx(LoChannel.VcoCalTable, Synt7614DefaultVcoTable());
}

}  // namespace orbel
