#pragma once
// Fills a limit-line or ripple table the way remote clients replace one: clear, then per row
// insert, type and the value setters in order.
#include <vector>

#include "trace/limit_line.h"
#include "trace/ripple_limit.h"

namespace orbel::test {

inline void FillLimitLine(TLimitLine& line, const std::vector<LimitSegment>& segments) {
  line.Clear();
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    const LimitSegment& s = segments[static_cast<size_t>(i)];
    line.InsertSegment(i);
    line.SetSegmentType(i, s.type);
    line.SetStimulusBegin(i, s.beginStimulus);
    line.SetStimulusEnd(i, s.endStimulus);
    line.SetResponseBegin(i, s.beginResponse);
    line.SetResponseEnd(i, s.endResponse);
  }
}

inline void FillRipple(TRippleLimit& ripple, const std::vector<RippleBand>& bands) {
  ripple.Clear();
  for (int i = 0; i < static_cast<int>(bands.size()); ++i) {
    const RippleBand& b = bands[static_cast<size_t>(i)];
    ripple.InsertBand(i);
    ripple.SetBandType(i, b.type);
    ripple.SetStimulusBegin(i, b.beginStimulus);
    ripple.SetStimulusEnd(i, b.endStimulus);
    ripple.SetRippleLimit(i, b.limit);
  }
}

}  // namespace orbel::test
