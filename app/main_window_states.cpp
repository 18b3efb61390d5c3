// The main window's side of the analyzer's states: its keys and section of a state, and the
// autorecall's save type.
#include <optional>
#include <string>

#include "app/main_window.h"
#include "display/display_update.h"
#include "display/marker_properties.h"
#include "foundation/files/data_folders.h"
#include "foundation/files/folder_history.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/alerts/message_boxes.h"

namespace orbel {

// Passes the questions about display updating and the maximized channel on to the parts of the
// window that hold them, so no second copy is kept here. The marker settings are the one thing
// written to and read from the store directly. The autorecall choice depends on its three flags
// alone.
bool TMain::StateDisplayUpdate() const { return GetDisplayUpdate(); }
void TMain::SetStateDisplayUpdate(bool on) { displaySetup_->SetDisplayUpdate(on); }
bool TMain::StateChannelMaximized() const { return arrangement_->GetChannelMaximize(); }
void TMain::SetStateChannelMaximize(bool on) { arrangement_->SetChannelMaximize(on); }

void TMain::SaveStatePart(TFastIni& store) const {
  if (modules_.markers) modules_.markers->Save(store, kStateSection);
}

void TMain::LoadStatePart(TFastIni& store) {
  // Reads the section that SaveStatePart writes, so the two must keep the same name. Without a
  // marker module both do nothing.
  if (modules_.markers) modules_.markers->Load(store, kStateSection);
}

std::optional<std::string> TMain::ChooseDataFile(bool save, int kind, const char* filter,
                                                 const char* extension, const std::string& fileName) {
  return orbel::ChooseDataFile(modules_.dialogs, save, kind, filter, extension, fileName);
}

// A file that already exists counts only while a restart is pending: (true, false, true) gives 0,
// (false, false, true) gives nothing. Since 0 is a real save type, test whether a value is
// present, not whether it is non-zero.
std::optional<int> TMain::AutorecallSaveType(bool restartPending, bool saveAtClose, bool fileExists) {
  if (restartPending) return saveAtClose || fileExists ? std::optional<int>(0) : std::nullopt;
  return saveAtClose ? std::optional<int>(4) : std::nullopt;
}

}  // namespace orbel
