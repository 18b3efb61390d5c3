/*
 * Builds the wait for a calibration measurement from three callbacks: a test, a result and an
 * abort. The test and the result share one chain, so the number the test moves on to is the one
 * the result finishes. The abort goes by owner, so it holds for whichever measurement of the chain
 * is running.
 */
#include "automation/sense/cal_measurement_completion.h"

#include <exception>
#include <utility>

#include "calkit/cal_abort.h"
#include "calkit/cal_measure.h"
#include "foundation/errors.h"

namespace orbel::automation {

namespace {

// What the completion's test and its result share: the number waited for, the start still to
// come, and the error of a finish or start made while testing.
struct MeasurementChain {
  std::uint64_t number = 0;
  std::function<std::uint64_t()> next;
  std::exception_ptr error;
};

bool StillWaiting(MeasurementChain& chain) {
  CalMeasureState* state = InstalledCalMeasureState();
  if (!state) return false;
  if (CalMeasurementRunning(*state, chain.number)) return true;
  if (!chain.next || chain.error) return false;
  // Emptied before the call, so the follow-up is started at most once however often the test is
  // polled.
  const std::function<std::uint64_t()> next = std::exchange(chain.next, {});
  try {
    FinishCalMeasurement(*state, chain.number);
    chain.number = next();
  } catch (...) {
    // Kept, not thrown from the test: returning false ends the wait and the result callback
    // rethrows it.
    chain.error = std::current_exception();
    return false;
  }
  // If measurement 7 was followed by 8, this asks about 8 and the wait goes on.
  return CalMeasurementRunning(*state, chain.number);
}

}  // namespace

std::unique_ptr<PendingCompletion> CalMeasurementCompletion(const com::Guid& iid, std::uint64_t number,
                                                            std::uint64_t owner,
                                                            std::function<std::uint64_t()> next) {
  auto chain = std::make_shared<MeasurementChain>();
  chain->number = number;
  chain->next = std::move(next);
  return std::make_unique<PendingCompletion>(
      iid, [chain] { return StillWaiting(*chain); },
      [chain](com::Variant*) {
        // Comes first, because after a failed follow-up the number can still name the earlier
        // measurement.
        if (chain->error) std::rethrow_exception(chain->error);
        CalMeasureState* state = InstalledCalMeasureState();
        if (!state) throw ExecutionError();
        FinishCalMeasurement(*state, chain->number);
        return com::S_OK;
      },
      [owner] { AbortCalMeasurementOf(owner); });
}

}  // namespace orbel::automation
