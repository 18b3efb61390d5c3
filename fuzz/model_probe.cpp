/*
 * Judges a settings store by its stored segment count alone, and walks a sweep plan row by row
 * through its getters, aborting through Check at the first broken rule.
 */
#include "model_probe.h"

#include "foundation/settings/fast_ini.h"
#include "fuzz_support.h"
#include "model/plan/model_limits.h"
#include "model/stimulus_range.h"

namespace orbel::fuzz {

bool TooManySegmentsToFuzz(const TFastIni& store, const std::string& section) {
  constexpr int kSegmentsWithinTimeLimit = 1000;
  // A missing count reads as 0 and lets the input run; 1000 still runs, 1001 does not.
  return store.ReadInteger(section, "SegmentCount", 0) > kSegmentsWithinTimeLimit;
}

void CheckSegmentTable(const TStimulusRange& plan) {
  const int n = plan.GetSegmentCount();
  Check(n >= 1, "a segment table keeps at least one row");
  long total = 0;
  for (int i = 0; i < n; ++i) {
    Check(plan.GetSegmentPoints(i) >= 1, "a segment holds a point");
    Check(plan.GetSegmentStart(i) <= plan.GetSegmentStop(i), "a segment starts at or below its stop");
    // Touching rows pass: a stop of 2e9 may be followed by a start of 2e9. The last row has no
    // successor to compare.
    if (i + 1 < n) Check(plan.GetSegmentStop(i) <= plan.GetSegmentStart(i + 1), "segments are ordered and apart");
    total += plan.GetSegmentPoints(i);
  }
  Check(total == plan.GetSegmentPointTotal(), "the point total is the sum of the rows");
  Check(total <= CurrentModelLimits().maxPoints, "the rows stay within the model's points");
}

}  // namespace orbel::fuzz
