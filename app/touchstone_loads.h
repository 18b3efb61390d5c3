#pragma once
// Touchstone files loaded into the active channel: as its measured data (the channel then holds
// its trigger) or into the newest memory of one of its traces. The remote loaders and the import
// keys share one read-and-check step, so that a file refused changes nothing: neither the sweep
// nor any parameter.
#include <string>
#include <vector>

namespace orbel {

class ChannelViews;
class TAnalyzer;
class TTrace;
class TScanRange;
struct TTouchstoneData;

// The whole file fit to load: one or two ports, a frequency list of finite values in one
// direction, and each of the port count's parameter lists as long as it. A descending file is
// turned round (frequencies and lists together), so that the loaders see ascending frequencies.
// False, the data as they were, when the file is unfit.
bool CheckTouchstoneData(TTouchstoneData& file);
// A one- or two-port file (its kind by the extension) read and checked as above; an unfit file,
// or one that does not read, raises "Execution error" (200).
TTouchstoneData ReadCheckedTouchstone(const std::string& path);
// The trace measures an S-parameter that a checked file holds: any for a one-port file (its
// port stands at onePortPort), the trace's own for a two-port file.
bool TraceTakesTouchstone(const TTrace& trace, const TTouchstoneData& file, int onePortPort);

// A checked file as the range's measured data (the range then holds its trigger); false when
// the range refuses it.
bool SetRangeDataFromTouchstone(TScanRange& range, const TTouchstoneData& file, int onePortPort);
// The sweep becomes linear over the first and last of the frequencies with their count (held
// to the model's), unless it has these points already; an empty list changes nothing.
void TakeFrequencyGrid(TScanRange& range, const std::vector<double>& frequencies);

// A checked file into the trace's newest memory (see TraceTakesTouchstone). A trace that showed
// its data only then shows data and memory. False, nothing changed, when the trace refuses it.
bool LoadTouchstoneDataIntoTrace(TTrace& trace, const TTouchstoneData& file, int onePortPort);

// The remote loads into the active channel of `channels`: the file read and checked first (200,
// nothing changed, when it is unfit); with takeFrequencies the active channel's sweep then
// follows the file's frequencies (TakeFrequencyGrid); onePortPort (0..1) receives a one-port
// file's data.
void LoadTouchstoneIntoChannel(const std::string& path, const ChannelViews& channels, bool takeFrequencies,
                               int onePortPort);
// The same into trace 0.. of the active channel's memory; a trace that does not take the file
// is refused with 200 before anything changes.
void LoadTouchstoneIntoTraceMemory(const std::string& path, const ChannelViews& channels, int trace,
                                   bool takeFrequencies, int onePortPort);
// Both with the analyzer's options: its load-frequency switch and its one-port file's port (the
// remote commands and the window's services).
void LoadTouchstoneIntoChannel(const std::string& path, const ChannelViews& channels, const TAnalyzer& analyzer);
void LoadTouchstoneIntoTraceMemory(const std::string& path, const ChannelViews& channels, int trace,
                                   const TAnalyzer& analyzer);

}  // namespace orbel
