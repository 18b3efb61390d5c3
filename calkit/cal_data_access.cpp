// The merged value of a class at one point, the kit standard that supplied it, the mixer
// presence queries and the vectors that callers read or fill whole.
#include "calkit/cal_data.h"

#include "calkit/cal_index.h"
#include "calkit/cal_kit.h"

namespace orbel {

namespace {

using cal_index::Index;

}  // namespace

// The port picks a class record, and the record works out the value for the point. The getters
// below follow the same path and differ in the block they read.
Complex TCalData::GetMeasuredLoadData(int port, int point) const {
  return AtPort(Load, port).GetMergedValue(point);
}
Complex TCalData::GetMeasuredShortData(int port, int point) const {
  return AtPort(Short, port).GetMergedValue(point);
}
Complex TCalData::GetMeasuredOpenData(int port, int point) const {
  return AtPort(Open, port).GetMergedValue(point);
}
// A thru keeps transmission and match in separate blocks under the same pair. The pair is ordered:
// (0, 1) and (1, 0) are different records.
Complex TCalData::GetMeasuredThruTransData(int r, int s, int point) const {
  return AtPair(ThruTrans, r, s).GetMergedValue(point);
}
Complex TCalData::GetMeasuredThruMatchData(int r, int s, int point) const {
  return AtPair(ThruMatch, r, s).GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLThruTransData(int r, int s, int point) const {
  return AtPair(TRLThruTrans, r, s).GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLThruMatchData(int r, int s, int point) const {
  return AtPair(TRLThruMatch, r, s).GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLThruRawTransData(int r, int s, int point) const {
  return AtPair(TRLThruRawTrans, r, s).GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLThruRawMatchData(int r, int s, int point) const {
  return AtPair(TRLThruRawMatch, r, s).GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLReflData(int port, int point) const {
  return AtPort(TRLRefl, port).GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLLineTransData(int r, int s, int point) const {
  return AtPair(TRLLineTrans, r, s).GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLLineMatchData(int r, int s, int point) const {
  return AtPair(TRLLineMatch, r, s).GetMergedValue(point);
}
// Mixer blocks are nested, so the outer lookup takes the port and the inner one the frequency set
// f.
Complex TCalData::GetMeasuredMixerLoadData(int port, int f, int point) const {
  return AtPort(AtPort(MixerLoad, port), f).GetMergedValue(point);
}
Complex TCalData::GetMeasuredMixerOpenData(int port, int f, int point) const {
  return AtPort(AtPort(MixerOpen, port), f).GetMergedValue(point);
}
Complex TCalData::GetMeasuredMixerShortData(int port, int f, int point) const {
  return AtPort(AtPort(MixerShort, port), f).GetMergedValue(point);
}

// First asks the record which subclass supplied the point, then asks the kit which standard that
// subclass uses at this port. The kit is looked up at the time of the call, so this throws when no
// kit is current.
int TCalData::GetMeasuredMixerLoadStd(int port, int f, int point) const {
  return Kit().GetLoadStd(port, AtPort(AtPort(MixerLoad, port), f).GetPointSubclass(point));
}
int TCalData::GetMeasuredMixerOpenStd(int port, int f, int point) const {
  return Kit().GetOpenStd(port, AtPort(AtPort(MixerOpen, port), f).GetPointSubclass(point));
}
int TCalData::GetMeasuredMixerShortStd(int port, int f, int point) const {
  return Kit().GetShortStd(port, AtPort(AtPort(MixerShort, port), f).GetPointSubclass(point));
}
// Here point comes before f, unlike in the three functions above. Both are ints, so swapped
// arguments would compile unnoticed.
int TCalData::GetMeasuredMixerThruStd(int r, int s, int point, int f) const {
  return Kit().GetThruStd(r, s, AtPort(AtPair(MixerThruTrans, r, s), f).GetPointSubclass(point));
}

bool TCalData::IsMixerLoadMeasured(int port, int f) const {
  return AtPort(AtPort(MixerLoad, port), f).Complete;
}
bool TCalData::IsMixerOpenMeasured(int port, int f) const {
  return AtPort(AtPort(MixerOpen, port), f).Complete;
}
bool TCalData::IsMixerShortMeasured(int port, int f) const {
  return AtPort(AtPort(MixerShort, port), f).Complete;
}
// The transmission block answers for the match as well, because StoreMixerThru stores both from
// the same sweep under the same subclass.
bool TCalData::IsMixerThruMeasured(int r, int s, int f) const {
  return AtPort(AtPair(MixerThruTrans, r, s), f).Complete;
}
bool TCalData::IsMixerLoadSubclassUsed(int port, int f, int k) const {
  return AtPort(AtPort(MixerLoad, port), f).IsSubclassUsed(k);
}
bool TCalData::IsMixerOpenSubclassUsed(int port, int f, int k) const {
  return AtPort(AtPort(MixerOpen, port), f).IsSubclassUsed(k);
}
bool TCalData::IsMixerShortSubclassUsed(int port, int f, int k) const {
  return AtPort(AtPort(MixerShort, port), f).IsSubclassUsed(k);
}
// The subclass k comes before the set f here, the reverse of the reflection queries.
bool TCalData::IsMixerThruSubclassUsed(int r, int s, int k, int f) const {
  return AtPort(AtPair(MixerThruTrans, r, s), f).IsSubclassUsed(k);
}
// Sliding positions matter for the load alone: StoreMixerOpen and StoreMixerShort pass position 0.
bool TCalData::IsMixerLoadSlidingMeasured(int port, int f, int k, int position) const {
  return AtPort(AtPort(MixerLoad, port), f).IsSlidingMeasured(k, position);
}

// Both directions must hold the same non-zero number of points. With 201 points in ab and none in
// ba the answer is false. The match vectors need no look, since StoreAdditionThru sizes them
// together with these.
bool TCalData::IsAdditionThruMeasured(int a, int b) const {
  CheckCalPair(a, b);
  const DataVector &ab = AdditionThruTrans[Index(a)][Index(b)], &ba = AdditionThruTrans[Index(b)][Index(a)];
  return !ab.empty() && ba.size() == ab.size();
}

// Needs corrected and raw transmission in both directions, all of one non-zero length. After a
// plain StoreAdditionThru the corrected vectors are empty, so n is 0 and the answer is false even
// though IsAdditionThruMeasured may be true.
bool TCalData::IsAdditionThruCorrected(int a, int b) const {
  CheckCalPair(a, b);
  const std::size_t n = AdditionThruTransCorrected[Index(a)][Index(b)].size();
  return n != 0 && AdditionThruTrans[Index(a)][Index(b)].size() == n &&
         AdditionThruTransCorrected[Index(b)][Index(a)].size() == n && AdditionThruTrans[Index(b)][Index(a)].size() == n;
}

// The reference leads straight into the store, so what a caller writes through it takes effect at
// once and does not raise OnChange. The same holds for the accessors below.
DataVector& TCalData::GetIsolationVector(int r, int s) {
  return AtPair(Isolation, r, s);
}
std::vector<double>& TCalData::GetMixerPowerReadings(int p, int f) {
  return AtPort(AtPort(MixerPowerReadings, p), f);
}
DataVector& TCalData::GetMixerReceiverReadings(int p, int f) {
  return AtPort(AtPort(MixerReceiverReadings, p), f);
}
// ClearMixerPowerData empties the offsets together with both kinds of readings.
std::vector<double>& TCalData::GetMixerPowerOffsets(int p, int f) {
  return AtPort(AtPort(MixerPowerOffsets, p), f);
}
// The coefficient vectors are emptied by ClearUserCoefficients; ClearMeasurements leaves them
// alone.
DataVector& TCalData::GetCoefES(int port) {
  return AtPort(CoefES, port);
}
DataVector& TCalData::GetCoefER(int port) {
  return AtPort(CoefER, port);
}
DataVector& TCalData::GetCoefED(int port) {
  return AtPort(CoefED, port);
}
DataVector& TCalData::GetCoefET(int i, int j) {
  return AtPair(CoefET, i, j);
}
DataVector& TCalData::GetCoefEL(int i, int j) {
  return AtPair(CoefEL, i, j);
}
DataVector& TCalData::GetCoefEX(int i, int j) {
  return AtPair(CoefEX, i, j);
}

}  // namespace orbel
