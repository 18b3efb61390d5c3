// The ADC alignment passes of the engine.
#include "sweep/adjust/adc_alignment.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

void TScanner::RunADCAlignment() {
  if (!threads_) return;
  alignment_.BeginPass(LoadAlignProgramme());
  SendRFOut(true);
  threads_->PushCommands(std::make_shared<const TCommandList>(alignment_.Programme()));
  threads_->OnData = [this] { OnADCAlignData(); };
}

void TScanner::OnADCAlignData() {
  std::vector<TReply> batch;
  if (!threads_ || !threads_->TakeReplies(batch)) return;
  HandleAlignReplies(batch);
}

void TScanner::HandleAlignReplies(std::span<const TReply> replies) {
  if (!alignment_.AddReplies(replies)) return;
  // The finished pass gives up the data callback first; a repeated pass installs it again in
  // RunADCAlignment, while any other verdict leaves it empty for the deferred start.
  if (threads_) threads_->OnData = nullptr;
  const TAlignVerdict verdict = JudgeAlignPass(alignment_.Passes(), alignment_.Levels());
  if (verdict == TAlignVerdict::Again) {
    // The repeat record is pushed ahead of the next pass's programme, and the pass count handed to
    // JudgeAlignPass decides with the levels when repeating ends.
    SendADCAlignStep();
    RunADCAlignment();
    return;
  }
  if (auto start = alignment_.TakeDeferredStart()) start();
  status_.MutableChecks().ADCAlignOk = verdict == TAlignVerdict::Aligned;
}

}  // namespace orbel
