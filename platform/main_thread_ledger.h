#pragma once
// Where the main thread's CPU time goes, for the benchmarks: a few kinds of work, each charged
// the thread's CPU time spent inside its scopes (a nested scope's time goes to the nested kind
// only). The totals live in a small file that another process maps and reads while this one
// runs. Without an installed ledger a scope costs one pointer test.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace orbel::platform {

// The environment variable through which a benchmark names the program's ledger file.
inline constexpr const char* kMainThreadLedgerEnv = "ORBEL_MAIN_THREAD_LEDGER";

enum class MainThreadWork : int { Data, Chain, Painting, Timers };
inline constexpr std::size_t kMainThreadWorkKinds = 4;

// The file's layout: nanoseconds of CPU time per kind, in the order above.
struct MainThreadLedgerTotals {
  std::array<std::uint64_t, kMainThreadWorkKinds> nanoseconds{};
};

class MainThreadLedger {
public:
  // Maps the totals onto the file at path (created or emptied); ok() is false when it fails.
  explicit MainThreadLedger(const std::string& path);
  ~MainThreadLedger();
  MainThreadLedger(const MainThreadLedger&) = delete;
  MainThreadLedger& operator=(const MainThreadLedger&) = delete;

  bool ok() const { return totals_ != nullptr; }
  // The scopes' bookkeeping: the kind that runs now (-1 none) and since when.
  int enter(MainThreadWork work);
  void leave(int previous);

  // Reads the totals from a file written by a running ledger; false when it cannot.
  static bool read(const std::string& path, MainThreadLedgerTotals& totals);

private:
  void chargeUntilNow(std::int64_t now);

  MainThreadLedgerTotals* totals_ = nullptr;
  int current_ = -1;
  std::int64_t since_ = 0;
};

// The ledger that the scopes charge (null: none); main thread only.
void installMainThreadLedger(MainThreadLedger* ledger);

class MainThreadWorkScope {
public:
  explicit MainThreadWorkScope(MainThreadWork work);
  ~MainThreadWorkScope();
  MainThreadWorkScope(const MainThreadWorkScope&) = delete;
  MainThreadWorkScope& operator=(const MainThreadWorkScope&) = delete;

private:
  MainThreadLedger* ledger_;
  int previous_ = -1;
};

}  // namespace orbel::platform
