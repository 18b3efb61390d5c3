// Correction table slots of the scan range: installing, removing, resampling onto the
// present sweep points, and grading the resampled copies.
#include <cmath>

#include "foundation/abort.h"
#include "model/scan_range.h"

namespace orbel {

namespace {
// Keeps calibration tables in slots by port and hands out copies of them resampled at the present
// sweep points. The Set methods check the ports, empty the slot along with the tables tied to its
// old one, store the new table and report the change. The GetInterpolated methods build a copy on
// first request and reuse it until it is dropped, so a change of the sweep points has to be
// followed by a drop. Reference and power tables have no resampled copy here.
void CheckPort(int p) {
  if (p < 0 || p > 1) throw EAbort("Invalid port index", 221);
}
// Calibration ports from a file are indexes only when they are two distinct ports 0..1.
bool ValidPair(const int ports[2]) {
  // The cast turns a negative port into a huge number, so one comparison rejects both -1 and 2.
  // {0, 1} and {1, 0} pass, {1, 1} fails.
  return static_cast<unsigned>(ports[0]) < 2 && static_cast<unsigned>(ports[1]) < 2 && ports[0] != ports[1];
}
}  // namespace

bool TScanRange::UsableCalPorts(const TCorrRange& k) const { return ValidPair(k.CalPorts); }

// A null table empties the slot, and null on an empty slot returns without a notice. Replacing one
// table of a multi-port set removes the rest of that set, so the new set's tables have to be
// stored after this removal, one call per slot.
void TScanRange::SetCorrection(int r, int s, std::unique_ptr<TCorrRange> table) {
  CheckPort(r);
  CheckPort(s);
  if (!CorrTables[r][s] && !table) return;
  // Must come before the slot is overwritten, since the method and ports of the old table tell
  // which other slots go with it.
  RemoveCalibrationOf(r, s);
  // RemoveCalibrationOf returns early on an empty slot, so the copy is dropped here as well.
  CorrCopies[r][s].reset();
  // Read before the move below, which leaves table null.
  const bool usable = table && table->IsUsable();
  CorrTables[r][s] = std::move(table);
  // A usable table turns the correction on; a null or unusable one leaves the switch as it was.
  if (usable) CorrectionEnabled = true;
  Notify(kChangeSetting);
}

void TScanRange::SetReferenceCorrection(int r, int s, std::unique_ptr<TCorrRange> table) {
  CheckPort(r);
  CheckPort(s);
  if (!ReferenceTables[r][s] && !table) return;
  RemoveReferenceCalibrationOf(r, s);
  ReferenceTables[r][s] = std::move(table);
  // Recomputed from the four slots rather than just set, so removing the last reference table
  // turns the switch off. Presence is enough here; usability is not asked.
  ReferenceCorrection = false;
  for (auto& row : ReferenceTables)
    for (auto& t : row)
      if (t) ReferenceCorrection = true;
  Notify(kChangeSetting);
}

void TScanRange::SetFomCorrection(int r, int s, std::unique_ptr<TFOMCorrRange> table) {
  CheckPort(r);
  CheckPort(s);
  if (!FomTables[r][s] && !table) return;
  RemoveFomCalibrationOf(r, s);
  FomCopies[r][s].reset();
  const bool usable = table && table->IsUsable();
  FomTables[r][s] = std::move(table);
  // The same switch as for the tables of SetCorrection.
  if (usable) CorrectionEnabled = true;
  Notify(kChangeSetting);
}

void TScanRange::SetTestRcvCorrection(int port, std::unique_ptr<TRcvCorrRange> table) {
  CheckPort(port);
  if (!TestRcvTables[port] && !table) return;
  RemoveTestRcvCorrRange(port);
  const bool usable = table && table->IsUsable();
  TestRcvTables[port] = std::move(table);
  // Test and reference receiver tables of a port share this switch, so either one turns it on.
  if (usable) RcvCorrEnabled[port] = true;
  Notify(kChangeSetting);
}

void TScanRange::SetRefRcvCorrection(int port, std::unique_ptr<TRcvCorrRange> table) {
  CheckPort(port);
  if (!RefRcvTables[port] && !table) return;
  RemoveRefRcvCorrRange(port);
  const bool usable = table && table->IsUsable();
  RefRcvTables[port] = std::move(table);
  if (usable) RcvCorrEnabled[port] = true;
  Notify(kChangeSetting);
}

// Either the switch is turned on through its setter or the point powers are reported as changed,
// not both. The second path also covers removal and replacing a table while the switch is already
// on.
void TScanRange::SetPowerCorrRange(int port, std::unique_ptr<TPowerCorrRange> table) {
  CheckPort(port);
  if (!PowerTables[port] && !table) return;
  const bool usable = table && table->IsUsable();
  PowerTables[port] = std::move(table);
  if (usable && !PowerCorrEnabled[port]) SetPowerCorrEnabled(port, true);
  else PointPowersChanged(true);
}

void TScanRange::RemoveCorrRange(int r, int s) {
  CorrTables[r][s].reset();
  CorrCopies[r][s].reset();
}
void TScanRange::RemoveReferenceCorrRange(int r, int s) { ReferenceTables[r][s].reset(); }
void TScanRange::RemoveFomCorrRange(int r, int s) {
  FomTables[r][s].reset();
  FomCopies[r][s].reset();
}
void TScanRange::RemoveTestRcvCorrRange(int port) {
  TestRcvTables[port].reset();
  TestRcvCopies[port].reset();
}
void TScanRange::RemoveRefRcvCorrRange(int port) {
  RefRcvTables[port].reset();
  RefRcvCopies[port].reset();
}

// Empties the slots filled by the same calibration as (r, s). With ports {0, 1} a one-path table
// clears (0, 1) and (1, 1) and leaves (1, 0) alone, while a multi-port set clears all four slots.
// Sends no notice; SetCorrection does that after storing.
void TScanRange::RemoveCalibrationOf(int r, int s) {
  const TCorrRange* t = CorrTables[r][s].get();
  if (!t) return;
  // Copied out because removing the slots destroys the table t points to.
  const int p0 = t->CalPorts[0], p1 = t->CalPorts[1];
  // Ports from a file that are no valid pair can't name other tables: remove this one only.
  if ((t->Method() == CalMethod::OnePath || t->IsMultiPortSet()) && ValidPair(t->CalPorts)) {
    if (t->Method() == CalMethod::OnePath) {
      RemoveCorrRange(p0, p1);
      RemoveCorrRange(p1, p1);
      // The slot asked for may lie outside the two above, such as (0, 0) with ports {0, 1}.
      RemoveCorrRange(r, s);
    } else {
      for (int a : {p0, p1})
        for (int b : {p0, p1}) RemoveCorrRange(a, b);
      RemoveCorrRange(r, s);
    }
    return;
  }
  RemoveCorrRange(r, s);
}

void TScanRange::RemoveReferenceCalibrationOf(int r, int s) {
  const TCorrRange* t = ReferenceTables[r][s].get();
  if (!t) return;
  if (t->IsMultiPortSet() && ValidPair(t->CalPorts)) {
    // Taken as copies, since the loop destroys the table that holds them.
    const int p0 = t->CalPorts[0], p1 = t->CalPorts[1];
    for (int a : {p0, p1})
      for (int b : {p0, p1}) RemoveReferenceCorrRange(a, b);
  }
  RemoveReferenceCorrRange(r, s);
}

// Unlike the other two, this asks for no method or set: a valid port pair is enough to clear all
// four slots, and without one just (r, s) goes.
void TScanRange::RemoveFomCalibrationOf(int r, int s) {
  const TFOMCorrRange* t = FomTables[r][s].get();
  if (!t) return;
  if (ValidPair(t->CalPorts)) {
    const int p0 = t->CalPorts[0], p1 = t->CalPorts[1];
    RemoveFomCorrRange(p0, p0);
    RemoveFomCorrRange(p1, p1);
    RemoveFomCorrRange(p0, p1);
    RemoveFomCorrRange(p1, p0);
  }
  RemoveFomCorrRange(r, s);
}

// Empties the slots without a notice and without touching CorrectionEnabled, so both are left to
// the caller.
void TScanRange::ClearCorrections() {
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) RemoveCorrRange(r, s);
}

void TScanRange::ClearFomCorrections() {
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) RemoveFomCorrRange(r, s);
}

// The drop operations check their ports: they index slots.
void TScanRange::DropResampledCorrection(int r, int s) {
  CheckPort(r);
  CheckPort(s);
  CorrCopies[r][s].reset();
}
void TScanRange::DropResampledFomCorrection(int r, int s) {
  CheckPort(r);
  CheckPort(s);
  FomCopies[r][s].reset();
}
void TScanRange::DropResampledTestRcvCorrection(int port) {
  CheckPort(port);
  TestRcvCopies[port].reset();
}
void TScanRange::DropResampledRefRcvCorrection(int port) {
  CheckPort(port);
  RefRcvCopies[port].reset();
}

// Evaluates the table at the present points. A frequency table is read at the stimulus, a power
// table at the power of source port s.
std::unique_ptr<TCorrRange> TScanRange::BuildInterpolatedCorrection(const TCorrRange& table, int r, int s) const {
  auto copy = std::make_unique<TCorrRange>(table.Type, table.CalPorts, *this);
  int state = 0;
  for (int i = 0; i < Count(); ++i) {
    TCorrPoint& p = copy->Points[static_cast<size_t>(i)];
    p.Tracking = p.Directivity = p.Match = Complex{};
    double x = table.FrequencyFlag ? Point(i)->Stimulus : Point(i)->SourcePower[s];
    table.InterpolateAt(x, p.Tracking, p.Directivity, p.Match);
    // Grades are joined by OR, so a single point's grade marks the whole copy.
    state |= GradeFraction(x);
  }
  // An unusable table is marked extrapolated whatever its points gave.
  copy->InterpolationState = table.IsUsable() ? state : kExtrapolated;
  return copy;
}

std::unique_ptr<TFOMCorrRange> TScanRange::BuildInterpolatedFomCorrection(const TFOMCorrRange& table, int r) const {
  auto copy = std::make_unique<TFOMCorrRange>(*this, r, table.CalPorts);
  int state = 0;
  for (int i = 0; i < Count(); ++i) {
    TFOMCorrPoint& p = copy->Points[static_cast<size_t>(i)];
    p.Tracking = p.Directivity = p.Match = Complex{};
    p.Factor = 0;
    // With OffsetType 1 the frequency of port 1 is used for either receiver; otherwise it is that
    // of port r.
    double x = RawPoint(i)->PortFrequency[OffsetType == 1 ? 1 : r];
    table.InterpolateAt(x, p.Tracking, p.Directivity, p.Match, p.Factor);
    state |= GradeFraction(x);
  }
  copy->InterpolationState = table.IsUsable() ? state : kExtrapolated;
  return copy;
}

std::unique_ptr<TRcvCorrRange> TScanRange::BuildInterpolatedRcvCorrection(const TRcvCorrRange& table, int port) const {
  auto copy = std::make_unique<TRcvCorrRange>(*this);
  int state = 0;
  for (int i = 0; i < Count(); ++i) {
    TRcvCorrPoint& p = copy->Points[static_cast<size_t>(i)];
    p.Factor = 0;
    double x = table.FrequencyFlag ? RawPoint(i)->PortFrequency[OffsetType == 1 ? 1 : port] : Point(i)->SourcePower[port];
    table.InterpolateAt(x, p.Factor);
    state |= GradeFraction(x);
  }
  copy->InterpolationState = table.IsUsable() ? state : kExtrapolated;
  return copy;
}

// Returns null when the slot has no table. The range owns the copy, so the pointer holds until the
// copy is dropped or the slot is replaced.
TCorrRange* TScanRange::GetInterpolatedCorrection(int r, int s) {
  CheckPort(r);
  CheckPort(s);
  if (!CorrTables[r][s]) return nullptr;
  if (!CorrCopies[r][s]) CorrCopies[r][s] = BuildInterpolatedCorrection(*CorrTables[r][s], r, s);
  return CorrCopies[r][s].get();
}

TFOMCorrRange* TScanRange::GetInterpolatedFomCorrection(int r, int s) {
  CheckPort(r);
  CheckPort(s);
  if (!FomTables[r][s]) return nullptr;
  if (!FomCopies[r][s]) FomCopies[r][s] = BuildInterpolatedFomCorrection(*FomTables[r][s], r);
  return FomCopies[r][s].get();
}

TRcvCorrRange* TScanRange::GetInterpolatedTestRcvCorrection(int port) {
  CheckPort(port);
  if (!TestRcvTables[port]) return nullptr;
  if (!TestRcvCopies[port]) TestRcvCopies[port] = BuildInterpolatedRcvCorrection(*TestRcvTables[port], port);
  return TestRcvCopies[port].get();
}

TRcvCorrRange* TScanRange::GetInterpolatedRefRcvCorrection(int port) {
  CheckPort(port);
  if (!RefRcvTables[port]) return nullptr;
  if (!RefRcvCopies[port]) RefRcvCopies[port] = BuildInterpolatedRcvCorrection(*RefRcvTables[port], port);
  return RefRcvCopies[port].get();
}

// Hands out the stored table itself, not a resampled copy.
TPowerCorrRange* TScanRange::GetPowerCorrRange(int port) const {
  CheckPort(port);
  return PowerTables[port].get();
}

// Drops what is rebuilt from the stored tables, which stay in place, together with the Dmb and Emb
// ranges and the matching networks of both ports. The outer index serves as receiver in the pair
// slots and as port in the others.
void TScanRange::DropAllResampled() {
  for (int r = 0; r < 2; ++r) {
    for (int s = 0; s < 2; ++s) {
      CorrCopies[r][s].reset();
      FomCopies[r][s].reset();
    }
    TestRcvCopies[r].reset();
    RefRcvCopies[r].reset();
    DmbRanges[r].reset();
    EmbRanges[r].reset();
  }
  ClearDmcNetwork(0);
  ClearDmcNetwork(1);
}

}  // namespace orbel
