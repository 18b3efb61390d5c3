#pragma once
// What a channel uses of the folders above the data model: its window, its calibration data,
// its frequency-offset adjustment, the program's cable table and the sweep engine that owns
// every scan range. The upper folders implement these and hand them to the channels a session
// makes (or install them at start-up); until then plain stand-ins answer (no window, empty
// calibration data, no cables).
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace orbel {

class TFastIni;
class TChannel;
class TScanRange;
class ChannelMarker;
class ChannelTrace;

// The channel window that owns a channel (display/).
class ChannelWindow {
public:
  virtual ~ChannelWindow() = default;
  virtual bool IsMaximized() const = 0;
  virtual void SetMaximize(bool on) = 0;
  // The diagrams take the traces again and repaint soon, the status cells refresh and the
  // window's change event fires.
  virtual void ChannelChanged() = 0;
  // A repaint of the diagrams 3 refresh ticks later, unless one is pending.
  virtual void RequestRepaint() = 0;
  // TChannel::ExecuteOffsetAdjust 2 refresh ticks later; a new request restarts the count.
  virtual void ScheduleOffsetAdjust() = 0;
  // Closes the in-place value editor of the active diagram when it edits this marker.
  virtual void CloseMarkerEditor(const ChannelMarker& marker) = 0;
  // The diagrams' vertical divisions (even, 4..30) and whether a segment sweep is shown in
  // segment order (points evenly spaced) rather than on a linear frequency axis.
  virtual int GetDivisions() const { return 10; }
  virtual bool IsSegmentSpacing() const { return false; }
  // The window's keys and then its channel's (scan range, calibration data and traces as the
  // save type selects) in one section; the load reads them in the same order.
  virtual void Save(TFastIni& store, const std::string& section, int saveType) const = 0;
  virtual void Load(const TFastIni& store, const std::string& section, int saveType) = 0;
};

// The measured standards and calibration settings of a channel (calkit/).
class ChannelCalData {
public:
  virtual ~ChannelCalData() = default;
  // The measured standards no longer fit the sweep.
  virtual void ClearMeasurements() = 0;
  // The calibration setup keys, in the channel's own section.
  virtual void Save(TFastIni& store, const std::string& section) const = 0;
  virtual void Load(const TFastIni& store, const std::string& section) = 0;
  // Set by the channel to its change handling.
  std::function<void()> OnChange;
};

// One frequency-offset adjustment run for a channel (sweep/).
class OffsetAdjustRunner {
public:
  virtual ~OffsetAdjustRunner() = default;
  virtual void Execute() = 0;
};

// One cable of the program's cable table.
struct CableEntry {
  std::string name;
  double velocityFactor = 1.0;
  double loss = 0.0;
  double lossFrequency = 1e9;
};

// The program's cable table (TCableTable, model/cable_table.h, which the program's session
// gives its channels).
class CableTable {
public:
  virtual ~CableTable() = default;
  virtual int Count() const = 0;
  // index in 0 .. Count() - 1.
  virtual CableEntry Entry(int index) const = 0;
};

// The sweep engine's scanner, the owner of every channel's scan range: it installs the
// range's restart handler and sweep-request handler when a range joins it.
class ScanRangeHost {
public:
  virtual ~ScanRangeHost() = default;
  virtual void AddRange(TScanRange& range) = 0;
  virtual void RemoveRange(TScanRange& range) = 0;
  // The engine's update bracket: its end rebuilds the sweep list and restarts sweeping once.
  virtual void BeginUpdate() {}
  virtual void EndUpdate() {}
  // The main window's active channel changed (the engine's trigger scope follows it).
  virtual void SetActiveChannel(int /*channel*/) {}
};

// The main window's channel windows as the data model reaches them (app/): the channel of
// each window in window order (16 in the program), how many are in use, which is active, and
// the channel layout.
class ChannelViews {
public:
  virtual ~ChannelViews() = default;
  virtual std::span<TChannel* const> Views() const = 0;
  virtual int ViewCount() const = 0;
  virtual int ActiveView() const = 0;
  // Clamps to the channels in use and does nothing when unchanged; otherwise the main window
  // refreshes and tells the sweep engine the new active channel.
  virtual void SetActiveChannel(int channel) = 0;
  virtual int ChannelLayout() const = 0;
  virtual void ChangeChannelLayout(int layout) = 0;
};

// The stand-in: the channels a tool or test installs, the first `inUse` of them in use (all
// by default); a new active channel goes to the installed scan-range host. The channels stay
// the caller's.
class ChannelsInUse final : public ChannelViews {
public:
  explicit ChannelsInUse(std::vector<TChannel*> channels = {}, int inUse = -1);
  std::span<TChannel* const> Views() const override { return channels_; }
  int ViewCount() const override { return inUse_; }
  int ActiveView() const override { return active_; }
  void SetActiveChannel(int channel) override;
  int ChannelLayout() const override { return layout_; }
  void ChangeChannelLayout(int layout) override { layout_ = layout; }

private:
  std::vector<TChannel*> channels_;
  int inUse_;
  int active_ = 0;
  int layout_ = 0;
};

// What the upper folders make for every channel.
class ChannelParts {
public:
  virtual ~ChannelParts() = default;
  // A trace owned by the channel (it enters the channel's list); ports are taken modulo 2.
  virtual ChannelTrace& CreateTrace(TChannel& channel, int kind, int receiver, int source) const = 0;
  virtual std::unique_ptr<ChannelCalData> CreateCalData(TChannel& channel) const = 0;
  virtual std::unique_ptr<OffsetAdjustRunner> CreateOffsetAdjust(TChannel& channel) const = 0;
};

// What one analyzer session gives the channels it makes: the parts made for each, the engine
// its scan range joins and the cable table its selected cable comes from. A null part or host
// takes the installed one (below) when the channel is made, a null table is the empty one;
// each must outlive the channel.
struct ChannelSupply {
  const ChannelParts* parts = nullptr;
  ScanRangeHost* host = nullptr;
  const CableTable* cables = nullptr;
};

// The installed services, never null: stand-ins when nothing is installed. The installers
// keep ownership; install nullptr before destroying an installed object.
const ChannelParts& InstalledChannelParts();
void InstallChannelParts(const ChannelParts* parts);
// Null while no sweep engine runs.
ScanRangeHost* InstalledScanRangeHost();
void InstallScanRangeHost(ScanRangeHost* host);
// Without an installed list: no channels.
ChannelViews& InstalledChannelViews();
void InstallChannelViews(ChannelViews* views);

}  // namespace orbel
