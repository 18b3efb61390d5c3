#pragma once
// The Touchstone export of a trace: the S-parameters of one or two ports as the trace shows
// them (after data math, delay, conversion, time domain and smoothing), or, without the trace's
// processing, the channel's corrected data through the scan range's own writer.
#include <string>
#include <vector>

namespace orbel {

class TTrace;

// Writes "<name>.s<n>p" in the Touchstone folder: n = 1 or 2 ports of the list; separator 1
// blanks, otherwise tabs; format 0 RI, 1 MA, 2 DB. The trace is pointed at each port pair and
// recomputed, then back at its own parameter (also when the export fails). A trace that is no
// S-parameter trace, a format that cannot give complex values (Phase, SWR, GDelay, ExpPhase,
// Imag), a port count other than 1 or 2 or a port outside 0..1 raises "Execution error" (200)
// before any file is touched; a failed save raises "Cannot create file" and keeps the old file.
void WriteTouchstoneTrace(TTrace& trace, const std::string& fileName, int portCount, int separator, int format,
                          const std::vector<int>& ports);

// The main window's choice: with the trace's processing, WriteTouchstoneTrace; otherwise the
// channel's corrected data (two ports through TScanRange::SaveTouchstone2Port).
void SaveTraceTouchstone(TTrace& trace, bool includeTransform, const std::string& fileName, int portCount,
                         int separator, int format, const std::vector<int>& ports);

}  // namespace orbel
