#pragma once
// The remove lock of a device: requests hold it for their whole call into the device's object;
// once removal has begun, new acquisitions fail, and the remover waits for every other holder.
#include "platform/rio/nt_status.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace orbel::rio {

class tRemoveLock {
public:
  // The size every remove-lock call passes (the platform's non-debug form on 32-bit x86).
  static constexpr std::uint32_t kSize = 24;

  void initialize(std::uint32_t tag, std::uint32_t maxLockedMinutes, std::uint32_t highWatermark, std::uint32_t size);
  // kNtDeletePending once removal has begun.
  NtStatus acquire(const void* tag);
  void release(const void* tag);
  // Releases the caller's hold, marks removal begun and waits until no other holder is left.
  void releaseAndWait(const void* tag);

  bool initialized() const { return initialized_; }
  std::uint32_t tag() const { return tag_; }
  int holders() const;
  bool removed() const;

private:
  mutable std::mutex mutex_;
  std::condition_variable released_;
  int holders_ = 0;
  bool removed_ = false;
  bool initialized_ = false;
  std::uint32_t tag_ = 0;
};

}  // namespace orbel::rio
