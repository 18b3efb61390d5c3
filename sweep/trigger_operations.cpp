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

void InitiateChannel(int channel) {
  TScanRange& range = GetScanRange(channel);
  if (range.Raw().TriggerMode != kTriggerHold) throw InitIgnored();
  range.Raw().SetTriggerMode(kTriggerSingle);
}

void SetChannelContinuous(int channel, bool on) {
  GetScanRange(channel).Raw().SetTriggerMode(on ? kTriggerContinuous : kTriggerHold);
}

bool ChannelContinuous(int channel) { return GetScanRange(channel).Raw().TriggerMode == kTriggerContinuous; }

void SetAllChannelsContinuous(bool on) {
  const int mode = on ? kTriggerContinuous : kTriggerHold;
  for (int i = 0; i < GetMaxChannelCount(); ++i) GetRawScanRange(i).Raw().SetTriggerMode(mode);
}

void HoldChannelsInUse() {
  for (int i = 0; i < GetChannelCount(); ++i) GetScanRange(i).Raw().SetTriggerMode(kTriggerHold);
}

void AbortSweeps(TScanner* scanner, const ChannelViews& channels) {
  if (scanner) scanner->BeginUpdate();
  // Only channels in use are visited, so no index check fails between the bracket's ends.
  const auto views = channels.Views();
  for (int i = 0; i < channels.ViewCount() && i < static_cast<int>(views.size()); ++i) {
    if (!views[static_cast<std::size_t>(i)]) continue;
    TScanRange& range = *views[static_cast<std::size_t>(i)]->ScanRange;
    if (range.Raw().TriggerMode == kTriggerSingle) range.Raw().SetTriggerMode(kTriggerHold);
  }
  if (scanner) scanner->EndUpdate();
}

void FireManualTrigger(TScanner* engine) {
  TScanner& scanner = Existing(engine);
  if (!scanner.Ready()) throw AnalyzerNotReady();
  if (scanner.SweepState() != TSweepState::Wait)
    throw TriggerNotWaiting();
  if (scanner.Settings().TriggerSource == kTriggerSourceExternal) throw InvalidTriggerSource();
  scanner.FireTrigger();
}

void FireBusTrigger(TScanner* engine) {
  TScanner& scanner = Existing(engine);
  if (scanner.Settings().TriggerSource != kTriggerSourceBus) return;
  if (!scanner.Ready()) throw AnalyzerNotReady();
  if (scanner.SweepState() != TSweepState::Wait) throw TriggerIgnored();
  scanner.FireTrigger();
}

}  // namespace orbel
