#pragma once
// A channel with recording stand-ins for its window, its calibration data and the program's
// cable table, as the channel, automatic port extension and state tests use it.
#include <memory>
#include <string>
#include <vector>

#include "model/channel/channel.h"
#include "model/channel/plain_trace.h"
#include "support/scoped_install.h"

namespace orbel::test {

class RecordingWindow : public ChannelWindow {
public:
  bool IsMaximized() const override { return maximized; }
  void SetMaximize(bool on) override {
    maximized = on;
    ++maximizeCalls;
  }
  void ChannelChanged() override { ++changed; }
  void RequestRepaint() override { ++repaints; }
  void ScheduleOffsetAdjust() override { ++offsetAdjusts; }
  void CloseMarkerEditor(const ChannelMarker& marker) override { closedEditors.push_back(&marker); }
  // The channel's own keys only: a test window has none of its own.
  void Save(TFastIni& store, const std::string& section, int saveType) const override {
    if (channel) channel->Save(store, section, saveType);
  }
  void Load(const TFastIni& store, const std::string& section, int saveType) override {
    if (channel) channel->Load(store, section, saveType);
  }
  TChannel* channel = nullptr;

  bool maximized = false;
  int maximizeCalls = 0, changed = 0, repaints = 0, offsetAdjusts = 0;
  std::vector<const ChannelMarker*> closedEditors;
};

class RecordingCalData : public ChannelCalData {
public:
  void ClearMeasurements() override { ++clears; }
  void Save(TFastIni& store, const std::string& section) const override;
  void Load(const TFastIni& store, const std::string& section) override;
  int clears = 0;
  int rcvPowerOffset = 0;  // one setup key, so that the round trip shows the channel passes it on
};

class FixedCables : public CableTable {
public:
  int Count() const override { return static_cast<int>(cables.size()); }
  CableEntry Entry(int index) const override { return cables[static_cast<size_t>(index)]; }
  std::vector<CableEntry> cables;
};

// Installs recording calibration data for every channel made while it lives.
class RecordingParts : public PlainChannelParts {
public:
  std::unique_ptr<ChannelCalData> CreateCalData(TChannel& channel) const override;
  mutable std::vector<RecordingCalData*> made;

private:
  ScopedInstall seam_{InstallChannelParts, this};
};

// The channel's cables come from `cables` below unless another table is given.
struct ChannelFixture {
  explicit ChannelFixture(const CableTable* table = nullptr);
  ~ChannelFixture();
  PlainTrace& Trace(int i) const { return static_cast<PlainTrace&>(channel->Trace(i)); }
  RecordingCalData& CalData() const { return static_cast<RecordingCalData&>(*channel->CalData); }

  RecordingParts parts;
  FixedCables cables;
  RecordingWindow window;
  FObjectPtr<TChannel> channel;
};

// Writes the two-port network "<name>.s2p" (a lossy, slightly mismatched line from 0.5 to
// 4 GHz) into the fixture folder.
void WriteLineNetwork(const std::string& name);
// Two segments, a full two-port calibration, port extension with loss, de-embedding at port
// 2 and a 75-ohm port 1, four traces with their own parameters and the channel's settings.
void SetUpFullChannel(TChannel& c);
// A receiver correction of the test wave at port 2 and a power correction at port 1.
void AddReceiverAndPowerTables(TScanRange& r);
// Raw waves of both source ports for every point, the same for every call.
void FeedChannel(TScanRange& r);
// The waves FeedChannel's records carry, placed in the points as they stand (no phase
// reference) and taken through the pipeline: the raw data of the stored state file.
void PlaceWaves(TScanRange& r);
// The same stimuli and corrected data, within tol relative to 1 + |want|.
void ExpectSameCorrectedData(const TScanRange& want, const TScanRange& got, double tol);

}  // namespace orbel::test
