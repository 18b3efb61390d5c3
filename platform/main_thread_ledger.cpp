/*
 * Charges the main thread's CPU time to the kind of work whose scope is innermost. Each scope's
 * start and end settles the time since the last switch, then changes the current kind. The totals
 * sit in a shared file mapping, so adding to them needs no write call.
 */
#include "platform/main_thread_ledger.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

namespace orbel::platform {
namespace {

MainThreadLedger* g_ledger = nullptr;

std::int64_t ThreadCpuNanoseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

MainThreadLedger::MainThreadLedger(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return;
  if (::ftruncate(fd, sizeof(MainThreadLedgerTotals)) == 0) {
    // The mapping outlives the descriptor, which is closed below on either outcome.
    void* mapped = ::mmap(nullptr, sizeof(MainThreadLedgerTotals), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (mapped != MAP_FAILED) totals_ = static_cast<MainThreadLedgerTotals*>(mapped);  // zeros: a fresh file
  }
  ::close(fd);
}

MainThreadLedger::~MainThreadLedger() {
  if (g_ledger == this) g_ledger = nullptr;
  if (totals_) ::munmap(totals_, sizeof(MainThreadLedgerTotals));
}

// With Data entered at 0, Painting from 30 to 50 and Data left at 80, Data gets 60 and Painting
// 20.
void MainThreadLedger::chargeUntilNow(std::int64_t now) {
  if (current_ >= 0 && now > since_)
    totals_->nanoseconds[static_cast<std::size_t>(current_)] += static_cast<std::uint64_t>(now - since_);
  since_ = now;
}

int MainThreadLedger::enter(MainThreadWork work) {
  chargeUntilNow(ThreadCpuNanoseconds());
  const int previous = current_;
  current_ = static_cast<int>(work);
  return previous;
}

void MainThreadLedger::leave(int previous) {
  chargeUntilNow(ThreadCpuNanoseconds());
  current_ = previous;
}

bool MainThreadLedger::read(const std::string& path, MainThreadLedgerTotals& totals) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A file shorter than the totals counts as a failure.
  const bool whole = ::pread(fd, &totals, sizeof totals, 0) == static_cast<ssize_t>(sizeof totals);
  ::close(fd);
  return whole;
}

// A ledger without a mapping is not installed, because charging writes through the mapping
// untested.
void installMainThreadLedger(MainThreadLedger* ledger) { g_ledger = ledger && ledger->ok() ? ledger : nullptr; }

// The scope keeps its ledger, so its end reaches the one it entered even if another is installed
// meanwhile.
MainThreadWorkScope::MainThreadWorkScope(MainThreadWork work) : ledger_(g_ledger) {
  if (ledger_) previous_ = ledger_->enter(work);
}

MainThreadWorkScope::~MainThreadWorkScope() {
  if (ledger_) ledger_->leave(previous_);
}

}  // namespace orbel::platform
