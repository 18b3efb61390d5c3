#pragma once
// One trace of a measurement channel: it takes one measured quantity of the channel's
// corrected sweep and turns it point by point into displayed values (data math with a memory,
// phase offset, electrical delay, conversion, time domain, one of sixteen formats, smoothing,
// max/min hold). It owns its formats (its container children), its markers, its memories and
// its time-domain workspace. The methods live in one file per concept: trace.cpp (object,
// notifications, settings), trace_chain.cpp (processing chain and display values),
// trace_axis.cpp (stimulus axis and point values), trace_memories.cpp (memories and data
// math), trace_search.cpp (searches and statistics), trace_tracking.cpp (tracking, scaling,
// x-axis).
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/numerics/complex.h"
#include "model/channel_trace.h"
#include "model/touchstone_read.h"
#include "trace/analysis_functions.h"
#include "trace/display_formats.h"
#include "trace/phase_steps.h"
#include "trace/sliding_weighted_mean.h"
#include "trace/smoothing.h"
#include "trace/time_domain.h"
#include "trace/trace_format.h"
#include "trace/marker_readout_digits.h"
#include "trace/trace_limits.h"
#include "trace/trace_markers.h"
#include "trace/trace_settings.h"
#include "trace/value_pair.h"

namespace orbel {

class TChannel;
class TScanRange;

// The stored settings are one value (TraceSettings, a private base: read through Settings(),
// written through the setters), so the state section's key table binds them directly.
class TTrace final : public ChannelTrace, private TraceSettings {
public:
  // The owner is the channel (TChannel::AddTrace makes traces through the installed parts);
  // the readout digits are the program's (the defaults when none are given).
  TTrace(TObject* channel, int kind, int rport, int sport, const MarkerReadoutDigits* digits = nullptr);
  ~TTrace() override;

  // ---- what the channel calls
  int Kind() const override { return MeasType; }
  int Receiver() const override { return RPort; }
  int Source() const override { return SPort; }
  void SetMeasParameter(int kind, int rport, int sport) override;
  // The balanced flag of the state section; a new measurement parameter clears it.
  void SetBalun(bool on);
  TMarkers& Markers() override { return markers_; }
  const TMarkers& Markers() const { return markers_; }
  bool ProcessSweepPoints() override;
  bool ProcessSweepEnd() override;
  void PointCountChanged() override;
  void RefreshAxis() override { UpdateXAxis(); }
  void RestartHold() override;
  void StimulusChanged() override;
  void RecalculateAll() override;
  double GetRefPosition() const override { return CurrentFormat().ReferencePosition; }
  void SetRefPosition(double division) override;
  void CopyFuncRange(const ChannelTrace& from) override;
  bool IsBalanced() const override;
  void ResetBalancedIteration() override;
  bool NextBalancedPair(int& receive, int& source) override;
  bool LimitFailed() const override { return LimitTest && LimitLine.Failed(); }
  bool RippleLimitFailed() const override { return RippleLimitTest && RippleLimit.Failed(); }
  void SaveState(TFastIni& store, const std::string& section, int saveType) const override;
  void LoadState(TFastIni& store, const std::string& section, int saveType) override;
  void CheckState(const TFastIni& store, const std::string& section) const override;
  std::unique_ptr<KeptState> KeepState() override;
  void PutBackState(KeptState& kept) override;

  // ---- object, notifications
  TChannel& Channel() const { return channel_; }
  TScanRange& ScanRange() const { return range_; }
  int PointCount() const;
  bool IsReversedSweep() const;
  double SecondsToAxisUnit(double seconds) const;
  double AxisUnitToSeconds(double value) const;
  double GetAliasFreeRange() const;
  bool ClampTimeRanges();
  void Changed();
  void EndUpdate();
  void ObjectChanged(TMarker& marker);
  void ObjectChanged(TMarkers& markers);
  void MarkerMoved(TMarker& marker);
  void LimitLineChanged();
  void BandLimitChanged();
  void RippleLimitChanged();
  void PeakLimitsChanged();
  void SetLimitTest(bool on);
  void SetBandLimitTest(bool on);
  void SetRippleLimitTest(bool on);
  void SetPeakLimitsTest(bool on);
  void SetMarkerXPos(double x);
  void SetMarkerYPos(double y);
  const MarkerReadoutDigits& ReadoutDigits() const { return digits_; }
  // The limit line's response offset becomes the active marker's rounded value (while it is on).
  void SetLimitOffsetFromMarker();
  // The limit line's point-by-point report, 4 values a point: stimulus, result (1 pass, 0 fail,
  // -1 no limit applies), upper and lower limit (0 where none). Every segment other than OFF
  // judges the points the limit test takes in; a point any segment fails stays failed, a value
  // that is no number fails, and a later segment's limit replaces an earlier one of its kind.
  std::vector<double> LimitReport() const;

  // ---- formats
  TFormat& Format(int index) const { return *static_cast<TFormat*>(Child(static_cast<size_t>(index))); }
  TFormat& CurrentFormat() const { return Format(FormatType); }
  int GetChartKind() const { return CurrentFormat().ChartKind; }
  void SetFormat(int index);
  void SetFormatText(const std::string& text);
  std::string GetFormatText() const;
  void SetScaleDiv(double value);
  void SetRefValue(double value);
  void SetRefPosition(int division);
  std::string GetMarkerUnitsRe() const;
  std::string GetTraceUnits() const;
  std::string GetScaleUnits() const;
  bool GetMarkerReUsesPrefix() const { return CurrentFormat().ReUsesPrefix; }
  std::string GetMarkerUnitsIm() const { return CurrentFormat().MarkerUnitsIm; }
  bool GetMarkerImUsesPrefix() const { return CurrentFormat().ImUsesPrefix; }
  std::string GetFormatName() const { return CurrentFormat().Name; }
  std::string GetStimulusUnits() const;

  // ---- settings
  void SetElectricalDelay(double seconds);
  void SetElectricalDistance(double distance);
  double GetElectricalDistance() const;
  void SetVelocityFactor(double factor);
  void SetEDCutoff(double hz);
  void SetEDDistUnits(int units);
  void SetEDMedia(int media);
  void SetPhaseOffset(double degrees);
  void SetConvFunction(int function);
  void SetConvFunctionText(const std::string& text);
  std::string GetConvFunctionText() const;
  void SetConversion(bool on);
  void SetTransform(bool on);
  void SetGating(bool on);
  void SetRefTrackMethod(int method);
  void SetRefLevelTrack(bool on);
  void SetHoldType(int type);
  void SetSmoothing(bool on);
  void SetSmoothAperture(double percent);
  void SetTraceDisplay(int display);

  // ---- transform and gating settings (window positions in the x-axis unit)
  void SetTransformType(int type);
  void SetLowPass(bool on);
  bool IsLowPass() const { return TransformType == 1 || TransformType == 2; }
  void SetKaiserBeta(double beta);
  double GetImpulseWidth() const;
  void SetImpulseWidth(double seconds);
  double GetImpulseWidthMin() const;
  double GetImpulseWidthMax() const;
  void SetTransformStart(double x);
  void SetTransformStop(double x);
  void SetTransformCenter(double x);
  void SetTransformSpan(double x);
  double GetTransformCenter() const { return (TransformStart + TransformStop) / 2; }
  double GetTransformSpan() const { return TransformStop - TransformStart; }
  void SetExtrapolateDC(bool on);
  void SetDCValue(double value);
  void SetGatingType(int type);
  void SetGatingShape(int shape);
  void SetGatingStart(double x);
  void SetGatingStop(double x);
  void SetGatingCenter(double x);
  void SetGatingSpan(double x);
  double GetGatingCenter() const { return (GatingStart + GatingStop) / 2; }
  double GetGatingSpan() const { return GatingStop - GatingStart; }
  void SetTransformUnit(int unit);
  std::string GetTransformUnitName() const;
  void SetReflectionType(int type);
  // The x-axis: the transform window while transformed, nothing on a CW time axis, else the
  // channel's sweep.
  double GetStimulusMin() const;
  double GetStimulusMax() const;
  void SetAxisStart(double x);
  void SetAxisStop(double x);
  void SetAxisCenter(double x);
  void SetAxisSpan(double x);
  double GetAxisCenter() const { return (XAxisStart + XAxisStop) / 2; }
  double GetAxisSpan() const { return XAxisStop - XAxisStart; }
  bool IsAxisFrequencyLike() const;
  void SetTransformTypeText(const std::string& text);
  std::string GetTransformTypeText() const;
  void SetTransformStimulusText(const std::string& text);
  std::string GetTransformStimulusText() const;
  void SetTransformUnitText(const std::string& text);
  std::string GetTransformUnitText() const;
  void SetReflectionTypeText(const std::string& text);
  std::string GetReflectionTypeText() const;
  void SetGatingShapeText(const std::string& text);
  std::string GetGatingShapeText() const;
  void SetGatingTypeText(const std::string& text);
  std::string GetGatingTypeText() const;
  void SetHoldTypeText(const std::string& text);
  std::string GetHoldTypeText() const;
  void SetEDMediaText(const std::string& text);
  std::string GetEDMediaText() const;
  void SetEDDistUnitsText(const std::string& text);
  std::string GetEDDistUnitsText() const;

  // ---- balanced hooks: the balanced computation is an empty stage (a balanced trace's value is
  // 0 and it depends on no single-ended pair)
  const std::vector<int>& GetBalancedUpdatedPoints() const;
  Complex GetBalancedValue(int) const { return {}; }
  // The selection of one name of a topology's list; it stores nothing.
  void SelectBalancedTerm(int, int) {}

  // ---- parameter names
  std::string GetMeasParameterName() const;
  std::string GetParameterLabel() const;
  std::string GetBalancedParameterNameOf(int topology) const;
  double GetBalancedImpedanceFactor() const;
  void SetMeasParameterText(const std::string& text);
  void SetBalancedParameterText(int topology, const std::string& text);
  void SetDataMathText(const std::string& text);
  std::string GetDataMathText() const;

  // ---- processing chain and display values
  Complex GetMeasuredValue(int i) const;
  // GetMeasuredValue of every point, in point order: an S-parameter trace's run in the scan
  // range itself, any other trace's values gathered into storage the trace keeps for it.
  // Valid until the range or the trace changes, or the next call.
  std::span<const Complex> MeasuredValues() const;
  void ComputePoint(int i, bool data, int m);
  void Recalculate();
  // The values the trace would show as S[rport][sport] (the export's columns): it takes those
  // ports without a notice and recomputes; the same call with its own ports puts it back.
  void RecalculateAsPorts(int rport, int sport);
  void RecalculateMemories();
  void RecalculateMemory(int m);
  void SetFormattedData(const std::vector<double>& values);
  Complex Convert(Complex z) const;
  int GetSmoothingHalfWidth() const;

  // ---- memories and data math
  int MemoryCount() const { return static_cast<int>(RawMemories.size()); }
  void Memorize();
  void EraseMemory(int m);
  void EraseMemoryAll();
  void SetStackMemory(bool on);
  void SetActiveMemory(int m);
  void SetDataMath(int k);
  void SetFormattedMemory(const std::vector<double>& values);
  void SetDataMemory(const std::vector<double>& values);
  void PrepareMemorySlot(bool stack);

  // ---- stimulus axis and point values
  double GetStimulus(int i) const;
  double GetTransformStimulus(int i) const;
  int GetPointIndex(double x) const;
  int FindInterval(double x, double& fraction) const;
  Complex GetInterpolatedData(double x) const;
  Complex GetInterpolatedMemory(int m, double x) const;
  ValuePair DataToValuePair(Complex v) const;
  Complex ValuePairToData(const ValuePair& pair) const;
  ValuePair GetFormattedValue(int i) const;
  ValuePair GetMemoryFormattedValue(int m, int i) const;
  ValuePair GetFormattedValueAt(double x) const;
  ValuePair GetMemoryFormattedValueAt(int m, double x) const;
  struct LCValue {
    double value;
    std::string unit;
  };
  // The element equivalent to a reactance or susceptance at a frequency: an inductance or a
  // capacitance, with its unit.
  static LCValue GetReactanceEquivalent(double reactance, double frequency);
  static LCValue GetSusceptanceEquivalent(double susceptance, double frequency);
  double PositionToStimulus(double p) const;
  double StimulusToPosition(double x) const;
  double SnapPositionToPoint(double p) const;
  double StepPosition(int n, double p) const;
  double SnapPositionNear(double tolerance, double p) const;
  double GetMaxValue() const;
  double GetMinValue() const;
  Complex GetMaxMagnitudePoint() const;
  bool IsActive() const;
  void Activate();

  // ---- searches and statistics (stimulus ranges; false when nothing was found)
  bool SearchMaxMin(bool maximum, double start, double stop, double& stimulus, double& value) const;
  bool CalcStatistics(double start, double stop, double& mean, double& deviation, double& peakToPeak) const;
  bool CalcFlatness(double start, double stop, double& gain, double& slope, double& flatness) const;
  bool CalcRfFilterStats(double passStart, double passStop, bool withRejection, double stopStart,
                         double stopStop, double& loss, double& peakToPeak, double& rejection) const;
  bool SearchTargetLeft(int transition, double& x, double start, double stop, double target) const;
  bool SearchTargetRight(int transition, double& x, double start, double stop, double target) const;
  bool SearchBandwidthEdges(double level, double reference, double& upper, double& lower, double& refValue) const;
  bool SearchNotch(double level, double reference, double& upper, double& lower, double& refValue) const;
  int NextExtremumRight(int i, bool minima) const;
  int NextExtremumLeft(int i, bool minima) const;
  bool SearchPeakRight(bool positive, double start, double stop, double& position, double excursion) const;
  bool SearchPeakLeft(bool positive, double start, double stop, double& position, double excursion) const;
  bool SearchMarkerPeakRight(const TMarker& marker, double& position, double start, double stop) const;
  bool SearchMarkerPeakLeft(const TMarker& marker, double& position, double start, double stop) const;
  bool SearchPeakNearest(const TMarker& marker, double& position, double start, double stop) const;
  bool SearchLargestPeak(const TMarker& marker, double& position, double start, double stop) const;
  bool SearchMarkerTargetLeft(const TMarker& marker, double& position, double start, double stop) const;
  bool SearchMarkerTargetRight(const TMarker& marker, double& position, double start, double stop) const;
  bool SearchTargetNearest(const TMarker& marker, double& position, double start, double stop) const;
  bool RunMarkerSearch(TMarker& marker, double start, double stop);

  // ---- analysis function (not stored in state files)
  void SetFuncStart(double x);
  void SetFuncStop(double x);
  void SetFuncDomain(bool on);
  void SetFuncPeakExcursion(double excursion);
  void SetFuncPeakPolarity(int polarity);
  void SetFuncTarget(double target);
  void SetFuncTargetTransition(int transition);
  void SetFuncTypeText(const std::string& text);
  const std::string& GetFuncTypeText() const { return FuncType; }
  // The remote texts POS, NEG and BOTH of the peak polarity and the target transition; a text
  // that begins with none changes nothing, and a code outside them reads as the one it acts as.
  void SetFuncPeakPolarityText(const std::string& text);
  std::string GetFuncPeakPolarityText() const;
  void SetFuncTargetTransitionText(const std::string& text);
  std::string GetFuncTargetTransitionText() const;
  void ExecuteFunction();

  // ---- external data into the newest memory; false (nothing changed) when refused
  bool LoadMemoryData(const std::vector<double>& frequencies, const std::vector<Complex>& values);
  bool LoadTouchstoneIntoMemory(const TTouchstoneData& file, int onePortIndex);

  // ---- test runs over the displayed values
  void RunLimitTest();
  void RunBandLimitTest();
  void RunRippleLimitTest();
  void RunPeakLimitsTest();

  // ---- tracking, scaling, x-axis
  void TrackMarkers();
  void TrackReferenceLevel();
  void AutoReference();
  void AutoScale();
  void UpdateXAxis();
  void StepResponseValue(double& value, int n) const;

  // ---- read access; the setters above are the writers
  const TraceSettings& Settings() const { return *this; }
  const std::vector<Complex>& GetPointData() const { return PointData; }
  const std::vector<Complex>& GetDomainData() const { return DomainData; }
  const std::vector<ValuePair>& GetFormattedData() const { return FormattedData; }
  const std::vector<ValuePair>& GetDisplayData() const { return DisplayData; }
  const std::deque<std::vector<Complex>>& GetRawMemories() const { return RawMemories; }
  const std::deque<std::vector<ValuePair>>& GetFormattedMemories() const { return FormattedMemories; }
  int GetLastUpdatedPoint() const { return LastUpdatedPoint; }
  bool GetNewPointsShown() const { return NewPointsShown; }
  double GetXAxisStart() const { return XAxisStart; }
  double GetXAxisStop() const { return XAxisStop; }
  int GetXAxisKind() const { return XAxisKind; }
  bool GetLowPassStimulus() const { return LowPassStimulus; }
  double GetFuncStart() const { return FuncStart; }
  double GetFuncStop() const { return FuncStop; }
  bool GetFuncUserRange() const { return FuncUserRange; }
  double GetFuncPeakExcursion() const { return FuncPeakExcursion; }
  int GetFuncPeakPolarity() const { return FuncPeakPolarity; }
  double GetFuncTarget() const { return FuncTarget; }
  int GetFuncTargetTransition() const { return FuncTargetTransition; }
  const std::vector<TFuncResult>& GetFuncResults() const { return FuncResults; }
  // The test tables keep their own setters.
  TLimitLine& GetLimitLine() { return LimitLine; }
  const TLimitLine& GetLimitLine() const { return LimitLine; }
  TBandLimit& GetBandLimit() { return BandLimit; }
  const TBandLimit& GetBandLimit() const { return BandLimit; }
  TRippleLimit& GetRippleLimit() { return RippleLimit; }
  const TRippleLimit& GetRippleLimit() const { return RippleLimit; }
  TPeakLimits& GetPeakLimits() { return PeakLimits; }
  const TPeakLimits& GetPeakLimits() const { return PeakLimits; }

private:
  // The measured parameter and the preset's (the defaults of its keys).
  int MeasType, MeasTypeDefault;
  int SPort, RPort, SPortDefault, RPortDefault;
  std::vector<Complex> PointData, DomainData;
  std::vector<ValuePair> FormattedData, DisplayData;
  std::deque<std::vector<Complex>> RawMemories;
  std::deque<std::vector<ValuePair>> FormattedMemories;
  int LastUpdatedPoint = -1;
  bool NewPointsShown = false;
  bool LowPassStimulus = false;
  double XAxisStart = 0.0, XAxisStop = 0.0;
  int XAxisKind = 0;
  TLimitLine LimitLine;
  TBandLimit BandLimit;
  TRippleLimit RippleLimit;
  TPeakLimits PeakLimits;
  bool ChangePending = true, RecalcPending = true, MemoryRecalcPending = true;
  double FuncStart = 0.0, FuncStop = 0.0;
  bool FuncUserRange = false;
  double FuncPeakExcursion = 3.0;
  int FuncPeakPolarity = 0;     // TPeakPolarity
  double FuncTarget = 0.0;
  int FuncTargetTransition = 2;  // TTargetTransition
  std::string FuncType = "PTP";
  std::vector<TFuncResult> FuncResults;
  bool HoldRestartPending = true;

  // The window setters over either window (start, stop); true when the window changed.
  enum class WindowEdit { Start, Stop, Center, Span };
  bool EditWindow(double& start, double& stop, WindowEdit edit, double x) const;
  void TransformWindowChanged();
  void GateWindowChanged();
  // The memories of a state section (save types 2..4), and how many were read.
  int LoadMemories(TFastIni& store, const std::string& section);

  // The chain's steps over the point arrays.
  // The format step's settings, read once per pass or batch.
  struct FormatPass;
  FormatPass MakeFormatPass(bool data, bool display) const;
  void FormatPoint(FormatPass& f, int i, const std::vector<Complex>& source, std::vector<ValuePair>& target);
  // Formats, or smooths, the points in the order given.
  template <class Points>
  void FormatPoints(const Points& points, const std::vector<Complex>& source, bool data, std::vector<ValuePair>& target);
  template <class Points>
  void SmoothPoints(const Points& points, const std::vector<ValuePair>& input, std::vector<ValuePair>& target);
  void ApplyHold(const FormatPass& f, int i, const ValuePair& prev);
  // Formats, smooths and holds every point of the source into the target, in pass order.
  void FormatAll(const std::vector<Complex>& source, bool data, std::vector<ValuePair>& formatted,
                 std::vector<ValuePair>& target);
  // The source and receiver impedances of the conversion, balanced factor included.
  void GetConversionImpedances(Complex& sourceZ, Complex& receiverZ) const;
  // The chain's value of each of the points (from memory m unless data) into out[i].
  struct PointRun;
  template <class Points>
  void ComputePoints(const Points& points, bool data, int m, std::vector<Complex>& out) const;
  void RunTransformAndGate(const std::vector<Complex>& input, std::vector<Complex>& output);
  // The enabled tests in the order limit line, band, ripple, peak.
  void RunTests();
  // The points whose stimulus lies in begin .. end (a point at end included).
  void TestedPoints(double begin, double end, int& first, int& last) const;
  // The point a band or peak test judges: the first of the largest (or smallest) values, or
  // the first value that is no number, which no window holds; -1 without points.
  int TestedExtreme(bool maximum) const;
  // The stimulus of point i where the x axis is a frequency axis; none in the time domain, on
  // a CW time axis and in a power sweep.
  std::optional<double> TestedFrequency(int i) const;
  void AfterNewValues();
  void ResizeArrays();
  bool PrepareMemoryWrite(const std::vector<double>& values);
  const std::vector<int>& NewPoints() const;
  void FillFrequencies();
  bool IsAbsoluteUnitTrace() const;
  // The value a search reads at point i and at a stimulus.
  double PointValue(int i) const;
  double ValueAt(double x) const;
  // Every displayed point's stimulus and searched value, as the analysis functions read them.
  void GetAnalysisPoints(std::vector<double>& stimulus, std::vector<double>& values) const;
  bool SpacedByPoint() const;
  int DivisionCount() const;
  bool ClipRange(double& start, double& stop) const;
  // Peak searches by point index (-1 when none): from a stimulus to the right or left.
  bool IsPeak(int k, bool positive, double excursion) const;
  int FindPeakRight(bool positive, double start, double stop, double from, double excursion) const;
  int FindPeakLeft(bool positive, double start, double stop, double from, double excursion) const;
  int FindMarkerPeak(const TMarker& marker, bool right, double start, double stop, double from) const;

  // The pair iteration of the balanced hooks: the flags of the single-ended pairs (receive
  // port, source port) a balanced parameter needs, and the next pair to look at.
  bool balancedPairs_[2][2] = {{false, false}, {false, false}};
  int balancedNext_ = 0;  // receive + 2 * source

  TChannel& channel_;
  TScanRange& range_;
  const MarkerReadoutDigits& digits_;
  TMarkers markers_;
  TimeDomainWorkspace timeDomain_;
  std::vector<double> frequencies_;  // of the scan range's points, for the chain
  const Complex& DelayRotation(int i) const;
  const Complex* MeasuredRun() const;
  mutable std::vector<Complex> delayRotation_;
  mutable std::vector<Complex> gatheredMeasured_;  // MeasuredValues of a trace not in one run
  mutable double rotationDelay_ = 0.0, rotationCutoff_ = 0.0;
  mutable int rotationMedia_ = -1;
  // The phase offset's rotation, formed once per offset rather than per point.
  mutable double rotatedOffset_ = 0.0;
  mutable Complex offsetRotation_{1.0, 0.0};
  // Pass state of the format step: the expanded phase and the running mean keep their own
  // accumulators, so held values never feed back; the data's and the memories' apart, so a
  // memory recomputed mid-sweep leaves the sweep's pass alone.
  struct PassState {
    int lastIndex = -2;  // the point the expanded phase last took
    bool valid = false;  // lastPhase and lastExpanded hold a finite point's values
    double lastPhase = 0.0, lastExpanded = 0.0;
    RunningMean mean;
    SlidingWeightedMean weighted;
  };
  PassState& Pass() { return formattingMemory_ ? memoryPass_ : dataPass_; }
  double ExpandPhase(const FormatPass& f, int i, double phase, const std::vector<Complex>& source,
                     const std::vector<ValuePair>& target);
  PassState dataPass_, memoryPass_;
  // The memory recompute's own arrays, so a memory recomputed mid-sweep leaves the data's.
  std::vector<Complex> memoryPoints_, memoryDomain_;
  std::vector<ValuePair> memoryFormatted_;
  bool formattingMemory_ = false;
};

}  // namespace orbel
