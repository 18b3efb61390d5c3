#pragma once
// The per-open context of the board's function device: created by each open, kept in the file
// object until its close. Its event and mutex come from the kit's allocator, as non-paged
// memory would.
#include "platform/rio/allocator.h"
#include "platform/rio/status.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace orbel::korvex {

// A synchronisation event, created signalled.
struct tEvent {
  std::mutex mutex;
  std::condition_variable changed;
  bool signalled = true;
};

class tOpenContext {
public:
  static constexpr std::uint32_t kEventTag = 0x7665696E;  // "niev"
  static constexpr std::uint32_t kMutexTag = 0x786D696E;  // "nimx"

  // A failed allocation of the event or the mutex records -52000.
  tOpenContext(rio::tAllocator& allocator, void* opener, rio::tStatus& status);

  void* opener() const { return opener_; }
  bool complete() const { return event_ && mutex_; }

private:
  void* listHead_[2] = {this, this};  // an empty list points at itself
  void* opener_;
  std::uint32_t word_ = 0;
  rio::tAllocator::Ptr<tEvent> event_;
  std::uint8_t flag_ = 0;
  std::array<std::uint32_t, 4> words_{};
  rio::tAllocator::Ptr<std::mutex> mutex_;
};

}  // namespace orbel::korvex
