#pragma once
// The completion an automation member returns for a standard measurement it started for its
// own owner identity (calkit/cal_abort.h): pending while that numbered measurement runs, then
// its outcome (its error, or "Execution error" (200) when another start, a preset or an
// abort ended it first); a caller that goes away ends it, and only it.
#include <cstdint>
#include <memory>

#include "automation/pending_completion.h"

namespace orbel::automation {

std::unique_ptr<PendingCompletion> CalMeasurementCompletion(const com::Guid& iid, std::uint64_t number,
                                                            std::uint64_t owner);

}  // namespace orbel::automation
