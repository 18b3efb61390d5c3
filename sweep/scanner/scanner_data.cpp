// Receipt of the returned records and the sweep cycle they drive.
#include "sweep/scanner/scanner.h"

#include "platform/main_thread_ledger.h"

#include <algorithm>

namespace orbel {

void TScanner::SetSweepState(TSweepState state) {
  if (state == sweepState_) return;
  sweepState_ = state;
  if (!run_.Started()) return;
  if (OnSweepStateChanged) OnSweepStateChanged();
  if (OnSweepStateChange) OnSweepStateChange(state);
  if (statusHooks_.SweepStateChanged) statusHooks_.SweepStateChanged(state);
}

void TScanner::EndRequest(bool /*aborted*/) {
  if (!request_.Active()) return;
  request_.Finish();
  if (request_.Range()) request_.Range()->NotifySweepAborted();
}

void TScanner::RequestSweep(TSweepRange& range, int mode) {
  EndRequest(true);
  if (!run_.Sweeping()) return;
  request_.Begin(range, mode);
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
  if (run_.Sweeping()) Restart();
}

TSweepRange* TScanner::GetMeasuringRange() const {
  const bool measuring = sweepState_ == TSweepState::Meas ||
                         (sweepState_ == TSweepState::Wait && TriggerSource == kTriggerSourceExternal && TriggerEvent == 1);
  const std::size_t item = run_.CurrentItem();
  return measuring && item < sweepList_.size() ? sweepList_[item].Range : nullptr;
}

void TScanner::OnDataReceived() {
  platform::MainThreadWorkScope data(platform::MainThreadWork::Data);
  // The batch is taken out of the link first: handlers below may pump messages. It is held
  // here, not in the member, so a nested call (a handler that pumps) cannot swap it away
  // mid-pass; the member only keeps the buffer's capacity between batches.
  std::vector<TReply> batch = std::move(replies_);
  replies_.clear();
  if (!threads_ || !threads_->TakeReplies(batch)) {
    replies_ = std::move(batch);
    return;
  }
  HandleReplies(batch);
  batch.clear();
  replies_ = std::move(batch);
}

void TScanner::HandleReplies(std::span<const TReply> replies) {
  const std::size_t current = run_.CurrentItem();
  TSweepRange* range = current < sweepList_.size() ? sweepList_[current].Range : nullptr;
  bool stored = false, ended = false;
  for (const TReply& r : replies) {
    const std::uint16_t code = r.Code();
    if (code < cmd::kFirstControl) {
      if (!range) continue;
      const std::uint32_t index = r.PointIndex();
      const int source = static_cast<int>(r.SourcePort());
      const int receiver = static_cast<int>(r.ReceiverPort());
      if (index >= range->PointCount() || source > 1 || receiver > 1) continue;
      TScanItem& entry = sweepList_[run_.CurrentItem()];
      if (AvgTrigger && entry.RestartAveraging && range->AveragingOn()) {
        range->ResetAveraging();
        entry.RestartAveraging = false;
      }
      if (sweepState_ == TSweepState::Wait && TriggerSource == kTriggerSourceExternal && TriggerEvent == 0) SetSweepState(TSweepState::Meas);
      if (range->DataHold()) continue;
      stored = true;
      if (receiver_.VcoCalMode() != 0) {
        if (device_.HardwareFamily == 23)
          range->StoreTestBytes(source, index, r);
        else
          range->StoreTestWord(source, index, r.U16(4));
        continue;
      }
      TReply corrected;
      const TReply* waves = &r;
      if (receiver_.ADCLinearityOn()) {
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
        range->StoreImdWaves(status_.ExtenderFault(), source, *waves, index);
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
        status_.AddMeasuredValues(r, device_.HasCurrentMonitor);
        if (OnMeasuredValues) OnMeasuredValues();
        break;
      }
      case reply::ExtenderTemperatures:
        status_.SetExtenderTemperatures(r);
        if (OnExtTemperatures) OnExtTemperatures();
        break;
      case reply::PowerTrip:
        status_.SetPowerTripped({r.U8(4) != 0, r.U8(5) != 0});
        RFOut = false;
        if (OnPowerTrip) OnPowerTrip();
        break;
      case reply::ExtenderStatus: status_.SetExtenderFault(r.U8(4) == 0 || r.U8(5) == 0); break;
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
  TSweepRange* range = sweepList_[run_.CurrentItem()].Range;
  const bool incomplete = range->AveragingOn() && range->AveragingCount() != range->AveragingFactor();
  const bool perPoint = TriggerSource == kTriggerSourceExternal && TriggerEvent == 1;
  if (request_.Active()) {
    if (incomplete) {
      if (request_.Mode() == 0) {
        if (run_.Started()) SetSweepState(TSweepState::Wait);
        StartItem(0);
      } else if (perPoint || !AvgTrigger) {
        ArmTrigger();
      } else {
        StartItem(0);
      }
      return;
    }
    request_.Finish();
    SetSweepState(TSweepState::Hold);
    range->NotifySweepDone();
    if (sweepState_ == TSweepState::Hold && !request_.Active()) {
      BuildSweepList();
      ResumeSweep();
    }
    return;
  }
  if (AvgTrigger && incomplete) {
    if (perPoint)
      ArmExternalTrigger(run_.CurrentItem());
    else
      StartItem(run_.CurrentItem());
    return;
  }
  std::size_t next = run_.CurrentItem() + 1;
  if (range->TriggerMode() == 1) {
    range->SetTriggerModeQuietly(0);
    BuildSweepList();
    next = run_.CurrentItem();
  }
  if (next < sweepList_.size()) {
    StartItem(next);
    return;
  }
  if (OnCycleDone) OnCycleDone();
  if (statusHooks_.SweepCycleComplete) statusHooks_.SweepCycleComplete(sweepList_.size());
  cycles_.Complete(timing_.NowSeconds(), CycleTimeMethod);
  ResumeSweep();
}

}  // namespace orbel
