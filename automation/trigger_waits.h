#pragma once
// The completions of the two trigger members that wait, on the session's engine and its sweep
// events (AnalyzerContext::sweepEvents; without them each completion tests at its slice only):
// - a single sweep: the trigger's checks and the trigger itself now (240, 211, 212); then S_OK
//   at the first sweep-complete event or once the cycle count moved, 239 "TRIG:SING
//   interrupted" at the first sweep-interrupted event or once the engine left MEAS with the
//   count unchanged;
// - a trigger state named by text (the SCPI wait's parse, 220 for another text): S_OK once the
//   state came, latched from the events, so a state shorter than a slice still counts.
// Nothing ends the sweep when the caller goes: it runs on.
#include <memory>
#include <string_view>

#include "automation/pending_completion.h"

namespace orbel {
struct AnalyzerContext;
}

namespace orbel::automation {

std::unique_ptr<PendingCompletion> SingleSweepCompletion(const AnalyzerContext* context, const com::Guid& iid);
std::unique_ptr<PendingCompletion> TriggerStateCompletion(const AnalyzerContext* context, const com::Guid& iid,
                                                          std::string_view target);

}  // namespace orbel::automation
