#include "trace/trace.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "foundation/ascii_case.h"
#include "foundation/errors.h"
#include "foundation/fast_ini.h"
#include "foundation/lang.h"
#include "foundation/numeric.h"
#include "foundation/translate_hook.h"
#include "foundation/unit_kind.h"
#include "foundation/write_ini.h"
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

// ---- sweep changes

void TTrace::StimulusChanged() {
  if (!timeDomain_.ClampTimeRanges()) return;
  if (Transform) UpdateXAxis();
  if (Transform || Gating) RecalculateAll();
  Changed();
}

void TTrace::PointCountChanged() {
  timeDomain_.ClampTimeRanges();
  ResizeArrays();
  LastUpdatedPoint = -1;
  if (!FormattedMemories.empty() && FormattedMemories.front().size() != static_cast<size_t>(PointCount()))
    memories_.EraseMemoryAll();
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

// ---- text forms

void TTrace::SetHoldTypeText(const std::string& text) {
  const auto v = TokenCode(text, kHoldTypeTokens);
  if (!v) throw InvalidHoldTypeSpecifier();
  SetHoldType(*v);
}
std::string TTrace::GetHoldTypeText() const { return TokenText(HoldType, kHoldTypeTokens); }

void TTrace::SetEDMediaText(const std::string& text) {
  const auto v = TokenCode(text, kEDMediaTokens);
  if (!v) throw InvalidMediaTypeSpecifier();
  SetEDMedia(*v);
}
std::string TTrace::GetEDMediaText() const { return TokenText(EDMedia, kEDMediaTokens); }

void TTrace::SetEDDistUnitsText(const std::string& text) {
  const auto v = TokenCode(text, kEDDistUnitsTokens);
  if (!v) throw InvalidDistanceUnitSpecifier();
  SetEDDistUnits(*v);
}
std::string TTrace::GetEDDistUnitsText() const { return TokenText(EDDistUnits, kEDDistUnitsTokens); }

}  // namespace orbel
