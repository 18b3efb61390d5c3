/*
 * Runs one measurement channel: a list of traces that is never resized below one, the sweep range
 * they read, the calibration data and the settings shared between them. Changes from the sweep
 * range arrive through callbacks set in the constructor and are passed on to the traces; changes
 * from markers and traces arrive through ObjectChanged and MarkerMoved, which copy them to the
 * coupled traces. Setters typically drop an unchanged value, store a new one, pull dependent state
 * along and end in Changed, which notifies the window if there is one. Loading goes through the
 * same setters in a fixed order and is undone as a whole when it fails part-way.
 */
#include "model/channel/channel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/errors.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"
#include "foundation/text/ascii_case.h"
#include "model/stages/auto_port_extension.h"

namespace orbel {

namespace {
// StimulusChanged tests the range's change flags against these masks. This one lists the changes
// that discard the measured calibration standards.
constexpr std::uint32_t kClearStandardsMask = kChangeAveraging | kChangePointList | kChangePointPowers | kChangePowerPlan;
constexpr std::uint32_t kResizeMask = kChangePointList | kChangePointPowers;
// Point list and point powers are absent here, so a change of these alone resizes the traces
// without calling RestartHold.
constexpr std::uint32_t kRestartHoldMask =
    kChangeAveraging | kChangeTiming | kChangePowerPlan | kChangeAutoExtension | kChangeSimulator;

// A text shorter than the prefix never matches; anything after the prefix is ignored, so
// "HORIZONTAL" matches "HOR".
bool StartsWithText(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameTextAscii(std::string_view(text).substr(0, prefix.size()), prefix);
}

// The test for no items comes first, because 0 of 0 would otherwise count as all. With 3 items, 3
// having gives All, 0 gives None, and 1 or 2 give Some.
int StatusOf(int items, int having) {
  if (items == 0) return kStatusIrrelevant;
  if (having == items) return kStatusAll;
  return having == 0 ? kStatusNone : kStatusSome;
}

std::string NotDefined() { return TranslateText("Not Def"); }

}  // namespace

// Parts and host fall back to the installed ones when the supply leaves them null. The cable table
// has no fallback and may stay null, which ApplyCable checks for.
TChannel::TChannel(TObject* owner, ChannelWindow* window, ChannelSupply supply)
    : TFContainer(owner),
      window_(window),
      parts_(supply.parts ? supply.parts : &InstalledChannelParts()),
      host_(supply.host ? supply.host : InstalledScanRangeHost()),
      cables_(supply.cables) {
  CableName = NotDefined();
  ScanRange = std::make_unique<TScanRange>();
  // The callbacks capture this, so the range must not outlive the channel.
  ScanRange->Plan().OnStimulusChange = [this](TStimulusRange&, std::uint32_t flags) { StimulusChanged(flags); };
  ScanRange->OnPointsReady = [this](bool& processed) { ProcessPoints(processed); };
  ScanRange->OnSweepEnd = [this](bool& changed) { ProcessSweepEnd(changed); };
  ScanRange->OnRepaintRequest = [this](TScanRange&) { RequestRepaint(); };
  ScanRange->OnNeedBalancedCopy = [this] { return HasBalancedTraces(); };
  ScanRange->OnOffsetAdjustRequest = [this] {
    if (window_) window_->ScheduleOffsetAdjust();
  };
  // The range joins the host only once its callbacks are in place, so no event of a sweep can be
  // missed. The host may be null, here and in the destructor.
  if (host_) host_->AddRange(*ScanRange);
  CalData = parts_->CreateCalData(*this);
  CalData->OnChange = [this] { Changed(); };
  // The active trace has to exist for the methods below, so a channel starts with one trace.
  AddTrace(kMeasSParameter, 0, 0);
  AutoExtension = std::make_unique<TAutoExtensionExecutor>(*this);
  OffsetAdjust = parts_->CreateOffsetAdjust(*this);
}

TChannel::~TChannel() {
  // The procedures that sweep the range on their own go first, while the channel is whole (a
  // running one ends its requested sweep); then the traces (they read the range while they are
  // destroyed), then the range leaves the sweep engine, then the rest.
  OffsetAdjust.reset();
  AutoExtension.reset();
  Clear();
  if (host_) host_->RemoveRange(*ScanRange);
  ScanRange.reset();
  CalData.reset();
}

// ---- traces

ChannelTrace& TChannel::AddTrace(int kind, int receiver, int source) {
  // Looked up before the new trace is created, as the source of its marker positions. The
  // constructor's first trace finds an empty list and copies nothing.
  ChannelTrace* active = TraceCount() > 0 ? &ActiveTrace() : nullptr;
  ChannelTrace& t = parts_->CreateTrace(*this, kind, receiver, source);
  if (active) {
    ChannelMarkerSet& to = t.Markers();
    ChannelMarkerSet& from = active->Markers();
    // The two sets may differ in size; only markers present in both are copied.
    const int n = std::min(to.MarkerCount(), from.MarkerCount());
    for (int i = 0; i < n; ++i) to.Marker(i).CopyPosition(from.Marker(i));
    to.CopyActiveAndDiscrete(from);
  }
  // The new trace stands last in the list at this point, so its index is the count less one.
  t.SetIndex(TraceCount() - 1);
  t.SetRefPosition(t.GetRefPosition());
  return t;
}

void TChannel::SetTraceCount(int n) { ResizeTraces(n, nullptr); }

// With removed null, surplus traces are destroyed. Otherwise they are taken out of the list and
// handed over alive, last trace first, and the caller must destroy them or add them back.
void TChannel::ResizeTraces(int n, std::vector<ChannelTrace*>* removed) {
  n = std::clamp(n, 1, kMaxTraces);
  const bool maximized = window_ && window_->IsMaximized();
  // An unchanged count still goes on when the window is maximized, because the call also ends the
  // maximized state.
  if (n == TraceCount() && !maximized) return;
  if (window_) window_->SetMaximize(false);
  while (TraceCount() < n) {
    // The count picks the default parameter: trace 1 gets receiver 1, source 0; trace 2 gets
    // receiver 0, source 1; trace 3 gets receiver 1, source 1.
    const int c = TraceCount();
    AddTrace(kMeasSParameter, c % 2, c / 2);
  }
  while (TraceCount() > n) {
    ChannelTrace& last = Trace(TraceCount() - 1);
    if (!removed) {
      DestroyFObject(&last);
      continue;
    }
    Remove(&last);
    removed->push_back(&last);
  }
  // Cutting 4 traces to 2 while trace 3 is active makes trace 1 the active one.
  if (ActiveTraceIndex >= TraceCount()) ActiveTraceIndex = TraceCount() - 1;
  UpdateMeasurementRequests();
  Changed();
}

void TChannel::SetTraceMeasurement(int index, int kind, int receiver, int source) {
  // Refused before anything changes, also where the parameter would go to a new trace.
  if (!IsMeasurementKind(kind) || receiver < 0 || receiver > 1 || source < 0 || source > 1)
    throw InvalidMeasurementParameterSpecifier();
  // An index past the end first fills the gap with default traces. With one trace and index 3,
  // traces 1 and 2 are added here, and trace 3 is then created directly with the requested
  // parameter.
  index = std::clamp(index, 0, kMaxTraces - 1);
  while (TraceCount() < index) {
    const int c = TraceCount();
    AddTrace(kMeasSParameter, c % 2, c / 2);
  }
  if (index < TraceCount()) Trace(index).SetMeasParameter(kind, receiver, source);
  else AddTrace(kind, receiver, source);
  UpdateMeasurementRequests();
  Changed();
}

void TChannel::SetActiveTrace(int index) {
  // Kept inside the list, so that the active trace always exists.
  index = std::clamp(index, 0, TraceCount() - 1);
  if (index == ActiveTraceIndex) return;
  ActiveTraceIndex = index;
  Changed();
}

// Traces are compared by address; one that is not in this channel's list leaves the selection
// alone.
void TChannel::SelectTraceObject(const ChannelTrace& trace) {
  for (int i = 0; i < TraceCount(); ++i)
    if (&Trace(i) == &trace) return SetActiveTrace(i);
}

void TChannel::ForEachTrace(void (ChannelTrace::*reaction)()) {
  for (int i = 0; i < TraceCount(); ++i) (Trace(i).*reaction)();
}

void TChannel::RefreshTraceAxes() { ForEachTrace(&ChannelTrace::RefreshAxis); }

// ---- markers and functions

void TChannel::SetMarkersCoupled(bool on) {
  if (on == MarkersCoupled) return;
  MarkersCoupled = on;
  // Switching on aligns the other traces with the active one at once; later marker changes are
  // spread by ObjectChanged and MarkerMoved.
  if (on) {
    ChannelTrace& a = ActiveTrace();
    for (int k = 0; k < TraceCount(); ++k) {
      ChannelTrace& t = Trace(k);
      if (&t == &a) continue;
      const int n = std::min(t.Markers().MarkerCount(), a.Markers().MarkerCount());
      for (int i = 0; i < n; ++i) t.Markers().Marker(i).CopyPosition(a.Markers().Marker(i));
      t.Markers().CopyActiveAndDiscrete(a.Markers());
    }
  } else if (MarkerAlign == kMarkerAlignHorizontal) {
    // Horizontal alignment is allowed only with coupled markers, a rule SetMarkerAlign keeps as
    // well, so it cannot outlive the coupling.
    MarkerAlign = kMarkerAlignNone;
  }
  Changed();
}

void TChannel::SetMarkerSearchRangeCoupled(bool on) {
  if (on == MarkersSearchRangeCoupled) return;
  MarkersSearchRangeCoupled = on;
  if (on) {
    ChannelTrace& a = ActiveTrace();
    for (int k = 0; k < TraceCount(); ++k)
      if (&Trace(k) != &a) Trace(k).Markers().CopySearchRange(a.Markers());
  }
  Changed();
}

void TChannel::SetMarkerActiveOnly(bool on) {
  if (on == MarkerActiveOnly) return;
  MarkerActiveOnly = on;
  Changed();
}

void TChannel::SetMarkerAlign(int align) {
  // Horizontal alignment without coupled markers is ignored silently, so callers must switch the
  // coupling on first.
  if (align == MarkerAlign || (!MarkersCoupled && align == kMarkerAlignHorizontal)) return;
  MarkerAlign = align;
  Changed();
}

std::string TChannel::GetMarkerAlignText() const {
  switch (MarkerAlign) {
    case kMarkerAlignVertical: return "VERT";
    case kMarkerAlignHorizontal: return "HOR";
    default: return "NONE";
  }
}

void TChannel::SetMarkerAlignText(const std::string& text) {
  // A text with none of the three prefixes changes nothing.
  if (StartsWithText(text, "VERT")) SetMarkerAlign(kMarkerAlignVertical);
  if (StartsWithText(text, "HOR")) SetMarkerAlign(kMarkerAlignHorizontal);
  if (StartsWithText(text, "NONE")) SetMarkerAlign(kMarkerAlignNone);
}

void TChannel::SetFunctionDomainCouple(bool on) {
  // There is no test for an unchanged value: a repeated call with true copies the active trace's
  // range again. Switching off leaves the ranges as they are.
  FunctionDomainCouple = on;
  CoupleFunctionDomain();
}

void TChannel::CoupleFunctionDomain() {
  if (!FunctionDomainCouple) return;
  const ChannelTrace& a = ActiveTrace();
  for (int k = 0; k < TraceCount(); ++k)
    if (&Trace(k) != &a) Trace(k).CopyFuncRange(a);
}

// The partner of a marker is the one with the same index in another trace's set. Sets too short to
// have it are passed over, as is the marker itself, and copy selects what is taken over.
void TChannel::CopyToCoupledMarkers(const ChannelMarker& marker, void (ChannelMarker::*copy)(const ChannelMarker&)) {
  if (!MarkersCoupled) return;
  const int i = marker.IndexInSet();
  for (int k = 0; k < TraceCount(); ++k) {
    ChannelMarkerSet& set = Trace(k).Markers();
    if (i < 0 || i >= set.MarkerCount() || &set.Marker(i) == &marker) continue;
    (set.Marker(i).*copy)(marker);
  }
}

void TChannel::ObjectChanged(ChannelMarker& marker) {
  CopyToCoupledMarkers(marker, &ChannelMarker::CopyPosition);
  // A marker that has been switched off must not keep an editor open.
  if (!marker.IsEnabled() && window_) window_->CloseMarkerEditor(marker);
  Changed();
}

void TChannel::ObjectChanged(ChannelMarkerSet& markers) {
  // The two couplings are independent: the active and discrete state follows one flag, the search
  // range the other.
  for (int k = 0; k < TraceCount(); ++k) {
    ChannelMarkerSet& set = Trace(k).Markers();
    if (&set == &markers) continue;
    if (MarkersCoupled) set.CopyActiveAndDiscrete(markers);
    if (MarkersSearchRangeCoupled) set.CopySearchRange(markers);
  }
  Changed();
}

// The measurement parameter may have changed, so the requests are rebuilt. The function range is
// then spread from the active trace, which need not be the trace that reported the change.
void TChannel::ObjectChanged(ChannelTrace&) {
  UpdateMeasurementRequests();
  CoupleFunctionDomain();
  Changed();
}

// A move copies only the stimulus and asks for a repaint, without the change notice that
// ObjectChanged sends.
void TChannel::MarkerMoved(ChannelMarker& marker) {
  CopyToCoupledMarkers(marker, &ChannelMarker::CopyStimulus);
  RequestRepaint();
}

// ---- cable correction

void TChannel::SetCableCorrection(bool on) {
  if (on == CableCorrection) return;
  CableCorrection = on;
  ForEachTrace(&ChannelTrace::StimulusChanged);
  Changed();
}

// A value set by hand forgets the selected cable. A NaN would reach every trace's cable
// correction; it is ignored like an unchanged value.
void TChannel::SetCableValue(double& field, double x, double lo, double hi) {
  if (std::isnan(x)) return;
  // Clamping precedes the comparison, so entering 0 for a velocity factor already at 0.01 counts
  // as unchanged and keeps the selected cable.
  x = std::clamp(x, lo, hi);
  if (x == field) return;
  field = x;
  SelectedCable = -1;
  CableName = NotDefined();
  // With the correction off the traces are not told; SetCableCorrection tells them when it is
  // switched on.
  if (CableCorrection) ForEachTrace(&ChannelTrace::StimulusChanged);
  Changed();
}

void TChannel::SetVelocityFactor(double x) { SetCableValue(VelocityFactor, x, 0.01, 1.0); }
// Infinite limits leave the loss unclamped, negative values included.
void TChannel::SetCoaxLoss(double x) { SetCableValue(CoaxLoss, x, -HUGE_VAL, HUGE_VAL); }
void TChannel::SetLossFrequency(double x) { SetCableValue(LossFrequency, x, 1.0, 9.99e11); }

void TChannel::SelectCable(int index) {
  if (index == SelectedCable) return;
  // The index is stored even when the table has no such entry; ApplyCable then leaves the values
  // and the name alone.
  SelectedCable = index;
  ApplyCable();
  if (CableCorrection) ForEachTrace(&ChannelTrace::StimulusChanged);
  Changed();
}

void TChannel::ApplyCable() {
  // Without a table (a channel made outside a session) no entry exists.
  if (!cables_ || SelectedCable < 0 || SelectedCable >= cables_->Count()) return;
  const CableEntry e = cables_->Entry(SelectedCable);
  // The channel's own ranges, as its setters keep them: a factor of 0 would divide by zero.
  auto ranged = [](double x, double lo, double hi, double keep) { return std::isnan(x) ? keep : std::clamp(x, lo, hi); };
  // The table accepts a velocity factor and a loss frequency of 0, which become 0.01 and 1 here. A
  // NaN keeps the channel's present value.
  VelocityFactor = ranged(e.velocityFactor, 0.01, 1.0, VelocityFactor);
  CoaxLoss = std::isnan(e.loss) ? CoaxLoss : e.loss;
  LossFrequency = ranged(e.lossFrequency, 1.0, 9.99e11, LossFrequency);
  CableName = e.name;
}

// SelectCable cannot serve here, since it returns early on an unchanged index although the entry's
// contents may differ. TCableTable moves the selections on insert and delete before it raises
// OnChange, so by then the index already matches the shifted entry.
void TChannel::CableTableChanged() {
  if (SelectedCable < 0) return;
  ApplyCable();
  if (CableCorrection) ForEachTrace(&ChannelTrace::StimulusChanged);
  Changed();
}

// ---- other settings and actions

void TChannel::SetEnabled(bool on) {
  if (on == Enabled) return;
  Enabled = on;
  // A disabled channel requests no measurements, so the request matrix has to be rebuilt on either
  // change.
  UpdateMeasurementRequests();
  Changed();
}

void TChannel::SetBalProperty(bool on) {
  if (on == BalProperty) return;
  BalProperty = on;
  Changed();
}

bool TChannel::MeasureAutoPortExtension(int port, int standard) { return AutoExtension->Measure(port, standard); }

bool TChannel::IsAutoPortExtensionMeasured(int port, int standard) const {
  return AutoExtension->IsMeasured(port, standard);
}

void TChannel::ResetAutoPortExtension() {
  AutoExtension->Reset();
  Changed();
}

void TChannel::ExecuteOffsetAdjust() { OffsetAdjust->Execute(); }

void TChannel::UpdateMeasurementRequests() {
  // Indexed by receiver, then source; each cell collects the kinds as bits. An S-parameter trace
  // and a reference wave trace on the same pair share one cell with both bits set. A disabled
  // channel sends the matrix all zero, which withdraws its earlier requests.
  int r[2][2] = {{0, 0}, {0, 0}};
  if (Enabled)
    for (int k = 0; k < TraceCount(); ++k) {
      const ChannelTrace& t = Trace(k);
      // Balanced traces add no request of their own here; the range learns of them through
      // OnNeedBalancedCopy.
      if (t.IsBalanced()) continue;
      const int kind = t.Kind(), rcv = t.Receiver(), src = t.Source();
      if (rcv < 0 || rcv > 1 || src < 0 || src > 1) continue;
      // Wave kinds are filed under their receiver and source. Power sensor and voltmeter kinds
      // depend on the source alone and go on the diagonal: receiver 0 with source 1 sets r[1][1].
      if (kind == kMeasSParameter || kind == kMeasRefWave || kind == kMeasTestWave) r[rcv][src] |= kind;
      else if (kind == kMeasPowerSensor || kind == kMeasVoltmeter1 || kind == kMeasVoltmeter2) r[src][src] |= kind;
    }
  ScanRange->Raw().SetMeasurementRequests(r);
}

void TChannel::Changed() {
  if (window_) window_->ChannelChanged();
}

// ---- scan range events

void TChannel::StimulusChanged(std::uint32_t flags) {
  // One call may carry several flags, and the tests are independent except for the resize and axis
  // pair. An averaging change, for example, clears the standards and restarts hold but touches
  // neither point count nor axis.
  if (flags & kClearStandardsMask) CalData->ClearMeasurements();
  // A new point count takes precedence over the mere axis refresh when both are flagged.
  if (flags & kResizeMask) ForEachTrace(&ChannelTrace::PointCountChanged);
  else if (flags & kChangeTiming) ForEachTrace(&ChannelTrace::RefreshAxis);
  if (flags & kChangeAutoExtension) AutoExtension->Reset();
  if (flags & kRestartHoldMask) ForEachTrace(&ChannelTrace::RestartHold);
  Changed();
}

void TChannel::ProcessPoints(bool& processed) {
  // Each trace is processed even after one has reported true. The flag is only ever raised, so a
  // value set by the caller survives.
  for (int k = 0; k < TraceCount(); ++k)
    if (Trace(k).ProcessSweepPoints()) processed = true;
}

void TChannel::ProcessSweepEnd(bool& changed) {
  for (int k = 0; k < TraceCount(); ++k)
    if (Trace(k).ProcessSweepEnd()) changed = true;
}

void TChannel::RequestRepaint() {
  if (window_) window_->RequestRepaint();
}

bool TChannel::HasBalancedTraces() const {
  // Balanced traces count only while the fixture simulator is on.
  if (!ScanRange->Fixture().Simulator) return false;
  for (int k = 0; k < TraceCount(); ++k)
    if (Trace(k).IsBalanced()) return true;
  return false;
}

// ---- status summaries

// Calls has(kind, receiver, source) for the items of the summaries: the non-balanced traces
// whose kind is in kindMask, and with balancedPairs the enabled port pairs of balanced traces.
template <class Test>
int TChannel::Summarize(int kindMask, bool balancedPairs, Test&& has) const {
  int items = 0, having = 0;
  for (int k = 0; k < TraceCount(); ++k) {
    ChannelTrace& t = Trace(k);
    if (t.IsBalanced()) {
      if (!balancedPairs) continue;
      // The trace itself holds the position in its pair list, so it must be rewound before each
      // walk. Walks over the same trace must not be nested.
      t.ResetBalancedIteration();
      int r, s;
      // A balanced trace counts once per enabled pair, not once as a trace: one with 3 pairs
      // beside a plain S-parameter trace makes 4 items.
      while (t.NextBalancedPair(r, s)) {
        ++items;
        if (has(kMeasSParameter, r, s)) ++having;
      }
    } else if (t.Kind() & kindMask) {
      ++items;
      if (has(t.Kind(), t.Receiver(), t.Source())) ++having;
    }
  }
  return StatusOf(items, having);
}

int TChannel::GetCorrectionState() const {
  return Summarize(kMeasSParameter, true, [this](int, int r, int s) { return ScanRange->Corrections().IsCorrectionActive(r, s); });
}

int TChannel::GetRcvCorrectionState() const {
  return Summarize(kMeasRefWave | kMeasTestWave, false,
                   [this](int kind, int r, int) { return ScanRange->Corrections().IsRcvCorrActive(kind, r); });
}

// Here every trace is an item whatever its kind, balanced ones included, judged by its source port
// alone.
int TChannel::GetPowerCorrectionState() const {
  int having = 0;
  for (int k = 0; k < TraceCount(); ++k)
    if (ScanRange->Corrections().IsPowerCorrActive(Trace(k).Source())) ++having;
  return StatusOf(TraceCount(), having);
}

int TChannel::GetPortExtensionState() const {
  return Summarize(kMeasSParameter, true, [this](int, int r, int s) {
    // An active extension on either port of the pair is enough.
    return ScanRange->IsPortExtensionActive(s) || ScanRange->IsPortExtensionActive(r);
  });
}

int TChannel::GetSimulatorState() const {
  int balanced = 0, plain = 0;
  for (int k = 0; k < TraceCount(); ++k) {
    const ChannelTrace& t = Trace(k);
    if (t.IsBalanced()) ++balanced;
    else if (t.Kind() == kMeasSParameter) ++plain;
  }
  if (balanced + plain == 0) return kStatusIrrelevant;
  // Traces that are neither balanced nor S-parameter lower the result to Some. With one balanced,
  // one S-parameter and one wave trace, 2 of 3 are affected.
  if (ScanRange->IsAnySimulatorFunctionActive()) return balanced + plain != TraceCount() ? kStatusSome : kStatusAll;
  // Without an active simulator function only the balanced traces count as simulated.
  if (balanced == TraceCount()) return kStatusAll;
  return balanced > 0 ? kStatusSome : kStatusNone;
}

int TChannel::GetCorrectionInterpolation() const {
  int bits = 0;
  // Summarize serves only as the walk over the pairs: the test always answers false, the status is
  // dropped, and the state bits of the active corrections are gathered on the side.
  Summarize(kMeasSParameter, true, [&](int, int r, int s) {
    if (ScanRange->Corrections().IsCorrectionActive(r, s)) bits |= ScanRange->Corrections().GetCorrectionState(r, s);
    return false;
  });
  return bits;
}

int TChannel::GetRcvCorrectionInterpolation() const {
  int bits = 0;
  Summarize(kMeasRefWave | kMeasTestWave, false, [&](int kind, int r, int) {
    if (ScanRange->Corrections().IsRcvCorrActive(kind, r)) bits |= ScanRange->Corrections().GetRcvCorrState(kind, r);
    return false;
  });
  return bits;
}

int TChannel::GetPowerCorrectionInterpolation() const {
  int bits = 0;
  // Runs over all traces without a filter on kind, matching GetPowerCorrectionState.
  for (int k = 0; k < TraceCount(); ++k) {
    const int s = Trace(k).Source();
    if (ScanRange->Corrections().IsPowerCorrActive(s)) bits |= ScanRange->Corrections().GetPowerCorrState(s);
  }
  return bits;
}

// ---- settings

std::string TChannel::TraceSection(const std::string& section, int index) {
  // Trace numbers start at 0: section "Channel1" with index 0 gives "Channel1\Trace0".
  return section + "\\Trace" + std::to_string(index);
}

void TChannel::Save(TFastIni& store, const std::string& section, int saveType) const {
  ScanRange->Save(store, section, saveType);
  SaveOwnState(store, section, saveType);
}

void TChannel::SaveOwnState(TFastIni& store, const std::string& section, int saveType) const {
  CalData->Save(store, section);
  ChannelKeys keys;
  // Copies just the settings base into the key record; the trace count is taken from the list and
  // filled in separately.
  static_cast<ChannelSettings&>(keys) = *this;
  keys.TraceCount = TraceCount();
  ChannelKeyTable().Save(store, section, keys);
  for (int i = 0; i < TraceCount(); ++i) Trace(i).Save(store, TraceSection(section, i), saveType);
}

void TChannel::Load(const TFastIni& store, const std::string& section, int saveType) {
  // A trace section refused as a whole fails the load before anything changes.
  for (int i = 0; i < TraceCount(); ++i) Trace(i).CheckState(store, TraceSection(section, i));
  // Everything the load replaces goes aside and comes back when it fails part-way: the range
  // hands over what it replaced, each trace what its load replaces (its memories moved), and
  // the traces a smaller count removes are kept whole. The channel's own values are copied;
  // the calibration set-up, a few keys, goes back from a small snapshot.
  const ChannelSettings settings = *this;
  const std::string cableName = CableName;
  TFastIni calSetup;
  static const std::string kSnapshot = "ChannelBeforeLoad";
  CalData->Save(calSetup, kSnapshot);
  // Entry i belongs to the trace at position i before the load, so the rollback must restore the
  // original order before it hands the states back.
  std::vector<std::unique_ptr<ChannelTrace::KeptState>> kept;
  for (int i = 0; i < TraceCount(); ++i) kept.push_back(Trace(i).KeepState());
  std::vector<ChannelTrace*> removed;
  std::unique_ptr<TScanRange> displaced;
  try {
    displaced = ScanRange->LoadKeeping(store, section, saveType);
    LoadOwnState(store, section, saveType, &removed);
  } catch (...) {
    // displaced is still null when LoadKeeping itself threw; there is then nothing to put back
    // into the range.
    if (displaced) ScanRange->PutBack(*displaced, saveType);
    // The traces the load added go, those it removed come back to their places (they left
    // from the end, last first), then each takes back what it held.
    const int keptInPlace = static_cast<int>(kept.size() - removed.size());
    while (TraceCount() > keptInPlace) DestroyFObject(&Trace(TraceCount() - 1));
    // Going from 4 traces to 2 leaves removed holding trace 3, then trace 2; walking it backwards
    // adds 2, then 3. Going from 2 to 4 leaves removed empty, and the loop above has already
    // destroyed the two added traces.
    for (auto t = removed.rbegin(); t != removed.rend(); ++t) Add(*t);
    // Assigned directly rather than through the setters, whose couplings would copy the active
    // trace's markers to the others.
    static_cast<ChannelSettings&>(*this) = settings;
    CableName = cableName;
    CalData->Load(calSetup, kSnapshot);
    for (int i = 0; i < TraceCount(); ++i) Trace(i).PutBackState(*kept[static_cast<size_t>(i)]);
    UpdateMeasurementRequests();
    Changed();
    throw;
  }
  // Held until the load has succeeded, because the rollback would have needed them.
  for (ChannelTrace* t : removed) DestroyFObject(t);
}

void TChannel::LoadOwnState(const TFastIni& store, const std::string& section, int saveType,
                            std::vector<ChannelTrace*>* removed) {
  BeginUpdate();
  CalData->Load(store, section);
  // The values come whole from the key table; the setters apply them in the order their
  // couplings need (the traces first, the couplings after the active trace).
  const ChannelKeys v = ChannelKeyTable().Load(store, section);
  ResizeTraces(v.TraceCount, removed);
  // Must precede the couplings, which copy from the active trace.
  SetActiveTrace(v.ActiveTraceIndex);
  SetMarkersCoupled(v.MarkersCoupled);
  SetMarkerSearchRangeCoupled(v.MarkersSearchRangeCoupled);
  SetMarkerActiveOnly(v.MarkerActiveOnly);
  // Must follow SetMarkersCoupled, since horizontal alignment is refused while the markers are
  // uncoupled.
  SetMarkerAlign(v.MarkerAlign);
  SetBalProperty(v.BalProperty);
  SetVelocityFactor(v.VelocityFactor);
  SetCoaxLoss(v.CoaxLoss);
  SetLossFrequency(v.LossFrequency);
  SetCableCorrection(v.CableCorrection);
  // Must follow the three cable values, because changing one of them by its setter clears the
  // selection. Where the table has the selected entry, a newly made selection replaces the stored
  // values with the table's.
  SelectCable(v.SelectedCable);
  for (int i = 0; i < TraceCount(); ++i) Trace(i).Load(store, TraceSection(section, i), saveType);
  // Comes after the traces have loaded, so that the range spread to the others is the one the
  // active trace has just read.
  SetFunctionDomainCouple(v.FunctionDomainCouple);
  if (saveType == kSaveDataState || saveType == kSaveCalDataState) ForEachTrace(&ChannelTrace::RecalculateAll);
  EndUpdate();
}

}  // namespace orbel
