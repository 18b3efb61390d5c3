#include "platform/ipc/process.h"

#include <gtest/gtest.h>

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

TEST(OwnCommandLine, StartsWithThisProgram) {
  auto args = ownCommandLine();
  ASSERT_FALSE(args.empty());
  EXPECT_NE(args[0].find("tests_platform"), std::string::npos);
}

}  // namespace
}  // namespace orbel::platform
