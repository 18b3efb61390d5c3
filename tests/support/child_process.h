#pragma once
// Runs a program as a child of the test, without a shell.
#include <spawn.h>

#include <string>
#include <vector>

namespace orbel::test {

// Runs argv (argv[0] a path) with this process's environment, its standard output into outFile
// (created or emptied) and its standard error into /dev/null, and waits for it; its exit code,
// or -1 when it could not start or did not exit.
int RunTo(const std::vector<std::string>& argv, const std::string& outFile);

// Starts argv (argv[0] a path) with this process's environment and those file actions; its
// process id, or -1 when it could not start.
pid_t SpawnChild(const std::vector<std::string>& argv, const posix_spawn_file_actions_t& actions);

}  // namespace orbel::test
