#pragma once
// The main window's Touchstone files: the export key (the active trace or the active channel's
// corrected data, as the analyzer's Touchstone options say), the import keys into the trace
// memories or the channel's data, the check of a file's frequencies against the active channel,
// and the type text of the options. Owned by the main window (TMain::Controllers().Touchstone()); the
// display keys call it.
#include <string>
#include <vector>

namespace orbel {

class ChannelViews;
class TMain;

class TouchstoneController {
public:
  explicit TouchstoneController(TMain& main) : main_(main) {}
  TouchstoneController(const TouchstoneController&) = delete;
  TouchstoneController& operator=(const TouchstoneController&) = delete;

  // The active trace (with its processing) or the active channel's corrected data, as the
  // Touchstone options say; the writers' failures pass through.
  void SaveTouchstoneFile(const std::string& path);
  // The file keys of the Touchstone page (save or load); Cancel changes nothing.
  void SaveTouchstoneFileKey();
  enum class TouchstoneLoadTarget { ActiveTraceMemory, AllTracesMemory, SParameters };
  void TouchstoneLoadKey(TouchstoneLoadTarget target);
  // A Touchstone import's check of the file's frequencies against the active channel: true
  // when the import may go on. An empty list shows an error box; a list on another grid asks
  // whether to take it (Yes retunes the channel, No keeps it, Cancel stops the import).
  bool AdoptTouchstoneGrid(const std::vector<double>& frequencies);
  // Without asking: the active channel is set to the list's grid unless it is that grid (or
  // the list is empty).
  void AdaptSweepToFrequencies(const std::vector<double>& frequencies);
  // "S1P" .. "S4P" for the Touchstone file type 0..3, empty for any other.
  std::string GetTouchstoneTypeText() const;

private:
  // The window's session's channels, whose active channel the keys work on.
  const ChannelViews& Channels() const;

  TMain& main_;
};

}  // namespace orbel
