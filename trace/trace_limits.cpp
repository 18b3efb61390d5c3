#include "trace/trace_limits.h"

#include <cmath>

#include "foundation/numeric.h"

namespace orbel {

void TLimitLine::UpdateFailState() { SetFailed(!FailedPoints().empty() || !failedSegments_.empty()); }

void TLimitLine::SetResponseOffset(double offset) {
  if (std::isnan(offset) || IsSameDouble(offset, ResponseOffset)) return;
  ResponseOffset = offset;
  Changed();
}

}  // namespace orbel
