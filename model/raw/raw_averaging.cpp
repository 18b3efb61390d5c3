// Raw data arrival: the record's waves times the factory receiver factors, referred to the
// phase of the driven port's incident wave and averaged over sweeps into the point; the
// offset-mode, VCO calibration, intermodulation and voltmeter forms.
#include <cmath>
#include <limits>

#include "foundation/numerics/numeric.h"
#include "model/raw/raw_wave_store.h"

namespace orbel {

namespace {
using raw_wave_store::PhaseReference;

// Discards the phase, so readings without a common phase don't cancel when they are averaged.
Complex MagnitudeOf(Complex v) { return Complex{Abs(v), 0}; }
}  // namespace

// Returns 1 unless the receiver's gain flag is set and the analyzer has variable gain; then factor
// B serves the test receiver (0) and factor C the reference receiver. Positions 1 to 3 may add an
// IF switch factor, which depends on the gain state too.
Complex TRawScanRange::GainFactor(const TRawScanPoint& p, const TRawPointData& record, int j, int receiver,
                                 int pos) const {
  const ISweepServices& dev = SweepServices();
  const bool flag = receiver == 0 ? record.testGain[j] : record.refGain[j];
  const bool gain = flag && dev.HasVariableRcvGain();
  Complex g = gain ? (receiver == 0 ? p.RcvFactorB[j] : p.RcvFactorC[j]) : Complex{1, 0};
  if (pos >= 1 && pos <= 3 && IfswCorrection && dev.HasIfSwitchingCal()) g = g * dev.GetIfSwitchFactor(gain, pos, j, receiver);
  return g;
}

// True means the loaded row supplied the waves of source s at point i. The row count is tested
// before the row is indexed, so that order must stay.
bool TRawScanRange::PlayBack(int s, int i) {
  if (RawDataRows.empty()) return false;
  const auto row = static_cast<std::size_t>(i);
  // Source 0 needs 9 values (frequency plus 8), source 1 needs 17.
  const std::size_t need = static_cast<std::size_t>(8 * s + 9);
  if (RawDataRows.size() == static_cast<std::size_t>(plan_.Count()) && RawDataRows[row].size() >= need &&
      IsSameDouble(RawDataRows[row][0], plan_.GetPointFrequency(i))) {
    TRawScanPoint* p = RawPoint(i);
    const std::vector<double>& v = RawDataRows[row];
    for (int m = 0; m < 2; ++m) {
      // For s = 1, m = 1, k is 12 and values 13 to 16 are read; value 0 is the frequency.
      const auto k = static_cast<std::size_t>(8 * s + 4 * m);
      p->TestWave[m][s] = Complex{v[k + 1], v[k + 2]};
      p->RefWave[m][s] = Complex{v[k + 3], v[k + 4]};
    }
    return true;
  }
  // One mismatch drops every row, so later calls return false at once.
  RawDataRows.clear();  // the file name stays
  return false;
}

void TRawScanRange::StoreWaves(int s, int i, const TRawPointData& record) { StoreRecordWaves(s, i, record); }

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
    // One phase factor turns both waves, which leaves their ratio unchanged.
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

// With a reference of 1, the test to reference ratio is the word itself.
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
  // The two sources take the same fields with real and imaginary parts exchanged.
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

// Refreshes only the receiver of the undriven port and keeps the phase already stored.
void TRawScanRange::UpdateTestMagnitudes(int s, int i, const TRawPointData& record) {
  TRawScanPoint* p = RawPoint(i);
  for (int j = 0; j < 2; ++j) {
    if (j == s) continue;
    Complex& stored = p->TestWave[j][s];
    double m = Abs(record.test[j]) * Abs(p->RcvFactorA[j]);
    const int n = AveragingCount;
    // With 3 sweeps averaged at 2 and a new magnitude of 6, the result is (6 + 3 * 2) / 4 = 3.
    if (AveragingEnabled && n > 0) m = (m + n * Abs(stored)) / (n + 1);
    // A zero wave has no phase, and atan2 could return pi for a negative zero.
    const double theta = stored.re == 0 && stored.im == 0 ? 0.0 : std::atan2(stored.im, stored.re);
    stored = Polar(m, theta);
  }
}

void TRawScanRange::StoreVoltReadings(int s, int i, const std::int32_t raw[2]) {
  TRawScanPoint* p = RawPoint(i);
  const ISweepServices& tables = SweepServices();
  for (int k = 0; k < 2; ++k) {
    // A raw value of 98304 is 1.5.
    double v = raw[k] / 65536.0;
    if (RcvCorrection) {
      const int range = VoltRange[k] == 0 ? 0 : 1;
      // The offset comes off before the gain, so it is in uncorrected units.
      v = tables.GetVoltGain(range, k) * (v - tables.GetVoltOffset(range, k));
    }
    Average(p->VoltReading[k][s], v);
  }
}

}  // namespace orbel
