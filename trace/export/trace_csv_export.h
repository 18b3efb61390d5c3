#pragma once
// The CSV export of a channel's traces: the active trace or all of them, as displayed values,
// real and imaginary parts or dB and angle of the measured values.
#include <string>

namespace orbel {

class TChannel;

enum class TCsvSource { Active = 0, All = 1 };

// Source "SourceCSV", value form "FormatCSV" (TCsvValueForm), header, stimulus column and the
// locale's separators. All traces in displayed form with the stimulus column must share the
// x-axis kind of the first, else "The trace stimuli differ" (200) before any file is touched;
// a source or form outside its table raises "Execution error" (200).
void ExportTracesCsv(const TChannel& channel, const std::string& fileName, int source, int form, bool header,
                     bool stimulus, bool localeSeparators);

}  // namespace orbel
