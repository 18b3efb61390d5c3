#pragma once
// The correction indicator of a trace ("NONE", "COR", "C?", "C!", "RC", "RC?", "RC!"): what
// the remote query and the automation member answer. A plain S-parameter trace reports the
// system correction of its port pair, a receiver trace the receiver correction of its own
// kind (reference tables for R, test tables for T and A..D), a balanced trace none.
#include <string>

namespace orbel {

class ChannelTrace;
class TScanRange;

std::string CorrectionStatusText(const ChannelTrace& trace, TScanRange& range);

}  // namespace orbel
