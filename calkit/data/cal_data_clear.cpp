// Discarding measured standards: per calibration method once its terms are installed, all of
// them when they no longer fit the sweep (unless a calibration holds the lock), and the mixer
// and user-coefficient data.
#include "calkit/data/cal_data.h"

#include <algorithm>
#include <utility>

namespace orbel {

namespace {

// The store covers two ports, numbered 0 and 1.
bool ValidPort(int p) { return p == 0 || p == 1; }

// The store's ports among the listed ones, each once.
std::vector<int> StorePorts(const std::array<int, 3>& ports) {
  // Keeps the order of first appearance: {0, 1, 1} gives {0, 1} and {2, 0, 0} gives {0}. Dropping
  // repeats keeps the callers' pair loops from visiting a port twice.
  std::vector<int> out;
  for (int p : ports)
    if (ValidPort(p) && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  return out;
}

}  // namespace

// The blocks are reached unchecked: the callers pass the method's ports as today's keys do.
bool TCalData::ClearClasses(std::initializer_list<StdClass> classes, int r, int s) {
  bool changed = false;
  // Clear() stands left of ||, so it runs even after changed has become true. With the operands
  // swapped, the first class that held data would stop the rest from being cleared. The combined
  // clears below keep the same order for the same reason.
  for (StdClass c : classes) changed = standards_.At(PairKey(c, r, s)).Clear() || changed;
  return changed;
}

// Passes the port as both ends of the pair, so PairKey(c, p, p) has to name the block that the
// getters reach with PortKey(c, p).
bool TCalData::ClearOnePort(int p) {
  return ClearClasses({StdClass::Short, StdClass::Open, StdClass::Load}, p, p);
}

bool TCalData::ClearThru(int r, int s) {
  bool changed = ClearClasses({StdClass::ThruTrans, StdClass::ThruMatch}, r, s);
  DataVector& isolation = vectors_.At(PairKey(CalVector::Isolation, r, s));
  // Emptiness has to be read before the clear on the next line, or removed isolation data would go
  // unreported.
  changed = changed || !isolation.empty();
  isolation.clear();
  return changed;
}

bool TCalData::ClearTrlPair(int a, int b) {
  return ClearClasses({StdClass::TRLThruTrans, StdClass::TRLThruMatch, StdClass::TRLLineTrans, StdClass::TRLLineMatch},
                      a, b);
}

bool TCalData::ClearAdditionPair(int i, int j) {
  bool changed = false;
  // The match vectors go with their thru vectors, as they were filed.
  for (const auto& [trans, match] : {std::pair{CalVector::AdditionThruTransCorrected, CalVector::AdditionThruMatchCorrected},
                                     std::pair{CalVector::AdditionThruTrans, CalVector::AdditionThruMatch}}) {
    if (vectors_.At(PairKey(trans, i, j)).empty()) continue;
    vectors_.At(PairKey(trans, i, j)).clear();
    vectors_.At(PairKey(match, i, j)).clear();
    changed = true;
  }
  return changed;
}

// Fires when something was removed and stays silent when both classes were already empty.
void TCalData::ClearShortLoad(int port) {
  if (ClearClasses({StdClass::Short, StdClass::Load}, port, port)) FireChange();
}

void TCalData::ClearResponseOpenData(int port) {
  if (ClearClasses({StdClass::Open, StdClass::Load}, port, port)) FireChange();
}

void TCalData::ClearOnePortData(int port) {
  if (ClearOnePort(port)) FireChange();
}

void TCalData::ClearResponseThruData(int r, int s) {
  if (ClearThru(r, s)) FireChange();
}

// Reflection goes for the source port s alone, while thru and isolation go for the one direction r
// from s; the opposite direction keeps its data.
void TCalData::ClearEnhancedResponseData(int r, int s) {
  bool changed = ClearOnePort(s);
  changed = ClearThru(r, s) || changed;
  if (changed) FireChange();
}

void TCalData::ClearTwoPortData(int a, int b) {
  bool changed = ClearOnePort(a);
  changed = ClearOnePort(b) || changed;
  changed = ClearThru(a, b) || changed;
  changed = ClearThru(b, a) || changed;
  if (changed) FireChange();
}

void TCalData::ClearThreePortData(const std::array<int, 3>& ports) {
  const std::vector<int> p = StorePorts(ports);
  bool changed = false;
  for (int i : p) changed = ClearOnePort(i) || changed;
  // Visits both orders of two different ports: for {0, 1} that is (0, 1) and (1, 0). The change is
  // announced once, after the loops, when all the clearing is done.
  for (int i : p)
    for (int j : p)
      if (i != j) changed = ClearThru(i, j) || changed;
  if (changed) FireChange();
}

// The repeated 1 just fills the third slot; StorePorts drops it, which leaves the two-port case.
void TCalData::ClearFullTwoPortData() { ClearThreePortData({0, 1, 1}); }

void TCalData::ClearThreePortAdditionThru(const std::array<int, 3>& ports) {
  const std::vector<int> p = StorePorts(ports);
  bool changed = false;
  for (int i : p)
    for (int j : p)
      if (i != j) changed = ClearAdditionPair(i, j) || changed;
  if (changed) FireChange();
}

void TCalData::ClearFourPortAdditionThru() { ClearThreePortAdditionThru({0, 1, 1}); }

void TCalData::ClearTrlData(int a, int b) {
  bool changed = ClearTrlPair(a, b);
  changed = ClearTrlPair(b, a) || changed;
  changed = ClearClasses({StdClass::TRLRefl}, a, a) || changed;
  changed = ClearClasses({StdClass::TRLRefl}, b, b) || changed;
  if (changed) FireChange();
}

// Returns whether anything went and leaves the notification to the caller, so that ClearMixerData
// can join three groups into a single FireChange.
bool TCalData::ClearMixerStandards() {
  return standards_.Clear({StdClass::MixerShort, StdClass::MixerOpen, StdClass::MixerLoad, StdClass::MixerThruTrans,
                           StdClass::MixerThruMatch, StdClass::MixerThruTransCorrected,
                           StdClass::MixerThruMatchCorrected});
}

bool TCalData::ClearMixerTerms() {
  return vectors_.Clear({CalVector::MixerED, CalVector::MixerER, CalVector::MixerES, CalVector::MixerET,
                         CalVector::MixerEL});
}

bool TCalData::ClearMixerPowerData() {
  bool changed = false;
  // Both kinds share this lambda, which records whether a vector held readings before emptying it.
  const auto empty = [&changed](std::vector<double>& v) {
    changed = changed || !v.empty();
    v.clear();
  };
  mixerPower_.ForEach(MixerPower::Readings, empty);
  mixerPower_.ForEach(MixerPower::Offsets, empty);
  return vectors_.Clear({CalVector::MixerReceiverReadings}) || changed;
}

void TCalData::ClearMixerData() {
  bool changed = ClearMixerStandards();
  changed = ClearMixerTerms() || changed;
  changed = ClearMixerPowerData() || changed;
  if (changed) FireChange();
}

void TCalData::ClearMixerCalTerms() {
  if (ClearMixerTerms()) FireChange();
}

// Drops the result of Clear and does not call FireChange, unlike ClearMixerData.
void TCalData::ClearUserCoefficients() {
  vectors_.Clear({CalVector::CoefES, CalVector::CoefER, CalVector::CoefED, CalVector::CoefET, CalVector::CoefEL,
                  CalVector::CoefEX});
}

void TCalData::ClearMeasurements() {
  // The lock guards this sweep-wide clear. The per-method clears above do not look at it, so they
  // still work while it is held.
  if (clearLock_) return;
  // The user coefficients are in none of the lists below and survive this call.
  bool changed = standards_.Clear({StdClass::Load, StdClass::Open, StdClass::Short, StdClass::TRLRefl,
                                   StdClass::ThruTrans, StdClass::ThruMatch, StdClass::ThruTransCorrected,
                                   StdClass::ThruMatchCorrected, StdClass::TRLThruTrans, StdClass::TRLThruMatch,
                                   StdClass::TRLThruSwitch, StdClass::TRLThruRawTrans, StdClass::TRLThruRawMatch,
                                   StdClass::TRLLineTrans, StdClass::TRLLineMatch, StdClass::TRLLineSwitch});
  changed = vectors_.Clear({CalVector::Isolation}) || changed;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) changed = ClearAdditionPair(i, j) || changed;
  changed = ClearMixerStandards() || changed;
  changed = ClearMixerTerms() || changed;
  changed = ClearMixerPowerData() || changed;
  if (changed) FireChange();
}

}  // namespace orbel
