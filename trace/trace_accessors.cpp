/*
 * Passes each look-up to channel_level, which finds the object by its numbers or by what is active
 * and hands it back as a ChannelTrace. AsTrace then narrows it to TTrace, so the class check sits
 * in one place.
 */
#include "trace/trace_accessors.h"

#include "foundation/errors.h"

namespace orbel {
TTrace& AsTrace(ChannelTrace& trace) {
  // The pointer form of dynamic_cast gives null on a class mismatch instead of throwing
  // std::bad_cast, so the program's own error can be raised.
  auto* t = dynamic_cast<TTrace*>(&trace);
  if (!t) throw TracePartsNotInstalled();
  return *t;
}

const TTrace& AsTrace(const ChannelTrace& trace) {
  const auto* t = dynamic_cast<const TTrace*>(&trace);
  if (!t) throw TracePartsNotInstalled();
  return *t;
}

TTrace& GetTrace(const ChannelViews& views, int channel, int trace) {
  return AsTrace(channel_level::GetTrace(views, channel, trace));
}
TTrace& GetActiveChannelTrace(const ChannelViews& views, int trace) {
  return AsTrace(channel_level::GetActiveChannelTrace(views, trace));
}
TTrace& GetActiveTrace(const ChannelViews& views, int channel) {
  return AsTrace(channel_level::GetActiveTrace(views, channel));
}
TTrace& GetActiveTraceOfActiveChannel(const ChannelViews& views) {
  return AsTrace(channel_level::GetActiveTraceOfActiveChannel(views));
}
TTrace& GetTrace(int channel, int trace) { return AsTrace(channel_level::GetTrace(channel, trace)); }
TTrace& GetActiveChannelTrace(int trace) { return AsTrace(channel_level::GetActiveChannelTrace(trace)); }
TTrace& GetActiveTrace(int channel) { return AsTrace(channel_level::GetActiveTrace(channel)); }
TTrace& GetActiveTraceOfActiveChannel() { return AsTrace(channel_level::GetActiveTraceOfActiveChannel()); }

TMarker& GetMarker(TTrace& trace, int marker) { return trace.Markers().Marker(CheckMarkerIndex(trace, marker)); }

TMarker& GetEnabledMarker(TTrace& trace, int marker) {
  // Called for its checks alone. It must stay first, because the next line uses the marker number
  // without checking it.
  channel_level::GetEnabledMarker(trace, marker);
  return trace.Markers().Marker(marker);
}

}  // namespace orbel
