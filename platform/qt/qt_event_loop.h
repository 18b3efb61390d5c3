#pragma once
// The event loop of the GUI program: the loop contract over Qt's own loop, so that widgets,
// modal dialogs and message boxes pump the servers, the link and the timers, and a nested wait
// pumps the widgets. Timers are QTimers, watches QSocketNotifiers, posts one queued event per
// batch. Qt lets no exception pass through its loop: a callback's exception is kept and thrown
// from the processEvents (or run) that dispatched it.
#include "platform/event_loop.h"

#include <QObject>

#include <atomic>
#include <cstddef>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace orbel::platform {

class QtEventLoop final : public QObject, public EventLoop {
public:
  // Needs the Qt application object; lives on its thread.
  QtEventLoop();
  ~QtEventLoop() override;
  QtEventLoop(const QtEventLoop&) = delete;
  QtEventLoop& operator=(const QtEventLoop&) = delete;

  void post(std::function<void()> fn) override;
  TimerId startTimer(Duration delay, std::function<void()> fn) override;
  TimerId startPeriodic(Duration period, std::function<void()> fn) override;
  void stopTimer(TimerId id) override;
  WatchId watchFd(int fd, IoReady what, std::function<void(IoReady)> fn) override;
  void unwatchFd(WatchId id) override;
  void processEvents(Duration maxWait) override;
  bool waitForEvents(Duration maxWait) override;
  void run() override;
  void quit() override;
  bool quitRequested() const override;
  TimePoint now() const override;
  void setFinalizing() override;
  bool finalizing() const override;

  // Stopped timers and watches not yet destroyed; bounded by what one pass of the loop stops.
  std::size_t awaitingDestruction() const;

  // The window system is gone (Qt is ending the process): from now on a pass runs only the
  // posted callbacks and never enters Qt's loop again, so that the shut-down that saves the
  // settings runs to its end.
  void setWindowSystemLost() { windowSystemLost_.store(true); }

protected:
  bool event(QEvent* e) override;

private:
  struct Watch {
    std::unique_ptr<QSocketNotifier> read, write;
    std::shared_ptr<std::function<void(IoReady)>> fn;
  };

  TimerId addTimer(Duration delay, bool periodic, std::function<void()> fn);
  void runPosted();
  // Runs fn, keeping an exception for the dispatching processEvents; counts the dispatch.
  template <class Fn>
  void guarded(Fn&& fn);
  void rethrowPending();
  void wake();
  // Destroys stopped timers and notifiers once no callback of theirs can be on the stack.
  void buryWhenIdle();

  std::atomic<bool> quit_{false};
  std::atomic<bool> finalizing_{false};
  std::atomic<bool> windowSystemLost_{false};

  std::mutex postMutex_;
  std::deque<std::function<void()>> posted_;
  bool wakePending_ = false;  // under postMutex_

  TimerId nextTimerId_ = 1;
  std::map<TimerId, std::unique_ptr<QTimer>> timers_;
  WatchId nextWatchId_ = 1;
  std::map<WatchId, Watch> watches_;
  std::vector<std::unique_ptr<QObject>> stopped_;

  std::exception_ptr pending_;
  int depth_ = 0;    // our processEvents calls on the stack
  int running_ = 0;  // our callbacks on the stack (also under a loop of Qt's own)
  std::uint64_t dispatched_ = 0;
};

}  // namespace orbel::platform
