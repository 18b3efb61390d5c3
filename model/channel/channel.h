#pragma once
// One measurement channel: it owns the corrected scan range, the calibration data, the
// automatic port extension and frequency-offset adjustment, and its 1 to 16 traces (its
// children, the trace index being the position). It passes the range's change flags and
// sweep events on to the traces and the window, keeps the marker couplings between its
// traces and the cable correction they use, and saves and loads its whole state as one
// section of a state file with one sub-section per trace.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/fobject.h"
#include "model/channel/channel_services.h"
#include "model/channel/channel_settings.h"
#include "model/channel/channel_trace.h"
#include "model/scan_range.h"

namespace orbel {

class TAutoExtensionExecutor;

// Status summaries: all relevant traces have it, some, none, no trace is relevant.
enum ChannelStatus { kStatusAll = 0, kStatusSome = 1, kStatusNone = 2, kStatusIrrelevant = 4 };


inline constexpr int kMaxTraces = 16;

// The channel's stored values (model/channel/channel_settings.h) are its public members; their
// setters below keep the couplings between the traces.
class TChannel : public TFContainer, public ChannelSettings {
public:
  // The window gets the channel's change requests; either may be null (snapshots, tools,
  // tests, a channel of the analyzer before its window exists or after it went). The parts and
  // the engine come from the session's supply, else from the installed seams; the cable table
  // only from the supply (without one no cable is defined).
  TChannel(TObject* owner, ChannelWindow* window, ChannelSupply supply = {});
  ~TChannel() override;

  ChannelWindow* Window() const { return window_; }
  void AttachWindow(ChannelWindow* window) { window_ = window; }
  int TraceCount() const { return static_cast<int>(Count()); }
  ChannelTrace& Trace(int index) const { return *static_cast<ChannelTrace*>(Child(static_cast<size_t>(index))); }
  ChannelTrace& ActiveTrace() const { return Trace(ActiveTraceIndex); }

  // Accepted and without effect: loaders and test procedures bracket their changes.
  void BeginUpdate() {}
  void EndUpdate() {}

  // ---- traces
  ChannelTrace& AddTrace(int kind, int receiver, int source);
  void SetTraceCount(int n);
  void SetTraceMeasurement(int index, int kind, int receiver, int source);
  void SetActiveTrace(int index);
  void SelectTraceObject(const ChannelTrace& trace);
  void RefreshTraceAxes();

  // ---- markers and functions
  void SetMarkersCoupled(bool on);
  void SetMarkerSearchRangeCoupled(bool on);
  void SetMarkerActiveOnly(bool on);
  void SetMarkerAlign(int align);
  std::string GetMarkerAlignText() const;
  void SetMarkerAlignText(const std::string& text);
  void SetFunctionDomainCouple(bool on);
  void CoupleFunctionDomain();
  // The traces report changes of their markers, marker sets and themselves.
  void ObjectChanged(ChannelMarker& marker);
  void ObjectChanged(ChannelMarkerSet& markers);
  void ObjectChanged(ChannelTrace& trace);
  void MarkerMoved(ChannelMarker& marker);

  // ---- cable correction
  void SetCableCorrection(bool on);
  void SetVelocityFactor(double x);
  void SetCoaxLoss(double x);
  void SetLossFrequency(double x);
  void SelectCable(int index);
  void ApplyCable();
  // The cable table changed: a channel with a selected entry takes its values again.
  void CableTableChanged();

  // ---- other settings and actions
  void SetEnabled(bool on);
  void SetBalProperty(bool on);
  // standard: 0 short, 1 open.
  bool MeasureAutoPortExtension(int port, int standard);
  bool IsAutoPortExtensionMeasured(int port, int standard) const;
  void ResetAutoPortExtension();
  void ExecuteOffsetAdjust();
  void UpdateMeasurementRequests();
  void Changed();

  // ---- status summaries for the window's status cells
  int GetCorrectionState() const;
  int GetRcvCorrectionState() const;
  int GetPowerCorrectionState() const;
  int GetPortExtensionState() const;
  int GetSimulatorState() const;
  int GetCorrectionInterpolation() const;
  int GetRcvCorrectionInterpolation() const;
  int GetPowerCorrectionInterpolation() const;

  // ---- settings: into a section the caller has emptied, with sub-sections per trace.
  void Save(TFastIni& store, const std::string& section, int saveType) const;
  // A store without the section (an undecodable file reads as an empty store) is refused
  // with error 200 before anything changes; a load that fails part-way (a setter refusing a
  // stored value) puts back the state the channel had before. Both pass the error on.
  void Load(const TFastIni& store, const std::string& section, int saveType);
  static std::string TraceSection(const std::string& section, int index);

  // ---- fields
  std::unique_ptr<TScanRange> ScanRange;
  bool Enabled = false;
  std::unique_ptr<ChannelCalData> CalData;
  std::unique_ptr<TAutoExtensionExecutor> AutoExtension;
  std::unique_ptr<OffsetAdjustRunner> OffsetAdjust;
  std::string CableName;

private:
  // Handlers of the scan range's events.
  void StimulusChanged(std::uint32_t flags);
  void ProcessPoints(bool& processed);
  void ProcessSweepEnd(bool& changed);
  void RequestRepaint();
  bool HasBalancedTraces() const;

  // What the channel keeps beside its range: the calibration set-up, its keys and the traces.
  void SaveOwnState(TFastIni& store, const std::string& section, int saveType) const;
  // removed, when given, keeps the traces a smaller count takes out instead of freeing them.
  void LoadOwnState(const TFastIni& store, const std::string& section, int saveType,
                    std::vector<ChannelTrace*>* removed = nullptr);
  void ResizeTraces(int n, std::vector<ChannelTrace*>* removed);
  void SetCableValue(double& field, double x, double lo, double hi);
  void ForEachTrace(void (ChannelTrace::*reaction)());
  // The same marker of every other trace takes the marker's state, while markers are coupled.
  void CopyToCoupledMarkers(const ChannelMarker& marker, void (ChannelMarker::*copy)(const ChannelMarker&));
  // Counts items (i) and those with the property (j) over the S-parameter items of the
  // traces: non-balanced traces of the kinds in kindMask and the port pairs of balanced ones.
  template <class Test>
  int Summarize(int kindMask, bool balancedPairs, Test&& has) const;

  ChannelWindow* window_;
  // From the supply: what makes the traces, calibration data and adjustment, the engine the
  // scan range joined (null: none; it leaves the same one) and the cable table (null: none).
  const ChannelParts* parts_;
  ScanRangeHost* host_;
  const CableTable* cables_;
};

}  // namespace orbel
