// The sweep list, the update bracket and the start of a cycle.
#include "sweep/points/control_records.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

void TScanner::ClearSweepList() {
  sweepList_.clear();
  snapshots_.clear();
  pointBoard_->Clear();
}

void TScanner::BeginUpdate() {
  AbortSweep();
  ClearSweepList();
  run_.OpenUpdate();
}

void TScanner::EndUpdate() {
  if (run_.CloseUpdate()) Restart();
}

void TScanner::Restart() {
  AbortSweep();
  BuildSweepList();
  ResumeSweep();
}

void TScanner::AbortSweep() {
  if (sweepState_ != TSweepState::Hold) {
    // Commands of the cycle may be pending in the link while it measures or waits for an
    // external trigger; the start-up alignment sweeps before Started is set.
    const bool pending = sweepState_ == TSweepState::Meas || (sweepState_ == TSweepState::Wait && TriggerSource == kTriggerSourceExternal);
    if (run_.Sweeping() && pending && threads_) threads_->Resync();
    SetSweepState(TSweepState::Hold);
  }
  cycles_.Reset();
}

void TScanner::ResumeSweep() {
  if (alignment_.Deferring()) return;
  cycles_.Start(timing_.NowSeconds());
  if (OnSweepReset) OnSweepReset();
  if (statusHooks_.SweepInterrupted) statusHooks_.SweepInterrupted();
  if (request_.Active()) {
    EndRequest(true);
    AbortSweep();
    BuildSweepList();
  }
  for (TScanItem& item : sweepList_) item.RestartAveraging = true;
  if (!run_.Updating()) ArmTrigger();
}

void TScanner::BuildSweepList() {
  // The link may still hold the old programmes: they are shared, so dropping them is safe.
  ClearSweepList();
  if (run_.Updating()) return;
  for (TSweepRange* r : ranges_) {
    if (!r->SinglePointMode()) continue;
    sweepList_.push_back({r, nullptr, false});
    BuildItemProgramme(sweepList_.back());
    return;
  }
  for (std::size_t i = 0; i < ranges_.size(); ++i) {
    TSweepRange* r = ranges_[i];
    const bool needed = r->IsPathNeeded(0, 0) || r->IsPathNeeded(0, 1) || r->IsPathNeeded(1, 0) || r->IsPathNeeded(1, 1);
    const bool inScope = TriggerScope == 0 || static_cast<int>(i) == activeChannel_;
    if (r->TriggerMode() == 0 || !needed || !inScope) continue;
    sweepList_.push_back({r, nullptr, false});
    BuildItemProgramme(sweepList_.back());
  }
}

void TScanner::BuildRequestList(TSweepRange& range) {
  ClearSweepList();
  const bool needed =
      range.IsPathNeeded(0, 0) || range.IsPathNeeded(0, 1) || range.IsPathNeeded(1, 0) || range.IsPathNeeded(1, 1);
  if (!needed && !range.SinglePointMode()) return;
  sweepList_.push_back({&range, nullptr, false});
  BuildItemProgramme(sweepList_.back());
}

void TScanner::ArmTrigger() {
  if (sweepList_.empty()) {
    SetSweepState(TSweepState::Hold);
    return;
  }
  switch (TriggerSource) {
    case 2:
    case 3: SetSweepState(TSweepState::Wait); break;
    case 1: ArmExternalTrigger(0); break;
    case 0:
      SetSweepState(TSweepState::Wait);
      StartItem(0);
      break;
    default: break;
  }
}

void TScanner::StartItem(std::size_t index) {
  if (!run_.Sweeping() || index >= sweepList_.size()) {
    SetSweepState(TSweepState::Hold);
    return;
  }
  run_.SetCurrentItem(index);
  PublishEntry(sweepList_[index]);
  if (threads_) threads_->PushCommands(sweepList_[index].Commands);
  SetSweepState(TSweepState::Meas);
}

void TScanner::ArmExternalTrigger(std::size_t index) {
  if (!run_.Started() || index >= sweepList_.size()) {
    SetSweepState(TSweepState::Hold);
    return;
  }
  const TCmdRequest arm =
      ArmTriggerRecord(TriggerEvent, TriggerPolarity, TriggerPosition, TriggerDelay, device_.TriggerTimeQuantum);
  PublishEntry(sweepList_[index]);
  if (threads_ && threads_->LockOutQueue()) {
    threads_->QueueCommands(std::make_shared<const TCommandList>(1, arm));
    run_.SetCurrentItem(index);
    threads_->QueueCommands(sweepList_[index].Commands);
    threads_->UnlockOutQueue();
  }
  SetSweepState(TSweepState::Wait);
}

void TScanner::PublishEntry(const TScanItem& item) {
  const auto at = static_cast<std::size_t>(&item - sweepList_.data());
  pointBoard_->Publish(at < snapshots_.size() ? snapshots_[at] : nullptr);
}

}  // namespace orbel
