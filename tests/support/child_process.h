#pragma once
// Runs a program as a child of the test, without a shell.
#include <string>
#include <vector>

namespace orbel::test {

// Runs argv (argv[0] a path) with this process's environment, its standard output into outFile
// (created or emptied) and its standard error into /dev/null, and waits for it; its exit code,
// or -1 when it could not start or did not exit.
int RunTo(const std::vector<std::string>& argv, const std::string& outFile);

}  // namespace orbel::test
