/*
 * Keeps the measurements of one standard class by subclass and merges them into a single vector
 * over the scan's points. The Store methods gather a vector from the scan or take the caller's,
 * and pass it to CommitSubclass, which checks it, fits a sliding load where the standard is one,
 * gives the subclass rank 0 and calls Merge. Merge picks for each point the best-ranked subclass
 * whose standard covers the frequency, and sets Complete if no point is left over. The point
 * getters read the result of the last merge, so their indices refer to that scan.
 */
#include "calkit/data/class_data.h"

#include "calkit/kits/cal_kit.h"
#include "foundation/errors.h"
#include "foundation/numerics/fitting.h"
#include "model/scan_range.h"

#include <optional>
#include <utility>

namespace orbel {

namespace {

bool HasData(const DataVector& v) { return !v.empty(); }

}  // namespace

// An unknown rule leaves the frequency as it is. With kIfLoMinusRf and lo at 5 GHz, a sweep from 1
// to 2 GHz becomes 4 down to 3 GHz, so callers cannot count on rising order.
double ConvertMixerFrequency(int rule, double lo, double f) {
  switch (rule) {
    case kIfRfPlusLo: return f + lo;
    case kIfRfMinusLo: return f - lo;
    case kIfLoMinusRf: return lo - f;
    default: return f;
  }
}

void CheckCalPort(int port) {
  if (port < 0 || port > 1) throw InvalidPortIndex();
}

// Only (0,1) and (1,0) pass.
void CheckCalPair(int r, int s) {
  CheckCalPort(r);
  CheckCalPort(s);
  if (r == s) throw InvalidPortIndex();
}

void CheckCalSubclass(int k) {
  if (k < 0 || k >= kCalSubclasses) throw InvalidSubclassNumber();
}

const TSubclassData& TClassData::Sub(int k) const {
  CheckCalSubclass(k);
  return Subclasses[static_cast<std::size_t>(k)];
}

// Returns whether there was anything to erase, so each field is tested before it is reset.
bool TClassData::Clear() {
  bool changed = Complete || Measured;
  for (TSubclassData& s : Subclasses) {
    changed = changed || s.Rank != -1 || s.StdIndex != -1 || s.Used || HasData(s.Data);
    s.Rank = -1;
    s.StdIndex = -1;
    s.Used = false;
    s.Data.clear();
    for (DataVector& p : s.SlidingData) {
      // Sliding positions are tested separately, since they can be present while Measured is still
      // false.
      changed = changed || HasData(p);
      p.clear();
    }
  }
  Complete = Measured = false;
  return changed;
}

// Counts filled slots, not the highest one: with only slots 0 and 2 filled the result is 2.
int TClassData::GetSlidingCount(int k) const {
  int n = 0;
  for (const DataVector& p : Sub(k).SlidingData) n += HasData(p) ? 1 : 0;
  return n;
}

bool TClassData::IsSlidingMeasured(int k, int position) const {
  if (k < 0 || k >= kCalSubclasses || position < 0 || position >= kSlidingPositions) throw ExecutionErrorCapitalised();
  return HasData(Subclasses[static_cast<std::size_t>(k)].SlidingData[static_cast<std::size_t>(position)]);
}

// Before the first merge the vector is empty and every index throws. A point that no standard
// covers does not throw but reads as zero; GetPointSubclass gives -1 for it.
Complex TClassData::GetMergedValue(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= MergedData.size()) throw NoCalibrationMeasurementData();
  return MergedData[static_cast<std::size_t>(i)];
}

int TClassData::GetPointSubclass(int i) const {
  if (i < 0 || static_cast<std::size_t>(i) >= PointSubclass.size()) throw ExecutionErrorCapitalised();
  return PointSubclass[static_cast<std::size_t>(i)];
}

// ---- layer 1

namespace {

DataVector MeasuredElements(const TScanRange& range, int row, int column) {
  CheckCalPort(row);
  CheckCalPort(column);
  DataVector data(static_cast<std::size_t>(range.Plan().Count()));
  for (int i = 0; i < range.Plan().Count(); ++i) data[static_cast<std::size_t>(i)] = range.ScanPoint(i)->Data[row][column];
  return data;
}

}  // namespace

void TClassData::StoreMeasured(int k, const TScanRange& range, int sliding, int stdIndex, const TCalKit& kit, int row,
                               int column) {
  CheckCalSubclass(k);
  CommitSubclass(k, MeasuredElements(range, row, column), range, FrequencyView{}, sliding, stdIndex, kit);
}

void TClassData::StoreMeasuredConverted(int k, const TScanRange& range, int sliding, int stdIndex, const TCalKit& kit,
                                        int row, int column, double lo, int rule) {
  CheckCalSubclass(k);
  CommitSubclass(k, MeasuredElements(range, row, column), range, FrequencyView{true, lo, rule}, sliding, stdIndex,
                 kit);
}

// Takes the ratio from the raw receiver readings, where StoreMeasured takes the scan's S-parameter
// data.
void TClassData::StoreWaveRatio(int k, const TScanRange& range, int sliding, int stdIndex, const TCalKit& kit,
                                int receiver, int source) {
  CheckCalSubclass(k);
  CheckCalPort(receiver);
  CheckCalPort(source);
  DataVector data(static_cast<std::size_t>(range.Plan().Count()));
  for (int i = 0; i < range.Plan().Count(); ++i)
    data[static_cast<std::size_t>(i)] = MeasuredRatio(*range.Raw().RawPoint(i), receiver, source);
  CommitSubclass(k, std::move(data), range, FrequencyView{}, sliding, stdIndex, kit);
}

void TClassData::StoreVector(int k, const TScanRange& range, int sliding, const DataVector& data, int stdIndex,
                             const TCalKit& kit) {
  CheckCalSubclass(k);
  if (data.size() != static_cast<std::size_t>(range.Plan().Count())) throw ExecutionErrorCapitalised();
  CommitSubclass(k, data, range, FrequencyView{}, sliding, stdIndex, kit);
}

// Every check runs before the first write, so a refused commit leaves the block as it was.
void TClassData::CommitSubclass(int k, DataVector data, const TScanRange& range, FrequencyView view, int sliding,
                                int stdIndex, const TCalKit& kit) {
  const std::size_t n = static_cast<std::size_t>(range.Plan().Count());
  if (data.size() != n) throw ExecutionErrorCapitalised();
  if (stdIndex < 0 || stdIndex >= kit.StdCount()) throw StandardDoesNotExist();
  TSubclassData& sub = Subclasses[static_cast<std::size_t>(k)];

  if (kit.GetStd(stdIndex).StdType == kStdSlidingLoad) {
    if (sliding >= kSlidingPositions) throw ExecutionErrorCapitalised();
    int position = sliding;
    // A negative position means the first empty slot. The loop stops short of the last slot
    // because that is the answer in both remaining cases: it is the only one empty, or all are
    // full and it is overwritten.
    if (position < 0) {
      position = kSlidingPositions - 1;
      for (int p = 0; p < kSlidingPositions - 1; ++p)
        if (!HasData(sub.SlidingData[static_cast<std::size_t>(p)])) {
          position = p;
          break;
        }
    }
    DataVector& slot = sub.SlidingData[static_cast<std::size_t>(position)];
    // Counts as if the new data were already in place; the slot being replaced is skipped so that
    // measuring a position again does not count twice.
    int filled = HasData(data) ? 1 : 0;
    for (int p = 0; p < kSlidingPositions; ++p)
      if (p != position && HasData(sub.SlidingData[static_cast<std::size_t>(p)])) ++filled;
    // Too few positions for a fit: the data wait in their slot, and the ranks and the merged
    // result stay as they are.
    if (filled < kMinSlidingPositions) {
      slot = std::move(data);
      return;
    }
    // Fit with the new position in its slot; a refused fit puts the old one back.
    std::swap(slot, data);
    try {
      DataVector fitted = FitSlidingLoad(sub.SlidingData);
      if (fitted.size() != n) throw ExecutionErrorCapitalised();
      // From here the fitted vector is committed like an ordinary measurement. The size test above
      // throws inside the try, so it restores the slot as well.
      data = std::move(fitted);
    } catch (...) {
      std::swap(slot, data);
      throw;
    }
  }

  sub.Data = std::move(data);
  sub.StdIndex = stdIndex;
  sub.StartFrequency = view(range.Plan().FrequencyStart);
  sub.StopFrequency = view(range.Plan().FrequencyStop);
  Measured = true;

  const int old = sub.Rank;
  // Moves this subclass to the front and shifts back only those that were ahead of it. With A, B,
  // C at ranks 0, 1, 2, storing C gives limit 1, so A becomes 1, B 2 and C 0. Storing B instead
  // gives limit 0 and leaves C at 2. A subclass without a rank pushes back every ranked one.
  const int limit = old < 0 ? kCalSubclasses : old - 1;
  for (TSubclassData& s : Subclasses)
    if (s.Rank >= 0 && s.Rank <= limit) ++s.Rank;
  sub.Rank = 0;
  Merge(range, view, kit);
}

void TClassData::Merge(const TScanRange& range, FrequencyView view, const TCalKit& kit) {
  const int n = range.Plan().Count();
  std::vector<double> f(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) f[static_cast<std::size_t>(i)] = view(range.Plan().GetPointFrequency(i));

  PointSubclass.assign(static_cast<std::size_t>(n), -1);
  // Runs from the worst rank to the best, so a better one overwrites. If rank 0 covers up to 3 GHz
  // and rank 1 up to 9 GHz, a point at 2 GHz ends with rank 0 and one at 5 GHz with rank 1.
  for (int rank = kCalSubclasses - 1; rank >= 0; --rank)
    for (int j = 0; j < kCalSubclasses; ++j) {
      const TSubclassData& s = Subclasses[static_cast<std::size_t>(j)];
      // A subclass left from another point count (a clear held off by the lock), or whose
      // standard the kit no longer has, supplies no point.
      if (s.Rank != rank || s.Data.size() != static_cast<std::size_t>(n)) continue;
      if (s.StdIndex < 0 || s.StdIndex >= kit.StdCount()) continue;
      const TCalStd& standard = kit.GetStd(s.StdIndex);
      for (int i = 0; i < n; ++i) {
        const double fi = f[static_cast<std::size_t>(i)];
        // The margin of 1 at either end keeps a point on the band edge from being lost to
        // rounding.
        if (standard.Fmin - 1 <= fi && fi <= standard.Fmax + 1) PointSubclass[static_cast<std::size_t>(i)] = j;
      }
    }

  for (TSubclassData& s : Subclasses) {
    // Starting values for the search below; a subclass that supplies no point keeps a minimum
    // above its maximum.
    s.MinUsedFrequency = 999e9;
    s.MaxUsedFrequency = 0;
    s.Used = false;
  }
  MergedData.assign(static_cast<std::size_t>(n), Complex{});
  Complete = true;
  for (int i = 0; i < n; ++i) {
    const int j = PointSubclass[static_cast<std::size_t>(i)];
    // One uncovered point makes the block incomplete, but the other points are still merged.
    if (j < 0) {
      Complete = false;
      continue;
    }
    TSubclassData& s = Subclasses[static_cast<std::size_t>(j)];
    const double fi = f[static_cast<std::size_t>(i)];
    MergedData[static_cast<std::size_t>(i)] = s.Data[static_cast<std::size_t>(i)];
    if (fi < s.MinUsedFrequency) s.MinUsedFrequency = fi;
    if (fi > s.MaxUsedFrequency) s.MaxUsedFrequency = fi;
    s.Used = true;
  }
}

// At each frequency the reflections of a sliding load lie on a circle as the load moves, and the
// centre is the value sought. Positions reading 0.3+0.1i, 0.1+0.3i and -0.1+0.1i lie 0.2 from
// 0.1+0.1i, which becomes the fitted point.
DataVector FitSlidingLoad(const std::array<DataVector, kSlidingPositions>& positions) {
  std::size_t m = 0;
  bool first = true;
  for (const DataVector& p : positions) {
    if (!HasData(p)) continue;
    // The first filled slot sets the length and the others must match it, as p[i] below is read
    // without a further check. With no slot filled the result is empty.
    if (first) m = p.size();
    else if (p.size() != m) throw ExecutionErrorCapitalised();
    first = false;
  }
  DataVector fitted(m);
  std::vector<double> x, y;
  for (std::size_t i = 0; i < m; ++i) {
    x.clear();
    y.clear();
    for (const DataVector& p : positions)
      if (HasData(p)) {
        x.push_back(p[i].re);
        y.push_back(p[i].im);
      }
    const std::optional<Circle> taubin = FitCircleTaubin(x, y);
    // The Kasa fit steps in for points where the Taubin fit returns no circle.
    const Circle c = taubin ? *taubin : FitCircleKasa(x, y);
    fitted[i] = Complex{c.x, c.y};
  }
  return fitted;
}

}  // namespace orbel
