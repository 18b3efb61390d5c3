// The main window's side of the analyzer's states: its keys and section of a state.
#include "app/window/analyzer_window_part.h"

#include "app/main_window.h"
#include "app/window/channel_arrangement_controller.h"
#include "app/window/display_setup_controller.h"
#include "display/display_update.h"
#include "display/marker_properties.h"

namespace orbel {

bool AnalyzerWindowPart::StateDisplayUpdate() const { return GetDisplayUpdate(); }
// Reading uses the free function, but writing goes through the display setup controller.
void AnalyzerWindowPart::SetStateDisplayUpdate(bool on) { displaySetup_.SetDisplayUpdate(on); }
bool AnalyzerWindowPart::StateChannelMaximized() const { return arrangement_.GetChannelMaximize(); }
// A state carrying the value already in force changes nothing; a different one rearranges the
// channel windows at once.
void AnalyzerWindowPart::SetStateChannelMaximize(bool on) { arrangement_.SetChannelMaximize(on); }
void AnalyzerWindowPart::ShowSecurityLevel(int level, bool changed) { main_.Controllers().Security().Show(level, changed); }
void AnalyzerWindowPart::ShowCsvOptions() { main_.Controllers().CsvExport().ShowOptions(); }

// Without a marker module the store is left untouched.
void AnalyzerWindowPart::SaveStatePart(TFastIni& store) const {
  if (modules_.markers) modules_.markers->Save(store, kStateSection);
}

// Reads the same section that SaveStatePart writes; the two must keep the same name.
void AnalyzerWindowPart::LoadStatePart(TFastIni& store) {
  if (modules_.markers) modules_.markers->Load(store, kStateSection);
}

}  // namespace orbel
