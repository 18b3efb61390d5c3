/*
 * Makes the test process adopt orphaned descendants and then reaps or lists them as its own
 * children. Both functions reap with waitpid(-1), so an ending collected by one is no longer there
 * for the other.
 */
#include "support/descendants.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orbel::test {

SubreaperScope::SubreaperScope() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
SubreaperScope::~SubreaperScope() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }

std::optional<int> NextEndedChild() {
  // 1500 rounds of 20 ms give the limit of about 30 seconds.
  for (int round = 0; round < 1500; ++round) {
    int status = 0;
    const pid_t pid = ::waitpid(-1, &status, WNOHANG);
    if (pid < 0) return std::nullopt;
    // A child ended by SIGTERM (15) gives 143.
    if (pid > 0) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ::poll(nullptr, 0, 20);
  }
  return std::nullopt;
}

std::vector<pid_t> RunningChildren() {
  int status = 0;
  while (::waitpid(-1, &status, WNOHANG) > 0) {
  }
  std::vector<pid_t> children;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string text;
    // A process can vanish between the listing and this read; it is then skipped.
    if (!std::getline(in, text)) continue;
    // The fields after the command name's last ")": state, then the parent's id.
    const auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 1));
    std::string state;
    pid_t parent = 0;
    // State Z leaves out a child that ended after the reaping loop above.
    if (fields >> state >> parent && parent == ::getpid() && state != "Z") children.push_back(std::stoi(name));
  }
  return children;
}

}  // namespace orbel::test
