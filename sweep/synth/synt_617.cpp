/*
 * Finds the N, M and 48-bit tuning word that bring a synthesizer to a wanted frequency, and turns
 * packed words back into frequencies. RF and LO requests both end in SearchWord, which first
 * settles the output multiplier, the offset oscillator and the halving, then walks N, M and the
 * tuning word while TryCandidate checks a combination and packs the first that fits. Each channel
 * keeps its tolerances and its search position, so a continued RF search depends on what the
 * previous call left there. The spur tests only steer the choice between the two offset
 * oscillators.
 */
#include "sweep/synth/synt_617.h"

#include "foundation/numerics/numeric.h"
#include "sweep/synth/synth_arithmetic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <utility>

namespace orbel {

namespace {

using namespace synth_arithmetic;

constexpr double kMinFrequency = 1;  // the form's lower limit of its frequencies
constexpr std::int32_t kMaxLoopValue = 65535;  // N and M have 16 bits in the word
constexpr std::int64_t kMaxTuning = (std::int64_t{1} << 48) - 1;  // and the tuning word 48

// One row of a synthesizer band table: from this synthesizer frequency on, the VCO band code
// and the highest phase-comparison frequency (MHz in the tables below).
struct TBandRow {
  double Edge;
  std::uint32_t Code;
  double MaxPfd;
};

// BandRow walks these tables upwards and stops at the first edge above the frequency, so the rows
// must stay in ascending order of Edge.
constexpr std::array<TBandRow, 8> kEarlyFamily1Bands = {{
    {1600, 9, 3}, {1650, 18, 3}, {1700, 27, 3}, {1800, 36, 3}, {2000, 45, 3}, {2400, 54, 3}, {2800, 63, 3}, {3200, 63, 3},
}};

// Family 1 after its first model types; the other families lack the 2150 MHz row.
constexpr std::array<TBandRow, 34> kFamily1Bands = {{
    {1600, 9, 3},    {1650, 9, 3.4},  {1700, 9, 3.7},  {1750, 9, 4.1},  {1800, 9, 4.5},  {1850, 9, 4.9},
    {1900, 18, 3.6}, {1950, 18, 3.9}, {2000, 18, 4.2}, {2050, 18, 4.4}, {2100, 18, 4.7}, {2150, 18, 5},
    {2200, 27, 3.9}, {2250, 27, 4.1}, {2300, 27, 4.2}, {2350, 27, 4.4}, {2400, 27, 4.5}, {2450, 36, 3.7},
    {2500, 36, 3.8}, {2550, 36, 3.9}, {2600, 36, 4},   {2650, 45, 3.4}, {2700, 45, 3.5}, {2750, 45, 3.6},
    {2800, 45, 3.7}, {2850, 54, 3.2}, {2900, 54, 3.4}, {2950, 54, 3.5}, {3000, 54, 3.7}, {3050, 63, 3.5},
    {3100, 63, 3.8}, {3150, 63, 4.1}, {3190, 63, 4.4}, {3200, 63, 4.6},
}};

// Copies the family 1 rows without the 2150 MHz one, so 2170 MHz gets 4.7 MHz here against 5 MHz
// in family 1. The size must stay one below that of kFamily1Bands: a spare row would be all zeros,
// and BandRow would pick it at the top of the range.
constexpr std::array<TBandRow, 33> kOtherBands = [] {
  std::array<TBandRow, 33> rows{};
  std::size_t k = 0;
  for (const TBandRow& r : kFamily1Bands)
    if (r.Edge != 2150) rows[k++] = r;
  return rows;
}();

// The 774-MHz windows in which an offset product is a spur outright (MHz, bounds excluded).
constexpr std::array<std::array<double, 2>, 6> kStrictWindows = {{
    {773.01, 773.35}, {773.5, 773.64}, {773.79, 774.13}, {774.45, 774.8}, {774.94, 775.08}, {775.22, 775.57},
}};

// These four go through the saturating helpers because a plain cast of a double outside the
// integer's range is undefined in C++, and extreme settings can produce such quotients.
std::int64_t Ceil64(double x) { return TruncSaturated<std::int64_t>(std::ceil(x)); }
std::int64_t Floor64(double x) { return FloorSaturated<std::int64_t>(x); }
std::int32_t Ceil32(double x) { return TruncSaturated<std::int32_t>(std::ceil(x)); }
std::int32_t Floor32(double x) { return FloorSaturated<std::int32_t>(x); }

// The tuning words after w in the order J, J - 1, J + 1, J - 2, J + 2, ...
std::int64_t NextTuning(std::int64_t w, std::int64_t j) { return 2 * j - w - (w >= j ? 1 : 0); }

// NaN needs its own test because std::clamp compares with < and would hand it back unchanged.
double ClampedOr(double v, double lo, double hi, double fallback) {
  return std::isnan(v) ? fallback : std::clamp(v, lo, hi);
}

}  // namespace

// Looks for a harmonic n of f that falls on q times the offset plus or minus one or two IFs. With
// an offset of 1800 MHz, an IF of 1 MHz and f = 300.15 MHz, the product 1801 MHz has n = 6, and 6f
// = 1800.9 MHz misses it by 100 kHz: a spur in strict mode, where the tolerance below 500 MHz is
// 720 kHz, but not otherwise at 35 kHz.
bool IsMixerSpur617(bool strict, double offset, double f, double ifFrequency) {
  double tolerance = 35e3;
  if (strict) {
    if (f < 500e6) tolerance = 720e3;
    // The windows depend on f alone; neither the offset nor the IF passed in matters here.
    for (const auto& w : kStrictWindows)
      if (f > w[0] * 1e6 && f < w[1] * 1e6) return true;
  }
  for (int q = 1; q <= 3; ++q)
    for (int k : {-1, 1, -2, 2}) {
      const double e = k * ifFrequency + q * offset;
      // Only the harmonic nearest to the product needs testing, since its neighbours lie farther
      // away.
      const double n = std::round(e / f);
      const double lower = q == 1 ? 1 : 2;
      const double upper = strict ? (q == 2 ? 60 : 20) : (q == 2 ? 20 : 15);
      if (n >= lower && n <= upper && std::abs(n * f - e) < tolerance) return true;
    }
  return false;
}

// Tests 3f and 4f against the offset less two IFs. For 1839 MHz and an IF of 1 MHz the target is
// 1837 MHz, so f is refused near 612.33 and 459.25 MHz.
bool IsOffset1SpurFamily1(double f, double offset1, double ifFrequency) {
  for (int i : {3, 4})
    if (std::abs(i * f - (offset1 - 2 * ifFrequency)) < 40e3) return true;
  return false;
}

// The first loop sets harmonics 3 to 6 against the offset plus or minus one or two IFs, the second
// sets harmonics 5 to 10 against twice the offset plus or minus two IFs.
bool IsOffset2SpurFamily1(double f, double offset2, double ifFrequency) {
  for (int i = 1; i <= 2; ++i)
    for (int j = 3; j <= 6; ++j)
      if (std::abs(j * f - (offset2 + i * ifFrequency)) < 40e3 || std::abs(j * f - (offset2 - i * ifFrequency)) < 40e3)
        return true;
  for (int i = 5; i <= 10; ++i)
    if (std::abs(i * f - (2 * offset2 + 2 * ifFrequency)) < 40e3 ||
        std::abs(i * f - (2 * offset2 - 2 * ifFrequency)) < 40e3)
      return true;
  return false;
}

// Only the LO gets tolerances here. Those of the RF channel stay 0 until SetSearchWindow is
// called, and with 0 only an exact hit is accepted.
TSynt617::TSynt617(int family, const TSynthHardware& hardware) : family_(family), hardware_(hardware) {
  SetDefaults();
  RfChannel.IsLo = false;
  LoChannel.IsLo = true;
  LoChannel.UpperTolerance = LoChannel.LowerTolerance = Settings.IFAccuracy;
}

// Replaces the whole settings structure before applying the model's exceptions, so the order
// matters. The channels, including the LO tolerance, are not touched.
void TSynt617::SetDefaults() {
  const int type = hardware_.ModelType;
  Settings = TSynt617Settings{};
  if (family_ == 1) Settings.Delay2 = type < 3 ? 0.1 : 0.07;
  const bool wideDoubler = type == 12 || type == 48;
  Settings.Thdx2x3 = wideDoubler ? 5350e6 : 5200e6;
  Settings.Filterx2 = wideDoubler ? 4000e6 : 3900e6;
}

// The lower limit of 1 Hz also keeps SearchWord from dividing by a zero reference or a zero DDS
// limit. A NaN falls back to the structure's general default, or to 0 for a delay.
void TSynt617::ClampSettings() {
  const TSynt617Settings defaults;
  TSynt617Settings& s = Settings;
  s.IFAccuracy = std::isnan(s.IFAccuracy) ? defaults.IFAccuracy : std::max(s.IFAccuracy, kMinIfAccuracy);
  for (auto [f, fallback] : {std::pair{&s.DDSReference, defaults.DDSReference},
                             std::pair{&s.SyntFrequencyMin, defaults.SyntFrequencyMin},
                             std::pair{&s.DDSFrequencyMin, defaults.DDSFrequencyMin},
                             std::pair{&s.DDSFrequencyMax, defaults.DDSFrequencyMax}})
    *f = std::isnan(*f) ? fallback : std::max(*f, kMinFrequency);
  // A reversed pair would leave the N and M ranges of the search empty, so it is exchanged; this
  // has to follow the NaN replacement, as NaN compares false.
  if (s.DDSFrequencyMin > s.DDSFrequencyMax) std::swap(s.DDSFrequencyMin, s.DDSFrequencyMax);
  for (double* d : {&s.Delay1, &s.Delay2, &s.PortSwitchDelay}) *d = ClampedOr(*d, 0, kMaxShortDelayMs, 0);
  // A value entered on the form reaches the LO search too.
  LoChannel.UpperTolerance = LoChannel.LowerTolerance = s.IFAccuracy;
}

double TSynt617::OffsetFrequency1() const { return family_ == 1 ? 1839e6 : 1800e6; }
double TSynt617::OffsetFrequency2() const { return family_ == 1 ? 1839e6 + 1e6 / 11 : 1806e6 + 2e6 / 3; }

std::int32_t TSynt617::GetDelay1Ticks() const { return Ticks5Us<std::int32_t>(Settings.Delay1); }
std::int32_t TSynt617::GetDelay2Ticks() const { return Ticks5Us<std::int32_t>(Settings.Delay2); }
std::int32_t TSynt617::GetPortSwitchDelayTicks() const { return Ticks5Us<std::int32_t>(Settings.PortSwitchDelay); }

namespace {

std::span<const TBandRow> BandsOf(int family, int modelType) {
  if (family == 1) {
    if (modelType < 3) return kEarlyFamily1Bands;
    return kFamily1Bands;
  }
  return kOtherBands;
}

// Takes the last row whose edge is not above f. Frequencies below the first edge get the first row
// and those beyond the last edge get the last, so there is a result for any f as long as the table
// is not empty.
const TBandRow& BandRow(std::span<const TBandRow> rows, double f) {
  const double mhz = f / 1e6;
  std::size_t k = 0;
  while (k + 1 < rows.size() && rows[k + 1].Edge <= mhz) ++k;
  return rows[k];
}

}  // namespace

std::uint32_t TSynt617::SynthBandCode(double f) const { return BandRow(BandsOf(family_, hardware_.ModelType), f).Code; }
double TSynt617::MaxPfdFrequency(double f) const {
  return BandRow(BandsOf(family_, hardware_.ModelType), f).MaxPfd * 1e6;
}
double TSynt617::PfdWindow() const { return family_ == 1 && hardware_.ModelType < 3 ? 1e6 : 0.5e6; }

// Undoes the steps of TryCandidate in the same order: loop, halving, offset, multiplier. A change
// to one must be matched in the other.
double TSynt617::WordFrequency(const TSynthWord& word) const {
  const TSynthFields617 w = ReadSynthWord617(family_, word);
  // An N of 0 would divide by zero, so such a word counts as 0 Hz.
  if (w.N == 0) return 0;
  double f = static_cast<double>(w.Tuning) * Settings.DDSReference / kTuningScale * w.M / w.N;
  if (w.Direct == 0) f /= 2;
  if (w.LowBand != 0) f = std::abs(f - (w.Offset != 0 ? OffsetFrequency2() : OffsetFrequency1()));
  return f * w.Harmonic;
}

bool TSynt617::ComputeRfWord(TSynthWord& word, double f) { return SearchWord(RfChannel, true, word, f, f); }
// The ranges are worked out again from f while N, M and the tuning word come from the channel, so
// another f would mix two searches.
bool TSynt617::NextRfWord(TSynthWord& word, double f) { return SearchWord(RfChannel, false, word, f, f); }
// The LO search starts afresh on each call; it has no continued form.
bool TSynt617::ComputeLoWord(TSynthWord& word, double fRequested, double fRfActual) {
  return SearchWord(LoChannel, true, word, fRequested, fRfActual);
}

// What one search has decided before it walks its candidates.
struct TSynt617::TSearch {
  double A = 0;        // the requested RF frequency
  double T = 0;        // the frequency to produce
  double R = 0;        // the decision frequency (at the synthesizer's side of the mixer)
  std::uint32_t H = 1; // the output multiplier
  bool Low = false, Direct = false, Offset = false;
  double O = 0;        // the offset oscillator in use
  // These three change from candidate to candidate; the fields above are fixed before the loops
  // start.
  std::int32_t N = 0, M = 0;
  std::int64_t Tuning = 0;
};

// Recomputes the output from the integers that go into the word and compares it with the channel's
// unscaled tolerances, since the search bounds were scaled and rounded. The word is written only
// on success.
bool TSynt617::TryCandidate(const TSynt617Channel& ch, const TSearch& s, TSynthWord& word) const {
  const TSynt617Settings& set = Settings;
  const double dds = static_cast<double>(s.Tuning) * set.DDSReference / kTuningScale;
  const double synth = dds * s.M / s.N;
  double out = s.Direct ? synth : synth / 2;
  if (s.Low) out = std::abs(out - s.O);
  out *= s.H;
  const bool fits = (out >= s.T && out - s.T <= ch.UpperTolerance) || (out <= s.T && s.T - out <= ch.LowerTolerance);
  if (!fits) return false;
  TSynthFields617 w;
  w.Direct = s.Direct ? 1 : 0;
  // R already includes the offset in the low band but not the doubling for a halved output, so
  // each threshold is compared on its own scale.
  w.HalfOctave = ((!s.Direct && s.R >= set.HalfOktaveLow) || (s.Direct && s.R >= set.HalfOktaveHigh)) ? 1 : 0;
  w.BelowThreshold = s.T < set.TauThreshold ? 1 : 0;
  // The band follows the loop's own frequency, before halving, offset and multiplier.
  w.Band = SynthBandCode(synth);
  w.Filter = ((s.H == 2 && s.T >= set.Filterx2) || (s.H == 3 && s.T >= set.Filterx3)) ? 1 : 0;
  w.Mixer = s.A < set.FswMixSI ? 1 : 0;
  w.Harmonic = s.H;
  w.Offset = s.Offset ? 1 : 0;
  w.LowBand = s.Low ? 1 : 0;
  w.N = static_cast<std::uint32_t>(s.N);
  w.M = static_cast<std::uint32_t>(s.M);
  w.Tuning = static_cast<std::uint64_t>(s.Tuning);
  word = PackSynthWord617(family_, w);
  return true;
}

// Here a is the requested RF and b the frequency to make, to which the LO adds the IF. Decisions
// are taken on r, while p, tu and tl carry the target and its tolerances over to the loop's scale.
bool TSynt617::SearchWord(TSynt617Channel& ch, bool restart, TSynthWord& word, double a, double b) {
  const TSynt617Settings& set = Settings;
  const double fIf = hardware_.IfFrequency;
  ch.Found = false;
  if (ch.IsLo) b += fIf;
  TSearch s;
  s.A = a;
  s.T = b;
  double p = b;
  double tu = ch.UpperTolerance, tl = ch.LowerTolerance;
  // The LO follows the RF's band decisions while the RF hit its request.
  double r = std::abs(b - a) - 1 < fIf ? a : b;
  // Dividing the tolerances along with the target keeps the final error in bounds after
  // multiplication. With the default settings 6 GHz gives H = 3 and p = 2 GHz.
  if (Harmonics() && r >= 2 * set.SyntFrequencyMin) {
    s.H = r >= set.Thdx2x3 ? 3 : 2;
    p /= s.H, r /= s.H, tu /= s.H, tl /= s.H;
  }
  s.Low = r < set.SyntFrequencyMin / 2;
  s.Offset = ch.IsLo;
  // RF starts with the first offset and LO with the second, but both test the same a, so a spur
  // puts both on one oscillator. The later test wins if both report a spur: the first offset in
  // family 1, the second in the others.
  if (family_ == 1) {
    if (IsOffset1SpurFamily1(a, OffsetFrequency1(), fIf)) s.Offset = true;
    if (IsOffset2SpurFamily1(a + fIf, OffsetFrequency2(), fIf)) s.Offset = false;
  } else {
    if (IsMixerSpur617(true, OffsetFrequency2(), a + fIf, fIf)) s.Offset = false;
    if (IsMixerSpur617(false, OffsetFrequency1(), a + fIf, fIf)) s.Offset = true;
  }
  s.O = s.Offset ? OffsetFrequency2() : OffsetFrequency1();
  // The loop runs above the offset oscillator by the wanted frequency; with the 1800 MHz offset,
  // 100 MHz becomes 1900 MHz. This must precede the Direct decision and the doubling.
  if (s.Low) p += s.O, r += s.O;
  s.R = r;
  s.Direct = s.Low || r >= set.SyntFrequencyMin;
  // The output will be halved, so the loop runs at twice the frequency with twice the tolerance:
  // 1000 MHz is searched at 2000 MHz.
  if (!s.Direct) p *= 2, tu *= 2, tl *= 2;
  // Requests that no synthesizer frequency can make have no candidates at all.
  if (!std::isfinite(p) || !(p > 0) || !std::isfinite(tu) || !std::isfinite(tl)) return false;

  // N is bounded so that DDS/N stays in the comparison window. At p = 2000 MHz outside family 1
  // the limit is 4.2 MHz and the window 0.5 MHz, so 84.5/4.2 and 85.5/3.7 give N from 21 to 23.
  const double fMax = MaxPfdFrequency(p);
  const std::int32_t nMin = std::max(Ceil32(set.DDSFrequencyMin / fMax), 1);
  const std::int32_t nMax = std::min(Floor32(set.DDSFrequencyMax / (fMax - PfdWindow())), kMaxLoopValue);
  // A continue resumes where the last search stopped: one step past its solution.
  bool freshM = restart, freshTuning = restart;
  if (restart || ch.N < 1) {
    ch.N = nMin;
    freshM = freshTuning = true;
  }
  const double toTuning = kTuningScale / set.DDSReference;
  // The step expressions run after a hit too, so N and M are stored one beyond the solution. Once
  // N has passed nMax, further continued searches fail until a restart.
  for (; !ch.Found && ch.N <= nMax; ++ch.N, freshM = true) {
    const double n = ch.N;
    // M is limited by the DDS range: for p = 2000 MHz and N = 21 it runs from 492 to 497, where
    // 492 needs a DDS near 85.37 MHz.
    const std::int32_t mMin = std::max(Ceil32((p - tl) / (set.DDSFrequencyMax / n)), 1);
    const std::int32_t mMax = std::min(Floor32((p + tu) / (set.DDSFrequencyMin / n)), kMaxLoopValue);
    if (freshM || ch.M < 1) {
      ch.M = mMin;
      freshTuning = true;
    }
    for (; !ch.Found && ch.M <= mMax; ++ch.M, freshTuning = true) {
      const double m = ch.M;
      const double fIdeal = n * p / m;
      const double fLo = std::max(set.DDSFrequencyMin, (p - tl) * n / m);
      const double fHi = std::min(set.DDSFrequencyMax, (p + tu) * n / m);
      // Rounding inwards keeps both ends within the tolerance and the DDS range. A narrow
      // tolerance may leave no whole tuning word between them.
      const std::int64_t lo = Ceil64(fLo * toTuning), hi = std::min(Floor64(fHi * toTuning), kMaxTuning);
      if (lo > hi) continue;
      // The start is clamped because the loop below ends at once on a word outside lo to hi.
      const std::int64_t j = std::clamp<std::int64_t>(TruncSaturated<std::int64_t>(std::round(fIdeal * toTuning)), lo, hi);
      if (freshTuning) ch.Tuning = j;
      s.N = ch.N;
      s.M = ch.M;
      while (!ch.Found && ch.Tuning >= lo && ch.Tuning <= hi) {
        s.Tuning = ch.Tuning;
        ch.Found = TryCandidate(ch, s, word);
        ch.Tuning = NextTuning(ch.Tuning, j);
        // When one side of j is used up, a second step moves to the other side. If that is outside
        // as well, the whole range has been tried and the loop ends.
        if (ch.Tuning < lo || ch.Tuning > hi) ch.Tuning = NextTuning(ch.Tuning, j);
      }
    }
  }
  return ch.Found;
}

}  // namespace orbel
