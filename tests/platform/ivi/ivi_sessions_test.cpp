/*
 * Checks sessions known by numeric handles: their lifetime, the data attached to them, their
 * recursive lock, and errors kept per session and per thread. Calls return 0 on success and an
 * error code for a disposed or unknown handle. Second threads appear where the result depends on
 * who calls.
 */
#include "platform/ivi/ivi_sessions.h"

#include <gtest/gtest.h>

#include <thread>

namespace orbel::test {
namespace {

namespace ivi = platform::ivi;

TEST(IviSessionsTest, HandlesAreNeverReused) {
  ivi::ViSession a = 0, b = 0;
  ASSERT_EQ(ivi::NewSession(&a), 0);
  ASSERT_EQ(ivi::DisposeSession(a), 0);
  // Created only after a is gone, so a table that hands out freed numbers again would fail here.
  ASSERT_EQ(ivi::NewSession(&b), 0);
  EXPECT_NE(a, b);
  std::shared_ptr<void> data;
  EXPECT_EQ(ivi::GetDataPtr(a, data), ivi::kIviInvalidSession);
  EXPECT_EQ(ivi::GetDataPtr(12345, data), ivi::kIviInvalidSession);
  EXPECT_EQ(ivi::LockSession(a, nullptr), ivi::kIviInvalidSession);
  EXPECT_EQ(ivi::DisposeSession(a), ivi::kIviInvalidSession);
  ivi::DisposeSession(b);
}

TEST(IviSessionsTest, ARunningCallKeepsItsRecordThroughADispose) {
  ivi::ViSession s = 0;
  ivi::NewSession(&s);
  ivi::SetDataPtr(s, std::make_shared<int>(7));
  // held shares ownership, so the int outlives the session's own reference when another thread
  // disposes of it.
  std::shared_ptr<void> held;
  ASSERT_EQ(ivi::GetDataPtr(s, held), 0);
  std::thread([s] { ivi::DisposeSession(s); }).join();
  EXPECT_EQ(*std::static_pointer_cast<int>(held), 7);
}

TEST(IviSessionsTest, LockIsRecursiveAndHonoursTheCallerFlag) {
  ivi::ViSession s = 0;
  ivi::NewSession(&s);
  ivi::ViBoolean has = 0;
  // The flag says whether the caller already holds the lock. Levels held here: 1, still 1 with the
  // flag set, 2 with a null flag; the unlocks go to 1, then 0, and only then can the other thread
  // enter.
  ASSERT_EQ(ivi::LockSession(s, &has), 0);
  EXPECT_EQ(has, 1);
  ASSERT_EQ(ivi::LockSession(s, &has), 0);  // flag set: nothing more
  ASSERT_EQ(ivi::LockSession(s, nullptr), 0);
  bool otherGotIt = false;
  std::thread other([&] {
    ivi::LockSession(s, nullptr);
    otherGotIt = true;
    ivi::UnlockSession(s, nullptr);
  });
  EXPECT_NE(ivi::UnlockSession(12345, nullptr), 0);
  ASSERT_EQ(ivi::UnlockSession(s, nullptr), 0);
  // A plain bool is enough: it is written under the lock and read while holding it or after the
  // join.
  EXPECT_FALSE(otherGotIt);
  ASSERT_EQ(ivi::UnlockSession(s, &has), 0);
  EXPECT_EQ(has, 0);
  other.join();
  EXPECT_TRUE(otherGotIt);
  ivi::DisposeSession(s);
}

TEST(IviSessionsTest, TheLaterOfSessionAndThreadErrorsCounts) {
  ivi::ViSession s = 0;
  ivi::NewSession(&s);
  ivi::StoredError e;
  // Handle 0 addresses the calling thread's own error.
  ivi::SetError(0, -1, "thread first");
  ivi::SetError(s, -2, "session later");
  ivi::GetError(s, e);
  EXPECT_EQ(e.code, -2);
  ivi::SetError(0, -3, "thread latest");
  ivi::GetError(s, e);
  EXPECT_EQ(e.description, "thread latest");
  ivi::GetError(0, e);
  EXPECT_EQ(e.code, -3);
  std::thread([&] {
    ivi::StoredError other;
    ivi::GetError(0, other);
    EXPECT_EQ(other.code, 0);  // another thread's errors are its own
    ivi::GetError(s, other);
    EXPECT_EQ(other.code, -2);
  }).join();
  // Afterwards neither the session's -2 nor the thread's later -3 may show through the session.
  ivi::ClearError(s);
  ivi::GetError(s, e);
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(e.description, "");
  ivi::DisposeSession(s);
}

}  // namespace
}  // namespace orbel::test
