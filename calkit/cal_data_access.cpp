// The merged value of a class at one point, the kit standard that supplied it, the mixer
// presence queries and the vectors that callers read or fill whole.
#include "calkit/cal_data.h"

#include "calkit/cal_kit.h"

namespace orbel {

namespace {

std::size_t Index(int i) { return static_cast<std::size_t>(i); }

void CheckSet(int f) { CheckCalPort(f); }

}  // namespace

Complex TCalData::GetMeasuredLoadData(int port, int point) const {
  CheckCalPort(port);
  return Load[Index(port)].GetMergedValue(point);
}
Complex TCalData::GetMeasuredShortData(int port, int point) const {
  CheckCalPort(port);
  return Short[Index(port)].GetMergedValue(point);
}
Complex TCalData::GetMeasuredOpenData(int port, int point) const {
  CheckCalPort(port);
  return Open[Index(port)].GetMergedValue(point);
}
Complex TCalData::GetMeasuredThruTransData(int r, int s, int point) const {
  CheckCalPair(r, s);
  return ThruTrans[Index(r)][Index(s)].GetMergedValue(point);
}
Complex TCalData::GetMeasuredThruMatchData(int r, int s, int point) const {
  CheckCalPair(r, s);
  return ThruMatch[Index(r)][Index(s)].GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLThruTransData(int r, int s, int point) const {
  CheckCalPair(r, s);
  return TRLThruTrans[Index(r)][Index(s)].GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLThruMatchData(int r, int s, int point) const {
  CheckCalPair(r, s);
  return TRLThruMatch[Index(r)][Index(s)].GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLThruRawTransData(int r, int s, int point) const {
  CheckCalPair(r, s);
  return TRLThruRawTrans[Index(r)][Index(s)].GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLThruRawMatchData(int r, int s, int point) const {
  CheckCalPair(r, s);
  return TRLThruRawMatch[Index(r)][Index(s)].GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLReflData(int port, int point) const {
  CheckCalPort(port);
  return TRLRefl[Index(port)].GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLLineTransData(int r, int s, int point) const {
  CheckCalPair(r, s);
  return TRLLineTrans[Index(r)][Index(s)].GetMergedValue(point);
}
Complex TCalData::GetMeasuredTRLLineMatchData(int r, int s, int point) const {
  CheckCalPair(r, s);
  return TRLLineMatch[Index(r)][Index(s)].GetMergedValue(point);
}
Complex TCalData::GetMeasuredMixerLoadData(int port, int f, int point) const {
  CheckCalPort(port);
  CheckSet(f);
  return MixerLoad[Index(port)][Index(f)].GetMergedValue(point);
}
Complex TCalData::GetMeasuredMixerOpenData(int port, int f, int point) const {
  CheckCalPort(port);
  CheckSet(f);
  return MixerOpen[Index(port)][Index(f)].GetMergedValue(point);
}
Complex TCalData::GetMeasuredMixerShortData(int port, int f, int point) const {
  CheckCalPort(port);
  CheckSet(f);
  return MixerShort[Index(port)][Index(f)].GetMergedValue(point);
}

int TCalData::GetMeasuredMixerLoadStd(int port, int f, int point) const {
  CheckCalPort(port);
  CheckSet(f);
  return Kit().GetLoadStd(port, MixerLoad[Index(port)][Index(f)].GetPointSubclass(point));
}
int TCalData::GetMeasuredMixerOpenStd(int port, int f, int point) const {
  CheckCalPort(port);
  CheckSet(f);
  return Kit().GetOpenStd(port, MixerOpen[Index(port)][Index(f)].GetPointSubclass(point));
}
int TCalData::GetMeasuredMixerShortStd(int port, int f, int point) const {
  CheckCalPort(port);
  CheckSet(f);
  return Kit().GetShortStd(port, MixerShort[Index(port)][Index(f)].GetPointSubclass(point));
}
int TCalData::GetMeasuredMixerThruStd(int r, int s, int point, int f) const {
  CheckCalPair(r, s);
  CheckSet(f);
  return Kit().GetThruStd(r, s, MixerThruTrans[Index(r)][Index(s)][Index(f)].GetPointSubclass(point));
}

bool TCalData::IsMixerLoadMeasured(int port, int f) const {
  CheckCalPort(port);
  CheckSet(f);
  return MixerLoad[Index(port)][Index(f)].Complete;
}
bool TCalData::IsMixerOpenMeasured(int port, int f) const {
  CheckCalPort(port);
  CheckSet(f);
  return MixerOpen[Index(port)][Index(f)].Complete;
}
bool TCalData::IsMixerShortMeasured(int port, int f) const {
  CheckCalPort(port);
  CheckSet(f);
  return MixerShort[Index(port)][Index(f)].Complete;
}
bool TCalData::IsMixerThruMeasured(int r, int s, int f) const {
  CheckCalPair(r, s);
  CheckSet(f);
  return MixerThruTrans[Index(r)][Index(s)][Index(f)].Complete;
}
bool TCalData::IsMixerLoadSubclassUsed(int port, int f, int k) const {
  CheckCalPort(port);
  CheckSet(f);
  return MixerLoad[Index(port)][Index(f)].IsSubclassUsed(k);
}
bool TCalData::IsMixerOpenSubclassUsed(int port, int f, int k) const {
  CheckCalPort(port);
  CheckSet(f);
  return MixerOpen[Index(port)][Index(f)].IsSubclassUsed(k);
}
bool TCalData::IsMixerShortSubclassUsed(int port, int f, int k) const {
  CheckCalPort(port);
  CheckSet(f);
  return MixerShort[Index(port)][Index(f)].IsSubclassUsed(k);
}
bool TCalData::IsMixerThruSubclassUsed(int r, int s, int k, int f) const {
  CheckCalPair(r, s);
  CheckSet(f);
  return MixerThruTrans[Index(r)][Index(s)][Index(f)].IsSubclassUsed(k);
}
bool TCalData::IsMixerLoadSlidingMeasured(int port, int f, int k, int position) const {
  CheckCalPort(port);
  CheckSet(f);
  return MixerLoad[Index(port)][Index(f)].IsSlidingMeasured(k, position);
}

bool TCalData::IsAdditionThruMeasured(int a, int b) const {
  CheckCalPair(a, b);
  const DataVector &ab = AdditionThruTrans[Index(a)][Index(b)], &ba = AdditionThruTrans[Index(b)][Index(a)];
  return !ab.empty() && ba.size() == ab.size();
}

bool TCalData::IsAdditionThruCorrected(int a, int b) const {
  CheckCalPair(a, b);
  const std::size_t n = AdditionThruTransCorrected[Index(a)][Index(b)].size();
  return n != 0 && AdditionThruTrans[Index(a)][Index(b)].size() == n &&
         AdditionThruTransCorrected[Index(b)][Index(a)].size() == n && AdditionThruTrans[Index(b)][Index(a)].size() == n;
}

DataVector& TCalData::GetIsolationVector(int r, int s) {
  CheckCalPair(r, s);
  return Isolation[Index(r)][Index(s)];
}
std::vector<double>& TCalData::GetMixerPowerReadings(int p, int f) {
  CheckCalPort(p);
  CheckSet(f);
  return MixerPowerReadings[Index(p)][Index(f)];
}
DataVector& TCalData::GetMixerReceiverReadings(int p, int f) {
  CheckCalPort(p);
  CheckSet(f);
  return MixerReceiverReadings[Index(p)][Index(f)];
}
std::vector<double>& TCalData::GetMixerPowerOffsets(int p, int f) {
  CheckCalPort(p);
  CheckSet(f);
  return MixerPowerOffsets[Index(p)][Index(f)];
}
DataVector& TCalData::GetCoefES(int port) {
  CheckCalPort(port);
  return CoefES[Index(port)];
}
DataVector& TCalData::GetCoefER(int port) {
  CheckCalPort(port);
  return CoefER[Index(port)];
}
DataVector& TCalData::GetCoefED(int port) {
  CheckCalPort(port);
  return CoefED[Index(port)];
}
DataVector& TCalData::GetCoefET(int i, int j) {
  CheckCalPair(i, j);
  return CoefET[Index(i)][Index(j)];
}
DataVector& TCalData::GetCoefEL(int i, int j) {
  CheckCalPair(i, j);
  return CoefEL[Index(i)][Index(j)];
}
DataVector& TCalData::GetCoefEX(int i, int j) {
  CheckCalPair(i, j);
  return CoefEX[Index(i)][Index(j)];
}

}  // namespace orbel
