#include "app/startup/module_selection.h"

#include "foundation/instance/running_mutex.h"

#include <algorithm>
#include <vector>

namespace orbel {

int FindSystemModules(platform::PxiModuleInfo* records, int limit) {
  int count = 0;
  platform::FindPxiModules(records, limit, count, [](const std::string& name) { return IsModuleRunning(name); });
  return count;
}

bool IsSimulatorRunning(const std::string& name) { return IsDemoRunning(name); }

bool SelectPxiModule(StartupOptions& options, const ModuleFinder& find, LauncherPresenter& presenter,
                     const TPxiLauncher::SimulatorRunningTest& isSimulatorRunning) {
  if (!options.resourceName.empty()) return true;
  std::vector<platform::PxiModuleInfo> records(kLauncherModuleLimit);
  // The finder's flag does not matter here: the modules found before a failure are offered.
  const int found = find ? std::clamp(find(records.data(), kLauncherModuleLimit), 0, kLauncherModuleLimit) : 0;
  if (found == 1 && !records[0].running) {
    options.resourceName = platform::ModuleName(records[0]);
    options.simulateGiven = true;
    options.simulate = false;
    return true;
  }
  TPxiLauncher launcher(isSimulatorRunning);
  launcher.SetSimulate(found == 0 || (options.simulateGiven && options.simulate));
  launcher.SetModules(records.data(), found);
  const ModalResult result = presenter.ShowModal(launcher);
  options.simulateGiven = true;
  options.simulate = launcher.Simulate();
  // "Run" is pressed only while it is enabled; an answer of OK without it counts as Cancel.
  if (result != ModalResult::Ok || !launcher.RunEnabled()) return false;
  options.resourceName = launcher.ChosenName();
  return true;
}

}  // namespace orbel
