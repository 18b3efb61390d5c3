#pragma once
// Touchstone files loaded into the active channel: as its measured data (the channel then holds
// its trigger) or into the newest memory of one of its traces. The main window's rows of the
// remote commands call these with its options.
#include <string>
#include <vector>

namespace orbel {

class TTrace;
class TScanRange;
struct TTouchstoneData;

// A file already read as the range's measured data (the range then holds its trigger); false
// when the range refuses it.
bool SetRangeDataFromTouchstone(TScanRange& range, const TTouchstoneData& file, int onePortPort);
// The sweep becomes linear over the first and last of the frequencies with their count (held
// to the model's), unless it is that sweep already; an empty list changes nothing.
void TakeFrequencyGrid(TScanRange& range, const std::vector<double>& frequencies);

// A file already read into the trace's newest memory: a one-port file whatever the trace
// measures, a file of two ports by the parameter of the trace's ports. A trace that showed its
// data only then shows data and memory. False, nothing changed, when the trace refuses it.
bool LoadTouchstoneDataIntoTrace(TTrace& trace, const TTouchstoneData& file, int onePortPort);

// A one- or two-port file (its kind by the extension). The file is read and checked first:
// nothing read, or a port count other than 1 or 2, raises "Execution error" (200) and changes
// nothing. With takeFrequencies the sweep then becomes linear over the file's first and last
// frequency with its point count, unless it already is; onePortPort (0..1) receives a one-port
// file's data.
void LoadTouchstoneIntoChannel(const std::string& path, bool takeFrequencies, int onePortPort);
// The same into trace 0.. of the active channel's memory; a trace that showed its data only
// then shows data and memory.
void LoadTouchstoneIntoTraceMemory(const std::string& path, int trace, bool takeFrequencies, int onePortPort);

}  // namespace orbel
