#include "foundation/files/folder_history.h"

#include "foundation/settings/fast_ini.h"
#include "support/foundation/clean_data_root.h"
#include "support/foundation/refused_file_writes.h"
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

// A "Setup.dat" with two sections of the history: only the last one reads, and a save leaves
// one section with what read before but the saved key, so the earlier one never comes back.
TEST_F(FolderHistoryTest, SaveReplacesEverySectionOfTheHistory) {
  test::TempDir stale;
  test::TempDir mine;
  {
    TFastIni setup(GetSetupFilePath(true));
    setup.WriteString("FolderHistory", "4", stale.path().string());
    setup.Save();
  }
  test::writeFile(GetSetupFilePath(false), test::readFile(GetSetupFilePath(false)) + "[FolderHistory]\r\n6=" +
                                               mine.path().string() + "\r\n5=" + mine.path().string() + "\r\n");
  ASSERT_EQ(GetHistoryFolder(DataFolder::State, false), GetDataFolder(DataFolder::State, false));
  ASSERT_EQ(GetHistoryFolder(DataFolder::Limit, false), mine.path().string());

  // The last key of the last section goes back to its default folder: the stale 4 stays unread.
  SaveHistoryFolder(DataFolder::Limit, GetDataFolder(DataFolder::Limit, false) + "b.lim");
  EXPECT_EQ(GetHistoryFolder(DataFolder::Limit, false), GetDataFolder(DataFolder::Limit, false));
  EXPECT_EQ(HistoryLines(), std::vector<std::string>{"5=" + mine.path().string()});
  SaveHistoryFolder(DataFolder::Segment, GetDataFolder(DataFolder::Segment, false) + "c.seg");
  EXPECT_EQ(GetHistoryFolder(DataFolder::State, false), GetDataFolder(DataFolder::State, false));
  EXPECT_FALSE(TFastIni(GetSetupFilePath(false)).SectionExists("FolderHistory"));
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

// A failed save is swallowed, and what was there stays whole.
TEST_F(FolderHistoryTest, SaveNeverReportsAFailure) {
  test::TempDir mine;
  SaveHistoryFolder(DataFolder::Limit, (mine / "b.lim").string());
  const std::string before = test::readFile(GetSetupFilePath(false));
  ASSERT_FALSE(before.empty());
  {
    test::RefusedFileWrites refused;  // the disk takes no new file
    EXPECT_NO_THROW(SaveHistoryFolder(DataFolder::State, (mine / "a.sta").string()));
  }
  EXPECT_EQ(test::readFile(GetSetupFilePath(false)), before);

  fs::remove_all(GetDataRoot());
  const std::string blocker = GetDataRoot() + "System";
  test::writeFile(blocker, "a file where the folder should be");
  EXPECT_NO_THROW(SaveHistoryFolder(DataFolder::State, (mine / "a.sta").string()));
  EXPECT_EQ(test::readFile(blocker), "a file where the folder should be");
}

}  // namespace
}  // namespace orbel
