// The thru of a thru addition, and the scalar-mixer calibration's standards per frequency set
// with its error terms, taken from an installed two-port calibration or written into tables.
#include "calkit/data/cal_data.h"

#include "calkit/data/cal_index.h"
#include "calkit/kits/cal_kit.h"
#include "foundation/errors.h"
#include "model/stages/correction_tables.h"
#include "calkit/switch_corrected.h"
#include "model/scan_range.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace orbel {

namespace {

using cal_index::Index;

// Frequency sets are numbered 0 and 1 like the ports, so the port check serves for them.
void CheckSet(int f) { CheckCalPort(f); }

}  // namespace

void TCalData::StoreAdditionThru(int a, int b, const TScanRange& range) {
  CheckCalPair(a, b);
  const std::size_t n = Index(range.Plan().Count());
  // The corrected vectors belong to the previous thru. Clearing them makes IsAdditionThruCorrected
  // answer false until a corrected store follows, so old corrected values are not paired with new
  // raw ones.
  for (CalVector kind : {CalVector::AdditionThruTransCorrected, CalVector::AdditionThruMatchCorrected}) {
    vectors_.Clear(PairKey(kind, a, b));
    vectors_.Clear(PairKey(kind, b, a));
  }
  DataVector &tab = vectors_.At(PairKey(CalVector::AdditionThruTrans, a, b));
  DataVector &tba = vectors_.At(PairKey(CalVector::AdditionThruTrans, b, a));
  DataVector &mab = vectors_.At(PairKey(CalVector::AdditionThruMatch, a, b));
  DataVector &mba = vectors_.At(PairKey(CalVector::AdditionThruMatch, b, a));
  for (DataVector* v : {&tab, &tba, &mab, &mba}) v->resize(n);
  for (int i = 0; i < range.Plan().Count(); ++i) {
    const auto& s = range.ScanPoint(i)->Data;
    // A match is filed under the pair whose source port it belongs to. With a = 0 and b = 1,
    // transmission (0, 1) takes s[0][1], and match (0, 1) takes s[1][1], the reflection at source
    // port 1.
    tab[Index(i)] = s[a][b];
    tba[Index(i)] = s[b][a];
    mab[Index(i)] = s[b][b];
    mba[Index(i)] = s[a][a];
  }
}

void TCalData::StoreAdditionThruCorrected(int a, int b, const TScanRange& range) {
  // Has to run first: it empties the corrected vectors, and after the moves below it would erase
  // the new result. It also fills the raw vectors whose lengths IsAdditionThruCorrected compares.
  StoreAdditionThru(a, b, range);
  std::array<DataVector, 4> c = SwitchCorrectedVectors(range, a, b);  // aa, ba, ab, bb
  // c[0] is the reflection at a, which by the filing rule is the match of pair (b, a).
  vectors_.At(PairKey(CalVector::AdditionThruMatchCorrected, b, a)) = std::move(c[0]);
  vectors_.At(PairKey(CalVector::AdditionThruTransCorrected, b, a)) = std::move(c[1]);
  vectors_.At(PairKey(CalVector::AdditionThruTransCorrected, a, b)) = std::move(c[2]);
  vectors_.At(PairKey(CalVector::AdditionThruMatchCorrected, a, b)) = std::move(c[3]);
}

void TCalData::StoreMixerReflection(StdClass cls, int p, int f, int sliding, int subclass, int stdIndex,
                                    const TScanRange& range) {
  // New standards make the terms obsolete; a refused store keeps them.
  standards_.At(PortKey(cls, p, f)).StoreWaveRatio(subclass, range, sliding, stdIndex, Kit(), p, p);
  ClearMixerTerms();
}

void TCalData::StoreMixerLoad(int p, int f, int sliding, int subclass, const TScanRange& range) {
  // The checks come before the kit lookup and before the unchecked At in StoreMixerReflection,
  // since both work from these numbers.
  CheckCalPort(p);
  CheckSet(f);
  CheckCalSubclass(subclass);
  StoreMixerReflection(StdClass::MixerLoad, p, f, sliding, subclass, Kit().GetLoadStd(p, subclass), range);
}

void TCalData::StoreMixerOpen(int p, int f, int subclass, const TScanRange& range) {
  CheckCalPort(p);
  CheckSet(f);
  CheckCalSubclass(subclass);
  // An open has no sliding position to pass on, so that argument is 0; the load alone takes one
  // from its caller.
  StoreMixerReflection(StdClass::MixerOpen, p, f, 0, subclass, Kit().GetOpenStd(p, subclass), range);
}

void TCalData::StoreMixerShort(int p, int f, int subclass, const TScanRange& range) {
  CheckCalPort(p);
  CheckSet(f);
  CheckCalSubclass(subclass);
  StoreMixerReflection(StdClass::MixerShort, p, f, 0, subclass, Kit().GetShortStd(p, subclass), range);
}

void TCalData::StoreMixerThru(int r, int s, int subclass, const TScanRange& range, int f) {
  CheckCalPair(r, s);
  CheckSet(f);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  const int standard = kit.GetThruStd(r, s, subclass);
  standards_.At(PairKey(StdClass::MixerThruTrans, r, s, f)).StoreWaveRatio(subclass, range, 0, standard, kit, r, s);
  // The match is the reflection at s while s is the source, hence ports s, s under the key (r, s).
  // One call covers one direction; the other needs its own call with r and s exchanged.
  standards_.At(PairKey(StdClass::MixerThruMatch, r, s, f)).StoreWaveRatio(subclass, range, 0, standard, kit, s, s);
  ClearMixerTerms();
}

void TCalData::StoreMixerThruCorrected(int a, int b, int subclass, const TScanRange& range, int f) {
  CheckCalPair(a, b);
  CheckSet(f);
  CheckCalSubclass(subclass);
  const std::array<DataVector, 4> c = SwitchCorrectedVectors(range, a, b);  // aa, ba, ab, bb
  const TCalKit& kit = Kit();
  const int standard = kit.GetThruStd(a, b, subclass);
  // One thru measurement fills both directions, so the kit must assign the same standard to (a, b)
  // and (b, a). The test stands before the first StoreVector, so a mismatch leaves all four
  // classes as they were.
  if (standard != kit.GetThruStd(b, a, subclass)) throw DifferForwardReverseThru();
  standards_.At(PairKey(StdClass::MixerThruMatchCorrected, a, b, f)).StoreVector(subclass, range, 0, c[3], standard, kit);
  standards_.At(PairKey(StdClass::MixerThruTransCorrected, a, b, f)).StoreVector(subclass, range, 0, c[2], standard, kit);
  standards_.At(PairKey(StdClass::MixerThruTransCorrected, b, a, f)).StoreVector(subclass, range, 0, c[1], standard, kit);
  standards_.At(PairKey(StdClass::MixerThruMatchCorrected, b, a, f)).StoreVector(subclass, range, 0, c[0], standard, kit);
}

void TCalData::TakeMixerTermsFromCalibration(int a, int b, TScanRange& range, int f) {
  CheckCalPair(a, b);
  CheckSet(f);
  ClearMixerStandards();
  // Sorted because the check on CalPorts below expects the lower port first: a = 1, b = 0 gives i
  // = 0, j = 1.
  const int i = std::min(a, b), j = std::max(a, b);
  TCorrRange* ii = range.Corrections().GetInterpolatedCorrection(i, i);
  TCorrRange* ji = range.Corrections().GetInterpolatedCorrection(j, i);
  TCorrRange* ij = range.Corrections().GetInterpolatedCorrection(i, j);
  TCorrRange* jj = range.Corrections().GetInterpolatedCorrection(j, j);
  const std::size_t n = Index(range.Plan().Count());
  // All four tables are examined before any vector is resized, so a missing or unsuitable one
  // returns with the existing terms unchanged rather than half replaced.
  for (const TCorrRange* t : {ii, ji, ij, jj}) {
    // A TRL set carries the two-port code too; only a full two-port calibration has the
    // terms the mixer calibration reads.
    if (!t || t->Type != static_cast<int>(orbel::CalMethod::TwoPort) || t->CalTypeEx == "TRL/LRL") return;
    // The loops below run to n over the points of each table, so a table of another length is
    // refused.
    if (t->CalPorts[0] != i || t->CalPorts[1] != j || t->Points.size() != n) return;
  }
  // Reflection terms per port, transmission terms per ordered pair, as [receiver][source].
  const auto port = [&](CalVector kind, int p) -> DataVector& {
    DataVector& v = vectors_.At(PortKey(kind, p, f));
    v.resize(n);
    return v;
  };
  const auto pair = [&](CalVector kind, int r, int s) -> DataVector& {
    DataVector& v = vectors_.At(PairKey(kind, r, s, f));
    v.resize(n);
    return v;
  };
  for (const auto& [p, t] : {std::pair{i, ii}, std::pair{j, jj}}) {
    // The Match field plays two parts: from the table of a port with itself it becomes MixerES,
    // from that of two different ports it becomes MixerEL below.
    DataVector &ed = port(CalVector::MixerED, p), &er = port(CalVector::MixerER, p), &es = port(CalVector::MixerES, p);
    for (std::size_t k = 0; k < n; ++k) {
      ed[k] = t->Points[k].Directivity;
      er[k] = t->Points[k].Tracking;
      es[k] = t->Points[k].Match;
    }
  }
  for (const auto& [r, s, t] : {std::tuple{j, i, ji}, std::tuple{i, j, ij}}) {
    DataVector &et = pair(CalVector::MixerET, r, s), &el = pair(CalVector::MixerEL, r, s);
    for (std::size_t k = 0; k < n; ++k) {
      et[k] = t->Points[k].Tracking;
      el[k] = t->Points[k].Match;
    }
  }
}

// Reverse of TakeMixerTermsFromCalibration, for one frequency set per call. Mind the parameter
// order: q's reflection table comes before the transmission tables and p's comes last.
void TCalData::FillMixerCorrection(int p, int q, TCorrRange& rq, TCorrRange& tpq, TCorrRange& tqp, TCorrRange& rp,
                                   int f) const {
  CheckCalPair(p, q);
  CheckSet(f);
  const auto port = [&](CalVector kind, int at) -> const DataVector& { return vectors_.At(PortKey(kind, at, f)); };
  const auto pair = [&](CalVector kind, int r, int s) -> const DataVector& {
    return vectors_.At(PairKey(kind, r, s, f));
  };
  // rp sets the length. The other tables must match it exactly, while stored vectors may be longer
  // and are then read up to n.
  const std::size_t n = rp.Points.size();
  // Terms shorter than the tables would be read past their end.
  bool fits = rq.Points.size() == n && tpq.Points.size() == n && tqp.Points.size() == n;
  for (CalVector kind : {CalVector::MixerER, CalVector::MixerED, CalVector::MixerES})
    fits = fits && port(kind, p).size() >= n && port(kind, q).size() >= n;
  for (CalVector kind : {CalVector::MixerET, CalVector::MixerEL})
    fits = fits && pair(kind, q, p).size() >= n && pair(kind, p, q).size() >= n;
  // Thrown before the first write, so the caller's tables are not left partly filled.
  if (!fits) throw ExecutionError();
  for (const auto& [at, table] : {std::pair{p, &rp}, std::pair{q, &rq}}) {
    const DataVector &er = port(CalVector::MixerER, at), &ed = port(CalVector::MixerED, at),
                     &es = port(CalVector::MixerES, at);
    for (std::size_t k = 0; k < n; ++k) {
      table->Points[k].Tracking = er[k];
      table->Points[k].Directivity = ed[k];
      table->Points[k].Match = es[k];
    }
  }
  for (const auto& [r, s, table] : {std::tuple{q, p, &tqp}, std::tuple{p, q, &tpq}}) {
    const DataVector &et = pair(CalVector::MixerET, r, s), &el = pair(CalVector::MixerEL, r, s);
    for (std::size_t k = 0; k < n; ++k) {
      table->Points[k].Tracking = et[k];
      table->Points[k].Match = el[k];
    }
  }
}

bool TCalData::IsPortPairDataComplete(int a, int b) const {
  CheckCalPair(a, b);
  std::size_t length = 0;
  bool first = true, same = true;
  // The first vector sets the length and the others are compared with it: two sets of six port
  // vectors and four pair vectors make 20 in all.
  auto take = [&](const DataVector& v) {
    if (first) length = v.size();
    else if (v.size() != length) same = false;
    first = false;
  };
  for (int f = 0; f < 2; ++f) {
    for (int p : {a, b})
      for (CalVector kind : {CalVector::MixerED, CalVector::MixerER, CalVector::MixerES})
        take(vectors_.At(PortKey(kind, p, f)));
    for (CalVector kind : {CalVector::MixerET, CalVector::MixerEL}) {
      take(vectors_.At(PairKey(kind, a, b, f)));
      take(vectors_.At(PairKey(kind, b, a, f)));
    }
  }
  // Equal lengths alone would accept 20 empty vectors, so zero is ruled out. Terms present for set
  // 0 while set 1 is empty fail on the comparison.
  return same && length != 0;
}

}  // namespace orbel
