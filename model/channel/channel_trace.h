#pragma once
// What a channel uses of its traces and their markers. The trace folder's TTrace derives from
// ChannelTrace (a container: its display formats are its children); PlainTrace (plain_trace.h)
// stands in for it in the model's own tests. Traces report their
// changes back through TChannel::ObjectChanged and TChannel::MarkerMoved.
#include <memory>
#include <string>

#include "foundation/fobject.h"
#include "model/measurement_kind.h"

namespace orbel {

class TFastIni;


class ChannelMarker {
public:
  virtual ~ChannelMarker() = default;
  virtual bool IsEnabled() const = 0;
  virtual int IndexInSet() const = 0;
  // Switches the marker on or off and selects the set's active marker again.
  virtual void SetEnabled(bool on) = 0;
  // Takes the enabled state and the position of another marker.
  virtual void CopyPosition(const ChannelMarker& from) = 0;
  // Takes only the position: the light form while a marker is dragged.
  virtual void CopyStimulus(const ChannelMarker& from) = 0;
  // The stimulus; relative to the reference marker while that is on (and this is not it).
  virtual double GetRelativeStimulus() const = 0;
};

class ChannelMarkerSet {
public:
  virtual ~ChannelMarkerSet() = default;
  virtual int ActiveMarkerIndex() const = 0;
  virtual int MarkerCount() const = 0;
  virtual ChannelMarker& Marker(int index) = 0;
  virtual void CopyActiveAndDiscrete(const ChannelMarkerSet& from) = 0;
  virtual void CopySearchRange(const ChannelMarkerSet& from) = 0;
};

// The active marker of a set after a marker was switched: the switched one when it came on,
// else the active one while still on, else the first one on (0 when none is).
int SelectActiveMarker(ChannelMarkerSet& set, int active, int switched);

// The measurement parameter TChannel::SetTraceCount gives the trace at this index, which a
// trace's state section leaves out; and the section's "MeasType", "RPort" and "SPort" keys.
struct TraceParameter {
  int kind, receiver, source;
};
TraceParameter PresetParameterOf(int index);
void SaveTraceParameter(TFastIni& store, const std::string& section, int index, const TraceParameter& p);
TraceParameter LoadTraceParameter(const TFastIni& store, const std::string& section, int index);

class ChannelTrace : public TFContainer {
public:
  explicit ChannelTrace(TObject* owner) : TFContainer(owner) {}

  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }

  virtual int Kind() const = 0;
  virtual int Receiver() const = 0;
  virtual int Source() const = 0;
  // Raises "Invalid measurement parameter specifier" (208) for a kind or port it refuses.
  virtual void SetMeasParameter(int kind, int receiver, int source) = 0;
  virtual ChannelMarkerSet& Markers() = 0;

  // Sweep data: the scan range's ready points, and the end of a sweep; true when processed
  // anything or the data changed.
  virtual bool ProcessSweepPoints() = 0;
  virtual bool ProcessSweepEnd() = 0;
  virtual void PointCountChanged() = 0;
  virtual void RefreshAxis() = 0;
  virtual void RestartHold() = 0;
  // The stimulus axis or the channel's cable correction changed.
  virtual void StimulusChanged() = 0;
  virtual void RecalculateAll() = 0;

  // The reference position its present display format holds, and its setter (which clamps
  // it to the window's divisions).
  virtual double GetRefPosition() const = 0;
  virtual void SetRefPosition(double value) = 0;
  virtual void CopyFuncRange(const ChannelTrace& from) = 0;

  // A balanced parameter, and the iteration over its enabled balanced port pairs.
  virtual bool IsBalanced() const = 0;
  virtual void ResetBalancedIteration() = 0;
  virtual bool NextBalancedPair(int& receiver, int& source) = 0;

  // The results of the last limit-line and ripple tests (false while none ran).
  virtual bool LimitFailed() const = 0;
  virtual bool RippleLimitFailed() const = 0;

  virtual void Save(TFastIni& store, const std::string& section, int saveType) const = 0;
  virtual void Load(const TFastIni& store, const std::string& section, int saveType) = 0;
  // Raises what Load would raise for a section it refuses, before anything is loaded.
  virtual void CheckState(const TFastIni&, const std::string&) const {}

  // A channel load's roll-back: what Load replaces, taken out of the trace before the
  // load (the memories moved, the small rest by value) and given back to the same trace when
  // the load fails, which then shows exactly what it showed before.
  class KeptState {
  public:
    virtual ~KeptState() = default;
  };
  virtual std::unique_ptr<KeptState> KeepState() = 0;
  virtual void PutBackState(KeptState& kept) = 0;

private:
  int index_ = 0;
};

}  // namespace orbel
