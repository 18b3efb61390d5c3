/*
 * Starts programs with posix_spawn and collects how they ended: RunTo prepares the redirections,
 * hands them to SpawnChild and then waits for exactly the pid it got back.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace orbel::test {

pid_t SpawnChild(const std::vector<std::string>& argv, const posix_spawn_file_actions_t& actions) {
  if (argv.empty()) return -1;
  // These pointers borrow argv's strings, and the null entry at the end tells posix_spawn where
  // the list stops.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  return posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) == 0 ? pid : -1;
}

int RunTo(const std::vector<std::string>& argv, const std::string& outFile) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const pid_t pid = SpawnChild(argv, actions);
  posix_spawn_file_actions_destroy(&actions);
  if (pid < 0) return -1;
  int status = 0;
  // A child that a signal ended has no exit code, so it gives -1 as well.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace orbel::test
