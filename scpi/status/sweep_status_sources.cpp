/*
 * Joins the sweep engine to the status registers through bundles of functions.
 * SweepEngineStatusSources gives the registers functions that read the engine's state and the
 * channels' limit results, and one that installs their handlers as engine hooks. SweepEventsFor
 * wraps a listener list as such handlers. The lambdas hold references to the engine and the list,
 * not copies.
 */
#include "scpi/status/sweep_status_sources.h"

#include "instrument/session_operations.h"
#include "model/channel/channel_accessors.h"
#include "scpi/commands/sweep_engine_access.h"
#include "sweep/sweep_event_listeners.h"

namespace orbel {

std::vector<std::vector<TraceLimitResult>> ChannelsInUseLimitResults(const ChannelViews& views) {
  std::vector<std::vector<TraceLimitResult>> windows;
  for (int i = 0; i < GetChannelCount(views); ++i) {
    TChannel& channel = GetChannel(views, i);
    // Added before the traces are read, so a channel without traces keeps an empty entry and index
    // i still means channel i.
    std::vector<TraceLimitResult>& traces = windows.emplace_back();
    for (int t = 0; t < channel.TraceCount(); ++t) {
      const ChannelTrace& trace = channel.Trace(t);
      traces.push_back({trace.LimitFailed(), trace.RippleLimitFailed()});
    }
  }
  return windows;
}

GlobalStatusSources SweepEngineStatusSources(TScanner& scanner) {
  GlobalStatusSources sources;
  sources.sweepState = [&scanner] { return TriggerStateOf(scanner.SweepState()); };
  sources.windowsInUse = [](const AnalyzerContext* context) { return ChannelsInUseLimitResults(SessionChannels(context)); };
  sources.connectSweepEvents = [&scanner](const SweepEventHandlers& handlers) {
    TScannerStatusHooks hooks;
    // Wrapped only when set: a lambda around an empty std::function would make the hook look set
    // and throw std::bad_function_call when called.
    if (handlers.sweepStateChanged)
      hooks.SweepStateChanged = [changed = handlers.sweepStateChanged](TSweepState s) { changed(TriggerStateOf(s)); };
    if (handlers.sweepCycleComplete)
      hooks.SweepCycleComplete = [complete = handlers.sweepCycleComplete](std::size_t) { complete(); };
    hooks.SweepInterrupted = handlers.sweepInterrupted;
    scanner.SetStatusHooks(std::move(hooks));
  };
  return sources;
}

SweepEventHandlers SweepEventsFor(SweepEventListeners& listeners) {
  // The registers name the engine's states in the engine's order.
  return SweepEventHandlers{[&listeners](TriggerState state) { listeners.StateChanged(static_cast<TSweepState>(state)); },
                            [&listeners] { listeners.CycleComplete(); }, [&listeners] { listeners.Interrupted(); }};
}

}  // namespace orbel
