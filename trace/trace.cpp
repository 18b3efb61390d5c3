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
#include "model/channel.h"
#include "trace/parameter_names.h"
#include "trace/scan_range_reads.h"
#include "trace/setting_store.h"
#include "trace/time_axis.h"

namespace orbel {

namespace {

int PortModulo2(int p) { return ((p % 2) + 2) % 2; }

TChannel& ChannelOf(TObject* owner) {
  auto* channel = dynamic_cast<TChannel*>(owner);
  if (!channel) throw std::invalid_argument("a trace belongs to a channel");
  return *channel;
}

constexpr double kInchesPerMeter = 39.3701;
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
  if (range_.GetSweepTime() == 0) {
    XAxisStart = range_.GetSweepStart();
    XAxisStop = range_.GetSweepStop();
    XAxisKind = range_.SweepType;
  } else {
    XAxisStart = 0;
    XAxisStop = range_.GetSweepTime();
    XAxisKind = kAxisSeconds;
  }
  ResizeArrays();
  LimitLine.OnChange = [this] { LimitLineChanged(); };
  BandLimit.OnChange = [this] { BandLimitChanged(); };
  RippleLimit.OnChange = [this] { RippleLimitChanged(); };
  PeakLimits.OnChange = [this] { PeakLimitsChanged(); };
  for (const TraceFormatRow& row : TraceFormatTable) CreateChild<TFormat>(*this, row);
  RecalculateAll();
}

TTrace::~TTrace() = default;

int TTrace::PointCount() const { return range_.Count(); }

bool TTrace::IsReversedSweep() const { return SweepIsReversed(range_); }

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
  for (int i = 0; i < n; ++i) frequencies_[static_cast<size_t>(i)] = range_.GetPointFrequency(i);
  rotationMedia_ = -1;  // the delay's rotations follow the new frequencies
}

// ---- time axis units and the alias-free range

double TTrace::SecondsToAxisUnit(double seconds) const {
  const double v = channel_.CableCorrection ? channel_.VelocityFactor : 1.0;
  switch (TransformUnit) {
    case 0: return seconds;
    case 1: return seconds * kSpeedOfLight * v;
    case 2: return seconds * kSpeedOfLight * v * kFeetPerMeter;
    default: return seconds;
  }
}

double TTrace::AxisUnitToSeconds(double value) const {
  const double v = channel_.CableCorrection ? channel_.VelocityFactor : 1.0;
  switch (TransformUnit) {
    case 0: return value;
    case 1: return value / kSpeedOfLight / v;
    case 2: return value / kSpeedOfLight / v / kFeetPerMeter;
    default: return value;
  }
}

double TTrace::GetAliasFreeRange() const {
  const double span = range_.GetSpanFrequency();
  if (IsSameDouble(0, span)) return SecondsToAxisUnit(100000.0);
  double r = (PointCount() - 1) / span;
  if (ReflectionType == 1) r *= 0.5;
  return SecondsToAxisUnit(r);
}

bool TTrace::ClampTimeRanges() {
  if (!range_.IsLinearSpan()) {
    const bool was = Transform || Gating;
    Transform = Gating = false;
    return was;
  }
  const double r = GetAliasFreeRange();
  const double before[4] = {TransformStart, TransformStop, GatingStart, GatingStop};
  TransformStart = std::max(TransformStart, -r);
  TransformStop = std::min(TransformStop, r);
  GatingStart = std::max(GatingStart, -r);
  GatingStop = std::min(GatingStop, r);
  // A window wholly beyond one end would come out reversed; it closes at that end instead.
  TransformStart = std::min(TransformStart, TransformStop);
  GatingStart = std::min(GatingStart, GatingStop);
  return before[0] != TransformStart || before[1] != TransformStop || before[2] != GatingStart ||
         before[3] != GatingStop;
}

// ---- sweep changes

void TTrace::StimulusChanged() {
  if (!ClampTimeRanges()) return;
  if (Transform) UpdateXAxis();
  if (Transform || Gating) RecalculateAll();
  Changed();
}

void TTrace::PointCountChanged() {
  ClampTimeRanges();
  ResizeArrays();
  LastUpdatedPoint = -1;
  if (!FormattedMemories.empty() && FormattedMemories.front().size() != static_cast<size_t>(PointCount()))
    EraseMemoryAll();
  UpdateXAxis();
  RecalculateAll();
}

void TTrace::RestartHold() {
  HoldRestartPending = true;
  Recalculate();
}

// ---- notifications

void TTrace::Changed() {
  ChangePending = true;
  channel_.ObjectChanged(static_cast<ChannelTrace&>(*this));
  TrackMarkers();
  TrackReferenceLevel();
  ChangePending = false;
}

void TTrace::EndUpdate() {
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
  if (!Balun && kind == MeasType && rport == RPort && sport == SPort) return;
  Balun = false;
  MeasType = kind;
  RPort = rport;
  SPort = sport;
  RecalculateAll();
  Changed();
}

void TTrace::SetBalun(bool on) {
  if (!StoreSwitch(Balun, on)) return;
  Changed();
}

bool TTrace::IsBalanced() const { return Balun && range_.IsBalancedMode(); }

// ---- test switches and the readout position

// A test switched on runs at once.
void TTrace::SetLimitTest(bool on) {
  if (!StoreSwitch(LimitTest, on)) return;
  if (on) RunLimitTest();
  Changed();
}
void TTrace::SetBandLimitTest(bool on) {
  if (!StoreSwitch(BandLimitTest, on)) return;
  if (on) RunBandLimitTest();
  Changed();
}
void TTrace::SetRippleLimitTest(bool on) {
  if (!StoreSwitch(RippleLimitTest, on)) return;
  if (on) RunRippleLimitTest();
  Changed();
}
void TTrace::SetPeakLimitsTest(bool on) {
  if (!StoreSwitch(PeakLimitsTest, on)) return;
  if (on) RunPeakLimitsTest();
  Changed();
}

// A table's change reruns its test while on, then the channel hears of it.
void TTrace::LimitLineChanged() {
  if (LimitTest) RunLimitTest();
  channel_.Changed();
}
void TTrace::BandLimitChanged() {
  if (BandLimitTest) RunBandLimitTest();
  channel_.Changed();
}
void TTrace::RippleLimitChanged() {
  if (RippleLimitTest) RunRippleLimitTest();
  channel_.Changed();
}
void TTrace::PeakLimitsChanged() {
  if (PeakLimitsTest) RunPeakLimitsTest();
  channel_.Changed();
}

void TTrace::SetMarkerXPos(double x) {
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
  if (const auto* t = dynamic_cast<const TTrace*>(&from)) {
    FuncStart = t->FuncStart;
    FuncStop = t->FuncStop;
    FuncUserRange = t->FuncUserRange;
  }
}

// ---- formats

void TTrace::SetFormat(int index) {
  if (index == FormatType || index < 0 || index >= kFormatCount) return;
  FormatType = index;
  SetRefPosition(CurrentFormat().ReferencePosition);
  RecalculateAll();
  Changed();
}

void TTrace::SetFormatText(const std::string& text) {
  const auto format = FindFormatBySpecifier(text);
  if (!format) throw InvalidFormatSpecifier();
  SetFormat(static_cast<int>(*format));
}

std::string TTrace::GetFormatText() const { return std::string(GetFormatSpecifier(static_cast<orbel::FormatType>(FormatType))); }

void TTrace::SetScaleDiv(double value) {
  if (std::isnan(value)) return;
  value = std::clamp(value, 1e-17, 1e20);
  if (IsSameDouble(value, CurrentFormat().ScaleDiv)) return;
  CurrentFormat().ScaleDiv = value;
  Changed();
}

void TTrace::SetRefValue(double value) {
  if (IsSameDouble(value, CurrentFormat().ReferenceValue)) return;
  CurrentFormat().ReferenceValue = value;
  Changed();
}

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
  const double d = std::clamp(std::round(division), 0.0, static_cast<double>(DivisionCount()));
  SetRefPosition(static_cast<int>(d));
}

bool TTrace::IsAbsoluteUnitTrace() const {
  return !IsBalanced() && DataMath != kMathDivide && DataMath != kMathMultiply;
}

std::string TTrace::GetMarkerUnitsRe() const {
  if (IsAbsoluteUnitTrace()) {
    if (MeasType == kMeasRefWave || MeasType == kMeasTestWave || MeasType == kMeasPowerSensor) {
      if (FormatType == 0) return UnitSymbol(ukDBm);
      if (FormatType == 5) return UnitSymbol(ukWatt);
    } else if (MeasType == kMeasVoltmeter1 || MeasType == kMeasVoltmeter2) {
      if (FormatType == 0) return UnitSymbol(ukDBV);
      if (FormatType == 5 || FormatType == 6) return UnitSymbol(ukVolt);
    }
  }
  return CurrentFormat().MarkerUnitsRe;
}

std::string TTrace::GetTraceUnits() const {
  const std::string absolute = GetMarkerUnitsRe();
  return absolute != CurrentFormat().MarkerUnitsRe ? absolute : CurrentFormat().TraceUnits;
}

std::string TTrace::GetScaleUnits() const {
  const std::string absolute = GetMarkerUnitsRe();
  if (absolute == CurrentFormat().MarkerUnitsRe) return CurrentFormat().ScaleUnits;
  static const std::string perDivision = TranslateText("/Div");
  return absolute + perDivision;
}

std::string TTrace::GetStimulusUnits() const {
  switch (XAxisKind) {
    case kAxisSeconds: return UnitSymbol(ukSecond);
    case kAxisMeters: return UnitSymbol(ukMeters);
    case kAxisFeet: return UnitSymbol(ukFeet);
    default: return range_.GetStimulusUnitText();
  }
}

// ---- settings

void TTrace::SetElectricalDelay(double seconds) {
  if (!StoreDouble(ElectricalDelay, seconds, -10, 10)) return;
  RecalculateAll();
  Changed();
}

void TTrace::SetElectricalDistance(double distance) {
  double meters = distance;
  if (EDDistUnits == kDistFeet) meters = distance / kFeetPerMeter;
  else if (EDDistUnits == kDistInches) meters = distance / kInchesPerMeter;
  SetElectricalDelay(RoundToSignificant(7, meters / kSpeedOfLight / EDVelocityFactor));
}

double TTrace::GetElectricalDistance() const {
  const double u = EDDistUnits == kDistMeters ? 1.0 : EDDistUnits == kDistFeet ? kFeetPerMeter
                   : EDDistUnits == kDistInches ? kInchesPerMeter : 0.0;
  return RoundToSignificant(6, ElectricalDelay * kSpeedOfLight * EDVelocityFactor * u);
}

void TTrace::SetVelocityFactor(double factor) {
  if (StoreDouble(EDVelocityFactor, factor, 1e-6, 1)) Changed();
}

void TTrace::SetEDCutoff(double hz) {
  if (!StoreDouble(EDCutoff, hz, 0, 1e19)) return;
  if (ElectricalDelay != 0 && EDMedia == kMediaWaveguide) RecalculateAll();
  Changed();
}

void TTrace::SetEDDistUnits(int units) {
  if (units < kDistMeters || units > kDistInches) return;
  if (StoreInt(EDDistUnits, units)) Changed();
}

void TTrace::SetEDMedia(int media) {
  if (media != kMediaCoaxial && media != kMediaWaveguide) return;
  if (!StoreInt(EDMedia, media)) return;
  if (ElectricalDelay != 0) RecalculateAll();
  Changed();
}

void TTrace::SetPhaseOffset(double degrees) {
  if (!StoreDouble(PhaseOffset, degrees, -360, 360)) return;
  RecalculateAll();
  Changed();
}

void TTrace::SetConvFunction(int function) {
  if (function < 0 || function > 7) return;
  if (!StoreInt(ConvFunction, function)) return;
  if (Conversion) RecalculateAll();
  Changed();
}

void TTrace::SetConvFunctionText(const std::string& text) {
  const auto v = TokenCode(text, kConvFunctionTokens);
  if (!v) throw InvalidConversionSpecifier();
  SetConvFunction(*v);
}

std::string TTrace::GetConvFunctionText() const {
  return TokenText(ConvFunction, kConvFunctionTokens);
}

void TTrace::SetConversion(bool on) {
  if (!StoreSwitch(Conversion, on)) return;
  RecalculateAll();
  Changed();
}

void TTrace::SetTransform(bool on) {
  if (!range_.IsLinearSpan()) on = false;
  if (!StoreSwitch(Transform, on)) return;
  UpdateXAxis();
  RecalculateAll();
  Changed();
}

void TTrace::SetGating(bool on) {
  if (!range_.IsLinearSpan()) on = false;
  if (!StoreSwitch(Gating, on)) return;
  RecalculateAll();
  Changed();
}

void TTrace::SetRefTrackMethod(int method) {
  if (method < 0 || method > 3) return;
  if (StoreInt(RefTrackMethod, method)) Changed();
}

void TTrace::SetRefLevelTrack(bool on) {
  if (StoreSwitch(ReferenceLevelTrack, on)) Changed();
}

void TTrace::SetHoldType(int type) {
  if (type < 0 || type > 2) return;
  if (!StoreInt(HoldType, type)) return;
  HoldRestartPending = true;
  Recalculate();
  Changed();
}

void TTrace::SetSmoothing(bool on) {
  if (!StoreSwitch(Smoothing, on)) return;
  RecalculateAll();
  Changed();
}

void TTrace::SetSmoothAperture(double percent) {
  if (!StoreDouble(SmoAperture, percent, 0.01, 20)) return;
  RecalculateAll();
  Changed();
}

void TTrace::SetTraceDisplay(int display) {
  if (display < kDisplayData || display > kDisplayOff) return;
  if ((display == kDisplayMemory || display == kDisplayDataAndMemory) && RawMemories.empty()) return;
  if (StoreInt(TraceDisplay, display)) Changed();
}

// ---- parameter names

std::string TTrace::GetMeasParameterName() const {
  if (IsBalanced()) return GetBalancedParameterNameOf(range_.BalTopology);
  if (MeasType == kMeasSParameter && range_.MatrixConvEnabled) return range_.GetMatrixParamName(RPort, SPort);
  return GetParameterName(MeasType, RPort, SPort);
}

std::string TTrace::GetParameterLabel() const {
  return IsBalanced() ? std::string() : range_.GetCorrectionLabel(MeasType, RPort, SPort);
}

std::string TTrace::GetBalancedParameterNameOf(int topology) const {
  if (topology < 0 || topology > 3) return {};
  return GetBalancedParameterName(topology, BalMeas[topology]);
}

double TTrace::GetBalancedImpedanceFactor() const {
  if (!IsBalanced()) return 1.0;
  const int t = range_.BalTopology;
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

void TTrace::SetDataMathText(const std::string& text) {
  const auto k = ParseDataMath(text);
  if (!k) throw InvalidDataMathSpecifier();
  SetDataMath(*k);
}

std::string TTrace::GetDataMathText() const { return orbel::GetDataMathText(DataMath); }

}  // namespace orbel
