// Measured standards into their class blocks: the kit's standard of the same class, port or
// pair and subclass, and the S-parameter element of the class.
#include "calkit/data/cal_data.h"

#include "calkit/data/cal_index.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/switch_corrected.h"
#include "foundation/errors.h"
#include "model/raw/raw_sparameters.h"
#include "model/scan_range.h"

namespace orbel {

namespace {

using cal_index::Index;

}  // namespace

// ---- one port

void TCalData::StoreOpen(int port, const TScanRange& range, int subclass) {
  // The checks come first because port and subclass select both the block and the kit's standard.
  // The port is passed as row and as column, so the element stored is the port's own reflection,
  // S[0][0] for port 0. CommitSubclass refuses a standard number the kit does not have before it
  // writes anything.
  CheckCalPort(port);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  standards_.At(PortKey(StdClass::Open, port)).StoreMeasured(subclass, range, 0, kit.GetOpenStd(port, subclass), kit, port, port);
}

void TCalData::StoreShort(int port, const TScanRange& range, int subclass) {
  CheckCalPort(port);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  standards_.At(PortKey(StdClass::Short, port)).StoreMeasured(subclass, range, 0, kit.GetShortStd(port, subclass), kit, port, port);
}

// The sliding argument matters only when the kit's standard is a sliding load: it names the slot
// to fill, and a negative value takes the first empty one. Until enough positions are in, the call
// stores the position but the subclass data stay as they were.
void TCalData::StoreLoad(int port, const TScanRange& range, int sliding, int subclass) {
  CheckCalPort(port);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  standards_.At(PortKey(StdClass::Load, port)).StoreMeasured(subclass, range, sliding, kit.GetLoadStd(port, subclass), kit, port, port);
}

// Writes to the same Open block as StoreOpen, so for one subclass the later of the two calls
// holds. The LO frequency and rule from the set-up change only the frequencies at which the kit is
// consulted: with an LO of 1 GHz and the sum rule, a point scanned at 2 GHz needs a standard valid
// at 3 GHz.
void TCalData::StoreVmcOpen(const TScanRange& range, int subclass) {
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  const int p = setup_.VMCPort;
  standards_.At(PortKey(StdClass::Open, p)).StoreMeasuredConverted(subclass, range, 0, kit.GetOpenStd(p, subclass), kit, p, p, setup_.VMCLOFrequency,
                                        setup_.VMCIFFrequency);
}

void TCalData::StoreVmcShort(const TScanRange& range, int subclass) {
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  const int p = setup_.VMCPort;
  standards_.At(PortKey(StdClass::Short, p)).StoreMeasuredConverted(subclass, range, 0, kit.GetShortStd(p, subclass), kit, p, p, setup_.VMCLOFrequency,
                                         setup_.VMCIFFrequency);
}

// Combines the slot handling of StoreLoad with the frequency conversion of the two methods above.
void TCalData::StoreVmcLoad(const TScanRange& range, int sliding, int subclass) {
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  const int p = setup_.VMCPort;
  standards_.At(PortKey(StdClass::Load, p)).StoreMeasuredConverted(subclass, range, sliding, kit.GetLoadStd(p, subclass), kit, p, p,
                                        setup_.VMCLOFrequency, setup_.VMCIFFrequency);
}

// The reflect has a class of its own, so storing it leaves the port's Open and Short blocks alone
// even when the same piece of hardware is used.
void TCalData::StoreTRLRefl(int port, const TScanRange& range, int subclass) {
  CheckCalPort(port);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  standards_.At(PortKey(StdClass::TRLRefl, port)).StoreMeasured(subclass, range, 0, kit.GetTRLReflStd(port, subclass), kit, port, port);
}

// ---- thrus

namespace {

// One direction of a thru: S[r][s] into the transmission block, S[s][s] into the match block.
void StoreOneDirection(TClassData& trans, TClassData& match, int r, int s, int subclass, const TScanRange& range,
                       int standard, const TCalKit& kit) {
  // Both blocks get the same range and standard, so they cover the same points. A standard missing
  // from the kit is refused by this first call, before the match block is touched.
  trans.StoreMeasured(subclass, range, 0, standard, kit, r, s);
  match.StoreMeasured(subclass, range, 0, standard, kit, s, s);
}

}  // namespace

// Stores a single direction. With r = 0 and s = 1 it takes S[0][1] and S[1][1] and files both
// under the pair (0,1); the pair (1,0) needs a call of its own.
void TCalData::StoreThru(int r, int s, int subclass, const TScanRange& range) {
  CheckCalPair(r, s);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  StoreOneDirection(standards_.At(PairKey(StdClass::ThruTrans, r, s)), standards_.At(PairKey(StdClass::ThruMatch, r, s)), r, s, subclass, range,
                    kit.GetThruStd(r, s, subclass), kit);
}

void TCalData::StoreThruCorrected(int r, int s, int subclass, const TScanRange& range) {
  CheckCalPair(r, s);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  const int standard = kit.GetThruStd(r, s, subclass);
  // One scan fills both directions here under a single standard number, so the kit must assign the
  // same thru to (r,s) and (s,r).
  if (standard != kit.GetThruStd(s, r, subclass)) throw DifferForwardReverseThru();
  // All four vectors are computed before the first block is written, so a failure in the
  // correction changes nothing. The match is filed under the pair whose second port it was
  // measured at: for r = 0, s = 1, c[3] is S[1][1] and goes to (0,1), while c[0] is S[0][0] and
  // goes to (1,0).
  const std::array<DataVector, 4> c = SwitchCorrectedVectors(range, r, s);  // rr, sr, rs, ss
  standards_.At(PairKey(StdClass::ThruMatchCorrected, r, s)).StoreVector(subclass, range, 0, c[3], standard, kit);
  standards_.At(PairKey(StdClass::ThruTransCorrected, r, s)).StoreVector(subclass, range, 0, c[2], standard, kit);
  standards_.At(PairKey(StdClass::ThruTransCorrected, s, r)).StoreVector(subclass, range, 0, c[1], standard, kit);
  standards_.At(PairKey(StdClass::ThruMatchCorrected, s, r)).StoreVector(subclass, range, 0, c[0], standard, kit);
}

// Shared by the TRL thru and line, which differ only in the three classes passed in. The caller
// must already have checked the pair and the subclass, and that the standard is the same in both
// directions.
void TCalData::StoreTwoDirections(StdClass trans, StdClass match, StdClass sw, int r, int s, bool raw, int subclass,
                                  const TScanRange& range, int standard) {
  const TCalKit& kit = Kit();
  const std::size_t n = Index(range.Plan().Count());
  // These references are used until the end of the method, so At must not move a block it has
  // already handed out when it is asked for the next.
  TClassData &transRS = standards_.At(PairKey(trans, r, s)), &transSR = standards_.At(PairKey(trans, s, r));
  TClassData &matchRS = standards_.At(PairKey(match, r, s)), &matchSR = standards_.At(PairKey(match, s, r));
  TClassData &swRS = standards_.At(PairKey(sw, r, s)), &swSR = standards_.At(PairKey(sw, s, r));
  if (raw) {
    StoreOneDirection(transRS, matchRS, r, s, subclass, range, standard, kit);
    StoreOneDirection(transSR, matchSR, s, r, subclass, range, standard, kit);
    // Raw data carry no switch correction. The zeros overwrite terms left by an earlier corrected
    // measurement of this subclass, which would otherwise stand beside raw data they do not belong
    // to.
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
  DataVector termRS(n), termSR(n);
  for (int i = 0; i < range.Plan().Count(); ++i) {
    // The ports are passed in reverse, s before r, and the results are filed to match. For r = 0,
    // s = 1, Forward is R[0][1] / T[0][1] and goes to the pair (1,0), while Reverse is R[1][0] /
    // T[1][0] and goes to (0,1). Swapping the arguments alone would exchange the two switch
    // blocks.
    const SwitchTerms t = GetSwitchTerms(*range.Raw().RawPoint(i), s, r);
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
  // Compared before StoreTwoDirections runs, so a kit with different thrus per direction is
  // refused with the blocks unchanged.
  if (standard != kit.GetTRLThruStd(s, r, subclass)) throw DifferForwardReverseTrlThru();
  StoreTwoDirections(StdClass::TRLThruTrans, StdClass::TRLThruMatch, StdClass::TRLThruSwitch, r, s, raw, subclass, range, standard);
}

// Keeps the uncorrected thru of one direction in separate raw classes, so it can be held along
// with whatever StoreTRLThru stored for the same pair.
void TCalData::StoreTRLThruRaw(int r, int s, int subclass, const TScanRange& range) {
  CheckCalPair(r, s);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  StoreOneDirection(standards_.At(PairKey(StdClass::TRLThruRawTrans, r, s)), standards_.At(PairKey(StdClass::TRLThruRawMatch, r, s)), r, s, subclass, range,
                    kit.GetTRLThruStd(r, s, subclass), kit);
}

// Uses the same three line classes as StoreTRLMatch, so a subclass holds either a line or a match,
// whichever was stored last.
void TCalData::StoreTRLLine(int r, int s, bool raw, int subclass, const TScanRange& range) {
  CheckCalPair(r, s);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  const int standard = kit.GetTRLLineStd(r, s, subclass);
  if (standard != kit.GetTRLLineStd(s, r, subclass)) throw DifferForwardReverseLine();
  StoreTwoDirections(StdClass::TRLLineTrans, StdClass::TRLLineMatch, StdClass::TRLLineSwitch, r, s, raw, subclass, range, standard);
}

// Stores a load in place of a line: the reflection at port s is measured, and r serves to find the
// standard in the kit.
void TCalData::StoreTRLMatch(int r, int s, int sliding, int subclass, const TScanRange& range) {
  CheckCalPair(r, s);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  const int standard = kit.GetTRLLineStd(r, s, subclass);
  // The number has to be checked here, since GetStd is called with it before any commit would test
  // it.
  if (standard < 0 || standard >= kit.StdCount()) throw StandardDoesNotExist();
  const int type = kit.GetStd(standard).StdType;
  if (type != kStdLoad && type != kStdSlidingLoad) throw TrlMatchNotLoad();
  const DataVector zeros(Index(range.Plan().Count()));
  // With two ports, skipping s leaves i equal to r. The inner loop files the one measurement under
  // every subclass to which the kit assigns this standard: if subclasses 0 and 1 both name
  // standard 7, measuring it once fills both. The requested subclass is always among them.
  for (int i = 0; i < 2; ++i) {
    if (i == s) continue;
    for (int j = 0; j < kCalSubclasses; ++j) {
      if (kit.GetTRLLineStd(i, s, j) != standard) continue;
      standards_.At(PairKey(StdClass::TRLLineMatch, i, s)).StoreMeasured(j, range, sliding, standard, kit, s, s);
      // A load passes nothing between the ports, so transmission and switch terms are zero. They
      // are stored with the same sliding argument as the match, so that the slots of the three
      // blocks fill in step.
      standards_.At(PairKey(StdClass::TRLLineTrans, i, s)).StoreVector(j, range, sliding, zeros, standard, kit);
      standards_.At(PairKey(StdClass::TRLLineSwitch, i, s)).StoreVector(j, range, sliding, zeros, standard, kit);
    }
  }
}

// ---- remote data

void TCalData::PutOpenData(int port, const TScanRange& range, const DataVector& data, int subclass) {
  CheckCalPort(port);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  standards_.Put(SubclassKey(PortKey(StdClass::Open, port), subclass), range, 0, data, kit.GetOpenStd(port, subclass), kit);
}

void TCalData::PutShortData(int port, const TScanRange& range, const DataVector& data, int subclass) {
  CheckCalPort(port);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  standards_.Put(SubclassKey(PortKey(StdClass::Short, port), subclass), range, 0, data, kit.GetShortStd(port, subclass), kit);
}

void TCalData::PutLoadData(int port, const TScanRange& range, int sliding, const DataVector& data, int subclass) {
  CheckCalPort(port);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  standards_.Put(SubclassKey(PortKey(StdClass::Load, port), subclass), range, sliding, data, kit.GetLoadStd(port, subclass), kit);
}

void TCalData::PutThruData(StdClass cls, int r, int s, const DataVector& data, int subclass,
                           const TScanRange& range) {
  CheckCalPair(r, s);
  CheckCalSubclass(subclass);
  const TCalKit& kit = Kit();
  const int standard = kit.GetThruStd(r, s, subclass);
  // The range test must stay ahead of the type test, which reads the standard. Both precede Put,
  // so data for a slot that is not assigned a thru are refused without being stored.
  if (standard < 0 || standard >= kit.StdCount()) throw StandardDoesNotExist();
  if (kit.GetStd(standard).StdType != kStdThru) throw InvalidStandardType();
  standards_.Put(SubclassKey(PairKey(cls, r, s), subclass), range, 0, data, standard, kit);
}

void TCalData::PutThruTransData(int r, int s, const DataVector& data, int subclass, const TScanRange& range) {
  PutThruData(StdClass::ThruTrans, r, s, data, subclass, range);
}

// To agree with StoreThru, the data must be the reflection at port s: for r = 0, s = 1 that is
// S[1][1].
void TCalData::PutThruMatchData(int r, int s, const DataVector& data, int subclass, const TScanRange& range) {
  PutThruData(StdClass::ThruMatch, r, s, data, subclass, range);
}

// Gives the data of one subclass as stored, not the vector merged across subclasses. It is
// returned by reference, so a caller that needs the values beyond a later store must copy them.
const DataVector& TCalData::GetOpenSubclass(int port, int subclass) const {
  return standards_.Get(PortKey(StdClass::Open, port)).Subclass(subclass).Data;
}

const DataVector& TCalData::GetShortSubclass(int port, int subclass) const {
  return standards_.Get(PortKey(StdClass::Short, port)).Subclass(subclass).Data;
}

const DataVector& TCalData::GetLoadSubclass(int port, int subclass) const {
  return standards_.Get(PortKey(StdClass::Load, port)).Subclass(subclass).Data;
}

// Reads the plain thru class; what StoreThruCorrected writes is kept in other classes and does not
// appear here.
const DataVector& TCalData::GetThruTransSubclass(int r, int s, int subclass) const {
  return standards_.Get(PairKey(StdClass::ThruTrans, r, s)).Subclass(subclass).Data;
}

const DataVector& TCalData::GetThruMatchSubclass(int r, int s, int subclass) const {
  return standards_.Get(PairKey(StdClass::ThruMatch, r, s)).Subclass(subclass).Data;
}

}  // namespace orbel
