/*
 * Turns 0-based indices into channels, traces, markers and scan ranges, and raises an error for an
 * index that does not fit. A checked look-up first compares the index with the current count, then
 * fetches the object with it. Channel look-ups end in WindowChannel, which tests the list itself
 * again, because the number of channels in use and the number of windows held are separate values.
 * The overloads without a ChannelViews argument forward to those with one, so each rule is written
 * once. The functions towards the end change a setting or rebuild sweeps across the whole list.
 */
#include "model/channel/channel_accessors.h"

#include "foundation/errors.h"

namespace orbel {
namespace {

// Compared as unsigned, so a negative index fails too.
bool InRange(int index, int count) { return static_cast<unsigned>(index) < static_cast<unsigned>(count); }

// The channel of window `index`. A window the list does not hold raises 201 rather than
// reading past the list (only a tool's or test's short list has such windows).
TChannel& WindowChannel(const ChannelViews& list, int index) {
  const auto views = list.Views();
  // The range test must come first: it keeps the null test from indexing past the end.
  if (!InRange(index, static_cast<int>(views.size())) || !views[static_cast<size_t>(index)])
    throw ChannelIndexOutOfRange();
  return *views[static_cast<size_t>(index)];
}

}  // namespace

// The limit is the count in use, not the number of windows held. With 4 channels in use out of 16,
// index 4 raises here, while GetRawScanRange still reaches that window.
int CheckChannelIndex(const ChannelViews& views, int channel) {
  if (!InRange(channel, GetChannelCount(views))) throw ChannelIndexOutOfRange();
  return channel;
}
int CheckChannelIndex(int channel) { return CheckChannelIndex(InstalledChannelViews(), channel); }

int CheckTraceIndex(const TChannel& channel, int trace) {
  if (!InRange(trace, channel.TraceCount())) throw TraceIndexOutOfRange();
  return trace;
}

int CheckMarkerIndex(ChannelTrace& trace, int marker) {
  // The count includes the reference marker, so its index, the last one, passes.
  if (!InRange(marker, trace.Markers().MarkerCount())) throw MarkerIndexOutOfRange();
  return marker;
}

int GetChannelCount(const ChannelViews& views) { return views.ViewCount(); }
int GetChannelCount() { return GetChannelCount(InstalledChannelViews()); }
int GetMaxChannelCount() { return kMaxChannelCount; }

// Only the in-use test is left out; WindowChannel still raises for a window the list does not
// hold.
ChannelWindow* GetViewUnchecked(const ChannelViews& views, int channel) { return WindowChannel(views, channel).Window(); }
ChannelWindow* GetView(const ChannelViews& views, int channel) {
  return GetViewUnchecked(views, CheckChannelIndex(views, channel));
}
ChannelWindow* GetActiveView(const ChannelViews& views) { return GetActiveChannel(views).Window(); }
ChannelWindow* GetViewUnchecked(int channel) { return GetViewUnchecked(InstalledChannelViews(), channel); }
ChannelWindow* GetView(int channel) { return GetView(InstalledChannelViews(), channel); }
ChannelWindow* GetActiveView() { return GetActiveView(InstalledChannelViews()); }

TChannel& GetChannel(const ChannelViews& views, int channel) {
  return WindowChannel(views, CheckChannelIndex(views, channel));
}
TChannel& GetActiveChannel(const ChannelViews& views) { return WindowChannel(views, views.ActiveView()); }
// The check runs before the call, so a bad index raises and the active channel stays as it was.
// ChannelsInUse on its own would clamp the index without an error.
void ActivateChannel(ChannelViews& views, int channel) { views.SetActiveChannel(CheckChannelIndex(views, channel)); }
TChannel& GetChannel(int channel) { return GetChannel(InstalledChannelViews(), channel); }
TChannel& GetActiveChannel() { return GetActiveChannel(InstalledChannelViews()); }
void ActivateChannel(int channel) { ActivateChannel(InstalledChannelViews(), channel); }

TScanRange& GetScanRange(const ChannelViews& views, int channel) { return *GetChannel(views, channel).ScanRange; }
TScanRange& GetRawScanRange(const ChannelViews& views, int channel) { return *WindowChannel(views, channel).ScanRange; }
TScanRange& GetActiveScanRange(const ChannelViews& views) { return *GetActiveChannel(views).ScanRange; }
ChannelCalData& GetCalData(const ChannelViews& views, int channel) { return *GetChannel(views, channel).CalData; }
TScanRange& GetScanRange(int channel) { return GetScanRange(InstalledChannelViews(), channel); }
TScanRange& GetRawScanRange(int channel) { return GetRawScanRange(InstalledChannelViews(), channel); }
TScanRange& GetActiveScanRange() { return GetActiveScanRange(InstalledChannelViews()); }
ChannelCalData& GetCalData(int channel) { return GetCalData(InstalledChannelViews(), channel); }

void SelectTrace(const ChannelViews& views, int channel, int trace) {
  TChannel& c = GetChannel(views, channel);
  // The trace index is tested against the count of the very channel it is then used on, so the
  // active trace is unchanged when the test raises.
  c.SetActiveTrace(CheckTraceIndex(c, trace));
}
void SelectTrace(int channel, int trace) { SelectTrace(InstalledChannelViews(), channel, trace); }

namespace channel_level {

ChannelTrace& GetTrace(const ChannelViews& views, int channel, int trace) {
  TChannel& c = GetChannel(views, channel);
  return c.Trace(CheckTraceIndex(c, trace));
}

ChannelTrace& GetActiveChannelTrace(const ChannelViews& views, int trace) {
  TChannel& c = GetActiveChannel(views);
  return c.Trace(CheckTraceIndex(c, trace));
}

// Only the channel index can raise here, since the trace index is the channel's own
// ActiveTraceIndex.
ChannelTrace& GetActiveTrace(const ChannelViews& views, int channel) { return GetChannel(views, channel).ActiveTrace(); }
ChannelTrace& GetActiveTraceOfActiveChannel(const ChannelViews& views) { return GetActiveChannel(views).ActiveTrace(); }

ChannelTrace& GetTrace(int channel, int trace) { return GetTrace(InstalledChannelViews(), channel, trace); }
ChannelTrace& GetActiveChannelTrace(int trace) { return GetActiveChannelTrace(InstalledChannelViews(), trace); }
ChannelTrace& GetActiveTrace(int channel) { return GetActiveTrace(InstalledChannelViews(), channel); }
ChannelTrace& GetActiveTraceOfActiveChannel() { return GetActiveTraceOfActiveChannel(InstalledChannelViews()); }

ChannelMarker& GetMarker(ChannelTrace& trace, int marker) {
  return trace.Markers().Marker(CheckMarkerIndex(trace, marker));
}

ChannelMarker& GetEnabledMarker(ChannelTrace& trace, int marker) {
  ChannelMarker& m = GetMarker(trace, marker);
  // The index was tested in GetMarker, so a marker that does not exist gives 203 and one that
  // exists but is off gives 204.
  if (!m.IsEnabled()) throw MarkerNotEnabled();
  return m;
}

}  // namespace channel_level

void SetMarkerEnabled(ChannelTrace& trace, int marker, bool on) {
  // Called for its error alone, before any marker changes. It also refuses every index on an empty
  // set, so the reference index below cannot be -1 in use.
  CheckMarkerIndex(trace, marker);
  ChannelMarkerSet& set = trace.Markers();
  const int reference = set.MarkerCount() - 1;
  if (marker == reference) {
    set.Marker(marker).SetEnabled(on);
  } else if (on) {
    // With 10 markers the reference is 9: switching 3 on sets 0 to 3, and switching 3 off clears 3
    // to 8. Marker 9 keeps its state in both cases.
    for (int i = 0; i <= marker; ++i) set.Marker(i).SetEnabled(true);
  } else {
    for (int i = marker; i < reference; ++i) set.Marker(i).SetEnabled(false);
  }
}

int GetDisplaySplit(const ChannelViews& views) { return views.ChannelLayout(); }
void SetDisplaySplit(ChannelViews& views, int layout) { views.ChangeChannelLayout(layout); }
int GetDisplaySplit() { return GetDisplaySplit(InstalledChannelViews()); }
void SetDisplaySplit(int layout) { SetDisplaySplit(InstalledChannelViews(), layout); }

void RebuildAllSweeps(const ChannelViews& views) {
  // The bracket closes also when a rebuild raises, so the engine does not stay held.
  struct Bracket {
    // Read once, so the begin and the end reach the same engine even if another is installed in
    // between. Without an engine the rebuild runs unbracketed.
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
void RebuildAllSweeps() { RebuildAllSweeps(InstalledChannelViews()); }

void SetReceiverDirectAccess(const ChannelViews& views, TMiscSetup& setup, bool on) {
  // The switch has to be set before the rebuild, which would otherwise work from the old setting.
  setup.SetRcvDirectAccess(on);
  RebuildAllSweeps(views);
}

void RecalcAllPowerWords() {
  for (TChannel* c : InstalledChannelViews().Views())
    if (c) c->ScanRange->Plan().RecalcPointPowers();  // the words follow the powers
}

void SetSystemCorrectionOfAllChannels(const ChannelViews& views, bool on) {
  // This goes by index and needs all sixteen windows: a missing one raises 201, with the windows
  // before it already changed. The loops over Views() skip null entries instead.
  for (int i = 0; i < kMaxChannelCount; ++i) GetRawScanRange(views, i).Raw().SetSystemCorrection(on);
}
void SetSystemCorrectionOfAllChannels(bool on) { SetSystemCorrectionOfAllChannels(InstalledChannelViews(), on); }

void SetRcvCorrectionOfAllChannels(const ChannelViews& views, bool on) {
  for (TChannel* c : views.Views())
    if (c) c->ScanRange->Raw().SetRcvCorrection(on);
}

}  // namespace orbel
