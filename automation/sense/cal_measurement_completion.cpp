#include "automation/sense/cal_measurement_completion.h"

#include "calkit/cal_abort.h"
#include "calkit/cal_measure.h"
#include "foundation/errors.h"

namespace orbel::automation {

std::unique_ptr<PendingCompletion> CalMeasurementCompletion(const com::Guid& iid, std::uint64_t number,
                                                            std::uint64_t owner) {
  return std::make_unique<PendingCompletion>(
      iid,
      [number] {
        const CalMeasureState* state = InstalledCalMeasureState();
        return state && CalMeasurementRunning(*state, number);
      },
      [number](com::Variant*) {
        CalMeasureState* state = InstalledCalMeasureState();
        if (!state) throw ExecutionError();
        FinishCalMeasurement(*state, number);
        return com::S_OK;
      },
      [owner] { AbortCalMeasurementOf(owner); });
}

}  // namespace orbel::automation
