#pragma once
// Max and min hold of displayed values.
#include "trace/values/display_formats.h"
#include "trace/values/value_pair.h"

namespace orbel {

enum class HoldType { Off = 0, Max = 1, Min = 2 };

// The value to show when `next` arrives where `held` is shown: the larger (max) or smaller
// (min) of the two, by the value on a rectangular diagram and by the magnitude on a Smith or
// polar chart. A NaN on either side lets `next` through, so a NaN never sticks.
ValuePair ApplyHold(HoldType type, ChartKind chart, const ValuePair& held, const ValuePair& next);

}  // namespace orbel
