/*
 * Passes jobs to a second thread through one slot, job_, guarded by mutex_; changed_ signals both
 * a filled and an emptied slot. An exception from a job is kept in failure_ until the next Wait,
 * which Start also calls first.
 */
#include "foundation/waits/hand_off_worker.h"

#include <system_error>
#include <utility>

namespace orbel {

HandOffWorker::~HandOffWorker() {
  if (!thread_.joinable()) return;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !job_; });
    ending_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void HandOffWorker::Start(std::function<void()> job) {
  Wait();
  if (!thread_.joinable()) {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // Without a thread, an exception from the job leaves Start directly and is not kept for
      // Wait.
      job();
      return;
    }
  }
  {
    const std::lock_guard lock(mutex_);
    job_ = std::move(job);
  }
  changed_.notify_all();
}

void HandOffWorker::Wait() {
  std::exception_ptr failure;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !job_; });
    failure = std::exchange(failure_, nullptr);
  }
  if (failure) std::rethrow_exception(failure);
}

void HandOffWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return job_ || ending_; });
    if (!job_) return;
    // Runs unlocked with job_ still set, so Wait keeps blocking and Start can't replace the job.
    lock.unlock();
    std::exception_ptr failure;
    try {
      job_();
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    failure_ = failure;
    job_ = nullptr;
    changed_.notify_all();
  }
}

}  // namespace orbel
