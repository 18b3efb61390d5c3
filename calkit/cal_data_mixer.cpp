// The thru of a thru addition, and the scalar-mixer calibration's standards per frequency set
// with its error terms, taken from an installed two-port calibration or written into tables.
#include "calkit/cal_data.h"

#include "calkit/cal_index.h"
#include "calkit/cal_kit.h"
#include "foundation/errors.h"
#include "model/correction_tables.h"
#include "calkit/switch_corrected.h"
#include "model/scan_range.h"

#include <algorithm>
#include <utility>

namespace orbel {

namespace {

using cal_index::Index;

// Frequency sets are numbered 0 and 1 like the ports, so the port check serves for them.
void CheckSet(int f) { CheckCalPort(f); }

}  // namespace

void TCalData::StoreAdditionThru(int a, int b, const TScanRange& range) {
  CheckCalPair(a, b);
  const std::size_t n = Index(range.Count());
  // Corrected vectors belong to the previous sweep. Emptying them first makes
  // IsAdditionThruCorrected answer false until a corrected store fills them again.
  for (auto* v : {&AdditionThruTransCorrected, &AdditionThruMatchCorrected}) {
    (*v)[Index(a)][Index(b)].clear();
    (*v)[Index(b)][Index(a)].clear();
  }
  DataVector &tab = AdditionThruTrans[Index(a)][Index(b)], &tba = AdditionThruTrans[Index(b)][Index(a)];
  DataVector &mab = AdditionThruMatch[Index(a)][Index(b)], &mba = AdditionThruMatch[Index(b)][Index(a)];
  // All four vectors get the length of the sweep before the loop writes by index. An empty range
  // leaves them empty, which counts as not measured.
  for (DataVector* v : {&tab, &tba, &mab, &mba}) v->resize(n);
  for (int i = 0; i < range.Count(); ++i) {
    const auto& s = range.ScanPoint(i)->Data;
    // Transmission [a][b] takes s[a][b], and match [a][b] takes the reflection at b, the second
    // port. With a = 0 and b = 1, match [0][1] holds s[1][1] and match [1][0] holds s[0][0].
    tab[Index(i)] = s[a][b];
    tba[Index(i)] = s[b][a];
    mab[Index(i)] = s[b][b];
    mba[Index(i)] = s[a][a];
  }
}

void TCalData::StoreAdditionThruCorrected(int a, int b, const TScanRange& range) {
  // The raw store must come first because it empties the corrected vectors; run afterwards, it
  // would wipe the results moved in below.
  StoreAdditionThru(a, b, range);
  std::array<DataVector, 4> c = SwitchCorrectedVectors(range, a, b);  // aa, ba, ab, bb
  // Follows the layout of the raw vectors: the reflection at a belongs to match [b][a], and the
  // one at b to match [a][b].
  AdditionThruMatchCorrected[Index(b)][Index(a)] = std::move(c[0]);
  AdditionThruTransCorrected[Index(b)][Index(a)] = std::move(c[1]);
  AdditionThruTransCorrected[Index(a)][Index(b)] = std::move(c[2]);
  AdditionThruMatchCorrected[Index(a)][Index(b)] = std::move(c[3]);
}

// Common end of the three reflection stores. The port is passed twice because a reflection is
// received at the port that drives it. Callers must have checked p and f, which index the block
// directly.
void TCalData::StoreMixerReflection(PairArray<TClassData>& block, int p, int f, int sliding, int subclass,
                                    int stdIndex, const TScanRange& range) {
  // New standards make the terms obsolete; a refused store keeps them.
  block[Index(p)][Index(f)].StoreWaveRatio(subclass, range, sliding, stdIndex, Kit(), p, p);
  ClearMixerTerms();
}

// The checks come before the kit lookup and the indexing, so a bad port, set or subclass is
// refused while the data is still unchanged. Of the reflection stores, this one alone takes a
// sliding position.
void TCalData::StoreMixerLoad(int p, int f, int sliding, int subclass, const TScanRange& range) {
  CheckCalPort(p);
  CheckSet(f);
  CheckCalSubclass(subclass);
  StoreMixerReflection(MixerLoad, p, f, sliding, subclass, Kit().GetLoadStd(p, subclass), range);
}

void TCalData::StoreMixerOpen(int p, int f, int subclass, const TScanRange& range) {
  CheckCalPort(p);
  CheckSet(f);
  CheckCalSubclass(subclass);
  // Position 0 is passed because an open has no sliding positions; the short below does the same.
  StoreMixerReflection(MixerOpen, p, f, 0, subclass, Kit().GetOpenStd(p, subclass), range);
}

void TCalData::StoreMixerShort(int p, int f, int subclass, const TScanRange& range) {
  CheckCalPort(p);
  CheckSet(f);
  CheckCalSubclass(subclass);
  StoreMixerReflection(MixerShort, p, f, 0, subclass, Kit().GetShortStd(p, subclass), range);
}

// One sweep fills two records with the same subclass and standard: the transmission from s to r,
// and the match seen at s. Terms are dropped only after both stores succeed, so an exception from
// either keeps them.
void TCalData::StoreMixerThru(int r, int s, int subclass, const TScanRange& range, int f) {
  CheckCalPair(r, s);
  CheckSet(f);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  const int standard = kit.GetThruStd(r, s, subclass);
  MixerThruTrans[Index(r)][Index(s)][Index(f)].StoreWaveRatio(subclass, range, 0, standard, kit, r, s);
  MixerThruMatch[Index(r)][Index(s)][Index(f)].StoreWaveRatio(subclass, range, 0, standard, kit, s, s);
  ClearMixerTerms();
}

void TCalData::StoreMixerThruCorrected(int a, int b, int subclass, const TScanRange& range, int f) {
  CheckCalPair(a, b);
  CheckSet(f);
  CheckCalSubclass(subclass);
  const std::array<DataVector, 4> c = SwitchCorrectedVectors(range, a, b);  // aa, ba, ab, bb
  const TCalKit& kit = Kit();
  const int standard = kit.GetThruStd(a, b, subclass);
  // A single corrected sweep fills both directions, so both must name the same standard. The test
  // stands before the first store, so a mismatch changes no block.
  if (standard != kit.GetThruStd(b, a, subclass)) throw DifferForwardReverseThru();
  MixerThruMatchCorrected[Index(a)][Index(b)][Index(f)].StoreVector(subclass, range, 0, c[3], standard, kit);
  MixerThruTransCorrected[Index(a)][Index(b)][Index(f)].StoreVector(subclass, range, 0, c[2], standard, kit);
  MixerThruTransCorrected[Index(b)][Index(a)][Index(f)].StoreVector(subclass, range, 0, c[1], standard, kit);
  MixerThruMatchCorrected[Index(b)][Index(a)][Index(f)].StoreVector(subclass, range, 0, c[0], standard, kit);
}

// Copies the terms of an installed two-port calibration into frequency set f. When the correction
// does not fit, it returns without an exception and the earlier terms stay as they were.
void TCalData::TakeMixerTermsFromCalibration(int a, int b, TScanRange& range, int f) {
  CheckCalPair(a, b);
  CheckSet(f);
  ClearMixerStandards();
  // Calibrations list their lower port first, so the pair is sorted before the comparison with
  // CalPorts: a call with (1, 0) gives i = 0 and j = 1.
  const int i = std::min(a, b), j = std::max(a, b);
  TCorrRange* ii = range.GetInterpolatedCorrection(i, i);
  TCorrRange* ji = range.GetInterpolatedCorrection(j, i);
  TCorrRange* ij = range.GetInterpolatedCorrection(i, j);
  TCorrRange* jj = range.GetInterpolatedCorrection(j, j);
  const std::size_t n = Index(range.Count());
  for (const TCorrRange* t : {ii, ji, ij, jj}) {
    // A TRL set carries the two-port code too; only a full two-port calibration has the
    // terms the mixer calibration reads.
    if (!t || t->Type != static_cast<int>(orbel::CalMethod::TwoPort) || t->CalTypeEx == "TRL/LRL") return;
    // The terms are copied point by point without interpolation here, so each table needs exactly
    // as many points as the sweep.
    if (t->CalPorts[0] != i || t->CalPorts[1] != j || t->Points.size() != n) return;
  }
  const std::size_t fi = Index(f);
  // Sizing starts only after all four tables have passed, so a rejected table cannot leave vectors
  // half replaced.
  for (auto* v : {&MixerED, &MixerER, &MixerES})
    for (int p : {i, j}) (*v)[Index(p)][fi].resize(n);
  for (auto* v : {&MixerET, &MixerEL}) {
    (*v)[Index(j)][Index(i)][fi].resize(n);
    (*v)[Index(i)][Index(j)][fi].resize(n);
  }
  for (std::size_t k = 0; k < n; ++k) {
    // Diagonal tables supply the terms of a single port, and their Match is the source match ES.
    for (const auto& [p, t] : {std::pair{i, ii}, std::pair{j, jj}}) {
      MixerED[Index(p)][fi][k] = t->Points[k].Directivity;
      MixerER[Index(p)][fi][k] = t->Points[k].Tracking;
      MixerES[Index(p)][fi][k] = t->Points[k].Match;
    }
    // In the off-diagonal tables the same Match field carries the load match EL, so it goes to a
    // different vector.
    MixerET[Index(j)][Index(i)][fi][k] = ji->Points[k].Tracking;
    MixerEL[Index(j)][Index(i)][fi][k] = ji->Points[k].Match;
    MixerET[Index(i)][Index(j)][fi][k] = ij->Points[k].Tracking;
    MixerEL[Index(i)][Index(j)][fi][k] = ij->Points[k].Match;
  }
}

// The four tables share one type and come in the order rq, tpq, tqp, rp, so an exchanged pair
// would compile and fill the wrong terms.
void TCalData::FillMixerCorrection(int p, int q, TCorrRange& rq, TCorrRange& tpq, TCorrRange& tqp, TCorrRange& rp,
                                   int f) const {
  CheckCalPair(p, q);
  CheckSet(f);
  const std::size_t fi = Index(f), pi = Index(p), qi = Index(q);
  const std::size_t n = rp.Points.size();
  // Terms shorter than the tables would be read past their end.
  bool fits = rq.Points.size() == n && tpq.Points.size() == n && tqp.Points.size() == n;
  for (const auto* v : {&MixerER, &MixerED, &MixerES})
    fits = fits && (*v)[pi][fi].size() >= n && (*v)[qi][fi].size() >= n;
  for (const auto* v : {&MixerET, &MixerEL}) fits = fits && (*v)[qi][pi][fi].size() >= n && (*v)[pi][qi][fi].size() >= n;
  // Thrown before the first write, so the tables stay untouched when something is too short.
  // Longer terms are accepted: tables of 201 points take the first 201 of 401 terms.
  if (!fits) throw ExecutionError();
  for (std::size_t k = 0; k < n; ++k) {
    rp.Points[k].Tracking = MixerER[pi][fi][k];
    rp.Points[k].Directivity = MixerED[pi][fi][k];
    rp.Points[k].Match = MixerES[pi][fi][k];
    rq.Points[k].Tracking = MixerER[qi][fi][k];
    rq.Points[k].Directivity = MixerED[qi][fi][k];
    rq.Points[k].Match = MixerES[qi][fi][k];
    // The index order follows the table's name: tqp reads [q][p] and tpq reads [p][q].
    tqp.Points[k].Tracking = MixerET[qi][pi][fi][k];
    tqp.Points[k].Match = MixerEL[qi][pi][fi][k];
    tpq.Points[k].Tracking = MixerET[pi][qi][fi][k];
    tpq.Points[k].Match = MixerEL[pi][qi][fi][k];
  }
}

// Looks at the terms of both frequency sets, ten vectors per set: three for each port and two for
// each direction. One empty vector among others of 201 points makes the answer false.
bool TCalData::IsPortPairDataComplete(int a, int b) const {
  CheckCalPair(a, b);
  std::size_t length = 0;
  bool first = true, same = true;
  // The first vector sets the length that the later ones are compared with.
  auto take = [&](const DataVector& v) {
    if (first) length = v.size();
    else if (v.size() != length) same = false;
    first = false;
  };
  for (int f = 0; f < 2; ++f) {
    for (int p : {a, b})
      for (const auto* v : {&MixerED, &MixerER, &MixerES}) take((*v)[Index(p)][Index(f)]);
    for (const auto* v : {&MixerET, &MixerEL}) {
      take((*v)[Index(a)][Index(b)][Index(f)]);
      take((*v)[Index(b)][Index(a)][Index(f)]);
    }
  }
  // Vectors that are all empty agree in length too, so the length must also be non-zero.
  return same && length != 0;
}

}  // namespace orbel
