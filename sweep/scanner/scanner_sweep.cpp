// The sweep list, the update bracket and the start of a cycle.
#include "sweep/control_records.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

void TScanner::ClearSweepList() {
  sweepList_.clear();
  snapshots_.clear();
  PointBoard->Clear();
}

void TScanner::BeginUpdate() {
  AbortSweep();
  ClearSweepList();
  ++UpdateCount;
}

void TScanner::EndUpdate() {
  if (UpdateCount > 0) --UpdateCount;
  if (UpdateCount == 0) Restart();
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
    if ((Started || Aligning) && pending && Threads) Threads->Resync();
    SetSweepState(TSweepState::Hold);
  }
  CycleTimeReset = true;
}

void TScanner::ResumeSweep() {
  if (DeferredStart) return;
  CycleStart = timing_.NowSeconds();
  if (OnSweepReset) OnSweepReset();
  if (StatusHooks.SweepInterrupted) StatusHooks.SweepInterrupted();
  if (RequestActive) {
    EndRequest(true);
    AbortSweep();
    BuildSweepList();
  }
  for (TScanItem& item : sweepList_) item.RestartAveraging = true;
  if (UpdateCount == 0) ArmTrigger();
}

void TScanner::BuildSweepList() {
  // The link may still hold the old programmes: they are shared, so dropping them is safe.
  ClearSweepList();
  if (UpdateCount != 0) return;
  for (TSweepRange* r : ranges_) {
    if (!r->SinglePointMode()) continue;
    sweepList_.push_back({r, nullptr, false});
    BuildItemProgramme(sweepList_.back());
    return;
  }
  for (std::size_t i = 0; i < ranges_.size(); ++i) {
    TSweepRange* r = ranges_[i];
    const bool needed = r->IsPathNeeded(0, 0) || r->IsPathNeeded(0, 1) || r->IsPathNeeded(1, 0) || r->IsPathNeeded(1, 1);
    const bool inScope = TriggerScope == 0 || static_cast<int>(i) == ActiveChannel;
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
  if ((!Started && !Aligning) || index >= sweepList_.size()) {
    SetSweepState(TSweepState::Hold);
    return;
  }
  CurrentItem = index;
  PublishEntry(sweepList_[index]);
  if (Threads) Threads->PushCommands(sweepList_[index].Commands);
  SetSweepState(TSweepState::Meas);
}

void TScanner::ArmExternalTrigger(std::size_t index) {
  if (!Started || index >= sweepList_.size()) {
    SetSweepState(TSweepState::Hold);
    return;
  }
  const TCmdRequest arm =
      ArmTriggerRecord(TriggerEvent, TriggerPolarity, TriggerPosition, TriggerDelay, Device.TriggerTimeQuantum);
  PublishEntry(sweepList_[index]);
  if (Threads && Threads->LockOutQueue()) {
    Threads->QueueCommands(std::make_shared<const TCommandList>(1, arm));
    CurrentItem = index;
    Threads->QueueCommands(sweepList_[index].Commands);
    Threads->UnlockOutQueue();
  }
  SetSweepState(TSweepState::Wait);
}

void TScanner::PublishEntry(const TScanItem& item) {
  const auto at = static_cast<std::size_t>(&item - sweepList_.data());
  PointBoard->Publish(at < snapshots_.size() ? snapshots_[at] : nullptr);
}

}  // namespace orbel
