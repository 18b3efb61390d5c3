/*
 * Parks a command in two steps, a condition that holds while its measurement runs and a follow-up
 * that settles the result; both look the measurement state up again rather than keep a pointer.
 */
#include "scpi/commands/cal_measurement_wait.h"

#include <utility>

#include "calkit/cal_measure.h"
#include "foundation/errors.h"
#include "scpi/parser/scpi_parser.h"

namespace orbel {

void ParkForCalMeasurement(CScpiParser& parser, std::uint64_t number, std::function<void()> next) {
  parser.WaitWhile(
      [number] {
        const CalMeasureState* state = InstalledCalMeasureState();
        return state && CalMeasurementRunning(*state, number);
      },
      [number, &parser, next = std::move(next)] {
        if (parser.Aborted()) return;
        CalMeasureState* state = InstalledCalMeasureState();
        // With the state gone the condition is false too, so the wait ends and lands here.
        if (!state) throw ExecutionError();
        FinishCalMeasurement(*state, number);
        if (next) next();
      });
}

}  // namespace orbel
