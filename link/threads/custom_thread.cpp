/*
 * Runs Execute on a thread of its own with a transport that the same thread creates, opens and
 * closes. Start launches it; WaitFor or the destructor joins it. Exceptions are caught within Run
 * and become a failure report.
 */
#include "link/threads/custom_thread.h"

namespace orbel {

TCustomThread::TCustomThread(std::string resourceName, const TThreadsWindow& window,
                             TTransportFactory factory, int failureCode)
    : window_(window), resourceName_(std::move(resourceName)), factory_(std::move(factory)),
      failureCode_(failureCode) {}

TCustomThread::~TCustomThread() {
  // Ask for the end first: joining a thread that wasn't told to stop could block forever.
  Terminate();
  if (thread_.joinable()) thread_.join();
}

void TCustomThread::Start() { thread_ = std::thread([this] { Run(); }); }

void TCustomThread::WaitFor() {
  if (thread_.joinable()) thread_.join();
}

void TCustomThread::Run() {
  std::unique_ptr<TAbstractUsbIO> transport;
  bool failed = false;
  try {
    transport = factory_ ? factory_() : nullptr;
    int handle = kClosedHandle;
    if (!transport || !transport->Open(handle, resourceName_, false) || handle == kClosedHandle) {
      // A thread without its transport would leave the link looking connected; report it so
      // the connection closes at once.
      failed = true;
    } else {
      deviceHandle_ = handle;
      Execute(*transport);
    }
  } catch (...) {
    failed = true;
  }
  try {
    if (transport && deviceHandle_ != kClosedHandle) transport->Close(deviceHandle_);
  } catch (...) {
    failed = true;
  }
  deviceHandle_ = kClosedHandle;
  // A failure after a requested stop is not reported.
  if (failed && !Terminated()) {
    Terminate();
    ReportFailure();
  }
  // The transport is destroyed before finished_ is set, so whoever sees the flag knows it is gone.
  transport.reset();
  finished_.store(true);
}

}  // namespace orbel
