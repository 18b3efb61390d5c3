/*
 * Takes command lists from a queue filled under lock_ and writes them to the transport on a thread
 * of its own. Each pass of Execute first trims what a flush left unwritten, then takes new lists,
 * then writes the gathered bytes and the rest of the current list. fill_ and currentLeft_ tell the
 * next pass what is still unwritten, so a write that was refused leaves them as they are.
 */
#include "link/threads/out_thread.h"

#include <algorithm>
#include <cstring>

namespace orbel {

TOutThread::TOutThread(std::string resourceName, const TThreadsWindow& window, TTransportFactory factory)
    : TCustomThread(std::move(resourceName), window, std::move(factory), kOutThreadFailure) {
  Start();
}

TOutThread::~TOutThread() {
  // Terminated before the wake-up: a body woken the other way round could find nothing to do and
  // wait again.
  Terminate();
  wake_.Set();
  WaitFor();
}

void TOutThread::QueueCommands(TCommandListPtr list) {
  // An empty list must not enter the queue: Execute takes currentLeft_ == 0 as nothing to write
  // and would wait with other lists still queued.
  if (!list || list->empty()) return;
  idle_.store(false);
  queue_.push_back(std::move(list));
}

std::deque<TCommandListPtr> TOutThread::TakeQueue() {
  std::deque<TCommandListPtr> taken;
  taken.swap(queue_);
  return taken;
}

void TOutThread::TakeNext() {
  current_ = std::move(queue_.front());
  queue_.pop_front();
  currentOffset_ = 0;
  currentLeft_ = current_->size() * TCmdRequest::kSize;
}

bool TOutThread::WriteBlock(TAbstractUsbIO& transport, const std::uint8_t* data, std::size_t size,
                            bool flushWrite) {
  for (;;) {
    // No lock over the write: it may take the transport's timeout or, on the simulation, the
    // measurement time of its points.
    if (!flushWrite && flushRequested_.load()) return false;
    const TBulkWriteResult r = transport.BulkWrite(deviceHandle_, data, size);
    if (r == TBulkWriteResult::Done) return true;
    if (r != TBulkWriteResult::Timeout) {
      Terminate();
      ReportFailure();
      return false;
    }
    if (Terminated()) return false;
  }
}

void TOutThread::Execute(TAbstractUsbIO& transport) {
  while (!Terminated()) {
    // 1. Flush of pending output: only the kept control commands of what was not written.
    if (flushRequested_.load() && (fill_ > 0 || currentLeft_ > 0)) {
      TCommandList kept;
      AppendKeptCommands(std::span<const std::uint8_t>(buffer_.data(), fill_), kept);
      if (currentLeft_ > 0) {
        const auto* rec = current_->data() + currentOffset_ / TCmdRequest::kSize;
        AppendKeptCommands(std::span<const TCmdRequest>(rec, currentLeft_ / TCmdRequest::kSize), kept);
      }
      fill_ = 0;
      current_.reset();
      currentLeft_ = 0;
      // Passed as a flush write, because the request is still set and would stop an ordinary write
      // at once.
      if (!kept.empty() &&
          !WriteBlock(transport, kept.front().Bytes.data(), kept.size() * TCmdRequest::kSize, true))
        continue;
      if (Terminated()) break;
    }

    // 2. Take the next lists under the lock, gathering short ones.
    {
      std::lock_guard lock(lock_);
      fill_ = 0;
      current_.reset();
      currentLeft_ = 0;
      // Back here with nothing queued, everything taken before has gone out.
      if (queue_.empty()) idle_.store(true);
      if (!Terminated() && !queue_.empty()) {
        TakeNext();
        if (currentLeft_ < kGatherSize && !queue_.empty()) {
          // Lists of 128, 256 and 1024 bytes fill the buffer with 128 + 256 + 128; the other 896
          // bytes stay in the third list for step 6.
          while (fill_ < kGatherSize && currentLeft_ > 0) {
            const std::size_t n = std::min(kGatherSize - fill_, currentLeft_);
            std::memcpy(buffer_.data() + fill_,
                        reinterpret_cast<const std::uint8_t*>(current_->data()) + currentOffset_, n);
            fill_ += n;
            currentOffset_ += n;
            currentLeft_ -= n;
            if (currentLeft_ == 0 && !queue_.empty()) TakeNext();
          }
          if (currentLeft_ == 0) current_.reset();
        }
      }
      // 3.
      flushRequested_.store(false);
    }

    // 4.
    if (Terminated() || flushRequested_.load()) continue;

    // 5. The gathered bytes.
    if (fill_ > 0) {
      if (!WriteBlock(transport, buffer_.data(), fill_, false)) continue;
      fill_ = 0;
      if (Terminated() || flushRequested_.load()) continue;
    }

    // 6. The current list from its own memory, or wait for more.
    if (currentLeft_ == 0) {
      wake_.Wait();
      continue;
    }
    while (currentLeft_ > 0 && !Terminated() && !flushRequested_.load()) {
      // A list of 40000 bytes goes out as 16384, 16384 and 7232.
      const std::size_t piece = std::min(currentLeft_, kLargestWrite);
      const auto* data = reinterpret_cast<const std::uint8_t*>(current_->data()) + currentOffset_;
      if (!WriteBlock(transport, data, piece, false)) break;
      currentOffset_ += piece;
      currentLeft_ -= piece;
    }
    if (currentLeft_ == 0) current_.reset();
  }
}

}  // namespace orbel
