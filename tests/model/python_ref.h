#pragma once
// Runs an independent reference computation in /usr/bin/python3 with scikit-rf, when the
// machine has it. The script prints numbers separated by white space; the caller compares.
#include <optional>
#include <string>
#include <vector>

namespace orbel::test {

// True when /usr/bin/python3 can import skrf (with numpy's removed aliases restored first).
bool HaveScikitRf();
// Runs the script after the common prelude (numpy as np, skrf as rf imported); returns the
// printed numbers, or nothing when the run failed.
std::optional<std::vector<double>> RunPythonNumbers(const std::string& script);

}  // namespace orbel::test
