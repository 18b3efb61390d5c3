#pragma once
// Error correction, the first stage of a point. Owns the installed correction tables of every
// kind (system, reference, offset-mode, receiver and power), their copies resampled onto the
// present points with their interpolation states, and answers which correction applies. Per
// point it corrects the column of the source port that just arrived by the method code
// (CalMethod) of each pair's resampled table, the factory system correction where no table
// applies, and the offset paths by their offset-mode tables. Holds what each change decides
// once: which pairs belong to a complete, usable two-port set. Callers reach it through
// TScanRange::Corrections(); the switches stay in the range's settings (Switches()), which
// this stage sets where a usable table turns them on.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "foundation/numerics/complex.h"
#include "model/stages/correction_tables.h"
#include "model/raw/raw_scan_range.h"

namespace orbel {

class TScanRange;

// Both measured ratios of source port s's column at point `at` (ratio[r] of path (r, s)). They
// share the source's reference wave: formed side by side from values read first, the
// divisor's scaling is worked out once.
[[gnu::always_inline]] inline void ColumnRatios(const RawPointColumns& p, int s, std::size_t at, Complex (&ratio)[2]) {
  const Complex ref = p.RefWave(s, s, at), test0 = p.TestWave(0, s, at), test1 = p.TestWave(1, s, at);
  ratio[0] = test0 / ref;
  ratio[1] = test1 / ref;
}

// What a column no table corrects comes to: both ratios, the reflection by the factory terms.
struct PlainColumn {
  Complex reflection;    // path (s, s)
  Complex transmission;  // path (1 - s, s)
};
[[gnu::always_inline]] inline PlainColumn PlainColumnOf(const RawPointColumns& p, int s, std::size_t at) {
  Complex ratio[2];
  ColumnRatios(p, s, at, ratio);
  return {ApplySystemCorrection(p, s, s, at, ratio[s]), ratio[1 - s]};
}
// The same from the ratios as the arriving record forms them.
[[gnu::always_inline]] inline PlainColumn PlainColumnOf(const RawPointColumns& p, int s, std::size_t at,
                                                        const RecordRatios& ratio) {
  return {ApplySystemCorrection(p, s, at, ratio.num[s], ratio.den), ratio.num[1 - s] / ratio.den};
}

class ErrorCorrectionStage {
public:
  // The stage of `range`, which holds it for its whole life.
  explicit ErrorCorrectionStage(TScanRange& range) : range_(range) {}
  ErrorCorrectionStage(const ErrorCorrectionStage&) = delete;
  ErrorCorrectionStage& operator=(const ErrorCorrectionStage&) = delete;

  void Prepare();

  // ---- installing and removing tables
  void SetCorrection(int r, int s, std::unique_ptr<TCorrRange> table);
  void SetReferenceCorrection(int r, int s, std::unique_ptr<TCorrRange> table);
  void SetFomCorrection(int r, int s, std::unique_ptr<TFOMCorrRange> table);
  void SetTestRcvCorrection(int port, std::unique_ptr<TRcvCorrRange> table);
  void SetRefRcvCorrection(int port, std::unique_ptr<TRcvCorrRange> table);
  void SetPowerCorrRange(int port, std::unique_ptr<TPowerCorrRange> table);
  // The pair form of a port's power correction table: n, then frequency and correction of each
  // point. The single value 0 removes the table. A count that is not a whole number matching
  // 2n + 1 values, a non-finite value, or a table that could not be used (fewer than two points,
  // frequencies not in one direction) is "Execution error" (200), the installed table and the
  // port's switch kept; a usable table switches the port's correction on.
  void SetPowerCorrTableList(int port, const std::vector<double>& list);
  // The installed table in that form; [0] when there is none or it cannot be used.
  std::vector<double> GetPowerCorrTableList(int port) const;
  void RemoveCorrRange(int r, int s);
  void RemoveReferenceCorrRange(int r, int s) { referenceTables_[r][s].reset(); }
  void RemoveFomCorrRange(int r, int s);
  void RemoveTestRcvCorrRange(int port);
  void RemoveRefRcvCorrRange(int port);
  void RemoveCalibrationOf(int r, int s);
  void RemoveReferenceCalibrationOf(int r, int s);
  void RemoveFomCalibrationOf(int r, int s);
  void ClearCorrections();
  void ClearFomCorrections();
  void DropResampledCorrection(int r, int s);
  // The three terms of every point of the installed table (r, s) rewritten in place (its
  // stimulus, type and set stay; the other tables of its set too), its resampled copy dropped.
  // False, nothing written, without a table or for a count other than its points'.
  bool RewriteCorrectionTerms(int r, int s, std::span<const TCorrPoint> terms);
  void DropResampledFomCorrection(int r, int s);
  void DropResampledTestRcvCorrection(int port);
  void DropResampledRefRcvCorrection(int port);
  // Every resampled copy goes; each is built again on first use.
  void DropAllResampled();
  // Exchanges the installed tables with another range's (the take-over of a loaded range);
  // the copies of both are resampled again on first use.
  void SwapTables(ErrorCorrectionStage& other);

  // ---- the installed tables and their resampled copies
  // Advanced by every calibration table installed, rewritten or removed here (a swap included),
  // never repeating: what tells a new calibration from the one before, even stamped in the
  // same second.
  std::uint64_t CorrectionGeneration() const { return generation_; }
  const TCorrRange* GetCorrRange(int r, int s) const { return corrTables_[r][s].get(); }
  const TCorrRange* GetReferenceCorrRange(int r, int s) const { return referenceTables_[r][s].get(); }
  const TFOMCorrRange* GetFomCorrRange(int r, int s) const { return fomTables_[r][s].get(); }
  const TRcvCorrRange* GetTestRcvCorrRange(int p) const { return testRcvTables_[p].get(); }
  const TRcvCorrRange* GetRefRcvCorrRange(int p) const { return refRcvTables_[p].get(); }
  TPowerCorrRange* GetPowerCorrRange(int port) const;
  TCorrRange* GetInterpolatedCorrection(int r, int s);
  TFOMCorrRange* GetInterpolatedFomCorrection(int r, int s);
  TRcvCorrRange* GetInterpolatedTestRcvCorrection(int port);
  TRcvCorrRange* GetInterpolatedRefRcvCorrection(int port);

  // ---- what is applied
  bool IsSystemCorrectionActive(int r, int s) const;
  bool IsFomCorrectionActive(int r, int s) const;
  bool IsCorrectionActive(int r, int s) const;
  bool IsRcvCorrActive(int kind, int port) const;
  bool IsPowerCorrActive(int port) const;
  bool HasPortReflectionCal(int port) const;
  bool IsFullSoltCorrection(int r, int s) const;
  // A full two-port table applies only when all four tables of its pair are installed,
  // usable and of that method.
  bool IsFullTwoPortSetUsable(const TCorrRange& k) const;

  // ---- interpolation states
  int GetCorrectionState(int r, int s);
  int GetRcvCorrState(int kind, int port);
  int GetPowerCorrState(int port) const;
  std::string GetPowerCorrStatusText(int port) const;

  // ---- receiver and power correction
  // A wave of receiver r (kind 4 test, 2 reference) at point i divided by its receiver
  // correction factor when that correction is active.
  Complex CorrectReceiverWave(int kind, int r, int i, Complex wave);
  double GetPointPowerCorrection(int port, int i);
  double GetPowerCorrection(int port, double frequency) const;
  void ResetPowerCorrectionState();
  // The largest power correction looked up since the last reset, rounded: it widens the
  // lower power limit.
  double PowerCorrMargin() const { return powerCorrMargin_; }

  // ---- the per-point steps: the arrived column of source port s, the twelve-term form of a
  // port pair, the N-port form, and the offset path's correction into the point's data.
  void CorrectColumn(int s, int i, Complex (&block)[2][2]);
  void CorrectFullTwoPort(int a, int b, int i, Complex (&block)[2][2]);
  // n = 2 is the twelve-term form; any other n solves the N-port model from the tables of
  // every pair of the listed ports (221 for a port outside 0..1). The block is left as it was
  // when a table of the set is missing or unusable.
  void CorrectNPort(const int* ports, int n, int i, Complex (&block)[2][2]);
  void CorrectOffsetPath(int r, int s, int i);
  // A table is installed for a path of source port s's column (whether or not it applies).
  bool HasColumnTables(int s) const { return corrTables_[0][s] || corrTables_[1][s]; }

private:
  // The resampled copy of a table, built in `room` (a dropped copy whose block it reuses) when
  // there is one.
  std::unique_ptr<TCorrRange> BuildInterpolatedCorrection(const TCorrRange& table, int s,
                                                          std::unique_ptr<TCorrRange> room) const;
  // Drops the resampled copy of a pair and keeps its block for the next build: a change of
  // the points drops every copy, and fresh memory costs more than the resampling.
  void RetireCopy(int r, int s);
  std::unique_ptr<TFOMCorrRange> BuildInterpolatedFomCorrection(const TFOMCorrRange& table,
                                                                int r) const;
  std::unique_ptr<TRcvCorrRange> BuildInterpolatedRcvCorrection(const TRcvCorrRange& table,
                                                                int port) const;
  // Installs a receiver table of a port in its slot (a usable one switches the port's
  // receiver correction on); the slot's resampled copy goes.
  void InstallRcvTable(int port, std::unique_ptr<TRcvCorrRange>& slot,
                       std::unique_ptr<TRcvCorrRange>& copy, std::unique_ptr<TRcvCorrRange> table);
  // The column's correction when wholeColumn_ holds: the set's solution, or false when a
  // table of it is no longer usable (the general steps then decide).
  bool CorrectWholeColumn(int s, int i, Complex (&block)[2][2]);
  void CorrectColumnOf(int s, int i, Complex (&block)[2][2]);
  // The resampled table of a pair, built on first use.
  const TCorrRange* Resampled(int r, int s) {
    const TCorrRange* t = corrCopies_[r][s].get();
    return t ? t : GetInterpolatedCorrection(r, s);
  }

  TScanRange& range_;
  std::unique_ptr<TCorrRange> corrTables_[2][2], corrCopies_[2][2], referenceTables_[2][2];
  std::uint64_t generation_ = 0;
  std::unique_ptr<TCorrRange> retiredCopies_[2][2];  // dropped copies, kept for their blocks
  std::unique_ptr<TFOMCorrRange> fomTables_[2][2], fomCopies_[2][2];
  std::unique_ptr<TRcvCorrRange> refRcvTables_[2], refRcvCopies_[2], testRcvTables_[2], testRcvCopies_[2];
  std::unique_ptr<TPowerCorrRange> powerTables_[2];
  double powerCorrMargin_ = 0;
  bool fullSet_[2][2] = {};
  // Source port s's column is corrected whole by a complete two-port set: its reflection's
  // table is of the set and so is every transmission path the column corrects.
  bool wholeColumn_[2] = {};
};

}  // namespace orbel
