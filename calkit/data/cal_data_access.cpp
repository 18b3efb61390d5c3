// The merged value of a class at one point, the kit standard that supplied it, the mixer
// presence queries and the vectors that callers read or fill whole.
#include "calkit/data/cal_data.h"

#include "calkit/kits/cal_kit.h"

namespace orbel {

// Reflection classes are addressed by port alone: the key picks the block and the block resolves
// the point. Nothing here tests that data exists, so a caller that must know asks IsLoadMeasured
// first.
Complex TCalData::GetMeasuredLoadData(int port, int point) const {
  return standards_.Get(PortKey(StdClass::Load, port)).GetMergedValue(point);
}
Complex TCalData::GetMeasuredShortData(int port, int point) const {
  return standards_.Get(PortKey(StdClass::Short, port)).GetMergedValue(point);
}
Complex TCalData::GetMeasuredOpenData(int port, int point) const {
  return standards_.Get(PortKey(StdClass::Open, port)).GetMergedValue(point);
}
// Two-port classes are keyed by the ordered pair, receiver r first and source s second, so (0, 1)
// and (1, 0) are different blocks and swapped arguments read the other direction.
Complex TCalData::GetMeasuredThruTransData(int r, int s, int point) const {
  return standards_.Get(PairKey(StdClass::ThruTrans, r, s)).GetMergedValue(point);
}
Complex TCalData::GetMeasuredThruMatchData(int r, int s, int point) const {
  return standards_.Get(PairKey(StdClass::ThruMatch, r, s)).GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLThruTransData(int r, int s, int point) const {
  return standards_.Get(PairKey(StdClass::TRLThruTrans, r, s)).GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLThruMatchData(int r, int s, int point) const {
  return standards_.Get(PairKey(StdClass::TRLThruMatch, r, s)).GetMergedValue(point);
}
// The raw thru is a class of its own beside TRLThruTrans. IsTRLThruMeasured asks for both, so
// storing one without the other does not count as a thru.
Complex TCalData::GetMeasuredTRLThruRawTransData(int r, int s, int point) const {
  return standards_.Get(PairKey(StdClass::TRLThruRawTrans, r, s)).GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLThruRawMatchData(int r, int s, int point) const {
  return standards_.Get(PairKey(StdClass::TRLThruRawMatch, r, s)).GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLReflData(int port, int point) const {
  return standards_.Get(PortKey(StdClass::TRLRefl, port)).GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLLineTransData(int r, int s, int point) const {
  return standards_.Get(PairKey(StdClass::TRLLineTrans, r, s)).GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLLineMatchData(int r, int s, int point) const {
  return standards_.Get(PairKey(StdClass::TRLLineMatch, r, s)).GetMergedValue(point);
}
Complex TCalData::GetMeasuredMixerLoadData(int port, int f, int point) const {
  return standards_.Get(PortKey(StdClass::MixerLoad, port, f)).GetMergedValue(point);
}
Complex TCalData::GetMeasuredMixerOpenData(int port, int f, int point) const {
  return standards_.Get(PortKey(StdClass::MixerOpen, port, f)).GetMergedValue(point);
}
Complex TCalData::GetMeasuredMixerShortData(int port, int f, int point) const {
  return standards_.Get(PortKey(StdClass::MixerShort, port, f)).GetMergedValue(point);
}

// Works in two steps: the block says which subclass supplied this point, then the kit translates
// port and subclass into a standard number. The kit is asked at the time of the call, so the
// answer follows its present assignment.
int TCalData::GetMeasuredMixerLoadStd(int port, int f, int point) const {
  return Kit().GetLoadStd(port, standards_.Get(PortKey(StdClass::MixerLoad, port, f)).GetPointSubclass(point));
}
int TCalData::GetMeasuredMixerOpenStd(int port, int f, int point) const {
  return Kit().GetOpenStd(port, standards_.Get(PortKey(StdClass::MixerOpen, port, f)).GetPointSubclass(point));
}
int TCalData::GetMeasuredMixerShortStd(int port, int f, int point) const {
  return Kit().GetShortStd(port, standards_.Get(PortKey(StdClass::MixerShort, port, f)).GetPointSubclass(point));
}
// Here point comes before f, while the load, open and short versions take f before point. All are
// ints, so the compiler accepts swapped arguments.
int TCalData::GetMeasuredMixerThruStd(int r, int s, int point, int f) const {
  return Kit().GetThruStd(r, s, standards_.Get(PairKey(StdClass::MixerThruTrans, r, s, f)).GetPointSubclass(point));
}

bool TCalData::IsMixerLoadMeasured(int port, int f) const {
  return standards_.IsMeasured(PortKey(StdClass::MixerLoad, port, f));
}
bool TCalData::IsMixerOpenMeasured(int port, int f) const {
  return standards_.IsMeasured(PortKey(StdClass::MixerOpen, port, f));
}
bool TCalData::IsMixerShortMeasured(int port, int f) const {
  return standards_.IsMeasured(PortKey(StdClass::MixerShort, port, f));
}
// Presence is judged by the transmission class alone; StoreMixerThru writes the match class in the
// same call.
bool TCalData::IsMixerThruMeasured(int r, int s, int f) const {
  return standards_.IsMeasured(PairKey(StdClass::MixerThruTrans, r, s, f));
}
bool TCalData::IsMixerLoadSubclassUsed(int port, int f, int k) const {
  return standards_.IsMeasured(SubclassKey(PortKey(StdClass::MixerLoad, port, f), k));
}
bool TCalData::IsMixerOpenSubclassUsed(int port, int f, int k) const {
  return standards_.IsMeasured(SubclassKey(PortKey(StdClass::MixerOpen, port, f), k));
}
bool TCalData::IsMixerShortSubclassUsed(int port, int f, int k) const {
  return standards_.IsMeasured(SubclassKey(PortKey(StdClass::MixerShort, port, f), k));
}
// Subclass k precedes f here, the reverse of the three reflection queries above.
bool TCalData::IsMixerThruSubclassUsed(int r, int s, int k, int f) const {
  return standards_.IsMeasured(SubclassKey(PairKey(StdClass::MixerThruTrans, r, s, f), k));
}
bool TCalData::IsMixerLoadSlidingMeasured(int port, int f, int k, int position) const {
  return standards_.Get(PortKey(StdClass::MixerLoad, port, f)).IsSlidingMeasured(k, position);
}

bool TCalData::IsAdditionThruMeasured(int a, int b) const {
  const DataVector &ab = vectors_.Get(PairKey(CalVector::AdditionThruTrans, a, b));
  const DataVector &ba = vectors_.Get(PairKey(CalVector::AdditionThruTrans, b, a));
  // Both directions must be present and equally long: 201 and 201 points pass, 201 and 0 fail, and
  // two empty vectors fail on the first test although their sizes agree.
  return !ab.empty() && ba.size() == ab.size();
}

bool TCalData::IsAdditionThruCorrected(int a, int b) const {
  // The explicit reference return type matters: with a deduced one the lambda would copy a whole
  // vector at each lookup.
  const auto vector = [this](CalVector kind, int r, int s) -> const DataVector& {
    return vectors_.Get(PairKey(kind, r, s));
  };
  // The length of one corrected vector is the measure for the other three. Because
  // StoreAdditionThru empties the corrected vectors, n is 0 after an uncorrected store and the
  // answer is false.
  const std::size_t n = vector(CalVector::AdditionThruTransCorrected, a, b).size();
  return n != 0 && vector(CalVector::AdditionThruTrans, a, b).size() == n &&
         vector(CalVector::AdditionThruTransCorrected, b, a).size() == n &&
         vector(CalVector::AdditionThruTrans, b, a).size() == n;
}

// Hands out the stored vector itself, so the caller may resize and fill it in place. Those writes
// do not pass through FireChange here.
DataVector& TCalData::GetIsolationVector(int r, int s) {
  return vectors_.Get(PairKey(CalVector::Isolation, r, s));
}
std::vector<double>& TCalData::GetMixerPowerReadings(int p, int f) {
  return mixerPower_.Get(PortKey(MixerPower::Readings, p, f));
}
const std::vector<double>& TCalData::GetMixerPowerReadings(int p, int f) const {
  return mixerPower_.Get(PortKey(MixerPower::Readings, p, f));
}
// Receiver readings are a DataVector and so live in vectors_, whereas power readings and offsets
// are plain doubles in mixerPower_; ClearMixerPowerData empties all three together.
DataVector& TCalData::GetMixerReceiverReadings(int p, int f) {
  return vectors_.Get(PortKey(CalVector::MixerReceiverReadings, p, f));
}
std::vector<double>& TCalData::GetMixerPowerOffsets(int p, int f) {
  return mixerPower_.Get(PortKey(MixerPower::Offsets, p, f));
}
DataVector& TCalData::GetCoefES(int port) {
  return vectors_.Get(PortKey(CalVector::CoefES, port));
}
DataVector& TCalData::GetCoefER(int port) {
  return vectors_.Get(PortKey(CalVector::CoefER, port));
}
DataVector& TCalData::GetCoefED(int port) {
  return vectors_.Get(PortKey(CalVector::CoefED, port));
}
// Filed per ordered pair, unlike the per-port vectors above, so (i, j) and (j, i) are filled
// separately. ClearUserCoefficients empties all six kinds.
DataVector& TCalData::GetCoefET(int i, int j) {
  return vectors_.Get(PairKey(CalVector::CoefET, i, j));
}
DataVector& TCalData::GetCoefEL(int i, int j) {
  return vectors_.Get(PairKey(CalVector::CoefEL, i, j));
}
DataVector& TCalData::GetCoefEX(int i, int j) {
  return vectors_.Get(PairKey(CalVector::CoefEX, i, j));
}

}  // namespace orbel
