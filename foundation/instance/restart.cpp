#include "foundation/instance/restart.h"

#include "foundation/waits/waits.h"
#include "platform/event_loop.h"
#include "platform/ipc/process.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace orbel {
namespace {

std::unique_ptr<TRestartThread>& restartThread() {
  static std::unique_ptr<TRestartThread> thread;
  return thread;
}

void finishRestartAtExit() {
  if (auto& thread = restartThread()) thread->ProcessExiting();
}

}  // namespace

TRestartThread::TRestartThread(std::function<bool()> finalizing, std::function<void()> start)
    : finalizing_(std::move(finalizing)), start_(std::move(start)) {
  thread_ = std::thread([this] { Execute(); });
}

TRestartThread::~TRestartThread() { ProcessExiting(); }

void TRestartThread::ProcessExiting() {
  {
    std::lock_guard lock(mutex_);
    exitingSet_ = true;
  }
  exiting_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TRestartThread::Execute() {
  {
    std::unique_lock lock(mutex_);
    exiting_.wait(lock, [this] { return exitingSet_; });
  }
  // Without the shut-down (an exit from an error path) the program just ends.
  if (finalizing_()) start_();
}

void RestartApplication() {
  if (platform::hasMainLoop()) platform::mainLoop().quit();
  auto& thread = restartThread();
  if (thread) return;
  std::vector<std::string> args = platform::ownCommandLine();
  thread = std::make_unique<TRestartThread>(IsFinalizing, [args] {
    std::fflush(nullptr);  // exec drops what stdio still buffers
    platform::execSelf(args);
    // The program ends without a new start; say why.
    std::fprintf(stderr, "restart failed: %s\n", std::strerror(errno));
  });
  // Registered after the holder above was created, so it runs before the holder goes.
  std::atexit(finishRestartAtExit);
}

}  // namespace orbel
