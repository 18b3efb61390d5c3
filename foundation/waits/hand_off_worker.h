#pragma once
// A second thread that runs one job at a time, so that a producer hands work over and goes on
// with the next piece while it runs (the encrypted save's cipher beside its text conversion).
// The thread starts with the first job and ends with the worker.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace orbel {

class HandOffWorker {
public:
  HandOffWorker() = default;
  // Waits for the job in hand; an exception it raised is dropped.
  ~HandOffWorker();
  HandOffWorker(const HandOffWorker&) = delete;
  HandOffWorker& operator=(const HandOffWorker&) = delete;

  // Waits for the job before (see Wait), then starts this one. Where no thread can be started
  // the job runs here, before Start returns.
  void Start(std::function<void()> job);
  // Returns once the job in hand, if any, has run; an exception it raised is raised here.
  void Wait();

private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> job_;  // set while a job is in hand
  std::exception_ptr failure_;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace orbel
