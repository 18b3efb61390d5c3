#pragma once
// The checked way in to the program's traces and markers: the look-ups of
// model/channel/channel_accessors.h with the same index checks and numbers (201 channel, 202 trace,
// 203 marker, 204 a marker that is off), giving TTrace and TMarker so that no caller casts.
// A channel whose traces were not made by TraceChannelParts raises 200 "Trace parts not
// installed" instead of handing out an object of another class.
#include "model/channel/channel_accessors.h"
#include "trace/trace.h"

namespace orbel {

// The program's trace behind a channel's trace.
TTrace& AsTrace(ChannelTrace& trace);
const TTrace& AsTrace(const ChannelTrace& trace);

// In the given channel windows (a session's), else in the installed ones.
TTrace& GetTrace(const ChannelViews& views, int channel, int trace);
TTrace& GetActiveChannelTrace(const ChannelViews& views, int trace);
TTrace& GetActiveTrace(const ChannelViews& views, int channel);
TTrace& GetActiveTraceOfActiveChannel(const ChannelViews& views);
TTrace& GetTrace(int channel, int trace);
TTrace& GetActiveChannelTrace(int trace);
TTrace& GetActiveTrace(int channel);
TTrace& GetActiveTraceOfActiveChannel();

TMarker& GetMarker(TTrace& trace, int marker);
TMarker& GetEnabledMarker(TTrace& trace, int marker);

}  // namespace orbel
