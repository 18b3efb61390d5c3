// Which driver bytes a program finds in the slot it enters: the driver library's counts and
// started mark belong to the occupant it attached to, never to a program that took the slot over.
#include "platform/ipc/instance_table.h"

#include "platform/ipc/named_mutex.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <mutex>
#include <set>

namespace orbel::test {
namespace {

using platform::AnalyzerInstanceTable;

class InstanceSlotTest : public testing::Test {
protected:
  std::string name = "orbel-app-test-" + std::to_string(getpid()) + "-" +
                     testing::UnitTest::GetInstance()->current_test_info()->name();
  std::timed_mutex guard;
  std::set<std::string> running;  // the running locks held by "programs"
  std::uint8_t* block = nullptr;

  AnalyzerInstanceTable::Hooks hooks() {
    return {[this](const std::string&, std::chrono::milliseconds timeout) -> AnalyzerInstanceTable::LockHolder {
              if (!guard.try_lock_for(timeout)) return nullptr;
              return std::shared_ptr<void>(&guard, [](void* m) { static_cast<std::timed_mutex*>(m)->unlock(); });
            },
            [this](const std::string& lock) { return running.count(lock) > 0; }};
  }
  // One program's table object, holding the running lock of its module.
  std::unique_ptr<AnalyzerInstanceTable> program(const std::string& module) {
    running.insert(platform::RunningLockName(module, false));
    return std::make_unique<AnalyzerInstanceTable>(hooks(), name);
  }
  void ends(const std::string& module) { running.erase(platform::RunningLockName(module, false)); }
  std::string shmName() const { return platform::SharedMemoryName(name, *platform::lockFolder()); }
  std::uint8_t* view() {
    if (!block) {
      int fd = shm_open(shmName().c_str(), O_RDWR, 0);
      if (fd < 0) return nullptr;
      void* p = mmap(nullptr, platform::kInstanceTableSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      close(fd);
      if (p != MAP_FAILED) block = static_cast<std::uint8_t*>(p);
    }
    return block;
  }
  // What the driver library writes when it attaches to slot i of a program it started.
  void attach(int i) {
    view()[i] = 2;
    view()[32 + i] = 1;
    if (i < 16) view()[64 + 4 * i] = 0x5A;
  }
  std::array<int, 3> driverBytes(int i) { return {view()[i], view()[32 + i], i < 16 ? view()[64 + 4 * i] : 0}; }
  ~InstanceSlotTest() override {
    if (block) munmap(block, platform::kInstanceTableSize);
    shm_unlink(shmName().c_str());
  }
};

const std::array<int, 3> kAttached{2, 1, 0x5A};
const std::array<int, 3> kCleared{0, 0, 0};

TEST_F(InstanceSlotTest, ReenteringTheOwnSlotKeepsTheDriverBytes) {
  auto a = program("M1");
  ASSERT_TRUE(a->RegisterAnalyzerInstance("M1", "V1", false));
  ASSERT_NE(view(), nullptr);
  attach(0);
  // The link closes and opens again (switching to the simulation and back, say).
  a->UnregisterAnalyzerInstance("M1");
  ASSERT_TRUE(a->RegisterAnalyzerInstance("M1", "V1", true));
  EXPECT_EQ(a->Find("M1")->index, 0);
  EXPECT_EQ(driverBytes(0), kAttached);
  // Entering again while still in the slot keeps them as well.
  ASSERT_TRUE(a->RegisterAnalyzerInstance("M1", "V2", true));
  EXPECT_EQ(driverBytes(0), kAttached);
}

TEST_F(InstanceSlotTest, ASlotTakenOverHasItsDriverBytesCleared) {
  struct Case {
    const char* what;
    bool firstEnds;           // the first program ends without unregistering
    bool firstUnregisters;    // the first program leaves its slot properly
    const char* secondModule; // the module of the program that enters next
  };
  const Case cases[] = {
      {"another name takes a crashed program's slot", true, false, "M2"},
      {"the same name, a new program, takes a crashed program's slot", true, false, "M1"},
      {"another name takes a slot left properly", false, true, "M2"},
      {"the same name, a new program, takes a slot left properly", false, true, "M1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      auto first = program("M1");
      ASSERT_TRUE(first->RegisterAnalyzerInstance("M1", "V1", false));
      ASSERT_NE(view(), nullptr);
      attach(0);
      if (c.firstUnregisters) first->UnregisterAnalyzerInstance("M1");
      ends("M1");
    }
    auto second = program(c.secondModule);
    ASSERT_TRUE(second->RegisterAnalyzerInstance(c.secondModule, "V2", false));
    EXPECT_EQ(second->Find(c.secondModule)->index, 0);
    EXPECT_EQ(driverBytes(0), kCleared);
    second->UnregisterAnalyzerInstance(c.secondModule);
    ends(c.secondModule);
  }
}

TEST_F(InstanceSlotTest, OtherSlotsKeepTheirDriverBytes) {
  auto a = program("A");
  ASSERT_TRUE(a->RegisterAnalyzerInstance("A", "VA", false));
  ASSERT_NE(view(), nullptr);
  attach(0);
  // A slot beyond the sixteen with thread ids: counts and mark only.
  view()[17] = 4;
  view()[32 + 17] = 1;
  auto b = program("B");
  ASSERT_TRUE(b->RegisterAnalyzerInstance("B", "VB", false));
  EXPECT_EQ(b->Find("B")->index, 1);
  EXPECT_EQ(driverBytes(0), kAttached);
  EXPECT_EQ(view()[17], 4);
  EXPECT_EQ(view()[49], 1);
}

}  // namespace
}  // namespace orbel::test
