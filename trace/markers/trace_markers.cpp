// The marker objects: their settings, the rules that tie the set's markers together and the
// copies that couple the markers of a channel's traces.
#include "trace/markers/trace_markers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "foundation/alerts/misc_setup.h"
#include "foundation/numerics/numeric.h"
#include "model/plan/model_limits.h"
#include "trace/trace.h"

namespace orbel {

namespace {

// The dynamic_cast makes an owner of another class, or a null one, fail at construction, before
// the marker's set_ reference could be bound to something that is not a marker set.
TMarkers& SetOf(TObject* owner) {
  auto* set = dynamic_cast<TMarkers*>(owner);
  if (!set) throw std::invalid_argument("a marker belongs to a marker set");
  return *set;
}

// Marker() casts its index to size_t without a check, so a negative one would become a huge child
// index. Indices from outside pass through this test before they are stored.
bool IsMarkerIndex(int index) { return index >= 0 && index < TMarkers::kMarkerCount; }

}  // namespace

// ---- TMarker

TMarker::TMarker(TObject* owner, int index) : TFObject(owner), Index(index), set_(SetOf(owner)) {}

TTrace& TMarker::Trace() const { return set_.Trace(); }

const TMarker& TMarker::Reference() const { return set_.Marker(TMarkers::kReferenceMarker); }

bool TMarker::IsRelative() const { return Index != TMarkers::kReferenceMarker && Reference().Enabled; }

// Exact comparison suits the bool and int settings stored through here. The double settings have
// setters of their own, which refuse NaN and compare with IsSameDouble.
template <class T>
void TMarker::Store(T& field, T value) {
  if (field == value) return;
  field = value;
  set_.MarkerChanged(*this);
}

void TMarker::SetEnabled(bool on) { Store(Enabled, on); }
void TMarker::SetTracking(bool on) { Store(Tracking, on); }
void TMarker::SetTargetLine(bool on) { Store(TargetLine, on); }
void TMarker::SetSearchType(int type) { Store(MarkerSearch, type); }
void TMarker::SetPeakPolarity(int polarity) { Store(PeakPolarity, polarity); }
void TMarker::SetTargetTransition(int transition) { Store(TargetTrans, transition); }

void TMarker::SetTargetValue(double value) {
  // NaN has to be refused explicitly: it is unequal to everything, so it would count as a change
  // and be stored.
  if (std::isnan(value) || IsSameDouble(value, TargetValue)) return;
  TargetValue = value;
  set_.MarkerChanged(*this);
}

void TMarker::SetPeakExcursion(double excursion) {
  if (std::isnan(excursion) || IsSameDouble(excursion, PeakExcursion)) return;
  PeakExcursion = excursion;
  set_.MarkerChanged(*this);
}

void TMarker::SetPosition(double position) {
  if (std::isnan(position)) return;
  // The order matters: the clamp keeps the snap on the axis, and the comparison comes after the
  // snap, so in discrete mode a small drag that lands on the same point neither clears Found nor
  // notifies.
  position = std::clamp(position, 0.0, 1.0);
  if (set_.Discrete) position = Trace().SnapPositionToPoint(position);
  if (position == Position) return;
  Position = position;
  // Found describes the place the last search chose, so it does not outlive a move.
  Found = false;
  set_.MarkerMoved(*this);
}

// The fields are written directly instead of through the setters, which keeps a copy from
// reporting back through the set. The enabled state comes through the ChannelMarker interface,
// while the position needs the cast in CopyStimulus.
void TMarker::CopyPosition(const ChannelMarker& from) {
  if (from.IsEnabled() != Enabled) {
    Enabled = from.IsEnabled();
    Found = false;
  }
  CopyStimulus(from);
}

void TMarker::CopyStimulus(const ChannelMarker& from) {
  const auto* m = dynamic_cast<const TMarker*>(&from);
  if (!m || m->Position == Position) return;
  Position = m->Position;
  Found = false;
}

double TMarker::GetStimulus() const { return Trace().PositionToStimulus(Position); }

double TMarker::GetRelativeStimulus() const {
  return IsRelative() ? GetStimulus() - Reference().GetStimulus() : GetStimulus();
}

// Inverse of GetRelativeStimulus. With the reference marker on at 1000, entering 200 on another
// marker places it at 1200; on the reference marker itself 200 is absolute. SetPosition then
// clamps a value beyond the axis to its end.
void TMarker::SetStimulus(double value) {
  if (IsRelative()) value += Reference().GetStimulus();
  SetPosition(Trace().StimulusToPosition(value));
}

bool TMarker::Search() {
  Found = Trace().Searches().RunMarkerSearch(*this, set_.SearchStart(), set_.SearchStop());
  return Found;
}

// The type is set first because the search reads its settings from the marker, and it stays set
// when nothing is found. The beep is skipped while no misc setup exists.
bool TMarker::SearchWithType(int type) {
  SetSearchType(type);
  const bool found = Search();
  if (!found && HasMiscSetup()) MiscSetup().BeepWarning();
  return found;
}

// Going through SetSearchType means a converted type is stored and notified once; on later calls
// the type is already plain and nothing more is reported.
bool TMarker::PrepareTracking() {
  if (!Tracking) return false;
  if (MarkerSearch == kSearchLargestPeak || MarkerSearch == kSearchPeakLeft || MarkerSearch == kSearchPeakRight)
    SetSearchType(kSearchPeak);
  else if (MarkerSearch == kSearchTargetLeft || MarkerSearch == kSearchTargetRight)
    SetSearchType(kSearchTarget);
  return true;
}

// ---- TMarkers

TMarkers::TMarkers(TTrace& trace) : TFContainer(nullptr), trace_(trace) {
  const ModelLimits limits = CurrentModelLimits();
  SearchMin = limits.minFrequency;
  SearchMax = limits.maxFrequency;
  // Children are created in index order because Marker(i) fetches child i. This runs in the
  // constructor body, where the object already counts as a TMarkers, so the cast in SetOf
  // succeeds.
  for (int i = 0; i < kMarkerCount; ++i) CreateChild<TMarker>(*this, i);
}

void TMarkers::Notify() { trace_.ObjectChanged(*this); }

void TMarkers::MarkerMoved(TMarker& marker) { trace_.MarkerMoved(marker); }

// Re-establishes the set's rules after a marker setting changed. The active marker is settled
// first, since the bandwidth reference check below asks whether it is on. Readouts are only
// switched off here; turning a marker on again does not bring them back.
void TMarkers::MarkerChanged(TMarker& marker) {
  if (!ActiveMarker().Enabled) {
    const int last = GetLastEnabled();
    // The highest data marker that is on takes over, then the reference marker. With 0 and 5 on
    // and active marker 3 just switched off, 5 becomes active. With none on, the index stays as it
    // was.
    const int next = last >= 0 ? last : Marker(kReferenceMarker).Enabled ? kReferenceMarker : -1;
    if (next >= 0) {
      Stored::ActiveMarkerIndex = next;
      Notify();
    }
  }
  if (!IsStatRangeValid()) StatRange = false;
  if (!IsFlatnessRangeValid()) Flatness = false;
  if (!IsPassbandValid()) RFFilterStats = false;
  if (BandwidthRef == kBandwidthRefMarker && !ActiveMarker().Enabled) BandwidthRef = kBandwidthRefMax;
  trace_.ObjectChanged(marker);
}

void TMarkers::CopyActiveAndDiscrete(const ChannelMarkerSet& from) {
  // The index is checked because the source is known only by its interface, and ActiveMarker()
  // uses the stored index unchecked.
  if (IsMarkerIndex(from.ActiveMarkerIndex())) Stored::ActiveMarkerIndex = from.ActiveMarkerIndex();
  if (const auto* s = dynamic_cast<const TMarkers*>(&from)) Discrete = s->Discrete;
}

void TMarkers::CopySearchRange(const ChannelMarkerSet& from) {
  // Switch and both limits are taken together and directly, so neither limit pushes the other as
  // it would in SetSearchMin and SetSearchMax.
  if (const auto* s = dynamic_cast<const TMarkers*>(&from)) {
    SearchRange = s->SearchRange;
    SearchMin = s->SearchMin;
    SearchMax = s->SearchMax;
  }
}

void TMarkers::SetActiveMarker(int index) {
  if (index == Stored::ActiveMarkerIndex) return;
  index = std::clamp(index, 0, kMarkerCount - 1);
  if (!Marker(index).Enabled) {
    Stored::ActiveMarkerIndex = 0;
    return;
  }
  Stored::ActiveMarkerIndex = index;
  Notify();
}

void TMarkers::SelectNextMarker() {
  // Starts after the active marker and wraps: from 15, step 1 gives (15 + 1) % 16 = 0. The last
  // step is the active marker itself, so when it is the only one on nothing changes.
  for (int step = 1; step <= kMarkerCount; ++step) {
    const int i = (Stored::ActiveMarkerIndex + step) % kMarkerCount;
    if (Marker(i).Enabled) return SetActiveMarker(i);
  }
}

// Counts an unbroken run, not every marker that is on: with 0, 1, 3 and the reference marker on,
// the run stops at 2 and the result is 2 + 1 = 3.
int TMarkers::GetEnabledCount() const {
  int n = 0;
  while (n < kReferenceMarker && Marker(n).Enabled) ++n;
  return n + (Marker(kReferenceMarker).Enabled ? 1 : 0);
}

int TMarkers::GetFirstDisabled() const {
  for (int i = 0; i < kReferenceMarker; ++i)
    if (!Marker(i).Enabled) return i;
  return -1;
}

// Looks at data markers only, from the top down; -1 means none is on, and MarkerChanged then
// considers the reference marker separately.
int TMarkers::GetLastEnabled() const {
  for (int i = kReferenceMarker - 1; i >= 0; --i)
    if (Marker(i).Enabled) return i;
  return -1;
}

void TMarkers::SetDiscrete(bool on) {
  if (on == Discrete) return;
  // Discrete must be set before the loop, because SetPosition snaps only while it is on. Markers
  // that shift report their own move; switching off leaves the positions where they are.
  Discrete = on;
  if (on)
    for (int i = 0; i < kMarkerCount; ++i) Marker(i).SetPosition(Marker(i).Position);
  Notify();
}

namespace {
// Returns whether the value changed, so that callers notify only for a real change.
bool StoreBool(bool& field, bool on) {
  if (field == on) return false;
  field = on;
  return true;
}
}  // namespace

void TMarkers::SetSearchRange(bool on) {
  if (StoreBool(SearchRange, on)) Notify();
}
void TMarkers::SetSearchRangeLines(bool on) {
  if (StoreBool(SearchRangeLines, on)) Notify();
}
void TMarkers::SetStatistics(bool on) {
  if (StoreBool(Statistics, on)) Notify();
}
void TMarkers::SetMemoryValue(bool on) {
  if (StoreBool(MemoryValue, on)) Notify();
}
void TMarkers::SetBandwidthSearch(bool on) {
  if (StoreBool(BandwidthSearch, on)) Notify();
}

// Keeps SearchMin <= SearchMax by pushing the other limit: in a range of 1 to 3, a minimum of 5
// gives 5 to 5. Setting the minimum and then the maximum therefore reaches any ordered pair, here
// 5 to 8.
void TMarkers::SetSearchMin(double x) {
  if (!std::isfinite(x) || IsSameDouble(x, SearchMin)) return;
  SearchMin = x;
  SearchMax = std::max(SearchMax, x);
  Notify();
}

void TMarkers::SetSearchMax(double x) {
  if (!std::isfinite(x) || IsSameDouble(x, SearchMax)) return;
  SearchMax = x;
  SearchMin = std::min(SearchMin, x);
  Notify();
}

void TMarkers::SetBandwidthValue(double level) {
  if (!std::isfinite(level) || IsSameDouble(level, BandwidthValue)) return;
  BandwidthValue = level;
  Notify();
}

void TMarkers::SetBandwidthType(int type) {
  if (type != kBandwidthBandPass && type != kBandwidthNotch) type = kBandwidthBandPass;
  if (type == BandwidthType) return;
  BandwidthType = type;
  Notify();
}

void TMarkers::SetBandwidthRef(int ref) {
  // An unknown reference falls back to the maximum, whereas the marker reference is refused while
  // the active marker is off and the current one is kept.
  if (ref < kBandwidthRefMax || ref > kBandwidthRefMin) ref = kBandwidthRefMax;
  if (ref == kBandwidthRefMarker && !ActiveMarker().Enabled) return;
  if (ref == BandwidthRef) return;
  BandwidthRef = ref;
  Notify();
}

bool TMarkers::IsRangeValid(int a, int b) const {
  return IsMarkerIndex(a) && IsMarkerIndex(b) && a != b && Marker(a).Enabled && Marker(b).Enabled;
}
bool TMarkers::IsStatRangeValid() const { return IsRangeValid(StatStart, StatStop); }
bool TMarkers::IsFlatnessRangeValid() const { return IsRangeValid(FlatnessStart, FlatnessStop); }
bool TMarkers::IsPassbandValid() const { return IsRangeValid(PassbandStart, PassbandStop); }
// Unlike the other ranges this one also needs RFFilterStats on. The stopband does not control that
// switch, so its setters below only store the index and notify.
bool TMarkers::IsStopbandValid() const { return RFFilterStats && IsRangeValid(StopbandStart, StopbandStop); }

void TMarkers::SetStatRange(bool on) {
  // A refused switch-on counts as off, so it notifies only if the readout was on before.
  if (StoreBool(StatRange, on && IsStatRangeValid())) Notify();
}
void TMarkers::SetFlatness(bool on) {
  if (StoreBool(Flatness, on && IsFlatnessRangeValid())) Notify();
}
void TMarkers::SetRFFilterStats(bool on) {
  if (StoreBool(RFFilterStats, on && IsPassbandValid())) Notify();
}

// A range marker beyond the sixteen would later reach past the set: refused.
bool TMarkers::StoreRangeMarker(int& field, int index) {
  if (!IsMarkerIndex(index) || index == field) return false;
  field = index;
  return true;
}

void TMarkers::SetRangeMarker(int& field, int index, bool& readout, bool (TMarkers::*valid)() const) {
  if (!StoreRangeMarker(field, index)) return;
  // The check reads the stored field, so it must follow the store. With statistics between markers
  // 0 and 1, setting the start to 1 makes both ends equal and switches the readout off; one notice
  // covers both changes.
  if (readout && !(this->*valid)()) readout = false;
  Notify();
}

void TMarkers::SetStatStart(int index) { SetRangeMarker(StatStart, index, StatRange, &TMarkers::IsStatRangeValid); }
void TMarkers::SetStatStop(int index) { SetRangeMarker(StatStop, index, StatRange, &TMarkers::IsStatRangeValid); }
void TMarkers::SetFlatnessStart(int index) {
  SetRangeMarker(FlatnessStart, index, Flatness, &TMarkers::IsFlatnessRangeValid);
}
void TMarkers::SetFlatnessStop(int index) { SetRangeMarker(FlatnessStop, index, Flatness, &TMarkers::IsFlatnessRangeValid); }
void TMarkers::SetPassbandStart(int index) {
  SetRangeMarker(PassbandStart, index, RFFilterStats, &TMarkers::IsPassbandValid);
}
void TMarkers::SetPassbandStop(int index) { SetRangeMarker(PassbandStop, index, RFFilterStats, &TMarkers::IsPassbandValid); }
void TMarkers::SetStopbandStart(int index) {
  if (StoreRangeMarker(StopbandStart, index)) Notify();
}
void TMarkers::SetStopbandStop(int index) {
  if (StoreRangeMarker(StopbandStop, index)) Notify();
}

void TMarkers::StepStimulus(double& value, int n) const {
  // Steps are taken in axis position, not in stimulus units, so they are even along the displayed
  // axis. From position 0.998, n = 5 gives 1.003, which is clamped to the end.
  const double p = std::clamp(trace_.StimulusToPosition(value) + n * 0.001, 0.0, 1.0);
  value = trace_.PositionToStimulus(p);
}

double TMarkers::SearchStart() const { return SearchRange ? SearchMin : trace_.GetXAxisStart(); }
double TMarkers::SearchStop() const { return SearchRange ? SearchMax : trace_.GetXAxisStop(); }

}  // namespace orbel
