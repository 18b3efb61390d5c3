// Data arrival and the road of one point through the stages: error correction
// (ErrorCorrectionStage), port extension (PortExtensionStage), the fixture simulator
// (FixtureSimulatorStage) and the ready lists; and the path plan that every change
// notification recomputes.
#include <algorithm>
#include <cmath>

#include "foundation/errors.h"
#include "model/raw/raw_wave_store.h"
#include "model/scan_range.h"

namespace orbel {

namespace {
// Inline, the throw kept apart: every arrival checks its source port.
inline void CheckPort(int p) {
  if (p < 0 || p > 1) throw InvalidPortIndex();
}
}  // namespace

// ---- arrival

// A sweep's records arrive in point order. An arrival reads and writes the range's columns,
// which the processor streams by itself; of the point it reads only the first LO word (the IF
// switch position), one line some way apart from the next point's: asking for it a few
// points ahead keeps the arrival from waiting on it.
inline void TScanRange::PrefetchAhead(int i) const {
  constexpr int kAhead = 8;
  const size_t next = static_cast<size_t>(i) + kAhead;
  // The plan's points are the first of the store: its count bounds the store without the
  // division that the store's own size takes.
  if (next >= static_cast<size_t>(plan_.Count())) return;
  __builtin_prefetch(&pointStore_.data()[next].LoWords[0], 0);
}

// The end every arrival form shares: the new waves are announced (of path (r, s), or of both
// receivers for r < 0), the voltmeter values stored when a trace needs them and a record
// carries them, and the point becomes the sweep position.
inline void TScanRange::FinishArrival(int r, int s, int i, const TRawPointData* voltmeter) {
  if (r < 0) {
    WaveReady[0][s].Append(i);
    WaveReady[1][s].Append(i);
  } else {
    WaveReady[r][s].Append(i);
  }
  if (voltmeter && VoltmeterNeeded) StoreVoltmeterPoint(s, i, *voltmeter);
  LastPointIndex = i;
}

// The paths final after source port s arrives are announced.
inline void TScanRange::AnnounceFinal(int s, int i) {
  const unsigned final = paths_.finalBy[s];
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c)
      if (final >> (2 * r + c) & 1) SParamReady[r][c].Append(i);
}

// A column nothing but the factory terms corrects (no table, no port extension, no simulator)
// goes straight to the point, without the stages' block: the common case without a
// calibration, inline in the arrival. False when the column needs the stages.
[[gnu::always_inline]] inline bool TScanRange::IsPlainColumn(int s) const {
  return !(IsAnySimulatorFunctionActive() || switches_.PortExtensionsEnabled || correction_.HasColumnTables(s));
}

[[gnu::always_inline]] inline bool TScanRange::ProcessPlainColumn(int s, int i, const RecordRatios* ratio) {
  if (!IsPlainColumn(s)) return false;
  if (const unsigned corrected = paths_.correctedBy[s]) {
    const auto at = static_cast<size_t>(i);
    const PlainColumn v = ratio ? PlainColumnOf(raw_.Columns(), s, at, *ratio) : PlainColumnOf(raw_.Columns(), s, at);
    PointValues data = ValuesOf(i);
    const int o = 1 - s;
    if (corrected >> (2 * s + s) & 1) data[s][s] = v.reflection;
    if (corrected >> (2 * o + s) & 1) data[o][s] = v.transmission;
  }
  AnnounceFinal(s, i);
  return true;
}

void TScanRange::PointArrived(int s, int i, const TRawPointData& record) {
  CheckPort(s);
  // Each source port's arrival is compiled on its own: with the port a constant, its rows,
  // path bits and ratios are fixed places rather than indexes worked out at every point.
  if (s == 0) ArriveFrom(0, i, record);
  else ArriveFrom(1, i, record);
}

[[gnu::always_inline]] inline void TScanRange::ArriveFrom(int s, int i, const TRawPointData& record) {
  PrefetchAhead(i);
  // A plain column that corrects a path takes its ratios from the record as it is stored.
  // The column is tested here and again in ProcessPlainColumn: testing it once into a local
  // made the arrival slower (the compiler schedules the repeated test better).
  RecordRatios ratio;
  const bool formed = raw_.StoreRecordWaves(s, i, record, IsPlainColumn(s) && paths_.correctedBy[s] ? &ratio : nullptr);
  if (!ProcessPlainColumn(s, i, formed ? &ratio : nullptr)) ProcessStages(s, i);
  FinishArrival(-1, s, i, &record);
}

// The plain ratios of source port s at point i become its S-parameters and are announced.
void TScanRange::PublishUncorrectedRatios(int s, int i) {
  TScanPoint* p = ScanPoint(i);
  for (int r = 0; r < 2; ++r) {
    p->Data[r][s] = MeasuredRatio(*p, r, s);
    SParamReady[r][s].Append(i);
  }
}

void TScanRange::OffsetPointArrived(int s, int i, const TRawPointData& record) {
  CheckPort(s);
  raw_.StoreWaves(s, i, record);
  PublishUncorrectedRatios(s, i);
  FinishArrival(-1, s, i, nullptr);
}

void TScanRange::OffsetPathPointArrived(int r, int s, const TRawPointData& record, int i) {
  CheckPort(r);
  CheckPort(s);
  raw_.StorePortWaves(r, s, record, i);
  ProcessOffsetPoint(r, s, i);
  FinishArrival(r, s, i, &record);
}

void TScanRange::VcoCalPointArrived(int s, int i, std::uint16_t value) {
  CheckPort(s);
  raw_.StoreTestWord(s, i, value);
  PublishUncorrectedRatios(s, i);
  FinishArrival(-1, s, i, nullptr);
}

void TScanRange::VcoCalBytePointArrived(int s, int i, const TRawPointData& record) {
  CheckPort(s);
  raw_.StoreWaves(s, i, record);
  PublishUncorrectedRatios(s, i);  // the ratios of the waves, before the VCO fields replace them
  raw_.StoreTestBytes(s, i, record);
  FinishArrival(-1, s, i, nullptr);
}

// Intermodulation rejection: the record is stored whole, or while the engine reports an
// extender fault only the magnitudes of the undriven port's test waves follow it; the point
// goes through the pipeline either way.
void TScanRange::ImdPointArrived(bool extenderFault, int s, const TRawPointData& record, int i) {
  CheckPort(s);
  if (extenderFault) raw_.UpdateTestMagnitudes(s, i, record);
  else raw_.StoreWaves(s, i, record);
  ProcessPoint(s, i);
  FinishArrival(-1, s, i, &record);
}

void TScanRange::StoreVoltmeterPoint(int s, int i, const TRawPointData& record) {
  raw_.StoreVoltReadings(s, i, record.volt);
  VoltReady[s].Append(i);
}

// ---- the pipeline

void TScanRange::ProcessPoint(int s, int i) {
  CheckPort(s);
  if (!ProcessPlainColumn(s, i)) ProcessStages(s, i);
}

// A column through the stages: error correction, port extension, the simulator. Inlined
// into each port's arrival, like the rest of it.
[[gnu::always_inline]] inline void TScanRange::ProcessStages(int s, int i) {
  const bool sim = IsAnySimulatorFunctionActive();
  const bool simulates = s == paths_.simulatedAfter;
  // An arrival that no stage takes (a two-port set's first source port, the simulator after
  // the last): its waves wait for the other port's, and the block stays as it is.
  if (!paths_.correctedBy[s] && !paths_.finalBy[s] && !(simulates && (DmbActive || ZConvActive || EmbActive)) &&
      !(MatrixConvActive && s == 1))
    return;
  // The stages work on one block: the point's values, or with the simulator its work block
  // (both reached from the range's arrays, not through the point).
  PointValues data = ValuesOf(i);
  PointValues work = WorkOf(i);
  Complex b[2][2];
  (sim ? work : data).CopyTo(b);
  correction_.CorrectColumn(s, i, b);
  const unsigned corrected = paths_.correctedBy[s];
  if (switches_.PortExtensionsEnabled && corrected) {
    extension_.Prepare(*this, plan_.Count());
    if (extension_.AnyActive()) {
      const Complex k[2] = {extension_.Factor(0, i), extension_.Factor(1, i)};
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
          if (corrected >> (2 * r + c) & 1) b[r][c] = b[r][c] * k[c] * k[r];
    }
  }
  // With both on, the de-embedding's cascades carry the impedance conversion as well.
  if (DmbActive && ZConvActive && simulates) {
    simulator_.DeembedConverted(i, b);
  } else {
    if (DmbActive && simulates) simulator_.Deembed(i, b);
    if (ZConvActive && simulates) simulator_.ConvertImpedance(b);
  }
  if (EmbActive && simulates) simulator_.Embed(i, b);
  if (MatrixConvActive && s == 1) simulator_.ConvertMatrix(b);
  (sim ? work : data).CopyFrom(b);
  if (sim) {
    const unsigned final = paths_.finalBy[s];
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c)
        if (final >> (2 * r + c) & 1) data[r][c] = b[r][c];
  }
  AnnounceFinal(s, i);
}

void TScanRange::ProcessOffsetPoint(int r, int s, int i) {
  CheckPort(r);
  CheckPort(s);
  correction_.CorrectOffsetPath(r, s, i);
  TScanPoint* p = ScanPoint(i);
  if (switches_.PortExtensionsEnabled) {
    Complex values[2][2];
    p->Data.CopyTo(values);
    ApplyPortExtension(r, s, values, i);
    p->Data[r][s] = values[r][s];
  }
  SParamReady[r][s].Append(i);
}


Complex TScanRange::GetPortRefImpedance(int port) const {
  if (IsZConvActiveOnPort(port)) return fixture_.ZConvValue[port];
  return Complex{GetSystemZ0(port), 0.0};
}

// ---- bookkeeping on every change

void TScanRange::RecomputePaths() {
  int L[2][2];  // what the traces need measured, by path
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) L[r][s] = raw_.MeasurementRequest(r, s);
  const bool offsetMode0 = raw_.FomState && raw_.OffsetType == kOffsetPort;
  static const int offsetOrder[2][2] = {{0, 3}, {1, 2}};  // (0,0) 0, (1,0) 1, (1,1) 2, (0,1) 3
  for (int p = 0; p < 2; ++p) paths_.portUsed[p] = false;
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) {
      paths_.measured[r][s] = false;
      paths_.correctedAfter[r][s] = offsetMode0 ? offsetOrder[r][s] : s;
    }
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) {
      if (L[r][s] & kMeasSParameter) {
        paths_.measured[s][s] = true;
        if (offsetMode0) paths_.measured[r][s] = true;
        paths_.portUsed[r] = paths_.portUsed[s] = true;
      }
      if (L[r][s] & kMeasWaves) {
        if (offsetMode0) paths_.measured[r][s] = true;
        else paths_.measured[s][s] = true;
      }
    }
  if (raw_.FomState) {
    if (offsetMode0)
      for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 2; ++s)
          if (r != s && (L[r][s] & kMeasSParameter) && switches_.CorrectionEnabled && correction_.GetFomCorrRange(r, s)) {
            paths_.measured[r][r] = true;
            if (s < r) paths_.correctedAfter[r][s] = paths_.correctedAfter[r][r];
          }
  } else {
    for (int s = 0; s < 2; ++s)
      for (int r = 0; r < 2; ++r) {
        const TCorrRange* t = correction_.GetCorrRange(r, s);
        if (!switches_.CorrectionEnabled || !t || t->Method() != CalMethod::TwoPort || !correction_.IsFullTwoPortSetUsable(*t))
          continue;
        const int maxP = std::max(t->CalPorts[0], t->CalPorts[1]);
        for (int c : {t->CalPorts[0], t->CalPorts[1]}) {
          if (L[r][s] & kMeasSParameter) {
            paths_.measured[c][c] = true;
            paths_.portUsed[c] = true;
          }
          for (int q : {t->CalPorts[0], t->CalPorts[1]}) paths_.correctedAfter[c][q] = maxP;
        }
      }
  }
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) paths_.finalAfter[r][s] = paths_.correctedAfter[r][s];
  paths_.simulatedAfter = 0;
  if (!raw_.FomState) {
    if (paths_.portUsed[0] || paths_.portUsed[1]) {
      ZConvActive = IsZConvActiveOnPort(0) || IsZConvActiveOnPort(1);
      DmbActive = IsDmbActiveOnPort(0) || IsDmbActiveOnPort(1);
      EmbActive = IsEmbActiveOnPort(0) || IsEmbActiveOnPort(1);
      if (ZConvActive || DmbActive || EmbActive) {
        for (int p = 0; p < 2; ++p) {
          if (IsZConvActiveOnPort(p) || IsDmbActiveOnPort(p) || IsEmbActiveOnPort(p)) paths_.portUsed[p] = true;
          if (paths_.portUsed[p]) {
            paths_.measured[p][p] = true;
            paths_.simulatedAfter = std::max(paths_.simulatedAfter, paths_.finalAfter[p][p]);
          }
        }
        for (int r = 0; r < 2; ++r)
          for (int c = 0; c < 2; ++c)
            if (paths_.portUsed[r] && paths_.portUsed[c]) paths_.finalAfter[r][c] = std::max(paths_.finalAfter[r][c], paths_.simulatedAfter);
      }
    }
    bool anyS = false;
    for (auto& row : L)
      for (int v : row) anyS |= (v & kMeasSParameter) != 0;
    if (fixture_.MatrixConvEnabled && anyS) {
      MatrixConvActive = true;
      paths_.measured[0][0] = paths_.measured[1][1] = true;
      for (auto& row : paths_.finalAfter)
        for (int& v : row) v = 1;
    }
  }
  for (int s = 0; s < 2; ++s) {
    paths_.correctedBy[s] = paths_.finalBy[s] = 0;
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 2; ++c) {
        if (paths_.correctedAfter[r][c] == s) paths_.correctedBy[s] |= 1u << (2 * r + c);
        if (paths_.finalAfter[r][c] == s) paths_.finalBy[s] |= 1u << (2 * r + c);
      }
  }
  anySimulatorStage_ = ZConvActive || DmbActive || EmbActive || MatrixConvActive;
  for (int p = 0; p < 2; ++p)
    if (L[p][p] & kMeasVoltmeters) {
      VoltmeterNeeded = true;
      if (!paths_.measured[0][p] && !paths_.measured[1][p]) paths_.measured[p][p] = true;
    }
}

void TScanRange::RangeChanging(std::uint32_t flags) {
  ZConvActive = DmbActive = EmbActive = MatrixConvActive = VoltmeterNeeded = false;
  extension_.Invalidate();
  ClearReadyPoints();
  if (flags & (kChangePointList | kChangePointPowers)) DropAllResampled();
  RecomputePaths();
  correction_.Prepare();
  simulator_.Prepare();
}

}  // namespace orbel
