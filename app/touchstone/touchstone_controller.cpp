// The main window's Touchstone files: the export and import keys, the check of a file's
// frequencies against the active channel before an import, the retuning of the channel to a
// file's grid.
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "app/touchstone/touchstone_controller.h"

#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "app/touchstone_loads.h"
#include "foundation/files/data_folders.h"
#include "instrument/session_operations.h"
#include "foundation/files/folder_history.h"
#include "foundation/alerts/message_boxes.h"
#include "model/channel/channel_accessors.h"
#include "model/plan/model_limits.h"
#include "model/scan_range.h"
#include "model/touchstone_read.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_settings.h"
#include "trace/export/trace_touchstone_export.h"

namespace orbel {
namespace {

constexpr const char* kS1PFilter = "1-Port Touchstone files (*.s1p)|*.s1p|All files (*.*)|*.*";
constexpr const char* kS2PFilter = "2-Port Touchstone files (*.s2p)|*.s2p|All files (*.*)|*.*";
constexpr const char* kTouchstoneLoadFilter = "Touchstone files (*.sNp)|*.s1p;*.s2p|All files (*.*)|*.*";
constexpr const char* kLoadError = "Error Loading Touchstone File";
constexpr const char* kMismatch =
    "The data from Touchstone file is not loaded to memory trace due to parameter mismatch";

// Compares each step with the first one. With a resolution of 1, the points 100, 200, 301 pass
// (off by 1) and 100, 200, 302 do not. Fewer than three points have at most one step and count as
// even.
bool EquallySpaced(const std::vector<double>& f, double resolution) {
  if (f.size() < 3) return true;
  const double step = f[1] - f[0];
  for (std::size_t i = 2; i < f.size(); ++i)
    if (std::abs(f[i] - f[i - 1] - step) > resolution) return false;
  return true;
}

// Chooses the question by how far the analyzer can follow the file's grid. The list must not be
// empty, since its first and last values are read; AdoptTouchstoneGrid turns an empty one away
// beforehand.
std::string GridQuestion(const std::vector<double>& f) {
  const ModelLimits m = CurrentModelLimits();
  const double res = m.frequencyStep;
  // The first value is taken as the lowest and the last as the highest. A file that ends up to one
  // frequency step beyond a limit still counts as inside.
  const bool inside = f.front() >= m.minFrequency - res && f.back() <= m.maxFrequency + res;
  // The grid can be taken over exactly only when it is in bounds, evenly spaced and has no more
  // than maxPoints points. A file in bounds that fails one of the other two tests gets the last
  // text.
  if (inside && EquallySpaced(f, res) && f.size() <= static_cast<std::size_t>(m.maxPoints))
    return "The frequency grid of the Touchstone file differs from the analyzer settings. Change the analyzer "
           "settings?\nPress YES to change the analyzer settings.\nPress NO to interpolate the Touchstone file data.";
  if (!inside)
    return "The frequency bounds of the Touchstone file exceeds the analyzer capability. Change the analyzer "
           "settings as possible?\nPress YES to change the analyzer settings as possible and load the Touchstone "
           "file data partially.\nPress NO to load the Touchstone file data partially.";
  return "The frequency settings of the Touchstone file differs from the analyzer settings. Change the analyzer "
         "settings as possible?\nPress YES to change the analyzer settings as possible and interpolate the "
         "Touchstone file data.\nPress NO to interpolate the Touchstone file data.";
}

}  // namespace

// The views are looked up from the main window's context on each call, so no reference is kept
// here between calls.
const ChannelViews& TouchstoneController::Channels() const { return SessionChannels(&main_.Context()); }

// False tells the caller to stop the import. True covers a grid that already matches, a Yes that
// retunes the channel and a No that leaves it alone.
bool TouchstoneController::AdoptTouchstoneGrid(const std::vector<double>& frequencies) {
  if (frequencies.empty()) {
    ShowErrorBox("Error Loading Touchstone File");
    return false;
  }
  TScanRange& range = GetActiveScanRange(Channels());
  if (range.Plan().MatchesFrequencies(frequencies)) return true;
  // Unattended the box answers Cancel: the import then changes nothing.
  const int answer = ShowMessageBoxT(GridQuestion(frequencies), "Warning", MB_YESNOCANCEL | MB_ICONWARNING);
  if (answer == IDCANCEL) return false;
  // After No the range stays as it is and the load goes on with the analyzer's own grid.
  if (answer == IDYES) TakeFrequencyGrid(range, frequencies);
  return true;
}

// Retunes like AdoptTouchstoneGrid but without a question; an empty or already matching list
// changes nothing.
void TouchstoneController::AdaptSweepToFrequencies(const std::vector<double>& frequencies) {
  TScanRange& range = GetActiveScanRange(Channels());
  if (frequencies.empty() || range.Plan().MatchesFrequencies(frequencies)) return;
  TakeFrequencyGrid(range, frequencies);
}

void TouchstoneController::SaveTouchstoneFile(const std::string& path) {
  main_.Analyzer().SaveTouchstoneFile(AsTrace(GetActiveChannel(Channels()).ActiveTrace()), path);
}

void TouchstoneController::SaveTouchstoneFileKey() {
  // TouchType 0 gives the one-port filter and extension, any other value the two-port ones.
  const bool onePort = main_.Analyzer().StateKeys().TouchType == 0;
  const std::optional<std::string> path =
      main_.Files().Choose(true, DataFolder::Touchstone, onePort ? kS1PFilter : kS2PFilter, onePort ? "s1p" : "s2p");
  if (!path) return;
  SaveTouchstoneFile(*path);
  // The folder is remembered only after the save has returned, so a save that throws leaves the
  // history as it was.
  SaveHistoryFolder(DataFolder::Touchstone, *path);
}

// Works in a fixed order: choose, read and check the file, settle the grid, then load. The folder
// goes into the history only when data was loaded.
void TouchstoneController::TouchstoneLoadKey(TouchstoneLoadTarget target) {
  const std::optional<std::string> path = main_.Files().Choose(false, DataFolder::Touchstone, kTouchstoneLoadFilter);
  if (!path) return;
  // The file is checked whole before the grid question, so that a refused file retunes nothing.
  TTouchstoneData file = ReadTouchstoneFile(*path);
  if (!CheckTouchstoneData(file)) {
    ShowErrorBox(kLoadError);
    return;
  }
  const int onePortPort = main_.Analyzer().StateKeys().S1PPort;
  // The active trace is tested before the grid question, so a file it cannot take leaves the
  // channel's sweep unchanged. For the other targets the result is known only from the load
  // itself.
  if (target == TouchstoneLoadTarget::ActiveTraceMemory &&
      !TraceTakesTouchstone(AsTrace(GetActiveChannel(Channels()).ActiveTrace()), file, onePortPort)) {
    ShowWarningBox(kMismatch);
    return;
  }
  if (!AdoptTouchstoneGrid(file.Frequencies)) return;
  bool done = false;
  switch (target) {
    case TouchstoneLoadTarget::ActiveTraceMemory:
      done = LoadTouchstoneDataIntoTrace(AsTrace(GetActiveChannel(Channels()).ActiveTrace()), file, onePortPort);
      break;
    case TouchstoneLoadTarget::AllTracesMemory: {
      TChannel& channel = GetActiveChannel(Channels());
      // The load stands left of the "or", so each trace is tried even after one has succeeded.
      // With three traces of which only the second takes the file, done ends true and no warning
      // is shown.
      for (int i = 0; i < channel.TraceCount(); ++i)
        done = LoadTouchstoneDataIntoTrace(AsTrace(channel.Trace(i)), file, onePortPort) || done;
      break;
    }
    // The data goes to the scan range instead of a trace, and a failure shows the load error, not
    // the mismatch warning; hence the return before the shared ending.
    case TouchstoneLoadTarget::SParameters: {
      if (SetRangeDataFromTouchstone(GetActiveScanRange(Channels()), file, onePortPort))
        SaveHistoryFolder(DataFolder::Touchstone, *path);
      else ShowErrorBox(kLoadError);
      return;
    }
  }
  if (done) SaveHistoryFolder(DataFolder::Touchstone, *path);
  else ShowWarningBox(kMismatch);
}

std::string TouchstoneController::GetTouchstoneTypeText() const { return TouchstoneTypeText(main_.Analyzer().StateKeys().TouchType); }

}  // namespace orbel
