#include "app/touchstone_loads.h"

#include <algorithm>
#include <vector>

#include "foundation/abort.h"
#include "model/channel_accessors.h"
#include "model/model_limits.h"
#include "model/scan_range.h"
#include "model/touchstone_read.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_settings.h"

namespace orbel {
namespace {

[[noreturn]] void Refused() { throw EAbort("Execution error", 200); }

TTouchstoneData ReadChecked(const std::string& path) {
  TTouchstoneData file = ReadTouchstoneFile(path);
  if ((file.Ports != 1 && file.Ports != 2) || file.Frequencies.empty()) Refused();
  return file;
}

}  // namespace

void TakeFrequencyGrid(TScanRange& range, const std::vector<double>& frequencies) {
  if (frequencies.empty()) return;
  const double first = frequencies.front(), last = frequencies.back();
  const double start = std::min(first, last), stop = std::max(first, last);
  const auto count = frequencies.size();
  if (range.SweepType == kSweepLin && static_cast<std::size_t>(range.Count()) == count &&
      range.FrequencyStart == start && range.FrequencyStop == stop)
    return;
  range.SetSweepType(kSweepLin);
  range.SetStartFrequency(start);
  range.SetStopFrequency(stop);
  // SetPoints holds the count to the model's; the count is bounded first so that it converts.
  range.SetPoints(static_cast<int>(std::min<std::size_t>(count, static_cast<std::size_t>(CurrentModelLimits().maxPoints))));
}

void LoadTouchstoneIntoChannel(const std::string& path, bool takeFrequencies, int onePortPort) {
  const TTouchstoneData file = ReadChecked(path);
  TScanRange& range = GetActiveScanRange();
  if (takeFrequencies) TakeFrequencyGrid(range, file.Frequencies);
  if (!SetRangeDataFromTouchstone(range, file, onePortPort)) Refused();
}

bool SetRangeDataFromTouchstone(TScanRange& range, const TTouchstoneData& file, int onePortPort) {
  const std::vector<std::vector<Complex>> params =
      file.Ports == 1 ? std::vector<std::vector<Complex>>{file.S11}
                      : std::vector<std::vector<Complex>>{file.S11, file.S12, file.S21, file.S22};
  return range.SetDataFromTouchstone(file.Frequencies, params, onePortPort, file.Ports);
}

void LoadTouchstoneIntoTraceMemory(const std::string& path, int trace, bool takeFrequencies, int onePortPort) {
  const TTouchstoneData file = ReadChecked(path);
  TTrace& target = GetActiveChannelTrace(trace);
  if (takeFrequencies) TakeFrequencyGrid(GetActiveScanRange(), file.Frequencies);
  if (!LoadTouchstoneDataIntoTrace(target, file, onePortPort)) Refused();
}

bool LoadTouchstoneDataIntoTrace(TTrace& trace, const TTouchstoneData& file, int onePortPort) {
  const bool loaded = file.Ports == 1 ? trace.LoadMemoryData(file.Frequencies, file.S11)
                                      : trace.LoadTouchstoneIntoMemory(file, onePortPort);
  if (loaded && trace.Settings().TraceDisplay == kDisplayData) trace.SetTraceDisplay(kDisplayDataAndMemory);
  return loaded;
}

}  // namespace orbel
