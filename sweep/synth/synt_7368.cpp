/*
 * Finds fractional-N words by trying reference dividers in turn until one gives a frequency within
 * the channel's tolerances. ComputeRfWord, NextRfWord and ComputeLoWord all go through SearchWord,
 * which picks offset oscillator and divisions, tests two neighbouring fractions and packs the one
 * taken. The divider reached and the candidate due next stay in the channel, so NextRfWord
 * continues what ComputeRfWord began and needs the same frequency. The LO is aimed at the RF
 * frequency actually made plus the IF, so the RF word comes first. The chip registers are a
 * separate table that the search never reads.
 */
#include "sweep/synth/synt_7368.h"

#include "foundation/numerics/numeric.h"
#include "sweep/points/control_records.h"
#include "sweep/synth/synth_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orbel {

namespace {

using namespace synth_arithmetic;

constexpr double kLowestQ = 2.4e9;      // the synthesizer runs at or above this
constexpr double kPrescalerLimit = 375e6;
constexpr std::int32_t kLowestN = 23;
constexpr std::uint32_t kMaxPowerOfTwo = 8;  // the words keep c and d as 2-bit exponents
constexpr std::uint32_t kFractionMask = 0x1FFFFFF;

constexpr std::array<std::uint32_t, 5> kRegisterDefaults = {0x70300029, 0x8840030A, 0x8A1CE00C, 0x1E8EBE8D,
                                                            0x5471100E};
constexpr std::uint32_t kRegister5OfTypes7And8 = 0x1D8EBE8D;

}  // namespace

// This file's own values of names that other files of the folder give other values
// (they may share a unity unit).
namespace synt_7368_cpp {
constexpr double kHighestVco = 3e9;
}  // namespace synt_7368_cpp

// Compares each product q * offset + k * IF with the nearest harmonic of f. With an IF of 1 MHz,
// an offset of 2601 MHz and f = 1300 MHz, q = 1 and k = -1 give 2600 MHz, exactly the second
// harmonic, so the result is true.
bool IsMixerSpur7368(bool strict, double offset, double f, double ifFrequency) {
  for (int q = 1; q <= 4; ++q)
    for (int k : {-1, 1, -2, 2}) {
      const double e = k * ifFrequency + q * offset;
      const double n = std::round(e / f);
      const double lower = q == 1 ? 1 : 2;
      const double upper = strict ? 50 : 10;
      const double tolerance = strict && q == 2 && std::abs(k) == 1 ? 140e3 : 35e3;
      if (n >= lower && n <= upper && std::abs(n * f - e) < tolerance) return true;
    }
  return false;
}

TSynt7368::TSynt7368(const TSynthHardware& hardware) : hardware_(hardware) {
  RfChannel.IsLo = false;
  LoChannel.IsLo = true;
  SetDefaults();
}

bool TSynt7368::TypeNineOrTen() const { return hardware_.ModelType == 9 || hardware_.ModelType == 10; }

double TSynt7368::OffsetFrequency1() const { return TypeNineOrTen() ? 2601.09375e6 : 2601e6; }

void TSynt7368::SetDefaults() {
  const bool later = TypeNineOrTen();
  Settings = TSynt7368Settings{};
  Settings.RDivMax = later ? 12 : 14;
  Settings.Delay2 = later ? 0.2 : 1;
  Settings.FilterSplit1 = later ? 2100e6 : 2000e6;
  LoChannel.UpperTolerance = LoChannel.LowerTolerance = later ? 0.001 : 0.15;
  for (T7368Register r : {T7368Register::R1, T7368Register::R2, T7368Register::R4, T7368Register::R5,
                          T7368Register::R6})
    SetRegisterDefault(r);
}

void TSynt7368::ClampSettings() {
  // std::max and std::clamp would hand a NaN back, and comparisons with a NaN tolerance are false,
  // so no candidate could fit.
  for (double* t : {&LoChannel.UpperTolerance, &LoChannel.LowerTolerance})
    *t = std::isnan(*t) ? kMinIfAccuracy : std::max(*t, kMinIfAccuracy);
  for (double* delay : {&Settings.Delay1, &Settings.Delay2, &Settings.Delay3, &Settings.PortSwitchDelay})
    *delay = std::isnan(*delay) ? 0 : std::clamp(*delay, 0.0, kMaxShortDelayMs);
  // 0 would divide by zero, a negative minimum walks billions of passes per point, and the
  // word's field holds 16 bits.
  Settings.RDivMin = std::clamp(Settings.RDivMin, 1, 65535);
  Settings.RDivMax = std::clamp(Settings.RDivMax, 1, 65535);
}

// Switching off writes the values that SetDefaults uses for these types, so a changed default has
// to be changed here as well.
void TSynt7368::SetRelaxMode(bool on) {
  if (!TypeNineOrTen()) return;
  LoChannel.UpperTolerance = LoChannel.LowerTolerance = on ? 0.15 : 0.001;
  Settings.RDivMax = on ? 14 : 12;
}

std::int32_t TSynt7368::GetDelay1Ticks() const { return Ticks5Us<std::int32_t>(Settings.Delay1); }
std::int32_t TSynt7368::GetDelay2Ticks() const { return Ticks5Us<std::int32_t>(Settings.Delay2); }
std::int32_t TSynt7368::GetDelay3Ticks() const { return Ticks5Us<std::int32_t>(Settings.Delay3); }
std::int32_t TSynt7368::GetPortSwitchDelayTicks() const { return Ticks5Us<std::int32_t>(Settings.PortSwitchDelay); }

// The field holds the fraction less one step, so 0 stands for 1/2^25. With r = 12, n = 101, c = d
// = 1 and field 8388607 the factor is 101.25 and the result 2700 MHz; in the low band with offset
// set, 2600 MHz comes off and 100 MHz remains.
double TSynt7368::FieldsFrequency(std::uint32_t r, std::uint32_t n, bool offset, bool lowBand, std::uint32_t c,
                                  std::uint32_t d, std::uint32_t fractionField) const {
  const double f = kReference / r * d * (n + (fractionField + 1.0) / kFractionScale) / c;
  return lowBand ? f - (offset ? kOffsetFrequency2 : OffsetFrequency1()) : f;
}

// Bands 4 and 5 mark the low band. Fraction is kept one above the field, hence the - 1.
double TSynt7368::WordFrequency(const TSynthWord& word) const {
  const TSynthFields7368 w = ReadSynthWord7368(word);
  if (w.R == 0) return 0;
  return FieldsFrequency(w.R, w.N, w.Offset != 0, w.Band >= 4, w.C, w.D, w.Fraction - 1);
}

bool TSynt7368::ComputeRfWord(TSynthWord& word, double f) { return SearchWord(RfChannel, true, word, f, f); }
bool TSynt7368::NextRfWord(TSynthWord& word, double f) { return SearchWord(RfChannel, false, word, f, f); }
bool TSynt7368::ComputeLoWord(TSynthWord& word, double fRequested, double fRfActual) {
  return SearchWord(LoChannel, true, word, fRequested, fRfActual);
}

bool TSynt7368::SearchWord(TSynt7368Channel& ch, bool restart, TSynthWord& word, double a, double b) {
  const double fIf = hardware_.IfFrequency;
  std::uint32_t ifShift = 0;
  double r = b;
  if (ch.IsLo) {
    b += fIf;
    // Path choices follow the requested frequency while the RF made is less than 100 Hz above it,
    // so the LO falls on the same side of a band limit as the RF.
    r = std::abs(b - a) - 100 < fIf ? a : b;
    if (InWindow(a, fIf - 30e3, fIf + 30e3) || InWindow(a, 2 * fIf - 30e3, 2 * fIf + 30e3)) {
      b -= TypeNineOrTen() ? fIf - 260416.67 : 50e3;
      ifShift = 1;
    }
  }
  const bool lowBand = r < Settings.DownMixerBand;
  bool offset = ch.IsLo;
  // The order counts: when both oscillators give a spur, the second assignment stands and
  // OffsetFrequency1() is used.
  if (IsMixerSpur7368(false, OffsetFrequency1(), a + fIf, fIf)) offset = true;
  if (IsMixerSpur7368(true, kOffsetFrequency2, a + fIf, fIf)) offset = false;
  double q = b;
  if (lowBand) q += offset ? kOffsetFrequency2 : OffsetFrequency1();
  // Outside every range no power-of-two division the word can hold reaches the synthesizer.
  if (!std::isfinite(q) || q <= 0) return false;
  // c becomes the smallest power of two that lifts the output to 2.4 GHz: 1500 MHz gives 3000 MHz
  // with c = 2.
  std::uint32_t c = 1;
  while (q < kLowestQ) {
    if (c == kMaxPowerOfTwo) return false;
    q *= 2;
    c *= 2;
  }

  if (restart) {
    ch.R = Settings.RDivMin;
    ch.Alternate = true;
  }
  for (; ch.R <= Settings.RDivMax; ) {
    const std::int32_t rDiv = ch.R;
    bool chosen = false;
    TSynthFields7368 w;
    // One pass over the divider; false: no candidate fits.
    const auto pass = [&]() -> bool {
      if (rDiv <= 0) return false;
      const double pfd = kReference / rDiv;
      std::uint32_t d = 1;
      while (q / d > synt_7368_cpp::kHighestVco) {
        if (d == kMaxPowerOfTwo) return false;
        d *= 2;
      }
      std::int32_t n = FloorSaturated<std::int32_t>(q / pfd / d);
      if (n < kLowestN) return false;
      const std::uint32_t prescaler = n < 75 ? 4 : 8;
      // Only the prescaler of 4 can exceed the limit, as q / d is at most 3 GHz and an eighth of
      // that is 375 MHz. Doubling d lowers n, so 4 stays right. With q = 3600 MHz and rDiv = 12, d
      // = 2 gives n = 67 and 450 MHz; d becomes 4 and n 33.
      if (q / d / prescaler > kPrescalerLimit) {
        if (d == kMaxPowerOfTwo) return false;
        d *= 2;
        n = FloorSaturated<std::int32_t>(q / pfd / d);
        if (n < kLowestN) return false;
      }
      const std::int64_t fraction = FloorSaturated<std::int64_t>((rDiv * q / kReference / d - n) * kFractionScale);
      // At a whole N the lower candidate borrows: n drops by one and its field wraps to all ones,
      // which FieldsFrequency reads as a full step, so it still hits the target.
      if (fraction == 0 && --n < kLowestN) return false;
      const std::uint32_t fieldA = static_cast<std::uint32_t>(fraction - 1) & kFractionMask;
      const std::uint32_t fieldB = static_cast<std::uint32_t>(fraction) & kFractionMask;
      const std::int32_t nB = fieldB == 0 ? n + 1 : n;
      // The pair would straddle N = 75, where the prescaler changes, and one prescaler bit cannot
      // serve both.
      if (nB == 75 && nB != n) return false;
      const auto r32 = static_cast<std::uint32_t>(rDiv);
      const double eA = std::abs(FieldsFrequency(r32, static_cast<std::uint32_t>(n), offset, lowBand, c, d, fieldA) - b);
      const double eB = std::abs(FieldsFrequency(r32, static_cast<std::uint32_t>(nB), offset, lowBand, c, d, fieldB) - b);
      // A is the target rounded down to a fraction step and B the next step up, so each has its
      // own tolerance.
      const bool fitsA = eA <= ch.LowerTolerance, fitsB = eB <= ch.UpperTolerance;
      bool takeA = false;
      if (fitsA && fitsB) {
        takeA = ch.Alternate == (eA <= eB);  // alternately the closer and the farther
        ch.Alternate = !ch.Alternate;
      } else if (fitsA) {
        takeA = true;
      } else if (!fitsB) {
        return false;
      }
      w.R = r32;
      w.N = static_cast<std::uint32_t>(takeA ? n : nB);
      w.Fraction = (takeA ? fieldA : fieldB) + 1;
      w.C = c;
      w.D = d;
      w.Prescaler8 = prescaler == 8 ? 1 : 0;
      return true;
    };
    // When both candidates fit, pass flips ch.Alternate: false after the closer one keeps ch.R, so
    // that NextRfWord fetches the farther; true after that one lets the divider advance.
    chosen = pass();
    // A pass that finds nothing always moves on, so a stray continue cannot loop for ever.
    if (ch.Alternate || !chosen) ++ch.R;
    if (!chosen) continue;
    const TSynt7368Settings& s = Settings;
    w.Band = r < s.FilterSplit2 - 2.6e9 ? 5 : r < s.DownMixerBand ? 4 : r < s.FilterSplit1 ? 3 : r < s.FilterSplit2 ? 1 : 0;
    w.IfShift = ifShift;
    w.Offset = offset ? 1 : 0;
    w.Below282k5 = r < 282.5e3 ? 1 : 0;
    w.Below10M = r < 10e6 ? 1 : 0;
    word = PackSynthWord7368(w);
    return true;
  }
  return false;
}

void TSynt7368::SetRegisterDefault(T7368Register r) {
  // The enum order indexes both arrays, so a new register needs its default at the same position.
  const auto i = static_cast<std::size_t>(r);
  registers_[i] = kRegisterDefaults[i];
  if (r == T7368Register::R5 && (hardware_.ModelType == 7 || hardware_.ModelType == 8))
    registers_[i] = kRegister5OfTypes7And8;
}

void TSynt7368::SetRegisterBits(T7368Register r, const std::array<int, 32>& values) {
  std::uint32_t word = 0;
  for (std::size_t bit = 0; bit < values.size(); ++bit)
    word |= static_cast<std::uint32_t>(values[bit] & 1) << bit;
  registers_[static_cast<std::size_t>(r)] = word;
}

void TSynt7368::SendRegister(T7368Register r) const {
  if (SendCommand) SendCommand(ServiceWordRecord(Register(r)));
}

}  // namespace orbel
