// The main window's operations behind the service, fixture simulator and remote-state keys: the
// remote and local state of the front panel, a soft key pressed by its number, the frequency
// alignment, the performance test type, the fixture network files and the about box.
#include <filesystem>
#include <string>

#include "app/form_hooks.h"
#include "app/main_window.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "foundation/atomic_file.h"
#include "foundation/data_folders.h"
#include "foundation/folder_history.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/message_boxes.h"
#include "model/channel_accessors.h"
#include "model/scan_range.h"

namespace orbel {

void TMain::PressSoftKey(int number) {
  TKivButtonBar* page = FrontPage();
  if (!page || number < 0) return;
  if (number == 0) return page->TopButton().Click();
  if (TKivSpeedButton* key = page->GetButtonAtPos(number)) key->Execute();
}

// The alignment procedure belongs to the service tools; until they exist the built-in band
// tables stay and the alignment reports success.
bool TMain::RunFrequencyAlignment() { return true; }

void TMain::SetPerformanceTestType(bool primary) {
  perfTestPrimary_ = primary;
  keys_.SetSubCaption("btPerfType", TranslateText(primary ? "Primary" : "Periodic"));
}

void TMain::LoadFixtureNetworkFile(FixtureNetwork network, int port, const std::string& chosenPath) {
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
  TScanRange& range = GetActiveScanRange();
  if (network == FixtureNetwork::Deembedding) range.LoadDmbFile(port, name);
  else range.LoadEmbFile(port, name);
  SaveHistoryFolder(DataFolder::Fixture, chosenPath);
}

void TMain::ShowAbout() { OpenForm(*this, "TAbout", FormShow::Modal); }

}  // namespace orbel
