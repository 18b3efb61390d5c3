#pragma once
// The least marker set of a trace: sixteen markers (the last is the reference marker) kept at
// normalized positions across the trace's x-axis, with what the trace's searches and tracking
// read of them. They report through their trace (TTrace::ObjectChanged, TTrace::MarkerMoved).
#include <array>
#include <memory>

#include "model/channel_trace.h"

namespace orbel {

class TTrace;
class TMarkers;

// A marker's search kinds ("MarkerSearch").
enum MarkerSearchKinds {
  kSearchMax = 0,
  kSearchMin = 1,
  kSearchLargestPeak = 2,
  kSearchPeakLeft = 3,
  kSearchPeakRight = 4,
  kSearchPeak = 5,
  kSearchTarget = 6,
  kSearchTargetLeft = 7,
  kSearchTargetRight = 8,
};
// Target transitions and peak polarities.
enum TransitionKinds { kTransitionPositive = 0, kTransitionNegative = 1, kTransitionBoth = 2 };

class TMarker final : public ChannelMarker {
public:
  TMarker(TMarkers& set, int index) : set_(set), index_(index) {}

  bool IsEnabled() const override { return Enabled; }
  int IndexInSet() const override { return index_; }
  void SetEnabled(bool on) override;
  void CopyPosition(const ChannelMarker& from) override;
  void CopyStimulus(const ChannelMarker& from) override;
  double GetRelativeStimulus() const override;

  // Moves to a normalized position, snapped to the nearest point in the set's discrete mode.
  void SetPosition(double position);
  // Moves to a stimulus, relative to the reference marker while that is on.
  void SetStimulus(double value);
  double GetStimulus() const;
  // False while search tracking is off; otherwise relative search kinds become their
  // absolute form (peak, target) and the answer is true.
  bool QueryTracking();

  bool Enabled = false;
  bool Found = false;
  bool Tracking = false;
  double Position = 0.5;
  int MarkerSearch = kSearchMax;
  double TargetValue = 0.0;
  int TargetTrans = kTransitionBoth;
  int PeakPolarity = kTransitionPositive;
  double PeakExcursion = 3.0;

private:
  bool IsReference() const;

  TMarkers& set_;
  int index_;
};

class TMarkers final : public ChannelMarkerSet {
public:
  static constexpr int kMarkerCount = 16;
  static constexpr int kReferenceMarker = kMarkerCount - 1;

  explicit TMarkers(TTrace& trace);
  TTrace& Trace() const { return trace_; }

  int ActiveMarkerIndex() const override { return ActiveMarker; }
  int MarkerCount() const override { return kMarkerCount; }
  TMarker& Marker(int index) override { return *markers_[static_cast<size_t>(index)]; }
  const TMarker& Marker(int index) const { return *markers_[static_cast<size_t>(index)]; }
  void CopyActiveAndDiscrete(const ChannelMarkerSet& from) override;
  void CopySearchRange(const ChannelMarkerSet& from) override;
  // The active marker after a marker was switched: the switched one when it came on, else the
  // first one still on (0 when none is).
  void SelectActive(int switched);

  int ActiveMarker = 0;
  bool Discrete = false;
  bool SearchRange = false;
  double SearchStart = 0.0, SearchStop = 0.0;

private:
  TTrace& trace_;
  std::array<std::unique_ptr<TMarker>, kMarkerCount> markers_;
};

}  // namespace orbel
