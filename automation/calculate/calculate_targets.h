#pragma once
// The trace a CALCulate member works on, found anew at every call on the node's session: below
// SELected the channel's active trace (index field 0 the channel), below PARameter(Tr) and
// TRACe(Tr) trace field 1 of channel field 0; the channel's scan range of field 0. The accessors
// check the indices (201, 202).
#include "instrument/session_operations.h"
#include "trace/trace_accessors.h"

namespace orbel::automation {

template <class Node>
TTrace& SelectedTraceOf(const Node& node) {
  return GetActiveTrace(SessionChannels(node.Context()), node.Index(0));
}

template <class Node>
TTrace& IndexedTraceOf(const Node& node) {
  return GetTrace(SessionChannels(node.Context()), node.Index(0), node.Index(1));
}

template <class Node>
TMarkers& MarkerSetOf(const Node& node) {
  return SelectedTraceOf(node).Markers();
}

template <class Node>
TScanRange& ScanRangeOf(const Node& node) {
  return GetScanRange(SessionChannels(node.Context()), node.Index(0));
}

template <class Node>
TChannel& ChannelOf(const Node& node) {
  return GetChannel(SessionChannels(node.Context()), node.Index(0));
}

}  // namespace orbel::automation
