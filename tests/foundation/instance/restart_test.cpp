#include "foundation/instance/restart.h"

#include "foundation/waits/waits.h"
#include "platform/ipc/process.h"
#include "platform/poll_event_loop.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace orbel {
namespace {

TEST(TRestartThread, StartsTheNewProgramAtExitOnlyAfterTheShutdown) {
  struct Case {
    bool finalized;
    int expectedStarts;
  } cases[] = {{true, 1}, {false, 0}};
  for (const Case& c : cases) {
    std::atomic<int> starts{0};
    TRestartThread thread([&] { return c.finalized; }, [&] { ++starts; });
    EXPECT_EQ(starts, 0) << "nothing starts before the program exits";
    thread.ProcessExiting();
    EXPECT_EQ(starts, c.expectedStarts);
    thread.ProcessExiting();  // once only
    EXPECT_EQ(starts, c.expectedStarts);
  }
}

constexpr const char* kRestartDirVar = "ORBEL_TEST_RESTART_DIR";

// Run as a child by the test below: the first run restarts the program, the second ends.
TEST(RestartApplication, ChildRun) {
  const char* dir = std::getenv(kRestartDirVar);
  if (dir == nullptr) GTEST_SKIP() << "runs only as the child of RestartsWithTheSameArguments";
  const std::string countFile = std::string(dir) + "/runs";
  const std::string before = test::readFile(countFile);
  test::writeFile(countFile, before + "x");
  if (!before.empty()) return;

  platform::PollEventLoop loop(platform::PollEventLoop::ClockKind::Manual);
  platform::installMainLoop(&loop);
  RestartApplication();
  loop.run();  // the restart ended the loop: returns at once
  RunShutdown([] {});
  platform::installMainLoop(nullptr);
}

TEST(RestartApplication, RestartsWithTheSameArgumentsAfterExit) {
  test::TempDir dir("orbel-restart");
  std::vector<std::string> args = platform::ownCommandLine();
  ASSERT_FALSE(args.empty());
  setenv(kRestartDirVar, dir.path().c_str(), 1);
  auto child = platform::ChildProcess::spawn(
      "/proc/self/exe", {args[0], "--gtest_filter=RestartApplication.ChildRun"}, false);
  unsetenv(kRestartDirVar);
  ASSERT_TRUE(child);
  // The restart replaces the process, so its pid ends only after the second run.
  EXPECT_EQ(child->wait(), 0);
  EXPECT_EQ(test::readFile(dir / "runs"), "xx");
}

}  // namespace
}  // namespace orbel
