#include "platform/ipc/process.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace orbel::platform {
namespace {

TEST(ChildProcess, SpawnsWithoutShellAndReportsTheExitCode) {
  // A shell would expand the "$HOME" and ";" instead of passing them on.
  auto child = ChildProcess::spawn("sh", {"sh", "-c", "test \"$1\" = '$HOME;x' && exit 7", "sh", "$HOME;x"}, true);
  ASSERT_TRUE(child);
  EXPECT_EQ(child->wait(), 7);
  EXPECT_FALSE(child->running());
}

TEST(ChildProcess, MissingProgramIsNotStarted) {
  EXPECT_FALSE(ChildProcess::spawn("orbel-no-such-program", {}, true));
  EXPECT_FALSE(ChildProcess::spawn("/nonexistent/program", {}, false));
  EXPECT_FALSE(ChildProcess::spawn("", {}, true));
}

TEST(ChildProcess, TerminateEndsARunningProgram) {
  auto child = ChildProcess::spawn("sleep", {"sleep", "600"}, true);
  ASSERT_TRUE(child);
  EXPECT_TRUE(child->running());
  child->terminate();
  // terminate() reaps only when the end came at once; wait() collects it otherwise.
  if (child->running()) {
    EXPECT_EQ(child->wait(), 128 + 15);
  }
  EXPECT_FALSE(child->running());
  child->terminate();  // ended: nothing is signalled
}

// A detached start: the program gets the id reported, a session of its own and this process's
// environment, and it is no child of this process, so no zombie is ever left here (the
// intermediate child is reaped before the call returns).
TEST(SpawnDetached, RunsInASessionOfItsOwnWithOurEnvironmentAndLeavesNoChild) {
  test::TempDir dir{"orbel-detached"};
  test::ScopedEnv probe{"ORBEL_DETACHED_PROBE", "a b;$HOME"};
  const std::string out = (dir / "seen.txt").string();
  // It writes what it sees: the variable, its id and its session (fields 1 and 6 of its stat).
  const char* script =
      "out=$1; read -r stat < /proc/$$/stat; set -- $stat; "
      "printf '%s\\n%s %s\\n' \"$ORBEL_DETACHED_PROBE\" \"$1\" \"$6\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"";
  const std::optional<pid_t> pid = spawnDetached("/bin/sh", {"sh", "-c", script, "sh", out});
  ASSERT_TRUE(pid.has_value());
  EXPECT_LE(::waitpid(-1, nullptr, WNOHANG), 0) << "a child ended and was left to reap";
  errno = 0;
  EXPECT_EQ(::waitpid(*pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD) << "the started program is not our child";
  for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i) ::poll(nullptr, 0, 10);
  const std::string seen = test::readFile(out);
  const std::string id = std::to_string(*pid);
  ASSERT_EQ(seen.substr(0, seen.find('\n') + 1), "a b;$HOME\n");
  const std::string ids = seen.substr(seen.find('\n') + 1);
  EXPECT_EQ(ids.substr(0, ids.find(' ')), id);
  const std::string session = ids.substr(ids.find(' ') + 1);
  EXPECT_NE(session, std::to_string(::getsid(0)) + "\n");
  EXPECT_NE(session, "0\n");
}

TEST(SpawnDetached, AProgramThatCannotStartGivesNoId) {
  test::TempDir dir{"orbel-detached"};
  // Executable, but no program: the exec fails in the started child, and that is reported.
  const auto text = test::writeFile(dir / "not-a-program", "no interpreter line, no binary\n");
  std::filesystem::permissions(text, std::filesystem::perms::owner_all);
  EXPECT_FALSE(spawnDetached(text.string(), {}));
  EXPECT_FALSE(spawnDetached("/nonexistent/program", {}));
  EXPECT_FALSE(spawnDetached("sh", {"sh", "-c", "true"}));  // relative: never looked up
  EXPECT_FALSE(spawnDetached("", {}));
  EXPECT_LE(::waitpid(-1, nullptr, WNOHANG), 0);
}

TEST(OwnCommandLine, StartsWithThisProgram) {
  auto args = ownCommandLine();
  ASSERT_FALSE(args.empty());
  EXPECT_NE(args[0].find("tests_platform"), std::string::npos);
}

}  // namespace
}  // namespace orbel::platform
