#pragma once
// The start-up gate that settles which module the program drives, or which simulated
// instrument: nothing is asked when the command line named one, a single idle module is taken
// silently, and otherwise the launcher lets the user choose or cancel.
#include "app/startup/pxi_launcher.h"
#include "app/startup/startup_options.h"

#include <functional>

namespace orbel {

// Fills up to limit records and gives how many it filled.
using ModuleFinder = std::function<int(platform::PxiModuleInfo* records, int limit)>;

// The system's modules (FindPxiModules, with the link's running test); the emulated list of
// $ORBEL_EMULATED_MODULES when set.
int FindSystemModules(platform::PxiModuleInfo* records, int limit);
// Whether another program holds the simulated instrument of that name.
bool IsSimulatorRunning(const std::string& name);

// True: go on, with resourceName, simulateGiven and simulate set; false: the launcher was
// cancelled (the simulation values of its check box are stored all the same).
bool SelectPxiModule(StartupOptions& options, const ModuleFinder& find, LauncherPresenter& presenter,
                     const TPxiLauncher::SimulatorRunningTest& isSimulatorRunning = IsSimulatorRunning);

}  // namespace orbel
