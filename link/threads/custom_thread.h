#pragma once
// Base of the two transfer threads: the lock that guards the thread's queue, the device handle
// of its own transport, the connection's window and the finished flag. The body runs on its own
// std::thread; no exception leaves it: a failing body reports to the window and ends.
#include "link/threads/threads_window.h"
#include "link/transports/usb_io.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace orbel {

using TTransportFactory = std::function<std::unique_ptr<TAbstractUsbIO>()>;

class TCustomThread {
public:
  virtual ~TCustomThread();
  TCustomThread(const TCustomThread&) = delete;
  TCustomThread& operator=(const TCustomThread&) = delete;

  void Terminate() { terminated_.store(true); }
  bool Terminated() const { return terminated_.load(); }
  bool Finished() const { return finished_.load(); }
  // Waits until the body has ended.
  void WaitFor();

  std::mutex& Lock() { return lock_; }

protected:
  TCustomThread(std::string resourceName, const TThreadsWindow& window, TTransportFactory factory,
                int failureCode);
  // Starts the body; called by the most derived constructor once its fields exist.
  void Start();
  // The thread's work with its transport open; returns when it ends.
  virtual void Execute(TAbstractUsbIO& transport) = 0;

  void ReportFailure() const { window_.PostFailure(failureCode_); }

  std::mutex lock_;
  int deviceHandle_ = kClosedHandle;
  const TThreadsWindow& window_;
  std::string resourceName_;

private:
  void Run();

  TTransportFactory factory_;
  int failureCode_;
  std::atomic<bool> terminated_{false};
  std::atomic<bool> finished_{false};
  std::thread thread_;
};

}  // namespace orbel
