/*
 * Keeps one process-wide table from handle to data pointer, session lock and last error. Each
 * service takes the table's mutex just long enough to find or change an entry. Waiting for a
 * session lock happens outside that mutex, so a blocked thread does not stall calls on other
 * sessions. Errors with session 0 live in thread-local storage and need no mutex.
 */
#include "platform/ivi/ivi_sessions.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <new>
#include <mutex>
#include <thread>
#include <utility>

namespace orbel::platform::ivi {

namespace {

struct Error {
  ViStatus code = 0;
  std::string description;
  std::uint64_t order = 0;  // 0: nothing stored
};

// Shared by sessions and threads, so any two stored errors can be compared by age. The first
// number handed out is 1, which leaves 0 free for "nothing stored".
std::atomic<std::uint64_t> errorOrder{0};

struct SessionLock {
  std::mutex mutex;
  std::condition_variable free;
  std::thread::id owner;
  int depth = 0;
};

// The lock is shared because LockSession and UnlockSession use it after releasing the table's
// mutex; erasing the entry then does not destroy a mutex in use.
struct Entry {
  std::shared_ptr<void> data;
  std::shared_ptr<SessionLock> lock = std::make_shared<SessionLock>();
  Error error;
};

struct Table {
  std::mutex mutex;
  std::map<ViSession, Entry> entries;
  ViSession next = 0x10001;
};

// Built in static storage and never destroyed: the thread clean-up and the unloading of the
// driver library run after the static destructors of the process and still find it.
Table& table() {
  alignas(Table) static unsigned char storage[sizeof(Table)];
  static Table* t = ::new (storage) Table;
  return *t;
}

Error& threadError() {
  thread_local Error error;
  return error;
}

}  // namespace

ViStatus NewSession(ViSession* session) {
  if (!session) return kIviInvalidSession;
  Table& t = table();
  std::lock_guard guard(t.mutex);
  const ViSession handle = t.next++;
  t.entries.emplace(handle, Entry{});
  *session = handle;
  return 0;
}

ViStatus DisposeSession(ViSession session) {
  // Declared before the guard, so it is destroyed after the unlock. The record's deleter may then
  // call back into these functions without deadlocking on the non-recursive mutex.
  std::shared_ptr<void> last;  // released after the table's mutex
  Table& t = table();
  std::lock_guard guard(t.mutex);
  const auto it = t.entries.find(session);
  if (it == t.entries.end()) return kIviInvalidSession;
  last = std::move(it->second.data);
  t.entries.erase(it);
  return 0;
}

ViStatus SetDataPtr(ViSession session, std::shared_ptr<void> data) {
  std::shared_ptr<void> old;
  Table& t = table();
  std::lock_guard guard(t.mutex);
  const auto it = t.entries.find(session);
  if (it == t.entries.end()) return kIviInvalidSession;
  // The replaced record likewise leaves the table here and is released after the unlock.
  old = std::exchange(it->second.data, std::move(data));
  return 0;
}

ViStatus GetDataPtr(ViSession session, std::shared_ptr<void>& data) {
  Table& t = table();
  std::lock_guard guard(t.mutex);
  const auto it = t.entries.find(session);
  if (it == t.entries.end()) return kIviInvalidSession;
  data = it->second.data;
  return 0;
}

namespace {
std::shared_ptr<SessionLock> lockOf(ViSession session) {
  Table& t = table();
  std::lock_guard guard(t.mutex);
  const auto it = t.entries.find(session);
  return it == t.entries.end() ? nullptr : it->second.lock;
}
}  // namespace

ViStatus LockSession(ViSession session, ViBoolean* callerHasLock) {
  const auto lock = lockOf(session);
  if (!lock) return kIviInvalidSession;
  // A caller that passes the same flag to nested calls holds one level, however often it locks.
  // Without a flag each call adds a level: two locks give depth 2 and need two unlocks.
  if (callerHasLock && *callerHasLock) return 0;
  std::unique_lock guard(lock->mutex);
  const auto self = std::this_thread::get_id();
  lock->free.wait(guard, [&] { return lock->depth == 0 || lock->owner == self; });
  lock->owner = self;
  ++lock->depth;
  if (callerHasLock) *callerHasLock = 1;
  return 0;
}

ViStatus UnlockSession(ViSession session, ViBoolean* callerHasLock) {
  const auto lock = lockOf(session);
  if (!lock) return kIviInvalidSession;
  if (callerHasLock && !*callerHasLock) return 0;
  std::unique_lock guard(lock->mutex);
  // On this failure the caller's flag keeps its value.
  if (lock->depth == 0 || lock->owner != std::this_thread::get_id()) return kIviLockFailed;
  if (--lock->depth == 0) {
    lock->owner = {};
    lock->free.notify_all();
  }
  if (callerHasLock) *callerHasLock = 0;
  return 0;
}

ViStatus SetError(ViSession session, ViStatus code, const std::string& description) {
  Error e{code, description, ++errorOrder};
  if (session == 0) {
    threadError() = std::move(e);
    return 0;
  }
  Table& t = table();
  std::lock_guard guard(t.mutex);
  const auto it = t.entries.find(session);
  if (it == t.entries.end()) return kIviInvalidSession;
  it->second.error = std::move(e);
  return 0;
}

ViStatus GetError(ViSession session, StoredError& out) {
  Error chosen = threadError();
  if (session != 0) {
    Table& t = table();
    std::lock_guard guard(t.mutex);
    const auto it = t.entries.find(session);
    if (it == t.entries.end()) return kIviInvalidSession;
    // With a thread error of order 5 and a session error of order 7, the session's is reported;
    // neither is cleared by reading.
    if (it->second.error.order > chosen.order) chosen = it->second.error;
  }
  out.code = chosen.order ? chosen.code : 0;
  out.description = chosen.order ? chosen.description : std::string();
  return 0;
}

ViStatus ClearError(ViSession session) {
  if (session != 0) {
    Table& t = table();
    std::lock_guard guard(t.mutex);
    const auto it = t.entries.find(session);
    // An unknown handle returns before the thread's error is touched.
    if (it == t.entries.end()) return kIviInvalidSession;
    it->second.error = Error{};
  }
  threadError() = Error{};
  return 0;
}

}  // namespace orbel::platform::ivi
