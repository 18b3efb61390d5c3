/*
 * Reads fixed-size records from the transport on a thread of its own and hands them to the main
 * thread through one queue under lock_. A read that brought bytes goes through StoreBlock, which
 * filters and converts the records and decides whether a notice is due. BeginResync and the hold
 * and release calls come from the main thread and change, under the same lock, what the next
 * StoreBlock does.
 */
#include "link/threads/in_thread.h"

#include <algorithm>

namespace orbel {

TInThread::TInThread(std::string resourceName, const TThreadsWindow& window, TTransportFactory factory,
                     std::size_t recordSize)
    : TCustomThread(std::move(resourceName), window, std::move(factory), kInThreadFailure),
      recordSize_(recordSize == TReply::kFamily1Size ? TReply::kFamily1Size : TReply::kSize),
      readBuffer_(kReadLength) {
  replies_.reserve(kReservedReplies);
  Start();
}

TInThread::~TInThread() {
  // Joined here and not left to the base: the body uses this class's queue and buffer, which are
  // gone once this destructor has ended.
  Terminate();
  WaitFor();
}

std::uint16_t TInThread::BeginResync() {
  std::lock_guard lock(lock_);
  sequence_ = NextSequence(sequence_);
  resyncing_.store(true);
  resyncEvent_.TryTake();  // a marker of an earlier round must not end this one
  std::erase_if(replies_, [](const TReply& r) { return r.Code() != reply::PowerTrip; });
  return sequence_;
}

std::vector<TReply> TInThread::TakeReplies() {
  std::vector<TReply> taken;
  // Reserved before the lock is taken, so the reading thread does not wait for the allocation, and
  // the swap leaves the queue with room again.
  taken.reserve(kReservedReplies);
  std::lock_guard lock(lock_);
  taken.swap(replies_);
  return taken;
}

std::uint16_t TInThread::Sequence() {
  std::lock_guard lock(lock_);
  return sequence_;
}

void TInThread::StoreRecords(const std::uint8_t* data, std::size_t count) {
  const std::size_t records = count / recordSize_;
  std::size_t first = 0;
  // Of five 48-byte records with the marker third, the first two are dropped unless they are power
  // trips, and the last two are stored below. Without the marker the whole read ends here.
  if (resyncing_.load()) {
    for (; first < records; ++first) {
      const std::uint8_t* rec = data + first * recordSize_;
      const std::uint16_t code = wire::GetU16(rec);
      if (code == reply::ResyncMarker && wire::GetU16(rec + 4) == sequence_) {
        resyncing_.store(false);
        resyncEvent_.Set();
        ++first;
        break;
      }
      if (code == reply::PowerTrip && recordSize_ == TReply::kSize)
        replies_.push_back(ReplyFromBytes(std::span<const std::uint8_t, TReply::kSize>(rec, TReply::kSize)));
    }
    if (resyncing_.load()) return;
  }
  for (std::size_t i = first; i < records; ++i) {
    const std::uint8_t* rec = data + i * recordSize_;
    if (recordSize_ == TReply::kSize)
      replies_.push_back(ReplyFromBytes(std::span<const std::uint8_t, TReply::kSize>(rec, TReply::kSize)));
    else
      replies_.push_back(
          WidenFamily1Record(std::span<const std::uint8_t, TReply::kFamily1Size>(rec, TReply::kFamily1Size)));
  }
}

bool TInThread::StoreBlock(const std::uint8_t* data, std::size_t count) {
  std::lock_guard lock(lock_);
  const std::size_t before = replies_.size();
  StoreRecords(data, count);
  if (replies_.size() == before) return false;
  if (noticesHeld_) storedWhileHeld_ = true;
  // Only the step from empty is announced: 3 records into an empty queue give true, 2 more before
  // the main thread takes them give false.
  return before == 0 && !noticesHeld_;
}

void TInThread::HoldNotices() {
  std::lock_guard lock(lock_);
  noticesHeld_ = true;
  storedWhileHeld_ = false;
}

bool TInThread::ReleaseNoticesUnlessFlowing() {
  std::lock_guard lock(lock_);
  if (storedWhileHeld_) {
    storedWhileHeld_ = false;
    return false;
  }
  noticesHeld_ = false;
  return true;
}

bool TInThread::ReleaseNoticesWhenEmpty() {
  std::lock_guard lock(lock_);
  if (!replies_.empty()) return false;
  noticesHeld_ = false;
  return true;
}

void TInThread::Execute(TAbstractUsbIO& transport) {
  const std::size_t length = kReadLength / recordSize_ * recordSize_;
  while (!Terminated()) {
    std::size_t received = 0;
    const bool ok = transport.BulkRead(deviceHandle_, readBuffer_.data(), length, received);
    if (Terminated()) break;
    if (!ok || received > length) {  // a transport that claims more than it had room for failed too
      Terminate();
      ReportFailure();
      break;
    }
    if (received == 0) continue;
    if (StoreBlock(readBuffer_.data(), received) && !Terminated()) window_.NotifyData();
  }
}

}  // namespace orbel
