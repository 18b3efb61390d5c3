// The main window's operations behind the service and fixture simulator keys: the frequency
// alignment, the performance test type, the fixture network files and the about box.
#include <filesystem>
#include <string>

#include "app/service/service_keys_controller.h"

#include "app/form_hooks.h"
#include "app/main_window.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "foundation/files/atomic_file.h"
#include "foundation/files/data_folders.h"
#include "foundation/files/folder_history.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/alerts/message_boxes.h"
#include "instrument/session_operations.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"

namespace orbel {

bool ServiceKeysController::RunFrequencyAlignment() { return alignment_ ? alignment_() : true; }

void ServiceKeysController::SetPerformanceTestType(bool primary) {
  perfTestPrimary_ = primary;
  main_.Controllers().SoftKeys().Keys().SetSubCaption("btPerfType", TranslateText(primary ? "Primary" : "Periodic"));
}

void ServiceKeysController::LoadFixtureNetworkFile(FixtureNetwork network, int port, const std::string& chosenPath) {
  const std::string name = std::filesystem::path(chosenPath).filename().string();
  const std::string place = GetDataFilePath(DataFolder::Fixture, name, ".s2p", true);
  // A file already in the folder, under whatever spelling, is loaded where it lies; any other
  // replaces the folder's file of that name only once the whole copy is there.
  const CopyFileResult copied = CopyFileAtomic(chosenPath, place);
  if (copied == CopyFileResult::CannotRead || copied == CopyFileResult::CannotWrite) {
    ShowErrorBox(TranslateText(copied == CopyFileResult::CannotRead ? "Cannot open file" : "Cannot create file") +
                 " \"" + (copied == CopyFileResult::CannotRead ? chosenPath : place) + "\"");
    return;
  }
  TScanRange& range = GetActiveScanRange(SessionChannels(&main_.Context()));
  if (network == FixtureNetwork::Deembedding) range.LoadDmbFile(port, name);
  else range.LoadEmbFile(port, name);
  SaveHistoryFolder(DataFolder::Fixture, chosenPath);
}

void ServiceKeysController::ShowAbout() { OpenForm(main_, "TAbout", FormShow::Modal); }

}  // namespace orbel
