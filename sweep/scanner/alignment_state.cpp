/*
 * Files a batch of alignment replies, levels by receiver and state and range ends by counting, and
 * tells when the pass is over.
 */
#include "sweep/scanner/alignment_state.h"

#include "sweep/adjust/adc_alignment.h"

namespace orbel {

bool TAlignmentState::AddReplies(std::span<const TReply> replies) {
  for (const TReply& r : replies) {
    const std::uint16_t code = r.Code();
    if (code < 0xFF00) {
      const bool receiver1 = (code & 0x4000) != 0, state1 = (code & 0x8000) != 0;
      const std::size_t at = receiver1 ? 28 : 20;
      // Code 0x4000 means receiver 1, state 0: its floats at 28 and 32 give slot 2 + 1 = 3.
      levels_[(receiver1 ? 2 : 0) + (state1 ? 0 : 1)] = AlignLevel(r.F32(at), r.F32(at + 4));
    } else if (code == reply::EndOfRange) {
      ++rangesDone_;
    }
  }
  if (rangesDone_ != 2) return false;
  ++passes_;
  return true;
}

}  // namespace orbel
