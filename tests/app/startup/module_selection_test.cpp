#include "app/startup/module_selection.h"

#include "app/startup/program_entry.h"
#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace orbel::test {
namespace {

using platform::PxiModuleInfo;

PxiModuleInfo Module(const std::string& resource, int slot, bool running = false, const std::string& alias = "") {
  PxiModuleInfo m;
  m.productId = platform::kAnalyzerProductId;
  m.slotNumber = slot;
  m.running = running;
  std::strncpy(m.resourceName, resource.c_str(), sizeof m.resourceName - 1);
  std::strncpy(m.userAlias, alias.c_str(), sizeof m.userAlias - 1);
  std::strncpy(m.linkName, "PXI1", sizeof m.linkName - 1);
  return m;
}

// Shows nothing: records what the launcher offered when it was shown and answers as told.
class ScriptedLauncher final : public LauncherPresenter {
public:
  std::function<ModalResult(TPxiLauncher&)> answer = [](TPxiLauncher&) { return ModalResult::Cancel; };
  int shown = 0;
  bool checked = false;
  std::vector<LauncherRow> rows;
  bool runEnabled = false;

  ModalResult ShowModal(TPxiLauncher& launcher) override {
    ++shown;
    launcher.FormShow();
    checked = launcher.Simulate();
    rows = launcher.Rows();
    runEnabled = launcher.RunEnabled();
    return answer(launcher);
  }
};

ModuleFinder Finds(std::vector<PxiModuleInfo> modules) {
  return [modules](PxiModuleInfo* records, int limit) {
    int n = 0;
    for (; n < limit && n < int(modules.size()); ++n) records[n] = modules[std::size_t(n)];
    return n;
  };
}

TEST(PxiLauncher, RowsStatusesAndRun) {
  const std::set<std::string> runningSimulators{"Simulator1", "Simulator3"};
  TPxiLauncher launcher([&](const std::string& n) { return runningSimulators.count(n) > 0; });
  const PxiModuleInfo modules[] = {Module("PXI1Slot2", 2, true), Module("PXI1Slot5", 5, false, "Left"),
                                   Module("PXI1Slot7", 7)};
  launcher.SetModules(modules, 3);
  launcher.FormShow();
  ASSERT_EQ(launcher.Rows().size(), 3u);
  EXPECT_EQ(launcher.Rows()[0], (LauncherRow{"1", "PXI1Slot2", "PXI1", "2", "Running"}));
  EXPECT_EQ(launcher.Rows()[1], (LauncherRow{"2", "Left", "PXI1", "5", "Available"}));  // the alias wins

  struct Click {
    bool simulator;  // the check box's state when clicking
    int row;
    bool run;
    const char* name;
  };
  const Click clicks[] = {
      {false, 1, false, "PXI1Slot2"}, {false, 2, true, "Left"},       {false, 3, true, "PXI1Slot7"},
      {false, 9, true, "PXI1Slot7"},  // a click outside the rows keeps the current one
      {true, 1, false, "Simulator1"}, {true, 2, true, "Simulator2"}, {true, 3, false, "Simulator3"},
      {true, 16, true, "Simulator16"},
  };
  for (const Click& c : clicks) {
    SCOPED_TRACE(c.row);
    if (launcher.Simulate() != c.simulator) {
      launcher.cbSimulateClick(c.simulator);
      EXPECT_EQ(launcher.CurrentRow(), 1);  // filling again starts on the first row
    }
    launcher.sgPxiListClick(c.row);
    EXPECT_EQ(launcher.RunEnabled(), c.run);
    EXPECT_EQ(launcher.ChosenName(), c.name);
  }
  ASSERT_EQ(launcher.Rows().size(), 16u);
  EXPECT_EQ(launcher.Rows()[15], (LauncherRow{"16", "Simulator16", "PXI1", "16", "Available"}));
}

TEST(PxiLauncher, AnswersWithoutAUserOnTheFirstAvailableRow) {
  struct Case {
    std::vector<PxiModuleInfo> modules;
    bool simulate;
    std::set<std::string> runningSimulators;
    std::string logged;
  };
  const Case cases[] = {
      {{}, true, {}, "Run Simulator1"},
      {{}, true, {"Simulator1", "Simulator2"}, "Run Simulator3"},
      {{Module("A", 2, true), Module("B", 3)}, false, {}, "Run B"},
      {{Module("A", 2, true), Module("B", 3, true)}, false, {}, "Cancel"},
      {{}, false, {}, "Cancel"},  // nothing to run
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    TPxiLauncher launcher([&](const std::string& n) { return c.runningSimulators.count(n) > 0; });
    launcher.SetSimulate(c.simulate);
    launcher.SetModules(c.modules.data(), int(c.modules.size()));
    testing::internal::CaptureStderr();
    const ModalResult result = UnattendedLauncher().ShowModal(launcher);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result == ModalResult::Ok, c.logged != "Cancel");
    EXPECT_EQ(err, "PXI VNA Launcher: " + c.logged + "\n");
  }
}

TEST(SelectPxiModule, WhenTheLauncherOpensAndWhatItGives) {
  const auto noSimulatorRuns = [](const std::string&) { return false; };
  struct Case {
    const char* what;
    std::string commandLineResource;
    bool simulateOn;  // "/simulate:on" on the command line
    std::vector<PxiModuleInfo> modules;
    ModalResult answer;
    int answerRow;
    // expected
    bool result;
    int shown;
    bool checked;
    std::size_t rows;
    std::string resource;
    bool simulate;
  };
  std::vector<PxiModuleInfo> seventeen;
  for (int i = 0; i < 17; ++i) seventeen.push_back(Module("M" + std::to_string(i), i + 2));
  std::vector<PxiModuleInfo> five(seventeen.begin(), seventeen.begin() + 5);
  const Case cases[] = {
      {"a named module asks nothing", "PXI1Slot9", true, {Module("X", 2)}, ModalResult::Cancel, 1,
       true, 0, false, 0, "PXI1Slot9", true},
      {"one idle module is taken silently", "", true, {Module("PXI1Slot2", 2, false, "Bench")}, ModalResult::Cancel, 1,
       true, 0, false, 0, "Bench", false},
      {"one module without alias", "", false, {Module("PXI1Slot2", 2)}, ModalResult::Cancel, 1,
       true, 0, false, 0, "PXI1Slot2", false},
      {"one running module opens the list", "", false, {Module("PXI1Slot2", 2, true)}, ModalResult::Cancel, 1,
       false, 1, false, 1, "", false},
      {"no module offers the simulators", "", false, {}, ModalResult::Ok, 4,
       true, 1, true, 16, "Simulator4", true},
      {"/simulate:on with two modules checks the box", "", true, {Module("A", 2), Module("B", 3)}, ModalResult::Ok, 1,
       true, 1, true, 16, "Simulator1", true},
      {"two modules, the second run", "", false, {Module("A", 2), Module("B", 3)}, ModalResult::Ok, 2,
       true, 1, false, 2, "B", false},
      {"five modules", "", false, five, ModalResult::Cancel, 1, false, 1, false, 5, "", false},
      {"seventeen modules: the first sixteen", "", false, seventeen, ModalResult::Ok, 16,
       true, 1, false, 16, "M15", false},
      {"OK on a running row is no run", "", false, {Module("A", 2, true), Module("B", 3)}, ModalResult::Ok, 1,
       false, 1, false, 2, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartupOptions options;
    options.resourceName = c.commandLineResource;
    options.simulateGiven = options.simulate = c.simulateOn;
    int finds = 0;
    const ModuleFinder finder = [&, f = Finds(c.modules)](PxiModuleInfo* r, int limit) {
      ++finds;
      EXPECT_EQ(limit, 16);
      return f(r, limit);
    };
    ScriptedLauncher presenter;
    presenter.answer = [&](TPxiLauncher& l) {
      l.sgPxiListClick(c.answerRow);
      return c.answer;
    };
    EXPECT_EQ(SelectPxiModule(options, finder, presenter, noSimulatorRuns), c.result);
    EXPECT_EQ(finds, c.commandLineResource.empty() ? 1 : 0);
    EXPECT_EQ(presenter.shown, c.shown);
    if (c.shown) {
      EXPECT_EQ(presenter.checked, c.checked);
      EXPECT_EQ(presenter.rows.size(), c.rows);
      EXPECT_TRUE(options.simulateGiven);  // stored from the box, also on Cancel
    }
    EXPECT_EQ(options.resourceName, c.resource);
    EXPECT_EQ(options.simulate, c.simulate);
  }
}

TEST(SelectPxiModule, OneRunningModuleShowsItsRowWithRunDisabled) {
  ScriptedLauncher presenter;
  StartupOptions options;
  SelectPxiModule(options, Finds({Module("PXI1Slot2", 2, true)}), presenter, [](const std::string&) { return false; });
  ASSERT_EQ(presenter.rows.size(), 1u);
  EXPECT_EQ(presenter.rows[0][std::size_t(LauncherColumn::Status)], "Running");
  EXPECT_FALSE(presenter.runEnabled);
}

// The emulated modules of the environment, through the system's enumeration.
TEST(SelectPxiModule, EmulatedModulesOfTheEnvironment) {
  ScopedEnv noVendor("ORBEL_NISYSCFG_LIBRARY", "/nonexistent/libnisyscfg.so");
  const std::string longName(2000, 'L');
  struct Case {
    std::string list;
    int shown;
    std::size_t rows;
    bool simulatorRows;
    EntryOutcome outcome;
    std::string resource;
  };
  const Case cases[] = {
      {"EmuSlot3", 0, 0, false, EntryOutcome::Run, "EmuSlot3"},
      {" EmuSlot3 ,", 0, 0, false, EntryOutcome::Run, "EmuSlot3"},
      {",, ,", 1, 16, true, EntryOutcome::Run, "Simulator1"},  // names all empty: no module
      {"Dup,Dup", 1, 2, false, EntryOutcome::Run, "Dup"},
      {longName, 0, 0, false, EntryOutcome::Failed, std::string(1023, 'L')},  // cut to its field, then refused
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list.substr(0, 20));
    ScopedEnv modules("ORBEL_EMULATED_MODULES", c.list);
    ScriptedLauncher presenter;
    presenter.answer = [](TPxiLauncher& l) { return l.AnswerUnattended(); };
    std::string error;
    EntryHooks hooks;
    hooks.selectModule = [&](StartupOptions& o) { return SelectPxiModule(o, FindSystemModules, presenter); };
    hooks.showError = [&](const std::string& text) { error = text; };
    const EntryGate gate = PassEntryGate("/socketserver:on", hooks);
    EXPECT_EQ(gate.outcome, c.outcome);
    EXPECT_EQ(presenter.shown, c.shown);
    EXPECT_EQ(presenter.rows.size(), c.rows);
    EXPECT_EQ(gate.options.resourceName, c.resource);
    EXPECT_EQ(gate.options.simulate, c.simulatorRows);
    EXPECT_TRUE(gate.options.simulateGiven);
    EXPECT_EQ(error.empty(), c.outcome != EntryOutcome::Failed);
  }
}

}  // namespace
}  // namespace orbel::test
