#pragma once
// The main window's start-up and shut-down as lists of named steps. Each step runs on its own:
// a step that throws is reported with its name and the next step still runs, so one failing
// save leaves the others done and the link is closed in any case.
#include <functional>
#include <span>
#include <string>

namespace orbel {

struct LifeCycleStep {
  const char* name;
  std::function<void()> run;
};

// Runs a hook that may be unset.
inline void RunIfSet(const std::function<void()>& fn) {
  if (fn) fn();
}

// Receives the name of a failed step and the failure's text.
using StepFailureReport = std::function<void(const std::string& step, const std::string& what)>;

// Runs every step in order until `stop` (optional) answers true before a step; gives the
// number of steps that failed.
int RunEachStep(std::span<const LifeCycleStep> steps, const StepFailureReport& report,
                const std::function<bool()>& stop = {});

}  // namespace orbel
