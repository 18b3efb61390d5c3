#pragma once
// The completion of a calibration measurement that an automation member started, in the shape
// of the SCPI commands' parked wait: pending while the numbered measurement runs, then its
// outcome. The member's caller owns it (a NextIdentity of calkit/cal_abort.h), so a caller that
// goes away ends that measurement only.
#include <cstdint>
#include <functional>
#include <memory>

#include "automation/pending_completion.h"

namespace orbel::automation {

// Measurement number for owner: its error, or "Execution error" (200) when it was ended before
// storing its data. `next`, when given, starts the following measurement once this one has
// stored its data and returns its number, which the completion then waits for (a receiver
// calibration's test and reference receivers); a refused next start is the outcome.
std::unique_ptr<PendingCompletion> CalMeasurementCompletion(const com::Guid& iid, std::uint64_t number,
                                                            std::uint64_t owner,
                                                            std::function<std::uint64_t()> next = {});

}  // namespace orbel::automation
