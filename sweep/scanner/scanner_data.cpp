// Receipt of the returned records and the sweep cycle they drive.
#include "sweep/scanner/scanner.h"

#include "platform/main_thread_ledger.h"

#include <algorithm>

namespace orbel {

void TScanner::SetSweepState(TSweepState state) {
  if (state == sweepState_) return;
  sweepState_ = state;
  if (!Started) return;
  if (OnSweepStateChanged) OnSweepStateChanged();
  if (OnSweepStateChange) OnSweepStateChange(state);
  if (StatusHooks.SweepStateChanged) StatusHooks.SweepStateChanged(state);
}

void TScanner::EndRequest(bool /*aborted*/) {
  if (!RequestActive) return;
  RequestActive = false;
  if (RequestRange) RequestRange->NotifySweepAborted();
}

void TScanner::RequestSweep(TSweepRange& range, int mode) {
  EndRequest(true);
  if (!Started && !Aligning) return;
  RequestActive = true;
  RequestRange = &range;
  RequestMode = mode;
  AbortSweep();
  BuildRequestList(range);
  if (mode == 0) {
    SetSweepState(TSweepState::Wait);
    StartItem(0);
  } else {
    ArmTrigger();
  }
}

void TScanner::OnRangeChanged() {
  if (Started || Aligning) Restart();
}

TSweepRange* TScanner::GetMeasuringRange() const {
  const bool measuring = sweepState_ == TSweepState::Meas ||
                         (sweepState_ == TSweepState::Wait && TriggerSource == kTriggerSourceExternal && TriggerEvent == 1);
  return measuring && CurrentItem < sweepList_.size() ? sweepList_[CurrentItem].Range : nullptr;
}

void TScanner::MeasureCycleTime() {
  const double t = timing_.NowSeconds() - CycleStart;
  if (CycleTimeReset) {
    CycleTimeReset = false;
    CycleTime = t;
  } else if (CycleTimeMethod == 1) {
    CycleTime = std::max(CycleTime, t);
  } else {
    const double hi = std::max(t, CycleTime), lo = std::min(t, CycleTime);
    const double r = lo > 0 ? hi / lo : 2.0;
    if (r >= 1.05) {
      CycleTime = t;
    } else {
      const double k = std::min(3 * t, 1.0);
      CycleTime = (1 - k) * CycleTime + k * t;
    }
  }
}

void TScanner::OnDataReceived() {
  platform::MainThreadWorkScope data(platform::MainThreadWork::Data);
  // The batch is taken out of the link first: handlers below may pump messages. It is held
  // here, not in the member, so a nested call (a handler that pumps) cannot swap it away
  // mid-pass; the member only keeps the buffer's capacity between batches.
  std::vector<TReply> batch = std::move(replies_);
  replies_.clear();
  if (!Threads || !Threads->TakeReplies(batch)) {
    replies_ = std::move(batch);
    return;
  }
  HandleReplies(batch);
  batch.clear();
  replies_ = std::move(batch);
}

void TScanner::HandleReplies(std::span<const TReply> replies) {
  TSweepRange* range = CurrentItem < sweepList_.size() ? sweepList_[CurrentItem].Range : nullptr;
  bool stored = false, ended = false;
  for (const TReply& r : replies) {
    const std::uint16_t code = r.Code();
    if (code < cmd::kFirstControl) {
      if (!range) continue;
      const std::uint32_t index = r.PointIndex();
      const int source = static_cast<int>(r.SourcePort());
      const int receiver = static_cast<int>(r.ReceiverPort());
      if (index >= range->PointCount() || source > 1 || receiver > 1) continue;
      TScanItem& item = sweepList_[CurrentItem];
      if (AvgTrigger && item.RestartAveraging && range->AveragingOn()) {
        range->ResetAveraging();
        item.RestartAveraging = false;
      }
      if (sweepState_ == TSweepState::Wait && TriggerSource == kTriggerSourceExternal && TriggerEvent == 0) SetSweepState(TSweepState::Meas);
      if (range->DataHold()) continue;
      stored = true;
      if (VcoCalMode != 0) {
        if (Device.HardwareFamily == 23)
          range->StoreTestBytes(source, index, r);
        else
          range->StoreTestWord(source, index, r.U16(4));
        continue;
      }
      TReply corrected;
      const TReply* waves = &r;
      if (ADCLinearityOn) {
        const bool srcr = range->OffsetType() == 1;
        corrected = r;
        ApplyADCLinearity(corrected, range->Point(index).PortFrequency[srcr ? 1 : receiver]);
        waves = &corrected;
      }
      if (range->FomEnabled() && range->OffsetType() == 0) {
        range->StorePortWaves(receiver, source, *waves, index);
      } else if (range->FomEnabled() && range->OffsetType() == 1) {
        range->StoreSrcrWaves(source, index, *waves);
      } else if (range->RejectIMD()) {
        range->StoreImdWaves(ExtenderFault, source, *waves, index);
      } else {
        range->StoreWaves(source, index, *waves);
      }
      continue;
    }
    switch (code) {
      case reply::EndOfRange:
        if (range) ended = true;
        break;
      case reply::MeasuredValues: {
        const double n = TemperatureCount;
        Temperature = (r.BigEndianTemperature(4) + n * Temperature) / (n + 1);
        Temperatures[0] = (r.BigEndianTemperature(8) + n * Temperatures[0]) / (n + 1);
        if (TemperatureCount < TemperatureDepth) ++TemperatureCount;
        if (Device.HasCurrentMonitor) SupplyCurrent = r.U16(12) * 2.81 / 65535;
        if (OnMeasuredValues) OnMeasuredValues();
        break;
      }
      case reply::ExtenderTemperatures:
        Temperatures[1] = r.BigEndianTemperature(4);
        Temperatures[2] = r.BigEndianTemperature(6);
        ExtTemperaturesValid = true;
        if (OnExtTemperatures) OnExtTemperatures();
        break;
      case reply::PowerTrip:
        PowerTripped = {r.U8(4) != 0, r.U8(5) != 0};
        RFOut = false;
        if (OnPowerTrip) OnPowerTrip();
        break;
      case reply::ExtenderStatus: ExtenderFault = r.U8(4) == 0 || r.U8(5) == 0; break;
      default: break;
    }
  }
  if (stored) range->RefreshTraceRequests();
  if (ended) {
    range->NotifySweepEnd();
    NextCycle();
  }
}

void TScanner::NextCycle() {
  TSweepRange* range = sweepList_[CurrentItem].Range;
  const bool incomplete = range->AveragingOn() && range->AveragingCount() != range->AveragingFactor();
  const bool perPoint = TriggerSource == kTriggerSourceExternal && TriggerEvent == 1;
  if (RequestActive) {
    if (incomplete) {
      if (RequestMode == 0) {
        if (Started) SetSweepState(TSweepState::Wait);
        StartItem(0);
      } else if (perPoint || !AvgTrigger) {
        ArmTrigger();
      } else {
        StartItem(0);
      }
      return;
    }
    RequestActive = false;
    SetSweepState(TSweepState::Hold);
    range->NotifySweepDone();
    if (sweepState_ == TSweepState::Hold && !RequestActive) {
      BuildSweepList();
      ResumeSweep();
    }
    return;
  }
  if (AvgTrigger && incomplete) {
    if (perPoint)
      ArmExternalTrigger(CurrentItem);
    else
      StartItem(CurrentItem);
    return;
  }
  std::size_t next = CurrentItem + 1;
  if (range->TriggerMode() == 1) {
    range->SetTriggerModeQuietly(0);
    BuildSweepList();
    next = CurrentItem;
  }
  if (next < sweepList_.size()) {
    StartItem(next);
    return;
  }
  if (OnCycleDone) OnCycleDone();
  if (StatusHooks.SweepCycleComplete) StatusHooks.SweepCycleComplete(sweepList_.size());
  MeasureCycleTime();
  ++CycleCount;
  ResumeSweep();
}

}  // namespace orbel
