#include "model/channel/channel_accessors.h"

#include "foundation/errors.h"

namespace orbel {
namespace {

// Compared as unsigned, so a negative index fails too.
bool InRange(int index, int count) { return static_cast<unsigned>(index) < static_cast<unsigned>(count); }

// The channel of window `index`. A window the list does not hold raises 201 rather than
// reading past the list (only a tool's or test's short list has such windows).
TChannel& WindowChannel(const ChannelViews& channels, int index) {
  const auto views = channels.Views();
  if (!InRange(index, static_cast<int>(views.size())) || !views[static_cast<size_t>(index)])
    throw ChannelIndexOutOfRange();
  return *views[static_cast<size_t>(index)];
}

int CheckChannelIndex(const ChannelViews& views, int channel) {
  if (!InRange(channel, GetChannelCount(views))) throw ChannelIndexOutOfRange();
  return channel;
}

TChannel& WindowChannel(int index) { return WindowChannel(InstalledChannelViews(), index); }

}  // namespace

int CheckChannelIndex(int channel) { return CheckChannelIndex(InstalledChannelViews(), channel); }

int CheckTraceIndex(const TChannel& channel, int trace) {
  if (!InRange(trace, channel.TraceCount())) throw TraceIndexOutOfRange();
  return trace;
}

int CheckMarkerIndex(ChannelTrace& trace, int marker) {
  if (!InRange(marker, trace.Markers().MarkerCount())) throw MarkerIndexOutOfRange();
  return marker;
}

int GetChannelCount() { return GetChannelCount(InstalledChannelViews()); }
int GetMaxChannelCount() { return kMaxChannelCount; }

ChannelWindow* GetViewUnchecked(int channel) { return WindowChannel(channel).Window(); }
ChannelWindow* GetView(int channel) { return GetViewUnchecked(CheckChannelIndex(channel)); }
ChannelWindow* GetActiveView() { return GetActiveChannel().Window(); }

TChannel& GetChannel(int channel) { return GetChannel(InstalledChannelViews(), channel); }
TChannel& GetActiveChannel() { return GetActiveChannel(InstalledChannelViews()); }
void ActivateChannel(int channel) { InstalledChannelViews().SetActiveChannel(CheckChannelIndex(channel)); }

TScanRange& GetScanRange(int channel) { return *GetChannel(channel).ScanRange; }
TScanRange& GetRawScanRange(int channel) { return *WindowChannel(channel).ScanRange; }
TScanRange& GetActiveScanRange() { return GetActiveScanRange(InstalledChannelViews()); }

int GetChannelCount(const ChannelViews& views) { return views.ViewCount(); }
TChannel& GetChannel(const ChannelViews& views, int channel) {
  return WindowChannel(views, CheckChannelIndex(views, channel));
}
TChannel& GetActiveChannel(const ChannelViews& views) { return WindowChannel(views, views.ActiveView()); }
TScanRange& GetActiveScanRange(const ChannelViews& views) { return *GetActiveChannel(views).ScanRange; }
ChannelCalData& GetCalData(int channel) { return *GetChannel(channel).CalData; }

void SelectTrace(int channel, int trace) {
  TChannel& c = GetChannel(channel);
  c.SetActiveTrace(CheckTraceIndex(c, trace));
}

namespace channel_level {

ChannelTrace& GetTrace(int channel, int trace) {
  TChannel& c = GetChannel(channel);
  return c.Trace(CheckTraceIndex(c, trace));
}

ChannelTrace& GetActiveChannelTrace(int trace) {
  TChannel& c = GetActiveChannel();
  return c.Trace(CheckTraceIndex(c, trace));
}

ChannelTrace& GetActiveTrace(int channel) { return GetChannel(channel).ActiveTrace(); }
ChannelTrace& GetActiveTraceOfActiveChannel() { return GetActiveChannel().ActiveTrace(); }

ChannelMarker& GetMarker(ChannelTrace& trace, int marker) {
  return trace.Markers().Marker(CheckMarkerIndex(trace, marker));
}

ChannelMarker& GetEnabledMarker(ChannelTrace& trace, int marker) {
  ChannelMarker& m = GetMarker(trace, marker);
  if (!m.IsEnabled()) throw MarkerNotEnabled();
  return m;
}

}  // namespace channel_level

void SetMarkerEnabled(ChannelTrace& trace, int marker, bool on) {
  CheckMarkerIndex(trace, marker);
  ChannelMarkerSet& set = trace.Markers();
  const int reference = set.MarkerCount() - 1;
  if (marker == reference) {
    set.Marker(marker).SetEnabled(on);
  } else if (on) {
    for (int i = 0; i <= marker; ++i) set.Marker(i).SetEnabled(true);
  } else {
    for (int i = marker; i < reference; ++i) set.Marker(i).SetEnabled(false);
  }
}

int GetDisplaySplit() { return InstalledChannelViews().ChannelLayout(); }
void SetDisplaySplit(int layout) { InstalledChannelViews().ChangeChannelLayout(layout); }

void RebuildAllSweeps() { RebuildAllSweeps(InstalledChannelViews()); }

void RebuildAllSweeps(const ChannelViews& views) {
  // The bracket closes also when a rebuild raises, so the engine does not stay held.
  struct Bracket {
    ScanRangeHost* host = InstalledScanRangeHost();
    Bracket() {
      if (host) host->BeginUpdate();
    }
    ~Bracket() {
      if (host) host->EndUpdate();
    }
  } bracket;
  for (TChannel* c : views.Views())
    if (c) c->ScanRange->Plan().PlanChanged(true);
}

void SetReceiverDirectAccess(TMiscSetup& setup, bool on) { SetReceiverDirectAccess(InstalledChannelViews(), setup, on); }

void SetReceiverDirectAccess(const ChannelViews& views, TMiscSetup& setup, bool on) {
  setup.SetRcvDirectAccess(on);
  RebuildAllSweeps(views);
}

void RecalcAllPowerWords() {
  for (TChannel* c : InstalledChannelViews().Views())
    if (c) c->ScanRange->Plan().RecalcPointPowers();  // the words follow the powers
}

void SetSystemCorrectionOfAllChannels(bool on) { SetSystemCorrectionOfAllChannels(InstalledChannelViews(), on); }

void SetSystemCorrectionOfAllChannels(const ChannelViews& views, bool on) {
  for (int i = 0; i < kMaxChannelCount; ++i) WindowChannel(views, i).ScanRange->Raw().SetSystemCorrection(on);
}

void SetRcvCorrectionOfAllChannels(bool on) { SetRcvCorrectionOfAllChannels(InstalledChannelViews(), on); }

void SetRcvCorrectionOfAllChannels(const ChannelViews& views, bool on) {
  for (TChannel* c : views.Views())
    if (c) c->ScanRange->Raw().SetRcvCorrection(on);
}

}  // namespace orbel
