// Error correction, the first stage of a point: the installed tables and their resampled
// copies, what applies, the receiver and power correction, and the tables' terms applied to
// the measured ratios of a source port's column by the method code of each pair's table.
#include "model/stages/error_correction_stage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/errors.h"
#include "foundation/numerics/complex_matrix.h"
#include "foundation/numerics/one_port.h"
#include "model/scan_range.h"

namespace orbel {

namespace {
// The table and copy slots are arrays of two, so public entry points call this before indexing
// them. A port such as 2 or -1 throws InvalidPortIndex and leaves the slots untouched.
void CheckPort(int p) {
  if (p < 0 || p > 1) throw InvalidPortIndex();
}
// Calibration ports from a file are indexes only when they are two distinct ports 0..1.
bool ValidPair(const int ports[2]) {
  // The cast turns a negative port into a very large unsigned value, so one comparison covers both
  // ends of the range. {0, 1} and {1, 0} pass; {1, 1}, {-1, 0} and {0, 2} don't.
  return static_cast<unsigned>(ports[0]) < 2 && static_cast<unsigned>(ports[1]) < 2 && ports[0] != ports[1];
}
inline ErrorTerms TermsOf(const TCorrPoint& p) { return ErrorTerms{p.Tracking, p.Directivity, p.Match}; }
}  // namespace

// ---- installing and removing tables

void ErrorCorrectionStage::SetCorrection(int r, int s, std::unique_ptr<TCorrRange> table) {
  // Replacing a table removes the whole calibration the old one belonged to. A new two-port set
  // can still be installed table by table: the first call clears the old set, and the later calls
  // find empty slots and remove nothing.
  CheckPort(r);
  CheckPort(s);
  // Clearing an empty slot is no change, so it raises no generation and notifies nobody.
  if (!corrTables_[r][s] && !table) return;
  RemoveCalibrationOf(r, s);
  corrCopies_[r][s].reset();
  // Usability is read before the move, because the pointer is null afterwards.
  const bool usable = table && table->IsUsable();
  corrTables_[r][s] = std::move(table);
  // RemoveCorrRange also raises the counter for each table it removes, so one call may add
  // several. A different value means the tables changed, not how often.
  ++generation_;
  // An installed table only switches correction on. Removing one, or installing an unusable one,
  // leaves the switch as it was.
  if (usable) range_.switches_.CorrectionEnabled = true;
  range_.Plan().Notify(kChangeSetting);
}

// Reference tables have no resampled copies here, so there is no copy to drop and the generation
// stays as it is.
void ErrorCorrectionStage::SetReferenceCorrection(int r, int s, std::unique_ptr<TCorrRange> table) {
  CheckPort(r);
  CheckPort(s);
  if (!referenceTables_[r][s] && !table) return;
  RemoveReferenceCalibrationOf(r, s);
  referenceTables_[r][s] = std::move(table);
  // This switch is worked out anew from what is left: it is on exactly when at least one reference
  // table is installed, usable or not. Removing the last one turns it off, unlike
  // CorrectionEnabled.
  range_.switches_.ReferenceCorrection = false;
  for (auto& row : referenceTables_)
    for (auto& t : row)
      if (t) range_.switches_.ReferenceCorrection = true;
  range_.Plan().Notify(kChangeSetting);
}

// Works as SetCorrection does, on the frequency-offset tables. It shares the CorrectionEnabled
// switch with the system tables, so installing a usable table here enables both kinds.
void ErrorCorrectionStage::SetFomCorrection(int r, int s, std::unique_ptr<TFOMCorrRange> table) {
  CheckPort(r);
  CheckPort(s);
  if (!fomTables_[r][s] && !table) return;
  RemoveFomCalibrationOf(r, s);
  fomCopies_[r][s].reset();
  const bool usable = table && table->IsUsable();
  fomTables_[r][s] = std::move(table);
  if (usable) range_.switches_.CorrectionEnabled = true;
  range_.Plan().Notify(kChangeSetting);
}

void ErrorCorrectionStage::SetTestRcvCorrection(int port, std::unique_ptr<TRcvCorrRange> table) {
  CheckPort(port);
  InstallRcvTable(port, testRcvTables_[port], testRcvCopies_[port], std::move(table));
}

void ErrorCorrectionStage::SetRefRcvCorrection(int port, std::unique_ptr<TRcvCorrRange> table) {
  CheckPort(port);
  InstallRcvTable(port, refRcvTables_[port], refRcvCopies_[port], std::move(table));
}

// Shared by the test and reference receivers: the caller passes the table slot and the matching
// copy slot by reference. Both kinds of a port also share one RcvCorrEnabled switch, so a usable
// table of either kind turns it on for both.
void ErrorCorrectionStage::InstallRcvTable(int port, std::unique_ptr<TRcvCorrRange>& slot,
                                           std::unique_ptr<TRcvCorrRange>& copy, std::unique_ptr<TRcvCorrRange> table) {
  if (!slot && !table) return;
  slot.reset();
  copy.reset();
  const bool usable = table && table->IsUsable();
  slot = std::move(table);
  if (usable) range_.switches_.RcvCorrEnabled[port] = true;
  range_.Plan().Notify(kChangeSetting);
}

// Power tables are not resampled: they are looked up directly at each point, so there is no copy
// to drop here.
void ErrorCorrectionStage::SetPowerCorrRange(int port, std::unique_ptr<TPowerCorrRange> table) {
  CheckPort(port);
  if (!powerTables_[port] && !table) return;
  const bool usable = table && table->IsUsable();
  powerTables_[port] = std::move(table);
  // The switch goes through the range's setter instead of being written directly. When it is
  // already on, or the new table is absent or unusable, the range is told that the point powers
  // changed.
  if (usable && !range_.Switches().PowerCorrEnabled[port]) range_.SetPowerCorrEnabled(port, true);
  else range_.Plan().PointPowersChanged(true);
}

// Removes one slot with its copies and notifies nobody; that is left to the callers. The ports are
// not checked here, so they must already be valid indexes.
void ErrorCorrectionStage::RemoveCorrRange(int r, int s) {
  if (corrTables_[r][s]) ++generation_;
  corrTables_[r][s].reset();
  corrCopies_[r][s].reset();
  retiredCopies_[r][s].reset();  // nothing is left to resample
}

// Sets the outdated copy aside so that the next resampling can reuse its memory. The test matters
// when a copy is dropped twice in a row: without it the second call would overwrite the retired
// copy with null.
void ErrorCorrectionStage::RetireCopy(int r, int s) {
  if (corrCopies_[r][s]) retiredCopies_[r][s] = std::move(corrCopies_[r][s]);
}
void ErrorCorrectionStage::RemoveFomCorrRange(int r, int s) {
  fomTables_[r][s].reset();
  fomCopies_[r][s].reset();
}
void ErrorCorrectionStage::RemoveTestRcvCorrRange(int port) {
  testRcvTables_[port].reset();
  testRcvCopies_[port].reset();
}
void ErrorCorrectionStage::RemoveRefRcvCorrRange(int port) {
  refRcvTables_[port].reset();
  refRcvCopies_[port].reset();
}

void ErrorCorrectionStage::RemoveCalibrationOf(int r, int s) {
  const TCorrRange* t = corrTables_[r][s].get();
  if (!t) return;
  // The ports are copied out first, because t points into a slot that the removals below may free.
  const int p0 = t->CalPorts[0], p1 = t->CalPorts[1];
  // Ports from a file that are no valid pair can't name other tables: remove this one only.
  if ((t->Method() == CalMethod::OnePath || t->IsMultiPortSet()) && ValidPair(t->CalPorts)) {
    // A one-path calibration is two tables: the transmission from p1 to p0 and the reflection at
    // p1. With CalPorts {0, 1} these are slots [0][1] and [1][1]. Slot (r, s) is removed too, in
    // case the table sits in neither.
    if (t->Method() == CalMethod::OnePath) {
      RemoveCorrRange(p0, p1);
      RemoveCorrRange(p1, p1);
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

// Only full sets are removed together here. A one-path reference table goes alone, unlike in
// RemoveCalibrationOf.
void ErrorCorrectionStage::RemoveReferenceCalibrationOf(int r, int s) {
  const TCorrRange* t = referenceTables_[r][s].get();
  if (!t) return;
  if (t->IsMultiPortSet() && ValidPair(t->CalPorts)) {
    // Copied before the loop, since removing a slot of the set can free the table t points to.
    const int p0 = t->CalPorts[0], p1 = t->CalPorts[1];
    for (int a : {p0, p1})
      for (int b : {p0, p1}) RemoveReferenceCorrRange(a, b);
  }
  RemoveReferenceCorrRange(r, s);
}

void ErrorCorrectionStage::RemoveFomCalibrationOf(int r, int s) {
  const TFOMCorrRange* t = fomTables_[r][s].get();
  if (!t) return;
  // These tables carry no method code, so a valid port pair alone decides that all four slots of
  // the pair go together.
  if (ValidPair(t->CalPorts)) {
    const int p0 = t->CalPorts[0], p1 = t->CalPorts[1];
    RemoveFomCorrRange(p0, p0);
    RemoveFomCorrRange(p1, p1);
    RemoveFomCorrRange(p0, p1);
    RemoveFomCorrRange(p1, p0);
  }
  RemoveFomCorrRange(r, s);
}

// Empties the system table slots without notifying and without touching CorrectionEnabled.
void ErrorCorrectionStage::ClearCorrections() {
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) RemoveCorrRange(r, s);
}

void ErrorCorrectionStage::ClearFomCorrections() {
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) RemoveFomCorrRange(r, s);
}

// The drop operations check their ports: they index slots.
void ErrorCorrectionStage::DropResampledCorrection(int r, int s) {
  CheckPort(r);
  CheckPort(s);
  // The table itself stays installed and the generation doesn't change; the next
  // GetInterpolatedCorrection resamples it on the plan of that moment.
  RetireCopy(r, s);
}
// Replaces the error terms in place and keeps the table's own stimuli, so its order flags stay
// valid; the stimuli in terms are ignored. The caller must supply terms for the same stimuli in
// the same order.
bool ErrorCorrectionStage::RewriteCorrectionTerms(int r, int s, std::span<const TCorrPoint> terms) {
  CheckPort(r);
  CheckPort(s);
  TCorrRange* table = corrTables_[r][s].get();
  // A missing table or a different number of points returns false before anything is written, so a
  // refused call leaves the calibration whole.
  if (!table || static_cast<std::size_t>(table->Count()) != terms.size()) return false;
  for (std::size_t i = 0; i < terms.size(); ++i) {
    TCorrPoint& p = table->Points[i];
    p.Tracking = terms[i].Tracking;
    p.Directivity = terms[i].Directivity;
    p.Match = terms[i].Match;
  }
  ++generation_;
  // The present copy was resampled from the old terms and must not be used again.
  RetireCopy(r, s);
  range_.Plan().Notify(kChangeSetting);
  return true;
}

void ErrorCorrectionStage::DropResampledFomCorrection(int r, int s) {
  CheckPort(r);
  CheckPort(s);
  fomCopies_[r][s].reset();
}
void ErrorCorrectionStage::DropResampledTestRcvCorrection(int port) {
  CheckPort(port);
  testRcvCopies_[port].reset();
}
void ErrorCorrectionStage::DropResampledRefRcvCorrection(int port) {
  CheckPort(port);
  refRcvCopies_[port].reset();
}

std::unique_ptr<TCorrRange> ErrorCorrectionStage::BuildInterpolatedCorrection(const TCorrRange& table, int s,
                                                                         std::unique_ptr<TCorrRange> room) const {
  // A retired copy passed as room keeps its memory but brings old contents with it. ResetOnPlan
  // and the assignments below therefore set it up anew.
  std::unique_ptr<TCorrRange> copy = room ? std::move(room) : std::make_unique<TCorrRange>();
  copy->ResetOnPlan(table.Type, table.CalPorts, range_.Plan());
  // The copy describes the calibration it was resampled from, not the moment of resampling.
  copy->DateText = table.DateText;
  copy->TimeText = table.TimeText;
  copy->TemperatureText = table.TemperatureText;
  copy->Isol = table.Isol;
  copy->CalTypeEx = table.CalTypeEx;
  copy->KitLabel = table.KitLabel;
  copy->KitDescription = table.KitDescription;
  copy->CalIFBW = table.CalIFBW;
  copy->CalPower = table.CalPower;
  int state = 0;
  // Remembers the last interval between calls. Stimuli that run in sweep order mostly stay in it
  // or move to the next, so few points need a full search.
  TCorrRange::IntervalCache interval;
  for (int i = 0; i < range_.Plan().Count(); ++i) {
    TCorrPoint& p = copy->Points[static_cast<size_t>(i)];
    // An unusable table writes no outputs, so the terms are preset to zero; otherwise the default
    // tracking of 1 would remain.
    p.Tracking = p.Directivity = p.Match = Complex{};
    // A frequency table is looked up at the point's stimulus, a power table at the source power of
    // port s. InterpolateAt then replaces x with the fraction in the interval, which is what
    // GradeFraction needs.
    double x = table.FrequencyFlag ? range_.Plan().Point(i)->Stimulus : range_.Plan().Point(i)->SourcePower[s];
    table.InterpolateAt(x, p.Tracking, p.Directivity, p.Match, interval);
    // The grades are bits, so OR keeps the worst one: 0 and 1 give 1, and a single 3 makes the
    // whole copy 3. In a table at 1 and 2 GHz, 1.25 GHz gives t = 0.25 and grade 1, while 2.5 GHz
    // gives t = 1.5 and grade 3.
    state |= GradeFraction(x);
  }
  // With an unusable table x is still the raw stimulus, so the collected grade means nothing and
  // the worst one is set instead.
  copy->InterpolationState = table.IsUsable() ? state : kExtrapolated;
  return copy;
}

std::unique_ptr<TFOMCorrRange> ErrorCorrectionStage::BuildInterpolatedFomCorrection(const TFOMCorrRange& table, int r) const {
  auto copy = std::make_unique<TFOMCorrRange>(range_.Raw(), r, table.CalPorts);
  int state = 0;
  for (int i = 0; i < range_.Plan().Count(); ++i) {
    TFOMCorrPoint& p = copy->Points[static_cast<size_t>(i)];
    p.Tracking = p.Directivity = p.Match = Complex{};
    p.Factor = 0;
    // The lookup uses the frequency at receiving port r, not the sweep stimulus, since the ports
    // may run at different frequencies. Offset type 1 takes index 1 for either port.
    double x = range_.Raw().RawPoint(i)->PortFrequency[range_.Raw().OffsetType == 1 ? 1 : r];
    table.InterpolateAt(x, p.Tracking, p.Directivity, p.Match, p.Factor);
    state |= GradeFraction(x);
  }
  copy->InterpolationState = table.IsUsable() ? state : kExtrapolated;
  return copy;
}

std::unique_ptr<TRcvCorrRange> ErrorCorrectionStage::BuildInterpolatedRcvCorrection(const TRcvCorrRange& table,
                                                                               int port) const {
  auto copy = std::make_unique<TRcvCorrRange>(range_.Plan());
  int state = 0;
  for (int i = 0; i < range_.Plan().Count(); ++i) {
    TRcvCorrPoint& p = copy->Points[static_cast<size_t>(i)];
    p.Factor = 0;
    // A frequency table follows the port's own frequency, with index 1 for both ports in offset
    // type 1. A power table follows the source power of the port.
    double x = table.FrequencyFlag ? range_.Raw().RawPoint(i)->PortFrequency[range_.Raw().OffsetType == 1 ? 1 : port]
                                   : range_.Plan().Point(i)->SourcePower[port];
    table.InterpolateAt(x, p.Factor);
    state |= GradeFraction(x);
  }
  copy->InterpolationState = table.IsUsable() ? state : kExtrapolated;
  return copy;
}

// Resamples on first use and keeps the copy until it is dropped. The stage owns the result, so the
// pointer is good only until the next drop, removal or replacement. An unusable table still yields
// a copy, with zero terms, so callers that apply terms must test IsUsable first.
TCorrRange* ErrorCorrectionStage::GetInterpolatedCorrection(int r, int s) {
  CheckPort(r);
  CheckPort(s);
  if (!corrTables_[r][s]) return nullptr;
  if (!corrCopies_[r][s])
    corrCopies_[r][s] = BuildInterpolatedCorrection(*corrTables_[r][s], s, std::move(retiredCopies_[r][s]));
  return corrCopies_[r][s].get();
}

TFOMCorrRange* ErrorCorrectionStage::GetInterpolatedFomCorrection(int r, int s) {
  CheckPort(r);
  CheckPort(s);
  if (!fomTables_[r][s]) return nullptr;
  if (!fomCopies_[r][s]) fomCopies_[r][s] = BuildInterpolatedFomCorrection(*fomTables_[r][s], r);
  return fomCopies_[r][s].get();
}

TRcvCorrRange* ErrorCorrectionStage::GetInterpolatedTestRcvCorrection(int port) {
  CheckPort(port);
  if (!testRcvTables_[port]) return nullptr;
  if (!testRcvCopies_[port]) testRcvCopies_[port] = BuildInterpolatedRcvCorrection(*testRcvTables_[port], port);
  return testRcvCopies_[port].get();
}

TRcvCorrRange* ErrorCorrectionStage::GetInterpolatedRefRcvCorrection(int port) {
  CheckPort(port);
  if (!refRcvTables_[port]) return nullptr;
  if (!refRcvCopies_[port]) refRcvCopies_[port] = BuildInterpolatedRcvCorrection(*refRcvTables_[port], port);
  return refRcvCopies_[port].get();
}

// Returns the installed table itself, not a resampled copy, or null when the port has none.
TPowerCorrRange* ErrorCorrectionStage::GetPowerCorrRange(int port) const {
  CheckPort(port);
  return powerTables_[port].get();
}

// The list is a count followed by pairs of frequency and correction: {2, 1E9, 0.5, 2E9, 0.7} has n
// = 2 and 2 * 2 + 1 = 5 entries. All checks come before the installation, so a throw leaves the
// present table in place.
void ErrorCorrectionStage::SetPowerCorrTableList(int port, const std::vector<double>& list) {
  CheckPort(port);
  // The count is compared as a real: NaN, an infinity or 1E40 never becomes an integer.
  const double n = list.empty() ? -1 : list[0];
  // Written as !(n >= 0) so that NaN fails too, as does the -1 of an empty list. An infinite count
  // passes the first two tests but can't equal the list's size.
  if (!(n >= 0) || n != std::floor(n) || 2 * n + 1 != static_cast<double>(list.size())) throw ExecutionError();
  // {0} is valid and removes the table.
  if (n == 0) {
    SetPowerCorrRange(port, nullptr);
    return;
  }
  std::vector<double> frequencies, corrections;
  frequencies.reserve(list.size() / 2);
  corrections.reserve(list.size() / 2);
  for (std::size_t i = 1; i + 1 < list.size(); i += 2) {
    if (!std::isfinite(list[i]) || !std::isfinite(list[i + 1])) throw ExecutionError();
    frequencies.push_back(list[i]);
    corrections.push_back(list[i + 1]);
  }
  auto table = std::make_unique<TPowerCorrRange>(frequencies, corrections);
  // Rejects what can't be interpolated, such as a single pair or frequencies that go up and then
  // down.
  if (!table->IsUsable()) throw ExecutionError();
  SetPowerCorrRange(port, std::move(table));
}

// Gives the layout SetPowerCorrTableList accepts. A missing or unusable table reads as {0}, which
// that method takes as removal.
std::vector<double> ErrorCorrectionStage::GetPowerCorrTableList(int port) const {
  const TPowerCorrRange* table = GetPowerCorrRange(port);
  if (!table || !table->IsUsable()) return {0};
  std::vector<double> list;
  list.reserve(2 * table->Points.size() + 1);
  list.push_back(static_cast<double>(table->Points.size()));
  for (const TPowerCorrPoint& point : table->Points) {
    list.push_back(point.Stimulus);
    list.push_back(point.Correction);
  }
  return list;
}

void ErrorCorrectionStage::DropAllResampled() {
  for (int r = 0; r < 2; ++r) {
    for (int s = 0; s < 2; ++s) {
      // Only the system copies are retired for reuse; the other kinds have no retired slot and are
      // freed.
      RetireCopy(r, s);
      fomCopies_[r][s].reset();
    }
    testRcvCopies_[r].reset();
    refRcvCopies_[r].reset();
  }
}

// Exchanges the tables but not the copies, because each stage's copies were resampled on its own
// range's plan. Both sides drop theirs and resample on demand.
void ErrorCorrectionStage::SwapTables(ErrorCorrectionStage& o) {
  using std::swap;
  swap(corrTables_, o.corrTables_);
  swap(referenceTables_, o.referenceTables_);
  swap(fomTables_, o.fomTables_);
  swap(refRcvTables_, o.refRcvTables_);
  swap(testRcvTables_, o.testRcvTables_);
  swap(powerTables_, o.powerTables_);
  // The counters are raised, not swapped, so each stage's own value moves on and shows its reader
  // a change.
  ++generation_;
  ++o.generation_;
  DropAllResampled();
  o.DropAllResampled();
}

// ---- what is applied

bool ErrorCorrectionStage::IsSystemCorrectionActive(int r, int s) const {
  // Asks only whether a table is installed, not whether it is usable; IsFullSoltCorrection and
  // HasPortReflectionCal ask both. The ports are not checked.
  return range_.Switches().CorrectionEnabled && !range_.Raw().FomState && corrTables_[r][s] != nullptr;
}
bool ErrorCorrectionStage::IsFomCorrectionActive(int r, int s) const {
  return range_.Switches().CorrectionEnabled && range_.Raw().FomState && range_.Raw().OffsetType == kOffsetPort && fomTables_[r][s] != nullptr;
}
bool ErrorCorrectionStage::IsCorrectionActive(int r, int s) const {
  // In offset mode with another offset type this falls to the system test, which is false because
  // FomState is set.
  return range_.Raw().FomState && range_.Raw().OffsetType == kOffsetPort ? IsFomCorrectionActive(r, s)
                                                           : IsSystemCorrectionActive(r, s);
}
// An unusable table corrects nothing, so it counts as not installed.
bool ErrorCorrectionStage::IsRcvCorrActive(int kind, int port) const {
  // Kind 4 is the test receiver and kind 2 the reference receiver. Other kinds are answered before
  // the port check, so they never throw.
  if (kind != 2 && kind != 4) return false;
  CheckPort(port);
  const auto& t = kind == 4 ? testRcvTables_[port] : refRcvTables_[port];
  return range_.Switches().RcvCorrEnabled[port] && t && t->IsUsable();
}
bool ErrorCorrectionStage::IsPowerCorrActive(int port) const {
  CheckPort(port);
  return range_.Switches().PowerCorrEnabled[port] && powerTables_[port] && powerTables_[port]->IsUsable();
}
bool ErrorCorrectionStage::HasPortReflectionCal(int port) const {
  CheckPort(port);
  const TCorrRange* t = corrTables_[port][port].get();
  if (!range_.Switches().CorrectionEnabled || range_.Raw().FomState || !t || !t->IsUsable()) return false;
  return t->HasReflectionTerms();
}
bool ErrorCorrectionStage::IsFullSoltCorrection(int r, int s) const {
  CheckPort(r);
  CheckPort(s);
  const TCorrRange* t = corrTables_[r][s].get();
  if (!range_.Switches().CorrectionEnabled || range_.Raw().FomState || !t || !t->IsUsable()) return false;
  return t->IsMultiPortSet();
}

// ---- interpolation states

int ErrorCorrectionStage::GetCorrectionState(int r, int s) {
  CheckPort(r);
  CheckPort(s);
  // Offset mode reports the frequency-offset table only. A result of 0 stands both for no table
  // and for a table read on its own points. Asking may resample, so the method isn't const.
  if (range_.Raw().FomState) {
    if (range_.Raw().OffsetType != kOffsetPort || !fomTables_[r][s]) return 0;
    const TFOMCorrRange* c = GetInterpolatedFomCorrection(r, s);
    return c ? c->InterpolationState : 0;
  }
  const TCorrRange* c = GetInterpolatedCorrection(r, s);
  return c ? c->InterpolationState : 0;
}

int ErrorCorrectionStage::GetRcvCorrState(int kind, int port) {
  if (kind != 2 && kind != 4) return 0;
  const TRcvCorrRange* c =
      kind == 4 ? GetInterpolatedTestRcvCorrection(port) : GetInterpolatedRefRcvCorrection(port);
  return c ? c->InterpolationState : 0;
}

int ErrorCorrectionStage::GetPowerCorrState(int port) const {
  CheckPort(port);
  // This state isn't found by resampling: GetPointPowerCorrection collects it point by point, so
  // it covers only the lookups since the last reset.
  return powerTables_[port] ? powerTables_[port]->InterpolationState : 0;
}

std::string ErrorCorrectionStage::GetPowerCorrStatusText(int port) const {
  if (!IsPowerCorrActive(port)) return "NONE";
  switch (GetPowerCorrState(port)) {
    case kOnPoints: return "PC";
    case kInterpolated: return "PC?";
    case kExtrapolated: return "PC!";
    default: return "NONE";
  }
}

// ---- receiver and power correction

Complex ErrorCorrectionStage::CorrectReceiverWave(int kind, int r, int i, Complex wave) {
  // Divides the wave by the receiver's factor at point i: a factor of 2 halves it. The copy has
  // one point per plan point, so i must be an index on the present plan.
  if (!IsRcvCorrActive(kind, r)) return wave;
  const TRcvCorrRange* c =
      kind == 4 ? GetInterpolatedTestRcvCorrection(r) : GetInterpolatedRefRcvCorrection(r);
  return c ? wave * (1.0 / c->Points[static_cast<size_t>(i)].Factor) : wave;
}

double ErrorCorrectionStage::GetPointPowerCorrection(int port, int i) {
  // A port out of range gives no correction here instead of an exception.
  if (port < 0 || port > 1 || !IsPowerCorrActive(port)) return 0.0;
  TPowerCorrRange& table = *powerTables_[port];
  const TRawScanPoint* p = range_.Raw().RawPoint(i);
  // With kOffsetSrcR the frequency comes from index 0 whichever port is asked for.
  double x = table.FrequencyFlag ? p->PortFrequency[range_.Raw().OffsetType == kOffsetSrcR ? 0 : port] : p->SourcePower[port];
  double c = 0.0;  // preset: an active table is usable, so the lookup always writes
  table.InterpolateAt(x, c);
  // Keeps the largest correction so far, rounded to a whole number. From 0, a correction of 1.3
  // gives 1, a following 1.6 gives 2, and a later 0.4 leaves 2. Negative corrections leave a
  // margin of 0 at 0.
  powerCorrMargin_ = std::floor(std::max(powerCorrMargin_, c) + 0.5);
  // Adds this point's grade to those already collected, so the table keeps the worst one until
  // ResetPowerCorrectionState.
  table.InterpolationState |= GradeFraction(x);
  return c;
}

// A lookup without side effects: the margin and the table's state stay as they are. Power-sweep
// tables give 0, since a frequency can't be looked up in them.
double ErrorCorrectionStage::GetPowerCorrection(int port, double frequency) const {
  if (!IsPowerCorrActive(port) || !powerTables_[port]->FrequencyFlag) return 0.0;
  double c = 0.0;
  powerTables_[port]->InterpolateAt(frequency, c);
  return c;
}

// Starts a new collection: without it, the margin and grades of earlier lookups would stay in the
// results.
void ErrorCorrectionStage::ResetPowerCorrectionState() {
  powerCorrMargin_ = 0;
  for (auto& t : powerTables_)
    if (t) t->InterpolationState = 0;
}

// ---- the per-point steps

void ErrorCorrectionStage::Prepare() {
  // Works out once what CorrectColumn would otherwise ask at each point. The results depend on the
  // installed tables and the path plan, so this must run again after either changes.
  // CorrectionEnabled is not part of them and is tested at the point.
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) {
      const TCorrRange* t = corrTables_[r][s].get();
      fullSet_[r][s] = t && t->Method() == CalMethod::TwoPort && IsFullTwoPortSetUsable(*t);
    }
  const PathPlan& paths = range_.Paths();
  for (int s = 0; s < 2; ++s) {
    const int o = 1 - s;
    // A column can be corrected in one go when its reflection belongs to a complete set and is due
    // after this port's own arrival. The transmission must either be due after the other port or
    // belong to a complete set too.
    wholeColumn_[s] = fullSet_[s][s] && paths.correctedAfter[s][s] == s &&
                      (paths.correctedAfter[o][s] != s || fullSet_[o][s]);
  }
}

[[gnu::always_inline]] inline bool ErrorCorrectionStage::CorrectWholeColumn(int s, int i,
                                                                           Complex (&block)[2][2]) {
  const int o = 1 - s;
  const TCorrRange* reflection = corrTables_[s][s].get();
  const TCorrRange* transmission = corrTables_[o][s].get();
  // A false return leaves the block unwritten, so the caller can go on with the path-by-path
  // steps.
  if (!reflection || !reflection->IsUsable()) return false;
  if (range_.Paths().correctedAfter[o][s] == s && (!transmission || !transmission->IsUsable())) return false;
  const TCorrRange* k = Resampled(s, s);
  // The solution writes all four parameters, not only those of column s.
  CorrectFullTwoPort(k->CalPorts[0], k->CalPorts[1], i, block);
  return true;
}

bool ErrorCorrectionStage::IsFullTwoPortSetUsable(const TCorrRange& k) const {
  // The ports index the table slots below, so values that are no pair must be turned away first.
  if (!ValidPair(k.CalPorts)) return false;
  for (int a : {k.CalPorts[0], k.CalPorts[1]})
    for (int b : {k.CalPorts[0], k.CalPorts[1]}) {
      const TCorrRange* t = corrTables_[a][b].get();
      if (!t || t->Method() != CalMethod::TwoPort || !t->IsUsable()) return false;
    }
  return true;
}

void ErrorCorrectionStage::CorrectColumn(int s, int i, Complex (&block)[2][2]) {
  CheckPort(s);
  // Each source port's column compiled on its own, as the arrival is.
  if (s == 0) CorrectColumnOf(0, i, block);
  else CorrectColumnOf(1, i, block);
}

[[gnu::always_inline]] inline void ErrorCorrectionStage::CorrectColumnOf(int s, int i,
                                                                         Complex (&block)[2][2]) {
  // The waves and terms straight from the range's columns, not through the point.
  const RawPointColumns& p = range_.Raw().Columns();
  const size_t at = static_cast<size_t>(i);
  // Bit 2 * r + s stands for the path from source s to receiver r. For s = 1 the reflection is bit
  // 3 and the transmission to port 0 is bit 1.
  const unsigned corrected = range_.Paths().correctedBy[s];
  if (!corrected) return;  // the column's paths are corrected after another port's arrival
  // A column without tables (the common case without a calibration): what the steps below
  // come to, without their questions.
  const int o = 1 - s;
  if (!HasColumnTables(s)) {
    const PlainColumn v = PlainColumnOf(p, s, at);
    if (corrected >> (2 * s + s) & 1) block[s][s] = v.reflection;
    if (corrected >> (2 * o + s) & 1) block[o][s] = v.transmission;
    return;
  }
  // What the steps below come to for a column a complete set corrects whole.
  if (wholeColumn_[s] && range_.Switches().CorrectionEnabled && CorrectWholeColumn(s, i, block)) return;
  // A path of a complete two-port set takes no ratio (the set works from the waves), so a
  // column of only such paths forms none.
  bool wantRatios = false;
  // One path that needs a ratio is enough to form the column's ratios. If none does, they stay
  // zero and no step below reads them.
  for (int r = 0; r < 2; ++r) {
    const TCorrRange* t = corrTables_[r][s].get();
    const bool fromWaves = range_.Switches().CorrectionEnabled && fullSet_[r][s] && t && t->IsUsable() && t->Method() == CalMethod::TwoPort;
    wantRatios |= range_.Paths().correctedAfter[r][s] == s && !fromWaves;
  }
  Complex ratio[2];
  if (wantRatios) ColumnRatios(p, s, at, ratio);
  // The reflection comes before the transmission because the one-path form below uses the
  // corrected block[s][s].
  if (range_.Paths().correctedAfter[s][s] == s) {
    const TCorrRange* installed = corrTables_[s][s].get();
    // k stays null when correction is off or the table is missing or unusable; the reflection then
    // falls through to ApplySystemCorrection.
    const TCorrRange* k = range_.Switches().CorrectionEnabled && installed && installed->IsUsable() ? Resampled(s, s) : nullptr;
    bool done = false;
    if (k) {
      const TCorrPoint& t = k->Points[at];
      switch (k->Method()) {
        case CalMethod::ResponseOpen:
        case CalMethod::ResponseShort:
          // The ratio passes through ApplySystemCorrection before the table's terms are applied;
          // the one-port methods below take the plain ratio.
          block[s][s] = BilinearCorrect(ApplySystemCorrection(p, s, s, at, ratio[s]), t.Directivity, t.Tracking, t.Match);
          done = true;
          break;
        case CalMethod::OnePort:
        case CalMethod::OnePath:
          block[s][s] = BilinearCorrect(ratio[s], t.Directivity, t.Tracking, t.Match);
          done = true;
          break;
        case CalMethod::TwoPort:
          // With a table of the set missing, done stays false and the reflection is treated as if
          // uncorrected by the set.
          if (fullSet_[s][s]) {
            CorrectNPort(k->CalPorts, 2, i, block);
            done = true;
          }
          break;
        case CalMethod::ResponseThru:
        case CalMethod::Trl:
          // Marking it done without writing keeps the value the caller's block already had.
          done = true;  // these methods don't write the reflection
          break;
        default:
          break;  // three- and four-port sets can't be complete on two ports
      }
    }
    if (!done) block[s][s] = ApplySystemCorrection(p, s, s, at, ratio[s]);
  }
  for (int r = 0; r < 2; ++r) {
    if (r == s || range_.Paths().correctedAfter[r][s] != s) continue;
    const TCorrRange* installed = corrTables_[r][s].get();
    const TCorrRange* k = range_.Switches().CorrectionEnabled && installed && installed->IsUsable() ? Resampled(r, s) : nullptr;
    if (!k) {
      // Without a usable table the transmission is the plain ratio, with no system correction.
      block[r][s] = ratio[r];
      continue;
    }
    const TCorrPoint& t = k->Points[at];
    switch (k->Method()) {
      case CalMethod::OnePath: {
        const TCorrRange* reflInstalled = corrTables_[s][s].get();
        if (!reflInstalled || !reflInstalled->IsUsable()) {
          block[r][s] = ratio[r];  // without its reflection partner the one-path form has no match
          break;
        }
        const Complex es = Resampled(s, s)->Points[at].Match;
        // Takes the source match from the reflection table and the reflection from the block, so
        // block[s][s] must already be final for this point.
        block[r][s] = OnePathTransmissionCorrect(ratio[r], block[s][s], es, t.Tracking, t.Directivity);
        break;
      }
      case CalMethod::ResponseThru:
        block[r][s] = ResponseCorrect(ratio[r], t.Tracking, t.Directivity);
        break;
      case CalMethod::TwoPort:
        // An incomplete set can't be solved, so the plain ratio stands in for its result.
        if (!fullSet_[r][s]) block[r][s] = ratio[r];
        break;  // a complete set wrote the whole column with the reflection
      case CalMethod::Trl:
        break;
      case CalMethod::ResponseOpen:
      case CalMethod::ResponseShort:
      case CalMethod::OnePort:
        break;  // reflection methods leave the transmission as it was
      default:
        block[r][s] = ratio[r];  // three- and four-port sets and codes of no method: the raw ratio
        break;
    }
  }
}

void ErrorCorrectionStage::CorrectFullTwoPort(int a, int b, int i, Complex (&block)[2][2]) {
  // The pair tested inline, every point asks; the checks throw for the port that is out.
  if (static_cast<unsigned>(a) > 1 || static_cast<unsigned>(b) > 1) {
    CheckPort(a);
    CheckPort(b);
  }
  const RawPointColumns& p = range_.Raw().Columns();
  const size_t at = static_cast<size_t>(i);
  // Slots are [receiver][source], so tba belongs to the path from a to b. The copies are used
  // without a null test: callers must have made sure that all four tables exist and are usable.
  // Waves of both sources enter the solution.
  const TCorrPoint& taa = Resampled(a, a)->Points[at];
  const TCorrPoint& tbb = Resampled(b, b)->Points[at];
  const TCorrPoint& tba = Resampled(b, a)->Points[at];
  const TCorrPoint& tab = Resampled(a, b)->Points[at];
  // Both ratios of a source share its reference wave: one quotient per source. Each term is
  // read where it is used, so that few values wait in registers.
  const Complex ra = Complex{1, 0} / p.RefWave(a, a, at), rb = Complex{1, 0} / p.RefWave(b, b, at);
  const Complex naa = NormalizedRatio(p.TestWave(a, a, at) * ra, taa.Directivity, taa.Tracking);
  const Complex nba = NormalizedRatio(p.TestWave(b, a, at) * ra, tba.Directivity, tba.Tracking);
  const Complex nab = NormalizedRatio(p.TestWave(a, b, at) * rb, tab.Directivity, tab.Tracking);
  const Complex nbb = NormalizedRatio(p.TestWave(b, b, at) * rb, tbb.Directivity, tbb.Tracking);
  // The solver numbers the ports by their place in the pair: index 0 is a, index 1 is b. With a =
  // 1 and b = 0, m[1][0] therefore goes to block[0][1].
  const Mat2 s = FullTwoPortSolve(naa, nba, nab, nbb, taa.Match, tbb.Match, tba.Match, tab.Match);
  block[a][a] = s.m[0][0];
  block[b][a] = s.m[1][0];
  block[a][b] = s.m[0][1];
  block[b][b] = s.m[1][1];
}

void ErrorCorrectionStage::CorrectNPort(const int* ports, int n, int i, Complex (&block)[2][2]) {
  // Two ports have a closed form that needs no allocation; other counts take the general matrix
  // route.
  if (n == 2) return CorrectFullTwoPort(ports[0], ports[1], i, block);
  if (n < 1) return;
  for (int j = 0; j < n; ++j) CheckPort(ports[j]);
  const TRawScanPoint& p = *range_.Raw().RawPoint(i);
  const size_t at = static_cast<size_t>(i);
  const size_t count = static_cast<size_t>(n);
  ComplexMatrix test(n, n);
  std::vector<Complex> ref(count);
  std::vector<ErrorTerms> terms(count * count);
  for (int j = 0; j < n; ++j) {
    // One reference wave per source, taken from the diagonal where receiver and source are the
    // same port.
    ref[static_cast<size_t>(j)] = p.RefWave[ports[j]][ports[j]];
    for (int k = 0; k < n; ++k) {
      const TCorrRange* installed = corrTables_[ports[j]][ports[k]].get();
      // The block is written only after all tables have been found, so leaving here changes
      // nothing in it.
      if (!installed || !installed->IsUsable()) return;
      // Terms are stored row by row, receiver first: with three ports, receiver 1 and source 2 go
      // to 1 * 3 + 2 = 5.
      terms[static_cast<size_t>(j) * count + static_cast<size_t>(k)] =
          TermsOf(GetInterpolatedCorrection(ports[j], ports[k])->Points[at]);
      test[j][k] = p.TestWave[ports[j]][ports[k]];
    }
  }
  const ComplexMatrix s = NPortCorrect(test, ref, terms);
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < n; ++k) block[ports[j]][ports[k]] = s[j][k];
}

// Corrects one path in offset mode and writes to the scan point's Data instead of a block. For a
// transmission both reflections, Data[s][s] and Data[r][r], must be corrected first, because the
// mismatch step reads them.
void ErrorCorrectionStage::CorrectOffsetPath(int r, int s, int i) {
  TScanPoint* p = range_.ScanPoint(i);
  const Complex m = MeasuredRatio(*p, r, s);
  const TFOMCorrRange* own = range_.Switches().CorrectionEnabled && fomTables_[r][s] && fomTables_[r][s]->IsUsable()
                                 ? GetInterpolatedFomCorrection(r, s) : nullptr;
  if (own && r == s) {
    const TFOMCorrPoint& k = own->Points[static_cast<size_t>(i)];
    p->Data[s][s] = BilinearCorrect(m, k.Directivity, k.Tracking, k.Match);
  } else if (own) {
    const TFOMCorrRange* refl =
        fomTables_[s][s] && fomTables_[s][s]->IsUsable() ? GetInterpolatedFomCorrection(s, s) : nullptr;
    if (!refl) {
      p->Data[r][s] = m;  // the reflection partner is missing: the raw ratio
    } else {
      const TFOMCorrPoint& k = refl->Points[static_cast<size_t>(i)];
      const TFOMCorrPoint& l = own->Points[static_cast<size_t>(i)];
      // The source port's reflection table gives one match and the path's own table the other. The
      // scale is the product of both factors: 1.25 and 0.8 give 1.
      p->Data[r][s] = ScalarMismatchCorrect(m, p->Data[s][s], p->Data[r][r], k.Match, k.Factor * l.Factor, l.Match);
    }
  } else {
    // Without a usable offset table, or with correction off, the measured ratio goes through the
    // point's system correction.
    p->Data[r][s] = p->ApplySystemCorrection(r, s, m);
  }
}

}  // namespace orbel
