// Measured standards into their class blocks: the kit's standard of the same class, port or
// pair and subclass, and the S-parameter element of the class.
#include "calkit/cal_data.h"

#include "calkit/cal_index.h"
#include "calkit/cal_kit.h"
#include "calkit/switch_corrected.h"
#include "foundation/errors.h"
#include "model/raw_sparameters.h"
#include "model/scan_range.h"

namespace orbel {

namespace {

using cal_index::Index;

}  // namespace

// ---- one port

void TCalData::StoreOpen(int port, const TScanRange& range, int subclass) {
  // The checks come first because port and subclass then index the class block and are passed to
  // the kit's lookup.
  CheckCalPort(port);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  // A reflection is S[port][port], so port is passed as both receiver and source. Opens and shorts
  // have no sliding position and pass 0 there.
  Open[Index(port)].StoreMeasured(subclass, range, 0, kit.GetOpenStd(port, subclass), kit, port, port);
}

void TCalData::StoreShort(int port, const TScanRange& range, int subclass) {
  CheckCalPort(port);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  Short[Index(port)].StoreMeasured(subclass, range, 0, kit.GetShortStd(port, subclass), kit, port, port);
}

void TCalData::StoreLoad(int port, const TScanRange& range, int sliding, int subclass) {
  CheckCalPort(port);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  // Unlike the open and the short, a load carries the caller's sliding value into the store.
  Load[Index(port)].StoreMeasured(subclass, range, sliding, kit.GetLoadStd(port, subclass), kit, port, port);
}

void TCalData::StoreVmcOpen(const TScanRange& range, int subclass) {
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  // The port is the object's VMCPort, not an argument, so VMCPort and both VMC frequencies must be
  // set before any of the three VMC stores is called.
  const int p = VMCPort;
  Open[Index(p)].StoreMeasuredConverted(subclass, range, 0, kit.GetOpenStd(p, subclass), kit, p, p, VMCLOFrequency,
                                        VMCIFFrequency);
}

void TCalData::StoreVmcShort(const TScanRange& range, int subclass) {
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  const int p = VMCPort;
  Short[Index(p)].StoreMeasuredConverted(subclass, range, 0, kit.GetShortStd(p, subclass), kit, p, p, VMCLOFrequency,
                                         VMCIFFrequency);
}

void TCalData::StoreVmcLoad(const TScanRange& range, int sliding, int subclass) {
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  const int p = VMCPort;
  // Combines both variations: the sliding value of StoreLoad and the converted store with the LO
  // and IF frequencies.
  Load[Index(p)].StoreMeasuredConverted(subclass, range, sliding, kit.GetLoadStd(p, subclass), kit, p, p,
                                        VMCLOFrequency, VMCIFFrequency);
}

void TCalData::StoreTRLRefl(int port, const TScanRange& range, int subclass) {
  CheckCalPort(port);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  // The reflect has its own blocks and its own kit lookup, so storing it leaves the open and short
  // of the same port and subclass alone.
  TRLRefl[Index(port)].StoreMeasured(subclass, range, 0, kit.GetTRLReflStd(port, subclass), kit, port, port);
}

// ---- thrus

namespace {

// One direction of a thru: S[r][s] into the transmission block, S[s][s] into the match block.
void StoreOneDirection(TClassData& trans, TClassData& match, int r, int s, int subclass, const TScanRange& range,
                       int standard, const TCalKit& kit) {
  // With r = 1 and s = 0, trans receives S[1][0] and match receives S[0][0], the reflection seen
  // at the driven port. Both get the same subclass, range and standard, so the two blocks stay a
  // pair.
  trans.StoreMeasured(subclass, range, 0, standard, kit, r, s);
  match.StoreMeasured(subclass, range, 0, standard, kit, s, s);
}

}  // namespace

void TCalData::StoreThru(int r, int s, int subclass, const TScanRange& range) {
  CheckCalPair(r, s);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  // Fills the direction s to r only; the reverse needs a second call with r and s swapped. Each
  // call looks up the thru of its own direction, so here the kit may name different standards for
  // the two.
  StoreOneDirection(ThruTrans[Index(r)][Index(s)], ThruMatch[Index(r)][Index(s)], r, s, subclass, range,
                    kit.GetThruStd(r, s, subclass), kit);
}

void TCalData::StoreThruCorrected(int r, int s, int subclass, const TScanRange& range) {
  CheckCalPair(r, s);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  const int standard = kit.GetThruStd(r, s, subclass);
  // One call files both directions under a single standard index, so the kit must name the same
  // thru for (r, s) and (s, r). The test comes before the first store, so a refusal leaves the
  // blocks as they were.
  if (standard != kit.GetThruStd(s, r, subclass)) throw DifferForwardReverseThru();
  const std::array<DataVector, 4> c = SwitchCorrectedVectors(range, r, s);  // rr, sr, rs, ss
  // Each block [r][s] takes the match at its source port s. With r = 1 and s = 0, c[3] is S[0][0]
  // and goes to match [1][0], while c[1] is S[0][1] and goes to transmission [0][1].
  ThruMatchCorrected[Index(r)][Index(s)].StoreVector(subclass, range, 0, c[3], standard, kit);
  ThruTransCorrected[Index(r)][Index(s)].StoreVector(subclass, range, 0, c[2], standard, kit);
  ThruTransCorrected[Index(s)][Index(r)].StoreVector(subclass, range, 0, c[1], standard, kit);
  ThruMatchCorrected[Index(s)][Index(r)].StoreVector(subclass, range, 0, c[0], standard, kit);
}

void TCalData::StoreTwoDirections(PairArray<TClassData>& trans, PairArray<TClassData>& match,
                                  PairArray<TClassData>& sw, int r, int s, bool raw, int subclass,
                                  const TScanRange& range, int standard) {
  // Shared by the TRL thru and the TRL line, which differ only in the three block arrays they
  // pass. The callers have already checked the pair and subclass and that one standard serves both
  // directions.
  const TCalKit& kit = Kit();
  const std::size_t n = Index(range.Count());
  TClassData &transRS = trans[Index(r)][Index(s)], &transSR = trans[Index(s)][Index(r)];
  TClassData &matchRS = match[Index(r)][Index(s)], &matchSR = match[Index(s)][Index(r)];
  TClassData &swRS = sw[Index(r)][Index(s)], &swSR = sw[Index(s)][Index(r)];
  if (raw) {
    // Raw data are filed as measured, one helper call for each direction, without going through
    // SwitchCorrectedVectors.
    StoreOneDirection(transRS, matchRS, r, s, subclass, range, standard, kit);
    StoreOneDirection(transSR, matchSR, s, r, subclass, range, standard, kit);
    // Zero switch terms, one for each point of the range, are stored with raw data. Without them,
    // the terms of an earlier corrected store of this subclass would remain beside data they do
    // not belong to.
    const DataVector zeros(n);
    swRS.StoreVector(subclass, range, 0, zeros, standard, kit);
    swSR.StoreVector(subclass, range, 0, zeros, standard, kit);
    return;
  }
  const std::array<DataVector, 4> c = SwitchCorrectedVectors(range, r, s);  // rr, sr, rs, ss
  transRS.StoreVector(subclass, range, 0, c[2], standard, kit);
  transSR.StoreVector(subclass, range, 0, c[1], standard, kit);
  matchRS.StoreVector(subclass, range, 0, c[3], standard, kit);
  matchSR.StoreVector(subclass, range, 0, c[0], standard, kit);
  // The corrected branch also keeps the switch terms themselves, computed point by point from the
  // same raw points as the corrected vectors.
  DataVector termRS(n), termSR(n);
  for (int i = 0; i < range.Count(); ++i) {
    // The pair is passed as (s, r), so Forward is filed under [s][r] and Reverse under [r][s].
    // With r = 1 and s = 0, Forward goes to switch block [0][1]. Swapping the arguments or the two
    // assignments alone would exchange the terms.
    const SwitchTerms t = GetSwitchTerms(*range.RawPoint(i), s, r);
    termSR[Index(i)] = t.Forward;  // R[r][s] / T[r][s]
    termRS[Index(i)] = t.Reverse;  // R[s][r] / T[s][r]
  }
  swRS.StoreVector(subclass, range, 0, termRS, standard, kit);
  swSR.StoreVector(subclass, range, 0, termSR, standard, kit);
}

void TCalData::StoreTRLThru(int r, int s, bool raw, int subclass, const TScanRange& range) {
  CheckCalPair(r, s);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  const int standard = kit.GetTRLThruStd(r, s, subclass);
  // StoreTwoDirections receives one standard index for both directions, so a kit that names two
  // different ones is refused before anything is stored.
  if (standard != kit.GetTRLThruStd(s, r, subclass)) throw DifferForwardReverseTrlThru();
  StoreTwoDirections(TRLThruTrans, TRLThruMatch, TRLThruSwitch, r, s, raw, subclass, range, standard);
}

void TCalData::StoreTRLThruRaw(int r, int s, int subclass, const TScanRange& range) {
  CheckCalPair(r, s);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  // These blocks are separate from those of StoreTRLThru, so a raw copy can be kept beside the
  // corrected data. Only one direction is written, so the forward and reverse standards need not
  // be compared.
  StoreOneDirection(TRLThruRawTrans[Index(r)][Index(s)], TRLThruRawMatch[Index(r)][Index(s)], r, s, subclass, range,
                    kit.GetTRLThruStd(r, s, subclass), kit);
}

void TCalData::StoreTRLLine(int r, int s, bool raw, int subclass, const TScanRange& range) {
  CheckCalPair(r, s);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  const int standard = kit.GetTRLLineStd(r, s, subclass);
  // The same rule as for the TRL thru, with an error of its own so that the user learns which
  // standard of the kit differs.
  if (standard != kit.GetTRLLineStd(s, r, subclass)) throw DifferForwardReverseLine();
  StoreTwoDirections(TRLLineTrans, TRLLineMatch, TRLLineSwitch, r, s, raw, subclass, range, standard);
}

void TCalData::StoreTRLMatch(int r, int s, int sliding, int subclass, const TScanRange& range) {
  CheckCalPair(r, s);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  const int standard = kit.GetTRLLineStd(r, s, subclass);
  // The index must be checked before GetStd uses it on the next line.
  if (standard < 0 || standard >= kit.StdCount()) throw StandardDoesNotExist();
  const int type = kit.GetStd(standard).StdType;
  // Only a fixed or sliding load can stand in for the line here. Any other type is refused before
  // a block is touched.
  if (type != kStdLoad && type != kStdSlidingLoad) throw TrlMatchNotLoad();
  const DataVector zeros(Index(range.Count()));
  for (int i = 0; i < 2; ++i) {
    // Of the two ports only the one other than s is left: with s = 0 the loop works on i = 1
    // alone.
    if (i == s) continue;
    for (int j = 0; j < kCalSubclasses; ++j) {
      // One measured load serves each subclass that names the same standard. If subclasses 0 and 1
      // both use standard 7, measuring either one fills both, and the user need not connect the
      // load twice.
      if (kit.GetTRLLineStd(i, s, j) != standard) continue;
      TRLLineMatch[Index(i)][Index(s)].StoreMeasured(j, range, sliding, standard, kit, s, s);
      // A load passes nothing between the ports, so transmission and switch terms are stored as
      // zeros, one for each point. This gives the three line blocks matching entries for the
      // subclass.
      TRLLineTrans[Index(i)][Index(s)].StoreVector(j, range, sliding, zeros, standard, kit);
      TRLLineSwitch[Index(i)][Index(s)].StoreVector(j, range, sliding, zeros, standard, kit);
    }
  }
}

// ---- remote data

void TCalData::PutOpenData(int port, const TScanRange& range, const DataVector& data, int subclass) {
  CheckCalPort(port);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  // Takes the vector from the caller instead of reading it from the range's raw points. The
  // standard still comes from the kit, so the block is filed as after a measurement.
  Open[Index(port)].StoreVector(subclass, range, 0, data, kit.GetOpenStd(port, subclass), kit);
}

void TCalData::PutShortData(int port, const TScanRange& range, const DataVector& data, int subclass) {
  CheckCalPort(port);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  Short[Index(port)].StoreVector(subclass, range, 0, data, kit.GetShortStd(port, subclass), kit);
}

void TCalData::PutLoadData(int port, const TScanRange& range, int sliding, const DataVector& data, int subclass) {
  CheckCalPort(port);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  // The sliding value is passed on as in StoreLoad, so remote sliding-load positions reach the
  // block too.
  Load[Index(port)].StoreVector(subclass, range, sliding, data, kit.GetLoadStd(port, subclass), kit);
}

void TCalData::PutThruData(PairArray<TClassData>& block, int r, int s, const DataVector& data, int subclass,
                           const TScanRange& range) {
  CheckCalPair(r, s);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  const int standard = kit.GetThruStd(r, s, subclass);
  // The range test has to come before GetStd, which takes the index on the next line.
  if (standard < 0 || standard >= kit.StdCount()) throw StandardDoesNotExist();
  // Only a plain thru is accepted; an unknown thru (kStdUnknownThru) is refused here as well.
  if (kit.GetStd(standard).StdType != kStdThru) throw InvalidStandardType();
  // The caller chooses the block array, so transmission and match data share the same checks and
  // the same standard.
  block[Index(r)][Index(s)].StoreVector(subclass, range, 0, data, standard, kit);
}

void TCalData::PutThruTransData(int r, int s, const DataVector& data, int subclass, const TScanRange& range) {
  PutThruData(ThruTrans, r, s, data, subclass, range);
}

void TCalData::PutThruMatchData(int r, int s, const DataVector& data, int subclass, const TScanRange& range) {
  PutThruData(ThruMatch, r, s, data, subclass, range);
}

const DataVector& TCalData::GetOpenSubclass(int port, int subclass) const {
  // Returns a reference to the stored vector, not a copy. A caller that needs the values after a
  // later store of this subclass must copy them.
  return AtPort(Open, port).Subclass(subclass).Data;
}

const DataVector& TCalData::GetShortSubclass(int port, int subclass) const {
  return AtPort(Short, port).Subclass(subclass).Data;
}

const DataVector& TCalData::GetLoadSubclass(int port, int subclass) const {
  return AtPort(Load, port).Subclass(subclass).Data;
}

const DataVector& TCalData::GetThruTransSubclass(int r, int s, int subclass) const {
  return AtPair(ThruTrans, r, s).Subclass(subclass).Data;
}

const DataVector& TCalData::GetThruMatchSubclass(int r, int s, int subclass) const {
  // Indexed by the pair although the values are a reflection: (1, 0) gives S[0][0] with the thru
  // connected to port 1, as StoreThru files it.
  return AtPair(ThruMatch, r, s).Subclass(subclass).Data;
}

}  // namespace orbel
