/*
 * Checks that the trace can show the values before storing anything, then writes them under its
 * receiver and source port, recalculates and announces the change.
 */
#include "trace/trace_measured_data.h"

#include "foundation/errors.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "trace/trace.h"

namespace orbel {

void SetTraceMeasuredData(TTrace& trace, std::span<const double> values) {
  if (trace.Kind() != kMeasSParameter || trace.IsBalanced()) throw ExecutionError();
  trace.ScanRange().SetMeasuredData(trace.Receiver(), trace.Source(), values);
  trace.Recalculate();
  trace.Changed();
}

}  // namespace orbel
