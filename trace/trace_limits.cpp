#include "trace/trace_limits.h"

namespace orbel {

void TLimitLine::UpdateFailState() { SetFailed(!FailedPoints().empty() || !failedSegments_.empty()); }

}  // namespace orbel
