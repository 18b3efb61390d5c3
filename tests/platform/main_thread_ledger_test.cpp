/*
 * Checks a ledger that books CPU time by kind of work in a file and reads the totals back from it.
 * Scopes charge the ledger that is installed for the process, so tests must install one and the
 * fixture takes it out again.
 */
#include "platform/main_thread_ledger.h"

#include <gtest/gtest.h>

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace orbel::platform {
namespace {

// Spends at least ms of this thread's CPU time.
void Burn(int ms) {
  // CPU time, unlike wall time, stands still while the thread is off the processor. The volatile
  // sink keeps the loop from being optimised away. A second's carry works out: from 1.999 s to
  // 2.002 s is 1000 - 997 = 3 ms.
  timespec t0{}, t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
  volatile std::uint64_t sink = 0;
  do {
    for (int i = 0; i < 10000; ++i) sink = sink + static_cast<std::uint64_t>(i);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  } while ((t.tv_sec - t0.tv_sec) * 1000 + (t.tv_nsec - t0.tv_nsec) / 1000000 < ms);
}

class Ledger : public ::testing::Test {
protected:
  Ledger() {
    // mkstemp writes the chosen name into this array, so it can't be a literal.
    char pattern[] = "/tmp/orbel-ledger-test-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0) ::close(fd);
    path = pattern;
  }
  ~Ledger() override {
    // The test's ledger was a local and is already destroyed, so the installed pointer must not
    // reach the next test.
    installMainThreadLedger(nullptr);
    ::unlink(path.c_str());
  }
  MainThreadLedgerTotals Totals() const {
    MainThreadLedgerTotals t;
    EXPECT_TRUE(MainThreadLedger::read(path, t));
    return t;
  }
  std::uint64_t Of(const MainThreadLedgerTotals& t, MainThreadWork w) const {
    return t.nanoseconds[static_cast<std::size_t>(w)];
  }

  std::string path;
};

TEST_F(Ledger, NestedScopeTimeGoesToTheNestedKindOnly) {
  MainThreadLedger ledger(path);
  ASSERT_TRUE(ledger.ok());
  installMainThreadLedger(&ledger);
  {
    MainThreadWorkScope timers(MainThreadWork::Timers);
    Burn(3);
    {
      MainThreadWorkScope data(MainThreadWork::Data);
      Burn(20);
    }
  }
  const auto t = Totals();  // read from the file, as another process does
  EXPECT_GE(Of(t, MainThreadWork::Data), 20'000'000u);
  EXPECT_GE(Of(t, MainThreadWork::Timers), 3'000'000u);
  // Were nested time charged to both kinds, Timers would hold about 23 ms against 20 for Data.
  EXPECT_LT(Of(t, MainThreadWork::Timers), Of(t, MainThreadWork::Data));
  EXPECT_EQ(Of(t, MainThreadWork::Chain), 0u);
  EXPECT_EQ(Of(t, MainThreadWork::Painting), 0u);
}

TEST_F(Ledger, NothingIsChargedWithoutAnInstalledLedgerAndAMissingFileReadsNothing) {
  MainThreadLedger ledger(path);
  {
    MainThreadWorkScope data(MainThreadWork::Data);
    Burn(2);
  }
  EXPECT_EQ(Of(Totals(), MainThreadWork::Data), 0u);
  MainThreadLedgerTotals t;
  EXPECT_FALSE(MainThreadLedger::read(path + ".none", t));
  EXPECT_FALSE(MainThreadLedger("/nonexistent-folder/ledger").ok());
}

}  // namespace
}  // namespace orbel::platform
