#pragma once
// The global status registers' view of the sweep engine: its sweep state, and its status
// hooks carrying the state changes, completed cycles and interruptions to the registers.
#include "scpi/global_status_sources.h"
#include "sweep/scanner.h"

namespace orbel {

// The engine must outlive the registers made from these sources. The windows in use come
// from the caller (none when empty).
GlobalStatusSources SweepEngineStatusSources(
    TScanner& scanner, std::function<std::vector<std::vector<TraceLimitResult>>()> windowsInUse = {});

}  // namespace orbel
