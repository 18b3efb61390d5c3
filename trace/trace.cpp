/*
 * Builds a trace on its channel, keeps its point arrays in step with the sweep, and checks and
 * stores its parameter, format and display settings. Setters refuse bad input first and return
 * early when nothing would change; one that alters the measured quantity then recomputes before it
 * calls Changed. Changed tells the channel first and then lets the markers and the reference level
 * follow. Work left pending in flags is picked up by EndUpdate. A new point count rebuilds arrays,
 * axis and values in that order, because each step relies on the one before.
 */
#include "trace/trace.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "foundation/errors.h"
#include "foundation/localisation/lang.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/localisation/unit_kind.h"
#include "foundation/numerics/numeric.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/write_ini.h"
#include "foundation/text/ascii_case.h"
#include "model/channel/channel.h"
#include "trace/parameter_names.h"
#include "trace/scan_range_reads.h"
#include "trace/setting_store.h"
#include "trace/time_domain/time_axis.h"

namespace orbel {

namespace {

// The remainder of a negative number is negative in C++, so 2 is added: -1 gives -1, then 1, and
// the result is always 0 or 1.
int PortModulo2(int p) { return ((p % 2) + 2) % 2; }

// Runs in the constructor's initializer list, so a null owner or one of another type throws before
// the channel and range references are bound.
TChannel& ChannelOf(TObject* owner) {
  auto* channel = dynamic_cast<TChannel*>(owner);
  if (!channel) throw std::invalid_argument("a trace belongs to a channel");
  return *channel;
}

// A trace keeps a reference to its digits, not a copy, so the default has static lifetime; digits
// passed in by a caller must outlive the trace.
constexpr MarkerReadoutDigits kDefaultReadoutDigits;

}  // namespace

// ---- construction

TTrace::TTrace(TObject* channel, int kind, int rport, int sport, const MarkerReadoutDigits* digits)
    : ChannelTrace(channel),
      MeasType(kind),
      MeasTypeDefault(kind),
      SPort(PortModulo2(sport)),
      RPort(PortModulo2(rport)),
      SPortDefault(SPort),
      RPortDefault(RPort),
      channel_(ChannelOf(channel)),
      range_(*channel_.ScanRange),
      digits_(digits ? *digits : kDefaultReadoutDigits),
      markers_(*this) {
  // A nonzero sweep time means a time axis from 0 to that time in seconds; otherwise the axis
  // takes the sweep's own limits and type.
  if (range_.Plan().GetSweepTime() == 0) {
    XAxisStart = range_.Plan().GetSweepStart();
    XAxisStop = range_.Plan().GetSweepStop();
    XAxisKind = range_.Plan().SweepType;
  } else {
    XAxisStart = 0;
    XAxisStop = range_.Plan().GetSweepTime();
    XAxisKind = kAxisSeconds;
  }
  ResizeArrays();
  // Format(index) fetches the child at that index and casts it unchecked, so the formats must be
  // the first children, in table order. They and the arrays must exist before the first recompute.
  for (const TraceFormatRow& row : TraceFormatTable) CreateChild<TFormat>(*this, row);
  RecalculateAll();
}

TTrace::~TTrace() = default;

int TTrace::PointCount() const { return range_.Plan().Count(); }

bool TTrace::IsReversedSweep() const { return SweepIsReversed(range_.Raw()); }

void TTrace::ResizeArrays() {
  const size_t n = static_cast<size_t>(PointCount());
  PointData.resize(n);
  DomainData.resize(n);
  FormattedData.resize(n);
  DisplayData.resize(n);
  FillFrequencies();
}

void TTrace::FillFrequencies() {
  const int n = PointCount();
  frequencies_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) frequencies_[static_cast<size_t>(i)] = range_.Plan().GetPointFrequency(i);
  rotationMedia_ = -1;  // the delay's rotations follow the new frequencies
}

// ---- sweep changes

void TTrace::StimulusChanged() {
  // When no window or switch had to change, there is nothing to redo here and no notice is sent.
  if (!timeDomain_.ClampTimeRanges()) return;
  if (Transform) UpdateXAxis();
  if (Transform || Gating) RecalculateAll();
  Changed();
}

void TTrace::PointCountChanged() {
  // The alias-free range depends on the point count, so the windows are clamped before the axis is
  // rebuilt. The result is ignored because everything is recomputed below.
  timeDomain_.ClampTimeRanges();
  ResizeArrays();
  LastUpdatedPoint = -1;
  // Only the first memory's length is compared; a mismatch erases them all.
  if (!FormattedMemories.empty() && FormattedMemories.front().size() != static_cast<size_t>(PointCount()))
    memories_.EraseMemoryAll();
  UpdateXAxis();
  RecalculateAll();
}

void TTrace::RestartHold() {
  // Set before the recompute so that this pass already sees the request.
  HoldRestartPending = true;
  Recalculate();
}

// ---- notifications

void TTrace::Changed() {
  // Raised first and lowered last: if a call in between throws, the flag stays up and EndUpdate
  // sends the notice again.
  ChangePending = true;
  channel_.ObjectChanged(static_cast<ChannelTrace&>(*this));
  TrackMarkers();
  scales_.TrackReferenceLevel();
  ChangePending = false;
}

void TTrace::EndUpdate() {
  // Memories come before the data, whose math may read them, and the notice comes last so that it
  // follows the new values.
  if (MemoryRecalcPending) RecalculateMemories();
  if (RecalcPending) Recalculate();
  if (ChangePending) Changed();
}

void TTrace::ObjectChanged(TMarker& marker) { channel_.ObjectChanged(static_cast<ChannelMarker&>(marker)); }
void TTrace::ObjectChanged(TMarkers& markers) { channel_.ObjectChanged(static_cast<ChannelMarkerSet&>(markers)); }
void TTrace::MarkerMoved(TMarker& marker) { channel_.MarkerMoved(marker); }

// ---- measurement parameter

void TTrace::SetMeasParameter(int kind, int rport, int sport) {
  if (!IsMeasurementKind(kind) || rport < 0 || rport > 1 || sport < 0 || sport > 1)
    throw InvalidMeasurementParameterSpecifier();
  // On a balanced trace even the same parameter is a change, because setting it clears the
  // balanced flag.
  if (!Balun && kind == MeasType && rport == RPort && sport == SPort) return;
  Balun = false;
  MeasType = kind;
  RPort = rport;
  SPort = sport;
  RecalculateAll();
  Changed();
}

void TTrace::SetMeasSourcePort(std::int64_t port) {
  // Checked at 64 bits before narrowing: 4294967297 is refused rather than wrapping to port 1.
  // Port 2 is stored as 1.
  if (port < 1 || port > 2) throw InvalidMeasurementParameterSpecifier();
  SetMeasParameter(MeasType, RPort, static_cast<int>(port - 1));
}

void TTrace::SetBalun(bool on) {
  if (!StoreSwitch(Balun, on)) return;
  Changed();
}

// The flag alone is not enough; until the scan range is in balanced mode the trace counts as
// single-ended.
bool TTrace::IsBalanced() const { return Balun && range_.IsBalancedMode(); }

// ---- test switches and the readout position

void TTrace::SetMarkerXPos(double x) {
  // NaN would pass through std::clamp, so it is dropped first; other values are pulled into 0..1,
  // for example -0.2 to 0.
  if (std::isnan(x)) return;
  x = std::clamp(x, 0.0, 1.0);
  if (IsSameDouble(x, MarkerXPos)) return;
  MarkerXPos = x;
  Changed();
}

void TTrace::SetMarkerYPos(double y) {
  if (std::isnan(y)) return;
  y = std::clamp(y, 0.0, 1.0);
  if (IsSameDouble(y, MarkerYPos)) return;
  MarkerYPos = y;
  Changed();
}

void TTrace::CopyFuncRange(const ChannelTrace& from) {
  // Another kind of ChannelTrace has no search ranges to take, so it is passed over silently.
  if (const auto* t = dynamic_cast<const TTrace*>(&from)) searches_.CopyFuncRange(t->searches_);
}

// ---- formats

int TTrace::DivisionCount() const {
  const ChannelWindow* w = channel_.Window();
  return w ? w->GetDivisions() : 10;
}

void TTrace::SetRefPosition(int division) {
  division = std::clamp(division, 0, DivisionCount());
  if (division == CurrentFormat().ReferencePosition) return;
  CurrentFormat().ReferencePosition = division;
  Changed();
}

void TTrace::SetRefPosition(double division) {
  if (std::isnan(division)) return;
  // Clamped while still a double, since converting an out-of-range double to int is undefined. 2.5
  // rounds to 3, and 1e300 becomes the top division.
  const double d = std::clamp(std::round(division), 0.0, static_cast<double>(DivisionCount()));
  SetRefPosition(static_cast<int>(d));
}

bool TTrace::IsAbsoluteUnitTrace() const {
  // Multiplying or dividing by a memory takes the values out of their own unit, so such a trace
  // does not count as absolute.
  return !IsBalanced() && DataMath != kMathDivide && DataMath != kMathMultiply;
}

// ---- settings

void TTrace::SetTraceDisplay(int display) {
  if (display < kDisplayData || display > kDisplayOff) return;
  // Views that need a memory are refused while none is stored, and the current display stays.
  if ((display == kDisplayMemory || display == kDisplayDataAndMemory) && RawMemories.empty()) return;
  if (StoreInt(TraceDisplay, display)) Changed();
}

// ---- parameter names

std::string TTrace::GetMeasParameterName() const {
  if (IsBalanced()) return GetBalancedParameterNameOf(range_.Fixture().BalTopology);
  if (MeasType == kMeasSParameter && range_.Fixture().MatrixConvEnabled) return range_.GetMatrixParamName(RPort, SPort);
  return GetParameterName(MeasType, RPort, SPort);
}

std::string TTrace::GetParameterLabel() const {
  return IsBalanced() ? std::string() : range_.GetCorrectionLabel(MeasType, RPort, SPort);
}

std::string TTrace::GetBalancedParameterNameOf(int topology) const {
  // BalMeas is read at index 0..3; any other topology gets an empty name.
  if (topology < 0 || topology > 3) return {};
  return GetBalancedParameterName(topology, BalMeas[topology]);
}

double TTrace::GetBalancedImpedanceFactor() const {
  if (!IsBalanced()) return 1.0;
  const int t = range_.Fixture().BalTopology;
  // The qualified name is needed because the member function hides the free function of the same
  // name. A factor of 1 leaves impedances unchanged.
  return t < 0 || t > 3 ? 1.0 : orbel::GetBalancedImpedanceFactor(t, BalMeas[t]);
}

void TTrace::SetMeasParameterText(const std::string& text) {
  const auto p = ParseMeasParameter(text, RPort, SPort);
  if (!p) throw InvalidParameterSpecifier();
  SetMeasParameter(p->kind, p->receiver, p->source);
}

// Every name the text begins with is selected in turn; while balanced conversion acts on
// nothing the selection changes nothing, and a text that matches no name raises nothing.
void TTrace::SetBalancedParameterText(int topology, const std::string& text) {
  for (const int index : MatchBalancedParameters(topology, text)) SelectBalancedTerm(topology, index);
}

// ---- text forms

}  // namespace orbel
