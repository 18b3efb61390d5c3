#pragma once
// Storing a record's waves into the point, inline where the arrival takes it (every point of a
// sweep arrives through it): the record's waves times the factory receiver factors, referred
// to the phase of the driven port's incident wave and averaged over sweeps.
#include <cmath>
#include <cstddef>
#include <limits>

#include "foundation/numerics/complex.h"
#include "model/raw/raw_scan_range.h"

namespace orbel {

namespace raw_wave_store {
// The IF switch position of a point: bits 6 and 7 of byte 5 of its first LO word.
inline int IfSwitchPosition(const TRawScanPoint& p) { return p.LoWords[0][5] >> 6; }

// |a| / a: the factor that turns the incident wave's phase to zero; not a number when a is
// zero or not a number. Always inlined: every arrival forms it.
[[gnu::always_inline]] inline Complex PhaseReference(Complex a) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  if (std::isnan(a.re) || std::isnan(a.im) || (a.re == 0 && a.im == 0)) return Complex{nan, nan};
  return Complex{Abs(a), 0} / a;
}
}  // namespace raw_wave_store

// (old n + new) / (n + 1), n the passes averaged so far; the first pass after a restart
// replaces the old value, whatever it held.
// Always inlined: every arrival stores four waves through it.
template <class V>
[[gnu::always_inline]] inline void TRawScanRange::Average(V& stored, V value) const {
  const int n = AveragingCount;
  if (!AveragingEnabled || n <= 0) {
    stored = value;
    return;
  }
  const double k = n;
  stored = (stored * k + value) / (k + 1);
}

[[gnu::always_inline]] inline bool TRawScanRange::StoreRecordWaves(int s, int i, const TRawPointData& record,
                                                                     RecordRatios* ratio) {
  using namespace raw_wave_store;
  if (!RawDataRows.empty() && PlayBack(s, i)) return false;
  TRawScanPoint* p = RawPoint(i);
  const int pos = IfSwitchPosition(*p);
  // The four gain factors of the record, each formed once (the driven port's reference one
  // serves the phase reference and its own wave): most records set no gain flag and most
  // points no IF switch position, and then every factor is 1 without asking the device.
  const bool anyFlag = record.testGain[0] || record.testGain[1] || record.refGain[0] || record.refGain[1];
  const bool unit = !anyFlag && !(pos >= 1 && pos <= 3);
  // Every value is read before the first is stored, and the stores go through plain
  // pointers: the compiler need not read again what a store might have changed.
  using C = RawPointColumns;
  const auto at = static_cast<std::size_t>(i);
  const Complex test[2] = {record.test[0], record.test[1]}, ref[2] = {record.ref[0], record.ref[1]};
  const Complex factor[2] = {columns_.At(C::kRcvFactorA, at), columns_.At(C::kRcvFactorA + 1, at)};
  const double magnitude[2] = {columns_.Magnitudes(0)[at], columns_.Magnitudes(1)[at]};
  // The phase reference cancels from a ratio of two waves of one record: formed without it,
  // the ratios' chain of quotients does not wait on the reference's root and quotient.
  const bool plain = !AveragingEnabled || AveragingCount <= 0;
  Complex x[2], y[2];
  const auto form = [&](auto gain) {
    const Complex phi = PhaseReference(gain(ref[s], 1, s));
    for (int j = 0; j < 2; ++j) {
      x[j] = gain(test[j], 0, j) * phi * factor[j];
      y[j] = gain(ref[j], 1, j) * phi * magnitude[j];
    }
    if (ratio && plain) {
      ratio->den = gain(ref[s], 1, s) * magnitude[s];
      for (int j = 0; j < 2; ++j) ratio->num[j] = gain(test[j], 0, j) * factor[j];
    }
  };
  // A factor of 1 + 0j leaves the wave as it is (the full product could differ only in the
  // sign of a zero part, or make a part NaN beside an infinite one), as does scaling by the
  // real magnitude factor instead of multiplying by (m, 0).
  if (unit) {
    form([](Complex a, int, int) { return a; });
  } else {
    Complex g[2][2];  // [receiver: 0 test, 1 reference][receiver port]
    for (int j = 0; j < 2; ++j)
      for (int receiver = 0; receiver < 2; ++receiver) g[receiver][j] = GainFactor(*p, record, j, receiver, pos);
    form([&](Complex a, int receiver, int j) { return a * g[receiver][j]; });
  }
  Complex* const testWave[2] = {&columns_.At(C::kTestWave + s, at), &columns_.At(C::kTestWave + 2 + s, at)};
  Complex* const refWave[2] = {&columns_.At(C::kRefWave + s, at), &columns_.At(C::kRefWave + 2 + s, at)};
  for (int j = 0; j < 2; ++j) {
    Average(*testWave[j], x[j]);
    Average(*refWave[j], y[j]);
  }
  return ratio && plain;
}

}  // namespace orbel
