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
// (0 on success) and collects what the script prints.
int RunPythonScript(const std::string& script, const std::vector<std::filesystem::path>& args,
                    std::string* output = nullptr);

}  // namespace orbel::test
