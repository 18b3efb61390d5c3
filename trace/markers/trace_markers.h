#pragma once
// The marker set of a trace: sixteen markers (indices 0..14 data markers, 15 the reference
// marker), each a normalized position on the trace's x-axis with its search settings, and what
// the markers of one trace share (active marker, search range, bandwidth search, the
// marker-bounded statistics ranges, discrete mode, memory readouts). Markers report through
// their trace (TTrace::ObjectChanged, TTrace::MarkerMoved), which passes them to the channel.
// The searches themselves are the trace's (trace_search.cpp).
#include <string>

#include "foundation/fobject.h"
#include "model/channel/channel_trace.h"
#include "trace/markers/marker_set_settings.h"
#include "trace/values/value_pair.h"

namespace orbel {

class TFastIni;
class TTrace;
class TMarkers;

// The stored settings are the base value TraceMarkerSettings (their keys' table in
// marker_state.cpp binds them); Found and the index are not stored.
class TMarker final : public TFObject, public ChannelMarker, public TraceMarkerSettings {
public:
  // The owner is its set, which takes the marker into its child list.
  TMarker(TObject* owner, int index);
  void Initialize() override {}

  // ---- what the channel calls (the copies never notify)
  bool IsEnabled() const override { return Enabled; }
  int IndexInSet() const override { return Index; }
  void SetEnabled(bool on) override;
  // Takes the enabled state and position; each that differs clears Found. No snapping.
  void CopyPosition(const ChannelMarker& from) override;
  // Takes the position only (the light form while a marker is dragged).
  void CopyStimulus(const ChannelMarker& from) override;
  double GetRelativeStimulus() const override;

  TMarkers& Set() const { return set_; }
  TTrace& Trace() const;

  // ---- settings: unchanged values do nothing; the rest notify through the set
  // Clamped to 0..1, snapped to a point in discrete mode.
  void SetPosition(double position);
  void SetTracking(bool on);
  void SetTargetLine(bool on);
  void SetSearchType(int type);
  void SetPeakPolarity(int polarity);
  void SetTargetTransition(int transition);
  void SetTargetValue(double value);
  void SetPeakExcursion(double excursion);

  // ---- searches: the result is kept in Found
  bool Search();
  // The soft keys' form: sets the type, searches, and beeps a warning when nothing was found.
  bool SearchWithType(int type);
  // False while tracking is off; else the left, right and largest-peak variants become their
  // plain form (tracking always runs the plain peak or target search) and the answer is true.
  bool PrepareTracking();

  // ---- readouts (relative to the reference marker while that is on and this is not it)
  double GetStimulus() const;
  void SetStimulus(double value);
  ValuePair GetValue() const;
  ValuePair GetMemoryValue(int memory) const;
  // The first value rounded to the readout's response digits.
  double GetRoundedValue() const;
  std::string GetReadoutText() const;
  std::string GetMemoryReadoutText(int memory) const;
  std::string GetSearchLabel() const;

  // ---- remote specifier texts; a text that matches none changes nothing
  std::string GetSearchTypeText() const;
  void SetSearchTypeText(const std::string& text);
  std::string GetTargetTransitionText() const;
  void SetTargetTransitionText(const std::string& text);
  std::string GetPeakPolarityText() const;
  void SetPeakPolarityText(const std::string& text);

  // ---- settings of the trace and channel taken from the marker
  void MarkerToStart();
  void MarkerToStop();
  void MarkerToCenter();
  void MarkerToRefLevel();
  // The electrical delay becomes the group delay read at the marker; the format stays.
  void MarkerToDelay();
  // One of the five by its specifier ("STAR", "STOP", "CENT", "RLEV", "DEL"); others do nothing.
  void ExecuteMarkerTo(const std::string& text);

  // ---- the marker's sub-section of a state file
  void Save(TFastIni& store, const std::string& section) const;
  void Load(const TFastIni& store, const std::string& section);

  const int Index;
  bool Found = false;

private:
  // The reference marker is on and this marker is not it.
  bool IsRelative() const;
  const TMarker& Reference() const;
  std::string FormatValuePair(const ValuePair& value) const;
  // Stores a changed setting and tells the set; an unchanged one does nothing.
  template <class T>
  void Store(T& field, T value);

  TMarkers& set_;
};

// The set's stored settings are the base value TraceMarkerSetSettings; its active marker index
// is read through ActiveMarkerIndex() and written by SetActiveMarker only.
class TMarkers final : public TFContainer, public ChannelMarkerSet, public TraceMarkerSetSettings {
public:
  static constexpr int kMarkerCount = 16;
  static constexpr int kReferenceMarker = kMarkerCount - 1;

  // Built without an owner; the sixteen markers are its children in index order.
  explicit TMarkers(TTrace& trace);
  void Initialize() override {}
  void BeforeAdd(TFObject*) override {}
  TTrace& Trace() const { return trace_; }

  // ---- what the channel calls (the copies never notify)
  int ActiveMarkerIndex() const override { return Stored::ActiveMarkerIndex; }
  int MarkerCount() const override { return kMarkerCount; }
  TMarker& Marker(int index) override { return *static_cast<TMarker*>(Child(static_cast<size_t>(index))); }
  const TMarker& Marker(int index) const { return *static_cast<const TMarker*>(Child(static_cast<size_t>(index))); }
  TMarker& ActiveMarker() { return Marker(ActiveMarkerIndex()); }
  const TMarker& ActiveMarker() const { return Marker(ActiveMarkerIndex()); }
  void CopyActiveAndDiscrete(const ChannelMarkerSet& from) override;
  void CopySearchRange(const ChannelMarkerSet& from) override;

  // ---- notifications of the markers
  // Every marker setter but the position's: the active marker follows the markers that are
  // on, the readouts whose markers are no longer valid switch off, then the channel hears.
  void MarkerChanged(TMarker& marker);
  void MarkerMoved(TMarker& marker);

  // ---- active marker and counts
  // Only a marker that is on becomes active; asking for one that is off makes marker 0 active.
  void SetActiveMarker(int index);
  void SelectNextMarker();
  // Data markers on from the first up to the first one off, plus the reference marker.
  int GetEnabledCount() const;
  int GetFirstDisabled() const;
  int GetLastEnabled() const;

  // ---- settings: unchanged values do nothing; the rest notify the channel
  void SetDiscrete(bool on);
  void SetSearchRange(bool on);
  void SetSearchRangeLines(bool on);
  void SetStatistics(bool on);
  void SetMemoryValue(bool on);
  void SetBandwidthSearch(bool on);
  void SetSearchMin(double x);
  void SetSearchMax(double x);
  void SetBandwidthValue(double level);
  void SetBandwidthType(int type);
  void SetBandwidthRef(int ref);
  std::string GetBandwidthTypeText() const;
  void SetBandwidthTypeText(const std::string& text);
  std::string GetBandwidthRefText() const;
  void SetBandwidthRefText(const std::string& text);
  // A switch-on is refused (stored as off) while its range's markers are not valid.
  void SetStatRange(bool on);
  void SetFlatness(bool on);
  void SetRFFilterStats(bool on);
  // Marker indices 0..15 (others are refused); a range no longer valid switches its readout off.
  void SetStatStart(int index);
  void SetStatStop(int index);
  void SetFlatnessStart(int index);
  void SetFlatnessStop(int index);
  void SetPassbandStart(int index);
  void SetPassbandStop(int index);
  void SetStopbandStart(int index);
  void SetStopbandStop(int index);
  bool IsStatRangeValid() const;
  bool IsFlatnessRangeValid() const;
  bool IsPassbandValid() const;
  bool IsStopbandValid() const;
  // Moves a stimulus by n thousandths of the x-axis.
  void StepStimulus(double& value, int n) const;
  // The range the searches run in: the search range while on, else the x-axis.
  double SearchStart() const;
  double SearchStop() const;

  // ---- the set's keys in the trace's section, and the markers' sub-sections
  void Save(TFastIni& store, const std::string& section) const;
  void Load(const TFastIni& store, const std::string& section);
  static std::string MarkerSection(const std::string& section, int index);

private:
  using Stored = TraceMarkerSetSettings;
  void Notify();
  // The two markers differ and both are on.
  bool IsRangeValid(int a, int b) const;
  // Stores a range marker index; false when refused or unchanged.
  bool StoreRangeMarker(int& field, int index);
  // Stores a range marker and switches its readout off when the range is no longer valid.
  void SetRangeMarker(int& field, int index, bool& readout, bool (TMarkers::*valid)() const);

  TTrace& trace_;
};

}  // namespace orbel
