// The ADC alignment passes of the engine.
#include "sweep/adc_alignment.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

void TScanner::RunADCAlignment() {
  if (!Threads) return;
  AlignProgramme = LoadAlignProgramme();
  AlignRangesDone = 0;
  SendRFOut(true);
  Threads->PushCommands(std::make_shared<const TCommandList>(AlignProgramme));
  Threads->OnData = [this] { OnADCAlignData(); };
}

void TScanner::OnADCAlignData() {
  std::vector<TReply> batch;
  if (!Threads || !Threads->TakeReplies(batch)) return;
  HandleAlignReplies(batch);
}

void TScanner::HandleAlignReplies(std::span<const TReply> replies) {
  for (const TReply& r : replies) {
    const std::uint16_t code = r.Code();
    if (code < 0xFF00) {
      const bool receiver1 = (code & 0x4000) != 0, state1 = (code & 0x8000) != 0;
      const std::size_t at = receiver1 ? 28 : 20;
      AlignLevels[(receiver1 ? 2 : 0) + (state1 ? 0 : 1)] = AlignLevel(r.F32(at), r.F32(at + 4));
    } else if (code == reply::EndOfRange) {
      ++AlignRangesDone;
    }
  }
  if (AlignRangesDone != 2) return;
  ++AlignPasses;
  if (Threads) Threads->OnData = nullptr;
  const TAlignVerdict verdict = JudgeAlignPass(AlignPasses, AlignLevels);
  if (verdict == TAlignVerdict::Again) {
    SendADCAlignStep();
    RunADCAlignment();
    return;
  }
  auto start = std::move(DeferredStart);
  DeferredStart = nullptr;
  if (start) start();
  ADCAlignOk = verdict == TAlignVerdict::Aligned;
}

}  // namespace orbel
