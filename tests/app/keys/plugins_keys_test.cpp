// The plug-in keys on the main window: the programs of the Plugins folder on the keys of
// "Plugins" with their labels, started by their keys with the one argument, relabelled in the
// label editor of the bottom panel and keeping the label across a restart of the window.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/editors/main_window_editors.h"
#include "app/keys/plugins.h"
#include "controls/key_codes.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "app/editors/frames_fixture.h"
#include "support/app/keyed_main_window.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

constexpr KeyId kPluginKeys[] = {KeyId::btPlugin1, KeyId::btPlugin2, KeyId::btPlugin3, KeyId::btPlugin4,
                                 KeyId::btPlugin5, KeyId::btPlugin6, KeyId::btPlugin7, KeyId::btPlugin8,
                                 KeyId::btPlugin9, KeyId::btPlugin10};

class PluginKeys : public KeyedMainWindow {
protected:
  // A plug-in that writes the arguments it got, one a line, into the record file.
  void PutRecorder(const std::string& name) {
    const fs::path path = GetDataFolder(DataFolder::Plugins, true) + name;
    writeFile(path, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + (records / "args").string() + "'\n");
    ::chmod(path.c_str(), 0755);
  }
  // The window made again, as at the next start of the program.
  void Restart() {
    window.reset();
    main->Shutdown();
    main.reset();
    MainWindowModules m;
    m.device = &swept.device;
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
    window = WindowServicesOf(*main);
    main->Controllers().Cellar().Editors().PluginEdit1.SetEditorHost(&host);
    // The earlier window's shut-down ended this loop's waits: the pause after a start is noted.
    main->Controllers().SoftKeys().Plugins().Pause = [this](int ms) { pauses.push_back(ms); };
    // As tall as the soft-key panel of a large screen: every key has its place.
    for (TKivButtonBar* page : main->Controllers().SoftKeys().Keys().Pages()) page->SetBounds(0, 0, 150, 1000);
  }
  // The label of the first plug-in typed into the editor's label cell.
  void Relabel(const std::string& text) {
    TPluginEdit& edit = main->Controllers().Cellar().Editors().PluginEdit1;
    edit.ClickCell(1, 1);
    edit.DblClick();
    ASSERT_NE(edit.Editor(), nullptr);
    edit.Editor()->SetSelection(0, static_cast<int>(edit.Editor()->Text().size()));
    edit.Editor()->Paste(text);
    edit.Editor()->Close(true);
    loop.processEvents(platform::Duration::zero());
  }

  ~PluginKeys() override { main->Controllers().Cellar().Editors().PluginEdit1.SetEditorHost(nullptr); }

  TempDir records{"orbel-records"};
  FakeFrameHost host;
  std::vector<int> pauses;
};

TEST_F(PluginKeys, APluginIsListedStartedAndRelabelledAcrossRestarts) {
  PutRecorder("Tuner.sh");
  Restart();
  EXPECT_TRUE(Key(KeyId::btPlugins).Enabled());
  EXPECT_EQ(Key(KeyId::btPlugin1).Caption(), "Tuner");
  ASSERT_TRUE(Key(KeyId::btPlugin1).Enabled());
  PressOn(PageId::bbPlugins, KeyId::btPlugin1);
  main->Controllers().SoftKeys().Plugins().WaitForPlugins();
  EXPECT_EQ(readFile(records / "args"), "Qx\n");
  EXPECT_EQ(pauses, std::vector<int>{kPluginStartPauseMs});

  // The label page shows the editor in the bottom panel while it is in front.
  PressOn(PageId::bbPlugins, KeyId::btEditPluginNames);
  ASSERT_EQ(main->Controllers().SoftKeys().FrontPage(), &Page(PageId::bbEditPlugin));
  EXPECT_EQ(main->Controllers().Cellar().Panel().Front(), CellarEditor::PluginEdit);
  EXPECT_EQ(main->Controllers().Cellar().Editors().PluginEdit1.Grid().Cell(2, 1), GetDataFolder(DataFolder::Plugins, false) + "Tuner.sh");
  Relabel("Filter tuning");
  EXPECT_EQ(Key(KeyId::btPlugin1).Caption(), "Filter tuning");
  EXPECT_EQ(main->Controllers().Cellar().Editors().PluginEdit1.Grid().Cell(1, 1), "Filter tuning");
  Page(PageId::bbEditPlugin).Return();
  EXPECT_FALSE(main->Controllers().Cellar().Panel().Shown(CellarEditor::PluginEdit));

  Restart();
  EXPECT_EQ(Key(KeyId::btPlugin1).Caption(), "Filter tuning");
  EXPECT_EQ(TFastIni(TPlugins::AliasesFilePath()).ReadString("Aliases", "Tuner", ""), "Filter tuning");

  // Its own name again: the key shows it, and the aliases file keeps nothing and goes.
  Relabel("Tuner");
  EXPECT_EQ(Key(KeyId::btPlugin1).Caption(), "Tuner");
  Restart();
  EXPECT_EQ(Key(KeyId::btPlugin1).Caption(), "Tuner");
  EXPECT_FALSE(fs::exists(TPlugins::AliasesFilePath()));
}

// The first ten plug-ins by name carry keys; the keys beyond the list are empty and disabled,
// and without a plug-in neither "Plugins" nor "Edit Button Labels" is offered.
TEST_F(PluginKeys, TheKeysFollowTheNumberOfPlugins) {
  for (const int count : {0, 3, 11}) {
    SCOPED_TRACE(count);
    fs::remove_all(GetDataFolder(DataFolder::Plugins, false));
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      names.push_back("P" + std::to_string(100 + i));
      PutRecorder(names.back());
    }
    Restart();
    for (int i = 0; i < 10; ++i) {
      const TKivSpeedButton& key = Key(kPluginKeys[i]);
      EXPECT_EQ(key.Caption(), i < count ? names[static_cast<std::size_t>(i)] : "") << i;
      EXPECT_EQ(key.Enabled(), i < count) << i;
    }
    EXPECT_EQ(Key(KeyId::btPlugins).Enabled(), count > 0);
    EXPECT_EQ(Key(KeyId::btEditPluginNames).Enabled(), count > 0);
    EXPECT_EQ(main->Controllers().SoftKeys().Plugins().Count(), count);
    EXPECT_EQ(main->Controllers().Cellar().Editors().PluginEdit1.Grid().RowCount(), std::max(2, count + 1));
    if (count != 3) continue;
    // From the keyboard: the fourth key, disabled, starts nothing; the second starts its plug-in.
    Page(PageId::bbPlugins).SetTopmost(true);
    EXPECT_TRUE(main->Controllers().SoftKeys().KeyDown(kKeyF1 + 4, TShiftState{.alt = true}));
    EXPECT_FALSE(fs::exists(records / "args"));
    EXPECT_TRUE(main->Controllers().SoftKeys().KeyDown(kKeyF1 + 2, TShiftState{.alt = true}));
    main->Controllers().SoftKeys().Plugins().WaitForPlugins();
    EXPECT_EQ(readFile(records / "args"), "Qx\n");
  }
}

}  // namespace
}  // namespace orbel::test
