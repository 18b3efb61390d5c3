// A channel window's state section with the program's own traces, as a state file recalls it:
// the window's keys, the channel's, and per trace its settings, memories, markers and test
// tables. A refused load leaves the window as it was; an accepted one saves to a section that
// loads to the same state.
#include <filesystem>
#include <string>
#include <vector>

#include "calkit/data/cal_data_parts.h"
#include "display/channel_window.h"
#include "foundation/abort.h"
#include "foundation/settings/fast_ini.h"
#include "fuzz_support.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "model_probe.h"
#include "settings_probe.h"
#include "trace/trace_parts.h"

namespace trace_state_fuzzer {

using namespace orbel;

// The parts the program installs: calibration data of calkit/ below the trace folder's traces.
const TraceChannelParts& ProgramParts() {
  static const CalDataChannelParts calData;
  static const TraceChannelParts parts(&calData);
  return parts;
}

// Open finding (fuzz/findings/trace_state): with coupled markers, a trace whose markers the
// active trace's disabled keeps its active marker index, which the next load refuses (the
// marker is off by then), so "ActiveMarkerIndex" may differ after a save; stepped around by
// leaving those lines out, and the sections they leave empty.
std::string WithoutActiveMarkerLines(const std::string& text) {
  if (!fuzz::SkipOpenFindings()) return text;
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    if (text.compare(start, 18, "ActiveMarkerIndex=") != 0) lines.push_back(text.substr(start, end - start));
    start = end;
  }
  std::string kept;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool emptySection = lines[i].starts_with("[") && i + 1 < lines.size() && lines[i + 1] == "\r\n";
    if (emptySection) ++i;
    else kept += lines[i];
  }
  return kept;
}

std::function<void(TFastIni&)> SaveOf(const TView& view) {
  return [&view](TFastIni& s) { view.Save(s, fuzz::kChannelSection, kSaveCalMemState); };
}

ORBEL_FUZZ_TARGET(trace_state, data, size) {
  InstallChannelParts(&ProgramParts());
  const std::filesystem::path folder = fuzz::DataRoot() / "trace";
  std::filesystem::remove_all(folder);
  TFastIni store(fuzz::WriteInput(folder / "input.sta", {data, size}));
  if (fuzz::TooManySegmentsToFuzz(store, fuzz::kChannelSection)) return;

  TView view(1);
  const std::string before = fuzz::SavedText(folder / "before.sta", SaveOf(view));
  try {
    view.Load(store, fuzz::kChannelSection, kSaveCalMemState);
  } catch (const EAbort&) {
    fuzz::CheckSameText(before, fuzz::SavedText(folder / "after.sta", SaveOf(view)),
                        "a refused state leaves the channel window as it was");
    return;
  }
  fuzz::CheckSegmentTable(view.Channel().ScanRange->Plan());
  fuzz::Check(view.Channel().TraceCount() >= 1, "a loaded channel keeps a trace");
  const std::string first = fuzz::SavedText(folder / "saved.sta", SaveOf(view));
  TFastIni saved(folder / "saved.sta");
  TView second(1);
  second.Load(saved, fuzz::kChannelSection, kSaveCalMemState);
  fuzz::CheckSameText(WithoutActiveMarkerLines(first),
                      WithoutActiveMarkerLines(fuzz::SavedText(folder / "resaved.sta", SaveOf(second))),
                      "a saved channel window loads to the same state");
}

}  // namespace trace_state_fuzzer
