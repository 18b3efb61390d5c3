#include "foundation/folder_history.h"

#include "foundation/fast_ini.h"
#include "clean_data_root.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orbel {
namespace {

namespace fs = std::filesystem;

class FolderHistoryTest : public test::CleanDataRootTest {
protected:
  static std::vector<std::string> HistoryLines() {
    std::vector<std::string> lines;
    TFastIni(GetSetupFilePath(false)).ReadSectionValues("FolderHistory", lines);
    return lines;
  }
};

TEST_F(FolderHistoryTest, RemembersTheLastFolderPerKind) {
  EXPECT_EQ(GetHistoryFolder(DataFolder::State, false), GetDataFolder(DataFolder::State, false));
  EXPECT_FALSE(fs::exists(GetDataFolder(DataFolder::State, false)));
  EXPECT_EQ(GetHistoryFolder(DataFolder::State, true), GetDataFolder(DataFolder::State, false));
  EXPECT_TRUE(fs::is_directory(GetDataFolder(DataFolder::State, false)));

  test::TempDir mine;
  SaveHistoryFolder(DataFolder::State, (mine / "a.sta").string());
  SaveHistoryFolder(DataFolder::Limit, (mine / "b.lim").string());
  EXPECT_EQ(GetHistoryFolder(DataFolder::State, false), mine.path().string());  // no trailing "/"
  EXPECT_EQ(HistoryLines(), (std::vector<std::string>{"4=" + mine.path().string(), "6=" + mine.path().string()}));

  // A file in the default folder removes the key, every duplicate with it.
  TFastIni setup(GetSetupFilePath(false));
  setup.WriteString("FolderHistory", "4", "/duplicate");
  setup.Save();
  SaveHistoryFolder(DataFolder::State, GetDataFolder(DataFolder::State, false) + "c.sta");
  EXPECT_EQ(HistoryLines(), std::vector<std::string>{"6=" + mine.path().string()});
}

TEST_F(FolderHistoryTest, VanishedFolderFallsBackToTheDefault) {
  std::string gone;
  {
    test::TempDir dir;
    gone = dir.path().string();
    SaveHistoryFolder(DataFolder::Csv, (dir / "x.csv").string());
    EXPECT_EQ(GetHistoryFolder(DataFolder::Csv, false), gone);
  }
  EXPECT_EQ(GetHistoryFolder(DataFolder::Csv, false), GetDataFolder(DataFolder::Csv, false));
}

TEST_F(FolderHistoryTest, SaveNeverReportsAFailure) {
  test::writeFile(GetDataRoot() + "System", "a file where the folder should be");
  EXPECT_NO_THROW(SaveHistoryFolder(DataFolder::State, "/tmp/x.sta"));
}

}  // namespace
}  // namespace orbel
