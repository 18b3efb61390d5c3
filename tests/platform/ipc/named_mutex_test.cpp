/*
 * Checks a lock that is taken by name and backed by a file, within one process and between
 * processes. The fixture points XDG_RUNTIME_DIR at a private folder, so tests don't meet each
 * other's locks. Forked children play the other programs: they report one call's outcome as an
 * exit code, or hold a lock until a pipe closes. The last tests look at the files themselves: how
 * names map to them, where they lie and which folder mode is accepted.
 */
#include "platform/ipc/named_mutex.h"

#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orbel::platform {
namespace {

// Points the lock folder at a fresh private runtime folder.
class NamedMutexTest : public testing::Test {
protected:

  // Runs fn in a forked child; its exit code.
  static int inChild(int (*fn)(const char*), const char* name) {
    // The child leaves by _Exit, so it never returns into the test and runs no inherited exit
    // handlers. A child killed by a signal gives -1, which matches no expected code.
    pid_t pid = fork();
    if (pid == 0) std::_Exit(fn(name));
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Refusal (3) and held (4) have codes of their own, so neither can pass for the other, for
  // success or for a crash.
  static int childCreates(const char* name) { return NamedMutex::tryCreate(name) ? 0 : 3; }
  static int childProbes(const char* name) { return NamedMutex::isHeld(name) ? 4 : 0; }

  // Built in this order, so the folder exists before its path enters the variable; destroyed in
  // reverse.
  test::TempDir runtime_{"orbel-runtime"};
  test::ScopedEnv lockFolder_{"XDG_RUNTIME_DIR", runtime_.path().string()};
};

TEST_F(NamedMutexTest, SecondHolderInTheSameProcessIsRefusedUntilTheFirstGoes) {
  {
    auto first = NamedMutex::tryCreate("PxiKivarRunningMutex-PXI1SLOT5");
    ASSERT_TRUE(first);
    EXPECT_FALSE(NamedMutex::tryCreate("PxiKivarRunningMutex-PXI1SLOT5"));
    // A lock won in a temporary ends with its statement, so only first keeps holding.
    EXPECT_TRUE(NamedMutex::tryCreate("PxiKivarRunningMutex-PXI1SLOT6")) << "other names are free";
  }
  EXPECT_TRUE(NamedMutex::tryCreate("PxiKivarRunningMutex-PXI1SLOT5"));
}

TEST_F(NamedMutexTest, HoldersOwnProbeReportsRunningAndKeepsTheLock) {
  auto held = NamedMutex::tryCreate("m");
  ASSERT_TRUE(held);
  EXPECT_TRUE(NamedMutex::isHeld("m"));
  EXPECT_TRUE(NamedMutex::isHeld("m"));
  EXPECT_FALSE(NamedMutex::tryCreate("m")) << "the probes did not drop the lock";
  // Even a forked copy of the holder is refused.
  EXPECT_EQ(inChild(childCreates, "m"), 3);
}

TEST_F(NamedMutexTest, ProbeOfAFreeNameLeavesItFree) {
  EXPECT_FALSE(NamedMutex::isHeld("free"));
  EXPECT_TRUE(NamedMutex::tryCreate("free"));
}

TEST_F(NamedMutexTest, AcrossProcesses) {
  auto held = NamedMutex::tryCreate("cross");
  ASSERT_TRUE(held);
  EXPECT_EQ(inChild(childCreates, "cross"), 3) << "another process is refused";
  EXPECT_EQ(inChild(childProbes, "cross"), 4) << "and sees it running";
  held.reset();
  EXPECT_EQ(inChild(childProbes, "cross"), 0);
  EXPECT_EQ(inChild(childCreates, "cross"), 0);
}

TEST_F(NamedMutexTest, LockOfAProcessEndsWithIt) {
  // ready carries the child's result up; nothing is ever written to release, whose closing is the
  // signal.
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  pid_t pid = fork();
  if (pid == 0) {
    // With its own write end left open, the child's read would never see end of file and the
    // parent's waitpid would hang.
    close(release[1]);
    close(ready[0]);
    auto m = NamedMutex::tryCreate("child-held");
    char c = m ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);  // holds until the parent closes its end
    std::_Exit(0);                   // no destructor runs: the system drops the lock
  }
  // Without this, a child that died early would leave the read below blocked instead of returning
  // 0.
  close(ready[1]);
  close(release[0]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  EXPECT_TRUE(NamedMutex::isHeld("child-held"));
  EXPECT_FALSE(NamedMutex::tryCreate("child-held"));
  // This was the last write end, so the child exits. Reaping it before the final probe makes sure
  // the process is really gone.
  close(release[1]);
  int status;
  waitpid(pid, &status, 0);
  close(ready[0]);
  EXPECT_FALSE(NamedMutex::isHeld("child-held"));
}

TEST_F(NamedMutexTest, HostileNamesStayInsideTheLockFolder) {
  // "a%2Fb" stands beside "a/b" so that escaping the slash can't merge the two, and the last two
  // names differ only in character 300, so cutting at a length would merge them.
  const std::string names[] = {"../escape", "..", ".", "a/b", "/etc/passwd", "a%2Fb", "",
                               std::string(300, '/'), std::string(300, 'x'), std::string(299, 'x') + "y"};
  std::set<std::string> files;
  for (const std::string& n : names) {
    const std::string file = lockFileName(n);
    EXPECT_EQ(file.find('/'), std::string::npos) << n;
    EXPECT_NE(file, "..");
    EXPECT_LE(file.size(), 255u);
    files.insert(file);
    // The lock is dropped at once but its file stays, which the count of files below relies on.
    EXPECT_TRUE(NamedMutex::tryCreate(n)) << n;
  }
  EXPECT_EQ(files.size(), std::size(names)) << "distinct names give distinct files";

  auto dir = lockFolder();
  ASSERT_TRUE(dir);
  EXPECT_EQ(*dir, runtime_.path() / "orbel");
  std::size_t inside = 0;
  for (const auto& e : std::filesystem::directory_iterator(*dir)) {
    EXPECT_TRUE(e.is_regular_file());
    ++inside;
  }
  EXPECT_EQ(inside, std::size(names));
  std::size_t besideFolder = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(runtime_.path())) ++besideFolder;
  EXPECT_EQ(besideFolder, 1u) << "nothing was created next to the lock folder";
  struct stat st;
  ASSERT_EQ(stat(dir->c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(NamedMutexTest, FolderOpenToOthersIsRefused) {
  std::filesystem::create_directory(runtime_.path() / "orbel");
  // Set separately because the umask limits the mode that create_directory gives.
  chmod((runtime_.path() / "orbel").c_str(), 0777);
  EXPECT_FALSE(lockFolder());
  EXPECT_FALSE(NamedMutex::tryCreate("x"));
  EXPECT_TRUE(NamedMutex::isHeld("x")) << "a name that can't be probed counts as running";
}

}  // namespace
}  // namespace orbel::platform
