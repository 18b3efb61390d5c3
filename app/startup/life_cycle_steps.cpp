/*
 * Runs the steps in list order and turns whatever a step throws into a report and a count.
 */
#include "app/startup/life_cycle_steps.h"

#include <exception>

namespace orbel {

int RunEachStep(std::span<const LifeCycleStep> steps, const StepFailureReport& report,
                const std::function<bool()>& stop) {
  int failed = 0;
  for (const LifeCycleStep& step : steps) {
    if (stop && stop()) break;
    try {
      // A step without a function passes as done and is not counted.
      if (step.run) step.run();
    } catch (const std::exception& e) {
      ++failed;
      if (report) report(step.name, e.what());
    } catch (...) {
      ++failed;
      if (report) report(step.name, "");
    }
  }
  return failed;
}

}  // namespace orbel
