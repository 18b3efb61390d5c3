// The check of a Touchstone file's frequencies against the active channel before an import,
// and the retuning of the channel to a file's grid.
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "app/editors/cable_table_edit.h"
#include "app/main_window.h"
#include "app/editors/main_window_editors.h"
#include "app/touchstone_loads.h"
#include "foundation/message_boxes.h"
#include "model/channel_accessors.h"
#include "model/model_limits.h"
#include "model/scan_range.h"

namespace orbel {
namespace {

// Decides whether a file's frequencies fit the active channel and retunes the channel where they
// do not. AdoptTouchstoneGrid asks first, with a question GridQuestion picks from the model's
// limits and the spacing test; AdaptSweepToFrequencies makes the same change without asking. Both
// leave a matching range alone and hand the change itself to TakeFrequencyGrid.
bool EquallySpaced(const std::vector<double>& f, double resolution) {
  // With fewer than three points there is at most one step and nothing to compare it with; this
  // also keeps f[1] below in range.
  if (f.size() < 3) return true;
  const double step = f[1] - f[0];
  // Every step is held against the first one, not its neighbour, so a slow drift is caught too:
  // steps of 10, 10.6 and 11.2 fail at a resolution of 1, as 11.2 is 1.2 away from 10.
  for (std::size_t i = 2; i < f.size(); ++i)
    if (std::abs(f[i] - f[i - 1] - step) > resolution) return false;
  return true;
}

std::string GridQuestion(const std::vector<double>& f) {
  const ModelLimits m = CurrentModelLimits();
  const double res = m.frequencyStep;
  // Needs a non-empty list in ascending order, as the ends stand for the lowest and highest
  // frequency. Each limit is widened by one frequency step.
  const bool inside = f.front() >= m.minFrequency - res && f.back() <= m.maxFrequency + res;
  if (inside && EquallySpaced(f, res) && f.size() <= static_cast<std::size_t>(m.maxPoints))
    return "The frequency grid of the Touchstone file differs from the analyzer settings. Change the analyzer "
           "settings?\nPress YES to change the analyzer settings.\nPress NO to interpolate the Touchstone file data.";
  if (!inside)
    return "The frequency bounds of the Touchstone file exceeds the analyzer capability. Change the analyzer "
           "settings as possible?\nPress YES to change the analyzer settings as possible and load the Touchstone "
           "file data partially.\nPress NO to load the Touchstone file data partially.";
  // Reached when the bounds fit but the points are unevenly spaced or more than the model allows.
  return "The frequency settings of the Touchstone file differs from the analyzer settings. Change the analyzer "
         "settings as possible?\nPress YES to change the analyzer settings as possible and interpolate the "
         "Touchstone file data.\nPress NO to interpolate the Touchstone file data.";
}

}  // namespace

TCableTableEdit* TMain::CableTableEditor() const {
  return modules_.cableTableEdit ? modules_.cableTableEdit : editors_->CableTableEdit1.get();
}

bool TMain::AdoptTouchstoneGrid(const std::vector<double>& frequencies) {
  if (frequencies.empty()) {
    ShowErrorBox("Error Loading Touchstone File");
    return false;
  }
  TScanRange& range = GetActiveScanRange();
  if (range.MatchesFrequencies(frequencies)) return true;
  // Unattended the box answers Cancel: the import then changes nothing.
  const int answer = ShowMessageBoxT(GridQuestion(frequencies), "Warning", MB_YESNOCANCEL | MB_ICONWARNING);
  if (answer == IDCANCEL) return false;
  // Yes and No both let the import go on; No leaves the channel's range as it was.
  if (answer == IDYES) TakeFrequencyGrid(range, frequencies);
  return true;
}

void TMain::AdaptSweepToFrequencies(const std::vector<double>& frequencies) {
  TScanRange& range = GetActiveScanRange();
  // An empty list is passed over silently here, where AdoptTouchstoneGrid shows an error box.
  if (frequencies.empty() || range.MatchesFrequencies(frequencies)) return;
  TakeFrequencyGrid(range, frequencies);
}

}  // namespace orbel
