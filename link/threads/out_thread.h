#pragma once
// The thread that writes command lists to the analyzer's data channel, in queue order: short
// lists that follow each other are gathered into one write of up to 512 bytes, long lists are
// written from their own memory in pieces of at most 16384 bytes. On request it flushes: of
// what is not yet written only the kept control commands go out.
#include "link/threads/custom_thread.h"
#include "link/link_environment.h"
#include "link/link_records.h"

#include <array>
#include <atomic>
#include <deque>

namespace orbel {

class TOutThread final : public TCustomThread {
public:
  static constexpr std::size_t kGatherSize = 512;
  static constexpr std::size_t kLargestWrite = 0x4000;

  TOutThread(std::string resourceName, const TThreadsWindow& window, TTransportFactory factory);
  ~TOutThread() override;

  // With the lock held.
  void QueueCommands(TCommandListPtr list);
  // Every write attempt after it sees the request; an attempt under way runs to its end (no
  // lock is held over a write, so a slow transport never holds up the caller).
  void RequestFlush() { flushRequested_.store(true); }
  // Takes every queued list out of the queue, in order (the resynchronisation).
  std::deque<TCommandListPtr> TakeQueue();
  std::size_t QueuedCount() const { return queue_.size(); }
  // Any thread: every queued list has been written (or dropped by a flush) and the thread came
  // back for more.
  bool Idle() const { return idle_.load(); }

  // Any thread, after leaving the lock.
  void Wake() { wake_.Set(); }

protected:
  void Execute(TAbstractUsbIO& transport) override;

private:
  // Writes one block; false when the pass must end (error, termination or, unless flushWrite,
  // a flush request).
  bool WriteBlock(TAbstractUsbIO& transport, const std::uint8_t* data, std::size_t size, bool flushWrite);
  void TakeNext();

  std::deque<TCommandListPtr> queue_;
  TLinkEvent wake_;
  std::atomic<bool> flushRequested_{false};
  std::atomic<bool> idle_{true};

  // Working state of the run.
  std::array<std::uint8_t, kGatherSize> buffer_{};
  std::size_t fill_ = 0;
  TCommandListPtr current_;
  std::size_t currentOffset_ = 0;  // bytes of current_ already written or gathered
  std::size_t currentLeft_ = 0;
};

}  // namespace orbel
