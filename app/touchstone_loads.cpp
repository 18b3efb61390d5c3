/*
 * Loads go through fixed stages: a file is read, checked and turned to ascending order while it is
 * still only a local value, and only then does anything in the channel change. The two loaders
 * that take the options directly run these stages themselves: they read the file, move the active
 * channel's sweep to its grid if asked, and hand over the data, raising ExecutionError when a
 * stage refuses. The trace loader also tests the trace before the sweep moves. The overloads
 * taking the analyzer read the two options from it and forward. No state is kept here between
 * calls.
 */
#include "app/touchstone_loads.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/errors.h"
#include "instrument/analyzer.h"
#include "model/channel/channel_accessors.h"
#include "model/plan/model_limits.h"
#include "model/scan_range.h"
#include "model/touchstone_read.h"
#include "trace/external_data.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_settings.h"

namespace orbel {
namespace {

// The parameter lists that a file of its port count carries.
std::vector<std::vector<Complex>*> TouchstoneLists(TTouchstoneData& file) {
  // The pointers lead into the caller's file, so they hold only while it lives. A port count other
  // than 1 gives four lists, which is why the check rules out other counts before it calls this.
  if (file.Ports == 1) return {&file.S11};
  return {&file.S11, &file.S21, &file.S12, &file.S22};
}

}  // namespace

// Each test comes before the reversal, so a false result leaves the data untouched.
bool CheckTouchstoneData(TTouchstoneData& file) {
  if (file.Ports != 1 && file.Ports != 2) return false;
  const std::vector<double>& f = file.Frequencies;
  // Comparisons with NaN are false, so the order tests below would let 1, NaN, 2 through as
  // ascending; it has to be caught here.
  if (f.empty() || !std::all_of(f.begin(), f.end(), [](double x) { return std::isfinite(x); })) return false;
  const std::vector<std::vector<Complex>*> lists = TouchstoneLists(file);
  for (const std::vector<Complex>* list : lists)
    if (list->size() != f.size()) return false;
  // Each search looks for a neighbouring pair that breaks its order. Equal neighbours break both,
  // so 1, 2, 2, 3 is refused, while a single frequency has no pair, counts as ascending and stays
  // as it is.
  const bool ascending = std::adjacent_find(f.begin(), f.end(), std::greater_equal<>()) == f.end();
  const bool descending = std::adjacent_find(f.begin(), f.end(), std::less_equal<>()) == f.end();
  if (!ascending && !descending) return false;
  if (!ascending) {
    // Frequencies 3, 2, 1 with S11 values a, b, c become 1, 2, 3 with c, b, a; turning only one
    // side would pair values with the wrong frequencies.
    std::reverse(file.Frequencies.begin(), file.Frequencies.end());
    for (std::vector<Complex>* list : lists) std::reverse(list->begin(), list->end());
  }
  return true;
}

TTouchstoneData ReadCheckedTouchstone(const std::string& path) {
  TTouchstoneData file = ReadTouchstoneFile(path);
  if (!CheckTouchstoneData(file)) throw ExecutionError();
  return file;
}

bool TraceTakesTouchstone(const TTrace& trace, const TTouchstoneData& file, int onePortPort) {
  if (trace.Kind() != kMeasSParameter) return false;
  // A one-port file is accepted without a lookup; for a two-port file a null result means that it
  // holds nothing for this trace's receiver and source.
  return file.Ports == 1 || FindTouchstoneParameter(file, onePortPort, trace.Receiver(), trace.Source()) != nullptr;
}

void TakeFrequencyGrid(TScanRange& range, const std::vector<double>& frequencies) {
  if (frequencies.empty() || range.Plan().MatchesFrequencies(frequencies)) return;
  const double first = frequencies.front(), last = frequencies.back();
  // The ends are sorted, so a descending list 3, 2, 1 gives start 1 and stop 3 as well.
  const double start = std::min(first, last), stop = std::max(first, last);
  const auto count = frequencies.size();
  // Unevenly spaced files need this second test: 1, 2, 4 turns into a linear sweep from 1 to 4
  // with 3 points, whose middle point is 2.5. The same file loaded again does not match point by
  // point, but its ends and count do, and the rebuild is spared.
  if (range.Plan().SweepType == kSweepLin && static_cast<std::size_t>(range.Plan().Count()) == count &&
      range.Plan().FrequencyStart == start && range.Plan().FrequencyStop == stop)
    return;
  // One rebuild of the points for the four settings, not one each (a large file's grid costs
  // a rebuild of as many points).
  range.Plan().BeginUpdate();
  range.Plan().SetSweepType(kSweepLin);
  range.Plan().SetStartFrequency(start);
  range.Plan().SetStopFrequency(stop);
  // SetPoints holds the count to the model's; the count is bounded first so that it converts.
  range.Plan().SetPoints(static_cast<int>(std::min<std::size_t>(count, static_cast<std::size_t>(CurrentModelLimits().maxPoints))));
  range.Plan().EndUpdate();
}

bool SetRangeDataFromTouchstone(TScanRange& range, const TTouchstoneData& file, int onePortPort) {
  // The range receives the lists by position, with S12 before S21, unlike the order in
  // TouchstoneLists.
  const std::vector<std::vector<Complex>> params =
      file.Ports == 1 ? std::vector<std::vector<Complex>>{file.S11}
                      : std::vector<std::vector<Complex>>{file.S11, file.S12, file.S21, file.S22};
  return range.SetDataFromTouchstone(file.Frequencies, params, onePortPort, file.Ports);
}

bool LoadTouchstoneDataIntoTrace(TTrace& trace, const TTouchstoneData& file, int onePortPort) {
  // In the one-port case only S11 is passed on, and onePortPort plays no part.
  const bool loaded = file.Ports == 1 ? trace.Memories().LoadMemoryData(file.Frequencies, file.S11)
                                      : trace.Memories().LoadTouchstoneIntoMemory(file, onePortPort);
  // Only a trace showing data alone is switched; one with another display setting keeps it, as
  // does one whose load failed.
  if (loaded && trace.Settings().TraceDisplay == kDisplayData) trace.SetTraceDisplay(kDisplayDataAndMemory);
  return loaded;
}

void LoadTouchstoneIntoChannel(const std::string& path, const ChannelViews& channels, bool takeFrequencies,
                               int onePortPort) {
  const TTouchstoneData file = ReadCheckedTouchstone(path);
  TScanRange& range = GetActiveScanRange(channels);
  if (takeFrequencies) TakeFrequencyGrid(range, file.Frequencies);
  if (!SetRangeDataFromTouchstone(range, file, onePortPort)) throw ExecutionError();
}

void LoadTouchstoneIntoTraceMemory(const std::string& path, const ChannelViews& channels, int trace,
                                   bool takeFrequencies, int onePortPort) {
  const TTouchstoneData file = ReadCheckedTouchstone(path);
  TChannel& channel = GetActiveChannel(channels);
  TTrace& target = AsTrace(channel.Trace(CheckTraceIndex(channel, trace)));
  // This test stands before the sweep is touched, so a trace that cannot take the file leaves the
  // channel's grid alone.
  if (!TraceTakesTouchstone(target, file, onePortPort)) throw ExecutionError();
  if (takeFrequencies) TakeFrequencyGrid(*channel.ScanRange, file.Frequencies);
  if (!LoadTouchstoneDataIntoTrace(target, file, onePortPort)) throw ExecutionError();
}

void LoadTouchstoneIntoChannel(const std::string& path, const ChannelViews& channels, const TAnalyzer& analyzer) {
  LoadTouchstoneIntoChannel(path, channels, analyzer.TouchLoadFrequency(), analyzer.StateKeys().S1PPort);
}

void LoadTouchstoneIntoTraceMemory(const std::string& path, const ChannelViews& channels, int trace,
                                   const TAnalyzer& analyzer) {
  LoadTouchstoneIntoTraceMemory(path, channels, trace, analyzer.TouchLoadFrequency(), analyzer.StateKeys().S1PPort);
}

}  // namespace orbel
