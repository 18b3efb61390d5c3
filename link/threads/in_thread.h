#pragma once
// The thread that reads data records from the analyzer's data channel, brings them to the
// 48-byte form, queues them and tells the main thread when the queue stops being empty. During
// a resynchronisation it drops everything up to the marker reply with the current sequence
// number, keeping only power-trip replies.
#include "link/threads/custom_thread.h"
#include "link/link_environment.h"
#include "link/link_records.h"

#include <vector>

namespace orbel {

class TInThread final : public TCustomThread {
public:
  static constexpr std::size_t kReadLength = 0x3F00;  // 16128 bytes: 504 x 32 or 336 x 48
  static constexpr std::size_t kReservedReplies = 4096;

  TInThread(std::string resourceName, const TThreadsWindow& window, TTransportFactory factory,
            std::size_t recordSize);
  ~TInThread() override;

  // With the lock held (the main thread between a true LockReplies and ConsumeReplies).
  std::vector<TReply>& Replies() { return replies_; }
  // Takes the lock and every queued reply, leaving the queue empty.
  std::vector<TReply> TakeReplies();

  // Starts a resynchronisation: new sequence number, purge of all but power-trip replies.
  std::uint16_t BeginResync();
  bool Resyncing() const { return resyncing_.load(); }
  std::uint16_t Sequence();
  TLinkEvent& ResyncEvent() { return resyncEvent_; }

  // Stores the records of one read (the lock held); public so that its rules can be tested
  // without a transport.
  void StoreRecords(const std::uint8_t* data, std::size_t count);
  // Takes the lock and stores one read; true when the main thread is to be told: the queue
  // turned from empty to non-empty while notices are not held.
  bool StoreBlock(const std::uint8_t* data, std::size_t count);

  // Main thread, pacing the data notices while records flow: once held, stored records wait
  // for the main thread to come back for them instead of posting a notice each.
  void HoldNotices();
  // Ends the hold and returns true when the queue is empty; false (still held) otherwise.
  bool ReleaseNoticesWhenEmpty();
  // Ends the hold unless a block came in since it began or since this was last asked (the
  // records still flow, and the next paced pass takes them); true when it ended. A caller
  // that then takes the queue misses nothing: later blocks post their notice again.
  bool ReleaseNoticesUnlessFlowing();

protected:
  void Execute(TAbstractUsbIO& transport) override;

private:
  std::size_t recordSize_;
  std::vector<TReply> replies_;
  std::uint16_t sequence_ = 0;
  std::atomic<bool> resyncing_{false};
  bool noticesHeld_ = false;      // guarded by lock_
  bool storedWhileHeld_ = false;  // guarded by lock_
  TLinkEvent resyncEvent_;
  std::vector<std::uint8_t> readBuffer_;
};

}  // namespace orbel
