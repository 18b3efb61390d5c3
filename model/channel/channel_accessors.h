#pragma once
// The checked way in to channels, traces, markers and scan ranges for remote commands,
// automation, the main window and the service procedures. Indices are 0-based; an index from
// outside that is out of range raises EAbort with its SCPI number (201 channel, 202 trace,
// 203 marker; 204 for a marker that is off). Each look-up takes the channel windows it looks in
// (a front end's session's); the forms without them look in InstalledChannelViews(), for the
// callers that have no session to hand them.
#include "foundation/alerts/misc_setup.h"
#include "model/channel/channel.h"

namespace orbel {

inline constexpr int kMaxChannelCount = 16;

// Each returns its index when it passes.
int CheckChannelIndex(const ChannelViews& views, int channel);
int CheckChannelIndex(int channel);
int CheckTraceIndex(const TChannel& channel, int trace);
int CheckMarkerIndex(ChannelTrace& trace, int marker);

int GetChannelCount(const ChannelViews& views);
int GetChannelCount();
int GetMaxChannelCount();

// The channel windows (null for a channel without one); the unchecked form is for window
// indices 0..15.
ChannelWindow* GetViewUnchecked(const ChannelViews& views, int channel);
ChannelWindow* GetView(const ChannelViews& views, int channel);
ChannelWindow* GetActiveView(const ChannelViews& views);
ChannelWindow* GetViewUnchecked(int channel);
ChannelWindow* GetView(int channel);
ChannelWindow* GetActiveView();

TChannel& GetChannel(const ChannelViews& views, int channel);
TChannel& GetActiveChannel(const ChannelViews& views);
void ActivateChannel(ChannelViews& views, int channel);
TChannel& GetChannel(int channel);
TChannel& GetActiveChannel();
void ActivateChannel(int channel);

TScanRange& GetScanRange(const ChannelViews& views, int channel);
// The scan range of any window 0..15, also of windows not in use.
TScanRange& GetRawScanRange(const ChannelViews& views, int channel);
TScanRange& GetActiveScanRange(const ChannelViews& views);
ChannelCalData& GetCalData(const ChannelViews& views, int channel);
TScanRange& GetScanRange(int channel);
TScanRange& GetRawScanRange(int channel);
TScanRange& GetActiveScanRange();
ChannelCalData& GetCalData(int channel);

void SelectTrace(const ChannelViews& views, int channel, int trace);
void SelectTrace(int channel, int trace);

// The look-ups at the level of the model's containers, for tools and tests below the trace
// folder. Callers above it use trace/trace_accessors.h, which gives the program's own trace
// and marker classes under the same names.
namespace channel_level {
ChannelTrace& GetTrace(const ChannelViews& views, int channel, int trace);
ChannelTrace& GetActiveChannelTrace(const ChannelViews& views, int trace);
ChannelTrace& GetActiveTrace(const ChannelViews& views, int channel);
ChannelTrace& GetActiveTraceOfActiveChannel(const ChannelViews& views);
ChannelTrace& GetTrace(int channel, int trace);
ChannelTrace& GetActiveChannelTrace(int trace);
ChannelTrace& GetActiveTrace(int channel);
ChannelTrace& GetActiveTraceOfActiveChannel();
ChannelMarker& GetMarker(ChannelTrace& trace, int marker);
ChannelMarker& GetEnabledMarker(ChannelTrace& trace, int marker);
}  // namespace channel_level

// The reference marker (the last) alone; else on switches markers 0..marker on and off
// switches marker..count-2 off, so the normal markers that are on run from 0 upwards.
void SetMarkerEnabled(ChannelTrace& trace, int marker, bool on);

int GetDisplaySplit(const ChannelViews& views);
void SetDisplaySplit(ChannelViews& views, int layout);
int GetDisplaySplit();
void SetDisplaySplit(int layout);

// Every window's point list, inside one update bracket of the sweep engine.
void RebuildAllSweeps(const ChannelViews& views);
void RebuildAllSweeps();
// The receivers' direct-access switch of the setup, then every sweep rebuilt: the synthesizer
// words of each point follow the switch. The key and the remote command both come here.
void SetReceiverDirectAccess(const ChannelViews& views, TMiscSetup& setup, bool on);
// Every window's per-point source power words.
void RecalcAllPowerWords();
// The factory system correction of all sixteen windows' scan ranges, in use or not; the key,
// the menu item and SYSTem:CORRection all come here.
void SetSystemCorrectionOfAllChannels(const ChannelViews& views, bool on);
void SetSystemCorrectionOfAllChannels(bool on);
// The receiver-correction switch of every window's scan range, in use or not, that is made
// (without effect here: the correction stays on); the key and SERVice:RCV:CORRection come here.
void SetRcvCorrectionOfAllChannels(const ChannelViews& views, bool on);

}  // namespace orbel
