// Raw data arrival: the record's waves times the factory receiver factors, referred to the
// phase of the driven port's incident wave and averaged over sweeps into the point; the
// offset-mode, VCO calibration, intermodulation and voltmeter forms.
#include <cmath>
#include <limits>

#include "foundation/numeric.h"
#include "model/raw_scan_range.h"

namespace orbel {

namespace {
// The IF switch position of a point: bits 6 and 7 of byte 5 of its first LO word.
int IfSwitchPosition(const TRawScanPoint& p) { return p.LoWords[0][5] >> 6; }

// |a| / a: the factor that turns the incident wave's phase to zero; not a number when a is
// zero or not a number. Always inlined: every arrival forms it.
[[gnu::always_inline]] inline Complex PhaseReference(Complex a) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  if (std::isnan(a.re) || std::isnan(a.im) || (a.re == 0 && a.im == 0)) return Complex{nan, nan};
  return Complex{Abs(a), 0} / a;
}

Complex MagnitudeOf(Complex v) { return Complex{Abs(v), 0}; }
}  // namespace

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

Complex TRawScanRange::GainFactor(const TRawScanPoint& p, const TRawPointData& record, int j, int receiver,
                                 int pos) const {
  const ISweepServices& dev = SweepServices();
  const bool flag = receiver == 0 ? record.testGain[j] : record.refGain[j];
  const bool gain = flag && dev.HasVariableRcvGain();
  Complex g = gain ? (receiver == 0 ? p.RcvFactorB[j] : p.RcvFactorC[j]) : Complex{1, 0};
  if (pos >= 1 && pos <= 3 && IfswCorrection && dev.HasIfSwitchingCal()) g = g * dev.GetIfSwitchFactor(gain, pos, j, receiver);
  return g;
}

bool TRawScanRange::PlayBack(int s, int i) {
  if (RawDataRows.empty()) return false;
  const auto row = static_cast<std::size_t>(i);
  const std::size_t need = static_cast<std::size_t>(8 * s + 9);
  if (RawDataRows.size() == static_cast<std::size_t>(Count()) && RawDataRows[row].size() >= need &&
      IsSameDouble(RawDataRows[row][0], GetPointFrequency(i))) {
    TRawScanPoint* p = RawPoint(i);
    const std::vector<double>& v = RawDataRows[row];
    for (int m = 0; m < 2; ++m) {
      const auto k = static_cast<std::size_t>(8 * s + 4 * m);
      p->TestWave[m][s] = Complex{v[k + 1], v[k + 2]};
      p->RefWave[m][s] = Complex{v[k + 3], v[k + 4]};
    }
    return true;
  }
  RawDataRows.clear();  // the file name stays
  return false;
}

void TRawScanRange::StoreWaves(int s, int i, const TRawPointData& record) {
  if (!RawDataRows.empty() && PlayBack(s, i)) return;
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
  Complex x[2], y[2];
  const auto form = [&](auto gain) {
    const Complex phi = PhaseReference(gain(ref[s], 1, s));
    for (int j = 0; j < 2; ++j) {
      x[j] = gain(test[j], 0, j) * phi * factor[j];
      y[j] = gain(ref[j], 1, j) * phi * Complex{magnitude[j], 0};
    }
  };
  // A factor of 1 + 0j gives the product's parts as the full product forms them, less the
  // products by 1: the same bits.
  if (unit) {
    form([](Complex a, int, int) { return Complex{a.re - a.im * 0.0, a.re * 0.0 + a.im}; });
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
}

// Each port runs at its own frequency: the driven port's receivers are referred to its
// incident wave, the other port's have no common phase and average as magnitudes.
void TRawScanRange::StorePortWaves(int r, int s, const TRawPointData& record, int i) {
  TRawScanPoint* p = RawPoint(i);
  constexpr int kNoSwitch = 0;
  const Complex gt = GainFactor(*p, record, r, 0, kNoSwitch);
  const Complex gr = GainFactor(*p, record, r, 1, kNoSwitch);
  Complex x = record.test[r] * gt * p->RcvFactorA[r];
  Complex y = record.ref[r] * gr * Complex{p->RcvMagFactor[r], 0};
  if (r == s) {
    const Complex phi = PhaseReference(record.ref[s] * gr);
    x = x * phi;
    y = y * phi;
  } else if (AveragingEnabled) {
    x = MagnitudeOf(x);
    y = MagnitudeOf(y);
  }
  Average(p->TestWave[r][s], x);
  Average(p->RefWave[r][s], y);
}

void TRawScanRange::StoreTestWord(int s, int i, std::uint16_t value) {
  TRawScanPoint* p = RawPoint(i);
  for (int j = 0; j < 2; ++j) {
    p->TestWave[j][s] = Complex{static_cast<double>(value), 0};
    p->RefWave[j][s] = Complex{1, 0};
  }
}

void TRawScanRange::StoreTestBytes(int s, int i, const TRawPointData& record) {
  if (s != 0 && s != 1) return;
  TRawScanPoint* p = RawPoint(i);
  const double b36 = record.vcoBytes[0], b37 = record.vcoBytes[1], b40 = record.vcoBytes[2], b41 = record.vcoBytes[3];
  const double w38 = record.vcoWords[0], w42 = record.vcoWords[1];
  if (s == 0) {
    p->TestWave[0][0] = Complex{b41, b37};
    p->TestWave[1][0] = Complex{b40, b36};
    p->RefWave[0][0] = Complex{w42, w38};
  } else {
    p->TestWave[0][1] = Complex{b37, b41};
    p->TestWave[1][1] = Complex{b36, b40};
    p->RefWave[0][1] = Complex{w38, w42};
  }
  p->RefWave[1][s] = Complex{1, 0};
}

void TRawScanRange::UpdateTestMagnitudes(int s, int i, const TRawPointData& record) {
  TRawScanPoint* p = RawPoint(i);
  for (int j = 0; j < 2; ++j) {
    if (j == s) continue;
    Complex& stored = p->TestWave[j][s];
    double m = Abs(record.test[j]) * Abs(p->RcvFactorA[j]);
    const int n = AveragingCount;
    if (AveragingEnabled && n > 0) m = (m + n * Abs(stored)) / (n + 1);
    const double theta = stored.re == 0 && stored.im == 0 ? 0.0 : std::atan2(stored.im, stored.re);
    stored = Polar(m, theta);
  }
}

void TRawScanRange::StoreVoltReadings(int s, int i, const std::int32_t raw[2]) {
  TRawScanPoint* p = RawPoint(i);
  const ISweepServices& tables = SweepServices();
  for (int k = 0; k < 2; ++k) {
    double v = raw[k] / 65536.0;
    if (RcvCorrection) {
      const int range = VoltRange[k] == 0 ? 0 : 1;
      v = tables.GetVoltGain(range, k) * (v - tables.GetVoltOffset(range, k));
    }
    Average(p->VoltReading[k][s], v);
  }
}

}  // namespace orbel
