#include "sweep/trigger_operations.h"

#include "foundation/abort.h"
#include "model/channel_accessors.h"
#include "model/scan_range.h"
#include "sweep/scanner_module.h"

namespace orbel {

namespace {

TScanner& ReadyScanner() {
  TScanner& scanner = RequiredScanner();
  if (!scanner.Ready()) throw EAbort("Analyzer not ready", 240);
  return scanner;
}

}  // namespace

void InitiateChannel(int channel) {
  TScanRange& range = GetScanRange(channel);
  if (range.TriggerMode != kTriggerHold) throw EAbort("Init ignored", 213);
  range.SetTriggerMode(kTriggerSingle);
}

void SetChannelContinuous(int channel, bool on) {
  GetScanRange(channel).SetTriggerMode(on ? kTriggerContinuous : kTriggerHold);
}

bool ChannelContinuous(int channel) { return GetScanRange(channel).TriggerMode == kTriggerContinuous; }

void SetAllChannelsContinuous(bool on) {
  const int mode = on ? kTriggerContinuous : kTriggerHold;
  for (int i = 0; i < GetMaxChannelCount(); ++i) GetRawScanRange(i).SetTriggerMode(mode);
}

void HoldChannelsInUse() {
  for (int i = 0; i < GetChannelCount(); ++i) GetScanRange(i).SetTriggerMode(kTriggerHold);
}

void AbortSweeps() {
  TScanner* scanner = InstalledScanner();
  if (scanner) scanner->BeginUpdate();
  // Only channels in use are visited, so no index check fails between the bracket's ends.
  for (int i = 0; i < GetChannelCount(); ++i) {
    TScanRange& range = GetScanRange(i);
    if (range.TriggerMode == kTriggerSingle) range.SetTriggerMode(kTriggerHold);
  }
  if (scanner) scanner->EndUpdate();
}

void FireManualTrigger() {
  TScanner& scanner = ReadyScanner();
  if (scanner.SweepState() != TSweepState::Wait)
    throw EAbort("Trigger system is not in the trigger wait state", 211);
  if (scanner.TriggerSource == kTriggerSourceExternal) throw EAbort("Invalid trigger source", 212);
  scanner.FireTrigger();
}

void FireBusTrigger() {
  TScanner& scanner = RequiredScanner();
  if (scanner.TriggerSource != kTriggerSourceBus) return;
  if (!scanner.Ready()) throw EAbort("Analyzer not ready", 240);
  if (scanner.SweepState() != TSweepState::Wait) throw EAbort("Trigger ignored", 211);
  scanner.FireTrigger();
}

}  // namespace orbel
