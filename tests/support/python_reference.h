#pragma once
// Runs independent reference computations (numpy, scikit-rf) in the system's Python, for
// cross-checks that skip when the module is not installed. Scripts hand their results over
// in files, since some modules print notes of their own.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orbel::test {

// True when /usr/bin/python3 exists and imports `module` (numpy's removed aliases restored
// first, which scikit-rf 0.15 still uses).
bool PythonHasModule(const std::string& module);
inline bool HaveScikitRf() { return PythonHasModule("skrf"); }
inline bool HaveNumpyAndScipy() { return PythonHasModule("numpy") && PythonHasModule("scipy.special"); }

// Runs `script` with /usr/bin/python3 and the given file arguments; returns the exit status
// (0 on success).
int RunPythonScript(const std::string& script, const std::vector<std::filesystem::path>& args);

// Runs `script` after a prelude that imports numpy as np and skrf as rf, with what it prints
// going to a result file; returns the printed numbers, or nothing when the run failed or
// printed anything else.
std::optional<std::vector<double>> RunPythonNumbers(const std::string& script);

// Runs `script` with the doubles of `input` in the file named by sys.argv[1]; the script writes
// its doubles (numpy's tofile) to sys.argv[2]. Returns them, or nothing when the run failed.
std::optional<std::vector<double>> RunPythonOnDoubles(const std::string& script, const std::vector<double>& input);

}  // namespace orbel::test
