#include "foundation/instance/running_mutex.h"

#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace orbel {
namespace {

class RunningMutexTest : public testing::Test {
protected:
  test::TempDir runtime_{"orbel-runtime"};
  test::ScopedEnv lockFolder_{"XDG_RUNTIME_DIR", runtime_.path().string()};
};

TEST(RunningMutexNames, PrefixesAndCase) {
  EXPECT_EQ(PxiRunningMutexName("PXI1Slot5"), "PxiKivarRunningMutex-PXI1SLOT5");
  EXPECT_EQ(PxiRunningMutexName("pxi1slot5\xC3\xA4"), "PxiKivarRunningMutex-PXI1SLOT5\xC3\xA4")
      << "only a-z change";
  EXPECT_EQ(DemoRunningMutexName("Demo1"), "DemoKivarRunningMutex-DEMO1");
  EXPECT_EQ(DeviceRunningMutexName("\\\\?\\usb#Vid_1234\\x"), "KivarRunningMutex-?usb#Vid_1234x");
}

TEST_F(RunningMutexTest, SecondInstanceIsRefusedWhileTheFirstHoldsTheModule) {
  EXPECT_FALSE(IsModuleRunning("PXI1Slot5"));
  {
    TRunningMutex first = CreateRunningMutex("PXI1Slot5");
    ASSERT_TRUE(first);
    EXPECT_FALSE(CreateRunningMutex("pxi1slot5")) << "another letter case is the same module";
    EXPECT_TRUE(IsModuleRunning("PXI1SLOT5"));
    EXPECT_FALSE(IsDemoRunning("PXI1Slot5")) << "the simulated kind is another name";

    pid_t pid = fork();
    if (pid == 0) std::_Exit(!CreateRunningMutex("PXI1Slot5") && IsModuleRunning("PXI1Slot5") ? 0 : 1);
    int status = -1;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process sees it busy";
  }
  EXPECT_FALSE(IsModuleRunning("PXI1Slot5"));
  EXPECT_TRUE(CreateRunningMutex("PXI1Slot5")) << "the probe left nothing behind";
}

TEST_F(RunningMutexTest, DemoAndDeviceMutexes) {
  TRunningMutex demo = CreateDemoRunningMutex("sim");
  ASSERT_TRUE(demo);
  EXPECT_TRUE(IsDemoRunning("SIM"));
  EXPECT_FALSE(CreateDemoRunningMutex("Sim"));

  TRunningMutex device = CreateDeviceRunningMutex("\\\\.\\dev\\a");
  ASSERT_TRUE(device);
  EXPECT_FALSE(CreateDeviceRunningMutex("\\\\.\\dev\\a"));
  EXPECT_FALSE(CreateDeviceRunningMutex(".deva")) << "same name once the backslashes are gone";
}

}  // namespace
}  // namespace orbel
