#pragma once
// One trace of a measurement channel: it takes one measured quantity of the channel's
// corrected sweep and turns it point by point into displayed values (data math with a memory,
// phase offset, electrical delay, conversion, time domain, one of sixteen formats, smoothing,
// max/min hold). It owns its formats (its container children), its markers, its memories and
// its time-domain workspace. The trace itself keeps the chain, its identity (channel,
// parameter, balanced pairs), its state and the point values; the rest of its public face is
// in parts reached from it, each over the pure functions: Scales() (trace_scales.h), Response()
// (trace_response.h), Memories() (trace_memories.h), Searches() (trace_searches.h), Limits()
// (trace_limits.h), TimeDomain() (trace_time_domain.h), beside Markers(). Files: trace.cpp
// (object, notifications), trace_chain.cpp (processing chain and display values),
// trace_axis.cpp (stimulus axis and point values), trace_tracking.cpp (marker tracking, x-axis).
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "foundation/numerics/complex.h"
#include "model/channel/channel_trace.h"
#include "model/touchstone_read.h"
#include "trace/searches/analysis_functions.h"
#include "trace/values/display_formats.h"
#include "trace/values/phase_steps.h"
#include "trace/values/sliding_weighted_mean.h"
#include "trace/values/smoothing.h"
#include "trace/time_domain/time_domain.h"
#include "trace/trace_format.h"
#include "trace/markers/marker_readout_digits.h"
#include "trace/limits/trace_limits.h"
#include "trace/trace_memories.h"
#include "trace/trace_response.h"
#include "trace/trace_scales.h"
#include "trace/searches/trace_searches.h"
#include "trace/markers/trace_markers.h"
#include "trace/trace_settings.h"
#include "trace/time_domain/trace_time_domain.h"
#include "trace/values/value_pair.h"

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
  // The source port alone by its 1-based number (kind and receive port kept), reduced in 64
  // bits so that no client number wraps: 208 outside 1..2, nothing changed.
  void SetMeasSourcePort(std::int64_t port);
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
  bool LimitFailed() const override { return LimitTest && limits_.GetLimitLine().Failed(); }
  bool RippleLimitFailed() const override { return RippleLimitTest && limits_.GetRippleLimit().Failed(); }
  void Save(TFastIni& store, const std::string& section, int saveType) const override;
  void Load(const TFastIni& store, const std::string& section, int saveType) override;
  void CheckState(const TFastIni& store, const std::string& section) const override;
  std::unique_ptr<KeptState> KeepState() override;
  void PutBackState(KeptState& kept) override;

  // ---- the parts of its public face (each holds the trace; the settings they write stay the
  // trace's stored value, which the chain reads directly)
  TraceTimeDomain& TimeDomain() { return timeDomain_; }
  const TraceTimeDomain& TimeDomain() const { return timeDomain_; }
  TraceLimits& Limits() { return limits_; }
  const TraceLimits& Limits() const { return limits_; }
  TraceMemories& Memories() { return memories_; }
  const TraceMemories& Memories() const { return memories_; }
  TraceSearches& Searches() { return searches_; }
  const TraceSearches& Searches() const { return searches_; }
  TraceScales& Scales() { return scales_; }
  const TraceScales& Scales() const { return scales_; }
  TraceResponse& Response() { return response_; }
  const TraceResponse& Response() const { return response_; }

  // ---- object, notifications
  TChannel& Channel() const { return channel_; }
  TScanRange& ScanRange() const { return range_; }
  int PointCount() const;
  bool IsReversedSweep() const;
  void Changed();
  void EndUpdate();
  void ObjectChanged(TMarker& marker);
  void ObjectChanged(TMarkers& markers);
  void MarkerMoved(TMarker& marker);
  void SetMarkerXPos(double x);
  void SetMarkerYPos(double y);
  const MarkerReadoutDigits& ReadoutDigits() const { return digits_; }

  // ---- formats
  TFormat& Format(int index) const { return *static_cast<TFormat*>(Child(static_cast<size_t>(index))); }
  TFormat& CurrentFormat() const { return Format(FormatType); }
  int GetChartKind() const { return CurrentFormat().ChartKind; }
  void SetRefPosition(int division);
  // What the trace shows: data, memory, both or nothing.
  void SetTraceDisplay(int display);
  // The x-axis: the transform window while transformed, nothing on a CW time axis, else the
  // channel's sweep.
  double GetStimulusMin() const;
  double GetStimulusMax() const;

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

  // ---- stimulus axis and point values
  double GetStimulus(int i) const;
  double GetTransformStimulus(int i) const;
  int GetPointIndex(double x) const;
  int FindInterval(double x, double& fraction) const;
  Complex GetInterpolatedData(double x) const;
  ValuePair DataToValuePair(Complex v) const;
  Complex ValuePairToData(const ValuePair& pair) const;
  ValuePair GetFormattedValue(int i) const;
  ValuePair GetFormattedValueAt(double x) const;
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

  // ---- marker tracking, x-axis
  void TrackMarkers();
  void UpdateXAxis();

  // ---- read access; the setters above are the writers
  const TraceSettings& Settings() const { return *this; }
  const std::vector<Complex>& GetPointData() const { return PointData; }
  const std::vector<Complex>& GetDomainData() const { return DomainData; }
  const std::vector<ValuePair>& GetFormattedData() const { return FormattedData; }
  const std::vector<ValuePair>& GetDisplayData() const { return DisplayData; }
  int GetLastUpdatedPoint() const { return LastUpdatedPoint; }
  bool GetNewPointsShown() const { return NewPointsShown; }
  double GetXAxisStart() const { return XAxisStart; }
  double GetXAxisStop() const { return XAxisStop; }
  int GetXAxisKind() const { return XAxisKind; }
  bool GetLowPassStimulus() const { return LowPassStimulus; }

private:
  friend class TraceTimeDomain;
  friend class TraceLimits;
  friend class TraceMemories;
  friend class TraceSearches;
  friend class TraceScales;
  friend class TraceResponse;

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
  bool ChangePending = true, RecalcPending = true, MemoryRecalcPending = true;
  bool HoldRestartPending = true;

  // The memories of a state section (save types 2..4), and how many were read.
  int LoadMemories(const TFastIni& store, const std::string& section);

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
  void AfterNewValues();
  void ResizeArrays();
  const std::vector<int>& NewPoints() const;
  void FillFrequencies();
  bool IsAbsoluteUnitTrace() const;
  // The value a search reads at point i and at a stimulus.
  double PointValue(int i) const;
  double ValueAt(double x) const;
  bool SpacedByPoint() const;
  int DivisionCount() const;

  // The pair iteration of the balanced hooks: the flags of the single-ended pairs (receive
  // port, source port) a balanced parameter needs, and the next pair to look at.
  bool balancedPairs_[2][2] = {{false, false}, {false, false}};
  int balancedNext_ = 0;  // receive + 2 * source

  TChannel& channel_;
  TScanRange& range_;
  const MarkerReadoutDigits& digits_;
  TMarkers markers_;
  TraceTimeDomain timeDomain_{*this};
  TraceLimits limits_{*this};
  TraceMemories memories_{*this};
  TraceSearches searches_{*this};
  TraceScales scales_{*this};
  TraceResponse response_{*this};
  TimeDomainWorkspace timeWorkspace_;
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

// The parts' readers the chain and the views call per point or per frame, kept inline.
inline int TraceMemories::MemoryCount() const { return static_cast<int>(trace_.RawMemories.size()); }
inline const std::deque<std::vector<Complex>>& TraceMemories::GetRawMemories() const { return trace_.RawMemories; }
inline const std::deque<std::vector<ValuePair>>& TraceMemories::GetFormattedMemories() const {
  return trace_.FormattedMemories;
}

}  // namespace orbel
