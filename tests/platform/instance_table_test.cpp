#include "platform/ipc/instance_table.h"

#include "platform/ipc/named_mutex.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <set>

namespace orbel::test {
namespace {

using platform::AnalyzerInstanceTable;

// Each test has its own shared-memory block, removed afterwards; the mutex is an in-process
// stand-in and the running locks a set of names.
class InstanceTableTest : public testing::Test {
protected:
  std::string name = "orbel-test-" + std::to_string(getpid()) + "-" +
                     testing::UnitTest::GetInstance()->current_test_info()->name();
  std::timed_mutex guard;
  std::set<std::string> running;
  bool lockFails = false;

  AnalyzerInstanceTable::Hooks hooks() {
    return {[this](const std::string&, std::chrono::milliseconds timeout) -> AnalyzerInstanceTable::LockHolder {
              if (lockFails || !guard.try_lock_for(timeout)) return nullptr;
              return std::shared_ptr<void>(&guard, [](void* m) { static_cast<std::timed_mutex*>(m)->unlock(); });
            },
            [this](const std::string& lock) { return running.count(lock) > 0; }};
  }
  static std::string lockOf(const std::string& n, bool sim = false) { return platform::RunningLockName(n, sim); }
  std::unique_ptr<AnalyzerInstanceTable> table() { return std::make_unique<AnalyzerInstanceTable>(hooks(), name); }
  std::string shmName() const { return platform::SharedMemoryName(name, *platform::lockFolder()); }
  ~InstanceTableTest() override { shm_unlink(shmName().c_str()); }
};

TEST_F(InstanceTableTest, RegisterLookupAndClear) {
  auto a = table(), b = table();
  running = {lockOf("PXI1Slot2"), lockOf("Simulator3", true)};
  ASSERT_TRUE(a->RegisterAnalyzerInstance("PXI1Slot2", "TCPIP0::127.0.0.1::hislip0::INSTR", false));
  ASSERT_TRUE(b->RegisterAnalyzerInstance("Simulator3", "TCPIP0::127.0.0.1::hislip0,4881::INSTR", true));
  auto found = table()->Find("Simulator3");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->index, 1);
  EXPECT_EQ(found->visaResource, "TCPIP0::127.0.0.1::hislip0,4881::INSTR");
  EXPECT_TRUE(found->simulation);
  EXPECT_FALSE(table()->Find("pxi1slot2"));  // names compare exactly
  // Registering again under the same name reuses the slot.
  ASSERT_TRUE(a->RegisterAnalyzerInstance("PXI1Slot2", "X", false));
  EXPECT_EQ(table()->Find("PXI1Slot2")->index, 0);
  EXPECT_EQ(table()->Slots().size(), 2u);
  a->UnregisterAnalyzerInstance("PXI1Slot2");
  EXPECT_FALSE(table()->Find("PXI1Slot2"));
  // A shorter name in the freed slot carries its own terminating zero.
  running.insert(lockOf("P2"));
  ASSERT_TRUE(a->RegisterAnalyzerInstance("P2", "Y", false));
  EXPECT_EQ(table()->Find("P2")->index, 0);
  EXPECT_EQ(table()->Find("P2")->resourceName, "P2");
}

TEST_F(InstanceTableTest, BlockLayoutModeAndDriverArea) {
  running = {lockOf("ABC")};
  auto t = table();
  ASSERT_TRUE(t->RegisterAnalyzerInstance("ABC", "V", true));
  int fd = shm_open(shmName().c_str(), O_RDWR, 0);
  ASSERT_GE(fd, 0);
  struct stat st {};
  ASSERT_EQ(fstat(fd, &st), 0);
  EXPECT_EQ(st.st_size, 16576);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  auto* p = static_cast<std::uint8_t*>(mmap(nullptr, 16576, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0));
  close(fd);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 128)), "ABC");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 8320)), "V");
  EXPECT_EQ(p[16512], 1);
  EXPECT_EQ(p[16544], 1);
  p[0] = 3;  // the driver's open count of slot 0
  t->UnregisterAnalyzerInstance("ABC");
  EXPECT_EQ(p[0], 3);
  EXPECT_EQ(p[128], 0);
  EXPECT_EQ(p[129], 'B');  // only the first byte is cleared
  munmap(p, 16576);
}

TEST_F(InstanceTableTest, StaleSlotsOfEndedProgramsAreCleared) {
  running = {lockOf("Crashed"), lockOf("Alive"), lockOf("New")};
  ASSERT_TRUE(table()->RegisterAnalyzerInstance("Crashed", "A", false));  // never unregistered
  ASSERT_TRUE(table()->RegisterAnalyzerInstance("Alive", "B", false));
  running.erase(lockOf("Crashed"));
  ASSERT_TRUE(table()->RegisterAnalyzerInstance("New", "C", false));
  EXPECT_FALSE(table()->Find("Crashed"));
  EXPECT_TRUE(table()->Find("Alive"));
  EXPECT_EQ(table()->Find("New")->index, 0);
}

TEST_F(InstanceTableTest, FullTableAndNameBounds) {
  std::vector<std::unique_ptr<AnalyzerInstanceTable>> programs;
  for (int i = 0; i < 32; ++i) {
    std::string n = "M" + std::to_string(i);
    running.insert(lockOf(n));
    programs.push_back(table());
    ASSERT_TRUE(programs.back()->RegisterAnalyzerInstance(n, "V", false));
  }
  EXPECT_FALSE(table()->RegisterAnalyzerInstance("Another", "V", false));
  EXPECT_EQ(table()->Slots().size(), 32u);
  programs[5]->UnregisterAnalyzerInstance("M5");
  // A text that does not fit its field with its terminating zero would be stored as another
  // name, never found again, and its slot taken for stale while its program runs: refused.
  const std::string fits(255, 'y');
  const struct {
    const char* what;
    std::string resource, visa;
  } refused[] = {{"name of 256 bytes", std::string(256, 'x'), "V"},
                 {"name of 1000 bytes", std::string(1000, 'x'), "V"},
                 {"name with a zero inside", std::string("PXI1\0Slot2", 10), "V"},
                 {"resource string of 256 bytes", "PXI1Slot9", std::string(256, 'v')},
                 {"resource string with a zero inside", "PXI1Slot9", std::string("TCPIP0\0x", 8)}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    running.insert(platform::RunningLockName(r.resource, false));
    EXPECT_FALSE(table()->RegisterAnalyzerInstance(r.resource, r.visa, false));
    EXPECT_EQ(table()->Slots().size(), 31u);
    EXPECT_FALSE(table()->Find(r.resource));
  }
  running.insert(platform::RunningLockName(fits, false));
  auto longest = table();
  ASSERT_TRUE(longest->RegisterAnalyzerInstance(fits, std::string(255, 'v'), false));
  auto f = table()->Find(fits);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->index, 5);
  EXPECT_EQ(f->resourceName, fits);
  EXPECT_EQ(f->visaResource, std::string(255, 'v'));
  // Its running lock is found by its whole name, so the next registration keeps its slot.
  programs[6]->UnregisterAnalyzerInstance("M6");
  ASSERT_TRUE(table()->RegisterAnalyzerInstance("M6", "V", false));
  EXPECT_TRUE(table()->Find(fits));
  longest->UnregisterAnalyzerInstance(fits);
  EXPECT_FALSE(table()->Find(fits));
}

TEST_F(InstanceTableTest, LockFailureEntersNothing) {
  lockFails = true;
  EXPECT_FALSE(table()->RegisterAnalyzerInstance("A", "V", false));
  lockFails = false;
  EXPECT_FALSE(table()->Find("A"));
}

TEST(SharedMemoryName, IsSanitisedAndBoundedAndNamesTheLockFolder) {
  TempDir dir;
  const std::string n = platform::SharedMemoryName("../a b/c", dir.path());
  EXPECT_EQ(n.rfind('/'), 0u);
  EXPECT_EQ(n.find("/orbel-" + std::to_string(getuid()) + "-"), 0u);
  EXPECT_NE(n.find("-%2E%2E%2Fa%20b%2Fc"), std::string::npos);
  const std::filesystem::path deep = dir / std::string(200, 'd') / std::string(200, 'e');
  EXPECT_LE(platform::SharedMemoryName(std::string(1000, '/'), deep).size(), 235u);
  EXPECT_EQ(platform::RunningLockName("pxi1Slot2", false), "PxiKivarRunningMutex-PXI1SLOT2");

  // One folder, however it is spelt, gives one name; another folder another name.
  std::filesystem::create_directory(dir / "orbel");
  std::filesystem::create_directory_symlink(dir.path(), dir / "link");
  const std::string block = platform::SharedMemoryName("T", dir / "orbel");
  EXPECT_EQ(platform::SharedMemoryName("T", dir.path().string() + "//orbel/"), block);
  EXPECT_EQ(platform::SharedMemoryName("T", dir / "link" / "orbel"), block);
  EXPECT_EQ(platform::SharedMemoryName("T", dir / "orbel" / ".." / "orbel"), block);
  TempDir other;
  EXPECT_NE(platform::SharedMemoryName("T", other / "orbel"), block);
}

// Programs with different lock folders have different mutexes and running locks, so they
// must not share a block either: each would take the other's slots for stale.
TEST(SharedMemoryName, ProgramsOfDifferentLockFoldersKeepApart) {
  const std::string name = "orbel-test-" + std::to_string(getpid()) + "-folders";
  std::set<std::string> running = {platform::RunningLockName("A", false), platform::RunningLockName("B", false)};
  AnalyzerInstanceTable::Hooks hooks{
      [](const std::string&, std::chrono::milliseconds) -> AnalyzerInstanceTable::LockHolder {
        return std::make_shared<int>(0);
      },
      [&running](const std::string& lock) { return running.count(lock) > 0; }};
  TempDir first, second;
  std::vector<std::string> blocks;
  std::unique_ptr<AnalyzerInstanceTable> a, b;
  {
    ScopedEnv env("XDG_RUNTIME_DIR", first.path().string());
    blocks.push_back(platform::SharedMemoryName(name, *platform::lockFolder()));
    a = std::make_unique<AnalyzerInstanceTable>(hooks, name);
    ASSERT_TRUE(a->RegisterAnalyzerInstance("A", "VA", false));
  }
  {
    ScopedEnv env("XDG_RUNTIME_DIR", second.path().string());
    blocks.push_back(platform::SharedMemoryName(name, *platform::lockFolder()));
    EXPECT_FALSE(AnalyzerInstanceTable(hooks, name).Find("A"));
    running.clear();  // A's running lock is in the first folder: the second doesn't see it held
    b = std::make_unique<AnalyzerInstanceTable>(hooks, name);
    ASSERT_TRUE(b->RegisterAnalyzerInstance("B", "VB", false));
    EXPECT_EQ(b->Find("B")->index, 0);
  }
  {
    ScopedEnv env("XDG_RUNTIME_DIR", first.path().string());
    const auto found = AnalyzerInstanceTable(hooks, name).Find("A");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->visaResource, "VA");
    EXPECT_FALSE(AnalyzerInstanceTable(hooks, name).Find("B"));
  }
  EXPECT_NE(blocks[0], blocks[1]);
  for (const auto& block : blocks) shm_unlink(block.c_str());
}

}  // namespace
}  // namespace orbel::test

namespace orbel::test {
namespace {

// The driver's side: the live slot ignores letter case and slots whose program has gone; the
// open count and started flag follow attach and detach, the flag reset by a 0 → 1 attach.
TEST_F(InstanceTableTest, DriverSideLiveSlotsAndCounts) {
  auto program = table(), driver = table();
  running = {lockOf("PXI1Slot5")};
  ASSERT_TRUE(program->RegisterAnalyzerInstance("PXI1Slot5", "TCPIP0::127.0.0.1::hislip0::INSTR", false));
  ASSERT_TRUE(driver->FindLive("pxi1slot5"));
  EXPECT_EQ(driver->FindLive("pxi1slot5")->slot.resourceName, "PXI1Slot5");
  struct Step {
    const char* what;
    bool attach, started;
    int count;
    bool flag, ends;
  };
  const Step steps[] = {
      {"attach, started", true, true, 1, true, false},  {"attach, found", true, false, 2, true, false},
      {"detach one", false, false, 1, true, false},     {"detach last ends it", false, false, 0, false, true},
      {"attach, found, after", true, false, 1, false, false}, {"detach, nothing to end", false, false, 0, false, false},
  };
  for (const Step& s : steps) {
    bool ends = false;
    if (s.attach) EXPECT_TRUE(driver->Attach("PXI1SLOT5", s.started)) << s.what;
    else ends = driver->Detach("PXI1Slot5");
    const auto live = driver->FindLive("PXI1Slot5");
    ASSERT_TRUE(live) << s.what;
    EXPECT_EQ(live->openCount, s.count) << s.what;
    EXPECT_EQ(live->started, s.flag) << s.what;
    EXPECT_EQ(ends, s.ends) << s.what;
  }
  // A slot whose running lock is free counts as absent.
  running.clear();
  EXPECT_FALSE(driver->FindLive("PXI1Slot5"));
  EXPECT_FALSE(driver->Attach("PXI1Slot5", false));
}

TEST_F(InstanceTableTest, UnregisteringLeavesAReplacementsEntry) {
  auto old = table(), replacement = table();
  running = {lockOf("Sim7", false), lockOf("Sim7", true)};
  ASSERT_TRUE(old->RegisterAnalyzerInstance("Sim7", "TCPIP0::127.0.0.1::hislip0,5000::INSTR", false));
  ASSERT_TRUE(replacement->RegisterAnalyzerInstance("Sim7", "TCPIP0::127.0.0.1::hislip0,5001::INSTR", true));
  old->UnregisterAnalyzerInstance("Sim7");
  const auto found = table()->Find("Sim7");
  ASSERT_TRUE(found);
  EXPECT_TRUE(found->simulation);
  replacement->UnregisterAnalyzerInstance("Sim7");
  EXPECT_FALSE(table()->Find("Sim7"));
}

}  // namespace
}  // namespace orbel::test
