// The cable table's file keys of the main window: the dialog of the cable table's data folder,
// then the table's own load or save; the folder is remembered once the dialog gave a file.
#include <exception>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "foundation/data_folders.h"
#include "foundation/folder_history.h"
#include "foundation/message_boxes.h"
#include "model/cable_table.h"

namespace orbel {
namespace {

constexpr const char* kCableFileFilter = "Cable Table data (*.dat)|*.dat|All files (*.*)|*.*";

}  // namespace

void TMain::CableTableFileKey(bool save) {
  if (!modules_.cableTable) return;
  const std::optional<std::string> path = files_.Choose(save, DataFolder::CableTable, kCableFileFilter, "dat");
  if (!path) return;
  SaveHistoryFolder(DataFolder::CableTable, *path);
  try {
    // A file that cannot be read leaves the table as it was.
    if (save) modules_.cableTable->SaveToFile(*path);
    else modules_.cableTable->LoadFromFile(*path);
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
  }
}

}  // namespace orbel
