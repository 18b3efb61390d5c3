// Error correction, the first stage of a point: the correction tables' terms applied to the
// measured ratios of a source port's column, by the method code of each pair's table.
#include "model/error_correction_stage.h"

#include <vector>

#include "foundation/abort.h"
#include "foundation/complex_matrix.h"
#include "foundation/one_port.h"
#include "model/scan_range.h"

namespace orbel {

namespace {
void CheckPort(int p) {
  if (p < 0 || p > 1) throw EAbort("Invalid port index", 221);
}
inline ErrorTerms TermsOf(const TCorrPoint& p) { return ErrorTerms{p.Tracking, p.Directivity, p.Match}; }
// The receiver's wave while port s drives, over the reference wave of that same source.
inline Complex Ratio(const TRawScanPoint& p, int r, int s) { return p.TestWave[r][s] / p.RefWave[s][s]; }
}  // namespace

// Must run again after a change of tables: CorrectColumn reads these flags and doesn't check the
// set itself. If one of the four tables is missing, no pair of the set gets its flag.
void ErrorCorrectionStage::Prepare(const TScanRange& range) {
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) {
      const TCorrRange* t = range.CorrTables[r][s].get();
      fullSet_[r][s] = t && t->Method() == CalMethod::TwoPort && IsFullTwoPortSetUsable(range, *t);
    }
}

// The calibration ports are checked first because they index the table slots below. For ports 0
// and 1 the loops visit [0][0], [0][1], [1][0] and [1][1]; one missing, unusable or different
// table fails the whole set.
bool ErrorCorrectionStage::IsFullTwoPortSetUsable(const TScanRange& range, const TCorrRange& k) {
  if (!range.UsableCalPorts(k)) return false;
  for (int a : {k.CalPorts[0], k.CalPorts[1]})
    for (int b : {k.CalPorts[0], k.CalPorts[1]}) {
      const TCorrRange* t = range.CorrTables[a][b].get();
      if (!t || t->Method() != CalMethod::TwoPort || !t->IsUsable()) return false;
    }
  return true;
}

// Corrects the reflection first and the transmission after it, because the one-path form reads the
// corrected block[s][s]. Results go straight into the block, and an element whose method writes
// nothing keeps its earlier content.
void ErrorCorrectionStage::CorrectColumn(TScanRange& range, int s, int i, Complex (&block)[2][2]) const {
  CheckPort(s);
  const TScanPoint& p = *range.ScanPoint(i);
  const size_t at = static_cast<size_t>(i);
  // correctedAfter names the source port after whose arrival a pair is corrected; for another s
  // this step leaves the reflection alone.
  if (range.paths_.correctedAfter[s][s] == s) {
    const TCorrRange* installed = range.CorrTables[s][s].get();
    // k stays null when correction is off or the table is missing or unusable. The resampled table
    // has a point for each sweep point, so index i fits both.
    const TCorrRange* k = range.CorrectionEnabled && installed && installed->IsUsable() ? range.Resampled(s, s) : nullptr;
    const Complex m = Ratio(p, s, s);
    bool done = false;
    if (k) {
      const TCorrPoint& t = k->Points[at];
      switch (k->Method()) {
        case CalMethod::ResponseOpen:
        case CalMethod::ResponseShort:
          // The response methods work on top of the factory system correction, while the one-port
          // and one-path methods below take the raw ratio.
          block[s][s] = BilinearCorrect(p.ApplySystemCorrection(s, s, m), t.Directivity, t.Tracking, t.Match);
          done = true;
          break;
        case CalMethod::OnePort:
        case CalMethod::OnePath:
          block[s][s] = BilinearCorrect(m, t.Directivity, t.Tracking, t.Match);
          done = true;
          break;
        case CalMethod::TwoPort:
          if (fullSet_[s][s]) {
            // Writes all four elements, so the other source's column changes here too.
            CorrectNPort(range, k->CalPorts, 2, i, block);
            done = true;
          }
          break;
        case CalMethod::ResponseThru:
        case CalMethod::Trl:
          done = true;  // these methods don't write the reflection
          break;
        default:
          break;  // three- and four-port sets can't be complete on two ports
      }
    }
    // Reached without a usable table, with an incomplete two-port set, or with a method the switch
    // doesn't handle.
    if (!done) block[s][s] = p.ApplySystemCorrection(s, s, m);
  }
  for (int r = 0; r < 2; ++r) {
    if (r == s || range.paths_.correctedAfter[r][s] != s) continue;
    const TCorrRange* installed = range.CorrTables[r][s].get();
    const TCorrRange* k = range.CorrectionEnabled && installed && installed->IsUsable() ? range.Resampled(r, s) : nullptr;
    const Complex m = Ratio(p, r, s);
    if (!k) {
      // Without a table a transmission stays the raw ratio; the system correction is applied to
      // reflections only.
      block[r][s] = m;
      continue;
    }
    const TCorrPoint& t = k->Points[at];
    switch (k->Method()) {
      case CalMethod::OnePath: {
        const TCorrRange* reflInstalled = range.CorrTables[s][s].get();
        if (!reflInstalled || !reflInstalled->IsUsable()) {
          block[r][s] = m;  // without its reflection partner the one-path form has no match
          break;
        }
        // The source match comes from the reflection table of the same source, since the
        // transmission table supplies only tracking and directivity here.
        const Complex es = range.Resampled(s, s)->Points[at].Match;
        block[r][s] = OnePathTransmissionCorrect(m, block[s][s], es, t.Tracking, t.Directivity);
        break;
      }
      case CalMethod::ResponseThru:
        block[r][s] = ResponseCorrect(m, t.Tracking, t.Directivity);
        break;
      case CalMethod::TwoPort:
        // Writing the raw ratio with a complete set would overwrite the value CorrectNPort has
        // just stored.
        if (!fullSet_[r][s]) block[r][s] = m;
        break;  // a complete set wrote the whole column with the reflection
      case CalMethod::Trl:
        break;
      case CalMethod::ResponseOpen:
      case CalMethod::ResponseShort:
      case CalMethod::OnePort:
        break;  // reflection methods leave the transmission as it was
      default:
        block[r][s] = m;  // three- and four-port sets and codes of no method: the raw ratio
        break;
    }
  }
}

// The caller must have made sure that all four tables are usable and that both sources have been
// measured; neither is tested here. The math sees a as its first port and b as its second, so with
// a = 1 and b = 0 the result m[1][0] lands in block[0][1].
void ErrorCorrectionStage::CorrectFullTwoPort(TScanRange& range, int a, int b, int i, Complex (&block)[2][2]) const {
  CheckPort(a);
  CheckPort(b);
  const TScanPoint& p = *range.ScanPoint(i);
  const size_t at = static_cast<size_t>(i);
  // Both ratios of a source share its reference wave: one quotient per source.
  const Complex ra = Complex{1, 0} / p.RefWave[a][a], rb = Complex{1, 0} / p.RefWave[b][b];
  // The order is aa, ba, ab, bb for the ratios, but aa, bb, ba, ab for the terms. The types are
  // alike, so a swap would still compile.
  const Mat2 s = FullTwoPortCorrect(p.TestWave[a][a] * ra, p.TestWave[b][a] * ra, p.TestWave[a][b] * rb, p.TestWave[b][b] * rb,
                                    TermsOf(range.Resampled(a, a)->Points[at]), TermsOf(range.Resampled(b, b)->Points[at]),
                                    TermsOf(range.Resampled(b, a)->Points[at]), TermsOf(range.Resampled(a, b)->Points[at]));
  block[a][a] = s.m[0][0];
  block[b][a] = s.m[1][0];
  block[a][b] = s.m[0][1];
  block[b][b] = s.m[1][1];
}

// Two ports take the direct two-port form, which leaves the table check to the caller; other
// counts go through the general matrix solution. With n below 1 the block is unchanged.
void ErrorCorrectionStage::CorrectNPort(TScanRange& range, const int* ports, int n, int i, Complex (&block)[2][2]) const {
  if (n == 2) return CorrectFullTwoPort(range, ports[0], ports[1], i, block);
  if (n < 1) return;
  for (int j = 0; j < n; ++j) CheckPort(ports[j]);
  const TRawScanPoint& p = *range.RawPoint(i);
  const size_t at = static_cast<size_t>(i);
  const size_t count = static_cast<size_t>(n);
  ComplexMatrix test(n, n);
  std::vector<Complex> ref(count);
  std::vector<ErrorTerms> terms(count * count);
  for (int j = 0; j < n; ++j) {
    ref[static_cast<size_t>(j)] = p.RefWave[ports[j]][ports[j]];
    for (int k = 0; k < n; ++k) {
      const TCorrRange* installed = range.CorrTables[ports[j]][ports[k]].get();
      // Nothing has been written to the block yet, so one unusable table leaves it wholly as it
      // was.
      if (!installed || !installed->IsUsable()) return;
      // Row by row, receiving port first: with n = 3, j = 1 and k = 2 use entry 5.
      terms[static_cast<size_t>(j) * count + static_cast<size_t>(k)] =
          TermsOf(range.GetInterpolatedCorrection(ports[j], ports[k])->Points[at]);
      // The waves go in undivided; their reference waves are passed separately in ref.
      test[j][k] = p.TestWave[ports[j]][ports[k]];
    }
  }
  const ComplexMatrix s = NPortCorrect(test, ref, terms);
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) block[ports[j]][ports[k]] = s[j][k];
}

}  // namespace orbel
