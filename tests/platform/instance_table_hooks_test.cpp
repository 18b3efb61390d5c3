#include "platform/ipc/instance_table_hooks.h"

#include "platform/ipc/named_mutex.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orbel::test {
namespace {

using platform::AnalyzerInstanceTable;
using platform::NamedMutex;

std::string uniqueName(const char* what) {
  return std::string("orbel-hooks-") + what + "-" + std::to_string(getpid()) + "-" +
         testing::UnitTest::GetInstance()->current_test_info()->name();
}

TEST(NamedMutexTimedAcquire, GivesUpAfterItsTimeoutAndSucceedsOnceFree) {
  const std::string name = uniqueName("mutex");
  auto first = NamedMutex::tryCreate(name);
  ASSERT_TRUE(first);
  EXPECT_FALSE(NamedMutex::acquireFor(name, std::chrono::milliseconds(5)));
  first.reset();
  EXPECT_TRUE(NamedMutex::acquireFor(name, std::chrono::milliseconds(5)));
}

// With the real locks, a program that ended without clearing its slot loses it to the next
// program that registers, while a program that still runs keeps its slot.
TEST(SystemInstanceTableHooks, StaleSlotOfAnEndedProcessIsCleared) {
  const std::string table = uniqueName("table");
  const std::string mutex = uniqueName("guard");

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto running = NamedMutex::tryCreate(platform::RunningLockName("PXI1Slot2", false));
    AnalyzerInstanceTable t(platform::SystemInstanceTableHooks(), table, mutex);
    bool ok = running && t.RegisterAnalyzerInstance("PXI1Slot2", "TCPIP::localhost::hislip0::INSTR", false);
    _exit(ok ? 0 : 1);  // ends without unregistering, as a crashed program would
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  auto ours = NamedMutex::tryCreate(platform::RunningLockName("PXI1Slot3", false));
  ASSERT_TRUE(ours);
  AnalyzerInstanceTable t(platform::SystemInstanceTableHooks(), table, mutex);
  EXPECT_TRUE(t.Find("PXI1Slot2"));  // a reader alone cleans nothing
  ASSERT_TRUE(t.RegisterAnalyzerInstance("PXI1Slot3", "TCPIP::localhost::hislip1::INSTR", false));
  EXPECT_FALSE(t.Find("PXI1Slot2"));
  ASSERT_TRUE(t.Find("PXI1Slot3"));
  EXPECT_EQ(t.Find("PXI1Slot3")->visaResource, "TCPIP::localhost::hislip1::INSTR");
  t.UnregisterAnalyzerInstance("PXI1Slot3");
  shm_unlink(platform::SharedMemoryName(table, *platform::lockFolder()).c_str());
}

}  // namespace
}  // namespace orbel::test
