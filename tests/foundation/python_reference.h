#pragma once
// Runs independent reference computations (numpy, scikit-rf) in the system's Python, for
// cross-checks that skip when the module is not installed.
#include <filesystem>
#include <string>
#include <vector>

namespace orbel::test {

// True when /usr/bin/python3 exists and imports `module`.
bool PythonHasModule(const std::string& module);

// Runs `script` with /usr/bin/python3 and the given file arguments; returns the exit status
// (0 on success). Scripts write their results to files: some modules print notes of their own.
int RunPythonScript(const std::string& script, const std::vector<std::filesystem::path>& args);

}  // namespace orbel::test
