/*
 * Changes channel trigger modes and fires software triggers, throwing a typed error when the
 * present state forbids the request. The channel functions write the mode into scan ranges reached
 * through the caller's views. The two fire functions leave the modes alone and question the engine
 * about readiness, sweep state and trigger source before firing.
 */
#include "sweep/trigger_operations.h"

#include "foundation/errors.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_services.h"
#include "model/scan_range.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

namespace {

TScanner& Existing(TScanner* engine) {
  if (!engine) throw AnalyzerNotReady();
  return *engine;
}

}  // namespace

void InitiateChannel(const ChannelViews& channels, int channel) {
  TScanRange& range = GetScanRange(channels, channel);
  // Continuous is refused as well as single, so a second call while the mode is still single
  // throws and changes nothing.
  if (range.Raw().TriggerMode != kTriggerHold) throw InitIgnored();
  range.Raw().SetTriggerMode(kTriggerSingle);
}

void SetChannelContinuous(const ChannelViews& channels, int channel, bool on) {
  GetScanRange(channels, channel).Raw().SetTriggerMode(on ? kTriggerContinuous : kTriggerHold);
}

bool ChannelContinuous(const ChannelViews& channels, int channel) {
  return GetScanRange(channels, channel).Raw().TriggerMode == kTriggerContinuous;
}

void SetAllChannelsContinuous(const ChannelViews& channels, bool on) {
  const int mode = on ? kTriggerContinuous : kTriggerHold;
  for (int i = 0; i < GetMaxChannelCount(); ++i) GetRawScanRange(channels, i).Raw().SetTriggerMode(mode);
}

void HoldChannelsInUse(const ChannelViews& channels) {
  for (int i = 0; i < GetChannelCount(channels); ++i) GetScanRange(channels, i).Raw().SetTriggerMode(kTriggerHold);
}

void AbortSweeps(TScanner* scanner, const ChannelViews& channels) {
  // Without an engine only the bracket is skipped; the modes still change.
  if (scanner) scanner->BeginUpdate();
  // Only channels in use are visited, so no index check fails between the bracket's ends.
  const auto views = channels.Views();
  for (int i = 0; i < channels.ViewCount() && i < static_cast<int>(views.size()); ++i) {
    // An empty view slot is passed over, and later channels are still visited.
    if (!views[static_cast<std::size_t>(i)]) continue;
    TScanRange& range = *views[static_cast<std::size_t>(i)]->ScanRange;
    if (range.Raw().TriggerMode == kTriggerSingle) range.Raw().SetTriggerMode(kTriggerHold);
  }
  if (scanner) scanner->EndUpdate();
}

void FireManualTrigger(TScanner* engine) {
  TScanner& scanner = Existing(engine);
  if (!scanner.Ready()) throw AnalyzerNotReady();
  // Tested before the source: an engine on the external source that is not waiting reports
  // TriggerNotWaiting, not InvalidTriggerSource.
  if (scanner.SweepState() != TSweepState::Wait)
    throw TriggerNotWaiting();
  if (scanner.Settings().TriggerSource == kTriggerSourceExternal) throw InvalidTriggerSource();
  scanner.FireTrigger();
}

void FireBusTrigger(TScanner* engine, bool quiet) {
  if (!engine && quiet) return;
  TScanner& scanner = Existing(engine);
  // Tested before readiness: with another source, even a call that is not quiet returns without
  // error on an unready engine.
  if (scanner.Settings().TriggerSource != kTriggerSourceBus) return;
  if (!scanner.Ready()) {
    if (quiet) return;
    throw AnalyzerNotReady();
  }
  if (scanner.SweepState() != TSweepState::Wait) {
    if (quiet) return;
    throw TriggerIgnored();
  }
  scanner.FireTrigger();
}

}  // namespace orbel
