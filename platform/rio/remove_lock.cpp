#include "platform/rio/remove_lock.h"

namespace orbel::rio {

void tRemoveLock::initialize(std::uint32_t tag, std::uint32_t, std::uint32_t, std::uint32_t size) {
  std::lock_guard lock(mutex_);
  tag_ = tag;
  initialized_ = size == kSize;
  holders_ = 0;
  removed_ = false;
}

NtStatus tRemoveLock::acquire(const void*) {
  std::lock_guard lock(mutex_);
  if (removed_) return kNtDeletePending;
  ++holders_;
  return kNtSuccess;
}

void tRemoveLock::release(const void*) {
  std::lock_guard lock(mutex_);
  if (holders_ > 0) --holders_;
  released_.notify_all();
}

void tRemoveLock::releaseAndWait(const void*) {
  std::unique_lock lock(mutex_);
  removed_ = true;
  if (holders_ > 0) --holders_;
  released_.wait(lock, [&] { return holders_ == 0; });
}

int tRemoveLock::holders() const {
  std::lock_guard lock(mutex_);
  return holders_;
}

bool tRemoveLock::removed() const {
  std::lock_guard lock(mutex_);
  return removed_;
}

}  // namespace orbel::rio
