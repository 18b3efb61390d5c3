// The plug-in list and its label editor: which files of the Plugins folder count as plug-ins,
// the labels kept in the aliases file across a restart, starting a plug-in with its one
// argument (and a start that fails), and the editor's grid and label edits.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/editors/plugin_edit.h"
#include "app/keys/plugins.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "app/editors/frames_fixture.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

std::string PluginFolder() { return GetDataFolder(DataFolder::Plugins, true); }

// A file with the mode given; returns its path.
std::string Put(const fs::path& path, const std::string& text, mode_t mode) {
  writeFile(path, text);
  ::chmod(path.c_str(), mode);
  return path.string();
}

// A plug-in that writes the arguments it got, one a line, into `record`.
std::string PutRecorder(const std::string& name, const fs::path& record) {
  return Put(PluginFolder() + name, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + record.string() + "'\n",
             0755);
}

std::vector<std::string> Aliases(const TPlugins& p) {
  std::vector<std::string> out;
  for (int i = 0; i < p.Count(); ++i) out.push_back(p.GetAlias(i));
  return out;
}

TEST(Plugins, ListsRegularExecutablesDirectlyInTheFolderByName) {
  TempDir outside("orbel-outside");
  const std::string folder = PluginFolder();
  Put(folder + "tuner.sh", "#!/bin/sh\n", 0755);
  Put(folder + "Analyzer Tool", "#!/bin/sh\n", 0755);  // a blank
  Put(folder + "a=b", "#!/bin/sh\n", 0755);
  Put(folder + "x[1]", "#!/bin/sh\n", 0755);
  Put(folder + ".hidden", "#!/bin/sh\n", 0755);
  Put(folder + "notes.txt", "text", 0644);  // not executable
  Put(folder + "Aliases.cfg", "[Aliases]\n", 0755);
  fs::create_directories(folder + "Folder");
  Put(folder + "Folder/inner", "#!/bin/sh\n", 0755);  // not directly in the folder
  const std::string inRoot = Put(GetDataFolder(DataFolder::State, true) + "kept", "#!/bin/sh\n", 0755);
  fs::create_symlink(inRoot, folder + "Linked");
  fs::create_symlink(Put(outside / "away", "#!/bin/sh\n", 0755), folder + "Outside");
  fs::create_symlink(folder + "missing", folder + "Dangling");
  Put(folder + "Beta.run", "#!/bin/sh\n", 0700);

  const TPlugins plugins;
  EXPECT_EQ(Aliases(plugins), (std::vector<std::string>{"Beta", "Linked", "tuner"}));
  EXPECT_EQ(plugins.GetPath(2), folder + "tuner.sh");
  EXPECT_EQ(plugins.GetPath(3), "");
  EXPECT_EQ(plugins.GetAlias(-1), "");
}

TEST(Plugins, WithoutAFolderTheListIsEmptyAndNothingIsWritten) {
  {
    TPlugins plugins;
    EXPECT_EQ(plugins.Count(), 0);
    plugins.Launch(0);
    plugins.SetAlias(0, "x");
  }
  EXPECT_FALSE(fs::exists(GetDataFolder(DataFolder::Plugins, false)));
}

// Only labels that differ from the file name stay in the aliases file, which goes with the
// last of them; blanks, semicolons and other keys' sections survive the round trip.
TEST(Plugins, LabelsThatDifferFromTheNameSurviveARestart) {
  Put(PluginFolder() + "Tuner.exe", "#!/bin/sh\n", 0755);
  Put(PluginFolder() + "Meter", "#!/bin/sh\n", 0755);
  {
    TFastIni other(TPlugins::AliasesFilePath());
    other.WriteString("Other", "Kept", "1");
    other.WriteString("Aliases", "Gone", "stale");
    other.Save();
  }
  int changes = 0;
  {
    TPlugins plugins;
    plugins.OnChange = [&] { ++changes; };
    ASSERT_EQ(Aliases(plugins), (std::vector<std::string>{"Meter", "Tuner"}));
    plugins.SetAlias(1, "Filter tuning");
    plugins.SetAlias(1, "Filter tuning");  // the present text: no event
    plugins.SetAlias(-1, "x");
    plugins.SetAlias(2, "x");
    plugins.SetAlias(0, "  M; \"fast\"\t");
    EXPECT_EQ(changes, 2);
  }
  {
    const TFastIni saved(TPlugins::AliasesFilePath());
    EXPECT_EQ(saved.ReadString("Aliases", "Tuner", ""), "Filter tuning");
    EXPECT_FALSE(saved.ValueExists("Aliases", "Gone"));
    EXPECT_EQ(saved.ReadString("Other", "Kept", ""), "1");
  }
  // The file as the labels alone would leave it.
  const std::string aliases = readFile(TPlugins::AliasesFilePath());
  writeFile(TPlugins::AliasesFilePath(), aliases.substr(aliases.find("[Aliases]")));
  {
    TPlugins plugins;
    EXPECT_EQ(Aliases(plugins), (std::vector<std::string>{"  M; 'fast' ", "Filter tuning"}));
    plugins.SetAlias(0, "Meter");
    plugins.SetAlias(1, "Tuner");
  }
  EXPECT_FALSE(fs::exists(TPlugins::AliasesFilePath())) << "no label left to keep";
}

TEST(Plugins, AnAliasesFileThatCannotBeReadLeavesTheDefaultLabels) {
  Put(PluginFolder() + "Tuner", "#!/bin/sh\n", 0755);
  fs::create_directories(TPlugins::AliasesFilePath());  // a folder under the file's name
  {
    TPlugins plugins;
    EXPECT_EQ(Aliases(plugins), std::vector<std::string>{"Tuner"});
    plugins.SetAlias(0, "Other");
  }  // the save fails and is logged
  EXPECT_TRUE(fs::is_directory(TPlugins::AliasesFilePath()));
}

TEST(Plugins, LaunchPassesTheSingleArgumentAndPausesWithMessagesRunning) {
  TempDir records("orbel-records");
  PutRecorder("Recorder", records / "args");
  ManualMainLoop loop;
  TPlugins plugins;
  ASSERT_EQ(plugins.Count(), 1);
  const long long before = loop.NowMs();
  bool posted = false;
  loop.loop.post([&] { posted = true; });
  plugins.Launch(0);
  EXPECT_EQ(loop.NowMs() - before, kPluginStartPauseMs);
  EXPECT_TRUE(posted) << "the pause runs the loop's messages";
  plugins.WaitForPlugins();
  EXPECT_EQ(readFile(records / "args"), "Qx\n");
  EXPECT_EQ(plugins.RunningCount(), 0);

  // Outside the list: nothing starts and nothing pauses.
  plugins.Launch(1);
  plugins.Launch(-1);
  EXPECT_EQ(loop.NowMs() - before, kPluginStartPauseMs);
}

TEST(Plugins, AProgramThatCannotStartIsLoggedAndThePauseStillHappens) {
  const std::string path = Put(PluginFolder() + "Broken", "not a program", 0755);
  TPlugins plugins;
  ASSERT_EQ(plugins.Count(), 1);
  std::vector<int> pauses;
  plugins.Pause = [&](int ms) { pauses.push_back(ms); };
  plugins.Launch(0);  // no interpreter line: the start fails
  fs::remove(path);
  plugins.Launch(0);  // gone since the list was read
  EXPECT_EQ(pauses, (std::vector<int>{kPluginStartPauseMs, kPluginStartPauseMs}));
  EXPECT_EQ(plugins.RunningCount(), 0);
}

// ---- the label editor

struct PluginEditFixture : ::testing::Test {
  PluginEditFixture() { edit.SetEditorHost(&host); }
  ManualMainLoop loop;
  FakeFrameHost host;
  TPluginEdit edit;
};

TEST_F(PluginEditFixture, AnEmptyListShowsTheHeaderAndOneEmptyRow) {
  edit.LoadGrid(nullptr);
  const TEmiStringGrid& g = edit.Grid();
  EXPECT_EQ(g.RowCount(), 2);
  EXPECT_EQ(g.ColCount(), 3);
  EXPECT_EQ(g.Cell(1, 0), "  Button Label");
  EXPECT_EQ(g.Cell(2, 0), "  Plugin");
  EXPECT_EQ(g.Cell(1, 1), "");
  EXPECT_EQ(g.Cell(2, 1), "");
  edit.DblClick();
  EXPECT_EQ(edit.Editor(), nullptr);
}

TEST_F(PluginEditFixture, OnlyTheLabelColumnEditsAndTheLabelGoesToTheList) {
  for (const char* name : {"One", "Two"}) Put(PluginFolder() + name, "#!/bin/sh\n", 0755);
  TPlugins plugins;
  plugins.OnChange = [&] { edit.LoadGrid(&plugins); };
  edit.LoadGrid(&plugins);
  const TEmiStringGrid& g = edit.Grid();
  ASSERT_EQ(g.RowCount(), 3);
  EXPECT_EQ(g.Cell(0, 2), "  2");
  EXPECT_EQ(g.Cell(1, 2), "Two");
  EXPECT_EQ(g.Cell(2, 2), PluginFolder() + "Two");

  edit.ClickCell(2, 2);
  edit.DblClick();  // the path column opens nothing
  EXPECT_EQ(edit.Editor(), nullptr);
  edit.ClickCell(1, 2);
  EXPECT_EQ(edit.Editor(), nullptr) << "a first click only selects";
  edit.ClickCell(1, 2);  // the second click on the same cell edits it
  ASSERT_NE(edit.Editor(), nullptr);
  EXPECT_EQ(edit.Editor()->Text(), "Two");
  edit.Editor()->SetSelection(0, 3);
  edit.Editor()->Paste("Second");
  edit.Editor()->Close(true);
  loop.Pump();
  EXPECT_EQ(plugins.GetAlias(1), "Second");
  EXPECT_EQ(g.Cell(1, 2), "Second");

  edit.ClickCell(1, 1);
  edit.KeyPress(U'\r');  // Enter edits as a double click does
  ASSERT_NE(edit.Editor(), nullptr);
  EXPECT_EQ(edit.Editor()->Text(), "One");
  edit.Editor()->Close(false);
  loop.Pump();
  EXPECT_EQ(plugins.GetAlias(0), "One");
}

TEST_F(PluginEditFixture, TheFocusWidensTheColumnsByTheFontScale) {
  edit.Enter(1.5);
  EXPECT_EQ(edit.Grid().ColWidth(0), 45);
  EXPECT_EQ(edit.Grid().ColWidth(1), 300);
  EXPECT_EQ(edit.Grid().ColWidth(2), 900);
  EXPECT_EQ(edit.Color(), kFocusedFrameColor);
  edit.Exit();
  EXPECT_EQ(edit.Color(), kUnfocusedFrameColor);
}

}  // namespace
}  // namespace orbel::test
