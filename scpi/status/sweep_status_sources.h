#pragma once
// The global status registers' view of the sweep engine: its sweep state, and its status
// hooks carrying the state changes, completed cycles and interruptions to the registers.
#include "scpi/status/global_status_sources.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

class ChannelViews;
class SweepEventListeners;

// The windows in use as the registers see them: the channels in use, each with its traces'
// limit and ripple limit results.
std::vector<std::vector<TraceLimitResult>> ChannelsInUseLimitResults(const ChannelViews& views);

// The windows in use are the channels of the registers' session (SessionChannels: without a
// session, the installed ones). The engine must outlive the registers made from these sources.
GlobalStatusSources SweepEngineStatusSources(TScanner& scanner);

// The registers' sweep events passed on to a list of listeners (TGPIB::SetSweepListener), for
// the waits that no connection relays; the list must outlive the registers' use of them.
SweepEventHandlers SweepEventsFor(SweepEventListeners& listeners);

}  // namespace orbel
