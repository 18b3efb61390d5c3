#pragma once
// The data model's stand-in trace, used until the trace folder installs its own: it keeps
// its measurement parameter, sixteen markers (the last being the reference marker), takes
// ready points from its channel's scan range and saves its parameter in its state section.
#include <array>
#include <memory>
#include <string>

#include "model/channel/channel_services.h"
#include "model/channel/channel_trace.h"

namespace orbel {

class TChannel;
class PlainMarkerSet;

class PlainMarker final : public ChannelMarker {
public:
  PlainMarker(PlainMarkerSet& set, int index) : set_(set), index_(index) {}
  bool IsEnabled() const override { return Enabled; }
  int IndexInSet() const override { return index_; }
  void SetEnabled(bool on) override;
  void CopyPosition(const ChannelMarker& from) override;
  void CopyStimulus(const ChannelMarker& from) override;
  double GetRelativeStimulus() const override;

  bool Enabled = false;
  double Stimulus = 0.0;

private:
  PlainMarkerSet& set_;
  int index_;
};

class PlainMarkerSet final : public ChannelMarkerSet {
public:
  static constexpr int kMarkerCount = 16;
  static constexpr int kReferenceMarker = kMarkerCount - 1;

  PlainMarkerSet();
  int ActiveMarkerIndex() const override { return ActiveMarker; }
  int MarkerCount() const override { return kMarkerCount; }
  PlainMarker& Marker(int index) override { return *markers_[static_cast<size_t>(index)]; }
  const PlainMarker& Marker(int index) const { return *markers_[static_cast<size_t>(index)]; }
  void CopyActiveAndDiscrete(const ChannelMarkerSet& from) override;
  void CopySearchRange(const ChannelMarkerSet& from) override;
  // The active marker after a marker was switched: the switched one when it came on, else
  // the first one still on (0 when none is).
  void SelectActive(int switched);

  int ActiveMarker = 0;
  bool Discrete = false;
  double SearchStart = 0.0, SearchStop = 0.0;

private:
  std::array<std::unique_ptr<PlainMarker>, kMarkerCount> markers_;
};

class PlainTrace : public ChannelTrace {
public:
  // As the trace folder's trace: owner channel, source port, receiver port, kind.
  PlainTrace(TObject* owner, int source, int receiver, int kind);

  int Kind() const override { return kind_; }
  int Receiver() const override { return receiver_; }
  int Source() const override { return source_; }
  void SetMeasParameter(int kind, int receiver, int source) override;
  PlainMarkerSet& Markers() override { return markers_; }

  bool ProcessSweepPoints() override;
  bool ProcessSweepEnd() override;
  void PointCountChanged() override { ++Calls.pointCount; }
  void RefreshAxis() override { ++Calls.axis; }
  void RestartHold() override { ++Calls.hold; }
  void StimulusChanged() override { ++Calls.stimulus; }
  void RecalculateAll() override { ++Calls.recalculate; }

  double GetRefPosition() const override { return RefPosition; }
  void SetRefPosition(double value) override;
  void CopyFuncRange(const ChannelTrace& from) override;

  bool IsBalanced() const override { return false; }
  void ResetBalancedIteration() override {}
  bool NextBalancedPair(int&, int&) override { return false; }
  bool LimitFailed() const override { return false; }
  bool RippleLimitFailed() const override { return false; }

  // "MeasType", "RPort" and "SPort", each unless it is the preset of the trace's index (the
  // parameter that TChannel::SetTraceCount gives a trace there).
  void Save(TFastIni& store, const std::string& section, int saveType) const override;
  void Load(const TFastIni& store, const std::string& section, int saveType) override;
  std::unique_ptr<KeptState> KeepState() override;
  void PutBackState(KeptState& kept) override;

  // How often each reaction ran, and how many ready points were taken.
  struct CallCounts {
    int pointCount = 0, axis = 0, hold = 0, stimulus = 0, recalculate = 0, sweepEnd = 0;
    long points = 0;
  } Calls;
  double RefPosition = 5.0;  // the middle of ten divisions
  double FuncStart = 0.0, FuncStop = 0.0;

private:
  TChannel* Channel() const;

  int kind_, receiver_, source_;
  PlainMarkerSet markers_;
};

// The stand-in that makes plain traces, calibration data without keys and an offset
// adjustment that does nothing; the channel uses it while no upper folder installed its own.
class PlainChannelParts : public ChannelParts {
public:
  ChannelTrace& CreateTrace(TChannel& channel, int kind, int receiver, int source) const override;
  std::unique_ptr<ChannelCalData> CreateCalData(TChannel& channel) const override;
  std::unique_ptr<OffsetAdjustRunner> CreateOffsetAdjust(TChannel& channel) const override;
};

}  // namespace orbel
