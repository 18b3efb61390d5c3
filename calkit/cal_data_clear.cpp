// Discarding measured standards: per calibration method once its terms are installed, all of
// them when they no longer fit the sweep (unless a calibration holds the lock), and the mixer
// and user-coefficient data.
#include "calkit/cal_data.h"
#include "calkit/cal_index.h"

#include <algorithm>

namespace orbel {

namespace {

using cal_index::Index;

// Reports whether there was anything to discard, so that callers can notify only on a real change.
bool Empty(DataVector& v) {
  const bool had = !v.empty();
  v.clear();
  return had;
}

bool Empty(std::vector<double>& v) {
  const bool had = !v.empty();
  v.clear();
  return had;
}

// The store has two ports, 0 and 1, which also bounds the direct array indexing in this code.
bool ValidPort(int p) { return p == 0 || p == 1; }

}  // namespace

void TCalData::ClearShortLoad(int port) {
  bool changed = Short[Index(port)].Clear();
  // Clear() stands to the left of || on purpose: with changed first, a true value would
  // short-circuit the expression and the load would stay. The same order is needed wherever
  // changes are gathered below.
  changed = Load[Index(port)].Clear() || changed;
  if (changed) FireChange();
}

// The load record is shared with ClearShortLoad and the one-port methods, so clearing an open
// response also removes the load they would use.
void TCalData::ClearResponseOpenData(int port) {
  bool changed = Open[Index(port)].Clear();
  changed = Load[Index(port)].Clear() || changed;
  if (changed) FireChange();
}

namespace {

// Leaves the notification to the caller, which may combine several helpers. The port indexes the
// arrays directly and must be 0 or 1.
bool ClearOnePort(TCalData& d, int p) {
  bool changed = d.Short[Index(p)].Clear();
  changed = d.Open[Index(p)].Clear() || changed;
  return d.Load[Index(p)].Clear() || changed;
}

// Clears one direction only; callers that want both call it again with the ports swapped. The
// isolation vector of the same direction goes with the thru.
bool ClearThru(TCalData& d, int r, int s) {
  bool changed = d.ThruTrans[Index(r)][Index(s)].Clear();
  changed = d.ThruMatch[Index(r)][Index(s)].Clear() || changed;
  return Empty(d.Isolation[Index(r)][Index(s)]) || changed;
}

// Handles one direction of the pair and leaves the reflection standards to the callers, because
// those are kept per port and not per pair.
bool ClearTrlPair(TCalData& d, int a, int b) {
  bool changed = false;
  for (auto* block : {&d.TRLThruTrans, &d.TRLThruMatch, &d.TRLLineTrans, &d.TRLLineMatch})
    changed = (*block)[Index(a)][Index(b)].Clear() || changed;
  return changed;
}

bool ClearAdditionPair(TCalData& d, int i, int j) {
  bool changed = false;
  // The transmission vector decides for its match partner too. That works because both are stored
  // with the same length, so one is empty exactly when the other is.
  if (!d.AdditionThruTransCorrected[Index(i)][Index(j)].empty()) {
    d.AdditionThruTransCorrected[Index(i)][Index(j)].clear();
    d.AdditionThruMatchCorrected[Index(i)][Index(j)].clear();
    changed = true;
  }
  // Raw vectors are tested apart from the corrected ones, since a thru can be stored without
  // correction.
  if (!d.AdditionThruTrans[Index(i)][Index(j)].empty()) {
    d.AdditionThruTrans[Index(i)][Index(j)].clear();
    d.AdditionThruMatch[Index(i)][Index(j)].clear();
    changed = true;
  }
  return changed;
}

// The store's ports among the listed ones, each once.
std::vector<int> StorePorts(const std::array<int, 3>& ports) {
  // Ports outside the store are dropped silently and the order of first appearance is kept: {0, 1,
  // 1} gives {0, 1}, and {2, 0, 0} gives {0}.
  std::vector<int> out;
  for (int p : ports)
    if (ValidPort(p) && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  return out;
}

}  // namespace

void TCalData::ClearOnePortData(int port) {
  if (ClearOnePort(*this, port)) FireChange();
}

void TCalData::ClearResponseThruData(int r, int s) {
  if (ClearThru(*this, r, s)) FireChange();
}

// Port s loses its short, open and load, while those of port r stay. Of the thru, only the
// direction (r, s) goes.
void TCalData::ClearEnhancedResponseData(int r, int s) {
  bool changed = ClearOnePort(*this, s);
  changed = ClearThru(*this, r, s) || changed;
  if (changed) FireChange();
}

// One flag collects the result of the four helpers, so the listener hears of the whole operation
// once at most.
void TCalData::ClearTwoPortData(int a, int b) {
  bool changed = ClearOnePort(*this, a);
  changed = ClearOnePort(*this, b) || changed;
  changed = ClearThru(*this, a, b) || changed;
  changed = ClearThru(*this, b, a) || changed;
  if (changed) FireChange();
}

// Clears the one-port standards of the listed ports, then the thru of each ordered pair. For {0,
// 1, 1} the pairs are (0, 1) and (1, 0); if just one port remains after filtering, no thru is
// touched.
void TCalData::ClearThreePortData(const std::array<int, 3>& ports) {
  const std::vector<int> p = StorePorts(ports);
  bool changed = false;
  for (int i : p) changed = ClearOnePort(*this, i) || changed;
  for (int i : p)
    for (int j : p)
      if (i != j) changed = ClearThru(*this, i, j) || changed;
  if (changed) FireChange();
}

// The second 1 merely fills the three-element array; StorePorts drops the repetition.
void TCalData::ClearFullTwoPortData() { ClearThreePortData({0, 1, 1}); }

void TCalData::ClearThreePortAdditionThru(const std::array<int, 3>& ports) {
  const std::vector<int> p = StorePorts(ports);
  bool changed = false;
  for (int i : p)
    for (int j : p)
      if (i != j) changed = ClearAdditionPair(*this, i, j) || changed;
  if (changed) FireChange();
}

void TCalData::ClearFourPortAdditionThru() { ClearThreePortAdditionThru({0, 1, 1}); }

// Both directions of the pair and the reflection of both ports go together. The ports are used as
// indexes without filtering, unlike in the three-port variant.
void TCalData::ClearTrlData(int a, int b) {
  bool changed = ClearTrlPair(*this, a, b);
  changed = ClearTrlPair(*this, b, a) || changed;
  changed = TRLRefl[Index(a)].Clear() || changed;
  changed = TRLRefl[Index(b)].Clear() || changed;
  if (changed) FireChange();
}

void TCalData::ClearThreePortTrlData(const std::array<int, 3>& ports) {
  const std::vector<int> p = StorePorts(ports);
  bool changed = false;
  for (int i : p) changed = TRLRefl[Index(i)].Clear() || changed;
  for (int i : p)
    for (int j : p)
      if (i != j) changed = ClearTrlPair(*this, i, j) || changed;
  if (changed) FireChange();
}

void TCalData::ClearFourPortTrlData() { ClearThreePortTrlData({0, 1, 1}); }

// Returns the change instead of firing it, because ClearMixerData and ClearMeasurements merge it
// with other results. Covers both frequency sets, raw and corrected thrus included.
bool TCalData::ClearMixerStandards() {
  bool changed = false;
  for (int p = 0; p < 2; ++p)
    for (int f = 0; f < 2; ++f)
      for (auto* block : {&MixerShort, &MixerOpen, &MixerLoad}) changed = (*block)[Index(p)][Index(f)].Clear() || changed;
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s)
      for (int f = 0; f < 2; ++f)
        for (auto* block : {&MixerThruTrans, &MixerThruMatch, &MixerThruTransCorrected, &MixerThruMatchCorrected})
          changed = (*block)[Index(r)][Index(s)][Index(f)].Clear() || changed;
  return changed;
}

// Also run by the mixer store methods, which ignore the result, so obsolete terms disappear there
// without a notification from this call.
bool TCalData::ClearMixerTerms() {
  bool changed = false;
  for (int p = 0; p < 2; ++p)
    for (int f = 0; f < 2; ++f)
      for (auto* v : {&MixerED, &MixerER, &MixerES}) changed = Empty((*v)[Index(p)][Index(f)]) || changed;
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s)
      for (int f = 0; f < 2; ++f)
        for (auto* v : {&MixerET, &MixerEL}) changed = Empty((*v)[Index(r)][Index(s)][Index(f)]) || changed;
  return changed;
}

bool TCalData::ClearMixerPowerData() {
  bool changed = false;
  for (int p = 0; p < 2; ++p)
    for (int f = 0; f < 2; ++f) {
      // The readings have different element types, so they cannot share one loop over pointers;
      // the overloads of Empty pick the right version.
      changed = Empty(MixerPowerReadings[Index(p)][Index(f)]) || changed;
      changed = Empty(MixerReceiverReadings[Index(p)][Index(f)]) || changed;
      changed = Empty(MixerPowerOffsets[Index(p)][Index(f)]) || changed;
    }
  return changed;
}

void TCalData::ClearMixerData() {
  bool changed = ClearMixerStandards();
  changed = ClearMixerTerms() || changed;
  changed = ClearMixerPowerData() || changed;
  if (changed) FireChange();
}

// Raises no change notification, and ClearMeasurements does not call it, so user coefficients
// survive the discarding of measurements.
void TCalData::ClearUserCoefficients() {
  for (auto* v : {&CoefES, &CoefER, &CoefED})
    for (DataVector& x : *v) x.clear();
  for (auto* v : {&CoefET, &CoefEL, &CoefEX})
    for (auto& row : *v)
      for (DataVector& x : row) x.clear();
}

void TCalData::ClearMeasurements() {
  // While the lock is set nothing is discarded and nobody is notified. The more specific clear
  // methods above do not look at the lock.
  if (ClearLock) return;
  bool changed = false;
  for (int i = 0; i < 2; ++i) {
    for (auto* block : {&Load, &Open, &Short, &TRLRefl}) changed = (*block)[Index(i)].Clear() || changed;
    // The pair loops include i == j, so the whole of each two-by-two block is covered without a
    // special case.
    for (int j = 0; j < 2; ++j) {
      for (auto* block : {&ThruTrans, &ThruMatch, &ThruTransCorrected, &ThruMatchCorrected, &TRLThruTrans,
                          &TRLThruMatch, &TRLThruSwitch, &TRLThruRawTrans, &TRLThruRawMatch, &TRLLineTrans,
                          &TRLLineMatch, &TRLLineSwitch})
        changed = (*block)[Index(i)][Index(j)].Clear() || changed;
      changed = Empty(Isolation[Index(i)][Index(j)]) || changed;
      changed = ClearAdditionPair(*this, i, j) || changed;
    }
  }
  changed = ClearMixerStandards() || changed;
  changed = ClearMixerTerms() || changed;
  changed = ClearMixerPowerData() || changed;
  // Comes after the last block, so a listener that reads the store sees it fully cleared, and
  // hears nothing if it was already empty.
  if (changed) FireChange();
}

}  // namespace orbel
