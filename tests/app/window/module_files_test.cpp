// The cable table's file keys of the main window's module keys: the dialog's filter, folder
// and extension, a save and a load through the chosen file, and Cancel on either.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/files/data_folders.h"
#include "foundation/files/folder_history.h"
#include "foundation/alerts/message_boxes.h"
#include "model/cable_table.h"

namespace orbel {
namespace {
namespace module_files_test {

namespace fs = std::filesystem;

struct Boxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string&, int flags) override {
    texts.push_back(text);
    return DefaultMessageBoxButton(flags);
  }
  std::vector<std::string> texts;
};

TEST(MainWindowCables, TheFileKeysSaveAndLoadTheChosenFileAndRememberItsFolder) {
  fs::remove(TCableTable::UserFilePath());
  Boxes boxes;
  SetMessageBoxPresenter(&boxes);
  TCableTable table;
  QueuedDialogs dialogs;
  MainWindowModules modules;
  modules.dialogs = &dialogs;
  modules.cableTable = &table;
  TMain main(std::move(modules), true);
  const std::string defaultFolder = GetHistoryFolder(DataFolder::CableTable, true);
  const fs::path folder = fs::path(GetDataFolder(DataFolder::CableTable, true)) / "cables";
  fs::create_directories(folder);
  const std::string file = (folder / "three.dat").string();

  // Cancel writes nothing and remembers no folder.
  main.Controllers().ModuleKeys().CableTableFileKey(true);
  ASSERT_EQ(dialogs.FileRequests().size(), 1u);
  const FileDialogRequest save = dialogs.FileRequests()[0];
  EXPECT_TRUE(save.save);
  EXPECT_EQ(save.filter, "Cable Table data (*.dat)|*.dat|All files (*.*)|*.*");
  EXPECT_EQ(save.defaultExtension, "dat");
  EXPECT_EQ(save.initialFolder, defaultFolder);
  EXPECT_EQ(save.fileName, "");
  EXPECT_FALSE(fs::exists(file));

  // Three entries saved; the table then changes, and loading the file brings the three back
  // without marking the table modified.
  while (table.Count() > 3) table.DeleteEntry(3);
  table.SetLoss(0, 0.2);
  dialogs.QueueFile(file);
  main.Controllers().ModuleKeys().CableTableFileKey(true);
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::path(GetHistoryFolder(DataFolder::CableTable, false)), folder);
  table.Reset();
  EXPECT_EQ(table.Count(), 13);
  dialogs.QueueFile(file);
  main.Controllers().ModuleKeys().CableTableFileKey(false);
  const FileDialogRequest open = dialogs.FileRequests().back();
  EXPECT_FALSE(open.save);
  EXPECT_EQ(open.defaultExtension, "");
  EXPECT_EQ(fs::path(open.initialFolder), folder);
  EXPECT_EQ(table.Count(), 3);
  EXPECT_EQ(table.Entry(0).loss, 0.2);
  EXPECT_FALSE(table.Modified());
  EXPECT_TRUE(boxes.texts.empty());

  // Cancel on the open dialog keeps the table.
  dialogs.QueueFile(std::nullopt);
  main.Controllers().ModuleKeys().CableTableFileKey(false);
  EXPECT_EQ(table.Count(), 3);
  SetMessageBoxPresenter(nullptr);
}

}  // namespace module_files_test
}  // namespace
}  // namespace orbel
